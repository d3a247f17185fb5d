#include "app/console.h"

#include "app/global.h"

namespace panelcraft {

PageConsoleHost ConsoleHost(Tglobal& g) {
  return PageConsoleHost{
      g.Store,
      g.Pages,
      g.Rom,
      g.ReceiveBuffer,
      g.ReceiveRoute,
      g.BaudIndex,
      g.LinkState,
      [&g] { g.RebuildImage(); },
      [&g] {
        // The refresh rebuilds the image itself while a project is open.
        if (!g.ProjectOpen()) g.RebuildImage();
        g.Refresh();
      },
  };
}

}  // namespace panelcraft
