/*
 * Carries out the main window's project commands on the shared state Tglobal, working on the
 * workspace through the archive (Tmakeprjfile) or the text folder (ProjectFolder). Each command
 * returns a Status, and Shown puts a helper's failure in front of the user before handing it back,
 * so a caller only has to stop. Opening and importing point ProjectFile at the new file, then
 * ReloadWorkspace, then check ProjectOpen. Saving, exporting and setting parameters first save the
 * workspace through SaveWorkspace. CloseProject empties the store and deletes the workspace only
 * after ConfirmSaveOpenProject succeeds.
 */
#include "app/project.h"

#include "app/global.h"
#include "app/project_text.h"
#include "base/files.h"
#include "base/text.h"
#include "store/project_archive.h"
#include "base/msg.h"

namespace panelcraft {

// Any index outside the table, negative ones included, gives the last text: BaudText(2) is "9600",
// while BaudText(9) and BaudText(-1) are both "115200".
std::string_view BaudText(int index) {
  return index >= 0 && index < static_cast<int>(kBaudTexts.size()) ? kBaudTexts[static_cast<size_t>(index)]
                                                                   : kBaudTexts.back();
}

// Compares bytes exactly, so " 9600" or "9600 " gives -1 while "9600" gives 2.
int BaudIndexOfText(std::string_view text) {
  for (size_t i = 0; i < kBaudTexts.size(); ++i)
    if (kBaudTexts[i] == text) return static_cast<int>(i);
  return -1;
}

namespace {

// Shows a failure and hands it on.
Status Shown(Tglobal& g, Status outcome) {
  // A Status tests true on success, so only a failure shows its message.
  if (!outcome) g.Messages.Show(outcome.Message());
  return outcome;
}

Status Failed(Tglobal& g, std::string message) { return Shown(g, Status::Failure(std::move(message))); }

// The workspace saved by the shared state; SaveWorkspace has shown why not.
Status SavedWorkspace(Tglobal& g) {
  // SaveWorkspace only answers yes or no and shows its own message, so this failure is passed on
  // without Shown and the user is not told twice.
  return g.SaveWorkspace() ? Status::Success() : Status::Failure("cannot save the workspace");
}

}  // namespace

Status OpenProject(Tglobal& g, const fs::path& path) {
  // The previous path is kept so that a refused archive leaves ProjectFile as it was.
  const fs::path previous = g.ProjectFile;
  g.ProjectFile = path;
  if (Status unpacked = Tmakeprjfile(g.Home).Unpack(path); !unpacked) {
    g.ProjectFile = previous;
    return Shown(g, std::move(unpacked));
  }
  // Only a successful unpack reaches the reload; ProjectOpen then tells whether the workspace was
  // taken up, and this failure is returned without being shown.
  g.ReloadWorkspace();
  if (!g.ProjectOpen()) return Status::Failure("cannot take up the workspace of " + TextFromPath(path));
  return Status::Success();
}

Status ExportProjectFolder(Tglobal& g, const fs::path& dir, bool sourcesOnly) {
  // An unsaved workspace stops the export before anything is written to `dir`.
  if (Status saved = SavedWorkspace(g); !saved) return saved;
  return Shown(g, ProjectFolder(g.Home).Export(g.Store, dir, sourcesOnly));
}

Status ImportProjectFolder(Tglobal& g, const fs::path& dir, const fs::path& file) {
  // ProjectFile is set only after the import has succeeded, so a refused folder leaves the current
  // file in place.
  if (Status imported = ProjectFolder(g.Home).Import(dir, file, g.BaseDataFile()); !imported)
    return Shown(g, std::move(imported));
  g.ProjectFile = file;
  g.ReloadWorkspace();
  if (!g.ProjectOpen()) return Status::Failure("cannot take up the workspace of " + TextFromPath(dir));
  return Status::Success();
}

// A trailing separator leaves an empty file name, so "/work/panel/" steps up to "/work/panel"
// before ".lmx" is added; "/work/panel" gives the same "/work/panel.lmx".
fs::path ImportedProjectFile(const fs::path& dir) {
  fs::path folder = dir.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  folder += ".lmx";
  return folder;
}

Status PrepareNewProject(Tglobal& g) {
  std::error_code ec;
  // The error code keeps create_directories from throwing; a picture folder that cannot be made is
  // not reported here.
  fs::create_directories(g.PicFolder(), ec);
  g.UpdateMenus();
  const fs::path rom = g.Workspace() / "rom.bin";
  Status copied;
  // An existing rom.bin is kept. The base data is copied only when its size can be read, and a
  // read or write failure is shown at once.
  if (!fs::exists(rom, ec) && FileSizeOrMinusOne(g.BaseDataFile()) >= 0) {
    Result<std::string> base = LoadFileBytes(g.BaseDataFile());
    copied = Shown(g, base ? SaveFileReplacing(rom, *base) : base.Outcome());
  }
  // 6 is the index of "115200" in kBaudTexts.
  g.BaudIndex = 6;
  Status saved = SavedWorkspace(g);
  // The store is saved even after a failed copy, but the copy's failure is what gets returned.
  return copied ? saved : copied;
}

Status ConfirmSaveOpenProject(Tglobal& g) {
  // With no project open there is nothing to save, so the caller goes on.
  if (!g.ProjectOpen()) return Status::Success();
  // A No answer also counts as success: the caller goes on without saving.
  if (!g.Messages.Ask(Msg::tr("是否保存工程:") + g.ProjectName + Msg::tr(" 到工程文件:") + TextFromPath(g.ProjectFile)))
    return Status::Success();
  if (Status saved = SavedWorkspace(g); !saved) return saved;
  // A failed workspace save has already been shown by SaveWorkspace; only the pack's failure goes
  // through Shown.
  return Shown(g, Tmakeprjfile(g.Home).Pack(g.ProjectFile));
}

Status AcceptNewProjectDialog(Tglobal& g, std::string_view name, const fs::path& file) {
  if (name.empty()) return Failed(g, Msg::tr("工程名为空"));
  // The fields are not examined otherwise, but a project whose folder is
  // missing could never be saved: the user hears it now, not at the save.
  std::error_code ec;
  // A bare file name has an empty parent, so "demo.lmx" checks the current folder ".".
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // The message is only a warning: the fields are still set and the result is success.
  if (!fs::is_directory(folder, ec))
    g.Messages.Show(Msg::Fill(Msg::tr("工程文件的文件夹 %1 不存在, 保存工程时会失败; 请先建立这个文件夹, 或者用\"另存工程文件\"另选位置."),
                              {TextFromPath(folder)}));
  g.ProjectFile = file;
  g.ProjectName = std::string(name);
  return Status::Success();
}

Status SaveProject(Tglobal& g) {
  g.Refresh();
  // With no project open nothing is packed, yet "保存成功!" is still shown.
  if (g.ProjectOpen())
    if (Status packed = Shown(g, Tmakeprjfile(g.Home).Pack(g.ProjectFile)); !packed) return packed;
  g.Messages.Show(Msg::tr("保存成功!"));
  return Status::Success();
}

Status SaveProjectAs(Tglobal& g, const fs::path& path) {
  g.Refresh();
  if (Status packed = Shown(g, Tmakeprjfile(g.Home).Pack(path)); !packed) return packed;
  // ProjectFile moves to `path` only after a successful pack, so a failed save-as leaves
  // SaveProject aimed at the old file.
  g.ProjectFile = path;
  g.RefreshMain();  // menus, image, and the title strip with the new file
  return Status::Success();
}

Status CloseProject(Tglobal& g) {
  if (Status confirmed = ConfirmSaveOpenProject(g); !confirmed) return confirmed;
  g.ProjectFile.clear();
  // ClosePort is a callback that may be empty, so it is tested before the call.
  if (g.Connected() && g.ClosePort) g.ClosePort();
  g.LinkState = LinkState::NoDisplay;
  g.Store.Clear();
  // DeleteFolder's outcome is not checked, and the menus are updated either way.
  DeleteFolder(g.Workspace());
  g.UpdateMenus();
  return Status::Success();
}

Status SaveParameters(Tglobal& g, std::string_view name, std::string_view baudText) {
  // The name is stored before the baud check, so an unknown baud text still changes ProjectName in
  // memory, though nothing is saved.
  g.ProjectName = std::string(name);
  // "9600" gives 2; "9601" gives -1 and the save fails.
  const int index = BaudIndexOfText(baudText);
  if (index < 0) return Failed(g, Msg::tr("波特率设置不正确,保存失败!"));
  g.BaudIndex = index;
  if (Status saved = SavedWorkspace(g); !saved) return saved;
  g.Messages.Show(Msg::tr("保存成功!"));
  return Status::Success();
}

}  // namespace panelcraft
