// Tmakefont: the glyph rasterizer. It draws characters of a PC font face on
// the 1-bit drawing surface, reads them back as dot-matrix glyphs and collects
// them in GlyphBuffer: the small font (index tables and glyph data of the
// sizes 24, 32, 48 and 64, at their ROM image addresses) or one full GB2312 or
// GBK font. The generation run sets the public fields and calls the
// operations in a fixed order.
//
// Glyph: GlyphWidth columns, left to right; each column DotSize / 8 bytes from
// the top; bit 0 of a byte is its topmost dot; a set bit is ink.
// Small-font index entry (4 bytes): ASCII = width, code, offset / 8 (16-bit
// big-endian); Chinese = lead, trail, offset / 8. Offsets count from the start
// of the small-font data ("mini.sbin") and are multiples of 8.
//
// Operations that can fail (no usable font at all, a file that cannot be
// written) return a Status; after a failed one the buffer holds what was
// made before it. An instance and its surface belong to one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "flash/rom.h"
#include "fonts/drawing_surface.h"
#include "fonts/font_engine.h"

namespace panelcraft {

class Tmakefont {
 public:
  static constexpr uint32_t GlyphBufferSize = 5242880;
  static constexpr uint32_t IndexTableSize = 2048;        // 512 entries of 4 bytes
  static constexpr uint32_t IndexArea = Trom::MiniIndex;  // the four tables of Trom::MiniIndexTable
  static constexpr uint32_t IndexAreaSize = Trom::MiniIndexSize;
  // Percentage of a full-font run, reported after each lead-byte row.
  using ProgressSink = std::function<void(int percent)>;

  // Takes the small-font data address (and the page area that ends its room)
  // from the ROM image's region table.
  Tmakefont(const Trom& rom, DrawingSurface& surface);
  // The same with the two addresses given: where the small-font data begins
  // and where its room ends.
  Tmakefont(uint32_t miniDataBase, uint32_t miniDataEnd, DrawingSurface& surface);
  ~Tmakefont();
  Tmakefont(const Tmakefont&) = delete;
  Tmakefont& operator=(const Tmakefont&) = delete;

  std::vector<uint8_t> GlyphBuffer;  // GlyphBufferSize bytes
  std::string FontFace;              // GBK
  int32_t DotSize = 24;
  int32_t FontHeight = 24;
  int32_t FontWidth = 24;
  int32_t GlyphMode = 2;  // 0 ASCII proportional, 1 ASCII fixed width, 2 Chinese
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t AsciiFontWidth = 0;
  std::string CharList;       // GBK
  int32_t CharSetChoice = 0;  // 0 all ASCII, 1 list, 2 list, 3 GB2312 full, 4 GBK full
  DrawingSurface& DrawSurface;
  int32_t GlyphWidth = 0;
  std::string OutputName;
  // Threads that render the rows of a full font (each with its own font
  // engine and drawing surface); the rows are stored in order, so the buffer
  // is the same whatever the number. 1: the calling thread alone.
  int32_t Workers = 1;
  uint32_t IndexPos = 0;
  uint32_t DataPos = 0;
  int32_t InkLeft = 0;
  int32_t InkTop = 0;
  int32_t InkRight = 0;
  int32_t InkBottom = 0;

  const uint32_t MiniDataBase;  // 0x76000
  // The folder the font data files are written into (the workspace "temp").
  std::filesystem::path Workspace = "temp";
  // Limits met by the fitting steps and the last Generate(), as GBK texts for
  // the run's log and for the user; cleared by Reset().
  std::vector<std::string> Reports;
  // Lines for the run's log only (GBK): how many characters of the last
  // Generate() the face did not have and which face drew them instead, or
  // that no installed face has them. Made at the end of Generate(); cleared by
  // Reset().
  std::vector<std::string> Notes;

