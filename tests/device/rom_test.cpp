/*
 * Builds Trom's 16 MB flash image from a base data file, workspace files and values in a
 * THashTable, and checks where each part lands: the header with its markers and font-placement
 * fields, the build stamp, fixed regions for index and data files, fonts and the input-method
 * table placed downwards from the top, and 128 page slots of 1024 bytes. A build that runs out of
 * room reports a message and leaves the page slots erased. Block checksums follow two rules chosen
 * by firmware version. FlashImage stays unallocated and reads as erased until its first write.
 */
#include "flash/rom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>
#include <ctime>

#include "base/text.h"
#include "store/hash_table.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::TempDir;
using test::WriteFile;

// Workspace and store both point at home/temp, so File() writes land where BuildImage reads;
// default.bin is absent unless a test writes it.
struct RomFixture : ::testing::Test {
  TempDir home;
  THashTable store;
  Trom rom;
  Trom::BuildInput input;
  RomFixture() {
    rom.Workspace = home / "temp";
    store.Folder = home / "temp";
    input.BaseData = home / "default.bin";
    input.Store = &store;
    input.BaudIndex = 6;
  }
  void File(const char* name, size_t size, char fill = 'x') { WriteFile(home / "temp" / name, std::string(size, fill)); }
  // Reads a 16-bit header field; the header starts at 0x1000, as the byte checks in the first
  // build show.
  uint16_t Field(uint32_t offset) const { return rom.HeaderValue(offset); }
  std::string Bytes(uint32_t address, size_t count) const {
    return std::string(reinterpret_cast<const char*>(&rom.Image[address]), count);
  }
};

TEST_F(RomFixture, EmptyProjectGivesHeaderStampAndEmptyPageSlots) {
  // Stamp: 1,000,000 − 28,800 (8 × 3600) gives the value checked at 0x1080.
  input.LocalSeconds = 1000000;
  const auto report = rom.BuildImage(input);
  EXPECT_TRUE(report.Ok());
  EXPECT_TRUE(report.Messages.empty());
  EXPECT_EQ(Bytes(0x1000, 2), "\xAE\x5F");
  EXPECT_EQ(Bytes(0x107E, 2), "\x5E\xAF");
  // Each of the eight fields holds 0xFF00, meaning only its low byte was written, as 0x00.
  for (uint32_t offset = 2; offset <= 16; offset += 2) EXPECT_EQ(Field(offset), 0xFF00) << offset;
  for (uint32_t offset = 18; offset < 126; ++offset) EXPECT_EQ(rom.Image[0x1000 + offset], 0xFF);
  // 1,000,000 − 28,800 = 971,200 = 0x000ED1C0, little-endian.
  EXPECT_EQ(Bytes(0x1080, 4), std::string("\xC0\xD1\x0E\x00", 4));
  // Each of the 128 slots holds an empty text: a 0x00 end byte followed by erased flash.
  for (uint32_t n = 0; n < 128; ++n) {
    EXPECT_EQ(rom.Image[Trom::PageSlots + n * 1024], 0x00) << n;
    EXPECT_EQ(rom.Image[Trom::PageSlots + n * 1024 + 1], 0xFF) << n;
  }
  EXPECT_EQ(rom.PictureEnd, 0x100000u);
  size_t written = 0;
  for (uint8_t b : rom.Image) written += b != 0xFF;
  // 4 + 4 + 8 + 128 = 148 bytes written; everything else stays 0xFF.
  EXPECT_EQ(written, 4u + 4u + 8 + 128);  // markers, stamp, the low bytes of eight fields, slots
}

// POSIX "UTC-8" is eight hours east of UTC, so local time minus eight hours equals the epoch
// seconds.
TEST_F(RomFixture, BuildStampIsTheLocalTimeMinusEightHours) {
  // In a zone eight hours east of UTC the stamp is the plain epoch time.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC-8", 1);
  ::tzset();
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  rom.BuildImage(input);
  // The extra second allows for the clock ticking over during the build.
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr)) + 1;
  // TZ is restored before any expectation, so a failure cannot leave the zone changed for later
  // tests.
  old ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
  ::tzset();
  uint32_t stamp = 0;
  for (int i = 0; i < 4; ++i) stamp |= uint32_t{rom.Image[0x1080 + i]} << (8 * i);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
}

