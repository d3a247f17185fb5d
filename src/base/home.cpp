/*
 * Finds the program's home folder and seeds it with the bundled base data. ChooseHome takes an
 * explicit path, then the environment, then a folder under the user data folder. PrepareHome
 * creates that folder and copies in default.bin from the first candidate folder FindBundledFile
 * finds.
 */
#include "base/home.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "base/text.h"

namespace panelcraft {

fs::path ChooseHome(const std::optional<fs::path>& option) {
  // An empty option counts as absent, so it falls through to the environment.
  if (option && !option->empty()) return fs::absolute(*option);
  if (const char* home = NonEmptyEnv("PANELCRAFT_HOME")) return fs::absolute(home);
  return UserDataFolder() / "panelcraft";
}

fs::path FindBundledFile(const fs::path& name) {
  std::vector<fs::path> folders;
  if (const char* dir = NonEmptyEnv("PANELCRAFT_DATA_DIR")) folders.emplace_back(dir);
  const fs::path program = ProgramFolder();
  if (!program.empty()) {
    folders.push_back(program / "../share/panelcraft");
    folders.push_back(program / "data");
  }
#ifdef PANELCRAFT_BUILD_DATA_DIR
  folders.emplace_back(PANELCRAFT_BUILD_DATA_DIR);
#endif
  // The order of pushes decides: $PANELCRAFT_DATA_DIR wins, then the folders beside the program,
  // then the build tree.
  for (const auto& folder : folders)
    if (FileSizeOrMinusOne(folder / name) >= 0) return folder / name;
  return {};
}

void PrepareHome(const fs::path& home) {
  std::error_code ec;
  fs::create_directories(home, ec);
  if (!fs::is_directory(home)) throw FileError(FileErrorText("cannot create", home, ec.message()));
  const fs::path base = home / "default.bin";
  // A default.bin already in the home is kept, never overwritten.
  if (FileSizeOrMinusOne(base) >= 0) return;
  const fs::path bundled = FindBundledFile("default.bin");
  // Without a bundled copy the home simply stays without default.bin; no error.
  if (!bundled.empty()) CopyFileReplacing(bundled, base);
}

}  // namespace panelcraft
