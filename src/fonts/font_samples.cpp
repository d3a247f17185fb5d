/*
 * Reads the glyphs back out of a small-font index and its glyph data so they can be shown as dot
 * pictures. For each size in kSmallFontSizes it walks that size's index table four bytes at a
 * time, decodes each entry with ReadGlyph, drops blank glyphs, and splits the rest into ASCII and
 * Chinese. A few of each kind go into the result. The results are in size order, with a size's
 * ASCII glyphs ahead of its Chinese ones.
 */
#include "fonts/font_samples.h"

#include <algorithm>
#include <cctype>

#include "flash/rom.h"
#include "fonts/font_settings.h"

namespace panelcraft {

namespace {

// A size's table is at most this many four-byte entries long, so the walk stops after 512 entries
// even when no end marker is found.
constexpr uint32_t kEntriesPerTable = 512;

// The glyph of one index entry, or none when its bytes are not all in `data`.
bool ReadGlyph(std::string_view entry, std::string_view data, int32_t dotSize, GlyphPicture& glyph) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(entry[i]); };
  // A first byte above 0x80 is a GBK lead byte, so the entry is a two-byte character in a square
  // cell. Otherwise the first byte is the glyph's width in columns and the second byte is the
  // one-byte code.
  const bool chinese = byte(0) > 0x80;
  glyph.DotSize = dotSize;
  glyph.Width = chinese ? dotSize : byte(0);
  glyph.Character = chinese ? std::string(entry.substr(0, 2)) : std::string(1, entry[1]);
  // Bytes 2 and 3 are a big-endian count of 8-byte units. For example, 0x01, 0x02 gives 258 × 8 =
  // 2064, which matches how GenerateList splits an offset into offset / 2048 and offset / 8 % 256.
  const size_t offset = (size_t{byte(2)} << 8 | byte(3)) * 8;
  // Each column takes whole bytes: 24 dots give 3 bytes and 64 dots give 8.
  const size_t bytesPerColumn = static_cast<size_t>(dotSize) / 8;
  const size_t size = static_cast<size_t>(glyph.Width) * bytesPerColumn;
  // A width byte of 0 or a glyph running past the end of `data` yields no picture. The caller then
  // skips the entry but keeps walking the table.
  if (glyph.Width <= 0 || offset + size > data.size()) return false;
  glyph.Ink.assign(static_cast<size_t>(glyph.Width) * static_cast<size_t>(dotSize), 0);
  for (int32_t x = 0; x < glyph.Width; ++x)
    for (int32_t y = 0; y < dotSize; ++y) {
      // Glyph data is stored column by column, bit 0 being the top dot of each 8-dot byte. Ink is
      // filled row by row. For example, y = 10 reads byte 1 of the column and bit 2.
      const uint8_t column = static_cast<uint8_t>(data[offset + static_cast<size_t>(x) * bytesPerColumn + y / 8]);
      glyph.Ink[static_cast<size_t>(y) * static_cast<size_t>(glyph.Width) + x] = (column >> (y % 8)) & 1;
    }
  return true;
}

}  // namespace

std::vector<GlyphPicture> SmallFontSamples(std::string_view index, std::string_view data, int perSize) {
  std::vector<GlyphPicture> samples;
  if (perSize <= 0) return samples;
  for (const int32_t dotSize : kSmallFontSizes) {
    // The index string starts at Trom::MiniIndex, so subtracting it gives where this size's table
    // starts inside `index`.
    const size_t table = Trom::MiniIndexTable(dotSize) - Trom::MiniIndex;
    std::vector<GlyphPicture> ascii, chinese;
    for (uint32_t e = 0; e < kEntriesPerTable; ++e) {
      const size_t at = table + e * 4;
      // A truncated index ends the walk for this size.
      if (at + 4 > index.size()) break;
      const std::string_view entry = index.substr(at, 4);
      // Entries that were never written keep the buffer's 0xFF fill, so four 0xFF bytes mark the
      // end of the table.
      if (entry == std::string_view("\xFF\xFF\xFF\xFF", 4)) break;
      GlyphPicture glyph;
      if (!ReadGlyph(entry, data, dotSize, glyph)) continue;
      if (std::find(glyph.Ink.begin(), glyph.Ink.end(), 1) == glyph.Ink.end()) continue;  // a blank shows nothing
      (glyph.Character.size() == 2 ? chinese : ascii).push_back(std::move(glyph));
    }
    // Letters and digits tell a face best.
    std::stable_partition(ascii.begin(), ascii.end(),
                          [](const GlyphPicture& g) { return std::isalnum(static_cast<unsigned char>(g.Character[0])); });
    // Both kinds when there are both: half of the room each, the rest to
    // whichever has more.
    size_t takeChinese = std::min(chinese.size(), static_cast<size_t>(perSize) / 2);
    // With perSize 10, 20 Chinese glyphs and 3 ASCII ones: takeChinese is first 5, takeAscii is 3,
    // and this line raises takeChinese to 7.
    size_t takeAscii = std::min(ascii.size(), static_cast<size_t>(perSize) - takeChinese);
    // Gives the Chinese kind whatever room the ASCII kind left unused; with plenty of both, each
    // gets half.
    takeChinese = std::min(chinese.size(), static_cast<size_t>(perSize) - takeAscii);
    for (size_t i = 0; i < takeAscii; ++i) samples.push_back(std::move(ascii[i]));
    for (size_t i = 0; i < takeChinese; ++i) samples.push_back(std::move(chinese[i]));
  }
  return samples;
}

}  // namespace panelcraft
