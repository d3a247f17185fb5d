// What the windows share, without the main window: the context, the
// messages, the job runner, the navigation, the download server, the page
// console, the serial link, the dialog hooks that tests answer, and the
// program-wide signals. The shell owns one and builds every window with it;
// a window test builds one and the window under test, nothing more.
//
// Threading: a UI-thread object. Jobs hand their results back through the
// job runner (the task runner under it), never through the workbench.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/navigation.h"
#include "net/server.h"
#include "pages/page_console.h"
#include "ui/job_runner.h"
#include "ui/qt_messages.h"

namespace panelcraft {
class Connection;
class PictureLibrary;
class Tglobal;
}  // namespace panelcraft

namespace panelcraft::ui {

class CCodeDialog;
class NewProjectDialog;

// Which file (or folder) a project dialog asks for.
enum class FileChoice { OpenProject, SaveProjectAs, NewProjectFile, ExportFolder, ImportFolder };

class Workbench : public QObject {
  Q_OBJECT
 public:
  // `link` is the program's serial link (made by the start-up or a test);
  // without one the workbench makes its own on Qt Serial Port.
  Workbench(Tglobal& g, QtMessages& messages, Connection* link = nullptr, QObject* parent = nullptr);
  ~Workbench() override;

  Tglobal& g;
  QtMessages& Messages;
  Navigator Nav;
  JobRunner Jobs;
  // The download server (offline when none is configured), for the help
  // pages, the demonstrations and the keyboard resources.
  ServerAddress Server;
  // The page console's model: the console window shows it, the designer
  // reads its editor text and writes the designed statements back into it
  // (then emits ConsoleEditorChanged so that the console shows them).
  PageConsole Console;
  // The serial link: the connection window's model, the port and its steps.
  Connection& Link() const { return *link_; }

  // Dialog hooks; tests answer here instead of the user. The defaults show
  // Qt's file dialog (empty: cancelled) and run the dialogs modally.
  std::function<QString(FileChoice, const QString& suggested)> ChooseFile;
  std::function<void(NewProjectDialog&)> RunNewProjectDialog;
  std::function<void(CCodeDialog&)> RunCCodeDialog;

  void Navigate(const std::string& name) { Nav.Navigate(name); }
  // Shows the start page (after every project command).
  void ShowStartPage() { Nav.Navigate("start"); }
  // The start page's "自动搜索串口": the connection window in front, and
  // its automatic search started as its own button starts it.
  void StartAutoSearch() {
    Nav.Navigate("commcon");
    emit AutoSearchRequested();
  }

  // The project commands of the "文件" menu, with the dialogs above.
  void NewProject();
  void OpenProject();
  void OpenProjectFile(const QString& path);
  void SaveProject();
  void SaveProjectAs();
  void CloseProject();
  // The open project's picture library as the picture window last loaded
  // and arranged it (its tiles in the order the user dragged them into):
  // picture n is its n-th tile. The picture picker offers these pictures.
  // Until the window has loaded the open project's folder this is an empty
  // library on that folder, which the picker loads when it opens.
  std::shared_ptr<PictureLibrary> ProjectPictures();
  // The picture window hands over each library it loads for `project`.
  void SetProjectPictures(std::shared_ptr<PictureLibrary> library, const std::filesystem::path& project);

  // The project as a folder of text files: export the open one into a
  // chosen folder, or import one (the project file is the folder's path with
  // ".lmx"); the status and the start page follow as after OpenProject.
  void ExportProject();
  void ImportProject();
  void ImportProjectFolder(const QString& folder);
  // The tools menu's emulated display: panelcraft-emu with a window for the
  // open project (its size, memory and image), linked in the home's link
  // folder so that the port list shows it. The image file is written as a
  // job; the emulator runs on its own and ends when its window closes.
  void StartEmulator();
  // The emulator program: $PANELCRAFT_EMU, else beside this program, else
  // the one of the build tree.
  static QString EmulatorProgram();
  // The emulators started, by process id (tests end them).
  std::vector<qint64> StartedEmulators;

  // Asks the shell for the C code generator, with the given input or with
  // its input as it was.
  void ShowCCode(const std::optional<std::string>& input = std::nullopt) { emit CCodeRequested(input); }

 signals:
  // The console's model changed its editor text (the designer wrote back).
  void ConsoleEditorChanged();
  // The console's "辅助设计": the designer (now in front) imports the
  // console's editor text.
  void DesignerImportRequested();
  // Files were added to the project's picture folder (a GIF strip, the
  // keyboard pictures): the picture window loads the folder again.
  void PictureFolderChanged();
  // The link state or the open project changed (the context's menu hook):
  // menus and status follow.
  void LinkChanged();
  // See StartAutoSearch: the connection window (in front) starts a search.
  void AutoSearchRequested();
  // See ShowCCode.
  void CCodeRequested(const std::optional<std::string>& input);

 private:
  struct OwnLink;
  std::unique_ptr<OwnLink> ownLink_;
  Connection* link_ = nullptr;
  std::shared_ptr<PictureLibrary> pictures_;
  std::filesystem::path picturesFor_;  // the project the library was loaded for
};

}  // namespace panelcraft::ui
