// panelcraft: the desktop program. The application object comes first, then
// the context, the serial port and the main window (RunProgram).
#include "gui/program.h"

int main(int argc, char** argv) { return panelcraft::ui::RunProgram(argc, argv); }
