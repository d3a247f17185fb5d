// TAXclass: the box object of one designer list item. It holds the item's
// statement, runs it on the interpreter, keeps the area the statement
// reported, draws the labelled frame around that area onto the designer's
// picture and tells which part of the frame lies under the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/surface.h"

namespace panelcraft {

class Tcmd;

// A rectangle of picture pixels, right column and bottom row excluded.
struct PixelRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Draws `text` (ASCII; other bytes as hollow cells) in the frame label's
// 5 x 7 font, black on an aqua band whose top-left corner is (x, y). The
// band is LabelHeight rows high; its pixels are returned.
PixelRect DrawFrameLabel(Surface& surface, int32_t x, int32_t y, std::string_view text);
constexpr int32_t LabelHeight = 9;

// What part of a frame lies under the mouse (HitTest), which decides what a
// drag from there does and the pointer shown.
enum class FrameHit {
  None = 0,        // no pickable frame: the default arrow
  Inside = 1,      // inside, clear of the edges: a drag moves the frame (hand)
  RightEdge = 2,   // a drag moves the right edge (west-east arrows)
  BottomEdge = 3,  // a drag moves the bottom edge (north-south arrows)
};

class TAXclass {
 public:
  // Run modes: run the statement and draw the frame, the frame only, the
  // statement only.
  enum Mode { RunAndFrame = 0, FrameOnly = 1, RunOnly = 2 };
  static constexpr int32_t Margin = 5;

  int32_t X1 = 0, Y1 = 0, BoxWidth = 50, BoxHeight = 50, X2 = 50, Y2 = 50;
  bool Selected = false;
  std::string Label;
  std::string Statement;
  int BoxKind = 3;
  Surface* Canvas = nullptr;
  // The origin (set by SXY) in effect when the statement last ran: its
  // coordinates are shown with it added and rebuilt with it taken off.
  int32_t OriginX = 0, OriginY = 0;

  void InitBox(Surface* canvas);
  // Takes a list item's text: a group ("[...") is labelled "控件" and never
  // picked; a statement gets its name and the catalogue's box kind (3 for
  // names the catalogue gives 0).
  void SetStatement(std::string text, const Tcmd& cmd);
  // Mode 0 and 2 run the statement and take its reported area; 0 and 1 then
  // draw the frame. Nothing while the statement is empty.
  void Run(Mode mode, Tcmd& cmd);
  // Within Margin pixels of an edge counts as the edge, by the box kind:
  // kinds 1 and 5 have both edges, 4 the right edge only, 2 none; 3 never hits.
  FrameHit HitTest(int32_t x, int32_t y) const;
  // The pixels the frame and its label cover (for restoring them).
  std::vector<PixelRect> FrameRects() const;
  bool HasFrame() const { return BoxKind != 3 && !(X1 == -1 && X2 == -1); }
  void SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

 private:
  void DrawFrame();
};

}  // namespace panelcraft
