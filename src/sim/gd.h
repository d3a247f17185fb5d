// Tgd: the virtual display. It draws statements onto a Surface out of the
// ROM image (fonts and pictures are read from the image exactly as the
// display reads its flash) and keeps the state the statements leave behind:
// palette, colours, drawing position, the fonts found in the image's font
// header, background picture slots, touch areas, icon set, menu, curve and
// input box.
//
// Each statement has one operation here that takes the statement's
// arguments in the statement's order (DrawBox for BOX, ShowText for DS16 …);
// the interpreter reads the arguments and calls it. The operations leave the
// public state fields as the display leaves them (drawing position, colours,
// text, area), which the next statements and the designer read.
//
// Files: gd.cpp (palette, image reads, plain drawing), gd_text.cpp (text,
// pictures, icons), gd_widgets.cpp (touch areas, menu, curve, input box).
//
// Robustness: every read of the image goes through the 512-byte read window
// or the 128-byte column window and never runs past them or the image; every
// pixel outside the surface is clipped. Colour numbers are taken modulo 64.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "flash/rom.h"
#include "sim/surface.h"

namespace panelcraft {

class Tgd {
 public:
  static constexpr int PaletteSize = 64;
  static constexpr int ReadWindowSize = 512;
  static constexpr int ColumnWindowSize = 128;
  static constexpr int64_t ImageEnd = 0x1000000;
  static constexpr int BackgroundSlots = 8;
  static constexpr int TouchAreaCount = 32;
  static constexpr int CurveSampleCount = 401;
  static constexpr int MaxCurveWidth = 400;
  static constexpr int MaxTextBytes = 127;
  static constexpr int32_t MaxPictureSide = 1024;
  static constexpr int32_t PictureNumbers = 512;  // PIC draws pictures 0..511
  // How deep a menu page may open further menus (a page that shows its own
  // menu would otherwise recurse without end); deeper menus draw nothing.
  static constexpr int MaxMenuDepth = 2;
  // A menu with more rows than this draws only its first rows: no display is
  // tall enough to show more, and each row runs the menu's page once.
  static constexpr int32_t MaxMenuRowsDrawn = 128;

  // Addresses of the fixed regions of the image.
  static constexpr int64_t FontHeaderAddress = Trom::FontHeader;
  static constexpr int64_t MiniIndexAddress = Trom::MiniIndex;
  static constexpr int64_t PictureIndexAddress = Trom::PictureIndex;
  static constexpr int64_t Font12Address = Trom::Font12;
  static constexpr int64_t Ascii16Address = Trom::Ascii8x16;
  static constexpr int64_t MiniDataAddress = Trom::MiniData;
  static constexpr int32_t DefaultHz16Base = 848;

  struct TouchArea {
    int32_t XWord = 0, YWord = 0, Width = 0, Height = 0, Type = 0, Key = 0;
  };
  struct BackgroundSlot {
    int32_t X = 0, Y = 0, Picture = 0;
  };
  // An entry of the picture index.
  struct PictureEntry {
    int32_t Width = 0, Height = 0;
    int64_t Address = 0;
    // Pictures larger than 1024 pixels either way are never drawn.
    bool Fits() const { return Width <= MaxPictureSide && Height <= MaxPictureSide; }
    // The pixel data starts inside the image.
    bool HasData() const { return Address < ImageEnd; }
  };
  // The arguments of MENU, DQX and TSIN, in the statements' order.
  struct MenuSettings {
    int32_t X = 0, Y = 0, Width = 0, RowHeight = 0, IconSize = 0, IconX = 0, TextX = 0, Font = 0, Reserved = 0,
            Rows = 0, Page = 0, Go = 0;
  };
  struct CurveSettings {
    int32_t X = 0, Y = 0, CellWidth = 0, Rows = 0, Cols = 0, CellHeight = 0;
  };
  struct InputSettings {
    int32_t Font = 0, X = 0, Y = 0, LimitX = 0, Length = 0, Mode = 0, Colour = 0;
  };

  // All fields 0 or empty, then InitPalette().
  Tgd();
  Tgd(const Tgd&) = delete;
  Tgd& operator=(const Tgd&) = delete;

