/*
 * Turns a designer list item into a frame on the picture and a target for the mouse. A TAXclass
 * first gets its canvas (InitBox) and statement (SetStatement). Run then executes the statement on
 * Tcmd and takes the area Tcmd reports as its corners. DrawFrame outlines that area in white, or
 * red when selected, with the statement's name on an aqua band drawn by DrawFrameLabel in a 5 x 7
 * dot font. FrameRects gives back the pixels the frame and band cover, and HitTest maps a mouse
 * point to the part of the frame under it, according to BoxKind.
 */
#include "pages/designer_box.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "lang/cmd.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// Pens: red outlines a selected frame and white any other; aqua fills the label band and black
// draws the glyph dots.
constexpr SurfaceColour kRed{255, 0, 0};
constexpr SurfaceColour kWhite{255, 255, 255};
constexpr SurfaceColour kAqua{0, 255, 255};
constexpr SurfaceColour kBlack{0, 0, 0};
// Each character takes 6 columns: 5 dots and one blank. The label "DRn" gets a band 2 + 6 * 3 = 20
// pixels wide.
constexpr int32_t kAdvance = 6;

// Rows of the label font, the leftmost dot in bit 4.
using Glyph = std::array<uint8_t, 7>;
// Returns a pointer into a static table, never null, so callers dereference it directly. Digits
// and capitals are found by offset from '0' and 'A', 'n' has its own glyph, and every other byte
// gets the fallback glyph.
const Glyph* GlyphOf(unsigned char c) {
  static constexpr Glyph kDigits[10] = {
      {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
      {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
      {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
      {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
      {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};
  static constexpr Glyph kLetters[26] = {
      {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
      {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
      {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
      {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
      {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
      {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
      {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
      {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
      {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
      {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
      {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}};
  // The lower-case letter of the names "Qn", "Sn" and "DRn".
  static constexpr Glyph kSmallN = {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11};
  static constexpr Glyph kUnknown = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
  if (c >= '0' && c <= '9') return &kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return &kLetters[c - 'A'];
  if (c == 'n') return &kSmallN;
  return &kUnknown;
}

}  // namespace

// Fills the band before setting any dots, so the text is drawn over aqua. For "Q" at (10, 10) the
// band is {10, 10, 18, 19}, and the dots fall in columns 11 to 15 and rows 11 to 17.
PixelRect DrawFrameLabel(Surface& surface, int32_t x, int32_t y, std::string_view text) {
  const PixelRect band{x, y, x + 2 + kAdvance * static_cast<int32_t>(text.size()), y + LabelHeight};
  surface.FillRect(band.Left, band.Top, band.Right, band.Bottom, kAqua);
  int32_t left = x + 1;
  for (const char c : text) {
    // The unsigned cast keeps bytes above 0x7F, such as GBK bytes, from turning negative; they
    // fall to the fallback glyph.
    const Glyph& glyph = *GlyphOf(static_cast<unsigned char>(c));
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (glyph[row] & (0x10 >> col)) surface.SetPixel(left + col, y + 1 + row, kBlack);
    left += kAdvance;
  }
  return band;
}

// Without a canvas DrawFrame draws nothing, so this must come before the first framed run. The
// corners start as a 50 x 50 area at the top-left.
void TAXclass::InitBox(Surface* canvas) {
  Canvas = canvas;
  X1 = Y1 = 0;
  BoxWidth = BoxHeight = X2 = Y2 = 50;
}

// Kind 3 means HasFrame is false and HitTest returns None. A group, or a name the catalogue gives
// kind 0, therefore gets no frame and can never be picked.
void TAXclass::SetStatement(std::string text, const Tcmd& cmd) {
  Statement = std::move(text);
  if (!Statement.empty() && Statement[0] == '[') {
    Label = Msg::tr("控件");
    BoxKind = 3;
    return;
  }
  Label = StatementName(Statement);
  BoxKind = cmd.BoxKind(Label);
  if (BoxKind == 0) BoxKind = 3;
}

// Width and height are derived from the corners, so they follow every rerun and every drag.
void TAXclass::SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  BoxWidth = X2 - X1;
  BoxHeight = Y2 - Y1;
}

// An empty statement leaves the corners and origin as they were.
void TAXclass::Run(Mode mode, Tcmd& cmd) {
  if (Statement.empty()) return;
  // The origin is taken before the statement runs. The rebuilt coordinates subtract this value.
  if (mode != FrameOnly) {
    OriginX = cmd.OriginX();
    OriginY = cmd.OriginY();
    if (Statement[0] == '[') {
      // The report fields are cleared to -1 before a group runs. If nothing in the group reports
      // an area, its corners stay at -1, which HasFrame reads as no frame.
      cmd.ReportLeft = cmd.ReportTop = cmd.ReportRight = cmd.ReportBottom = -1;
      // Drops the leading "[" and the last byte "]". A lone "[" gives an empty list.
      cmd.RunStatementList(std::string_view(Statement).substr(1, Statement.size() >= 2 ? Statement.size() - 2 : 0));
    } else {
      cmd.RunStatement(Statement);
    }
    SetCorners(cmd.ReportLeft, cmd.ReportTop, cmd.ReportRight, cmd.ReportBottom);
  }
  // FrameOnly redraws from the stored corners without running anything; RunOnly draws nothing.
  if (mode != RunOnly) DrawFrame();
}

void TAXclass::DrawFrame() {
  if (!Canvas || !HasFrame()) return;
  const SurfaceColour pen = Selected ? kRed : kWhite;
  Canvas->Line(X1, Y1, X2, Y1, pen);
  Canvas->Line(X2, Y1, X2, Y2, pen);
  Canvas->Line(X2, Y2, X1, Y2, pen);
  Canvas->Line(X1, Y2, X1, Y1, pen);
  DrawFrameLabel(*Canvas, X1 + 1, Y1 + 1, Label);
}

// Right and bottom are exclusive, hence the + 1 on each one-pixel line. For corners (10, 20) to
// (60, 80) with label "Q", the top line is {10, 20, 61, 21} and the label is {11, 21, 19, 30},
// matching the band drawn at X1 + 1, Y1 + 1.
std::vector<PixelRect> TAXclass::FrameRects() const {
  if (!HasFrame()) return {};
  // min and max keep the rects non-empty even when the reported corners are reversed.
  const int32_t left = std::min(X1, X2), right = std::max(X1, X2), top = std::min(Y1, Y2),
                bottom = std::max(Y1, Y2);
  return {{left, Y1, right + 1, Y1 + 1},
          {left, Y2, right + 1, Y2 + 1},
          {X1, top, X1 + 1, bottom + 1},
          {X2, top, X2 + 1, bottom + 1},
          {X1 + 1, Y1 + 1, X1 + 3 + kAdvance * static_cast<int32_t>(Label.size()), Y1 + 1 + LabelHeight}};
}

// Inside is tested first, so edge zones only apply within Margin of the right or bottom edge. For
// box (0, 0) to (100, 50) of kind 1: (97, 10) gives RightEdge and (50, 48) gives BottomEdge.
FrameHit TAXclass::HitTest(int32_t x, int32_t y) const {
  if (BoxKind == 3) return FrameHit::None;
  if (X1 <= x && x < X2 - Margin && Y1 <= y && y < Y2 - Margin) return FrameHit::Inside;
  if (X2 - Margin < x && x < X2 + Margin && Y1 <= y && y < Y2 && (BoxKind == 1 || BoxKind == 4 || BoxKind == 5))
    return FrameHit::RightEdge;
  if (Y2 - Margin < y && y < Y2 + Margin && X1 <= x && x < X2 && (BoxKind == 1 || BoxKind == 5))
    return FrameHit::BottomEdge;
  return FrameHit::None;
}

}  // namespace panelcraft
