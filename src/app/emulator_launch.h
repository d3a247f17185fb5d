// An emulated display for the open project, started from the tools menu:
// prepare takes the project's display size, memory and image (rebuilt by a
// refresh, as before an upload) and picks a free link in the home's link
// folder; run writes the image as the emulator's flash file; the window then
// starts panelcraft-emu with the arguments. The link appears in the port
// list (Connection::AllExtraPorts), so the automatic search finds it. Its
// error output goes to the flash file's name with ".log" added.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/language.h"
#include "base/result.h"

namespace panelcraft {

class Tglobal;

struct EmulatorLaunch {
  std::filesystem::path Link;
  std::filesystem::path FlashFile;
  std::shared_ptr<const std::string> Flash;  // the image, the display's memory size
  std::vector<std::string> Arguments;        // panelcraft-emu's (paths as the file system names them)
};

// Refuses (with the reason) without an open project and when the image's
// build failed.
Result<EmulatorLaunch> PrepareEmulator(Tglobal& g, Language language);
// The flash file, written whole (its folder made).
Status WriteEmulatorFlash(const EmulatorLaunch& launch);

}  // namespace panelcraft
