// The connection window ("commcon"): the port list, the rates, the delay, the
// automatic search with its stop button, the manual connection and
// disconnection, the line test, the connection log as it grows and the
// display's facts. Each step runs as a job on the job runner's worker
// (Connection::Begin, RunStep, Finish); the log streams in from the step's
// thread. While the link stands, the window notices a line that goes away.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/link_jobs.h"
#include "ui/job_feed.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

class Workbench;

class ConnectionWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConnectionWindow(Workbench& bench, QWidget* parent = nullptr);
  ~ConnectionWindow() override;

  // A button's step as a job; false when it did not start.
  bool RunStep(Connection::Step step);

  QComboBox* Ports = nullptr;       // cbcomm
  QComboBox* Rates = nullptr;       // btl
  QLineEdit* Delay = nullptr;       // ysz
  QCheckBox* KeepRate = nullptr;    // qz115200
  QPlainTextEdit* Log = nullptr;    // Memo1
  QPushButton* Search = nullptr;    // Button1 "自动连接"
  QPushButton* StopSearch = nullptr;
  QPushButton* Connect = nullptr;   // Button2 "手动连接" / "断开"
  QPushButton* Test = nullptr;      // Button4 "错误检测"
  QLabel* Connecting = nullptr;     // Label4
  QLabel* Facts = nullptr;          // the display's facts

  // How often a standing link is checked for a line that went away.
  static constexpr int LineCheckMs = 500;

 private:
  QWidget* BuildSearch();
  QWidget* BuildManual();
  QWidget* BuildFacts();
  // Widgets into the model, and the model back into the widgets.
  void TakeSettings();
  void ShowModel();
  void UpdateButtons();

  Workbench& bench_;
  Connection& link_;
  // The link's log lines, from the step's thread.
  JobFeed<TextBatch> log_{this, [this](TextBatch&& lines) {
                            for (const std::string& line : lines.Texts) Log->appendPlainText(LogText(line));
                          }};
  QTimer lineCheck_;
  bool searching_ = false;
  bool running_ = false;
};

}  // namespace panelcraft::ui
