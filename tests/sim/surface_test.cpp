// The framebuffer surface's clipping and its PNG and PPM pictures.
#include <gtest/gtest.h>
#include <png.h>

#include "sim/image_output.h"
#include "sim/surface.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

// Drawing calls with coordinates far outside, up to 2e9, must touch only pixels inside the
// surface.
TEST(Surface, EverythingOutsideIsClipped) {
  Surface s(10, 5);
  const SurfaceColour red{255, 0, 0};
  s.SetPixel(-1, 0, red);
  s.SetPixel(10, 4, red);
  s.FillRect(-100, -100, 100000, 2, red);
  s.FillEllipse(-2000000000, -2000000000, 2000000000, 2000000000, red);
  s.Line(-2000000000, 3, 2000000000, 3, red);
  EXPECT_EQ(s.Pixel(-1, 0), SurfaceColour{});
  int lit = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) lit += s.Pixel(x, y) == red;
  // The huge ellipse covers all 10 x 5 pixels; reading (-1, 0) gives the default colour.
  EXPECT_EQ(lit, 50);

  // A line entering from far outside sets the same pixels as its part inside.
  Surface a(10, 5), b(10, 5);
  // The diagonal from (1000, 1000) enters at (4, 4), so it matches the short line; neither sets
  // its end point.
  a.Line(1000, 1000, 0, 0, red);
  b.Line(4, 4, 0, 0, red);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_EQ(a.Pixel(0, 0), SurfaceColour{});  // the end point

  // A negative width leaves a surface without pixels, on which FillRect draws nothing.
  Surface none(-5, 3);
  none.FillRect(0, 0, 5, 5, red);
  EXPECT_EQ(none.Width(), 0);
}

TEST(Surface, PngAndPpmHoldThePixels) {
  Surface s(3, 2);
  s.SetPixel(0, 0, {248, 0, 0});
  s.SetPixel(2, 1, {1, 2, 3});
  // An 11-byte header plus 3 x 2 pixels of 3 bytes each gives 29 bytes.
  EXPECT_EQ(EncodePpm(s), std::string("P6\n3 2\n255\n\xF8\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\x02\x03", 29));

  const Result<std::string> encoded = EncodePng(s);
  ASSERT_TRUE(encoded) << encoded.Message();
  const std::string& png = *encoded;
  // Decoded with libpng's simplified API into packed RGB for a byte-for-byte comparison.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{248, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));

  EXPECT_FALSE(EncodePng(Surface(0, 0)));
}

TEST(Surface, PictureFilesAndTheirFailures) {
  test::TempDir dir;
  Surface s(2, 1);
  s.SetPixel(1, 0, {8, 4, 8});
  // The format follows the extension regardless of case: ".PPM" gives the PPM bytes.
  ASSERT_TRUE(WriteSurfacePicture(dir / "a.PPM", s));
  EXPECT_EQ(test::ReadFile(dir / "a.PPM"), EncodePpm(s));
  ASSERT_TRUE(WriteSurfacePicture(dir / "a.png", s));
  EXPECT_EQ(test::ReadFile(dir / "a.png").substr(1, 3), "PNG");

  // The failure names the file: a folder that is missing, and a picture
  // without pixels.
  for (const std::filesystem::path& path : {dir / "missing" / "b.png", dir / "c.png"}) {
    // b.png fails on its missing folder, c.png on a surface without pixels; both messages name the
    // file.
    const Status written = WriteSurfacePicture(path, path.filename() == "b.png" ? s : Surface(0, 3));
    EXPECT_FALSE(written) << path;
    EXPECT_NE(written.Message().find(path.filename().string()), std::string::npos) << written.Message();
  }
  // A picture that cannot be encoded leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "c.png"));
}

}  // namespace
}  // namespace panelcraft
