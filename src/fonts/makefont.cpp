/*
 * Renders glyphs of a PC face into GlyphBuffer in the display's layout, each glyph packed column
 * by column. A small font is a table of four-byte index entries plus glyph data counted from
 * MiniDataBase; a full font is fixed-size cells laid back to back. A fitting step first chooses a
 * font height and offsets by measuring probe text on DrawSurface. That step can run alone through
 * FitAlone, with UseFit handing its result back. Generate then builds either a character list
 * (GenerateList) or a GB2312/GBK range (GenerateFull). Full-font rows can be painted on worker
 * threads through FullFontRows and are stored in order. Characters drawn by substitute faces are
 * tallied and turned into Notes at the end.
 */
#include "fonts/makefont.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "base/files.h"
#include "base/ordered_work.h"
#include "base/text.h"
#include "flash/rom.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// The probes of the fitting steps.
constexpr std::string_view kChineseProbe = "\xB1\xA1";  // 薄
// Drawn as one line, so the ink rows it covers span the highest and lowest of these characters.
constexpr std::string_view kAsciiProbe =
    "`1234567890-=~!@#$%^&*()_+qwertyuioopp[]\\QWERTYUIOP{}|asdfghjkl;ASDFGHJKL:zxcvbnm,./ZXCVBNM<>?";

// The area that is cleared before a glyph is drawn: (1, 1) to (200, 200).
constexpr int kGlyphArea = 200;

// 87 lead bytes by 94 trail bytes. At 24 dots (72 bytes a glyph) that is 8178 × 72 = 588816 bytes.
constexpr uint32_t Gb2312Cells = 87 * 94;
// 24066 cells, or 1732752 bytes at 24 dots.
constexpr uint32_t GbkCells = 126 * 191;

// How many of the characters another face drew the log names.
constexpr int kNotedCharacters = 16;

std::string Number(int64_t n) { return std::to_string(n); }

// A null flag means the run is never stopped.
bool Stopped(const StopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Reads a glyph `width` columns wide off the surface from (1, 1) on, column
// by column: each column bytesPerColumn bytes from the top, bit 0 of a byte
// its topmost dot.
void PackColumns(const DrawingSurface& surface, int32_t width, int32_t bytesPerColumn, uint8_t* out) {
  for (int32_t x = 1; x <= width; ++x) {
    uint8_t byte = 0;
    for (int32_t y = 1; y <= bytesPerColumn * 8; ++y) {
      // Shifting right before setting bit 7 leaves the first of each 8 rows in bit 0. For example,
      // ink only at y = 1 ends up as 0x01.
      byte >>= 1;
      if (surface.IsInk(x, y)) byte |= 0x80;
      if (y % 8 == 0) {
        *out++ = byte;
        byte = 0;
      }
    }
  }
}

// One row of a full font (the characters of one lead byte), rendered on a
// worker: the packed glyphs, and the characters of the row that another face
// drew (that face's family, "" for none) with their GBK codes, in order.
struct FullFontRow {
  Status Outcome;
  std::vector<uint8_t> Glyphs;
  // Pairs of (substitute family, two-byte GBK code), in trail order, for NoteSubstitute to tally
  // on the storing thread.
  std::vector<std::pair<std::string, std::string>> Substituted;
};

// What a worker needs to draw the glyphs of a full font as the calling
// rasterizer fitted them.
struct FullFontStyle {
  std::string Face;
  int32_t DotSize = 0;
  int32_t FontHeight = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  uint8_t FirstLead = 0;
  uint8_t LastLead = 0;
  uint8_t FirstTrail = 0;
  uint8_t LastTrail = 0;
  // Rows drawn ahead are reused only when every one of these drawing parameters matches.
  bool operator==(const FullFontStyle&) const = default;
};

// The code range of a full font: GB2312 (choice 3) or GBK (4).
void FullFontRange(int32_t charSetChoice, FullFontStyle& style) {
  if (charSetChoice == 3) {
    // 0xA1..0xF7 by 0xA1..0xFE, the 87 × 94 cells of Gb2312Cells.
    style.FirstLead = 0xA1, style.LastLead = 0xF7, style.FirstTrail = 0xA1, style.LastTrail = 0xFE;
  } else {
    // Any choice other than 3 gets the GBK range.
    style.FirstLead = 0x81, style.LastLead = 0xFE, style.FirstTrail = 0x40, style.LastTrail = 0xFE;
  }
}

// A worker's own font engine and surface (an engine and its FreeType faces
// belong to one thread), drawing rows the way DrawGlyph and StoreGlyph draw
// and store one Chinese glyph.
class RowPainter {
 public:
  explicit RowPainter(const FullFontStyle& style) : style_(style) {
    // Uses the same arguments ApplyFont passes when GlyphMode is 2. A failed Apply is kept, and
    // every Paint then returns it without drawing.
    applied_ = engine_.Apply(style_.Face, style_.FontHeight, 0, true);
  }

  FullFontRow Paint(uint8_t lead) {
    FullFontRow row;
    if (!applied_) {
      row.Outcome = applied_;
      return row;
    }
    const int32_t bytesPerColumn = std::max(style_.DotSize, 0) / 8;
    const size_t glyphBytes = static_cast<size_t>(style_.DotSize) * static_cast<size_t>(bytesPerColumn);
    // Every trail byte gets a full DotSize-wide cell, even a code that maps to character 0, so
    // cell positions follow the code order.
    row.Glyphs.resize(glyphBytes * (style_.LastTrail - style_.FirstTrail + 1u));
    uint8_t* out = row.Glyphs.data();
    char code[2] = {static_cast<char>(lead), 0};
    for (int trail = style_.FirstTrail; trail <= style_.LastTrail; ++trail, out += glyphBytes) {
      code[1] = static_cast<char>(trail);
      const std::string_view ch(code, 2);
      const char32_t character = engine_.Codes().Character(ch);
      // Clearing before each glyph keeps the previous glyph's ink out of this cell.
      surface_.FillWhite(1, 1, kGlyphArea, kGlyphArea);
      // Packing reads from (1, 1), so the fitted offsets are shifted by one.
      engine_.Draw(surface_, style_.OffsetX + 1, style_.OffsetY + 1, character, FontEngine::Faces::WithSubstitutes);
      const GlyphSource source = engine_.Source(character);
      if (source.From == GlyphSource::Substitute || source.From == GlyphSource::NoFace)
        row.Substituted.emplace_back(source.Family, std::string(ch));
      PackColumns(surface_, style_.DotSize, bytesPerColumn, out);
    }
    return row;
  }

 private:
  const FullFontStyle style_;
  FontEngine engine_;
  DrawingSurface surface_;
  Status applied_;
};

}  // namespace

