/*
 * Turns a stored archive entry name into a checked "temp/..." name, then into a path on disk, and
 * checks that path against this system's length limits. CheckedEntryName first refuses NUL bytes
 * and drive letters on the stored bytes. It then turns "\" into "/", keeping GBK two-byte
 * characters whole, and rebuilds the name part by part. EntryPath and FitsNameLimits are meant for
 * a name that has passed this check.
 */
#include "store/entry_name.h"

#include <cctype>
#include <climits>

#include "base/files.h"
#include "base/text.h"

namespace panelcraft {

namespace {

// "\" and "/" both separate parts; a GBK two-byte character is copied whole.
std::string WithForwardSlashes(std::string_view name, bool utf8) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // A lead byte at the very end has no second byte, so it falls to the else branch and is copied
    // alone.
    if (!utf8 && IsLeadByte(b) && i + 1 < name.size()) {
      out += name[i];
      out += name[++i];
    } else {
      out += b == '\\' ? '/' : name[i];
    }
  }
  return out;
}

bool StartsWithDriveLetter(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

}  // namespace

std::string CheckedEntryName(std::string_view storedName, bool utf8) {
  // Both tests run on the stored bytes, before any separator is converted.
  if (storedName.find('\0') != std::string_view::npos || StartsWithDriveLetter(storedName)) return {};
  const std::string name = WithForwardSlashes(storedName, utf8);
  // A name shorter than five bytes never compares equal, so "temp" alone or an empty name is
  // refused; "temp\a" passes as "temp/a".
  if (name.compare(0, 5, "temp/") != 0) return {};
  std::string checked = "temp";
  size_t pos = 5;
  while (pos <= name.size()) {
    size_t end = name.find('/', pos);
    if (end == std::string::npos) end = name.size();
    const std::string_view part = std::string_view(name).substr(pos, end - pos);
    if (part == "..") return {};
    if (!part.empty() && part != ".") {
      checked += '/';
      checked += part;
    }
    pos = end + 1;
  }
  if (name.back() == '/') checked += '/';
  return checked;
}

fs::path EntryPath(const std::string& checkedName, bool utf8) {
  // The name already has "/" separators only, so the conversion of a GBK
  // name may not look for "\" again.
  return fs::path(utf8 ? checkedName : GbkToUtf8(checkedName));
}

Status FitsNameLimits(const fs::path& relative) {
  const std::string whole = relative.native();
  // PATH_MAX counts the terminating NUL, so a name of PATH_MAX bytes is already too long.
  if (whole.size() >= PATH_MAX)
    return Status::Failure("the entry name is longer than this system allows (" + std::to_string(whole.size()) +
                           " bytes, at most " + std::to_string(PATH_MAX - 1) + ")");
  // Iterating a relative path yields each of its parts in turn.
  for (const auto& part : relative) {
    if (part.native().size() > NAME_MAX)
      return Status::Failure("a part of the entry name is longer than this system allows (" +
                             std::to_string(part.native().size()) + " bytes, at most " + std::to_string(NAME_MAX) +
                             ")");
  }
  return Status::Success();
}

}  // namespace panelcraft
