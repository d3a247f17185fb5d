/*
 * Implements the workbench's project commands, its picture library cache and the emulator start.
 * Project commands ask for a path through the ChooseFile hook, where an empty path means cancel,
 * call the app-level command without checking its result, and most then show the start page. The
 * constructor installs default dialog hooks and points the context's and the link's callbacks at
 * this object. The destructor stops and waits for jobs, then clears those callbacks so none
 * reaches a destroyed workbench.
 */
#include "ui/workbench.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "app/console.h"
#include "app/emulator_launch.h"
#include "app/global.h"
#include "app/link_jobs.h"
#include "app/project.h"
#include "ui/gbk.h"
#include "i18n/translator.h"
#include "device/serial/qt_serial_transport.h"
#include "pictures/picture_library.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/project/project_dialogs.h"

namespace panelcraft::ui {

// The serial link of a workbench made without one.
struct Workbench::OwnLink {
  // Members are built in order: the port and clock before the device link that uses them, and the
  // device link before the connection built on it.
  QtSerialTransport Port;
  SteadyClock Clock;
  DeviceLink Device;
  Connection Link;
  explicit OwnLink(Tglobal& g) : Device(Port, Clock, g.ReceiveBuffer, g.ReceiveRoute), Link(g, Device) {}
};

Workbench::Workbench(Tglobal& global, QtMessages& messages, Connection* link, QObject* parent)
    : QObject(parent), g(global), Messages(messages), Console(ConsoleHost(global)) {
  // Without a link from the caller, the workbench builds and owns one; link_ points at whichever
  // link is in use.
  if (!link) {
    ownLink_ = std::make_unique<OwnLink>(global);
    link = &ownLink_->Link;
  }
  link_ = link;
  // Messages.Parent is read at each call, so the file dialog follows the main window once that has
  // been set.
  ChooseFile = [this](FileChoice choice, const QString& suggested) {
    return AskForFile(Messages.Parent, choice, suggested);
  };
  RunNewProjectDialog = [](NewProjectDialog& dialog) { dialog.exec(); };
  RunCCodeDialog = [](CCodeDialog& dialog) { dialog.exec(); };
  g.MenusChanged = [this] { emit LinkChanged(); };
  link_->ShowConsole = [this] { Navigate("pjm"); };
}

Workbench::~Workbench() {
  // Jobs end first, so no finish callback runs after the hooks below are gone; those hooks capture
  // this.
  Jobs.RequestStop();
  Jobs.Wait();
  g.MenusChanged = nullptr;
  link_->ShowConsole = nullptr;
  Console.SendBytes = nullptr;
  Console.Warn = nullptr;
}

void Workbench::NewProject() {
  // A false result from ConfirmSaveOpenProject ends the command before any dialog runs.
  if (!ConfirmSaveOpenProject(g)) return;
  NewProjectDialog dialog(*this, Messages.Parent);
  RunNewProjectDialog(dialog);
  (void)PrepareNewProject(g);
  ShowStartPage();
}

void Workbench::OpenProject() {
  const QString path = ChooseFile(FileChoice::OpenProject, {});
  if (path.isEmpty()) return;
  OpenProjectFile(path);
}

void Workbench::OpenProjectFile(const QString& path) {
  (void)panelcraft::OpenProject(g, ToPath(path));
  ShowStartPage();
}

void Workbench::SaveProject() { (void)panelcraft::SaveProject(g); }

void Workbench::SaveProjectAs() {
  // The command refreshes (image, workspace) before it packs.
  const QString path = ChooseFile(FileChoice::SaveProjectAs, FromPath(g.ProjectFile));
  if (path.isEmpty()) return;
  (void)panelcraft::SaveProjectAs(g, ToPath(path));
}

std::shared_ptr<PictureLibrary> Workbench::ProjectPictures() {
  // The library is rebuilt when there is none yet, when the project file changed, or when the
  // project's picture folder differs; otherwise the same shared library, as the picture window
  // arranged it, is returned.
  if (!pictures_ || picturesFor_ != g.ProjectFile || pictures_->PictureFolder != g.PicFolder()) {
    pictures_ = std::make_shared<PictureLibrary>(PictureLibraryKind::Project, g.PicFolder(), g.Workspace());
    picturesFor_ = g.ProjectFile;
  }
  return pictures_;
}

void Workbench::SetProjectPictures(std::shared_ptr<PictureLibrary> library, const std::filesystem::path& project) {
  pictures_ = std::move(library);
  picturesFor_ = project;
}

void Workbench::ExportProject() {
  const std::filesystem::path file = g.ProjectFile;
  // The suggested folder is the project file's path without its extension, for example a/demo.lmx
  // suggests a/demo.
  const QString folder = ChooseFile(FileChoice::ExportFolder, FromPath(file.parent_path() / file.stem()));
  if (folder.isEmpty()) return;
  // The message is converted back to GBK because the message boxes take GBK text.
  if (ExportProjectFolder(g, ToPath(folder), false)) Messages.Show(ToGbk(tr("工程已导出到文件夹: %1").arg(folder)));
}

void Workbench::ImportProject() {
  const QString folder = ChooseFile(FileChoice::ImportFolder, {});
  if (folder.isEmpty()) return;
  ImportProjectFolder(folder);
}

void Workbench::ImportProjectFolder(const QString& folder) {
  const std::filesystem::path dir = ToPath(folder);
  (void)panelcraft::ImportProjectFolder(g, dir, ImportedProjectFile(dir));
  ShowStartPage();
}

void Workbench::CloseProject() {
  (void)panelcraft::CloseProject(g);
  ShowStartPage();
}

QString Workbench::EmulatorProgram() {
  const QString named = qEnvironmentVariable("PANELCRAFT_EMU");
  if (!named.isEmpty()) return named;
  const QString beside = QCoreApplication::applicationDirPath() + "/panelcraft-emu";
  if (QFileInfo(beside).isExecutable()) return beside;
#ifdef PANELCRAFT_BUILD_EMU_PATH
  if (QFileInfo(PANELCRAFT_BUILD_EMU_PATH).isExecutable()) return PANELCRAFT_BUILD_EMU_PATH;
#endif
  // The bare name leaves the search to the system's PATH.
  return "panelcraft-emu";
}

void Workbench::StartEmulator() {
  // Only one job runs at a time: a busy runner shows the link's busy message instead of starting.
  if (Jobs.Busy()) {
    Messages.Show(DeviceLink::BusyMessage());
    return;
  }
  Result<EmulatorLaunch> prepared = PrepareEmulator(g, i18n::InstalledLanguage());
  if (!prepared) {
    Messages.Show(prepared.Message());
    return;
  }
  auto launch = std::make_shared<EmulatorLaunch>(std::move(*prepared));
  // The flash file is written as a job; the launch is shared so the finish callback on the UI
  // thread still has its arguments and paths.
  Jobs.Start<Status>([launch] { return WriteEmulatorFlash(*launch); },
                     [this, launch](Status written) {
                       if (!written) {
                         Messages.Show(written.Message());
                         return;
                       }
                       QStringList arguments;
                       // Each argument is decoded with QFile's file name decoding.
                       for (const std::string& a : launch->Arguments) arguments << QFile::decodeName(a.c_str());
                       // It outlives this program: it must not hold this
                       // program's output open. Its complaints go to a file
                       // beside its flash.
                       QProcess emulator;
                       emulator.setProgram(EmulatorProgram());
                       emulator.setArguments(arguments);
                       emulator.setStandardInputFile(QProcess::nullDevice());
                       emulator.setStandardOutputFile(QProcess::nullDevice());
                       emulator.setStandardErrorFile(FromPath(launch->FlashFile) + ".log");
                       qint64 pid = 0;
                       // On success the process id is kept in StartedEmulators; a failure shows
                       // the program name that was tried.
                       if (!emulator.startDetached(&pid)) {
                         Messages.Show(ToGbk(tr("无法启动模拟显示屏: ")) + ToGbk(EmulatorProgram()));
                         return;
                       }
                       StartedEmulators.push_back(pid);
                     });
}

}  // namespace panelcraft::ui