class Tmakefont::FullFontRows {
 public:
  using Work = OrderedWork<FullFontRow>;
  // `window`: rows drawn ahead of the storing (0: two per worker).
  FullFontRows(const FullFontStyle& style, int workers, size_t window, const StopFlag* stop)
      : Style(style),
        Rows(style.LastLead - style.FirstLead + 1u, {workers, window, stop}, [style]() -> Work::Compute {
          // Each call of this factory makes its own RowPainter, so one painter's engine is never
          // shared with another's. The shared_ptr keeps the painter alive while copies of the
          // returned callable exist.
          auto painter = std::make_shared<RowPainter>(style);
          return [painter, first = style.FirstLead](size_t row) {
            // Row 0 is FirstLead, so row r paints lead byte FirstLead + r.
            return painter->Paint(static_cast<uint8_t>(first + row));
          };
        }) {}

  const FullFontStyle Style;
  Work Rows;
};

// The region table values are in units of 256 bytes; for example, a value of 0x40 becomes 0x4000.
Tmakefont::Tmakefont(const Trom& rom, DrawingSurface& surface)
    : Tmakefont(static_cast<uint32_t>(rom.RegionTable[6]) * 256, static_cast<uint32_t>(rom.RegionTable[7]) * 256,
                surface) {}

Tmakefont::Tmakefont(uint32_t miniDataBase, uint32_t miniDataEnd, DrawingSurface& surface)
    : GlyphBuffer(GlyphBufferSize, 0xFF),
      DrawSurface(surface),
      MiniDataBase(miniDataBase),
      miniDataEnd_(miniDataEnd) {
  SetDefaults();
}

Tmakefont::Tmakefont(FittingOnly, DrawingSurface& surface)
    : DrawSurface(surface), MiniDataBase(Trom::MiniData), miniDataEnd_(Trom::PageSlots) {
  SetDefaults();
}

Tmakefont::~Tmakefont() = default;

