// The page console's view of the context.
#pragma once

#include "pages/page_console.h"

namespace panelcraft {

class Tglobal;

// The store, pages, image, receive path and link state of `g`, and its
// rebuild and refresh.
PageConsoleHost ConsoleHost(Tglobal& g);

}  // namespace panelcraft