TEST_F(RomFixture, FilesGoToTheirRegionsOverTheBaseData) {
  // 512 KB of 'B' covers everything below the files, which then overwrite their own regions.
  WriteFile(home / "default.bin", std::string(0x80000, 'B'));
  File("mini.idx", 100, 'i');
  File("mini.sbin", 300, 's');
  File("pic.idx", 16, 'p');
  File("pic.sbin", 5000, 'P');
  rom.BuildImage(input);
  EXPECT_EQ(rom.Image[0x0FFF], 'B');
  EXPECT_EQ(rom.Image[0x1084], 'B');  // base data right after the stamp
  // mini.idx goes to 0x2000, pic.idx to 0x4000, mini.sbin to 0x76000 and pic.sbin to 0x100000;
  // PictureEnd ends where the picture data ends.
  EXPECT_EQ(Bytes(0x2000, 2), "ii");
  EXPECT_EQ(rom.Image[0x2000 + 100], 'B');
  EXPECT_EQ(rom.Image[0x4000], 'p');
  EXPECT_EQ(rom.Image[0x76000 + 299], 's');
  EXPECT_EQ(rom.Image[0x100000 + 4999], 'P');
  EXPECT_EQ(rom.Image[0x100000 + 5000], 0xFF);
  EXPECT_EQ(rom.PictureEnd, 0x100000u + 5000);
}

TEST_F(RomFixture, PlacesFullFontsAndTheImeTableDownwardsFromTheTop) {
  // An 8 MB top is 0x7F0000; pymb.bin's 10,000 bytes round up to 0x3000, so the table sits at
  // 0x7ED000, stored as address / 256 = 0x7ED0.
  rom.MemorySize = 8;
  File("pymb.bin", 10000);
  rom.BuildImage(input);
  EXPECT_EQ(Field(Trom::ImeTable), 0x7ED0);
  EXPECT_EQ(Field(Trom::PlacementTop), 0x7F00);
  EXPECT_EQ(rom.Image[0x7ED000], 'x');

  rom.MemorySize = 16;
  std::filesystem::remove(home / "temp/pymb.bin");
  // 588,816 rounds up to 589,824 (0x90000) and 0xFF0000 − 0x90000 = 0xF60000; "hz24bf" = 1 selects
  // the GB2312 24 field.
  File("hz24.sbin", 588816, 'g');
  store.PutInt("hz24bf", 1);
  rom.BuildImage(input);
  EXPECT_EQ(Field(Trom::Gb2312Font24), 0xF600);
  for (uint32_t offset = 4; offset <= 16; offset += 2) EXPECT_EQ(Field(offset), 0xFF00) << offset;
  EXPECT_EQ(rom.Image[0xF60000], 'g');
  EXPECT_EQ(PlacedRegions(rom).size(), 1u);
  EXPECT_EQ(PlacedRegions(rom)[0].End, 0xF60000u + 589824u);
}

TEST_F(RomFixture, OnlyTheChosenFullFontsArePlacedInTheirOrder) {
  File("hz16.sbin", 770112, '6');
  File("hz24.sbin", 4096, '4');
  File("hz32.sbin", 8192, '2');
  File("hz48.sbin", 100, '8');
  store.PutInt("hz16bf", 4);
  store.PutInt("hz24bf", 2);  // GBK 24
  store.PutInt("hz32bf", 1);  // GB2312 32
  store.PutInt("hz48bf", 2);  // GBK 48: never placed
  rom.BuildImage(input);
  // GBK 24 first (below top), then GBK 16, then GB2312 32.
  EXPECT_EQ(Field(Trom::GbkFont32), 0xFF00);
  EXPECT_EQ(Field(Trom::GbkFont24), 0xFEF0);
  // 0xFEF0 − 0xBD0 = 0xF320, so GBK 16 starts at 0xF32000.
  EXPECT_EQ(Field(Trom::GbkFont16), 0xFEF0 - 0xBD0);  // 770,112 rounds up to 0xBD000
  EXPECT_EQ(Field(Trom::Gb2312Font48), Field(Trom::GbkFont16));
  EXPECT_EQ(Field(Trom::Gb2312Font32), Field(Trom::GbkFont16) - 0x20);
  EXPECT_EQ(Field(Trom::Gb2312Font24), Field(Trom::Gb2312Font32));
  EXPECT_EQ(rom.Image[0xFEF000], '4');
  // A chosen font whose file is missing is simply not placed.
  std::filesystem::remove(home / "temp/hz32.sbin");
  rom.BuildImage(input);
  EXPECT_EQ(Field(Trom::Gb2312Font32), Field(Trom::GbkFont16));
}

