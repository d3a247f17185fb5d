// The desktop program's start and end: options, the application object, the
// home, the context, the serial port, the splash and its start-up work, the
// main window and, at the end, the workspace saved.
#pragma once

namespace panelcraft::ui {

// Options: --home DIR, --server URL, --screenshots DIR [--open PROJECT].
int RunProgram(int argc, char** argv);

}  // namespace panelcraft::ui
