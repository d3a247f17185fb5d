// THashTable: the ordered key-value store behind every project setting and
// page. Keys keep their insertion order, which is also the line order of the
// two files "<stem>.key" and "<stem>.val" in the store's folder. Lookups scan
// from the start and compare bytes exactly. Values never hold CR or LF in
// memory or on disk: Put writes them as "#~@A" and "#~@B", Get turns those
// texts back (irreversibly for values that held them literally). Keys are
// never escaped, so a key must not hold CR or LF either: keys from outside
// the program go through PutChecked, and SaveTo refuses a store with such a
// key rather than write two files that no longer line up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace panelcraft {

class THashTable {
 public:
  // The folder of the two files; the project store's is the workspace "temp".
  std::filesystem::path Folder = "temp";

  std::vector<std::string> Keys;
  std::vector<std::string> Values;  // escaped
  int32_t FoundIndex = -1;

  // Replaces the content with the lines of "<Folder>/<name>.key" and ".val".
  // A file that is missing or unreadable gives a failure naming it, and the
  // content stays as it was. A value file shorter than the key file gives
  // empty values; surplus value lines are dropped.
  Status LoadFrom(std::string_view name);
  // Writes both files whole (GBK, CR LF after every line). Both are written
  // to temporary files first and then replace the old pair, so a failure
  // while writing leaves the old pair as it was.
  Status SaveTo(std::string_view name) const;
  // A save of `name` in `folder` that a killed program left between its two
  // replacements is completed, so that keys and values always belong
  // together (SaveTo writes both files beside their targets and a note
  // naming them before it replaces either, and removes the note after).
  static void FinishInterruptedSave(const std::filesystem::path& folder, std::string_view name);

  void Find(std::string_view key);
  void Put(std::string_view key, std::string_view value);
  // Put for a key that comes from outside the program (typed by the user):
  // a key holding CR or LF is refused with a message and nothing changes.
  Status PutChecked(std::string_view key, std::string_view value);
  // Success for a key that fits on one line of the key file.
  static Status CheckKey(std::string_view key);
  void PutInt(std::string_view key, int32_t value);
  std::string Get(std::string_view key);
  int32_t GetInt(std::string_view key);
  void Clear();

  size_t Count() const { return Keys.size(); }
  // Lookup without touching FoundIndex, for readers that hold a const store.
  std::string Value(std::string_view key) const;
  int32_t IntValue(std::string_view key) const;

  static std::string Escape(std::string_view value);
  static std::string Unescape(std::string_view stored);

 private:
  int32_t IndexOf(std::string_view key) const;
};

}  // namespace panelcraft
