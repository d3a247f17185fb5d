#include "fonts/font_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/global.h"
#include "base/job.h"
#include "base/text.h"
#include "fonts/font_settings.h"
#include "fonts/font_test_support.h"

namespace panelcraft {
namespace {

// How soon a stopped run on workers ends: a tenth of a second, several times
// that in a sanitizer build, where everything runs several times slower.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kStopBound{500};
#else
constexpr std::chrono::milliseconds kStopBound{100};
#endif


class FontRunTest : public ::testing::Test {
 protected:
  FontRunTest() {
    g.Start();
    for (int32_t n : kSmallFontSizes) {
      g.Store.Put(FontKey("hz", n, "zt"), testing::kTestFace);
      g.Store.Put(FontKey("asc", n, "zt"), testing::kTestFace);
      g.Store.Put(FontKey("hz", n, "bf"), "0");
    }
  }
  // The three steps in a row, as the CLI does them; `listen` may add
  // listeners to the sink.
  bool Run(const std::function<void(JobSink&)>& listen = {}, int32_t workers = 0) {
    log.clear();
    progress.clear();
    JobSink sink;
    sink.OnLog([this](const std::string& line) { log.push_back(line); });
    sink.OnProgress([this](int64_t done, int64_t total) { progress.push_back(static_cast<int>(done * 100 / total)); });
    if (listen) listen(sink);
    FontRunInput input = PrepareFontRun(g.Store, g.Rom, g.Workspace());
    input.Workers = workers;
    report = RunFontJob(input, sink, stop);
    applied = ApplyFontRun(report, g.Rom, g.BuildInputs());
    return report.Ok();
  }
  int64_t SizeOf(const char* name) const { return FileSizeOrMinusOne(g.Workspace() / name); }
  std::string Read(const char* name) const { return ReadFileBytes(g.Workspace() / name); }
  // The number of entries of a table of "mini.idx" and how many are Chinese.
  std::pair<int, int> Entries(const std::string& idx, int table) const {
    int all = 0, chinese = 0;
    for (; all < 512; ++all) {
      const uint8_t first = static_cast<uint8_t>(idx[static_cast<size_t>(table * 2048 + all * 4)]);
      if (first == 0xFF) break;
      if (first >= 0x81) ++chinese;
    }
    return {all, chinese};
  }
  bool Logged(const std::string& utf8) const { return std::count(log.begin(), log.end(), Gbk(utf8)) > 0; }
  // The names in the workspace other than the store, the picture folder and
  // the image.
  std::vector<std::string> WorkspaceFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(g.Workspace())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prj.ini", 0) != 0 && name != "pic" && name != "rom.bin") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir home;
  test::RecordingMessages messages;
  Tglobal g{home.path(), messages};
  StopFlag stop{false};
  FontRunReport report;
  FontRunApplied applied;
  std::vector<std::string> log;
  std::vector<int> progress;
};

TEST_F(FontRunTest, SmallFontsWithEmptyListsHoldOnlyAscii) {
  ASSERT_TRUE(Run());
  const std::string idx = Read("mini.idx");
  ASSERT_EQ(idx.size(), 8192u);
  for (int table = 0; table < 4; ++table) EXPECT_EQ(Entries(idx, table), (std::pair{95, 0})) << table;
  EXPECT_GT(SizeOf("mini.sbin"), 0);
  for (const char* name : {"hz16.sbin", "hz24.sbin", "hz32.sbin", "hz48.sbin"}) EXPECT_EQ(SizeOf(name), -1);
  const std::vector<std::string> first(log.begin(), log.begin() + 4);
  EXPECT_EQ(first, (std::vector<std::string>{Gbk("开始生成24点阵的asc字符"), Gbk("使用字体:") + testing::kTestFace,
                                             first[2], Gbk("生成完成")}));
  EXPECT_EQ(first[2].rfind(Gbk("自动使用参数: 宽:"), 0), 0u);
  EXPECT_TRUE(Logged("开始生成64点阵的汉字"));
  EXPECT_EQ(log.size(), 8u * 4);  // four lines for each of the eight parts
  EXPECT_EQ(progress, (std::vector<int>{0, 100, 0, 100, 0, 100, 100, 100, 100, 100}));
  EXPECT_EQ(applied.Messages, std::vector<std::string>{Gbk("汉字点阵生成完成！")});
  EXPECT_EQ(report.Written, (std::vector<std::string>{"mini.sbin", "mini.idx"}));
  // Applying the run rebuilt the image from the new files.
  ASSERT_TRUE(applied.Rebuilt.has_value());
  EXPECT_TRUE(applied.Rebuilt->Ok());
  EXPECT_EQ(std::string(g.Rom.Image.begin() + 0x2000, g.Rom.Image.begin() + 0x4000), idx);
}

TEST_F(FontRunTest, FullFontsReplaceTheSmallChineseFontOfTheirSize) {
  g.Store.Put("hz24bf", "1");
  g.Store.Put("hz24memo", Gbk("啊薄"));
  g.Store.Put("hz32memo", Gbk("啊薄"));
  g.Store.Put("hz16bf", "4");
  g.Store.Put("hz16memo", Gbk("啊"));
  ASSERT_TRUE(Run());
  const std::string idx = Read("mini.idx");
  EXPECT_EQ(Entries(idx, 0), (std::pair{95, 0}));  // the 24-dot list is not used
  EXPECT_EQ(Entries(idx, 1), (std::pair{97, 2}));
  EXPECT_EQ(SizeOf("hz24.sbin"), 588816);
  EXPECT_EQ(SizeOf("hz16.sbin"), 770112);
  EXPECT_EQ(std::count(log.begin(), log.end(), Gbk("开始生成24点阵的汉字")), 1);
  // The 16-dot font is drawn with "宋体" whatever the settings say.
  const auto at16 = std::find(log.begin(), log.end(), Gbk("开始生成16点阵的汉字"));
  ASSERT_NE(at16, log.end());
  EXPECT_EQ(*(at16 + 1), Gbk("使用字体:宋体"));
  EXPECT_LT(at16 - log.begin(), std::find(log.begin(), log.end(), Gbk("开始生成24点阵的汉字")) - log.begin());
  EXPECT_EQ(progress.back(), 100);
  // 32 and 64 dots, "mini" written, the last row of each full font, after each C(n)
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 2 + 1 + 2 + 4);
  EXPECT_EQ(applied.Messages, std::vector<std::string>{Gbk("汉字点阵生成完成！")});
}

TEST_F(FontRunTest, LineBreaksInAListChangeNothing) {
  g.Store.Put("hz32memo", Gbk("啊薄国"));
  g.Store.Put("asc32bf", "1");
  g.Store.Put("asc32memo", "ab");
  ASSERT_TRUE(Run());
  const std::string idx = Read("mini.idx"), data = Read("mini.sbin");
  g.Store.Put("hz32memo", Gbk("啊\r\n薄\r\n\r\n国\r\n"));
  g.Store.Put("asc32memo", "a\r\nb");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Read("mini.idx"), idx);
  EXPECT_EQ(Read("mini.sbin"), data);
  EXPECT_EQ(Entries(idx, 1), (std::pair{5, 3}));
}

