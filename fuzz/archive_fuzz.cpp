// Project files opened into a scratch home the way the program opens them:
// the archive unpacked over the workspace, the store taken up and the image
// rebuilt from the files it brought. Afterwards nothing may have appeared
// outside the workspace: the home holds "temp" and nothing else, the folder
// around the home holds only the home, and no symbolic link was made.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/global.h"
#include "app/project.h"
#include "fuzz_support.h"

using namespace panelcraft;
namespace fs = std::filesystem;

namespace {

class QuietMessages : public UserMessages {
 public:
  void Show(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

void Check(bool ok) {
  if (!ok) abort();
}

// Only `allowed` lies directly in `folder`.
void CheckOnly(const fs::path& folder, const std::string& allowed) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    Check(entry.path().filename() == allowed && !entry.is_symlink());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = fuzz::ScratchRoot() / "archive";
  static const fs::path sandbox = root / "sandbox";
  static const fs::path home = sandbox / "home";
  static const fs::path file = fuzz::ScratchRoot() / "project.lmx";
  static QuietMessages messages;
  static Tglobal* g = [] {
    fuzz::EmptyFolder(home);
    return new Tglobal(home, messages);
  }();

  fuzz::EmptyFolder(g->PicFolder());
  g->ProjectFile.clear();
  g->Store.Clear();
  fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));

  (void)OpenProject(*g, file);

  CheckOnly(root, "sandbox");
  CheckOnly(sandbox, "home");
  CheckOnly(home, "temp");
  for (auto it = fs::recursive_directory_iterator(g->Workspace()); it != fs::recursive_directory_iterator(); ++it)
    Check(!it->is_symlink());
  return 0;
}
