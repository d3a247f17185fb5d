// Picture data generation as a job: it works from what was prepared, on any
// thread, and a run that stops or fails leaves the files it would replace as
// they were.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/text.h"
#include "pictures/picture_fixtures.h"
#include "pictures/picture_library.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

// How soon a stopped run on workers ends: a tenth of a second, several times
// that in a sanitizer build, where everything runs several times slower.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kStopBound{500};
#else
constexpr std::chrono::milliseconds kStopBound{100};
#endif


class PictureDataJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_ / "pic" / "1.gif", test::SolidGif(2, 1, {0, 0, 0}));
    test::WriteFile(dir_ / "pic" / "2.gif", test::SolidGif(3, 1, {0, 0, 0}));
    ASSERT_TRUE(library_.RefreshList().Ok());
  }
  // The files in the output folder, name and content.
  std::map<std::string, std::string> Output() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return files;
  }
  test::TempDir dir_;
  PictureLibrary library_{PictureLibraryKind::Project, dir_ / "pic", dir_.path()};
  JobSink sink_;
};

TEST_F(PictureDataJobTest, RunsOnAnotherThreadFromWhatWasPrepared) {
  const PictureDataJob job = library_.PrepareGeneration();
  std::vector<int64_t> progress;
  sink_.OnProgress([&](int64_t done, int64_t total) { progress.push_back(done * 1000 + total); });
  std::filesystem::remove_all(dir_ / "pic");
  const StopFlag stop{false};
  PictureDataReport report;
  std::thread worker([&] { report = GeneratePictureData(job, sink_, stop); });
  ASSERT_TRUE(library_.RefreshList().Ok());  // meanwhile the library lets go of its pictures
  worker.join();
  EXPECT_TRUE(library_.Tiles.empty());
  ASSERT_TRUE(report.Ok()) << report.Reason;
  EXPECT_EQ(report.Messages, std::vector<std::string>{Gbk("生成完成!")});
  EXPECT_EQ(report.DataBytes, 10u);
  EXPECT_EQ(Output().at("pic.sbin"), std::string(10, '\0'));
  EXPECT_EQ(Output().at("pic.idx").substr(16, 8), std::string("\0\3\0\1\0\x10\0\x04", 8));
  EXPECT_EQ(progress, (std::vector<int64_t>{100, 50100, 100100}));
}

TEST_F(PictureDataJobTest, StoppedRunsWriteNothing) {
  test::WriteFile(dir_ / "pic.sbin", "old data");
  test::WriteFile(dir_ / "pic.idx", "old index");
  const auto before = Output();
  // Stopped before the first picture, and by a listener after it.
  for (bool fromListener : {false, true}) {
    StopFlag stop{!fromListener};
    JobSink sink;
    sink.OnProgress([&](int64_t done, int64_t) {
      if (fromListener && done > 0) stop = true;
    });
    const PictureDataReport report = GeneratePictureData(library_.PrepareGeneration(), sink, stop);
    EXPECT_TRUE(report.Stopped());
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(report.Messages, std::vector<std::string>{Gbk("图片数据生成已停止,文件未改动")});
    EXPECT_EQ(Output(), before);
  }
}

TEST_F(PictureDataJobTest, AFailedWriteNamesTheFileAndLeavesNoTemporaryFile) {
  PictureDataJob job = library_.PrepareGeneration();
  test::WriteFile(dir_ / "taken", "a file where the folder should be");
  job.OutputFolder = dir_ / "taken";
  const StopFlag stop{false};
  const PictureDataReport report = GeneratePictureData(job, sink_, stop);
  ASSERT_FALSE(report.Ok());
  EXPECT_NE(report.Reason.find("taken/pic.sbin"), std::string::npos) << report.Reason;
  EXPECT_EQ(report.Messages, std::vector<std::string>{report.Reason});
  EXPECT_EQ(Output().size(), 1u);  // only "taken"
}

// A picture whose pixels differ everywhere, so that a pixel in the wrong
// place shows.
std::string GradientJpeg(int width, int height, int seed) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.At(x, y);
      p[0] = static_cast<uint8_t>(x * 3 + seed);
      p[1] = static_cast<uint8_t>(y * 5 + seed * 7);
      p[2] = static_cast<uint8_t>((x ^ y) + seed * 13);
    }
  return *EncodeJpeg(picture, 90);
}

PictureRef Jpeg(std::string bytes) {
  std::string warning;
  const Result<Bitmap> decoded = DecodeJpeg(bytes, &warning);
  if (!decoded) throw std::runtime_error("fixture does not decode");
  return std::make_shared<const LoadedPicture>(
      LoadedPicture{std::move(bytes), Bitmap(), decoded->Width, decoded->Height, warning});
}

PictureRef Gif(std::string_view bytes) {
  const Bitmap strip = Tjpglist::GifStrip(*DecodeGif(bytes));
  return std::make_shared<const LoadedPicture>(LoadedPicture{{}, strip, strip.Width, strip.Height, {}});
}

