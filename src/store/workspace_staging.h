// Puts the files of an unpacked archive into the workspace in one step. The
// files are written into a staging copy of the home's "temp" beside it; on
// Commit the files of the current workspace that the archive does not hold
// are linked (or, where the file system has no links, copied) into the copy,
// and the copy takes the workspace's place. A failure at any point before
// that leaves the workspace as it was; the staging folder is removed when the
// object goes away.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace panelcraft {

class WorkspaceStaging {
 public:
  // `home` holds the workspace "temp"; the staging folder is made beside it.
  explicit WorkspaceStaging(std::filesystem::path home);
  ~WorkspaceStaging();
  WorkspaceStaging(const WorkspaceStaging&) = delete;
  WorkspaceStaging& operator=(const WorkspaceStaging&) = delete;

  // Where the file or folder at `relative` (below "temp", relative to the
  // home) is staged; its folders are created. A failure names the entry.
  Result<std::filesystem::path> Place(const std::filesystem::path& relative, bool folder);

  // Merges the rest of the current workspace into the staged copy and swaps
  // the copy in. Nothing staged: the workspace is left alone.
  Status Commit();
  // Swaps the staged copy in as the whole workspace: nothing of the current
  // one stays. Nothing staged: the workspace is left alone.
  Status CommitReplacing();

 private:
  Status Swap(bool keepCurrent);
  Status MergeCurrent(const std::filesystem::path& from, const std::filesystem::path& to);

  std::filesystem::path home_;
  std::filesystem::path staging_;  // stands for the home: it holds the staged "temp"
};

}  // namespace panelcraft
