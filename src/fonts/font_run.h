// The font generation run: turns the project's font settings into the font
// data files in the workspace. First the small font of the sizes 24, 32, 48
// and 64 (ASCII then Chinese of each size) into "mini.sbin" and "mini.idx";
// then the 16-dot GBK full font when "hz16bf" is 4, then the full fonts of
// 24, 32 and 48 (and 64) dots that the settings ask for. A full font that
// cannot be made (GBK at 48 dots, any full font at 64) is skipped with its
// message; everything else is made.
//
// A job in three steps:
//   FontRunInput input = PrepareFontRun(store, rom, workspace);  // caller's thread
//   FontRunReport report = RunFontJob(input, sink, stop);        // any thread
//   FontRunApplied applied = ApplyFontRun(report, rom, build);   // caller's thread
// then the caller shows applied.Messages in order (app/data_jobs.h has the
// context's prepare and apply steps, which the window and the command line
// call). The run step uses only its input: its own rasterizer, drawing
// surface and font engine, never the context's. It writes every file beside
// its final name first and puts them in place at the end, so a stopped run
// leaves the older files as they were.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "flash/rom.h"

namespace panelcraft {

class THashTable;

// What the run needs, copied out of the project store and the ROM image.
struct FontRunInput {
  struct AsciiSize {
    int32_t DotSize = 24;
    std::string Face;         // asc<n>zt
    int32_t Set = 0;          // asc<n>bf: 0 all 95 characters, 1 the list
    int32_t GlyphMode = 0;    // asc<n>dk: 0 proportional, 1 fixed width
    std::string List;         // asc<n>memo without its CR LF pairs
  };
  struct ChineseSize {
    int32_t DotSize = 24;
    std::string Face;         // hz<n>zt
    int32_t Choice = 0;       // hz<n>bf: 0 the list (small font), 1 GB2312, other GBK
    std::string List;         // hz<n>memo without its CR LF pairs
  };
  std::array<AsciiSize, 4> Ascii;      // 24, 32, 48, 64
  std::array<ChineseSize, 4> Chinese;  // 24, 32, 48, 64
  bool Gbk16 = false;                  // "hz16bf" reads 4
  std::string Gbk16List;               // hz16memo without its CR LF pairs (not used by a full font)
  uint32_t MiniDataBase = Trom::MiniData;  // where the small-font data begins
  uint32_t MiniDataEnd = Trom::PageSlots;  // where its room ends
  std::filesystem::path Workspace;         // where the files are written
  // Threads of the run (0: one per core): the full fonts' glyphs and the
  // small fonts' fitting are drawn on them, the rest on the run's own
  // thread. The files, the log and the progress are the same whatever the
  // number.
  int32_t Workers = 0;
};

FontRunInput PrepareFontRun(const THashTable& store, const Trom& rom, const std::filesystem::path& workspace);

// Failed: a file could not be written or no font could be used at all (the
// reason names the file or the face); the files finished before were put in
// place. Stopped: ended by the stop flag, no file was replaced. Messages are
// to show in order, the reason among them.
struct FontRunReport : JobReport {
  std::vector<std::string> Written;  // names of the files put in place, in order
};

// The run itself. Log lines and progress (done of 100) go to `sink`; `stop`
// is honoured between characters of a list, rows of a full font and files.
FontRunReport RunFontJob(const FontRunInput& input, JobSink& sink, const StopFlag& stop);

struct FontRunApplied {
  std::vector<std::string> Messages;         // GBK, to show in order
  std::optional<Trom::BuildReport> Rebuilt;  // the image rebuilt from the new files
};

// Rebuilds the ROM image when the run put any file in place, so that the
// virtual display and the upload use the new fonts; the caller keeps
// Rebuilt->Ok() as the context's last build outcome. Returns the run's
// messages followed by the build's.
FontRunApplied ApplyFontRun(const FontRunReport& report, Trom& rom, const Trom::BuildInput& build);

}  // namespace panelcraft
