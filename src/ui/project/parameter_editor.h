// The project parameter editor ("工程文件参数编辑", short name "prjini"): a
// name/value grid with the project name and the baud rate, and "保存".
#pragma once

#include <QTableWidget>
#include <QWidget>

namespace panelcraft::ui {

class Workbench;

class ParameterEditor : public QWidget {
  Q_OBJECT
 public:
  explicit ParameterEditor(Workbench& bench, QWidget* parent = nullptr);
  QTableWidget* Grid = nullptr;  // ve
  // Fills the grid from the context (each time the window is shown).
  void Fill();
  // "保存".
  void Save();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Workbench& bench_;
};

}  // namespace panelcraft::ui
