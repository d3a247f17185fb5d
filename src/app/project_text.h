// A project as a folder of text files, for version control, and back. The
// folder holds (its README.txt says the same to whoever finds it):
//
//   project.txt    every entry of the project store except the pages of
//                  pages/ and the project file's path, one line each
//                  (EntryLine), sorted by key, an empty line between two
//                  entries so that changes to different entries never touch
//                  neighbouring lines
//   pages/NNN.txt  page NNN (001..128) that has a name or statements
//                  (PageFileText). A page whose texts that file cannot hold
//                  exactly (or that is over its room) stays in project.txt.
//   pictures/      the picture folder "pic" as it is
//   ime/           the input-method texts srf.ini and srf.mb as UTF-8 text
//   generated/     the generated data: fonts, picture data, rom.bin, pymb.bin
//   files/         every other file of the workspace as it is, and an
//                  input-method text that UTF-8 text cannot hold exactly
//   README.txt
//
// Hidden files are never written and never read, so a folder in a git
// working copy keeps its ".git" and ".gitattributes".
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/result.h"
#include "store/project_archive.h"

namespace panelcraft {

class THashTable;

class ProjectFolder {
 public:
  // `home` holds the workspace "temp".
  explicit ProjectFolder(std::filesystem::path home);

  // Writes the workspace, with `store` as its project store, into `dir` (made
  // when missing); `sourcesOnly` leaves generated/ out. The same project
  // gives the same bytes every time. The new files are written beside the
  // old ones first and replace the folder's parts at the end, so a failure
  // while writing leaves an earlier export whole. A folder that holds
  // anything else than hidden files and an export's parts is refused, as is
  // one inside the workspace.
  Status Export(const THashTable& store, const std::filesystem::path& dir, bool sourcesOnly) const;

  // Checks the whole folder first: symbolic links, names that would leave
  // the workspace, special files, unknown files and more bytes than
  // MaxImportBytes (or the free space) are refused as the archive reader
  // refuses them, and every text is read; a refusal names the file, the
  // line where there is one and the reason. Then the workspace is made from
  // it in a staging copy that replaces the whole workspace in one step, so a
  // refused or failed import changes nothing. The store gets `projectFile`
  // as the project file's path; without generated/rom.bin the workspace
  // gets `baseData` as its "rom.bin", as a new project does.
  Status Import(const std::filesystem::path& dir, const std::filesystem::path& projectFile,
                const std::filesystem::path& baseData) const;

  uint64_t MaxImportBytes = kMaxUnpackedBytes;

 private:
  std::filesystem::path home_;
};

}  // namespace panelcraft
