// Glyphs read back out of the small-font files ("mini.idx" and "mini.sbin"),
// so that what a generation run wrote can be looked at: the entries of each
// size's table in order, each glyph as a picture of dots.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panelcraft {

struct GlyphPicture {
  int32_t DotSize = 0;
  int32_t Width = 0;         // columns
  std::string Character;     // GBK: one byte, or lead and trail
  std::vector<uint8_t> Ink;  // Width x DotSize, row by row, 1 = ink

  bool InkAt(int32_t x, int32_t y) const { return Ink[static_cast<size_t>(y) * static_cast<size_t>(Width) + x] != 0; }
};

// Up to `perSize` glyphs of each size (24, 32, 48, 64, in this order): the
// first ASCII entries of the size's table (letters and digits first) and its
// first Chinese ones, up to half of `perSize` each when the table has both.
// Blank glyphs and entries whose glyph lies outside `data` are left out.
std::vector<GlyphPicture> SmallFontSamples(std::string_view index, std::string_view data, int perSize);

}  // namespace panelcraft
