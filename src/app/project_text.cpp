// ProjectFolder::Export; the import is in project_text_import.cpp.
#include "app/project_text.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/project_text_layout.h"
#include "app/text_form.h"
#include "base/files.h"
#include "pages/page_console.h"
#include "pages/page_list.h"
#include "pages/statement_lines.h"
#include "store/hash_table.h"
#include "store/workspace_keys.h"

namespace panelcraft {

using namespace project_text;

namespace {

// Written into every export, so any change here changes the bytes of every exported folder.
constexpr std::string_view kReadme =
    "A Panelcraft project as a folder of text files, written by \"panelcraft-cli project export\"\n"
    "(or the program's file menu) and made into a project again by \"panelcraft-cli project import\".\n"
    "Text files are UTF-8; the project keeps its texts in GBK, and the import refuses a\n"
    "character that GBK cannot hold.\n"
    "\n"
    "project.txt    every setting of the project (parameters, font settings, ...) except the\n"
    "               pages below: KEY=VALUE, sorted by key, an empty line between entries. A\n"
    "               value keeps the line breaks of the project's store as #~@A (CR) and #~@B\n"
    "               (LF). A line starting with \"\\\" is escaped: \"\\\\\" is a backslash and\n"
    "               \"\\xHH\" a byte (bytes that UTF-8 cannot hold, \"=\" in a key). The project\n"
    "               file's own path is not kept: the import sets it.\n"
    "pages/NNN.txt  page NNN (001..128) that has a name or statements: the name on the first\n"
    "               line, then the statements as the page console stores them, one a line.\n"
    "               A page that such a file cannot hold exactly stays in project.txt.\n"
    "pictures/      the project's pictures (JPEG and GIF files) as they are.\n"
    "ime/           the input-method texts: srf.ini (the key layout) and srf.mb (the code table).\n"
    "generated/     data made from the above: the fonts (mini.idx, mini.sbin, hz*.sbin), the\n"
    "               picture data (pic.idx, pic.sbin), the base image rom.bin and the\n"
    "               input-method table pymb.bin, kept so that the project opens the same on a\n"
    "               machine without the same fonts. \"project export --sources-only\" leaves it\n"
    "               out; then make it again with \"fonts generate\", \"pictures generate\" and\n"
    "               \"ime build\".\n"
    "files/         any other file of the project, as it is.\n";

// A hidden folder in `dir`, unique to this process.
fs::path StagingFolder(const fs::path& dir) {
  // The process id combined with a per-process counter keeps two exports into one `dir` from
  // sharing a staging folder. The leading dot makes the folder hidden, so CheckTarget and the
  // import skip it.
  static std::atomic<unsigned> counter{0};
  return dir / (".export-" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}

// rfind with position 0 only tests the first character, so ".git" counts as hidden and "a.txt"
// does not.
bool IsHidden(const fs::path& name) { return name.native().rfind('.', 0) == 0; }

// Whether `inner` is `outer` or lies below it, with links resolved.
bool LiesWithin(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(fs::absolute(inner), ec);
  const fs::path b = fs::weakly_canonical(fs::absolute(outer), ec);
  // Path elements are compared whole, so inner "/h/temp/x" lies within "/h/temp" while
  // "/h/temporary" does not.
  auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

Status CheckTarget(const fs::path& dir, const fs::path& workspace) {
  const auto refused = [&](const std::string& reason) {
    return Status::Failure(FileErrorText("cannot export to", dir, reason));
  };
  if (LiesWithin(dir, workspace)) return refused("it lies in the workspace");
  std::error_code ec;
  // A missing target is accepted because Export creates it. Using symlink_status means a dangling
  // link counts as existing, and status then follows it and finds no folder.
  if (!fs::exists(fs::symlink_status(dir, ec))) return Status::Success();
  if (!fs::is_directory(fs::status(dir, ec))) return refused("it is not a folder");
  // One unknown, non-hidden name refuses the whole target, so an export never replaces files it
  // did not write.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path name = it->path().filename();
    if (!IsHidden(name) && !IsOneOf(kParts, name.native()))
      return refused("it holds " + TextFromPath(name) +
                     ", which is no part of an exported project (choose an empty folder or an earlier export)");
  }
  // ec here comes from listing, not from the check above.
  if (ec) return Status::Failure(FileErrorText("cannot list", dir, ec.message()));
  return Status::Success();
}

Status WriteText(const fs::path& file, std::string_view text) {
  std::error_code ec;
  // A parent that cannot be made is reported by SaveFileReplacing when it fails to write.
  fs::create_directories(file.parent_path(), ec);
  return SaveFileReplacing(file, text);
}

Status CopyInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // The copy is skipped when the folders cannot be made, and either error is reported under the
  // target's name.
  if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return Status::Failure(FileErrorText("cannot write", to, ec.message()));
  return Status::Success();
}

// project.txt and pages/ from the store.
Status WriteStore(const THashTable& store, const fs::path& out) {
  // Indices are gathered per key so that onlyOne can leave out any page whose name or content key
  // appears more than once.
  std::unordered_map<std::string_view, std::vector<size_t>> where;
  for (size_t i = 0; i < store.Count(); ++i) where[store.Keys[i]].push_back(i);
  const auto onlyOne = [&](const std::string& key) -> std::optional<size_t> {
    const auto it = where.find(key);
    if (it == where.end() || it->second.size() != 1) return std::nullopt;
    return it->second.front();
  };
  // The baud index decides each page's byte limit, as it does on import.
  const int32_t baud = store.IntValue(kKeyBaudIndex);
  std::vector<bool> inPageFile(store.Count(), false);
  for (int n = 1; n <= PageList::PageCount; ++n) {
    const auto nameAt = onlyOne(PageNameKey(n));
    const auto contentAt = onlyOne(PageContentKey(n));
    // A page goes to its own file only when both of its keys occur exactly once.
    if (!nameAt || !contentAt) continue;
    const std::string name = THashTable::Unescape(store.Values[*nameAt]);
    const std::string statements = THashTable::Unescape(store.Values[*contentAt]);
    // A page is skipped when it is empty, when escaping its unescaped texts does not give back the
    // stored bytes, or when it is over its byte limit. It then stays in project.txt, so an import
    // restores it exactly.
    if ((name.empty() && statements.empty()) || THashTable::Escape(name) != store.Values[*nameAt] ||
        THashTable::Escape(statements) != store.Values[*contentAt] ||
        static_cast<int64_t>(WithoutLineBreaks(statements).size()) > PageByteLimit(n, baud))
      continue;
    const auto text = PageFileText(name, statements);
    // An empty result means the page file cannot hold these texts, and the page falls back to
    // project.txt.
    if (!text) continue;
    if (Status written = WriteText(out / kPagesFolder / PageFileName(n), *text); !written) return written;
    // Both entries are marked so the loop below leaves them out of project.txt.
    inPageFile[*nameAt] = inPageFile[*contentAt] = true;
  }
  std::vector<std::string> lines;
  // Key order makes project.txt the same for the same store. The project file's path is left out
  // because the import sets it.
  for (const size_t i : OrderByKey(store))
    if (!inPageFile[i] && store.Keys[i] != kKeyProjectFile) lines.push_back(EntryLine(store.Keys[i], store.Values[i]));
  return WriteText(out / kEntriesFile, EntriesFileText(lines));
}

// Writes a workspace file (`relative` to "temp") where it goes in the
// folder: none for the store's files and, with `sourcesOnly`, the generated
// data. An input-method text goes to ime/ as text when that holds it exactly,
// else to files/ as it is.
Status WriteWorkspaceFile(const fs::path& file, const fs::path& relative, const fs::path& out, bool sourcesOnly) {
  const std::string first = relative.begin()->native();
  // single is true for a file lying directly in "temp".
  const bool single = std::next(relative.begin()) == relative.end();
  if (single && IsOneOf(kStoreFiles, first)) return Status::Success();
  if (single && IsOneOf(kGeneratedFiles, first))
    return sourcesOnly ? Status::Success() : CopyInto(file, out / kGeneratedFolder / relative);
  // The leading "pic" is dropped: "pic/a/b.jpg" becomes pictures/a/b.jpg.
  if (!single && first == kPicFolder) return CopyInto(file, out / kPicturesFolder / relative.lexically_relative(first));
  if (single && IsOneOf(kImeTexts, first)) {
    Result<std::string> bytes = LoadFileBytes(file);
    if (!bytes) return bytes.Outcome();
    // When LfText cannot hold the bytes exactly, it gives nothing and the file falls through to
    // files/ unchanged.
    if (const auto text = LfText(*bytes)) return WriteText(out / kImeFolder / relative, *text);
  }
  return CopyInto(file, out / kFilesFolder / relative);
}

// Puts the parts written into `staging` in place of those of `dir`.
Status ReplaceParts(const fs::path& dir, const fs::path& staging) {
  // Each part of `dir` is removed before the staged one is moved in. A part the staging lacks,
  // such as generated/ with sourcesOnly, is left removed, so an earlier export's copy goes away.
  for (const std::string_view part : kParts) {
    const fs::path old = dir / part;
    const fs::path made = staging / part;
    std::error_code ec, none;
    // symlink_status lets a link in `dir` be removed itself rather than followed.
    if (fs::is_directory(fs::symlink_status(old, none)))
      DeleteFolder(old);
    else
      fs::remove(old, ec);
    // ec comes only from remove and rename; DeleteFolder's outcome is not checked.
    if (!ec && fs::exists(fs::symlink_status(made, none))) fs::rename(made, old, ec);
    if (ec) return Status::Failure(FileErrorText("cannot write", old, ec.message()));
  }
  return Status::Success();
}

}  // namespace

ProjectFolder::ProjectFolder(fs::path home) : home_(std::move(home)) {}

Status ProjectFolder::Export(const THashTable& store, const fs::path& dir, bool sourcesOnly) const {
  if (Status target = CheckTarget(dir, home_ / "temp"); !target) return target;
  Tmakeprjfile workspace(home_);
  // CollectFiles fills workspace.Files with paths relative to the home, each starting with "temp".
  if (Status listed = workspace.CollectFiles("temp"); !listed) return listed;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Status::Failure(FileErrorText("cannot make", dir, ec.message()));
  // The staging folder lies inside `dir`, so ReplaceParts only renames within that folder.
  const fs::path staging = StagingFolder(dir);
  Status written = WriteText(staging / kReadmeFile, kReadme);
  if (written) written = WriteStore(store, staging);
  for (const fs::path& file : workspace.Files) {
    // After the first failure no more files are written, and the steps below are skipped.
    if (!written) break;
    written = WriteWorkspaceFile(home_ / file, file.lexically_relative("temp"), staging, sourcesOnly);
  }
  if (written) written = ReplaceParts(dir, staging);
  // The staging folder is deleted whether the export succeeded or not.
  DeleteFolder(staging);
  return written;
}

}  // namespace panelcraft