// A full font that cannot be made is skipped with its message; the small
// fonts and the other full fonts are made all the same.
TEST_F(FontRunTest, FullFontThatCannotBeMadeIsSkippedAndTheRestIsMade) {
  g.Store.Put("hz48bf", "2");
  g.Store.Put("hz64bf", "1");
  g.Store.Put("hz24bf", "1");
  ASSERT_TRUE(Run());
  const std::string gbk48 = Gbk("48点阵暂不支持GBK全字库，请选择GB2312全字库或小字库(部分汉字)");
  const std::string any64 = Gbk("64点阵暂不支持全字库，请选择小字库(部分汉字)");
  EXPECT_EQ(applied.Messages, (std::vector<std::string>{gbk48, any64, Gbk("汉字点阵生成完成！")}));
  EXPECT_TRUE(std::count(log.begin(), log.end(), gbk48) == 1);
  EXPECT_FALSE(Logged("开始生成48点阵的汉字"));
  EXPECT_EQ(Entries(Read("mini.idx"), 3), (std::pair{95, 0}));
  EXPECT_EQ(SizeOf("hz24.sbin"), 588816);
  EXPECT_EQ(SizeOf("hz48.sbin"), -1);
  EXPECT_EQ(report.Written, (std::vector<std::string>{"mini.sbin", "mini.idx", "hz24.sbin"}));
}

TEST_F(FontRunTest, LimitsMetAreLoggedAndShown) {
  std::string list;
  for (int n = 0; n < 450; ++n) {
    list += static_cast<char>(0xB0 + n / 94);
    list += static_cast<char>(0xA1 + n % 94);
  }
  g.Store.Put("hz24memo", list);
  ASSERT_TRUE(Run());
  const std::string full = Gbk("24点阵的字符表已满(512项)，后面的33个字符没有生成");
  EXPECT_TRUE(std::count(log.begin(), log.end(), full) == 1);
  EXPECT_EQ(applied.Messages, (std::vector<std::string>{full, Gbk("汉字点阵生成完成！")}));
  EXPECT_EQ(Entries(Read("mini.idx"), 0), (std::pair{512, 417}));
  EXPECT_EQ(Entries(Read("mini.idx"), 1), (std::pair{95, 0}));
}

TEST_F(FontRunTest, AFileThatCannotBeWrittenFailsTheRunAndTheOthersStay) {
  g.Store.Put("hz24bf", "1");
  std::filesystem::create_directories(g.Workspace() / "mini.sbin");  // a folder in the file's place
  EXPECT_FALSE(Run());
  ASSERT_EQ(applied.Messages.size(), 1u);
  EXPECT_NE(applied.Messages[0].find("mini.sbin"), std::string::npos);
  EXPECT_EQ(log.back(), applied.Messages[0]);
  // The two small-font files go together; the full font stays.
  EXPECT_EQ(report.Written, std::vector<std::string>{"hz24.sbin"});
  EXPECT_EQ(WorkspaceFiles(), (std::vector<std::string>{"hz24.sbin", "mini.sbin"}));
}

