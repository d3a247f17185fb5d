/*
 * Connects the data-file jobs to the context. Each prepare step checks the context's state; when
 * it refuses, it shows the reason itself and returns nothing. Otherwise it hands the store, the
 * image and the folders to the job's own prepare. The font run's apply step puts the report back
 * into the image and the main window.
 */
#include "app/data_jobs.h"

#include "app/global.h"
#include "base/files.h"
#include "base/text.h"
#include "fonts/font_settings.h"
#include "pictures/gif_strip.h"
#include "base/msg.h"

namespace panelcraft {

std::optional<FontRunInput> PrepareFontRun(Tglobal& g) {
  // The refusal message is shown here, so callers only test the optional.
  if (!RefreshSummary(g.Store).GenerateEnabled) {
    g.Messages.Show(Msg::tr("说明： 需要设置完成上面的8项内容，才能生成点阵数据！"));
    return std::nullopt;
  }
  return PrepareFontRun(g.Store, g.Rom, g.Workspace());
}

void ApplyFontRun(Tglobal& g, const FontRunReport& report) {
  const FontRunApplied applied = ApplyFontRun(report, g.Rom, g.BuildInputs());
  if (applied.Rebuilt) {
    g.LastBuildOk = applied.Rebuilt->Ok();
    if (g.MainRefreshed) g.MainRefreshed();
  }
  g.Messages.ShowAll(applied.Messages);
}

std::optional<SdRomJob> PrepareSdRomData(Tglobal& g, bool memoryGivenByHand) {
  if (!memoryGivenByHand) {
    // A memory size given by hand skips the link check, so the data can be made with no display
    // attached.
    if (const Status allowed = SdRomAllowed(g.LinkState); !allowed) {
      g.Messages.Show(allowed.Message());
      return std::nullopt;
    }
  }
  g.Refresh();
  // With no project open the refresh rebuilt nothing, so the job goes on with the image as it
  // stands. With a project open, a failed build stops the job without a message of its own.
  if (g.ProjectOpen() && !g.LastBuildOk) return std::nullopt;
  return PrepareSdRomData(g.Rom, SdFolder(g.Home));
}

std::filesystem::path GifStripTarget(const Tglobal& g, const std::filesystem::path& gifFile) {
  return g.PicFolder() / PathFromText(GifBaseName(gifFile) + ".jpg");
}

bool GifStripMayBeSaved(Tglobal& g, const std::filesystem::path& target) {
  const std::optional<std::string> question = OverwriteQuestion(target);
  // No question means nothing is at the target; otherwise the user's answer decides.
  return !question || g.Messages.Ask(*question);
}

}  // namespace panelcraft
