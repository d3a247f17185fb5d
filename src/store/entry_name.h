// The names of project archive entries: the check that keeps every entry
// below the workspace "temp", and the length limits of names on this system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace panelcraft {

// The checked form of a stored entry name: "temp/..." with "/" separators
// (bytes as stored otherwise; a trailing "/" kept for a folder entry), or
// empty when the name is refused: not below "temp", with a ".." part, a NUL
// byte or a drive letter ("C:" at the start). A GBK name (`utf8` false) is
// walked character by character, so that the second byte of a character such
// as 0xD5 0x5C is never read as a "\" separator; in a UTF-8 name every 0x5C is
// one.
std::string CheckedEntryName(std::string_view storedName, bool utf8);

// The path on disk (relative to the home) of a checked entry name.
std::filesystem::path EntryPath(const std::string& checkedName, bool utf8);

// Success when a path relative to the home fits the system's limits on the
// length of a name and of a whole path; otherwise the reason.
Status FitsNameLimits(const std::filesystem::path& relative);

}  // namespace panelcraft
