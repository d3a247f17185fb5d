// The project commands of the main window (new, open, save, save as, close),
// the new-project dialog's check and the parameter editor's validation,
// without their dialogs: a window asks for the paths and names and calls
// these. They are the caller's side of the store and the archive: they show
// their messages and the Yes/No confirmation through Tglobal::Messages, and
// return the outcome (a failure has been shown already).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace panelcraft {

class Tglobal;

// The baud texts of the parameter editor, by index 0..6.
inline constexpr std::array<std::string_view, 7> kBaudTexts = {"2400",  "4800",  "9600",  "19200",
                                                               "38400", "57600", "115200"};
// The text shown for an index; any index outside 0..6 shows "115200".
std::string_view BaudText(int index);
// The index of a baud text that equals one of the seven exactly, else -1.
int BaudIndexOfText(std::string_view text);

// Unpacks the project file at `path` over the workspace and takes it up. A
// refused archive shows "文件格式不对", an unreadable one the reader's error;
// either way the workspace stays untouched and no project is open.
Status OpenProject(Tglobal& g, const std::filesystem::path& path);

// Fills the workspace for a new project: folders, "temp/rom.bin" from the
// base data (kept when present), 115200 baud, and the store saved.
Status PrepareNewProject(Tglobal& g);

// Asks whether to save the open project before it is replaced; on Yes saves
// the workspace and packs the project file. A failure means that save failed
// (the caller then stops, so nothing is lost).
Status ConfirmSaveOpenProject(Tglobal& g);

// The new-project dialog's "创建": an empty name shows "工程名为空" and fails;
// otherwise sets ProjectFile and ProjectName.
Status AcceptNewProjectDialog(Tglobal& g, std::string_view name, const std::filesystem::path& file);

// "工程文件存盘": refresh, pack to ProjectFile, "保存成功!". A failed pack is
// reported instead of the success message.
Status SaveProject(Tglobal& g);
// "另存工程文件" to `path` (no extension added).
Status SaveProjectAs(Tglobal& g, const std::filesystem::path& path);
// "关闭当前工程": the confirmation, then the store emptied and "temp/"
// deleted. When the confirmed save fails, the project stays open.
Status CloseProject(Tglobal& g);

// Export: the workspace saved, then the project written into the folder
// `dir` as text files (ProjectFolder::Export); `sourcesOnly` leaves the
// generated data out.
Status ExportProjectFolder(Tglobal& g, const std::filesystem::path& dir, bool sourcesOnly);
// Import: makes the workspace from the folder `dir` (ProjectFolder::Import)
// and takes it up as the project of `file`, as OpenProject takes up an
// archive. A refused folder shows why; the workspace stays untouched and no
// project is open.
Status ImportProjectFolder(Tglobal& g, const std::filesystem::path& dir, const std::filesystem::path& file);
// The project file of an import when none is chosen: the folder's path with
// ".lmx" added ("/work/panel/" gives "/work/panel.lmx").
std::filesystem::path ImportedProjectFile(const std::filesystem::path& dir);

// The parameter editor's "保存": name and baud text as typed.
Status SaveParameters(Tglobal& g, std::string_view name, std::string_view baudText);

}  // namespace panelcraft
