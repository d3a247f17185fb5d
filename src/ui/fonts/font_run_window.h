// The generation run window ("字库生产"): the run log, "生成所有点阵", a stop
// button, the progress bar and, after a run, a few glyphs drawn from the
// files it wrote. The window is application-modal; the run goes through the
// job runner, so the window stays live, and no second run (or other
// transfer) starts while one runs. A completed run closes the window and
// shows the start page; a stopped run leaves the font files as they were and
// the window open.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace panelcraft {
struct FontRunReport;
}

namespace panelcraft::ui {

class Workbench;

class FontRunWindow : public QDialog {
  Q_OBJECT
 public:
  FontRunWindow(Workbench& bench, QWidget* parent);

  QPlainTextEdit* Log = nullptr;      // Memo1
  QPushButton* Start = nullptr;       // Button1 "生成所有点阵"
  QPushButton* Stop = nullptr;        // "停止"
  QProgressBar* Progress = nullptr;   // pb1
  QLabel* Samples = nullptr;          // glyphs of the files written

  // "生成所有点阵"; false when a job already runs.
  bool StartRun();
  // Draws glyphs of the workspace's "mini.idx" and "mini.sbin"; returns how many.
  int ShowSamples();

 signals:
  void RunFinished(bool ok);

 private:
  void Finish(const FontRunReport& report);
  Workbench& bench_;
};

}  // namespace panelcraft::ui
