// The designer window "辅助设计" (short name "editcmd"): the palette on the
// left, the picture in the middle with the statement (or group) below it and
// the page buttons, the statement list and the parameter editor on the
// right. It maps events to the Designer model and shows what the model says.
// Keys: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, arrows move the chosen
// frame by one pixel (Shift: ten).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pages/designer.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace panelcraft::ui {

class DesignerCanvas;
class Workbench;
class StatementPalette;

class DesignerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DesignerWindow(Workbench& bench, QWidget* parent = nullptr);
  ~DesignerWindow() override;

  Designer Model;
  DesignerCanvas* Canvas() const { return canvas_; }

  // Opens the picker for a parameter row's kind ("c", "pic", "asc",
  // "color") and gives the chosen value, or none when cancelled. Tests
  // answer here; the default shows the pickers and the colour dialog.
  std::function<std::optional<int32_t>(const std::string& kind)> RunPicker;

  // "导入命令": the console's editor text becomes the list.
  void ImportFromConsole();
  // "结束设计".
  void EndDesign();
  void SetZoom(int zoom);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QMetaObject::Connection focusWatch_;
  QWidget* BuildCentre();
  QWidget* BuildRight();
  QGroupBox* BuildPageButtons();
  void ShowList();
  void ShowChoice();
  void ShowHistory();
  void Show(const Status& status);
  std::optional<int32_t> OpenPicker(const std::string& kind);
  void ToC();
  void ClearAll();

  Workbench& bench_;
  StatementPalette* palette_ = nullptr;
  DesignerCanvas* canvas_ = nullptr;
  QListWidget* list_ = nullptr;
  QStackedWidget* choice_ = nullptr;
  QLineEdit* statement_ = nullptr;
  QPlainTextEdit* help_ = nullptr;
  QPlainTextEdit* group_ = nullptr;
  QTableWidget* parameters_ = nullptr;
  QPushButton* orientation_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QToolButton* undo_ = nullptr;
  QToolButton* redo_ = nullptr;
  bool updating_ = false;  // the window itself is writing its controls
};

}  // namespace panelcraft::ui
