// "project export" and "project import" as a team meets them: the
// demonstration projects through a folder and back, a changed statement as
// a changed line, two exports changed apart and merged with git, and a
// refused folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// Maps each regular file under `folder` to its bytes, keyed by its path relative to `folder` with
// '/' separators. Folders add no entry, and a file whose relative path starts with "prj.ini." is
// left out. Two folders holding the same files therefore give equal snapshots.
Files Snapshot(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_regular_file() && name.rfind("prj.ini.", 0) != 0) files[name] = ReadFile(entry.path());
  }
  return files;
}

// std::getline splits on '\n', so "a\nb\n" gives {"a", "b"}: a final newline adds no empty line,
// and an empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sorting makes a comparison ignore the order of the lines while still counting duplicates.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines of `changed` that differ from `base` (same line count only).
std::vector<std::string> ChangedLines(const std::string& base, const std::string& changed) {
  // Lines are paired by position, so one inserted or removed line yields the single entry "line
  // count N -> M" instead of contents. For base "a\nb" and changed "a\nc", the result is {"c"}.
  const std::vector<std::string> a = Lines(base), b = Lines(changed);
  if (a.size() != b.size()) return {"line count " + std::to_string(a.size()) + " -> " + std::to_string(b.size())};
  std::vector<std::string> differ;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) differ.push_back(b[i]);
  return differ;
}

fs::path Demo(const std::string& name) { return fs::path(PANELCRAFT_SERVER_DIR) / "pnc/lmx" / (name + ".lmx"); }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A home of panelcraft-cli's.
struct Home {
  TempDir dir;
  fs::path Path() const { return dir / "home"; }
  // Every run puts --home before `args`, so successive commands on one Home share its home folder,
  // including a project left open by an earlier command.
  test::CliResult Run(const std::string& args) {
    return test::RunCli(dir / "io", "--home " + Quoted(Path()) + " " + args);
  }
};

TEST(ProjectFolderCli, BothDemonstrationProjectsComeBackExactly) {
  for (const auto& [demo, name] : {std::pair{"DEMOA", "环境监测演示"}, std::pair{"DEMOB", "智能家居演示"}}) {
    SCOPED_TRACE(demo);
    Home home;
    ASSERT_EQ(home.Run("project open " + Quoted(Demo(demo))).code, 0);
    const std::string storeBefore = home.Run("store list").out;
    // The temp folder is snapshotted before the export so the import below can be checked to
    // rebuild it byte for byte.
    const Files filesBefore = Snapshot(home.Path() / "temp");
    const fs::path first = home.dir / "first", second = home.dir / "second";
    test::CliResult r = home.Run("project export " + Quoted(first));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "exported " + std::string(name) + " to " + first.string() + "\n");
    ASSERT_EQ(home.Run("project export " + Quoted(second)).code, 0);
    EXPECT_EQ(Snapshot(second), Snapshot(first));  // the same project, the same bytes

    // The project is closed first because an import into a home with an open project ends with
    // code 1, as the refusal test checks.
    ASSERT_EQ(home.Run("project close --discard").code, 0);
    r = home.Run("project import " + Quoted(first) + " --file " + Quoted(Demo(demo)));
    ASSERT_EQ(r.code, 0) << r.err;
    // The store listing is compared as sorted lines, so only its entries, not their order, must
    // survive the round trip.
    EXPECT_EQ(SortedLines(home.Run("store list").out), SortedLines(storeBefore));
    EXPECT_EQ(Snapshot(home.Path() / "temp"), filesBefore);
  }
}

