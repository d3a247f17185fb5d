// ProjectFolder::Import: the folder is read and checked whole (ScanFolder,
// ReadStore, ReadTexts) before anything goes into the staging copy of the
// workspace.
#include <algorithm>
#include <map>
#include <vector>

#include "app/project_text.h"
#include "app/project_text_layout.h"
#include "app/text_form.h"
#include "base/files.h"
#include "base/text.h"
#include "pages/page_console.h"
#include "pages/page_list.h"
#include "store/entry_name.h"
#include "store/hash_table.h"
#include "store/workspace_keys.h"
#include "store/workspace_staging.h"

namespace panelcraft {

using namespace project_text;

namespace {

// No text of a project comes near this; a larger file is not read.
constexpr uint64_t kTextLimit = uint64_t{16} << 20;

// Every refusal starts with the offending file's path.
Status Refused(const fs::path& file, std::string_view reason) {
  return Status::Failure(TextFromPath(file) + ": " + std::string(reason));
}
// A hostile file, refused with the archive reader's words.
Status Hostile(const fs::path& file, std::string_view reason) {
  // The reason is put in brackets after the text the archive reader uses for a refused archive.
  return Refused(file, RefusedArchiveText() + " (" + std::string(reason) + ")");
}

// What the folder holds, by kind. Paths are in the folder; targets are
// relative to the home ("temp/...").
struct Plan {
  // Stays empty until project.txt is found at the top, and Scan refuses a folder without it.
  fs::path Entries;                     // project.txt
  // Keyed by number, so pages are read and added in ascending order.
  std::map<int, fs::path> Pages;        // by page number
  // Keyed by target, so two files that would become the same workspace file can be found.
  std::map<fs::path, fs::path> Copies;  // target -> file, copied as they are
  std::map<fs::path, fs::path> Texts;   // target -> file, input-method texts
  // The sum of all file sizes, held at UINT64_MAX instead of wrapping.
  uint64_t Bytes = 0;
};

// The page number of a name in pages/ ("007.txt"), 0 for another name; -1
// for digits out of 1..128.
int PageNumberOf(const std::string& name) {
  constexpr std::string_view kExtension = ".txt";
  // A name no longer than ".txt" fails this test, so ".txt" itself gives 0.
  if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return 0;
  const std::string digits = name.substr(0, name.size() - kExtension.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  // More than four digits gives -1 before stoi, so a long run of digits cannot overflow it.
  // "007.txt" and "7.txt" both give 7, "000.txt" gives -1 and "a.txt" gives 0.
  const int n = digits.size() > 4 ? -1 : std::stoi(digits);
  return n >= 1 && n <= PageList::PageCount ? n : -1;
}

class Scanner {
 public:
  explicit Scanner(fs::path dir) : dir_(std::move(dir)) {}

  Result<Plan> Scan() {
    std::error_code ec;
    // The top folder itself must be a folder; the Walk below refuses any link found inside it.
    if (!fs::is_directory(fs::status(dir_, ec))) return Refused(dir_, "not a folder");
    if (Status walked = Walk(dir_, {}); !walked) return walked;
    if (plan_.Entries.empty())
      return Refused(dir_, "no " + std::string(kEntriesFile) + ": not a folder that a project was exported to");
    return std::move(plan_);
  }

 private:
  Status Walk(const fs::path& folder, const fs::path& relative) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // Entries are gathered first, then sorted, so files are taken in a fixed order and a refusal
    // names the same file every time.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      entries.push_back(*it);
    if (ec) return Status::Failure(FileErrorText("cannot list", folder, ec.message()));
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
      const fs::path name = entry.path().filename();
      if (name.native().rfind('.', 0) == 0) continue;  // hidden: never read, as never written
      const fs::file_status status = entry.symlink_status(ec);
      Status taken;
      // Links are refused before any other test, so nothing is reached through one.
      if (fs::is_symlink(status))
        taken = Hostile(entry.path(), "a symbolic link");
      else if (fs::is_directory(status))
        taken = Walk(entry.path(), relative / name);
      else if (fs::is_regular_file(status))
        taken = Take(entry.path(), relative / name, entry.file_size(ec));
      else
        taken = Hostile(entry.path(), "neither a file nor a folder");
      if (!taken) return taken;
    }
    return Status::Success();
  }