  // ---- Links to the rest of the program --------------------------------------
  // The surface drawn on; nothing is drawn while there is none.
  void SetSurface(Surface* surface) { surface_ = surface; }
  Surface* GetSurface() const { return surface_; }
  // The ROM image read from; without one every read gives 0xFF bytes.
  void SetRom(const Trom* rom) { rom_ = rom; }
  // The statements of page n (1..128) and a way to run a statement list:
  // the menu draws its rows by running its page. RunList returns false when
  // the list was cut short (the statement running it has spent its budget);
  // the menu then stops drawing.
  std::function<std::string(int)> PageSource;
  std::function<bool(std::string_view)> RunList;

  // ---- Size and origin ---------------------------------------------------------
  // Size of the display in pixels; 0 until the view sets it. CLS clears this
  // much, and PS text without a right limit stops at the width.
  int32_t DisplayWidth = 0;
  int32_t DisplayHeight = 0;
  // Added to every coordinate argument of a statement; set by SXY. A right
  // limit of text counts only when it lies beyond OriginX (an omitted limit
  // reads as the origin).
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  void SetDisplaySize(int32_t width, int32_t height) {
    DisplayWidth = width;
    DisplayHeight = height;
  }
  // SXY: the origin is set, not added to the old one.
  void SetOrigin(int32_t x, int32_t y) {
    OriginX = x;
    OriginY = y;
  }

  // ---- State -----------------------------------------------------------------
  int32_t PosX = 0, PosY = 0, PosX2 = 0, PosY2 = 0;
  int32_t ForeColour = 0;
  int32_t BackColour = 0;
  std::string Text;
  int32_t PicNo = 0;
  int32_t Radius = 0;
  int32_t OverlaySlot = 0;
  int32_t CutX = 0, CutY = 0;
  int32_t IconCols = 0, IconRows = 0, IconNo = 0;
  int32_t AreaWidth = 0, AreaHeight = 0;
  int32_t RightLimit = 0;
  int32_t TextEndX = 0;
  int32_t CharWidth = 0;
  int32_t AreaLeft = 0, AreaTop = 0, AreaRight = 0, AreaBottom = 0;
  std::array<SurfaceColour, PaletteSize> Palette{};
  std::array<uint8_t, ReadWindowSize> ReadWindow{};
  std::array<uint8_t, ColumnWindowSize> ColumnWindow{};
  int32_t Hz16Base = DefaultHz16Base, Hz24Base = 0, Hz32Base = 0, Hz48Base = 0;
  int32_t Hz16Layout = 1, Hz24Layout = 1, Hz32Layout = 1;
  std::array<BackgroundSlot, BackgroundSlots> Slots{};
  std::array<TouchArea, TouchAreaCount> TouchAreas{};
  // Icon set (TICN).
  int32_t IconSetPic = 0, IconSetCols = 0, IconSetRows = 0, IconWidth = 0, IconHeight = 0;
  // Menu (MENU, MDF, MSET).
  int32_t MenuX = 0, MenuY = 0, MenuWidth = 0, MenuRowHeight = 0, MenuIconSize = 0, MenuIconX = 0, MenuTextX = 0,
          MenuFont = 0, MenuReserved = 0, MenuRows = 0, MenuPage = 0, MenuGo = 0, MenuCurrent = 0, MenuPrevious = 0,
          ItemDefining = 0, ItemIcon = 0;
  // Curve (DQX, Qn, Sn).
  int32_t CurveX = 0, CurveY = 0, CellWidth = 0, CurveRows = 0, CurveCols = 0, CellHeight = 0;
  std::array<uint8_t, CurveSampleCount> Samples{};
  int32_t SampleCount = 0;
  // Input box (TSIN).
  int32_t InputFont = 0;
  std::string InputText;
  int32_t InputX = 0, InputY = 0, InputLimitX = 0, InputLength = 0, InputMode = 0, InputColour = 0;

  // ---- Palette, colours, image (gd.cpp) ----------------------------------------
  static const std::array<uint16_t, PaletteSize> InitialPalette;
  static SurfaceColour ToSurfaceColour(uint32_t v);
  static uint16_t ToRgb565(int red, int green, int blue);
  // The palette entry of a colour number, taken modulo 64.
  SurfaceColour P(int32_t c) const;
  void InitPalette();
  void ReloadFontHeader();
  // n bytes (at most 512) at `address` into the read window; 0xFF bytes when
  // they do not lie below the image's end. A negative address reads as the end.
  void ReadImage(int64_t address, int n);
  // n bytes (at most 128) into the column window; unchanged when outside.
  void ReadColumn(int64_t address, int n);
  PictureEntry ReadPictureEntry(int32_t pn);
  // The drawing work done since the display was made: pixels visited (drawn
  // or clipped), glyph index entries scanned and bytes read from the image
  // / 8. It grows by roughly the time drawing takes, whatever is drawn; the
  // interpreter bounds what one statement may do with it.
  uint64_t Work() const { return work_; }

