// The upload window ("sync", "数据上传/同步"): the four range buttons,
// "强制覆盖", the stop button, the status line, the transfer log and the
// sector grid. An upload runs as a job: prepared here (refresh, checks, an
// image snapshot), run on the job runner's worker, applied back here. What
// the run reports is gathered in a feed and shown about 30 times a second,
// so the window stays live however fast or slow the line is.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "base/job.h"
#include "device/ui/relay.h"
#include "device/ui/upload_feed.h"
#include "device/upload.h"

namespace panelcraft {
class Connection;
}

namespace panelcraft::ui {

class MainWindow;
class SectorGrid;

class UploadWindow : public QWidget {
  Q_OBJECT
 public:
  UploadWindow(MainWindow& main, Connection& link);
  ~UploadWindow() override;

  // A range button: refresh, checks, then the upload on the worker. False
  // when it did not start.
  bool StartUpload(UploadButton button);
  Upload& Model() { return upload_; }

  QPushButton* Sync = nullptr;      // bsync
  QPushButton* Fonts = nullptr;     // up3
  QPushButton* Pages = nullptr;     // up4
  QPushButton* Pictures = nullptr;  // up5
  QCheckBox* Force = nullptr;       // qzfg
  QPushButton* Stop = nullptr;      // Button1
  QLabel* Status = nullptr;         // Label13
  QLabel* Counts = nullptr;
  QPlainTextEdit* Log = nullptr;    // rxmemo
  SectorGrid* Grid = nullptr;       // Image1

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildButtons();
  QWidget* BuildGrid();
  // Shows what the feed gathered since the last tick.
  void Flush();
  void ShowView(const Upload::View& view);
  void UpdateButtons();

  MainWindow& main_;
  Connection& link_;
  Upload upload_;
  JobSink sink_;
  UploadFeed feed_;
  QTimer tick_;
  bool running_ = false;
  bool shown_ = false;
};

}  // namespace panelcraft::ui