Tmakefont::Fit Tmakefont::FitAlone(bool ascii) {
  // Reset clears Reports so the returned fit carries only this fitting step's reports.
  Reset();
  Fit fit;
  fit.Outcome = ascii ? FitAsciiFont() : FitChineseFont();
  fit.FontHeight = FontHeight, fit.FontWidth = FontWidth, fit.OffsetX = OffsetX, fit.OffsetY = OffsetY;
  fit.AsciiFontWidth = AsciiFontWidth;
  fit.InkLeft = InkLeft, fit.InkTop = InkTop, fit.InkRight = InkRight, fit.InkBottom = InkBottom;
  fit.Reports = std::move(Reports);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly.
  Reports.clear();
  return fit;
}

// The font is put on as the fitting step left it: its last Apply had these
// fields.
Status Tmakefont::UseFit(const Fit& fit) {
  FontHeight = fit.FontHeight, FontWidth = fit.FontWidth, OffsetX = fit.OffsetX, OffsetY = fit.OffsetY;
  AsciiFontWidth = fit.AsciiFontWidth;
  InkLeft = fit.InkLeft, InkTop = fit.InkTop, InkRight = fit.InkRight, InkBottom = fit.InkBottom;
  Reports.insert(Reports.end(), fit.Reports.begin(), fit.Reports.end());
  // The fit's fields are copied even when it failed, but a failed fit is returned without putting
  // a font on.
  if (!fit.Outcome) return fit.Outcome;
  return ApplyFont();
}

FontEngine& Tmakefont::Engine() {
  // The engine is created on first use and then kept for the object's lifetime.
  if (!engine_) engine_ = std::make_unique<FontEngine>();
  return *engine_;
}

void Tmakefont::SetDefaults() {
  Reset();
  FontFace = Gbk("宋体");
  DotSize = 24;
  FontHeight = 24;
  FontWidth = 24;
  // Mode 2 draws square Chinese cells; DrawGlyph treats 1 as half-width and any other value as
  // proportional ASCII.
  GlyphMode = 2;
  OffsetX = 0;
  OffsetY = 0;
}

void Tmakefont::Reset() {
  std::fill(GlyphBuffer.begin(), GlyphBuffer.end(), uint8_t{0xFF});
  IndexPos = 0;
  DataPos = 0;
  Reports.clear();
  Notes.clear();
  substituted_.clear();
}

Status Tmakefont::ApplyFont() {
  // Mode 2 passes width 0; the other modes pass FontWidth.
  return Engine().Apply(FontFace, FontHeight, GlyphMode == 2 ? 0 : FontWidth, GlyphMode == 2);
}

Status Tmakefont::DrawAt(int x, int y, std::string_view ch, FontEngine::Faces faces) {
  FontEngine& engine = Engine();
  // An empty path means no font has been applied yet.
  if (engine.Applied().File.Path.empty()) {  // no font put on yet: the current fields
    if (Status applied = ApplyFont(); !applied) return applied;
  }
  engine.Draw(DrawSurface, x, y, engine.Codes().Character(ch), faces);
  return Status::Success();
}

void Tmakefont::NoteSource(std::string_view ch, char32_t character) {
  const GlyphSource source = Engine().Source(character);
  // Only glyphs drawn by another face, or by no face at all, are tallied.
  if (source.From != GlyphSource::Substitute && source.From != GlyphSource::NoFace) return;
  NoteSubstitute(source.Family, ch);
}

void Tmakefont::NoteSubstitute(const std::string& family, std::string_view ch) {
  Substituted& noted = substituted_[family];
  // Count grows for every character, but Sample keeps only the first 16. With 20 characters, the
  // note shows 16 of them followed by "…".
  if (noted.Count++ < kNotedCharacters) noted.Sample += ch;
}

void Tmakefont::MakeNotes() {
  for (const auto& [family, noted] : substituted_) {
    // One note per family; an empty family means no installed face had the character.
    std::string line = Msg::tr("字体 ") + FontFace + Msg::tr(" 没有的") + Number(noted.Count);
    line += family.empty() ? Msg::tr("个字符在已安装的字体里都找不到，留空: ")
                           : Msg::tr("个字符用 ") + Utf8ToGbk(family) + Msg::tr(" 画出: ");
    line += noted.Sample;
    if (noted.Count > kNotedCharacters) line += Msg::tr("…");
    Notes.push_back(std::move(line));
  }
  // Cleared so the next run's notes start from nothing.
  substituted_.clear();
}

