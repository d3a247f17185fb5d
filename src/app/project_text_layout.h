// The names of a project folder's parts, shared by its export and import
// (project_text.h describes the layout).
#pragma once

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "store/hash_table.h"

namespace panelcraft::project_text {

inline constexpr std::string_view kEntriesFile = "project.txt";
inline constexpr std::string_view kReadmeFile = "README.txt";
inline constexpr std::string_view kPagesFolder = "pages";
inline constexpr std::string_view kPicturesFolder = "pictures";
inline constexpr std::string_view kImeFolder = "ime";
inline constexpr std::string_view kGeneratedFolder = "generated";
inline constexpr std::string_view kFilesFolder = "files";

// Everything an export writes at the top of its folder.
inline constexpr std::array<std::string_view, 7> kParts = {
    kEntriesFile, kReadmeFile, kPagesFolder, kPicturesFolder, kImeFolder, kGeneratedFolder, kFilesFolder};

// The workspace's picture folder, and its files that generated/ holds and
// that ime/ holds as text.
inline constexpr std::string_view kPicFolder = "pic";
inline constexpr std::array<std::string_view, 10> kGeneratedFiles = {"mini.idx",  "mini.sbin", "hz16.sbin", "hz24.sbin",
                                                                     "hz32.sbin", "hz48.sbin", "pic.idx",   "pic.sbin",
                                                                     "rom.bin",   "pymb.bin"};
inline constexpr std::array<std::string_view, 2> kImeTexts = {"srf.ini", "srf.mb"};
// The store's two files, which project.txt and pages/ stand for.
inline constexpr std::array<std::string_view, 2> kStoreFiles = {"prj.ini.key", "prj.ini.val"};

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The store's entries in the order the folder keeps them: by key, entries
// of one key in store order.
inline std::vector<size_t> OrderByKey(const THashTable& store) {
  std::vector<size_t> order(store.Count());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return store.Keys[a] < store.Keys[b]; });
  return order;
}

// Page n's file name in pages/: three digits and ".txt".
inline std::string PageFileName(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits + ".txt";
}

}  // namespace panelcraft::project_text