// The run step on a thread of its own, stopped from the caller's thread while
// it works: no file is replaced and none is left half made.
TEST_F(FontRunTest, AStoppedRunReplacesNoFile) {
  g.Store.Put("hz24bf", "1");
  test::WriteFile(g.Workspace() / "mini.idx", "older");
  test::WriteFile(g.Workspace() / "hz24.sbin", "older");
  const FontRunInput input = PrepareFontRun(g.Store, g.Rom, g.Workspace());
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  JobSink sink;
  sink.OnLog([&](const std::string& line) { log.push_back(line); });
  // The run waits on its own thread until the stop flag is set.
  sink.OnProgress([&](int64_t done, int64_t) {
    if (done != 50) return;
    std::unique_lock lock(mutex);
    reached = true;
    changed.notify_all();
    changed.wait(lock, [&] { return stop.load(); });
  });
  FontRunReport stopped;
  std::thread runner([&] { stopped = RunFontJob(input, sink, stop); });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return reached; });
    stop = true;
    changed.notify_all();
  }
  runner.join();
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_FALSE(stopped.Ok());
  EXPECT_TRUE(stopped.Written.empty());
  EXPECT_EQ(stopped.Messages, std::vector<std::string>{Gbk("点阵生成已停止，原有的点阵文件没有改变")});
  EXPECT_EQ(log.back(), stopped.Messages[0]);
  // Four ASCII and three small Chinese parts were made; the full font was not finished.
  EXPECT_EQ(std::count(log.begin(), log.end(), Gbk("生成完成")), 7);
  EXPECT_EQ(Read("mini.idx"), "older");
  EXPECT_EQ(Read("hz24.sbin"), "older");
  EXPECT_EQ(WorkspaceFiles(), (std::vector<std::string>{"hz24.sbin", "mini.idx"}));
  const FontRunApplied nothing = ApplyFontRun(stopped, g.Rom, g.BuildInputs());
  EXPECT_FALSE(nothing.Rebuilt.has_value());
}

// Full fonts rendered on several workers: the files, the log (with the notes
// on characters another face drew, counted and named in code order) and the
// progress are those of a run on one thread.
TEST_F(FontRunTest, WorkersMakeTheSameFilesLogAndProgress) {
  g.Store.Put("hz16bf", "4");
  g.Store.Put("hz24bf", "1");
  g.Store.Put("hz24zt", testing::kLatinFace);  // every Chinese character drawn by another face
  g.Store.Put("hz32memo", Gbk("啊薄"));
  g.Store.Put("hz48zt", testing::kLatinFace);  // a small font whose fitting reports the probe it cannot draw
  g.Store.Put("hz48memo", Gbk("啊薄"));
  g.Store.Put("asc32dk", "1");  // fixed width
  struct Made {
    std::vector<std::string> Files, Log;
    std::vector<int> Progress;
    std::vector<std::string> Messages;
  };
  std::optional<Made> alone;
  for (const int32_t workers : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    ASSERT_TRUE(Run({}, workers)) << report.Reason;
    Made made{{}, log, progress, applied.Messages};
    for (const char* name : {"mini.sbin", "mini.idx", "hz16.sbin", "hz24.sbin"}) made.Files.push_back(Read(name));
    if (!alone) {
      alone = made;
      const auto noted = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find(Gbk("字体 ") + testing::kLatinFace + Gbk(" 没有的")) == 0;
      });
      EXPECT_NE(noted, log.end());
      EXPECT_EQ(applied.Messages.size(), 3u);  // the two fittings' reports (24 and 48 dots) and the completion
      continue;
    }
    for (size_t i = 0; i < made.Files.size(); ++i) EXPECT_TRUE(made.Files[i] == alone->Files[i]) << i;
    EXPECT_EQ(made.Log, alone->Log);
    EXPECT_EQ(made.Progress, alone->Progress);
    EXPECT_EQ(made.Messages, alone->Messages);
  }
}

// A run on several workers stopped in the middle of a full font ends within
// a tenth of a second and replaces nothing.
TEST_F(FontRunTest, AStopEndsARunOnWorkersSoon) {
  g.Store.Put("hz16bf", "4");
  test::WriteFile(g.Workspace() / "hz16.sbin", "older");
  for (const int32_t workers : {2, 4}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    stop = false;
    std::chrono::steady_clock::time_point stoppedAt;
    bool fullFont = false;
    EXPECT_FALSE(Run(
        [&](JobSink& sink) {
          sink.OnLog([&](const std::string& line) { fullFont |= line == Gbk("开始生成16点阵的汉字"); });
          sink.OnProgress([&](int64_t done, int64_t) {
            if (fullFont && done >= 30 && !stop) {
              stoppedAt = std::chrono::steady_clock::now();
              stop = true;
            }
          });
        },
        workers));
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, kStopBound);
    EXPECT_TRUE(report.Stopped());
    EXPECT_EQ(Read("hz16.sbin"), "older");
  }
}

}  // namespace
}  // namespace panelcraft
