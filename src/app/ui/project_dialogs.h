// The project file dialogs: Qt's file dialogs with the program's titles and
// filter, and the new-project dialog ("创建一个新的工程文件").
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "app/ui/main_window.h"

namespace panelcraft::ui {

// The file dialog of a project command; empty when cancelled.
QString AskForFile(QWidget* parent, MainWindow::FileChoice choice, const QString& suggested);

class NewProjectDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewProjectDialog(MainWindow& main);
  QLineEdit* Name = nullptr;  // "工程名称:"
  QLineEdit* File = nullptr;  // "工程文件:"
  // "创建": refuses an empty name ("工程名为空"), else takes name and file.
  void Create();
  // "...": a file chosen for the project file field.
  void Browse();

 private:
  MainWindow& main_;
};

}  // namespace panelcraft::ui
