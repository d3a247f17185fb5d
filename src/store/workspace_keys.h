// The keys under which the workspace keeps the program's shared state in the
// project store, and how the project file's path is kept there.
//
// The path is kept as GBK text whenever it has a GBK form, so a store travels
// between this program and the Windows tool. A path without one (a folder
// named with an emoji, say) is kept as a "file://" address in which every
// byte outside plain ASCII letters, digits and "-._~/" is written as %XX: it
// reads back to the same path on this machine, and the Windows tool sees a
// name it cannot open instead of a garbled one.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace panelcraft {

// The project store's file stem: "temp/prj.ini.key" and "temp/prj.ini.val".
inline constexpr std::string_view kProjectStoreStem = "prj.ini";

inline constexpr std::string_view kKeyProjectFile = "PrjFileName";
inline constexpr std::string_view kKeyProjectName = "PrjName";
inline constexpr std::string_view kKeyMinFontsize = "MinFontsize";
inline constexpr std::string_view kKeyPicSize = "PicSize";
inline constexpr std::string_view kKeyFontsize = "Fontsize";
inline constexpr std::string_view kKeyBaudIndex = "BTL";

// Every key that saving the workspace writes from the shared state, in the
// order it writes them (also the first lines of a new store).
inline constexpr std::array<std::string_view, 6> kWorkspaceStateKeys = {
    kKeyProjectFile, kKeyProjectName, kKeyMinFontsize, kKeyPicSize, kKeyFontsize, kKeyBaudIndex};

bool IsWorkspaceStateKey(std::string_view key);

// The store text of a project file path (empty for an empty path), and the
// path such a text stands for.
std::string StoredPathText(const std::filesystem::path& path);
std::filesystem::path PathFromStoredText(std::string_view text);

}  // namespace panelcraft