Status Tmakefont::DrawGlyph(std::string_view ch) {
  // The area is cleared even when nothing is drawn afterwards, such as a space or a mode-1 glyph
  // that never fits, so a blank cell is stored.
  DrawSurface.FillWhite(1, 1, kGlyphArea, kGlyphArea);
  FontEngine& engine = Engine();
  const char32_t character = engine.Codes().Character(ch);
  const auto faces = FontEngine::Faces::WithSubstitutes;
  if (GlyphMode == 2) {
    GlyphWidth = DotSize;
    if (Status drawn = DrawAt(OffsetX + 1, OffsetY + 1, ch, faces); !drawn) return drawn;
    NoteSource(ch, character);
  } else if (GlyphMode == 1) {
    GlyphWidth = DotSize / 2;
    // Mode 1 narrows the font from DotSize down until the advance is below half a cell. At 24 dots
    // it tries widths 24, 23, … until the advance is at most 11. If no width fits, the result is
    // Success with a blank cell.
    for (int32_t w = DotSize; w >= 1; --w) {
      FontWidth = w;
      if (Status applied = ApplyFont(); !applied) return applied;
      if (engine.Advance(character) < GlyphWidth) {
        NoteSource(ch, character);
        return DrawAt(1, OffsetY + 1, ch, faces);
      }
    }
  } else if (ch == " ") {
    // A space in proportional mode is not drawn; it gets a blank half cell.
    GlyphWidth = DotSize / 2;
  } else {
    // Proportional ASCII mode uses the width found by FitAsciiFont.
    FontWidth = AsciiFontWidth;
    if (Status applied = ApplyFont(); !applied) return applied;
    NoteSource(ch, character);
    if (Status drawn = DrawAt(1, OffsetY + 1, ch, faces); !drawn) return drawn;
    // Only the cleared area belongs to the glyph, and its width must fit the
    // entry's width byte.
    GlyphWidth = std::clamp(engine.Advance(character), 0, kGlyphArea - 1);
  }
  return Status::Success();
}

Status Tmakefont::StoreGlyph() {
  const int32_t bytesPerColumn = std::max(DotSize, 0) / 8;
  // The product is computed in 64 bits so it cannot wrap before the bounds check.
  const uint64_t size = static_cast<uint64_t>(std::max(GlyphWidth, 0)) * static_cast<uint64_t>(bytesPerColumn);
  // A glyph that would pass the end of the buffer fails without writing anything.
  if (DataPos + size > GlyphBuffer.size())
    return Status::Failure(Number(DotSize) + Msg::tr("点阵的字形超出字库缓冲区"));
  PackColumns(DrawSurface, GlyphWidth, bytesPerColumn, GlyphBuffer.data() + DataPos);
  DataPos += static_cast<uint32_t>(size);
  return Status::Success();
}

Status Tmakefont::PackGlyph(std::string_view ch) {
  if (Status drawn = DrawGlyph(ch); !drawn) return drawn;
  return StoreGlyph();
}

void Tmakefont::MeasureInk() {
  // Starts as an empty box (left > right), which FitChineseFont uses to detect that nothing was
  // drawn.
  InkLeft = InkTop = kGlyphArea;
  InkRight = InkBottom = 0;
  // Only a square of FontHeight + 30 is scanned, clipped to the surface.
  const int32_t last = FontHeight + 30;
  for (int32_t y = 1; y <= std::min(last, DrawingSurface::Height - 1); ++y) {
    if (!DrawSurface.RowHasInk(y, 1, last)) continue;
    for (int32_t x = 1; x <= std::min(last, DrawingSurface::Width - 1); ++x) {
      if (!DrawSurface.IsInk(x, y)) continue;
      InkLeft = std::min(InkLeft, x);
      InkTop = std::min(InkTop, y);
      InkRight = std::max(InkRight, x);
      InkBottom = std::max(InkBottom, y);
    }
  }
}

