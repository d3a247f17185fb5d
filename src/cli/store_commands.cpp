// store get|put|list: the project store as the tools see it.
#include <iostream>

#include "base/text.h"
#include "cli/cli.h"
#include "store/workspace_keys.h"

namespace panelcraft::cli {

namespace {

// The keys of the shared state are written from it whenever the workspace is
// saved (at the latest when the program ends). A value put there persists by
// taking the shared state up from the store again, as a start does. The
// project file's path follows the open project and is not set this way.
int PutWorkspaceStateKey(Context& c, const std::string& key, const std::string& value) {
  if (key == kKeyProjectFile) {
    std::cerr << Show(key) << " follows the open project file; to change it use: project save --as PATH\n";
    return 1;
  }
  if (const Status put = c.g.Store.PutChecked(key, value); !put) throw Failed(Show(put.Message()));
  if (const Status saved = c.g.Store.SaveTo(kProjectStoreStem); !saved) throw Failed(Show(saved.Message()));
  c.g.ReloadWorkspace();
  return 0;
}

int Put(Context& c, Args& args) {
  const std::string key = ArgToGbk(args.Next("KEY"));
  const std::string value = ArgToGbk(args.Next("VALUE"));
  args.Done();
  RequireProject(c);
  if (IsWorkspaceStateKey(key)) return PutWorkspaceStateKey(c, key, value);
  if (const Status put = c.g.Store.PutChecked(key, value); !put) throw Failed(Show(put.Message()));
  return 0;  // the workspace is saved at the end, as the program does
}

}  // namespace

int StoreCommand(Context& c, Args args) {
  const std::string verb = args.Next("store command");
  if (verb == "get") {
    const std::string key = ArgToGbk(args.Next("KEY"));
    args.Done();
    c.out << Show(c.g.Store.Get(key)) << "\n";
    return 0;
  }
  if (verb == "put") return Put(c, args);
  if (verb == "list") {
    args.Done();
    for (size_t i = 0; i < c.g.Store.Count(); ++i)
      c.out << Show(c.g.Store.Keys[i]) << "=" << Show(c.g.Store.Values[i]) << "\n";
    return 0;
  }
  throw UsageError(Cli::Say("unknown store command: ") + verb);
}

}  // namespace panelcraft::cli
