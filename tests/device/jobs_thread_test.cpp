// Long jobs run on a worker thread the way the windows run them: prepared on
// this thread, run on a std::thread while this thread keeps using the
// context, applied back here. Built and run under ThreadSanitizer too, where
// any touch of the context from the job's thread is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/global.h"
#include "app/link_jobs.h"
#include "base/files.h"
#include "base/text.h"
#include "fonts/font_run.h"
#include "scripted_link.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

// Runs `job` on a worker while `meanwhile` keeps running here, as a UI
// thread goes on painting and editing.
template <class Job, class Meanwhile>
void OnWorker(Job job, Meanwhile meanwhile) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    job();
    done = true;
  });
  while (!done) meanwhile();
  worker.join();
}

class JobsOnAWorker : public ::testing::Test {
 protected:
  JobsOnAWorker()
      : g(home.path(), messages),
        device(port, port, g.ReceiveBuffer, g.ReceiveRoute),
        connection(g, device),
        display(port, Options()) {
    g.Start();
    g.ProjectFile = "demo.lmx";
    port.System = {"COM1"};
    port.Openable = {"COM1"};
  }
  static emu::Options Options() {
    emu::Options options;
    options.MemoryMb = 2;
    options.Firmware = "5.60";
    options.Baud = 9600;
    return options;
  }
  // What a window does meanwhile: reads the context and edits the project.
  void UseTheContext() {
    g.Store.Put("pgcn9", "CLS(" + std::to_string(++edits % 16) + ");");
    g.Rom.Image[Trom::PageSlots + 9 * Trom::PageSlotSize] = static_cast<uint8_t>(edits);
    seen += g.Rom.ScreenWidth + static_cast<int>(g.LinkState) + static_cast<int>(g.ProjectOpen());
  }

  test::TempDir home;
  test::RecordingMessages messages;
  Tglobal g;
  test::ScriptedLink port;
  DeviceLink device;
  Connection connection;
  test::EmulatedDisplay display;
  StopFlag stop{false};
  int edits = 0;
  int64_t seen = 0;
};

TEST_F(JobsOnAWorker, SearchAndUploadNeverTouchTheContext) {
  // The search.
  const LinkSettings settings = connection.Settings();
  LinkReport found;
  OnWorker([&] { found = device.AutoSearch(settings, connection.Sink, stop); }, [&] { UseTheContext(); });
  connection.Apply(found);
  ASSERT_TRUE(g.Connected());
  EXPECT_EQ(g.Rom.ScreenWidth, 480);
  EXPECT_EQ(g.Rom.MemorySize, 2);

  // The upload of the pages, while the page being edited keeps changing.
  g.Store.Put("pgcn0", "CLS(1);");
  JobSink sink;
  std::atomic<int> progress{0};
  sink.OnProgress([&](int64_t, int64_t) { ++progress; });
  Upload upload(device);
  Result<UploadInput> input = PrepareUpload(g, UploadButton::Pages, false, sink);
  ASSERT_TRUE(input) << input.Message();
  Upload::Report report;
  OnWorker([&] { report = upload.Run(*input, sink, stop); }, [&] { UseTheContext(); });
  ApplyUpload(g, report);
  EXPECT_TRUE(report.Ok());
  EXPECT_EQ(report.Counts.Total, 32u);
  EXPECT_EQ(progress, 32);
  // The display holds the snapshot the job was given, not the later edits.
  const auto& flash = display.Display.Flash().Image;
  const size_t slots = Trom::PageSlots;
  EXPECT_TRUE(std::equal(flash.begin() + slots, flash.begin() + slots + 128 * Trom::PageSlotSize,
                         input->Image->Image.begin() + slots));
  EXPECT_EQ(messages.Shown.back(), Gbk("上传完成!"));
}

TEST_F(JobsOnAWorker, TheFontRunNeverTouchesTheContext) {
  g.Store.Put("hz24memo", Gbk("你好世界"));
  g.Store.Put("asc24memo", "Panelcraft");
  g.Store.PutInt("asc24bf", 1);
  const FontRunInput input = PrepareFontRun(g.Store, g.Rom, g.Workspace());
  JobSink sink;
  std::vector<std::string> log;
  sink.OnLog([&](const std::string& line) { log.push_back(line); });
  FontRunReport report;
  OnWorker([&] { report = RunFontJob(input, sink, stop); }, [&] { UseTheContext(); });
  const FontRunApplied applied = ApplyFontRun(report, g.Rom, g.BuildInputs());
  ASSERT_TRUE(applied.Rebuilt.has_value());
  EXPECT_TRUE(applied.Rebuilt->Ok());
  EXPECT_FALSE(log.empty());
  EXPECT_GT(FileSizeOrMinusOne(g.Workspace() / "mini.sbin"), 0);
}

TEST_F(JobsOnAWorker, AStopFromTheUiThreadEndsTheUpload) {
  ASSERT_TRUE(connection.AutoSearch(stop));
  for (size_t a = Trom::PictureData; a < Trom::PictureData + 64 * 4096; ++a)
    g.Rom.Image[a] = static_cast<uint8_t>(a * 7);
  JobSink sink;
  Upload upload(device);
  auto image = std::make_shared<const Trom>(g.Rom);
  display.OnTheLine = [&](std::string& bytes) {
    if (bytes.size() == 1024) stop = true;  // the user presses stop during the first block
  };
  Upload::Report report;
  OnWorker([&] { report = upload.RunRange(*image, Trom::PictureData / 256, 64 * 16, false, sink, stop); },
           [&] { UseTheContext(); });
  EXPECT_FALSE(report.Ok());
  EXPECT_EQ(report.Counts.Sent, 0u);
  EXPECT_TRUE(report.Messages.empty());
}

}  // namespace
}  // namespace panelcraft