void Tmakefont::MeasureInkRows() {
  InkTop = kGlyphArea;
  InkBottom = 0;
  // The ASCII probe is one long line, so columns are scanned far beyond the rows.
  const int32_t lastRow = FontHeight + 50;
  const int32_t lastColumn = DotSize * 150 + 50;
  for (int32_t y = 1; y <= std::min(lastRow, DrawingSurface::Height - 1); ++y) {
    if (!DrawSurface.RowHasInk(y, 1, lastColumn)) continue;
    InkTop = std::min(InkTop, y);
    InkBottom = std::max(InkBottom, y);
  }
}

// The fitting measures the face itself: a probe it does not have is not
// drawn by a substitute, so a face without Chinese characters is found out.
Status Tmakefont::FitChineseFont() {
  const auto own = FontEngine::Faces::OwnOnly;
  // Starts at 1.2 × DotSize (28 for 24 dots) and shrinks until the probe's ink box is both
  // narrower and shorter than DotSize.
  int32_t n = DotSize * 12 / 10;
  while (n >= 12) {
    FontHeight = n;
    if (Status applied = ApplyFont(); !applied) return applied;
    DrawSurface.FillWhite(1, 1, kGlyphArea, kGlyphArea);
    if (Status drawn = DrawAt(20, 20, kChineseProbe, own); !drawn) return drawn;
    MeasureInk();
    if (InkRight - InkLeft < DotSize && InkBottom - InkTop < DotSize) break;
    // 12 is the smallest height tried, even if the ink never fits.
    if (n == 12) break;
    --n;
  }
  // Left still exceeds right only when the last measurement found no ink.
  if (InkLeft > InkRight) {
    // The face draws nothing for the probe: there is nothing to fit, and
    // offsets taken from an empty box would move every glyph off the cell.
    Reports.push_back(Msg::tr("字体 ") + FontFace + Msg::tr(" 画不出测试字\"薄\"，没有自动调整，按") + Number(DotSize) +
                      Msg::tr("点大小生成"));
    FontHeight = DotSize;
    OffsetX = OffsetY = 0;
    return ApplyFont();
  }
  const int32_t w = InkRight - InkLeft;
  const int32_t h = InkBottom - InkTop;
  // The shorter side of the ink box is widened on both sides. For example, w 20 and h 22 move
  // InkLeft by 1, so the glyph's box becomes square around its ink.
  if (w < h)
    InkLeft -= (h - w) / 2;
  else
    InkTop -= (w - h) / 2;
  // The probe was drawn at (20, 20); these offsets move the ink's top-left to the cell origin.
  OffsetX = 20 - InkLeft;
  OffsetY = 20 - InkTop;
  return Status::Success();
}

Status Tmakefont::FitAsciiFont() {
  const auto own = FontEngine::Faces::OwnOnly;
  FontEngine& engine = Engine();
  // 1.5 × DotSize, the first height tried; it also sizes the cleared width for the long probe.
  const int32_t s = DotSize * 15 / 10;
  FontWidth = DotSize / 2;
  // At 24 dots, heights from 36 down are tried until the ink rows span fewer than 22.
  for (int32_t n = s; n >= 12; --n) {
    FontHeight = n;
    if (Status applied = ApplyFont(); !applied) return applied;
    DrawSurface.FillWhite(1, 1, s * 96 + 50, kGlyphArea);
    engine.DrawText(DrawSurface, 20, 20, kAsciiProbe, own);
    MeasureInkRows();
    if (InkBottom - InkTop < DotSize - 2) break;
  }
  if (InkTop > InkBottom) {
    Reports.push_back(Msg::tr("字体 ") + FontFace + Msg::tr(" 画不出测试字符，没有自动调整，按") + Number(DotSize) +
                      Msg::tr("点大小生成"));
    FontHeight = DotSize;
    OffsetY = 0;
  } else {
    // Leaves two rows above the highest ink.
    InkTop -= 2;
    OffsetY = 20 - InkTop;
  }
  // Then the width shrinks until the advance of 'A' is at most half a cell. Setting InkLeft to 20
  // makes OffsetX 0.
  for (int32_t w = DotSize; w >= 1; --w) {
    FontWidth = w;
    if (Status applied = ApplyFont(); !applied) return applied;
    const int advance = engine.Advance(engine.Codes().Single('A'), own);
    if (advance <= DotSize / 2) {
      InkLeft = 20;
      InkRight = 20 + advance;
      if (Status drawn = DrawAt(20, 20, "A", own); !drawn) return drawn;
      break;
    }
  }
  OffsetX = 20 - InkLeft;
  // Remembered for DrawGlyph's proportional mode.
  AsciiFontWidth = FontWidth;
  return Status::Success();
}

