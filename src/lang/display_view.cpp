/*
 * Wires the view's Tcmd to its own Screen, ROM and page source, reads the font header, then clears
 * the picture.
 */
#include "lang/display_view.h"

#include <utility>

namespace panelcraft {

DisplayView::DisplayView(const Trom& rom, PageSource pages, int32_t width, int32_t height) : Screen(width, height) {
  Cmd.SetDisplaySize(width, height);
  Cmd.Display.SetSurface(&Screen);
  Cmd.Display.SetRom(&rom);
  Cmd.Display.PageSource = std::move(pages);
  Cmd.Display.ReloadFontHeader();
  Cmd.RunStatement("CLS(0)");
}

}  // namespace panelcraft
