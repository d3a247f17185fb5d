/*
 * Builds the file dialogs for the project commands and the dialog that creates a project.
 * AskForFile configures one QFileDialog according to the FileChoice: a folder picker for export
 * and import, a save dialog for save-as, or an open dialog for opening a project or naming a new
 * one. Each starts in the folder of the suggested file. NewProjectDialog collects a name and a
 * path, gets the path through the workbench's ChooseFile, and leaves checking and creation to
 * AcceptNewProjectDialog.
 */
#include "ui/project/project_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/project.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

namespace {

QString ProjectFilter() { return QCoreApplication::translate("ProjectFiles", "LMX数据文件 (*.lmx)"); }

QString StartFolder(const QString& suggested) {
  const QFileInfo info(suggested);
  // The home folder is used when the suggestion is empty or its folder no longer exists.
  return !suggested.isEmpty() && info.absoluteDir().exists() ? info.absolutePath() : QDir::homePath();
}

}  // namespace

QString AskForFile(QWidget* parent, FileChoice choice, const QString& suggested) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(ProjectFilter());
  dialog.setDirectory(StartFolder(suggested));
  if (choice == FileChoice::ExportFolder || choice == FileChoice::ImportFolder) {
    dialog.setWindowTitle(choice == FileChoice::ExportFolder
                              ? QCoreApplication::translate("ProjectFiles", "选择导出工程的文件夹")
                              : QCoreApplication::translate("ProjectFiles", "选择要导入的工程文件夹"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The suggested name is preselected, so accepting at once returns it.
    if (!suggested.isEmpty()) dialog.selectFile(QFileInfo(suggested).fileName());
  } else if (choice == FileChoice::SaveProjectAs) {
    // A typed name keeps its form: no extension is added.
    dialog.setWindowTitle(QCoreApplication::translate("ProjectFiles", "工程另存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!suggested.isEmpty()) dialog.selectFile(QFileInfo(suggested).fileName());
  } else {
    dialog.setWindowTitle(QCoreApplication::translate("ProjectFiles", "选择一个工程数据文件"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name without an extension comes back with ".lmx", for example "demo" becomes
    // "demo.lmx".
    dialog.setDefaultSuffix("lmx");
    // The new project's file need not exist yet.
    dialog.setFileMode(choice == FileChoice::OpenProject ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
  }
  // Cancelling, or accepting with nothing selected, returns an empty string, which callers read as
  // cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

NewProjectDialog::NewProjectDialog(Workbench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
  setObjectName("Tnewprjform");
  setWindowTitle(tr("创建一个新的工程文件"));
  setModal(true);
  auto* form = new QFormLayout(this);
  Name = new QLineEdit(this);
  Name->setObjectName("name");
  // The file field starts as test.lmx in the home folder.
  File = new QLineEdit(QDir::home().filePath("test.lmx"), this);
  File->setObjectName("file");
  File->setMinimumWidth(360);
  auto* browse = new QPushButton("...", this);
  browse->setObjectName("Button1");
  browse->setAccessibleName(tr("选择工程文件"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(File, 1);
  fileRow->addWidget(browse);
  form->addRow(tr("工程名称:"), Name);
  form->addRow(tr("工程文件:"), fileRow);
  auto* create = new QPushButton(tr("创建"), this);
  create->setObjectName("Button2");
  create->setDefault(true);
  form->addRow(QString(), create);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(create, &QPushButton::clicked, this, [this] { Create(); });
}

void NewProjectDialog::Browse() {
  const QString path = bench_.ChooseFile(FileChoice::NewProjectFile, File->text());
  // An empty result means the dialog was cancelled, so the typed path is kept.
  if (!path.isEmpty()) File->setText(path);
}

void NewProjectDialog::Create() {
  // The dialog closes only when AcceptNewProjectDialog succeeds; otherwise it stays open with the
  // fields as typed.
  if (AcceptNewProjectDialog(bench_.g, ToGbk(Name->text()), ToPath(File->text()))) accept();
}

}  // namespace panelcraft::ui