  // One file of the folder, by where it lies.
  Status Take(const fs::path& file, const fs::path& relative, uint64_t size) {
    // For example, with Bytes at UINT64_MAX - 10, a file of 20 bytes sets Bytes to UINT64_MAX, and
    // FitsUnpackRoom then sees a folder that is too large rather than a small wrapped sum.
    plan_.Bytes = size > UINT64_MAX - plan_.Bytes ? UINT64_MAX : plan_.Bytes + size;
    std::vector<std::string> parts;
    // The first element is the top folder, or the file name for a file at the top.
    for (const fs::path& part : relative) parts.push_back(part.native());
    const std::string& top = parts.front();
    const fs::path rest = relative.lexically_relative(top);
    const auto unknown = [&] {
      return Refused(file, "no part of an exported project (" + std::string(kReadmeFile) + " lists them)");
    };
    // Root files, pages and input-method texts are the files read whole into memory, so only they
    // are held to kTextLimit (16 MiB).
    const bool isText = parts.size() == 1 || top == kPagesFolder || top == kImeFolder;
    if (isText && size > kTextLimit)
      return Refused(file, "larger than a text of a project can be (" + std::to_string(kTextLimit) + " bytes)");
    if (parts.size() == 1) {
      if (top == kEntriesFile) plan_.Entries = file;
      // README.txt is accepted but never read; every other file at the top is refused.
      return top == kEntriesFile || top == kReadmeFile ? Status::Success() : unknown();
    }
    // Only a file directly in pages/ is a page; anything deeper falls through to unknown.
    if (top == kPagesFolder && parts.size() == 2) return TakePage(file, parts[1]);
    // pictures/a/b.jpg becomes the target "pic/a/b.jpg".
    if (top == kPicturesFolder) return Target(file, fs::path(kPicFolder) / rest, plan_.Copies);
    if (top == kImeFolder && parts.size() == 2 && IsOneOf(kImeTexts, parts[1])) return Target(file, rest, plan_.Texts);
    if (top == kGeneratedFolder && parts.size() == 2 && IsOneOf(kGeneratedFiles, parts[1]))
      return Target(file, rest, plan_.Copies);
    if (top == kFilesFolder) return TakeOwnFile(file, rest);
    return unknown();
  }

  // A file of files/: anything that another part of the folder stands for
  // is refused there.
  Status TakeOwnFile(const fs::path& file, const fs::path& rest) {
    const std::string first = rest.begin()->native();
    const bool single = std::next(rest.begin()) == rest.end();
    // The same split as the export's WriteWorkspaceFile: a file in files/ that another part stands
    // for is refused. An input-method text kept as-is in files/ is still accepted.
    if (single && IsOneOf(kStoreFiles, first))
      return Refused(file, "the project store is made from " + std::string(kEntriesFile) + " and " +
                               std::string(kPagesFolder) + "/");
    if (single && IsOneOf(kGeneratedFiles, first))
      return Refused(file, "generated data belongs in " + std::string(kGeneratedFolder) + "/");
    if (!single && first == kPicFolder)
      return Refused(file, "pictures belong in " + std::string(kPicturesFolder) + "/");
    return Target(file, rest, plan_.Copies);
  }

  Status TakePage(const fs::path& file, const std::string& name) {
    const int n = PageNumberOf(name);
    if (n == 0) return Refused(file, "no part of an exported project (pages are named 001.txt .. 128.txt)");
    if (n < 0) return Refused(file, "page number out of range (1.." + std::to_string(PageList::PageCount) + ")");
    // emplace keeps the first file for a number, so "007.txt" and "7.txt" together are refused as
    // the same page.
    const auto [at, added] = plan_.Pages.emplace(n, file);
    if (!added) return Refused(file, "page " + std::to_string(n) + " is also in " + TextFromPath(at->second));
    return Status::Success();
  }

  // A file that becomes the workspace's "temp/<target>": its name must stay
  // below the workspace as the archive reader checks names, and no other
  // file may become the same one.
  Status Target(const fs::path& file, const fs::path& target, std::map<fs::path, fs::path>& kind) {
    const std::string name = (fs::path("temp") / target).generic_string();
    // The name is checked with its "temp/" prefix, and any name that CheckedEntryName would change
    // is refused.
    if (CheckedEntryName(name, true) != name) return Hostile(file, "a name that leaves the folder");
    if (Status fits = FitsNameLimits(fs::path(name)); !fits) return Hostile(file, fits.Message());
    // Both maps are searched, so a target named once in ime/ and once in files/ is refused
    // whichever kind it falls under.
    for (const auto* other : {&plan_.Copies, &plan_.Texts})
      if (const auto it = other->find(target); it != other->end())
        return Refused(file, "the same file as " + TextFromPath(it->second));
    kind.emplace(target, file);
    return Status::Success();
  }

