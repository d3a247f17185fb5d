/*
 * Builds the SD tools' start window. Two buttons navigate by short name to the picture window and
 * to the card writer. A third makes the ROM upgrade data as a job on the workbench's shared
 * runner. Two labels show the state of pic.sbin and rom.sbin in the home's SD folder, read again
 * on each show and after each ROM job.
 */
#include "ui/sdcard/sd_start_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <memory>

#include "app/data_jobs.h"
#include "app/global.h"
#include "ui/workbench.h"
#include "sdcard/sd_data.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

SdStartWindow::SdStartWindow(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setObjectName("Tsdstartform");
  setWindowTitle(tr("SD(TF)卡工具"));
  auto* column = new QVBoxLayout(this);
  auto* heading = Heading(tr("SD(TF)卡工具"), this, WindowHeadingScale);
  column->addWidget(heading);

  auto* tools = new QGroupBox(this);
  auto* toolColumn = new QVBoxLayout(tools);
  Pictures = new QPushButton(tr("生成SD卡所需要的图片信息"), tools);
  Pictures->setObjectName("Button1");
  Rom = new QPushButton(tr("生成SD卡Flush升级数据"), tools);
  Rom->setObjectName("Button3");
  Writer = new QPushButton(tr("初始化SD卡及数据写入"), tools);
  Writer->setObjectName("Button2");
  // The three buttons share one minimum height and stack in the group's column above the bar.
  for (QPushButton* b : {Pictures, Rom, Writer}) {
    b->setMinimumHeight(36);
    toolColumn->addWidget(b);
  }
  Progress = new QProgressBar(tools);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  toolColumn->addWidget(Progress);
  auto* states = new QFormLayout;
  PictureState = new QLabel(tools);
  PictureState->setObjectName("picstate");
  RomState = new QLabel(tools);
  RomState->setObjectName("romstate");
  states->addRow(tr("图片数据:"), PictureState);
  states->addRow(tr("升级数据:"), RomState);
  toolColumn->addLayout(states);
  tools->setMaximumWidth(520);
  column->addWidget(tools);
  auto* note = new QLabel(
      tr("说明: SD(TF)卡工具属于工具,因此此项工具所产生的数据和工程文件无关,也就是说工程文件不包含SD卡数据,请单独备份!"), this);
  note->setWordWrap(true);
  note->setMaximumWidth(520);
  column->addWidget(note);
  column->addStretch();

  connect(Pictures, &QPushButton::clicked, this, [this] { bench_.Navigate("sdpic"); });
  connect(Writer, &QPushButton::clicked, this, [this] { bench_.Navigate("sdio"); });
  connect(Rom, &QPushButton::clicked, this, &SdStartWindow::MakeRomData);
  // A busy job on the shared runner disables the ROM button, whichever window started it.
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this](bool busy) { Rom->setEnabled(!busy); });
  UpdateStatus();
}

void SdStartWindow::UpdateStatus() {
  const std::filesystem::path sd = SdFolder(bench_.g.Home);
  PictureState->setText(FromGbk(SdFileStatus(sd / "pic.sbin")));
  RomState->setText(FromGbk(SdFileStatus(sd / "rom.sbin")));
}

// The labels are refreshed before the base handler runs, so they are current when the window
// appears.
void SdStartWindow::showEvent(QShowEvent* event) {
  UpdateStatus();
  QWidget::showEvent(event);
}

void SdStartWindow::MakeRomData() {
  JobRunner& jobs = bench_.Jobs;
  // A busy runner makes the click do nothing; an empty result from PrepareSdRomData also ends
  // here, without a job.
  if (jobs.Busy()) return;
  std::optional<SdRomJob> prepared = PrepareSdRomData(bench_.g);
  if (!prepared) return;
  // Shared, so the worker's closure holds the prepared job until the write ends.
  auto job = std::make_shared<SdRomJob>(std::move(*prepared));
  JobView view;
  // Job progress goes straight to this window's bar.
  view.Bar = Progress;
  RunJob<SdRomReport>(
      jobs, this, std::move(view),
      [job](JobSink& sink, const StopFlag& stop) { return WriteSdRomData(*job, sink, stop); },
      [this](SdRomReport report) {
        // The status lines are read again before the messages, so they already show the new
        // rom.sbin.
        UpdateStatus();
        bench_.Messages.ShowAll(report.Messages);
      });
}

}  // namespace panelcraft::ui