  void SetDefaults();
  void Reset();
  Status ApplyFont();
  Status DrawGlyph(std::string_view ch);
  Status PackGlyph(std::string_view ch);
  void MeasureInk();
  void MeasureInkRows();
  Status FitChineseFont();
  Status FitAsciiFont();
  // What a fitting step leaves: its outcome, the fields it sets and its
  // reports. A run fits its parts on workers (each with a rasterizer of its
  // own, see FittingOnly) and UseFit puts the outcome into the rasterizer
  // that makes the part, which is then as if it had fitted itself.
  struct Fit {
    Status Outcome;
    int32_t FontHeight = 0, FontWidth = 0, OffsetX = 0, OffsetY = 0, AsciiFontWidth = 0;
    int32_t InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
    std::vector<std::string> Reports;
  };
  // Runs FitAsciiFont (ascii) or FitChineseFont after Reset, for the fields
  // DotSize, FontFace and GlyphMode as set.
  Fit FitAlone(bool ascii);
  Status UseFit(const Fit& fit);
  // A rasterizer for the fitting steps only: without GlyphBuffer.
  struct FittingOnly {};
  Tmakefont(FittingOnly, DrawingSurface& surface);
  // Runs what CharSetChoice asks for. A full font that does not fit
  // GlyphBuffer, or one of 64 dots, is refused before any drawing (see
  // FullFontRefusal) and leaves a report. A stop request ends it between two
  // characters of a list or two rows of a full font, with the buffer as far as
  // it got.
  Status Generate(const ProgressSink& progress = {}, const StopFlag* stop = nullptr);
  // The rows of a full font being drawn on workers.
  class FullFontRows;
  // Starts drawing on Workers threads every row of the full font that the
  // fitted fields ask for (CharSetChoice 3 or 4), so that the caller can make
  // something else meanwhile; none with one worker, or for a font that is
  // refused or does not fit GlyphBuffer. The drawn rows wait (the whole font
  // at most, less than GlyphBuffer) until a Generate of the same font takes
  // them through RowsDrawnAhead; a stop request or dropping them ends the
  // drawing.
  std::shared_ptr<FullFontRows> DrawRowsAhead(const StopFlag* stop) const;
  // Rows from DrawRowsAhead, of this rasterizer or of another fitted the same
  // way: the next Generate of a full font on workers takes them and stores
  // them instead of drawing its own, when they are of the same font.
  std::shared_ptr<FullFontRows> RowsDrawnAhead;

  // "mini.sbin" (MiniDataBytes) and "mini.idx" (MiniIndexBytes).
  Status WriteMiniFiles();
  // OutputName + ".sbin" (FullFontBytes).
  Status WriteFullFontFile();

  // The bytes of the font data files: GlyphBuffer from MiniDataBase to
  // DataPos, the 8,192 bytes of the index tables from 0x2000, and for a full
  // font GlyphBuffer from 0 to DataPos.
  std::string_view MiniDataBytes() const;
  std::string_view MiniIndexBytes() const;
  std::string_view FullFontBytes() const;

  // The message refusing a full font (choice 3 GB2312, 4 GBK) of a size, or
  // nothing when that font can be made: fonts of 64 dots are never used by
  // the display and fonts larger than GlyphBuffer cannot be made.
  static std::optional<std::string> FullFontRefusal(int32_t dotSize, int32_t charSetChoice);

  // The drawing facility; made on first use.
  FontEngine& Engine();

 private:
  Status StoreGlyph();
  Status GenerateList(const StopFlag* stop);
  Status GenerateFull(uint8_t firstLead, uint8_t lastLead, uint8_t firstTrail, uint8_t lastTrail,
                      const ProgressSink& progress, const StopFlag* stop);
  Status GenerateFullOnWorkers(uint8_t firstLead, uint8_t lastLead, uint8_t firstTrail, uint8_t lastTrail,
                               const ProgressSink& progress, const StopFlag* stop);
  Status DrawAt(int x, int y, std::string_view ch, FontEngine::Faces faces);
  // Keeps account of the characters the face does not have.
  void NoteSource(std::string_view ch, char32_t character);
  // Counts a character drawn by `family` ("" for none) instead of the face.
  void NoteSubstitute(const std::string& family, std::string_view ch);
  void MakeNotes();

  const uint32_t miniDataEnd_;  // the page area: small-font data must end before it
  std::unique_ptr<FontEngine> engine_;
  // Characters drawn by another face since the last notes, by that face's
  // family ("" for characters no face has): their count and GBK codes.
  struct Substituted {
    int Count = 0;
    std::string Sample;
  };
  std::map<std::string, Substituted> substituted_;
};

}  // namespace panelcraft