  fs::path dir_;
  Plan plan_;
};

// A text's failure "LINE: reason" with the file in front.
Status InFile(const fs::path& file, const Status& fault) {
  // The fault's message begins with its line number, giving "path:LINE: reason".
  return Status::Failure(TextFromPath(file) + ":" + fault.Message());
}

// The store from project.txt and pages/, sorted by key as the export
// writes it (entries of one key keep their order).
Result<THashTable> ReadStore(const Plan& plan, const fs::path& projectFile) {
  Result<std::string> text = LoadFileBytes(plan.Entries);
  if (!text) return text.Outcome();
  Result<std::vector<EntryText>> parsed = ParseEntriesFile(*text);
  if (!parsed) return InFile(plan.Entries, parsed.Outcome());
  THashTable store;
  const auto add = [&](std::string key, std::string stored) {
    store.Keys.push_back(std::move(key));
    store.Values.push_back(std::move(stored));
  };
  for (EntryText& entry : *parsed) {
    const auto fault = [&](const std::string& reason) {
      return InFile(plan.Entries, Status::Failure(std::to_string(entry.Line) + ": " + reason));
    };
    // The path is set at the end of ReadStore from `projectFile`, so a folder cannot supply its
    // own.
    if (entry.Key == kKeyProjectFile)
      return fault("the project file's path is not kept in the folder: the import sets it");
    // A page's keys may come from project.txt or from its page file, never from both.
    for (const auto& [n, file] : plan.Pages)
      if (entry.Key == PageNameKey(n) || entry.Key == PageContentKey(n))
        return fault("page " + std::to_string(n) + " is also in " + TextFromPath(file));
    add(std::move(entry.Key), std::move(entry.Stored));
  }
  // The baud index comes from project.txt's entries, read before any page, so each page is held to
  // the same limit the export used.
  const int32_t baud = store.IntValue(kKeyBaudIndex);
  for (const auto& [n, file] : plan.Pages) {
    Result<std::string> pageText = LoadFileBytes(file);
    if (!pageText) return pageText.Outcome();
    // ParsePageFile refuses a page over its limit, naming the line.
    Result<PageText> page = ParsePageFile(*pageText, PageByteLimit(n, baud));
    if (!page) return InFile(file, page.Outcome());
    // The texts are stored escaped, the form the export compared against when it wrote the page
    // file.
    add(PageNameKey(n), THashTable::Escape(page->Name));
    add(PageContentKey(n), THashTable::Escape(page->Statements));
  }
  // Added last, then placed among the others by the key sort below.
  add(std::string(kKeyProjectFile), StoredPathText(projectFile));
  THashTable sorted;
  for (const size_t i : OrderByKey(store)) {
    sorted.Keys.push_back(std::move(store.Keys[i]));
    sorted.Values.push_back(std::move(store.Values[i]));
  }
  return sorted;
}

// The input-method texts as the workspace keeps them, by target.
Result<std::map<fs::path, std::string>> ReadTexts(const Plan& plan) {
  std::map<fs::path, std::string> texts;
  for (const auto& [target, file] : plan.Texts) {
    Result<std::string> text = LoadFileBytes(file);
    if (!text) return text.Outcome();
    // CrLfText gives back the workspace's line breaks; a text it cannot turn back fails with its
    // line.
    Result<std::string> bytes = CrLfText(*text);
    if (!bytes) return InFile(file, bytes.Outcome());
    texts.emplace(target, std::move(*bytes));
  }
  return texts;
}

Status CopyTo(const fs::path& from, const Result<fs::path>& to) {
  // Taking the Result lets a failed Place pass straight through as the copy's failure.
  if (!to) return to.Outcome();
  std::error_code ec;
  fs::copy_file(from, *to, fs::copy_options::overwrite_existing, ec);
  if (ec) return Status::Failure(FileErrorText("cannot copy", from, ec.message()));
  return Status::Success();
}

}  // namespace

Status ProjectFolder::Import(const fs::path& dir, const fs::path& projectFile, const fs::path& baseData) const {
  // The scan and every read happen before the staging is made, so a refusal touches nothing on
  // disk.
  Result<Plan> plan = Scanner(dir).Scan();
  if (!plan) return plan.Outcome();
  // The folder's byte total is held against MaxImportBytes and the free space before any copy.
  if (Status fits = FitsUnpackRoom(plan->Bytes, MaxImportBytes, home_, dir); !fits) return fits;
  Result<THashTable> store = ReadStore(*plan, projectFile);
  if (!store) return store.Outcome();
  Result<std::map<fs::path, std::string>> texts = ReadTexts(*plan);
  if (!texts) return texts.Outcome();

  WorkspaceStaging staging(home_);
  const fs::path workspace = "temp";
  // The staged picture folder's parent is the staged "temp", which becomes the store's folder.
  Result<fs::path> pictures = staging.Place(workspace / kPicFolder, true);
  if (!pictures) return pictures.Outcome();
  store->Folder = pictures->parent_path();
  // The store is written into the staged workspace under kProjectStoreStem.
  if (Status saved = store->SaveTo(kProjectStoreStem); !saved) return saved;
  for (const auto& [target, file] : plan->Copies)
    if (Status copied = CopyTo(file, staging.Place(workspace / target, false)); !copied) return copied;
  for (const auto& [target, bytes] : *texts) {
    Result<fs::path> to = staging.Place(workspace / target, false);
    if (!to) return to.Outcome();
    if (Status written = SaveFileReplacing(*to, bytes); !written) return written;
  }
  // Without generated/rom.bin, the base data becomes rom.bin only when its size can be read, as in
  // PrepareNewProject.
  if (!plan->Copies.count("rom.bin") && FileSizeOrMinusOne(baseData) >= 0)
    if (Status copied = CopyTo(baseData, staging.Place(workspace / "rom.bin", false)); !copied) return copied;
  // Only this step puts the staged workspace in place of "temp"; every earlier return leaves the
  // workspace as it was.
  return staging.CommitReplacing();
}

}  // namespace panelcraft