// Changes page `n`'s statement `from` to `to` through the page console.
void ChangeStatement(Home& home, const fs::path& exported, int n, const std::string& from, const std::string& to) {
  // The page file name pads n to three digits for n below 100: n = 2 gives "002.txt" and n = 14
  // gives "014.txt".
  const std::string file = (exported / "pages" / (std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".txt"));
  const std::string text = ReadFile(file);
  // The first line is the page name and the rest are its statements. If there is no newline, npos
  // + 1 wraps to 0 and the whole text is taken as statements.
  const size_t nameEnd = text.find('\n');
  std::string statements = text.substr(nameEnd + 1);
  const size_t at = statements.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  statements.replace(at, from.size(), to);
  WriteFile(home.dir / "page.txt", statements);
  // The edit goes through "pages store" under the page's existing name, so it changes the home's
  // project while the exported folder stays untouched as the base.
  const test::CliResult r = home.Run("pages store " + std::to_string(n) + " --name '" + text.substr(0, nameEnd) + "' " +
                                     Quoted(home.dir / "page.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
}

// A three-way merge of two changed exports: a file changed on one side is
// taken from it, one changed on both goes through git merge-file.
bool MergeFolders(const fs::path& base, const fs::path& ours, const fs::path& theirs, const fs::path& out) {
  // A file of base missing from either side makes .at throw. The size checks only report a
  // differing count and let the merge go on.
  const Files b = Snapshot(base), o = Snapshot(ours), t = Snapshot(theirs);
  EXPECT_EQ(o.size(), b.size());
  EXPECT_EQ(t.size(), b.size());
  for (const auto& [name, bytes] : b) {
    const fs::path target = out / name;
    // When one side still equals base, the other side's bytes are written. If both are unchanged,
    // theirs equals base, so base comes out.
    if (o.at(name) == bytes || t.at(name) == bytes) {
      WriteFile(target, o.at(name) == bytes ? t.at(name) : o.at(name));
      continue;
    }
    // The shell redirection below creates no folders, so the target's parent is made first.
    fs::create_directories(target.parent_path());
    // With -p, git merge-file prints the result instead of overwriting ours. Its exit status
    // counts the conflicts, so any conflict or error gives a nonzero status.
    const std::string command = "git merge-file -q -p " + Quoted(ours / name) + " " + Quoted(base / name) + " " +
                                Quoted(theirs / name) + " > " + Quoted(target);
    const int status = std::system(command.c_str());
    // A conflicted file ends the merge at once, leaving later files unwritten.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  }
  return true;
}

TEST(ProjectFolderCli, AChangedStatementIsAChangedLineAndChangesApartMerge) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  Home start;
  ASSERT_EQ(start.Run("project open " + Quoted(Demo("DEMOB"))).code, 0);
  const fs::path base = start.dir / "base";
  ASSERT_EQ(start.Run("project export " + Quoted(base)).code, 0);

  // One changes a statement of page 2, then the baud rate.
  Home one;
  ASSERT_EQ(one.Run("project import " + Quoted(base)).code, 0);
  ChangeStatement(one, base, 2, "BPIC(1,20,56,3);", "BPIC(1,24,56,3);");
  const fs::path ours = one.dir / "ours";
  ASSERT_EQ(one.Run("project export " + Quoted(ours)).code, 0);
  const Files baseFiles = Snapshot(base);
  Files oursFiles = Snapshot(ours);
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : baseFiles)
    for (const std::string& line : ChangedLines(bytes, oursFiles[name])) changed.push_back(name + ": " + line);
  // After one changed statement, every exported file except pages/002.txt must match base line for
  // line, and that file may differ only in the edited line.
  EXPECT_EQ(changed, std::vector<std::string>{"pages/002.txt: BPIC(1,24,56,3);"});
  ASSERT_EQ(one.Run("project set BAUD 9600").code, 0);
  // This second export into `ours` must carry both the statement and the baud change, which the
  // merged project's checks below rely on.
  ASSERT_EQ(one.Run("project export " + Quoted(ours)).code, 0);

  // The other changes a statement of page 4 and the setting on the
  // neighbouring line of the baud rate.
  Home other;
  ASSERT_EQ(other.Run("project import " + Quoted(base)).code, 0);
  ChangeStatement(other, base, 4, "MENU(90,60,", "MENU(92,60,");
  ASSERT_EQ(other.Run("store put Fontsize 2").code, 0);
  const fs::path theirs = other.dir / "theirs";
  ASSERT_EQ(other.Run("project export " + Quoted(theirs)).code, 0);

  const fs::path merged = start.dir / "merged";
  // Both sides' edits, including the two settings the comment above places on neighbouring lines,
  // must merge without any git conflict.
  ASSERT_TRUE(MergeFolders(base, ours, theirs, merged));
  Home result;
  test::CliResult r = result.Run("project import " + Quoted(merged));
  ASSERT_EQ(r.code, 0) << r.err;
  // An import without --file reports the project file as the folder path followed by ".lmx".
  EXPECT_NE(r.out.find("(" + merged.string() + ".lmx)"), std::string::npos) << r.out;
  EXPECT_NE(result.Run("pages show 2").out.find("BPIC(1,24,56,3);"), std::string::npos);
  EXPECT_NE(result.Run("pages show 4").out.find("MENU(92,60,"), std::string::npos);
  EXPECT_NE(result.Run("project info").out.find("baud: 9600"), std::string::npos);
  EXPECT_EQ(result.Run("store get Fontsize").out, "2\n");
}

TEST(ProjectFolderCli, ARefusedFolderLeavesNoProjectAndUsage) {
  Home home;
  EXPECT_EQ(home.Run("project export " + Quoted(home.dir / "out")).code, 1);  // no project open
  ASSERT_EQ(home.Run("project open " + Quoted(Demo("DEMOA"))).code, 0);
  const fs::path exported = home.dir / "out";
  // --sources-only leaves the "generated" folder out of the export.
  ASSERT_EQ(home.Run("project export " + Quoted(exported) + " --sources-only").code, 0);
  EXPECT_FALSE(fs::exists(exported / "generated"));
  EXPECT_EQ(home.Run("project import " + Quoted(exported)).code, 1);  // one project at a time
  ASSERT_EQ(home.Run("project close --discard").code, 0);

  // Appending a statement with an emoji gives page 1 a character GBK cannot encode, so the import
  // must be refused.
  WriteFile(exported / "pages/001.txt", ReadFile(exported / "pages/001.txt") + "DS16(0,0,'😀',1);\n");
  const test::CliResult r = home.Run("project import " + Quoted(exported));
  EXPECT_EQ(r.code, 1);
  // The error begins with the offending file's path and a colon.
  EXPECT_NE(r.err.find(exported.string() + "/pages/001.txt:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": a character that GBK cannot hold"), std::string::npos) << r.err;
  // A refused import leaves no project open and writes no prj.ini.key into the home's temp folder.
  EXPECT_NE(home.Run("project info").out.find("no project is open"), std::string::npos);
  EXPECT_FALSE(fs::exists(home.Path() / "temp/prj.ini.key"));

  // Without the folder argument, both commands end with code 2, distinct from the code 1 of a
  // refused run.
  EXPECT_EQ(home.Run("project export").code, 2);
  EXPECT_EQ(home.Run("project import").code, 2);
}

}  // namespace
}  // namespace panelcraft
