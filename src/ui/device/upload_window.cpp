/*
 * Builds the upload window and runs uploads as jobs. The Upload model's callbacks and the log sink
 * are called on the job's thread, and they only merge their data into an UploadBatch through the
 * feed. Show later applies a batch to the status, counts, grid and log. StartUpload gets its input
 * from BeginUpload and runs the upload. On completion it flushes the feed, clears the status after
 * a stop or failure, and hands the report to FinishUpload.
 */
#include "ui/device/upload_window.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/global.h"
#include "app/link_jobs.h"
#include "ui/workbench.h"
#include "base/text.h"
#include "device/device_link.h"
#include "ui/device/sector_grid.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

constexpr int kLogBlocks = 20000;

QWidget* Legend(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  // Each swatch uses the grid's own colour for its state, so the legend matches the grid.
  const std::pair<uint8_t, QString> states[] = {{0, UploadWindow::tr("范围外")},
                                                {1, UploadWindow::tr("相同")},
                                                {2, UploadWindow::tr("需发送")},
                                                {3, UploadWindow::tr("已处理")}};
  for (const auto& [state, text] : states) {
    auto* swatch = new QLabel(box);
    swatch->setFixedSize(12, 12);
    swatch->setStyleSheet(QString("background:%1; border:1px solid #808080;")
                              .arg(SectorGrid::StateColour(state).name()));
    row->addWidget(swatch);
    row->addWidget(new QLabel(text, box));
    row->addSpacing(8);
  }
  row->addStretch();
  return box;
}

}  // namespace

UploadWindow::UploadWindow(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), link_(bench.Link()), upload_(link_.Link) {
  setObjectName("Tsyncform");
  setWindowTitle(tr("数据上传/同步"));
  auto* row = new QHBoxLayout(this);
  row->addWidget(BuildButtons(), 1);
  row->addWidget(BuildGrid(), 0, Qt::AlignTop);

  // The run reports on the job's thread; the feed keeps it for the next batch.
  auto feed = feed_.Handle();
  // A batch keeps only the latest view, while cells and log lines accumulate.
  upload_.Changed = [feed](const Upload::View& view) { feed->Put([&](UploadBatch& b) { b.View = view; }); };
  upload_.CellsChanged = [feed](uint32_t first, const std::vector<uint8_t>& cells) {
    feed->Put([&](UploadBatch& b) { b.PutCells(first, cells); });
  };
  sink_.OnLog([feed](const std::string& line) { feed->Put([&](UploadBatch& b) { b.Lines.push_back(line); }); });
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this] { UpdateButtons(); });
  connect(&bench_, &Workbench::LinkChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

UploadWindow::~UploadWindow() {
  // The run step uses this window's model and feed until it returns.
  if (running_) {
    bench_.Jobs.RequestStop();
    bench_.Jobs.Wait();
  }
}

QWidget* UploadWindow::BuildButtons() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* whole = new QGroupBox(tr("自动全部数据同步:"), column);
  auto* wholeRow = new QHBoxLayout(whole);
  Sync = Button("bsync", tr("开始同步(&S)"), whole);
  wholeRow->addWidget(Sync);
  wholeRow->addStretch();
  layout->addWidget(whole);

  auto* parts = new QGroupBox(tr("分项数据上传："), column);
  auto* partsRow = new QHBoxLayout(parts);
  Fonts = Button("up3", tr("上传24~64点阵小字库"), parts);
  Pages = Button("up4", tr("上传页面信息"), parts);
  Pictures = Button("up5", tr("上传图形信息"), parts);
  partsRow->addWidget(Fonts);
  partsRow->addWidget(Pages);
  partsRow->addWidget(Pictures);
  partsRow->addStretch();
  layout->addWidget(parts);

  auto* controls = new QHBoxLayout;
  Force = new QCheckBox(tr("强制覆盖(&F)"), column);
  Force->setObjectName("qzfg");
  Force->setToolTip(tr("不比较校验值, 发送范围内的每个扇区"));
  Stop = Button("Button1", tr("中止传输(&T)"), column);
  Stop->setEnabled(false);
  controls->addWidget(Force);
  controls->addStretch();
  controls->addWidget(Stop);
  layout->addLayout(controls);

  Status = new QLabel(column);
  Status->setObjectName("Label13");
  Status->setAccessibleName(tr("状态"));
  Counts = new QLabel(column);
  Counts->setObjectName("counts");
  Counts->setAccessibleName(tr("扇区计数"));
  // Both change up to 30 times a second while an upload runs: with a fixed
  // size a new text repaints the label only, instead of laying out the whole
  // main window again.
  const QFontMetrics metrics(Counts->font());
  const int height = metrics.height() + 4;
  // Each width comes from the widest text its label shows, plus padding; the Counts sample uses
  // four-digit numbers throughout.
  Status->setFixedSize(metrics.horizontalAdvance(tr("正在获取信息....  ")) + 8, height);
  Counts->setFixedSize(metrics.horizontalAdvance(tr("4096/4096  发送 4096  擦除 4096  相同 4096")) + 8, height);
  Counts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(Status);
  statusRow->addStretch(1);
  statusRow->addWidget(Counts);
  layout->addLayout(statusRow);

  Log = new QPlainTextEdit("rxmemo", column);
  Log->setObjectName("rxmemo");
  Log->setReadOnly(true);
  Log->setAccessibleName(tr("传输日志"));
  // A check value reply is one long line: laying it out wrapped would hold
  // up the UI thread.
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  Log->setMaximumBlockCount(kLogBlocks);
  Log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(Log, 1);

  connect(Sync, &QPushButton::clicked, this, [this] { StartUpload(UploadButton::Sync); });
  connect(Fonts, &QPushButton::clicked, this, [this] { StartUpload(UploadButton::Fonts); });
  connect(Pages, &QPushButton::clicked, this, [this] { StartUpload(UploadButton::Pages); });
  connect(Pictures, &QPushButton::clicked, this, [this] { StartUpload(UploadButton::Pictures); });
  connect(Stop, &QPushButton::clicked, this, [this] { bench_.Jobs.RequestStop(); });
  return column;
}