std::optional<std::string> Tmakefont::FullFontRefusal(int32_t dotSize, int32_t charSetChoice) {
  // Only full-font choices (3 and 4) can be refused.
  if (charSetChoice != 3 && charSetChoice != 4) return std::nullopt;
  // 64 dots is refused for both full fonts, whatever the buffer size.
  if (dotSize == 64) return Msg::tr("64点阵暂不支持全字库，请选择小字库(部分汉字)");
  const uint64_t cells = charSetChoice == 3 ? Gb2312Cells : GbkCells;
  const uint64_t glyphBytes =
      static_cast<uint64_t>(std::max(dotSize, 0)) * static_cast<uint64_t>(std::max(dotSize, 0) / 8);
  // For example, 48-dot GB2312 needs 8178 × 288 = 2355264 bytes.
  if (cells * glyphBytes <= GlyphBufferSize) return std::nullopt;
  if (charSetChoice == 4) return Number(dotSize) + Msg::tr("点阵暂不支持GBK全字库，请选择GB2312全字库或小字库(部分汉字)");
  return Number(dotSize) + Msg::tr("点阵暂不支持全字库，请选择小字库(部分汉字)");
}

Status Tmakefont::Generate(const ProgressSink& progress, const StopFlag* stop) {
  // Choice 0 becomes a list of the 95 printable characters 0x20..0x7E.
  if (CharSetChoice == 0) {
    CharList.clear();
    for (char c = 0x20; c <= 0x7E; ++c) CharList += c;
    CharSetChoice = 1;
  }
  // Choice 2 is generated as a list as well.
  if (CharSetChoice == 2) CharSetChoice = 1;
  Status made;
  if (CharSetChoice == 1) {
    made = GenerateList(stop);
  } else if (CharSetChoice == 3 || CharSetChoice == 4) {
    if (auto refusal = FullFontRefusal(DotSize, CharSetChoice)) {
      Reports.push_back(*refusal);
      // A refusal is reported but counts as success, and nothing is generated.
      return Status::Success();
    }
    FullFontStyle range;
    FullFontRange(CharSetChoice, range);
    made = GenerateFull(range.FirstLead, range.LastLead, range.FirstTrail, range.LastTrail, progress, stop);
  }
  // Notes are made after a stop or a failure too.
  MakeNotes();
  return made;
}

Status Tmakefont::GenerateFull(uint8_t firstLead, uint8_t lastLead, uint8_t firstTrail, uint8_t lastTrail,
                               const ProgressSink& progress, const StopFlag* stop) {
  const uint64_t cells = uint64_t{lastLead - firstLead + 1u} * (lastTrail - firstTrail + 1u);
  const uint64_t glyphBytes = static_cast<uint64_t>(DotSize) * static_cast<uint64_t>(DotSize / 8);
  // Checked before any drawing, so a full font is either stored whole or not at all.
  if (DataPos + cells * glyphBytes > GlyphBuffer.size()) {
    Reports.push_back(Number(DotSize) + Msg::tr("点阵全字库超出字库缓冲区，没有生成"));
    return Status::Success();
  }
  if (Workers > 1) return GenerateFullOnWorkers(firstLead, lastLead, firstTrail, lastTrail, progress, stop);
  char code[2];
  for (int lead = firstLead; lead <= lastLead; ++lead) {
    // A stop between rows returns success, leaving the rows stored so far.
    if (Stopped(stop)) return Status::Success();
    code[0] = static_cast<char>(lead);
    for (int trail = firstTrail; trail <= lastTrail; ++trail) {
      code[1] = static_cast<char>(trail);
      if (Status packed = PackGlyph(std::string_view(code, 2)); !packed) return packed;
    }
    // Reported after each row, from that row's place in the lead range.
    if (progress) progress(Percent(lead - firstLead, lastLead - firstLead));
  }
  return Status::Success();
}

