// The start page ("模式选择", short name "start"): the project panel (new,
// open, the demonstration list), the mode panel (connect a display, or
// offline design with resolution and memory) and the flow panel (the design
// steps). Which one shows follows the project and the link state.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

namespace panelcraft {
struct DemoReport;
}

namespace panelcraft::ui {

class FlowChart;
class MainWindow;
class Workbench;

class StartPage : public QWidget {
  Q_OBJECT
 public:
  explicit StartPage(MainWindow& main);

  QWidget* ProjectPanel = nullptr;  // Panel2
  QWidget* ModePanel = nullptr;     // Panel1, made when first shown
  QWidget* FlowPanel = nullptr;     // Panel3, made when first shown
  QListWidget* Demos = nullptr;     // lb1
  QPlainTextEdit* DemoLog = nullptr;  // Memo1, over lb1 while a download runs
  QLabel* DemoFailure = nullptr;    // under lb1: why the last download failed
  QComboBox* Resolution = nullptr;  // fbl
  QComboBox* Memory = nullptr;      // rsize
  FlowChart* Flow = nullptr;

  // The page refresh: panels and buttons from the project and link state,
  // the main window refreshed, the demonstration list read again, the
  // history restarted.
  void Refresh();
  // Downloads (or takes from the bundled data) and opens a demonstration.
  void OpenDemo(const QString& item);

 private:
  QWidget* BuildProjectPanel(QWidget* parent);
  QWidget* BuildModePanel();
  QWidget* BuildFlowPanel();
  void OfflineThen(const char* child);
  void FillDemoList();
  void DemoLogLine(const QString& line);
  void DemoDone(const DemoReport& report);

  MainWindow& main_;
  Workbench& bench_;
  QStackedWidget* demoArea_ = nullptr;
  QStackedWidget* left_ = nullptr;  // the project panel or the mode panel
  QHBoxLayout* row_ = nullptr;      // left_, then the flow panel
};

}  // namespace panelcraft::ui
