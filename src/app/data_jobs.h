// The context's side of the jobs that make data files: the font run, the
// SD card's ROM upgrade data and the GIF strip. The prepare steps hold the
// rules that refuse a job and show why; the apply steps put a report into
// the context and show its messages. The window and the command line call
// them alike and differ only in how they show a running job.
#pragma once

#include <filesystem>
#include <optional>

#include "fonts/font_run.h"
#include "sdcard/sd_data.h"

namespace panelcraft {

class Tglobal;

// The font run's prepare step: refused, with the explanation shown, until
// every font of the settings is chosen (the window's "生成" is disabled
// until then).
std::optional<FontRunInput> PrepareFontRun(Tglobal& g);
// Its apply step: the image is rebuilt when the run put files in place (the
// context's last build outcome and the main window's status follow it), then
// the run's messages and the build's are shown in order.
void ApplyFontRun(Tglobal& g, const FontRunReport& report);

// The prepare step of "生成SD卡Flush升级数据": refused while no display is
// connected (the reason shown), unless the display's memory size was given
// by hand; then the refresh, which rebuilds the image: one whose placement
// ran out of room is not written (the refresh showed why). The caller shows
// the report's messages at the end.
std::optional<SdRomJob> PrepareSdRomData(Tglobal& g, bool memoryGivenByHand = false);

// The GIF strip's file unless another is named: the GIF's base name with
// ".jpg", in the project's picture folder.
std::filesystem::path GifStripTarget(const Tglobal& g, const std::filesystem::path& gifFile);
// Whether the strip may be written as `target`: nothing is there, or the
// user agrees to replace it.
bool GifStripMayBeSaved(Tglobal& g, const std::filesystem::path& target);

}  // namespace panelcraft
