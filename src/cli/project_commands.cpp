// project new|open|save|close|info|set|export|import
#include <iostream>

#include "app/project.h"
#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "pages/page_list.h"

namespace panelcraft::cli {

namespace {

// A path typed on the command line, made absolute. Unlike texts kept in the
// project it needs no GBK form: a folder named with an emoji is a fine place
// for a project file.
fs::path PathArg(std::string_view typed) { return fs::absolute(fs::path(std::string(typed))).lexically_normal(); }

// A failure of a project command has been shown already.
void Check(const Status& outcome) {
  if (!outcome) throw Failed();
}

// Guards new, open and import; the message names the open project file and the close options.
void RequireNoProject(const Context& c) {
  if (c.g.ProjectOpen()) {
    std::cerr << Fill(Cli::Say("a project is open: %1 (close it first: project close --save|--discard)"),
                      {c.g.ProjectFile.string()})
              << "\n";
    throw Failed();
  }
}

// The name is converted with ArgToGbk, and without --file the project goes to test.lmx in Home.
// The dialog step, the preparation and Refresh run in that order, and each Check stops the command
// at the first failure.
int New(Context& c, Args& args) {
  const std::string name = ArgToGbk(args.Next("NAME"));
  const auto file = args.Option("--file");
  args.Done();
  RequireNoProject(c);
  Check(AcceptNewProjectDialog(c.g, name, file ? PathArg(*file) : c.g.Home / "test.lmx"));
  Check(PrepareNewProject(c.g));
  c.g.Refresh();
  c.out << "new project " << Show(c.g.ProjectName) << " (" << c.g.ProjectFile.string() << ")\n";
  return 0;
}

int Open(Context& c, Args& args) {
  // PathArg makes a relative path absolute against the current directory before RequireNoProject
  // is checked.
  const fs::path path = PathArg(args.Next("PATH"));
  args.Done();
  RequireNoProject(c);
  Check(OpenProject(c.g, path));
  c.out << "opened " << Show(c.g.ProjectName) << " (" << c.g.ProjectFile.string() << ")\n";
  return 0;
}

// --sources-only is passed straight to ExportProjectFolder; the target folder is made absolute
// like every other path argument.
int Export(Context& c, Args& args) {
  const bool sourcesOnly = args.Flag("--sources-only");
  const fs::path dir = PathArg(args.Next("DIR"));
  args.Done();
  RequireProject(c);
  Check(ExportProjectFolder(c.g, dir, sourcesOnly));
  c.out << "exported " << Show(c.g.ProjectName) << " to " << dir.string() << "\n";
  return 0;
}

int Import(Context& c, Args& args) {
  const auto file = args.Option("--file");
  const fs::path dir = PathArg(args.Next("DIR"));
  args.Done();
  RequireNoProject(c);
  // Without --file, the project file location is derived from the imported folder by
  // ImportedProjectFile.
  Check(ImportProjectFolder(c.g, dir, file ? PathArg(*file) : ImportedProjectFile(dir)));
  c.out << "imported " << Show(c.g.ProjectName) << " (" << c.g.ProjectFile.string() << ")\n";
  return 0;
}

// With --as, a failure throws through Check. A plain save returns 1 on failure without throwing.
int Save(Context& c, Args& args) {
  const auto as = args.Option("--as");
  args.Done();
  RequireProject(c);
  if (as) {
    Check(SaveProjectAs(c.g, PathArg(*as)));
    c.out << "saved as " << c.g.ProjectFile.string() << "\n";
    return 0;
  }
  return SaveProject(c.g) ? 0 : 1;
}

// Giving both flags is a usage error. --save pre-answers the close question with yes and --discard
// with no, while neither flag leaves c.messages.Answer unchanged.
int Close(Context& c, Args& args) {
  const bool save = args.Flag("--save");
  const bool discard = args.Flag("--discard");
  args.Done();
  if (save && discard) throw UsageError(Cli::Say("--save and --discard exclude each other"));
  RequireProject(c);
  if (save || discard) c.messages.Answer = save;
  Check(CloseProject(c.g));
  c.out << "project closed\n";
  return 0;
}

// Works with no project open and then returns 0 after naming Home.
int ProjectInfo(Context& c, Args& args) {
  args.Done();
  if (!c.g.ProjectOpen()) {
    c.out << "no project is open (home " << c.g.Home.string() << ")\n";
    return 0;
  }
  c.out << "name: " << Show(c.g.ProjectName) << "\n"
        << "file: " << c.g.ProjectFile.string() << "\n"
        << "baud: " << BaudText(c.g.BaudIndex) << " (index " << c.g.BaudIndex << ")\n"
        << "home: " << c.g.Home.string() << "\n"
        << "data files:\n";
  for (const char* file : {"rom.bin", "mini.idx", "mini.sbin", "hz16.sbin", "hz24.sbin", "hz32.sbin", "hz48.sbin",
                           "pic.idx", "pic.sbin", "srf.ini", "srf.mb", "pymb.bin"}) {
    // A negative size from FileSizeOf is reported as missing.
    const int64_t size = c.g.Rom.FileSizeOf(file);
    c.out << "  " << file << ": " << (size < 0 ? std::string("missing") : std::to_string(size) + " bytes") << "\n";
  }
  int pages = 0;
  // Pages are counted from the stored page-content values for 1 to 128, one for each non-empty
  // value.
  for (int n = 1; n <= 128; ++n)
    if (!c.g.Store.Value(PageContentKey(n)).empty()) ++pages;
  c.out << "pages with statements: " << pages << "\n";
  return 0;
}

// The key is matched only in all capitals or all lower case, so "Name" is rejected.
int ProjectSet(Context& c, Args& args) {
  const std::string what = args.Next("NAME or BAUD");
  const std::string text = ArgToGbk(args.Next("TEXT"));
  args.Done();
  RequireProject(c);
  // The parameter editor shows both rows and saves both.
  std::string name = c.g.ProjectName;
  std::string baud(BaudText(c.g.BaudIndex));
  // The row that is not named keeps its current value: "set baud 115200" saves the unchanged
  // ProjectName next to the new baud text.
  if (what == "NAME" || what == "name")
    name = text;
  else if (what == "BAUD" || what == "baud")
    baud = text;
  else
    throw UsageError(Cli::Say("project set takes NAME or BAUD"));
  // A failed save returns 1 instead of throwing.
  return SaveParameters(c.g, name, baud) ? 0 : 1;
}

}  // namespace

// Each verb handler consumes the rest of the arguments itself; an unknown verb is a usage error.
int ProjectCommand(Context& c, Args args) {
  const std::string verb = args.Next("project command");
  if (verb == "new") return New(c, args);
  if (verb == "open") return Open(c, args);
  if (verb == "save") return Save(c, args);
  if (verb == "close") return Close(c, args);
  if (verb == "info") return ProjectInfo(c, args);
  if (verb == "set") return ProjectSet(c, args);
  if (verb == "export") return Export(c, args);
  if (verb == "import") return Import(c, args);
  throw UsageError(Cli::Say("unknown project command: ") + verb);
}

}  // namespace panelcraft::cli