  // ---- Colours and plain drawing (gd.cpp) ------------------------------------
  void SetBackColour(int32_t c) { BackColour = c; }  // SBC
  // SCC: colour number c takes colour value v (its low 16 bits).
  void SetPaletteColour(int32_t c, int32_t v);
  // Fills the display (DisplayWidth x DisplayHeight); the area stays.
  void Clear(int32_t c);
  // CLS: Clear, then every touch area, the input box, the background slots
  // and the curve's samples are emptied. Palette, background colour, origin,
  // menu and icon set stay.
  void ClearScreen(int32_t c);
  // BOX and BOXF: outline (every pixel of it, corners included) or fill
  // (right column and bottom row excluded); the area is the box.
  void DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
  void FillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
  // CBOX and CBOF: the radius is kept, the corners stay square.
  void DrawRoundBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, int32_t c);
  void FillRoundBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, int32_t c);
  // W8BF: filled with colour 50 + scheme, outlined with 40 + scheme.
  void DrawWin8Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scheme);
  // PL (end point not set) and PS; the area stays.
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
  void DrawPoint(int32_t x, int32_t y, int32_t c);
  void DrawCircle(int32_t x, int32_t y, int32_t r, int32_t c);
  void FillCircle(int32_t x, int32_t y, int32_t r, int32_t c);
  // Drawing steps with an explicit colour; the area stays.
  void OutlineRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
  void LineTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t c);
  void SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The statement's box: the drawing position and its far corner, the area's
  // size and the area itself.
  void CoverArea(int32_t left, int32_t top, int32_t right, int32_t bottom);

  // ---- Text, pictures, icons (gd_text.cpp) -----------------------------------
  // m is the dot size. A right limit cuts the text only when it lies beyond
  // OriginX (see above).
  // DS12..DS64: text from (x, y), the drawing position left at its end.
  void ShowText(int m, int32_t x, int32_t y, std::string text, int32_t c, int32_t rightLimit);
  // PS12..PS64: text whose unset dots show the picture of background slot
  // `slot` where the glyph lies on it.
  void ShowOverlayText(int m, int32_t slot, int32_t x, int32_t y, std::string text, int32_t c, int32_t rightLimit);
  // BS12..BS24: text wrapped between x and `right`, lines lw rows apart.
  void ShowParagraph(int m, int32_t x, int32_t y, int32_t right, int32_t lw, std::string text, int32_t c);
  // LABL: text aligned (0 left, 1 centred, 2 right) between x1 and x2, the
  // free parts of its band filled with the background colour.
  void ShowLabel(int m, int32_t x1, int32_t y, int32_t x2, std::string text, int32_t c, int32_t alignment);
  // PLAB: a label over the picture of background slot `slot`.
  void ShowPictureLabel(int m, int32_t x1, int32_t y, int32_t x2, std::string text, int32_t c, int32_t alignment,
                        int32_t slot);
  // Width of a text in pixels at dot size m.
  int32_t TextWidth(int m, std::string_view text);
  // PIC: picture pn (below 512) whole at (x, y).
  void ShowPicture(int32_t x, int32_t y, int32_t pn);
  // BPIC: background slot `slot` (0..7) holds picture pn at (x, y); drawn
  // too when `draw`.
  void SetBackgroundPicture(int32_t slot, int32_t x, int32_t y, int32_t pn, bool draw);
  // ICON: icon n of picture pn divided into cols x rows icons, numbered row
  // by row from 0.
  void ShowIcon(int32_t x, int32_t y, int32_t pn, int32_t cols, int32_t rows, int32_t n);
  // CPIC: the w x h part of picture pn from (cx, cy), at (x, y).
  void ShowCut(int32_t x, int32_t y, int32_t pn, int32_t cx, int32_t cy, int32_t w, int32_t h);

  // ---- Touch areas, menu, curve, input box (gd_widgets.cpp) -----------------
  // Touch area n lives in slot (n - 1) & 31. Each is drawn in its normal
  // state when set.
  // BTN: nothing when x1 is not left of x2.
  void SetButton(int32_t n, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type);
  // BICN: an icon of the icon set, icons n1 (normal) and n2 (pressed).
  void SetIconButton(int32_t n, int32_t x, int32_t y, int32_t n1, int32_t n2, int32_t key);
  // PBTN: a w x h cut of background slots bp1 (normal) and bp2 (pressed).
  void SetCutButton(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t bp1, int32_t bp2, int32_t key);
  void DrawTouchArea(int32_t n);
  // TICN: the icon set of buttons, picture pn in xn x yn icons.
  void SetIconSet(int32_t pn, int32_t xn, int32_t yn);
  // MENU: nothing is drawn.
  void SetMenu(const MenuSettings& menu);
  // MDF: whether statements "MDF(n,…)" define the row being collected; only
  // then the rest of the statement is read and handed to DefineMenuRow.
  bool DefinesMenuRow(int32_t n) const { return n == ItemDefining; }
  void DefineMenuRow(int32_t pn, std::string text);
  // MSET: selects row n (row 0 when n is beyond the last) and redraws the
  // rows that changed.
  void SelectMenuRow(int32_t n);
  // MSHW draws all rows; MSET the selected row and the row selected before.
  enum class MenuRowsToDraw { All, Changed };
  void DrawMenu(MenuRowsToDraw mode);
  // DQX: sets the curve, empties its samples and draws it.
  void SetCurve(const CurveSettings& curve);
  void PushSample(int32_t s);
  void DrawCurve();
  // TSIN: nothing is drawn.
  void SetInputBox(const InputSettings& input);

 private:
  void Put(int64_t x, int64_t y, SurfaceColour c) {
    ++work_;
    if (surface_ && x >= 0 && y >= 0 && x < surface_->Width() && y < surface_->Height())
      surface_->SetPixel(static_cast<int>(x), static_cast<int>(y), c);
  }
  static int Clip(int64_t v);
  // Pixels of the rectangle (right and bottom excluded) on the surface.
  int64_t AreaOnSurface(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  static size_t ColourIndex(int32_t c);  // modulo 64
  bool RightLimitCuts() const { return RightLimit > OriginX; }
  // Reads the big-endian colour value at byte k of a window.
  template <size_t N>
  static uint16_t ColourAt(const std::array<uint8_t, N>& window, size_t k) {
    return static_cast<uint16_t>((window[k] << 8) | window[k + 1]);
  }

  // The drawing steps behind the operations above. They work on the state
  // fields: the drawing position, ForeColour, BackColour, Text, RightLimit
  // and PicNo.
  bool SmallFontLookup(int m, int lead, int trail, int64_t* glyphAddress, int32_t* width);
  bool FetchGlyph(int m, int lead, int trail);
  int64_t FetchGlyphAdvance(int& m, int lead, int trail);
  void DrawGlyph(int m, int lead, int trail);
  void DrawAscii12(int32_t x, int32_t y, int32_t c, int code);
  void DrawText(int m);
  void DrawParagraph(int m, int32_t right, int32_t lw);
  void DrawLabel(int m, int32_t alignment);
  void DrawOverlayGlyph(int m, int32_t slot, int lead, int trail);
  void DrawOverlayText(int m, int32_t slot);
  void DrawPictureLabel(int m, int32_t alignment, int32_t slot);
  void DrawPicture(int32_t pn);
  void DrawIcon(int32_t x, int32_t y, int32_t n, int32_t rows, int32_t cols, int32_t pn);
  void DrawCut(int32_t cx, int32_t cy, int32_t w, int32_t h);
  // Draws the glyph in the read window (m dots, n columns) at PosX, PosY.
  void PaintGlyph(int m, int n);
  // Draws a column of `count` colour values from the read window.
  void PaintColumn(int64_t x, int64_t y, int count);
  // The slot of touch area n: areas 0 and 32 share slot 31.
  static int32_t TouchSlot(int32_t n) { return (n - 1) & 31; }
  // Puts a touch area into its slot and draws it.
  void PlaceTouchArea(int32_t n, const TouchArea& area);
  // Rows x row height, held far inside the integer range.
  int32_t MenuHeight() const;

  Surface* surface_ = nullptr;
  const Trom* rom_ = nullptr;
  int menuDepth_ = 0;
  uint64_t work_ = 0;
};

}  // namespace panelcraft
