/*
 * Sets up and keeps the context. The constructor points the image and the store at the workspace.
 * It also wires the virtual display to the image and to the page list. Start takes up an existing
 * workspace or creates a new one. ReloadWorkspace and SaveWorkspace move the shared fields to and
 * from the same store keys. RefreshMain and Refresh chain the menu update, the image rebuild and
 * the save; the rebuild and the save happen only while a project is open.
 */
#include "app/global.h"

#include "base/files.h"
#include "base/text.h"
#include "store/workspace_keys.h"

namespace panelcraft {

Tglobal::Tglobal(std::filesystem::path home, UserMessages& messages)
    : Home(std::move(home)), Messages(messages) {
  // Image and store must look in the same folder.
  Rom.Workspace = Workspace();
  Store.Folder = Workspace();
  // The virtual display draws out of the image, re-reads its font header
  // after every build, and runs menu pages from the page list.
  Cmd.Display.SetRom(&Rom);
  Cmd.Display.ReloadFontHeader();
  // These hooks capture this, so a copied context would still call into the original.
  Rom.ReloadFontHeader = [this] { Cmd.Display.ReloadFontHeader(); };
  Cmd.Display.PageSource = [this](int n) { return Pages.PageContent(n); };
}

void Tglobal::Start() {
  // The receive buffer, the link state and the project file are reset before anything is read, so
  // a workspace that fails to load leaves no project open.
  ReceiveBuffer.Clear();
  LinkState = LinkState::NoDisplay;
  ProjectFile.clear();
  std::error_code ec;
  THashTable::FinishInterruptedSave(Workspace(), kProjectStoreStem);
  // symlink_status tests the path itself, so a dangling link at "temp" counts as present and no
  // fresh folders are made in its place.
  if (!fs::exists(fs::symlink_status(Workspace(), ec))) {
    // Failures here show up later, when files are written into them.
    fs::create_directories(PicFolder(), ec);
    UpdateMenus();
  } else if (fs::exists(StoreKeyFile(), ec)) {
    ReloadWorkspace();
  }
  // What a killed run left half written: the last good files stand beside.
  RemoveStaleTemporaries(Home, true);
  // The project's folder is cleaned only when ReloadWorkspace has just set ProjectFile.
  if (ProjectOpen()) RemoveStaleTemporaries(fs::absolute(ProjectFile, ec).parent_path(), false);
}

void Tglobal::Finish() {
  if (ProjectOpen()) SaveWorkspace();
}

void Tglobal::ReloadWorkspace() {
  std::error_code ec;
  if (!fs::exists(StoreKeyFile(), ec)) return;
  if (const Status loaded = Store.LoadFrom(kProjectStoreStem); !loaded) {
    Messages.Show(loaded.Message());
    ProjectFile.clear();
    UpdateMenus();
    return;
  }
  Pages.RebuildPageList(Store);
  // A ProjectFile that is already set is kept; only an empty one is taken from the store.
  if (ProjectFile.empty()) ProjectFile = PathFromStoredText(Store.Get(kKeyProjectFile));
  ProjectName = Store.Get("PrjName");
  MinFontsize = Store.GetInt("MinFontsize");
  PicSize = Store.GetInt("PicSize");
  Fontsize = Store.GetInt("Fontsize");
  // These keys match those SaveWorkspace writes, so a save followed by a reload gives back the
  // same fields.
  BaudIndex = Store.GetInt("BTL");
  UpdateMenus();
  RefreshMain();
}

bool Tglobal::SaveWorkspace() {
  Store.Put(kKeyProjectFile, StoredPathText(ProjectFile));
  Store.Put("PrjName", ProjectName);
  Store.PutInt("MinFontsize", MinFontsize);
  Store.PutInt("PicSize", PicSize);
  Store.PutInt("Fontsize", Fontsize);
  Store.PutInt("BTL", BaudIndex);
  std::error_code ec;
  // Any error in making the folder is ignored here.
  fs::create_directories(Workspace(), ec);
  const Status saved = Store.SaveTo(kProjectStoreStem);
  if (!saved) Messages.Show(saved.Message());
  return saved.Ok();
}

void Tglobal::UpdateMenus() {
  // Without a project the link state drops to no display, so the hooks never see a connected link
  // with no project.
  if (!ProjectOpen()) LinkState = LinkState::NoDisplay;
  if (MenusChanged) MenusChanged();
}

void Tglobal::RefreshMain() {
  UpdateMenus();
  if (ProjectOpen()) RebuildImage();
  if (MainRefreshed) MainRefreshed();
}

void Tglobal::Refresh() {
  RefreshMain();
  // The save follows the rebuild, so the store on disk holds the state the rebuild used.
  if (ProjectOpen()) SaveWorkspace();
}

Trom::BuildInput Tglobal::BuildInputs() const {
  Trom::BuildInput input;
  input.BaseData = BaseDataFile();
  input.Store = &Store;
  input.BaudIndex = BaudIndex;
  return input;
}

bool Tglobal::RebuildImage() {
  const Trom::BuildReport report = Rom.BuildImage(BuildInputs());
  LastBuildOk = report.Ok();
  // Each message is shown on its own, in the report's order.
  for (const std::string& message : report.Messages) Messages.Show(message);
  return report.Ok();
}

}  // namespace panelcraft
