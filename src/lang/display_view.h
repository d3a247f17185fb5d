// DisplayView: one place that draws statements with an interpreter and a
// picture of its own, so that two views (the CLI's renderer, the emulator, a
// preview) never share a palette, an origin, touch areas or a menu. The
// designer's interpreter is the context's Tcmd, which draws on the
// designer's own picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "flash/rom.h"
#include "lang/cmd.h"
#include "sim/surface.h"

namespace panelcraft {

class DisplayView {
 public:
  // The statements of page n (1..128), which menus run to draw their rows.
  using PageSource = std::function<std::string(int n)>;

  // A display of width x height pixels drawing out of `rom` (whose font
  // header it reads now), cleared by "CLS(0)". `rom` must outlive the view.
  DisplayView(const Trom& rom, PageSource pages, int32_t width, int32_t height);
  DisplayView(const DisplayView&) = delete;
  DisplayView& operator=(const DisplayView&) = delete;

  Surface Screen;
  Tcmd Cmd;
};

}  // namespace panelcraft
