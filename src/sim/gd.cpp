// The virtual display: palette, colour conversion, reading the ROM image and
// the plain drawing operations.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "flash/rom.h"
#include "sim/gd.h"

namespace panelcraft {

// The 64 RGB565 values InitPalette converts into Palette; SetPaletteColour later overrides single
// entries, this table stays unchanged.
const std::array<uint16_t, Tgd::PaletteSize> Tgd::InitialPalette = {
    0x0000, 0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F, 0xCE79,  //
    0x4208, 0xC208, 0x4608, 0x4218, 0xCE68, 0x4679, 0xCA39, 0xFFFF,  //
    0xFFFF, 0xF800, 0xFFFF, 0xCE79, 0x4208, 0x0000, 0x2B25, 0x1FC3,  //
    0x1FC3, 0x0320, 0x07E0, 0xF800, 0xFFE0, 0x07E0, 0xF800, 0xFFE0,  //
    0xFFE0, 0x07FF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  //
    0x026B, 0x75D7, 0x3B94, 0xDB8B, 0x9BCB, 0x7BD7, 0xD4C9, 0x824F,  //
    0x956B, 0x9317, 0x2046, 0x44F4, 0x23BD, 0xD245, 0x8505, 0x5295,  //
    0xD3E2, 0x608A, 0x7CC5, 0x7194, 0x2124, 0x239D, 0x0000, 0x0000,
};

Tgd::Tgd() { InitPalette(); }

// Splits RGB565: 5-bit red and blue are scaled by 8 and 6-bit green by 4, so 0xFFFF gives 248,
// 252, 248.
SurfaceColour Tgd::ToSurfaceColour(uint32_t v) {
  v &= 0xFFFF;
  return {static_cast<uint8_t>((v >> 11) * 8), static_cast<uint8_t>(((v >> 5) & 63) * 4),
          static_cast<uint8_t>((v & 31) * 8)};
}

// Keeps the top 5, 6 and 5 bits of each channel: (255, 255, 255) gives 0xF800 | 0x07E0 | 0x001F =
// 0xFFFF.
uint16_t Tgd::ToRgb565(int red, int green, int blue) {
  return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}

// The second modulo lifts negative remainders: -1 gives (-1 + 64) % 64 = 63.
size_t Tgd::ColourIndex(int32_t c) { return static_cast<size_t>(((c % PaletteSize) + PaletteSize) % PaletteSize); }

SurfaceColour Tgd::P(int32_t c) const { return Palette[ColourIndex(c)]; }

void Tgd::InitPalette() {
  for (int i = 0; i < PaletteSize; ++i) Palette[i] = ToSurfaceColour(InitialPalette[i]);
  // Run from the constructor, when no ROM is set yet, so that read gives 0xFF bytes.
  ReloadFontHeader();
}

// Defaults come first, so a header without its markers leaves every font at its default.
void Tgd::ReloadFontHeader() {
  Hz16Base = DefaultHz16Base;
  Hz24Base = Hz32Base = Hz48Base = 0;
  Hz16Layout = Hz24Layout = Hz32Layout = 1;
  ReadImage(FontHeaderAddress, 128);
  const auto& h = ReadWindow;
  if (!Trom::HasHeaderMarkers(h.data())) return;
  // Big-endian 16-bit word at byte k of the header.
  auto v = [&h](int k) { return int32_t{h[k]} << 8 | h[k + 1]; };
  Hz24Base = v(2);
  Hz32Base = v(4);
  Hz48Base = v(6);
  // A base equal to the next word marks that font absent, e.g. words 2 and 4 both 100 give
  // Hz24Base 0.
  if (v(4) == v(2)) Hz24Base = 0;
  if (v(6) == v(4)) Hz32Base = 0;
  if (v(8) == v(6)) Hz48Base = 0;
  // Layout 3 applies only when the following word is set (not 0xFFFF) and larger; these overrides
  // run after the zeroing above, so they win over it.
  if (v(10) != 0xFFFF && v(8) < v(10)) {
    Hz16Base = v(8);
    Hz16Layout = 3;
  }
  if (v(12) != 0xFFFF && v(10) < v(12)) {
    Hz24Base = v(10);
    Hz24Layout = 3;
  }
  if (v(14) != 0xFFFF && v(12) < v(14)) {
    Hz32Base = v(12);
    Hz32Layout = 3;
  }
}

void Tgd::ReadImage(int64_t address, int n) {
  // Each read costs one unit plus n / 8, e.g. 512 bytes add 65 to the work.
  n = std::clamp(n, 0, ReadWindowSize);
  work_ += 1 + static_cast<uint64_t>(n) / 8;
  // A negative address becomes ImageEnd, which fails the range test below, so the window reads as
  // 0xFF.
  if (address < 0) address = ImageEnd;
  const size_t size = rom_ ? rom_->Image.size() : 0;
  // The read must end strictly below ImageEnd and within the loaded image; otherwise only the
  // first n bytes become 0xFF and the rest of the window keeps earlier contents.
  if (address < ImageEnd - n && static_cast<uint64_t>(address) + static_cast<uint64_t>(n) <= size) {
    rom_->Image.Read(static_cast<size_t>(address), ReadWindow.data(), static_cast<size_t>(n));
  } else {
    std::memset(ReadWindow.data(), 0xFF, static_cast<size_t>(n));
  }
}

void Tgd::ReadColumn(int64_t address, int n) {
  n = std::clamp(n, 0, ColumnWindowSize);
  work_ += 1 + static_cast<uint64_t>(n) / 8;
  const size_t size = rom_ ? rom_->Image.size() : 0;
  // Unlike ReadImage, a negative or out-of-range address leaves the column window untouched.
  if (address >= 0 && address < ImageEnd - n && static_cast<uint64_t>(address) + static_cast<uint64_t>(n) <= size)
    rom_->Image.Read(static_cast<size_t>(address), ColumnWindow.data(), static_cast<size_t>(n));
}

Tgd::PictureEntry Tgd::ReadPictureEntry(int32_t pn) {
  ReadImage(PictureIndexAddress + int64_t{8} * pn, 8);
  const auto& w = ReadWindow;
  // Each entry is 8 bytes at PictureIndexAddress + 8 * pn: width in bytes 0-1, height in 2-3, a
  // 24-bit address in 5-7; byte 4 is not read.
  return {int32_t{w[0]} << 8 | w[1], int32_t{w[2]} << 8 | w[3], int64_t{w[5]} << 16 | int64_t{w[6]} << 8 | w[7]};
}

int Tgd::Clip(int64_t v) {
  // Coordinates far outside any surface keep their side of it.
  constexpr int64_t limit = std::numeric_limits<int>::max() / 4;
  // The limit is INT_MAX / 4, so 2^40 becomes 536870911 and -2^40 its negative.
  return static_cast<int>(std::clamp<int64_t>(v, -limit, limit));
}

void Tgd::CoverArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  PosX = left;
  PosY = top;
  PosX2 = right;
  PosY2 = bottom;
  // Width and height are right minus left and bottom minus top, negative when the corners are
  // swapped.
  AreaWidth = right - left;
  AreaHeight = bottom - top;
  SetArea(left, top, right, bottom);
}

