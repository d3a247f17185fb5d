// Picture data generation as a job: it works from what was prepared, on any
// thread, and a run that stops or fails leaves the files it would replace as
// they were.
#include <gtest/gtest.h>

#include <thread>

#include "base/text.h"
#include "pictures/picture_fixtures.h"
#include "pictures/picture_library.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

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

}  // namespace
}  // namespace panelcraft