// The rows are rendered on the workers (or were, ahead) and stored here in
// order, each after the one before, so the buffer, the notes and the
// progress are those of GenerateFull on one thread.
Status Tmakefont::GenerateFullOnWorkers(uint8_t firstLead, uint8_t lastLead, uint8_t firstTrail, uint8_t lastTrail,
                                       const ProgressSink& progress, const StopFlag* stop) {
  // The currently fitted fields, compared against any rows drawn ahead.
  const FullFontStyle style{FontFace, DotSize, FontHeight, OffsetX, OffsetY, firstLead, lastLead, firstTrail, lastTrail};
  // Every full-font cell is DotSize wide, as in mode 2.
  GlyphWidth = DotSize;
  std::shared_ptr<FullFontRows> rows = std::move(RowsDrawnAhead);
  // The rows drawn ahead serve a single run only.
  RowsDrawnAhead.reset();
  // Without matching rows, new rows are started with the default window.
  if (!rows || !(rows->Style == style)) rows = std::make_shared<FullFontRows>(style, Workers, 0, stop);
  Status outcome;
  rows->Rows.ConsumeInOrder([&](size_t row, FullFontRow&& painted) {
    // The first failed row ends the consumption and becomes the result.
    if (!painted.Outcome) {
      outcome = painted.Outcome;
      return false;
    }
    // There is room for this because GenerateFull already checked the whole range against the
    // buffer.
    std::copy(painted.Glyphs.begin(), painted.Glyphs.end(), GlyphBuffer.begin() + DataPos);
    DataPos += static_cast<uint32_t>(painted.Glyphs.size());
    for (const auto& [family, ch] : painted.Substituted) NoteSubstitute(family, ch);
    if (progress) progress(Percent(static_cast<int64_t>(row), lastLead - firstLead));
    return true;
  });
  return outcome;
}

std::shared_ptr<Tmakefont::FullFontRows> Tmakefont::DrawRowsAhead(const StopFlag* stop) const {
  // Drawing ahead happens only for a full font that will not be refused, and only with several
  // workers.
  if (Workers <= 1 || (CharSetChoice != 3 && CharSetChoice != 4) || FullFontRefusal(DotSize, CharSetChoice))
    return nullptr;
  FullFontStyle style{FontFace, DotSize, FontHeight, OffsetX, OffsetY};
  FullFontRange(CharSetChoice, style);
  const size_t rows = style.LastLead - style.FirstLead + 1u;
  // The window is every row, so all rows may be painted before any is stored.
  return std::make_shared<FullFontRows>(style, Workers, rows, stop);
}

