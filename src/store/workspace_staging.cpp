/*
 * Stages an unpacked archive's files in a hidden folder beside the home, then swaps the staged
 * "temp" in for the workspace's. Place creates the folders for each staged entry. Swap, reached
 * through Commit or CommitReplacing, either moves the staged folder in directly or, for Commit,
 * first fills it through MergeCurrent with links or copies of the workspace entries the archive
 * lacks. It then swaps by two renames. The destructor deletes the staging folder along with
 * anything left unswapped.
 */
#include "store/workspace_staging.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "base/files.h"

namespace panelcraft {

namespace {

// A hidden folder name beside the workspace, unique to this process.
fs::path UniqueSibling(const fs::path& home, const std::string& what) {
  // The process id plus a per-process counter gives two stagings in one process, or a staging and
  // a replaced folder, different names.
  static std::atomic<unsigned> counter{0};
  return home / ("." + what + "-" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}

// Puts a file (or link) of the current workspace into the staged copy: as a
// second link to the same file where the file system allows it, else a copy.
Status Keep(const fs::directory_entry& entry, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(entry.path(), to, ec);  // a symbolic link is linked, not followed
  // A hard link shares the file's data and copies nothing; when linking fails (another device, or
  // a file system without hard links) the entry is copied instead.
  if (!ec) return Status::Success();
  ec.clear();
  // Only symbolic links and regular files are copied; any other kind of entry fails with
  // operation_not_supported.
  if (entry.is_symlink(ec))
    fs::copy_symlink(entry.path(), to, ec);
  else if (entry.is_regular_file(ec))
    fs::copy_file(entry.path(), to, ec);
  else
    ec = std::make_error_code(std::errc::operation_not_supported);
  if (ec) return Status::Failure(FileErrorText("cannot keep", entry.path(), ec.message()));
  return Status::Success();
}

}  // namespace

WorkspaceStaging::WorkspaceStaging(fs::path home) : home_(std::move(home)), staging_(UniqueSibling(home_, "unpack")) {}

WorkspaceStaging::~WorkspaceStaging() { DeleteFolder(staging_); }

Result<fs::path> WorkspaceStaging::Place(const fs::path& relative, bool folder) {
  // Example: relative "temp/a/b.bin" with folder false creates staging_/temp/a and returns
  // staging_/temp/a/b.bin.
  const fs::path target = staging_ / relative;
  std::error_code ec;
  fs::create_directories(folder ? target : target.parent_path(), ec);
  if (ec) return Result<fs::path>::Failure(FileErrorText("cannot unpack", relative, ec.message()));
  return target;
}

Status WorkspaceStaging::MergeCurrent(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // An iterator error ends the loop and is reported after it; a failed entry returns at once,
  // leaving the staged copy partly merged but the workspace untouched.
  for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const fs::path target = to / entry.path().filename();
    std::error_code statusError;
    // Neither status follows a link: a link in the workspace is never a folder here.
    const bool mineIsFolder = fs::is_directory(entry.symlink_status(statusError));
    const fs::file_status staged = fs::symlink_status(target, statusError);
    Status kept;
    // When nothing is staged under this name, the workspace's entry is kept; a folder is created
    // with the same attributes and then merged into.
    if (!fs::exists(staged)) {
      if (!mineIsFolder) {
        kept = Keep(entry, target);
      } else if (fs::create_directory(target, entry.path(), statusError); statusError) {
        kept = Status::Failure(FileErrorText("cannot unpack", target, statusError.message()));
      } else {
        kept = MergeCurrent(entry.path(), target);
      }
    } else if (mineIsFolder && fs::is_directory(staged)) {
      kept = MergeCurrent(entry.path(), target);
    } else if (!mineIsFolder && fs::is_regular_file(staged)) {
      continue;  // the archive's file replaces the workspace's
    } else {
      kept = Status::Failure(
          FileErrorText("cannot unpack", target.lexically_relative(staging_),
                        mineIsFolder ? "the workspace holds a folder where the archive has a file"
                                     : "the workspace holds a file or a symbolic link where the archive has a folder"));
    }
    if (!kept) return kept;
  }
  if (ec) return Status::Failure(FileErrorText("cannot read", from, ec.message()));
  return Status::Success();
}

Status WorkspaceStaging::Commit() { return Swap(true); }

Status WorkspaceStaging::CommitReplacing() { return Swap(false); }

Status WorkspaceStaging::Swap(bool keepCurrent) {
  const fs::path staged = staging_ / "temp";
  const fs::path workspace = home_ / "temp";
  std::error_code ec;
  // When there is no staged "temp", the archive held nothing under it, and both commits leave
  // everything as it is.
  if (!fs::exists(fs::symlink_status(staged, ec))) return Status::Success();
  const fs::file_status current = fs::symlink_status(workspace, ec);
  // When the workspace has no "temp" yet, one rename moves the staged folder in, and Commit needs
  // no merge.
  if (!fs::exists(current)) {
    fs::rename(staged, workspace, ec);
    if (ec) return Status::Failure(FileErrorText("cannot write", workspace, ec.message()));
    return Status::Success();
  }
  if (!fs::is_directory(current))
    return Status::Failure(FileErrorText("cannot unpack into", workspace, "it is not a folder (a symbolic link?)"));
  // The merge runs before any rename, so a failed merge leaves the workspace in place.
  if (keepCurrent)
    if (Status merged = MergeCurrent(workspace, staged); !merged) return merged;
  // Two renames; should the second fail, the first is undone.
  const fs::path replaced = UniqueSibling(home_, "replaced");
  fs::rename(workspace, replaced, ec);
  if (ec) return Status::Failure(FileErrorText("cannot replace", workspace, ec.message()));
  fs::rename(staged, workspace, ec);
  if (ec) {
    std::error_code undo;
    fs::rename(replaced, workspace, undo);
    return Status::Failure(FileErrorText("cannot replace", workspace, ec.message()));
  }
  // The old workspace is deleted only after both renames have succeeded.
  DeleteFolder(replaced);
  return Status::Success();
}

}  // namespace panelcraft
