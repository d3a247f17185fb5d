/*
 * Linux answers to the platform queries: the program folder comes from the link target of
 * /proc/self/exe, the user data folder from XDG_DATA_HOME or HOME.
 */
#include <cstdlib>
#include <system_error>

#include "base/platform.h"
#include "base/text.h"

namespace panelcraft {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

fs::path UserDataFolder() {
  if (const char* data = NonEmptyEnv("XDG_DATA_HOME")) return fs::absolute(data);
  const char* user = NonEmptyEnv("HOME");
  // Without HOME this falls back to /tmp/.local/share.
  return fs::path(user ? user : "/tmp") / ".local/share";
}

}  // namespace panelcraft
