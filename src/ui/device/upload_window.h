// The upload window ("sync", "数据上传/同步"): the four range buttons,
// "强制覆盖", the stop button, the status line, the transfer log and the
// sector grid. An upload runs as a job: begun by the context's steps
// (refusals, refresh, an image snapshot: BeginUpload), run on the job
// runner's worker, finished back here (FinishUpload). What
// the run reports (the latest view, the grid cells that changed, the log
// lines) is gathered in a feed and shown at most about 30 times a second, so
// the window stays live however fast or slow the line is.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/job.h"
#include "device/upload.h"
#include "ui/job_feed.h"

namespace panelcraft {
class Connection;
}

namespace panelcraft::ui {

class Workbench;
class SectorGrid;

// What a running upload reported since the last batch.
struct UploadBatch {
  std::optional<Upload::View> View;  // the latest
  // Ranges of grid cells in the order they changed; a range that continues
  // or overlaps the last one is merged into it.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> Cells;
  std::vector<std::string> Lines;  // GBK
  void PutCells(uint32_t first, const std::vector<uint8_t>& cells);
  bool Empty() const { return !View && Cells.empty() && Lines.empty(); }
};

class UploadWindow : public QWidget {
  Q_OBJECT
 public:
  explicit UploadWindow(Workbench& bench, QWidget* parent = nullptr);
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
  // Shows what the feed gathered since the last batch.
  void Show(UploadBatch&& batch);
  void ShowView(const Upload::View& view);
  void UpdateButtons();

  Workbench& bench_;
  Connection& link_;
  Upload upload_;
  JobSink sink_;
  JobFeed<UploadBatch> feed_{this, [this](UploadBatch&& batch) { Show(std::move(batch)); }};
  bool running_ = false;
  bool shown_ = false;
};

}  // namespace panelcraft::ui
