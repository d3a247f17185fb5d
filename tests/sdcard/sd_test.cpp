// The SD card data files: the ROM upgrade data job, and through
// panelcraft-cli the pictures in the SD card layout, the ROM upgrade data and
// the status lines.
#include <gtest/gtest.h>

#include "base/text.h"
#include "flash/rom.h"
#include "sdcard/sd_data.h"
#include "support/cli_run.h"
#include "pictures/picture_fixtures.h"

namespace panelcraft {
namespace {

// MemorySize 2 means 2 * 1048576 bytes are written; the first and last bytes set here mark both
// ends of that range in rom.sbin.
TEST(SdRomDataTest, WritesTheSnapshotOfTheFirstMegabytes) {
  test::TempDir dir;
  Trom rom;
  rom.MemorySize = 2;
  rom.Image[0] = 0x12;
  rom.Image[2 * 1048576 - 1] = 0x34;
  // The job keeps its own copy of the image, taken at this call.
  const SdRomJob job = PrepareSdRomData(rom, dir / "sd");
  rom.Image[0] = 0x99;  // later changes to the image are not the job's
  JobSink sink;
  std::vector<int64_t> progress;
  sink.OnProgress([&](int64_t done, int64_t) { progress.push_back(done); });
  StopFlag stop{false};
  SdRomReport report = WriteSdRomData(job, sink, stop);
  ASSERT_TRUE(report.Ok()) << report.Reason;
  EXPECT_EQ(report.Messages, std::vector<std::string>{Gbk("生成完成!")});
  EXPECT_EQ(report.Bytes, 2 * 1048576);
  // Progress is reported as 0 at the start and 100 at the end.
  EXPECT_EQ(progress, (std::vector<int64_t>{0, 100}));
  const std::string written = test::ReadFile(dir / "sd" / "rom.sbin");
  ASSERT_EQ(written.size(), 2u * 1048576);
  EXPECT_EQ(written.front(), '\x12');
  EXPECT_EQ(written.back(), '\x34');

  // A stopped run, and memory sizes out of range, leave the file as it was.
  stop = true;
  report = WriteSdRomData(job, sink, stop);
  EXPECT_TRUE(report.Stopped());
  EXPECT_FALSE(report.Ok());
  stop = false;
  // Sizes 0 and 17 are refused as well; each failure names rom.sbin and leaves the earlier file as
  // it was written.
  for (int size : {0, 17, 4}) {  // 4: more than the snapshot holds
    SdRomJob odd = job;
    odd.MemorySize = size;
    report = WriteSdRomData(odd, sink, stop);
    ASSERT_FALSE(report.Ok()) << size;
    EXPECT_NE(report.Reason.find("rom.sbin"), std::string::npos) << report.Reason;
  }
  EXPECT_EQ(test::ReadFile(dir / "sd" / "rom.sbin"), written);

  // A plain file where the folder should be makes writing file/rom.sbin fail, and the reason names
  // that path.
  test::WriteFile(dir / "file", "x");
  SdRomJob blocked = job;
  blocked.OutputFolder = dir / "file";
  report = WriteSdRomData(blocked, sink, stop);
  ASSERT_FALSE(report.Ok());
  EXPECT_NE(report.Reason.find("file/rom.sbin"), std::string::npos) << report.Reason;
}

TEST(SdRomDataTest, OnlyWithAConnectedDisplay) {
  // Both states without a connected display are refused with the same message; only Connected
  // passes.
  for (LinkState state : {LinkState::NoDisplay, LinkState::OfflineDesign}) {
    const Status allowed = SdRomAllowed(state);
    EXPECT_FALSE(allowed) << static_cast<int>(state);
    EXPECT_EQ(allowed.Message(), Gbk("需要先连接串口屏,才能生成!"));
  }
  EXPECT_TRUE(SdRomAllowed(LinkState::Connected));
}

class SdCliTest : public ::testing::Test {
 protected:
  // Each run points --home inside the temporary folder, so the CLI's sd folder is home/sd there.
  test::CliResult Run(const std::string& arguments) {
    return test::RunCli(dir_.path(), "--home '" + (dir_ / "home").string() + "' " + arguments);
  }
  std::filesystem::path Sd(const std::string& name) { return dir_ / "home" / "sd" / name; }
  test::TempDir dir_;
};

TEST_F(SdCliTest, Pictures) {
  test::WriteFile(Sd("pic/2.jpg"), test::SolidJpeg(3, 1, {0, 0, 0}));
  test::WriteFile(Sd("pic/1.jpg"), test::SolidJpeg(10, 10, {255, 255, 255}));
  test::WriteFile(Sd("pic/logo.jpg"), test::SolidJpeg(1, 1, {0, 0, 0}));
  test::WriteFile(Sd("pic/0.jpg"), test::SolidJpeg(1, 1, {0, 0, 0}));
  // 0.jpg is left out of the list; the others are numbered from 1.
  auto r = Run("sd pictures list");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1  1024  1.jpg  10x10\n2  1025  2.jpg  3x1\n3  1026  logo.jpg  1x1\n");
  r = Run("sd status");
  EXPECT_EQ(r.out, "pic.sbin  未生成\nrom.sbin  未生成\n");
  r = Run("sd pictures generate");
  ASSERT_EQ(r.code, 0) << r.err;
  // 1026 bytes: the 10x10 picture's 200 bytes padded to 512, the 3x1 picture padded to 512, then
  // the 1x1 picture's 2 bytes unpadded.
  EXPECT_EQ(r.out, "pictures: 3, data: 1026 bytes\n");
  EXPECT_NE(r.err.find("图片生成完成!"), std::string::npos);
  const std::string idx = test::ReadFile(Sd("pic.idx"));
  // Each index entry is 8 bytes, in list order; the data offsets step by one 512-byte sector per
  // picture, as the next two entries show.
  EXPECT_EQ(idx.substr(0, 8), std::string("\0\x0A\0\x0A\0\x20\0\0", 8));
  EXPECT_EQ(idx.substr(8, 8), std::string("\0\3\0\1\0\x22\0\0", 8));   // 8192 + 512
  EXPECT_EQ(idx.substr(16, 8), std::string("\0\1\0\1\0\x24\0\0", 8));  // 8192 + 1024
  const std::string data = test::ReadFile(Sd("pic.sbin"));
  EXPECT_EQ(data.substr(0, 2), "\xDE\xF7");
  // The first picture's 200 bytes are followed by 312 bytes of 0xFF that end its sector.
  EXPECT_EQ(data.substr(200, 312), std::string(312, '\xFF'));
  EXPECT_EQ(Run("sd status").out, "pic.sbin  已生成,长度:1026字节\nrom.sbin  未生成\n");
  ASSERT_EQ(Run("sd pictures tidy").code, 0);
  // After tidying, pic holds a file named 3.jpg.
  EXPECT_TRUE(std::filesystem::exists(Sd("pic/3.jpg")));
}

TEST_F(SdCliTest, RomData) {
  // No display is connected from the CLI: refused unless the size is given.
  auto r = Run("sd rom");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("需要先连接串口屏,才能生成!"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Sd("rom.sbin")));
  ASSERT_EQ(Run("project new demo --file '" + (dir_ / "demo.lmx").string() + "'").code, 0);
  // Page 2's source is given on standard input.
  r = test::RunCli(dir_.path(), "--home '" + (dir_ / "home").string() + "' pages store 2", "CLS(1);");
  ASSERT_EQ(r.code, 0) << r.err;
  // With the size given, the job runs without a display and writes 2 MiB.
  r = Run("sd rom --memory 2");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string rom = test::ReadFile(Sd("rom.sbin"));
  ASSERT_EQ(rom.size(), 2u * 1048576);
  EXPECT_EQ(rom.substr(0xE0000 + 1024, 8), std::string("CLS(1);\0", 8));  // page 2's slot
  // --memory 3 fails with exit code 2, unlike the refusal's code 1.
  EXPECT_EQ(Run("sd rom --memory 3").code, 2);
  EXPECT_EQ(Run("sd status").out, "pic.sbin  未生成\nrom.sbin  已生成,长度:2097152字节\n");
}

}  // namespace
}  // namespace panelcraft