Status Tmakefont::GenerateList(const StopFlag* stop) {
  // Glyph offsets count from MiniDataBase; a list always lands in the
  // small-font data area. The table ends are those of the four sizes that
  // have a table; any other size stays inside the index area.
  DataPos = std::max(DataPos, MiniDataBase);
  // Only these sizes have their own table in the index area.
  const bool smallFontSize = DotSize == 24 || DotSize == 32 || DotSize == 48 || DotSize == 64;
  const uint32_t tableEnd = smallFontSize ? Trom::MiniIndexTable(DotSize) + IndexTableSize : IndexArea + IndexAreaSize;
  // Glyph data may not pass the buffer either.
  const uint32_t dataEnd = std::min<uint32_t>(miniDataEnd_, GlyphBufferSize);
  // A repeated character is skipped silently and is not counted as skipped.
  std::set<uint32_t> seen;  // codes already handled: a one-byte code, or lead x 256 + trail
  int tableSkipped = 0;
  int dataSkipped = 0;
  // Rounds up to a multiple of 8 because offsets are stored in 8-byte units; for example, 1001
  // becomes 1008.
  auto alignedDataPos = [this] { return (DataPos + 7) / 8 * 8; };
  // The entry holds two code bytes, then the offset from MiniDataBase as a high and a low byte of
  // 8-byte units. For example, offset 2064 is stored as 1, 2.
  auto writeEntry = [this](uint8_t first, uint8_t second) {
    const uint32_t offset = DataPos - MiniDataBase;
    GlyphBuffer[IndexPos] = first;
    GlyphBuffer[IndexPos + 1] = second;
    GlyphBuffer[IndexPos + 2] = static_cast<uint8_t>(offset / 2048 % 256);
    GlyphBuffer[IndexPos + 3] = static_cast<uint8_t>(offset / 8 % 256);
  };
  const int32_t bytesPerColumn = std::max(DotSize, 0) / 8;

  for (size_t i = 0; i < CharList.size(); ++i) {
    if (Stopped(stop)) return Status::Success();
    const uint8_t b = static_cast<uint8_t>(CharList[i]);
    // A byte above 0x80 starts a two-byte character, and both bytes are consumed.
    if (b > 0x80) {
      if (i + 1 >= CharList.size()) break;  // a lone lead byte at the end is no character
      const uint8_t trail = static_cast<uint8_t>(CharList[i + 1]);
      const std::string_view pair(CharList.data() + i, 2);
      ++i;
      // Two-byte characters are generated only in mode 2; in other modes they are skipped.
      if (GlyphMode != 2 || !seen.insert(uint32_t{b} << 8 | trail).second) continue;
      const uint32_t start = alignedDataPos();
      // After the first character that does not fit, every later one is counted as skipped too, so
      // the table never has gaps.
      if (tableSkipped || IndexPos + 4 > tableEnd || IndexPos < IndexArea) {
        ++tableSkipped;
      } else if (dataSkipped || start + static_cast<uint64_t>(DotSize) * bytesPerColumn > dataEnd) {
        ++dataSkipped;
      } else {
        DataPos = start;
        writeEntry(b, trail);
        IndexPos += 4;
        if (Status packed = PackGlyph(pair); !packed) return packed;
      }
      continue;
    }
    // One-byte characters are generated only outside mode 2, and byte 0 is ignored.
    if (GlyphMode == 2 || b == 0 || !seen.insert(b).second) continue;
    if (tableSkipped || IndexPos + 4 > tableEnd || IndexPos < IndexArea) {
      ++tableSkipped;
      continue;
    }
    const std::string_view ch(CharList.data() + i, 1);
    // An ASCII glyph is drawn before the space check because its width is known only after
    // drawing.
    if (Status drawn = DrawGlyph(ch); !drawn) return drawn;
    const uint32_t start = alignedDataPos();
    if (dataSkipped || start + static_cast<uint64_t>(GlyphWidth) * bytesPerColumn > dataEnd) {
      ++dataSkipped;
      continue;
    }
    DataPos = start;
    writeEntry(0, b);
    if (Status stored = StoreGlyph(); !stored) return stored;
    // The first byte is overwritten with the glyph width, which ReadGlyph reads as the column
    // count for one-byte entries.
    GlyphBuffer[IndexPos] = static_cast<uint8_t>(GlyphWidth & 0xFF);
    IndexPos += 4;
  }
  // One report covers all characters that did not fit in the table.
  if (tableSkipped)
    Reports.push_back(Number(DotSize) + Msg::tr("点阵的字符表已满(512项)，后面的") + Number(tableSkipped) +
                      Msg::tr("个字符没有生成"));
  // One report covers all characters whose data did not fit.
  if (dataSkipped)
    Reports.push_back(Number(DotSize) + Msg::tr("点阵的字符数据超出小字库的空间(") + Number(dataEnd - MiniDataBase) +
                      Msg::tr("字节)，后面的") + Number(dataSkipped) + Msg::tr("个字符没有生成"));
  return Status::Success();
}

std::string_view Tmakefont::MiniDataBytes() const {
  // A base beyond the buffer yields an empty view instead of one outside it.
  const uint32_t start = std::min(MiniDataBase, GlyphBufferSize);
  const uint32_t end = std::clamp(DataPos, start, GlyphBufferSize);
  return {reinterpret_cast<const char*>(GlyphBuffer.data()) + start, end - start};
}

std::string_view Tmakefont::MiniIndexBytes() const {
  // The whole index area, including entries still at 0xFF.
  return {reinterpret_cast<const char*>(GlyphBuffer.data()) + IndexArea, IndexAreaSize};
}

std::string_view Tmakefont::FullFontBytes() const {
  // A full font runs from the buffer's start up to DataPos.
  return {reinterpret_cast<const char*>(GlyphBuffer.data()), std::min(DataPos, GlyphBufferSize)};
}

Status Tmakefont::WriteMiniFiles() {
  // The data file is written first; if that fails, the index is not written.
  if (Status data = SaveFileReplacing(Workspace / "mini.sbin", MiniDataBytes()); !data) return data;
  return SaveFileReplacing(Workspace / "mini.idx", MiniIndexBytes());
}

Status Tmakefont::WriteFullFontFile() {
  // The output name with ".sbin" appended, in the workspace.
  return SaveFileReplacing(Workspace / PathFromText(OutputName + ".sbin"), FullFontBytes());
}

}  // namespace panelcraft
