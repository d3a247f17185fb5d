// The project file dialogs: Qt's file dialogs with the program's titles and
// filter, and the new-project dialog ("创建一个新的工程文件").
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "ui/workbench.h"

namespace panelcraft::ui {

// The file dialog of a project command; empty when cancelled.
QString AskForFile(QWidget* parent, FileChoice choice, const QString& suggested);

class NewProjectDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewProjectDialog(Workbench& bench, QWidget* parent = nullptr);
  QLineEdit* Name = nullptr;  // "工程名称:"
  QLineEdit* File = nullptr;  // "工程文件:"
  // "创建": refuses an empty name ("工程名为空"), else takes name and file.
  void Create();
  // "...": a file chosen for the project file field.
  void Browse();

 private:
  Workbench& bench_;
};

}  // namespace panelcraft::ui