void Tgd::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  AreaLeft = left;
  AreaTop = top;
  AreaRight = right;
  AreaBottom = bottom;
}

void Tgd::SetPaletteColour(int32_t c, int32_t v) {
  Palette[ColourIndex(c)] = ToSurfaceColour(static_cast<uint32_t>(v) & 0xFFFF);
}

void Tgd::Clear(int32_t c) { FillRect(0, 0, DisplayWidth, DisplayHeight, c); }

void Tgd::ClearScreen(int32_t c) {
  Clear(c);
  // A width of 0 empties each touch area.
  for (TouchArea& area : TouchAreas) area.Width = 0;
  InputMode = 0;
  for (BackgroundSlot& slot : Slots) slot.Picture = 0;
  SampleCount = 0;
}

void Tgd::OutlineRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
  // Four lines without end points: each sets the corner it starts from, so
  // together they set every pixel of the outline.
  LineTo(x1, y1, x1, y2, c);
  LineTo(x1, y2, x2, y2, c);
  LineTo(x2, y2, x2, y1, c);
  LineTo(x2, y1, x1, y1, c);
}

int64_t Tgd::AreaOnSurface(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  if (!surface_) return 0;
  // Intersects the rectangle with 0..Width and 0..Height: on 320 x 240, (-10, -10, 20, 20) covers
  // 20 x 20 = 400 pixels.
  const int64_t w = std::min<int64_t>(right, surface_->Width()) - std::max<int64_t>(left, 0);
  const int64_t h = std::min<int64_t>(bottom, surface_->Height()) - std::max<int64_t>(top, 0);
  return w > 0 && h > 0 ? w * h : 0;
}