TEST_F(RomFixture, PlacementStopsWhenItWouldReachThePictures) {
  rom.MemorySize = 2;
  store.Put("pgcn0", "CLS(0);");
  File("pymb.bin", 4096);
  // Top of a 2 MB display is 0x1F0000; pictures up to 0x1EF000 leave exactly
  // the table's 4,096 bytes.
  File("pic.sbin", 0x1EF000 - 0x100000);
  auto report = rom.BuildImage(input);
  EXPECT_TRUE(report.Ok());
  EXPECT_EQ(Field(Trom::ImeTable), 0x1EF0);

  // One byte more makes the pictures reach the table's place, so the build fails.
  File("pic.sbin", 0x1EF000 - 0x100000 + 1);
  int reloads = 0;
  rom.ReloadFontHeader = [&] { ++reloads; };
  report = rom.BuildImage(input);
  EXPECT_FALSE(report.Ok());
  ASSERT_EQ(report.Messages.size(), 1u);
  EXPECT_EQ(report.Messages[0], Gbk("存储空间不够，请减少图片数量或全字库种类!"));
  // After the failure the table field is 0xFFFF while the top field stays set; no font header
  // reload is asked for.
  EXPECT_EQ(Field(Trom::ImeTable), 0xFFFF);
  EXPECT_EQ(Field(Trom::PlacementTop), 0x1F00);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(rom.Image[Trom::PageSlots], 0xFF);  // no pages after a failed build
}

TEST_F(RomFixture, PageSlotsCarryTheTextTheBaudPrefixAndAreNeverOverrun) {
  store.Put("pgcn5", "CLS(0);\r\n");
  store.Put("pgcn0", "A;");
  input.BaudIndex = 2;
  auto report = rom.BuildImage(input);
  // Page 5's slot is 0xE0000 + 5 × 1024 = 0xE1400, and the trailing "\r\n" is not stored.
  EXPECT_EQ(Bytes(0xE1400, 8), std::string("CLS(0);\0", 8));
  // With BaudIndex 2, page 0 gets the "U2;" prefix before its text.
  EXPECT_EQ(Bytes(0xE0000, 6), std::string("U2;A;\0", 6));

  // 1,023 bytes fit with the 0x00; with the prefix on page 1 they do not.
  store.Put("pgcn0", std::string(1021, 'a'));
  store.Put("pgcn1", std::string(1023, 'b'));
  store.Put("pgcn2", std::string(1022, 'c') + "\xB0\xA1");
  report = rom.BuildImage(input);
  EXPECT_EQ(report.CutPages, (std::vector<int>{1, 3}));
  EXPECT_EQ(report.Messages.size(), 2u);
  EXPECT_EQ(rom.Image[0xE0000 + 1023], 0x00);
  EXPECT_EQ(rom.Image[0xE0000 + 1022], 'a');
  EXPECT_EQ(rom.Image[0xE0400 + 1023], 0x00);
  EXPECT_EQ(rom.Image[0xE0800 + 1022], 0x00);  // the two-byte character is not split
  EXPECT_EQ(rom.Image[0xE0C00], 0x00);         // the next slot is untouched

  // The page number is masked with 0x7F, so 135 writes slot 7.
  EXPECT_FALSE(rom.WritePage(128 + 7, "X", 6));  // n AND 0x7F
  EXPECT_EQ(Bytes(0xE0000 + 7 * 1024, 2), std::string("X\0", 2));
}

TEST_F(RomFixture, OversizedFilesStayInsideTheirRegions) {
  // Each oversized file is cut to its region with one message: mini.sbin stops short of the page
  // slots, and mini.idx ends at 0x3FFF.
  File("mini.sbin", Trom::MiniDataSize + 5000, 's');
  File("mini.idx", 9000, 'i');
  const auto report = rom.BuildImage(input);
  EXPECT_EQ(report.Messages.size(), 2u);
  EXPECT_EQ(rom.Image[Trom::PageSlots], 0x00);
  EXPECT_EQ(rom.Image[Trom::PageSlots + 1], 0xFF);
  EXPECT_EQ(rom.Image[0x3FFF], 'i');
  EXPECT_EQ(rom.Image[0x4000], 0xFF);
}

TEST(Trom, ChecksumsForBothFirmwareKinds) {
  Trom rom;
  rom.FirmwareVersion = 555;
  // Old rule: the block's 1024 erased words XOR to 0, so it cannot be told from a written block
  // whose words XOR to 0.
  EXPECT_EQ(rom.BlockChecksum(3), 0u);
  EXPECT_TRUE(rom.IsBlockEmpty(3));
  rom.FirmwareVersion = 556;
  // Newer rule, XOR plus sum: 0 + 1024 × 0xFFFFFFFF mod 2³² = 0xFFFFFC00.
  EXPECT_EQ(rom.BlockChecksum(3), 0xFFFFFC00u);
  // Words 0x04030201 and 0x00000010 in an otherwise zero block.
  std::fill_n(rom.Image.begin() + 4096 * 7, 4096, 0);
  rom.Image[4096 * 7 + 0] = 1;
  rom.Image[4096 * 7 + 1] = 2;
  rom.Image[4096 * 7 + 2] = 3;
  rom.Image[4096 * 7 + 3] = 4;
  rom.Image[4096 * 7 + 8] = 0x10;
  EXPECT_FALSE(rom.IsBlockEmpty(7));
  // Bytes 1..4 form the little-endian word 0x04030201; byte 8 starts the word 0x10.
  EXPECT_EQ(rom.BlockChecksum(7), (0x04030201u ^ 0x10u) + (0x04030201u + 0x10u));
  rom.FirmwareVersion = 100;
  EXPECT_EQ(rom.BlockChecksum(7), 0x04030201u ^ 0x10u);
  // A block number beyond the image gives 0 rather than reading past the image.
  EXPECT_EQ(rom.BlockChecksum(Trom::BlockCount), 0u);  // a block number beyond the image
}

