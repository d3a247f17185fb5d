// pictures list|move|tidy|generate and gifstrip through panelcraft-cli, on
// a home it makes itself.
#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "pictures/picture_fixtures.h"

namespace panelcraft {
namespace {

class PicturesCliTest : public ::testing::Test {
 protected:
  test::CliResult Run(const std::string& arguments) {
    return test::RunCli(dir_.path(), "--home '" + (dir_ / "home").string() + "' " + arguments);
  }
  std::filesystem::path Pic(const std::string& name) { return dir_ / "home" / "temp" / "pic" / name; }
  test::TempDir dir_;
};

TEST_F(PicturesCliTest, ListMoveAndGenerate) {
  test::WriteFile(Pic("1.jpg"), test::SolidJpeg(4, 3, {0, 0, 255}));
  test::WriteFile(Pic("b.jpg"), test::SolidJpeg(6, 5, {0, 0, 255}));
  test::WriteFile(Pic("a.gif"), test::SolidGif(2, 1, {255, 255, 255}));
  test::WriteFile(Pic("c.jpg"), "broken");
  auto r = Run("pictures list");
  ASSERT_EQ(r.code, 0) << r.err;
  // Pictures are listed in name order. An unreadable file stays in the list as "(not readable)"
  // and is also named on stderr, while the command still exits 0.
  EXPECT_EQ(r.out, "1  1  1.jpg  4x3\n2  2  a.gif  2x1\n3  3  b.jpg  6x5\n4  4  c.jpg  (not readable)\n");
  EXPECT_NE(r.err.find("c.jpg"), std::string::npos);

  // Moving picture 2 (a.gif) to place 1 renames every file to its new position and keeps its
  // extension. a.gif becomes 1.gif, 1.jpg becomes 2.jpg, b.jpg becomes 3.jpg and c.jpg becomes
  // 4.jpg.
  r = Run("pictures move 2 1");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1  1  1.gif  2x1\n2  2  2.jpg  4x3\n3  3  3.jpg  6x5\n4  4  4.jpg  (not readable)\n");
  EXPECT_EQ(Run("pictures list").out, r.out);  // the order lasts
  // There are only four pictures, so position 5 is bad usage and the command exits with 2.
  EXPECT_EQ(Run("pictures move 5 1").code, 2);

  r = Run("pictures generate");
  ASSERT_EQ(r.code, 0) << r.err;
  // Each pixel takes two bytes: (2x1 + 4x3 + 6x5) pixels = 44 pixels, times 2 bytes = 88 bytes.
  // The unreadable picture still counts among the four but adds no data.
  EXPECT_EQ(r.out, "pictures: 4, data: 88 bytes\n");
  const std::string idx = test::ReadFile(dir_ / "home" / "temp" / "pic.idx");
  // The eight bytes at offset 8 are the first picture's entry (now 1.gif). They hold big-endian
  // 16-bit fields: width 2, height 1, the 0x0010 field, and data offset 0.
  EXPECT_EQ(idx.substr(8, 8), std::string("\0\2\0\1\0\x10\0\0", 8));
  // The data file begins with the two pixels of 1.gif, two bytes each.
  EXPECT_EQ(test::ReadFile(dir_ / "home" / "temp" / "pic.sbin").substr(0, 4), "\xF7\xDE\xF7\xDE");
}

// --jobs: the same files whatever the number of threads, for the project's
// pictures and the SD card's; a number that is no count of threads is bad
// usage.
TEST_F(PicturesCliTest, GenerateOnAnyNumberOfThreads) {
  // The nine photos differ in size and in which colour channel carries the pattern. Each one is
  // written to both the project's folder and the SD card's folder.
  for (int i = 1; i <= 9; ++i) {
    Bitmap photo(30 + i * 7, 20 + i);
    for (int y = 0; y < photo.Height; ++y)
      for (int x = 0; x < photo.Width; ++x) photo.At(x, y)[i % 3] = static_cast<uint8_t>(x * 8 + y);
    const std::string jpeg = *EncodeJpeg(photo, 90);
    test::WriteFile(Pic(std::to_string(i) + ".jpg"), jpeg);
    test::WriteFile(dir_ / "home" / "sd" / "pic" / (std::to_string(i) + ".jpg"), jpeg);
  }
  // Only the project's copy of 5.jpg is replaced by a broken file, so the project runs also carry
  // an unreadable picture.
  test::WriteFile(Pic("5.jpg"), "broken");
  for (const char* what : {"pictures", "sd pictures"}) {
    SCOPED_TRACE(what);
    // The project's output goes to home/temp and the SD card's to home/sd.
    const std::filesystem::path folder = dir_ / "home" / (std::string(what) == "pictures" ? "temp" : "sd");
    std::string first;
    for (const char* jobs : {"1", "2", "5"}) {
      const auto r = Run(std::string(what) + " generate --jobs " + jobs);
      ASSERT_EQ(r.code, 0) << r.err;
      const std::string files = test::ReadFile(folder / "pic.sbin") + test::ReadFile(folder / "pic.idx");
      // The first run, with one job, is the reference the later runs are compared with byte for
      // byte.
      if (first.empty()) first = files;
      EXPECT_TRUE(files == first) << jobs;
    }
  }
  for (const char* jobs : {"0", "-1", "x", "257"}) EXPECT_EQ(Run(std::string("pictures generate --jobs ") + jobs).code, 2) << jobs;
}

TEST_F(PicturesCliTest, GifStrip) {
  std::vector<test::TestFrame> frames;
  // Three 40x30 frames filled with palette index 0, 1 and 2, that is red, green and blue.
  for (int i = 0; i < 3; ++i) frames.push_back({0, 0, 40, 30, std::vector<uint8_t>(1200, static_cast<uint8_t>(i))});
  test::WriteFile(dir_ / "walk.gif", test::MakeGif(40, 30, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, frames));
  auto r = Run("gifstrip '" + (dir_ / "walk.gif").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  const Bitmap strip = *DecodeJpeg(test::ReadFile(Pic("walk.jpg")));
  // The frames are laid side by side, so the strip is 3 x 40 = 120 wide and keeps the height of
  // 30.
  EXPECT_EQ(strip.Width, 120);
  EXPECT_EQ(strip.Height, 30);
  EXPECT_GT(test::PixelOf(strip, 100, 15)[2], 240);                           // the third cell is blue
  // walk.jpg now exists, so overwriting it needs an answer. Without --yes there is none, and the
  // command exits with 2.
  EXPECT_EQ(Run("gifstrip '" + (dir_ / "walk.gif").string() + "'").code, 2);  // the question needs an answer
  EXPECT_EQ(Run("gifstrip --yes '" + (dir_ / "walk.gif").string() + "'").code, 0);
  // Without an output path, the strip goes into the project's picture folder.
  EXPECT_EQ(Run("pictures list").out, "1  1  walk.jpg  120x30\n");
  r = Run("gifstrip '" + (dir_ / "walk.gif").string() + "' '" + (dir_ / "out.jpg").string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out.jpg"));
  // A file holding only the GIF header fails to decode. That is exit code 1, not bad usage, and
  // the message names the file.
  test::WriteFile(dir_ / "bad.gif", "GIF89a");
  r = Run("gifstrip '" + (dir_ / "bad.gif").string() + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("bad.gif"), std::string::npos);
}

}  // namespace
}  // namespace panelcraft