QWidget* UploadWindow::BuildGrid() {
  auto* box = new QGroupBox(tr("存储器扇区 (每格4KB):"), this);
  auto* layout = new QVBoxLayout(box);
  Grid = new SectorGrid(box);
  layout->addWidget(Grid);
  layout->addWidget(Legend(box));
  return box;
}

void UploadWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first showing makes the upload the receive target; later ones leave
  // the route as the console set it.
  if (!shown_) bench_.g.ReceiveRoute = ReceiveTarget::Upload;
  shown_ = true;
}

bool UploadWindow::StartUpload(UploadButton button) {
  Tglobal& g = bench_.g;
  // BeginUpload receives the runner's busy state and the Force box and decides for itself whether
  // to start.
  const std::optional<UploadInput> input =
      BeginUpload(g, link_.Link, button, Force->isChecked(), sink_, bench_.Jobs.Busy());
  // The feed is flushed before the refusal check, so anything BeginUpload logged appears even when
  // nothing starts.
  feed_.HandOverNow();
  if (!input) return false;
  const bool started = bench_.Jobs.Start<Upload::Report>(
      [this, in = *input] { return upload_.Run(in, sink_, bench_.Jobs.Stop()); },
      [this](Upload::Report report) {
        running_ = false;
        feed_.HandOverNow();
        if (!report.Ok()) {
          // Stopped or failed: nothing runs any more, whatever the last view said.
          Status->clear();
          // A stop that produced no message of its own still leaves a line in the log.
          if (report.Stopped() && report.Messages.empty()) Log->appendPlainText(tr("传输已中止"));
        }
        UpdateButtons();
        FinishUpload(bench_.g, link_.Link, report);
      });
  // If Start refuses, the link's job is ended and the busy message shown.
  if (!started) {
    link_.Link.EndJob();
    g.Messages.Show(DeviceLink::BusyMessage());
    return false;
  }
  running_ = true;
  UpdateButtons();
  return true;
}

void UploadBatch::PutCells(uint32_t first, const std::vector<uint8_t>& cells) {
  // Cells past the grid are cut, so only Upload::GridCells - first of them are kept.
  if (first >= Upload::GridCells || cells.empty()) return;
  const size_t count = std::min<size_t>(cells.size(), Upload::GridCells - first);
  if (!Cells.empty()) {
    auto& [lastFirst, last] = Cells.back();
    // A run that starts inside the last run, or right at its end, extends it in place, with later
    // cells overwriting earlier ones. Example: a last run at 100 with 10 cells and a new run at
    // 105 with 10 cells give an at of 5, so the run grows to 15 cells covering 100 to 114.
    if (first >= lastFirst && first <= lastFirst + last.size()) {
      const size_t at = first - lastFirst;
      if (last.size() < at + count) last.resize(at + count);
      std::copy_n(cells.begin(), count, last.begin() + static_cast<std::ptrdiff_t>(at));
      return;
    }
  }
  // Otherwise a new run starts; only the last run is considered for merging.
  Cells.emplace_back(first, std::vector<uint8_t>(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count)));
}

void UploadWindow::Show(UploadBatch&& batch) {
  if (batch.View) ShowView(*batch.View);
  // Runs are applied in order, so the latest state for a cell wins.
  for (const auto& [first, cells] : batch.Cells) Grid->SetCells(first, cells);
  for (const std::string& line : batch.Lines) Log->appendPlainText(LogText(line));
}

void UploadWindow::ShowView(const Upload::View& view) {
  // The status is set only when it differs, so an unchanged status costs no repaint.
  if (const QString status = FromGbk(view.Status); status != Status->text()) Status->setText(status);
  const Upload::Progress& n = view.Counts;
  // With no total yet, the counts keep their last text.
  if (n.Total > 0)
    Counts->setText(tr("%1/%2  发送 %3  擦除 %4  相同 %5")
                        .arg(n.Sent + n.Erased + n.Skipped)
                        .arg(n.Total)
                        .arg(n.Sent)
                        .arg(n.Erased)
                        .arg(n.Skipped));
}

void UploadWindow::UpdateButtons() {
  const bool idle = !bench_.Jobs.Busy();
  for (QPushButton* b : {Sync, Fonts, Pages, Pictures}) b->setEnabled(idle);
  // Stop follows running_, so it is enabled only during this window's own upload.
  Stop->setEnabled(running_);
}

}  // namespace panelcraft::ui