TEST(Trom, SizesAndTheMemoryBar) {
  EXPECT_EQ(Trom::RoundUp4K(0), 0u);
  EXPECT_EQ(Trom::RoundUp4K(1), 4096u);
  EXPECT_EQ(Trom::RoundUp4K(4096), 4096u);
  EXPECT_EQ(Trom::RoundUp4K(588816), 589824u);
  Trom rom;
  // 8 MB / 16 KB = 512 columns; byte 16384 × 3 + 16383 falls in column 3, and 8 MB − 1 falls in
  // column 511.
  rom.MemorySize = 8;  // columns of 16 KB
  EXPECT_TRUE(rom.MemoryBarColumns().none());
  rom.Image[16384 * 3 + 16383] = 0;
  rom.Image[8 * 1048576 - 1] = 0;
  rom.Image[8 * 1048576] = 0;  // beyond the display's memory: not on the bar
  const auto bar = rom.MemoryBarColumns();
  EXPECT_EQ(bar.count(), 2u);
  EXPECT_TRUE(bar[3]);
  EXPECT_TRUE(bar[511]);
}

TEST(FlashImage, ReadsAsErasedUntilItsBytesAreTouched) {
  Trom rom;
  // Copying an image that has never been written copies no storage.
  const Trom copy = rom;
  std::array<uint8_t, 8> read;
  rom.Image.Read(Trom::ImageSize - read.size(), read.data(), read.size());
  EXPECT_EQ(read, (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(rom.Image.At(0), 0xFF);
  EXPECT_FALSE(rom.HasFontHeader());
  EXPECT_EQ(rom.HeaderValue(Trom::PlacementTop), 0xFFFF);
  EXPECT_EQ(rom.BuildStampValue(), 0xFFFFFFFFu);
  EXPECT_TRUE(rom.MemoryBarColumns().none());
  EXPECT_TRUE(rom.IsBlockEmpty(0));
  EXPECT_TRUE(PlacedRegions(rom).empty());
  rom.Image.Erase();
  EXPECT_FALSE(rom.Image.Made());
  EXPECT_FALSE(copy.Image.Made());

  // Writing one byte allocates all 16 MB, erased, and so changes both Made() and IsErased.
  rom.Image[100] = 1;  // the first write makes all 16 MB, erased
  ASSERT_TRUE(rom.Image.Made());
  EXPECT_TRUE(rom.Image.IsErased(0, 100));
  EXPECT_FALSE(rom.Image.IsErased(96, 8));
  EXPECT_TRUE(rom.Image.IsErased(101, Trom::ImageSize - 101));
  EXPECT_EQ(rom.Image.At(100), 1);
  EXPECT_FALSE(rom.IsBlockEmpty(0));

  Trom second = rom;  // a copy has bytes of its own
  second.Image[100] = 2;
  EXPECT_EQ(rom.Image.At(100), 1);
  // Assigning an unallocated image erases the allocated one's bytes.
  rom = copy;  // an unmade image copied over a made one erases it
  EXPECT_TRUE(rom.Image.IsErased(0, Trom::ImageSize));
  Trom moved = std::move(second);
  EXPECT_EQ(moved.Image.At(100), 2);
  moved.Image.Erase();
  EXPECT_TRUE(moved.Image.IsErased(0, Trom::ImageSize));
}

TEST(FlashImage, ReadersOnSeveralThreadsGetTheSameBytes) {
  FlashImage image;
  std::array<const uint8_t*, 4> seen{};
  {
    std::vector<std::jthread> readers;
    // Each thread reads data() through a const view of the still unallocated image at the same
    // time; all must see one pointer, so the bytes are made only once.
    for (auto& p : seen) readers.emplace_back([&image, &p] { p = std::as_const(image).data(); });
  }
  // The jthreads join when the inner block ends, so every pointer is set before these checks.
  for (const uint8_t* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_TRUE(image.IsErased(0, FlashImage::Size));
}

}  // namespace
}  // namespace panelcraft
