// The card's bytes after "格式化" and "数据写入", on image files: the header
// and time stamp sectors, the data areas with their last sectors filled with
// 0xFF, the sectors never written, and a read-back that finds a difference.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/text.h"
#include "sdcard/card_fixtures.h"
#include "sdcard/card_writer.h"

namespace panelcraft {
namespace {

// Builds the four bytes of `v` lowest first, the way the header stores 32-bit values: 1536 (0x600)
// gives 00 06 00 00.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// The first four bytes expected in both the header sector and the time stamp sector.
const std::string kSignature = "\x89\xA9\x8A\xD9";
const std::string kOld(1, '\xAB');  // the image's bytes before the job

// A file's bytes of `n`, none of them 0xFF or 0xAB.
std::string Pattern(size_t n, int seed) {
  std::string s(n, '\0');
  // Each byte is (i * 7 + seed) % 160, so it lies in 0..159 and is never 0xFF (padding) or 0xAB
  // (the images' untouched fill), which lets a comparison tell data, padding and unwritten bytes
  // apart.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 160);
  return s;
}

// Runs a job to its end on `device`: the stop flag is never set, and log lines are collected only
// when `log` is given.
CardReport RunJob(const CardJob& job, BlockDevice& device, std::vector<std::string>* log = nullptr) {
  JobSink sink;
  if (log) sink.OnLog([log](const std::string& line) { log->push_back(line); });
  const StopFlag stop{false};
  return RunCardJob(job, device, sink, stop);
}

// Cases: 0; 128 MiB, which fits in 32 bits; 7948206080 and 4 GiB + 1536, which lose their high
// bits (the second stores 1536); and exactly 4 GiB, which stores 0.
TEST(CardWriterTest, FormatWritesTheSignatureAndTheSizesLow32BitsOnly) {
  test::TempDir dir;
  struct Case {
    uint64_t size;
    uint32_t stored;
  } cases[] = {{0, 0}, {128u << 20, 128u << 20}, {7948206080ull, 7948206080ull & 0xFFFFFFFF},
               {4ull << 30, 0}, {(4ull << 30) + 1536, 1536}};
  for (const Case& c : cases) {
    // Each case starts from a fresh 16384-byte image of 0xAB at the same path.
    const auto image = test::MakeImage(dir / "card.img", 16384);
    auto device = test::OpenImage(image);
    const CardReport report = RunJob(PlanCardFormat(c.size), *device);
    ASSERT_TRUE(report.Ok()) << report.Reason;
    // The step text carries the full 64-bit size, not the truncated value that is stored.
    EXPECT_EQ(report.StepText, Gbk("格式化LMX盘:") + std::to_string(c.size) + Gbk("字节"));
    EXPECT_EQ(report.Messages, std::vector<std::string>{Gbk("格式化完成!")});
    // The device is released before its image file is read back.
    device.reset();
    const std::string bytes = test::ReadFile(image);
    // Signature, 4 size bytes and 504 bytes of 0xFF make up exactly the 512 bytes of sector 0.
    EXPECT_EQ(bytes.substr(0, 512), kSignature + Le32(c.stored) + std::string(504, '\xFF')) << c.size;
    // Formatting writes sector 0 and nothing else.
    EXPECT_EQ(bytes.substr(512), std::string(16384 - 512, '\xAB')) << c.size;
  }
}

TEST(CardWriterTest, DataWriteLayout) {
  test::TempDir dir;
  const std::string index = Pattern(4096, 1), pictures = Pattern(700, 2), rom = Pattern(1500, 3);
  const std::string big = Pattern(4 * 1024 * 1024 + 700, 4);  // crosses a write block
  // romAddress is where the header says the ROM data begins: 8192 plus the pictures rounded up to
  // 512, so 700 bytes pad to 1024 and give 9216; with no pictures it is 8192.
  struct Case {
    const char* name;
    const std::string* pictures;  // nullptr: no pic.sbin
    bool withRom;
    bool romFile;
    std::optional<uint32_t> romAddress;
  } cases[] = {
      {"700 bytes of pictures with ROM data", &pictures, true, true, 9216},
      {"700 bytes of pictures without ROM data", &pictures, false, true, std::nullopt},
      {"no picture data: ROM data at 8192", nullptr, true, true, 8192},
      {"pictures across write blocks", &big, true, true, static_cast<uint32_t>(8192 + 4 * 1024 * 1024 + 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sd = dir / c.name;
    test::WriteFile(sd / "pic.idx", index);
    if (c.pictures) test::WriteFile(sd / "pic.sbin", *c.pictures);
    if (c.romFile) test::WriteFile(sd / "rom.sbin", rom);
    // 12 MiB leaves room after the largest case's data, 8192 + (4 MiB + 1024) + 1536 bytes, so the
    // final tail check still has 0xAB bytes to compare.
    const size_t imageBytes = 12 << 20;
    const auto image = test::MakeImage(dir / "card.img", imageBytes);
    auto device = test::OpenImage(image);
    const std::time_t now = 1700000000;
    // A fixed time makes the expected time stamp sector computable.
    const CardJob job = PlanCardWrite(sd, 7948206080ull, c.withRom, now);
    const CardReport report = RunJob(job, *device);
    ASSERT_TRUE(report.Ok()) << report.Reason;
    EXPECT_EQ(report.StepText, Gbk("写入完成"));
    EXPECT_EQ(report.Messages, std::vector<std::string>{Gbk("写入完成,请拔下tf卡!")});
    device.reset();
    const std::string card = test::ReadFile(image);

    // Header: signature, the card size's low 32 bits, 4096, then 02 FF FF FF; next the ROM address
    // and 05, or five 0xFF bytes without ROM data; 491 bytes of 0xFF bring it to 4+4+4+4+5+491 =
    // 512.
    std::string header = kSignature + Le32(static_cast<uint32_t>(7948206080ull)) + Le32(4096) + "\x02\xFF\xFF\xFF";
    header += c.romAddress ? Le32(*c.romAddress) + "\x05" : std::string(5, '\xFF');
    header += std::string(491, '\xFF');
    EXPECT_EQ(card.substr(0, 512), header);
    // The time stamp sits in sector 4, at offset 2048.
    EXPECT_EQ(card.substr(2048, 512), kSignature + Le32(CardTime(now)) + std::string(504, '\xFF'));
    // Sectors 1-3 and 5-7 are never written and keep the image's 0xAB.
    for (size_t untouched : {512, 1024, 1536, 2560, 3072, 3584})
      EXPECT_EQ(card.substr(untouched, 512), std::string(512, '\xAB')) << untouched;
    // The 4096 index bytes fill offsets 4096..8191; picture data begins at 8192.
    EXPECT_EQ(card.substr(4096, 4096), index);
    size_t end = 8192;
    if (c.pictures) {
      // Rounds up to whole sectors: 700 gives 1024, and 4 MiB + 700 gives 4 MiB + 1024.
      const size_t padded = (c.pictures->size() + 511) / 512 * 512;
      EXPECT_EQ(card.substr(8192, c.pictures->size()), *c.pictures);
      EXPECT_EQ(card.substr(8192 + c.pictures->size(), padded - c.pictures->size()),
                std::string(padded - c.pictures->size(), '\xFF'));
      end += padded;
    }
    // The ROM data follows the padded pictures: 1500 bytes plus 36 bytes of 0xFF fill three
    // sectors, 1536 bytes.
    if (c.withRom && c.romFile) {
      EXPECT_EQ(card.substr(end, rom.size()), rom);
      EXPECT_EQ(card.substr(end + rom.size(), 1536 - rom.size()), std::string(1536 - rom.size(), '\xFF'));
      end += 1536;
    }
    EXPECT_EQ(card.substr(end), std::string(imageBytes - end, '\xAB')) << "bytes after the data";
  }
}

// The stamp is local seconds minus 28800: CST-8 is eight hours east of UTC, so local seconds are
// now + 28800 and the stamp is now; UTC0 gives now - 28800; EST5 gives now - 18000 - 28800.
TEST(CardWriterTest, TimeStampIsLocalTimeAsSecondsSince1970Minus28800) {
  // TZ is saved so the process's zone can be put back after the cases.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  const std::time_t now = 1700000000;
  const struct {
    const char* zone;
    int64_t expected;
  } cases[] = {{"UTC0", now - 28800}, {"CST-8", now}, {"EST5", now - 18000 - 28800}};
  for (const auto& c : cases) {
    ::setenv("TZ", c.zone, 1);
    ::tzset();
    EXPECT_EQ(CardTime(now), static_cast<uint32_t>(c.expected)) << c.zone;
    const Sector stamp = TimeStampSector(now);
    EXPECT_EQ(std::string(stamp.begin(), stamp.begin() + 8), kSignature + Le32(static_cast<uint32_t>(c.expected)));
  }
  // Restores or removes TZ and re-reads it, so later tests do not run in the last case's zone.
  if (old) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
}

// 8704 is 8192 + 512, the second sector of the 2000 bytes of picture data, so the altered byte
// lands inside written data.
TEST(CardWriterTest, ASectorReadBackDifferentlyFailsWithItsCountAndFirstAddress) {
  test::TempDir dir;
  test::WriteFile(dir / "sd" / "pic.sbin", Pattern(2000, 5));
  const auto image = test::MakeImage(dir / "card.img", 1 << 20);
  // Every read covering 8704 returns one byte changed, so verification finds exactly that sector
  // different.
  test::CorruptingDevice device(test::OpenImage(image), 8704);
  std::vector<std::string> log;
  const CardReport report = RunJob(PlanCardWrite(dir / "sd", 1 << 20, false, 0), device, &log);
  EXPECT_FALSE(report.Ok());
  EXPECT_EQ(report.DifferingSectors, 1u);
  EXPECT_EQ(report.FirstDifference, 8704u);
  EXPECT_NE(report.StepText, Gbk("写入完成"));
  ASSERT_EQ(report.Messages.size(), 1u);
  // The message names the first differing address and does not contain the completion text.
  EXPECT_NE(report.Messages[0].find("8704"), std::string::npos);
  EXPECT_EQ(report.Messages[0].find(Gbk("写入完成")), std::string::npos);
  EXPECT_NE(std::find(log.begin(), log.end(), Gbk("SD(TF)写入错误,地址:") + "8704"), log.end());
}

// 9000 bytes of pictures pad to 9216, so the data would end at 8192 + 9216 = 17408, past the
// 16384-byte image.
TEST(CardWriterTest, RefusesACardTooSmallOrMissingRomDataAndStopsWhenAsked) {
  test::TempDir dir;
  test::WriteFile(dir / "sd" / "pic.sbin", Pattern(9000, 6));
  const auto image = test::MakeImage(dir / "card.img", 16384);
  // Too small for the data; ROM data asked for without "rom.sbin" (the
  // header would announce an upgrade that is not on the card).
  for (const auto& [withRom, named] : {std::pair{false, "card.img"}, std::pair{true, "rom.sbin"}}) {
    auto device = test::OpenImage(image);
    const CardReport report = RunJob(PlanCardWrite(dir / "sd", 0, withRom, 0), *device);
    EXPECT_FALSE(report.Ok());
    EXPECT_NE(report.Reason.find(named), std::string::npos) << report.Reason;
  }
  // Neither refused job changed any byte of the image.
  EXPECT_EQ(test::ReadFile(image), std::string(16384, '\xAB'));

  const auto large = test::MakeImage(dir / "large.img", 1 << 20);
  auto device = test::OpenImage(large);
  JobSink sink;
  // The flag is set before the job starts, so the run stops and the 1 MiB image, large enough for
  // the data, stays unwritten.
  const StopFlag stop{true};
  const CardReport report = RunCardJob(PlanCardWrite(dir / "sd", 0, false, 0), *device, sink, stop);
  EXPECT_TRUE(report.Stopped());
  EXPECT_FALSE(report.Ok());
  device.reset();
  EXPECT_EQ(test::ReadFile(large), std::string(1 << 20, '\xAB'));
}

// A loop device over an image file: a real block device, set up and taken
// down by the test (root and loop devices needed, else skipped).
class LoopDevice {
 public:
  explicit LoopDevice(const std::filesystem::path& image) {
    // Without root the node stays empty and the test using it skips.
    if (::geteuid() != 0) return;
    const std::string command = "losetup -f --show '" + image.string() + "' 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return;
    char line[256] = {};
    // losetup prints the node it attached; the line is cut at its newline.
    if (std::fgets(line, sizeof line, out)) node_ = std::string(line, std::strcspn(line, "\n"));
    // A failing losetup leaves no node, so the destructor has nothing to detach.
    if (::pclose(out) != 0) node_.clear();
  }
  ~LoopDevice() {
    if (!node_.empty()) (void)std::system(("losetup -d '" + node_ + "'").c_str());
  }
  const std::string& Node() const { return node_; }

 private:
  std::string node_;
};

TEST(CardWriterTest, WritesAndVerifiesARealBlockDeviceOpenedExclusively) {
  test::TempDir dir;
  test::WriteFile(dir / "sd" / "pic.idx", Pattern(4096, 7));
  test::WriteFile(dir / "sd" / "pic.sbin", Pattern(5 * 1024 * 1024 + 100, 8));  // crosses a write block
  const auto image = test::MakeImage(dir / "card.img", 8 << 20);
  const LoopDevice loop(image);
  if (loop.Node().empty()) GTEST_SKIP() << "no loop device (needs root and loop support)";

  auto opened = OpenLinuxBlockDevice(loop.Node(), true);
  ASSERT_TRUE(opened) << opened.Message();
  // The size comes from the block device and matches the 8 MiB image behind it.
  EXPECT_EQ((*opened)->Size(), uint64_t{8} << 20);
  // Opened for writing, the device is the writer's alone.
  const auto second = OpenLinuxBlockDevice(loop.Node(), true);
  ASSERT_FALSE(second);
  EXPECT_NE(second.Message().find("in use"), std::string::npos) << second.Message();

  const CardReport report = RunJob(PlanCardWrite(dir / "sd", 1234, false, 0), **opened);
  ASSERT_TRUE(report.Ok()) << report.Reason;
  EXPECT_EQ(report.DifferingSectors, 0u);
  // Released before the image is read back through the file.
  opened->reset();

  const std::string card = test::ReadFile(image);
  EXPECT_EQ(card.substr(0, 4), "\x89\xA9\x8A\xD9");
  EXPECT_EQ(card.substr(4096, 4096), Pattern(4096, 7));
  EXPECT_EQ(card.substr(8192, 5 * 1024 * 1024 + 100), Pattern(5 * 1024 * 1024 + 100, 8));
  // The last sector's tail is 0xFF; what lies after it is untouched.
  EXPECT_EQ(card.substr(8192 + 5 * 1024 * 1024 + 100, 412), std::string(412, '\xFF'));
  // The padded data ends at 8192 + 5 MiB + 512; the sector after it still holds 0xAB.
  EXPECT_EQ(card.substr(8192 + 5 * 1024 * 1024 + 512, 512), std::string(512, '\xAB'));
}

}  // namespace
}  // namespace panelcraft
