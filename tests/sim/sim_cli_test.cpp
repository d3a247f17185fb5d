// run and render through panelcraft-cli, on real files.
#include <gtest/gtest.h>

#include "base/text.h"
#include "support/cli_run.h"

namespace panelcraft {
namespace {

using test::RunCli;

// Every run passes --home inside the test's own temporary directory, so projects and pages stored
// by one Run are seen by the next.
class SimCliTest : public ::testing::Test {
 protected:
  test::CliResult Run(const std::string& arguments, const std::string& input = "") {
    return RunCli(dir_.path(), "--home '" + (dir_ / "home").string() + "' " + arguments, input);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Pixel (x, y) of a binary PPM as "r,g,b".
  static std::string PpmPixel(const std::string& ppm, int width, int x, int y) {
    size_t at = 0;
    // Skips the three header lines (magic, size, maximum), then 3 bytes per pixel row by row: (10,
    // 10) at width 64 sits at 13 + (10 * 64 + 10) * 3 = 1963.
    for (int lines = 0; lines < 3; ++lines) at = ppm.find('\n', at) + 1;
    at += (static_cast<size_t>(y) * width + x) * 3;
    // Gives "outside" instead of reading past a short file.
    if (at + 3 > ppm.size()) return "outside";
    return std::to_string(static_cast<unsigned char>(ppm[at])) + "," +
           std::to_string(static_cast<unsigned char>(ppm[at + 1])) + "," +
           std::to_string(static_cast<unsigned char>(ppm[at + 2]));
  }
  test::TempDir dir_;
};

TEST_F(SimCliTest, RunReportsEachStatementAndWritesPictures) {
  // Each argument is a statement or a statement list; --report prints each statement with its
  // left, top, right and bottom. SXY reports -1s and moves the origin, so BOXF(0,0,5,5) lands at
  // 20..25.
  auto r = Run("run --report --size 64x48 -o '" + Path("out.ppm") +
               "' 'BOX(0,0,10,10,1)' 'SXY(20,20);BOXF(0,0,5,5,2);SXY(0,0)' cls\\(0\\)");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "BOX(0,0,10,10,1) 0 0 10 10\nSXY(20,20) -1 -1 -1 -1\nBOXF(0,0,5,5,2) 20 20 25 25\n"
            "SXY(0,0) -1 -1 -1 -1\ncls(0) 20 20 25 25\nwrote " +
                Path("out.ppm") + "\n");
  const std::string ppm = test::ReadFile(dir_ / "out.ppm");
  EXPECT_EQ(ppm.substr(0, 13), "P6\n64 48\n255\n");
  EXPECT_EQ(ppm.size(), 13u + 64 * 48 * 3);
  // Colour channels are 5 or 6 bits scaled up: red 31 shows as 248 and green 63 as 252. (5, 5) is
  // inside the BOX outline and stays black.
  EXPECT_EQ(PpmPixel(ppm, 64, 10, 10), "248,0,0");
  EXPECT_EQ(PpmPixel(ppm, 64, 5, 5), "0,0,0");
  EXPECT_EQ(PpmPixel(ppm, 64, 24, 24), "0,252,0");

  // Statements from standard input; a PNG picture.
  r = Run("run -o '" + Path("out.png") + "'", Gbk("BOX(0,0,10,10,1);\r\nDS16(0,0,'中',1);\r\n"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadFile(dir_ / "out.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

  // A bad --size exits with 2; an unreadable ROM exits with 1 and names the file.
  EXPECT_EQ(Run("run --size 0x10 'CLS(0)'").code, 2);
  EXPECT_EQ(Run("run --size big 'CLS(0)'").code, 2);
  r = Run("run --rom '" + Path("missing.bin") + "' 'CLS(0)'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("missing.bin"), std::string::npos);
}

TEST_F(SimCliTest, RunDrawsFromAGivenRomImage) {
  // An image whose picture 1 is 2 x 2 pixels of pure blue at 0x100000.
  std::string image(0x100008, '\xFF');
  // Same layout as PutPicture: width 2 and height 2 as big-endian words, then the address
  // 0x00100000, written at 0x4008 as picture 1's entry.
  const char entry[8] = {0, 2, 0, 2, 0, 0x10, 0, 0};
  image.replace(0x4008, 8, entry, 8);
  // 0x001F sets only the low 5 bits, the blue channel, which the PPM shows as 248.
  for (int i = 0; i < 4; ++i) image.replace(0x100000 + 2 * i, 2, "\x00\x1F", 2);
  test::WriteFile(dir_ / "rom.bin", image);
  auto r = Run("run --rom '" + Path("rom.bin") + "' --report --size 8x8 -o '" + Path("p.ppm") + "' 'PIC(3,3,1)'");
  ASSERT_EQ(r.code, 0) << r.err;
  // Two pixels wide from x 3, so the report's right is 5.
  EXPECT_EQ(r.out.substr(0, 16), "PIC(3,3,1) 3 3 5");
  const std::string ppm = test::ReadFile(dir_ / "p.ppm");
  EXPECT_EQ(PpmPixel(ppm, 8, 4, 4), "0,0,248");
  EXPECT_EQ(PpmPixel(ppm, 8, 5, 5), "0,0,0");
}

TEST_F(SimCliTest, RenderRunsAPageOfTheWorkspace) {
  ASSERT_EQ(Run("project new demo --file '" + Path("demo.lmx") + "'").code, 0);
  // Page 2 draws a square in colour 3 and a two-row menu at x 10 whose row texts come from page 3.
  ASSERT_EQ(Run("pages store 2", "BOXF(0,0,4,4,3);\r\nMENU(10,0,20,5,0,0,0,0,0,2,3,0);MSHW;").code, 0);
  ASSERT_EQ(Run("pages store 3", "MDF(1,0,'');").code, 0);
  auto r = Run("render 2 --size 40x20 -o '" + Path("page.ppm") + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string ppm = test::ReadFile(dir_ / "page.ppm");
  EXPECT_EQ(ppm.substr(0, 12), "P6\n40 20\n255");
  EXPECT_EQ(PpmPixel(ppm, 40, 1, 1), "0,0,248");
  // Row 0 (y 0-4) is selected; row 1 starts at y 5.
  EXPECT_EQ(PpmPixel(ppm, 40, 29, 2), "32,112,232");  // colour 61, the selected row
  EXPECT_EQ(PpmPixel(ppm, 40, 29, 7), "32,36,32");    // colour 60
  EXPECT_EQ(Run("render 0").code, 2);

  // A menu whose page shows the menu again stops drawing, and says so.
  std::string menus;
  // 204 statements of five bytes fill 1,020 bytes of the page.
  for (int i = 0; i < 204; ++i) menus += "MSHW;";
  ASSERT_EQ(Run("pages store 4", menus).code, 0);
  // The budget stop is reported on standard error, yet the run still exits with 0.
  r = Run("run 'MENU(0,0,10,1,0,0,0,0,0,128,4,0)' MSHW 'BOX(0,0,1,1,1)'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "MSHW: the menu stopped drawing: its pages ran more than one statement may\n");
}

}  // namespace
}  // namespace panelcraft