void Tgd::LineTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
  if (!surface_) return;
  // The surface steps along the line only where it lies on the surface.
  const int64_t length = std::max(std::abs(int64_t{x2} - x1), std::abs(int64_t{y2} - y1));
  // The cost is capped at width plus height, so a line with far-off end points does not count
  // pixels the surface never visits.
  work_ += 1 + static_cast<uint64_t>(std::min<int64_t>(length, int64_t{surface_->Width()} + surface_->Height()));
  surface_->Line(Clip(x1), Clip(y1), Clip(x2), Clip(y2), P(c));
}

void Tgd::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t c) {
  if (!surface_) return;
  work_ += 1 + static_cast<uint64_t>(AreaOnSurface(left, top, right, bottom));
  surface_->FillRect(left, top, right, bottom, P(c));
}

void Tgd::DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
  PosX = x1;
  PosY = y1;
  PosX2 = x2;
  PosY2 = y2;
  ForeColour = c;
  OutlineRect(x1, y1, x2, y2, c);
  SetArea(x1, y1, x2, y2);
}

void Tgd::FillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
  PosX = x1;
  PosY = y1;
  PosX2 = x2;
  PosY2 = y2;
  ForeColour = c;
  FillRect(x1, y1, x2, y2, c);
  SetArea(x1, y1, x2, y2);
}

void Tgd::DrawRoundBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, int32_t c) {
  Radius = r;
  DrawBox(x1, y1, x2, y2, c);
}

void Tgd::FillRoundBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, int32_t c) {
  Radius = r;
  FillBox(x1, y1, x2, y2, c);
}

void Tgd::DrawWin8Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scheme) {
  // The fill comes first so the outline drawn after it stays visible.
  FillBox(x1, y1, x2, y2, scheme + 50);
  DrawBox(x1, y1, x2, y2, scheme + 40);
}

void Tgd::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
  PosX = x1;
  PosY = y1;
  PosX2 = x2;
  PosY2 = y2;
  ForeColour = c;
  LineTo(x1, y1, x2, y2, c);
}

void Tgd::DrawPoint(int32_t x, int32_t y, int32_t c) {
  PosX = x;
  PosY = y;
  ForeColour = c;
  // Put counts work and clips, so a point off the surface or with no surface costs one unit and
  // draws nothing.
  Put(x, y, P(c));
}

void Tgd::DrawCircle(int32_t x, int32_t y, int32_t r, int32_t c) {
  const SurfaceColour colour = P(c);
  // Midpoint circle: d decides after each step whether rr shrinks; each step sets eight symmetric
  // points. A negative r draws nothing; r = 0 sets the centre eight times and stops once rr drops
  // to -1.
  int64_t i = 0, rr = r, d = 3 - 2 * int64_t{r};
  while (rr >= i) {
    Put(x + i, y + rr, colour);
    Put(x + rr, y + i, colour);
    Put(x - rr, y + i, colour);
    Put(x - i, y + rr, colour);
    Put(x - i, y - rr, colour);
    Put(x - rr, y - i, colour);
    Put(x + rr, y - i, colour);
    Put(x + i, y - rr, colour);
    if (d < 0) {
      d += 4 * i + 6;
    } else {
      d += 4 * (i - rr);
      --rr;
    }
    ++i;
  }
}

void Tgd::FillCircle(int32_t x, int32_t y, int32_t r, int32_t c) {
  if (!surface_) return;
  // The bounding square is clipped per coordinate before the surface fills the ellipse in it.
  const int left = Clip(int64_t{x} - r), top = Clip(int64_t{y} - r), right = Clip(int64_t{x} + r),
            bottom = Clip(int64_t{y} + r);
  work_ += 1 + static_cast<uint64_t>(AreaOnSurface(left, top, right, bottom));
  surface_->FillEllipse(left, top, right, bottom, P(c));
}

}  // namespace panelcraft