// The same pictures give the same files, messages and progress whatever the
// number of workers: among them pictures that no longer decode, one that is
// too large, a damaged one and a tile without a picture, in both layouts.
TEST(PictureDataWorkers, OutputIsTheSameWithAnyNumberOfWorkers) {
  const std::string large = GradientJpeg(640, 480, 1);  // decoded and written on two threads alone
  std::vector<PictureDataJob::Item> items = {
      {"a.jpg", Jpeg(GradientJpeg(33, 17, 2))},
      {"not-any-more.jpg", std::make_shared<const LoadedPicture>(LoadedPicture{"not a jpeg", Bitmap(), 20, 10, {}})},
      {"b.gif", Gif(test::MakeGif(5, 3, {{255, 0, 0}, {0, 0, 255}},
                                  {{0, 0, 5, 3, std::vector<uint8_t>(15, 0)}, {1, 1, 2, 2, {1, 1, 1, 1}}}))},
      {"large.jpg", Jpeg(large)},
      {"unreadable.jpg", nullptr},
      {"wide.gif", std::make_shared<const LoadedPicture>(LoadedPicture{{}, Bitmap(1, 1), 5000, 1, {}})},
      {"damaged.jpg", Jpeg(large.substr(0, large.size() / 2))},
      // Says another size than the file has: no longer what was loaded.
      {"changed.jpg", std::make_shared<const LoadedPicture>(LoadedPicture{GradientJpeg(8, 8, 3), Bitmap(), 9, 8, {}})},
  };
  for (int i = 0; i < 12; ++i) items.push_back({std::to_string(i) + ".jpg", Jpeg(GradientJpeg(40 + i * 9, 30 + i, i))});
  ASSERT_FALSE(items[6].Picture->Warning.empty());

  for (const PictureLibraryKind kind : {PictureLibraryKind::Project, PictureLibraryKind::SdCard}) {
    struct Run {
      std::string Data, Index;
      std::vector<std::string> Messages;
      std::vector<int64_t> Progress;
    };
    std::optional<Run> alone;
    for (const int workers : {1, 2, 3, 8}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, kind " + std::to_string(static_cast<int>(kind)));
      test::TempDir out;
      const PictureDataJob job{kind, out.path(), items, workers};
      Run run;
      JobSink sink;
      sink.OnProgress([&](int64_t done, int64_t) { run.Progress.push_back(done); });
      const StopFlag stop{false};
      const PictureDataReport report = GeneratePictureData(job, sink, stop);
      ASSERT_TRUE(report.Ok()) << report.Reason;
      run.Data = test::ReadFile(out / "pic.sbin");
      run.Index = test::ReadFile(out / "pic.idx");
      run.Messages = report.Messages;
      if (!alone) {
        alone = run;
        ASSERT_EQ(run.Messages.size(), 4u);  // the three and the completion
        EXPECT_NE(run.Messages[0].find("not-any-more.jpg"), std::string::npos);
        EXPECT_NE(run.Messages[1].find("wide.gif"), std::string::npos);
        EXPECT_NE(run.Messages[2].find("changed.jpg"), std::string::npos);
        continue;
      }
      EXPECT_EQ(run.Data.size(), alone->Data.size());
      EXPECT_TRUE(run.Data == alone->Data);
      EXPECT_TRUE(run.Index == alone->Index);
      EXPECT_EQ(run.Messages, alone->Messages);
      EXPECT_EQ(run.Progress, alone->Progress);
    }
  }
}

// A file that cannot be put in place fails the run with the same message on
// one thread and on workers (which write the data file while they convert),
// and no temporary file is left.
TEST(PictureDataWorkers, AFileThatCannotBePutInPlaceFailsTheSameWay) {
  const PictureRef picture = Jpeg(GradientJpeg(64, 48, 5));
  for (const char* blocked : {"pic.sbin", "pic.idx"}) {
    SCOPED_TRACE(blocked);
    std::string reason;
    for (const int workers : {1, 2}) {
      test::TempDir out;
      std::filesystem::create_directories(out / blocked / "x");  // a folder in the file's place
      const PictureDataJob job{PictureLibraryKind::SdCard, out.path(),
                               std::vector<PictureDataJob::Item>(5, {"p.jpg", picture}), workers};
      JobSink sink;
      const StopFlag stop{false};
      const PictureDataReport report = GeneratePictureData(job, sink, stop);
      ASSERT_TRUE(report.Failed());
      EXPECT_NE(report.Reason.find(blocked), std::string::npos) << report.Reason;
      const std::string said = ReplaceAll(report.Reason, out.path().string(), "OUT");
      if (workers == 1) reason = said;
      EXPECT_EQ(said, reason);
      for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        EXPECT_EQ(entry.path().filename().string().find("~tmp"), std::string::npos) << entry.path();
    }
  }
}

// Stopped while several workers convert pictures of a screen's size: the
// run ends soon (a picture being converted is finished first), writes
// nothing and says so.
TEST(PictureDataWorkers, StopEndsARunOnWorkersSoon) {
  const PictureRef large = Jpeg(GradientJpeg(480, 272, 4));
  for (const int workers : {2, 4}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    test::TempDir out;
    const PictureDataJob job{PictureLibraryKind::Project, out.path(),
                             std::vector<PictureDataJob::Item>(40, {"large.jpg", large}), workers};
    StopFlag stop{false};
    std::chrono::steady_clock::time_point stoppedAt;
    JobSink sink;
    sink.OnProgress([&](int64_t done, int64_t) {
      if (done > 0 && !stop) {
        stoppedAt = std::chrono::steady_clock::now();
        stop = true;
      }
    });
    const PictureDataReport report = GeneratePictureData(job, sink, stop);
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, kStopBound);
    EXPECT_TRUE(report.Stopped());
    EXPECT_FALSE(std::filesystem::exists(out / "pic.sbin"));
  }
}

}  // namespace
}  // namespace panelcraft
