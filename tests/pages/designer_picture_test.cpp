// One designed page, frames and labels included, against its reference
// picture. A difference writes the picture and a difference picture (changed
// pixels red over a dimmed copy) next to the test's build folder; a missing
// reference fails too. PANELCRAFT_UPDATE_REFERENCES=1 writes the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/files.h"
#include "flash/rom.h"
#include "lang/cmd.h"
#include "pages/designer.h"
#include "sim/image_output.h"

namespace panelcraft {
namespace {

namespace fs = std::filesystem;

// A P6 picture as a surface; false when the bytes are not one.
bool DecodePpm(const std::string& bytes, Surface& surface) {
  // %n stores how many header characters were read; a depth other than 255 would mean more than
  // one byte per channel, which is not handled.
  int width = 0, height = 0, depth = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &used) != 3 || depth != 255) return false;
  // In P6, one whitespace byte follows the depth, so pixel data starts one past used.
  const size_t start = static_cast<size_t>(used) + 1;
  // The byte count must match exactly; for example, 160 x 120 needs start plus 57600 bytes.
  if (width <= 0 || height <= 0 || bytes.size() != start + static_cast<size_t>(width) * height * 3) return false;
  surface.Resize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows run top to bottom, three bytes per pixel in red, green, blue order.
      const size_t at = start + (static_cast<size_t>(y) * width + x) * 3;
      surface.SetPixel(x, y, {static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                              static_cast<uint8_t>(bytes[at + 2])});
    }
  return true;
}

TEST(DesignerPicture, DesignedPageMatchesItsReference) {
  auto rom = std::make_unique<Trom>();
  // The screen size sets the picture size that the comparison below expects.
  rom->ScreenWidth = 160;
  rom->ScreenHeight = 120;
  Tcmd cmd;
  Designer d(DesignerHost{cmd, *rom, nullptr});
  d.Activate();
  // The text covers filled and hollow shapes, a line, a circle and a button, joined across a CRLF
  // the way Import reads lines.
  ASSERT_TRUE(d.Import("CLS(8);BOXF(5,5,70,50,4);BOX(80,10,150,60,2);CBOF(20,70,60,110,5,6);\r\n"
                       "PL(0,119,159,0,3);W8BF(90,70,150,110,2);CIRF(40,30,12,7);BTN(1,100,20,140,50,3);")
                  .Ok());
  // Choosing item 1 draws its frame in the chosen colour, so the picture covers both frame
  // colours.
  d.Choose(1);

  const fs::path reference = fs::path(PANELCRAFT_PAGES_TEST_DATA) / "designer_page.ppm";
  const fs::path out = PANELCRAFT_PAGES_TEST_OUT;
  // The reference is written before it is read back, so an update run also passes the comparison.
  if (const char* update = std::getenv("PANELCRAFT_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(WriteSurfacePicture(reference, d.Picture()).Ok());
  }

  const Result<std::string> bytes = LoadFileBytes(reference);
  Surface expected;
  // A missing or undecodable reference fails, with the actual picture saved for inspection.
  if (!bytes || !DecodePpm(*bytes, expected)) {
    (void)WriteSurfacePicture(out / "designer_page.actual.ppm", d.Picture());
    FAIL() << "no reference picture " << reference << "; the picture is in " << out / "designer_page.actual.ppm";
  }
  // Sizes must match before the pixel loop, which reads both pictures at the same coordinates.
  ASSERT_EQ(expected.Width(), d.Picture().Width());
  ASSERT_EQ(expected.Height(), d.Picture().Height());
  Surface difference(expected.Width(), expected.Height());
  int differing = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) {
      const SurfaceColour a = d.Picture().Pixel(x, y);
      if (a == expected.Pixel(x, y)) {
        // Matching pixels are kept at a quarter of their brightness, e.g. (200,100,40) becomes
        // (50,25,10), so the red differences stand out.
        difference.SetPixel(x, y, {static_cast<uint8_t>(a.Red / 4), static_cast<uint8_t>(a.Green / 4),
                                   static_cast<uint8_t>(a.Blue / 4)});
      } else {
        ++differing;
        difference.SetPixel(x, y, {255, 0, 0});
      }
    }
  // Output files are written only when something differs.
  if (differing > 0) {
    (void)WriteSurfacePicture(out / "designer_page.actual.ppm", d.Picture());
    (void)WriteSurfacePicture(out / "designer_page.diff.png", difference);
  }
  EXPECT_EQ(differing, 0) << "see " << out / "designer_page.diff.png";
}

}  // namespace
}  // namespace panelcraft
