// Tmakeprjfile: the project file, a ZIP archive of the workspace "temp/".
// Entries are named "temp/..." relative to the program's home; names are GBK
// without the UTF-8 flag (UTF-8 with the flag only for a name that has no GBK
// form), so archives travel between this program and the Windows tool.
// Nothing here shows a message: failures come back as a Status whose message
// the caller shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace panelcraft {

// The largest total size of the files that a project brings into the
// workspace, unless a caller sets a smaller one.
inline constexpr uint64_t kMaxUnpackedBytes = uint64_t{4} << 30;

// Success when files of `total` bytes from `source` fit the workspace: no more
// than `maximum` and than the free space of `home`; else the reason, naming
// `source`.
Status FitsUnpackRoom(uint64_t total, uint64_t maximum, const std::filesystem::path& home,
                      const std::filesystem::path& source);

class Tmakeprjfile {
 public:
  // `home` is the folder that holds the workspace "temp".
  explicit Tmakeprjfile(std::filesystem::path home);

  // Writes an archive of every file below "temp/" (hidden files left out; a
  // symbolic link to a file is stored with the content of that file),
  // deflated at level 6, to a temporary file beside `path` that then
  // replaces `path`: a failed pack keeps the old file. The target itself and
  // its temporary files are left out when they lie in the workspace. Files
  // are read in pieces, never whole. A failure names the file and the reason.
  Status Pack(const std::filesystem::path& path);

  // Checks every entry first, then extracts all of them over the workspace:
  // files the archive holds replace the workspace's, the others stay. An
  // entry outside "temp\" (or climbing out of it, or a symbolic link) fails
  // with RefusedArchiveText() before anything is written. Entries are
  // streamed into a staging copy of the workspace that takes its place only
  // when every entry was read whole, so a damaged archive changes nothing.
  // An archive whose entries would take more than MaxUnpackedBytes or more
  // than the free space is refused before anything is written. An archive
  // without entries is accepted and changes nothing.
  Status Unpack(const std::filesystem::path& path);

  // Adds every file below `folder` (relative to the home, e.g. "temp/") to
  // Files, in name order, subfolders where they are met. A folder that cannot
  // be listed, or a symbolic link to a folder or to nothing, is a failure
  // naming it (a pack never leaves a file out silently).
  Status CollectFiles(const std::filesystem::path& folder);

  // Paths relative to the home ("temp/...") of the files to pack.
  std::vector<std::filesystem::path> Files;

  // The largest total size of the entries of an archive that Unpack accepts.
  uint64_t MaxUnpackedBytes = kMaxUnpackedBytes;

 private:
  bool IsPackTarget(const std::filesystem::path& file) const;

  std::filesystem::path home_;
  std::filesystem::path target_;  // the archive being packed, left out of Files
};

// The message of an archive refused because an entry lies outside the
// workspace: "文件格式不对".
std::string RefusedArchiveText();

}  // namespace panelcraft
