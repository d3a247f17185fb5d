/*
 * Builds and drives the card writer window: four step boxes, a log and a settings box, kept in
 * step with the SdWizard model by Show, which both the wizard's Changed hook and the job runner's
 * busy signal call. Button clicks and drive notices go to the wizard. Format and write ask their
 * question through the workbench's messages, then RunJob hands the planned CardJob to the shared
 * job runner. While that job runs, jobRunning_ keeps drive arrivals away from the wizard, and a
 * removal asks the runner to stop.
 */
#include "ui/sdcard/sd_io_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <ctime>

#include "app/global.h"
#include "ui/workbench.h"
#include "sdcard/sd_data.h"
#include "ui/sdcard/drive_notices.h"
#include "ui/sdcard/udisks_access.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// QT_TRANSLATE_NOOP only marks these strings for the translation tools, in the SdIoWindow context;
// Build translates each one at run time with tr, which looks them up in that same context.
const char* const kNotes[] = {
    QT_TRANSLATE_NOOP("panelcraft::ui::SdIoWindow", "1、SD卡（TF）在Lumetra中使用的是物理扇区读取，因此插到电脑，电脑会提示“没有被格式化，是否立即格式化”，请忽略即可！"),
    QT_TRANSLATE_NOOP("panelcraft::ui::SdIoWindow", "2、为了避免错选其他盘符导致的数据丢失，请在操作SD卡时，拔下其他所有的USB存储设备，包含移动硬盘、U盘、存储卡等！"),
    QT_TRANSLATE_NOOP("panelcraft::ui::SdIoWindow", "3、市面上的TF卡以及读卡器质量参次不齐，请选用正品设备，否则会出现各种意想不到的错误！"),
    QT_TRANSLATE_NOOP("panelcraft::ui::SdIoWindow", "4、TF卡支持范围是128M ~ 8G"),
};

// A step's completion mark, named ok1..ok4 from n, which starts at 1. It stays empty until Show
// writes "OK", and its minimum width of two "OK" widths reserves room for that text in advance.
QLabel* Mark(int n, QWidget* parent) {
  auto* mark = new QLabel(parent);
  mark->setObjectName(QString("ok%1").arg(n));
  mark->setMinimumWidth(mark->fontMetrics().horizontalAdvance("OK") * 2);
  mark->setStyleSheet("color: #1a7f37; font-weight: bold;");
  mark->setAccessibleName(SdIoWindow::tr("第%1步完成").arg(n));
  return mark;
}

}  // namespace

// The system's device table and card access, both owned by this window through ownTable_ and
// ownAccess_.
SdIoWindow::SdIoWindow(Workbench& bench, DriveNotices& drives, QWidget* parent)
    : SdIoWindow(bench, drives, SystemDeviceTable(), SystemCardAccess(), nullptr, nullptr, parent) {}

// Borrowed table and access: the caller keeps ownership, and both must outlive the window.
SdIoWindow::SdIoWindow(Workbench& bench, DriveNotices& drives, DeviceTable& table, CardAccess& access,
                       QWidget* parent)
    : SdIoWindow(bench, drives, nullptr, nullptr, &table, &access, parent) {}

// From each pair, a non-null pointer wins, else the owned object is bound. ownTable_ and
// ownAccess_ are declared before table_ and access_, so they are already filled when the
// references bind, and wizard_, declared last, receives bound references.
SdIoWindow::SdIoWindow(Workbench& bench, DriveNotices& drives, std::unique_ptr<DeviceTable> ownTable,
                       std::unique_ptr<CardAccess> ownAccess, DeviceTable* table, CardAccess* access,
                       QWidget* parent)
    : QWidget(parent),
      bench_(bench),
      ownTable_(std::move(ownTable)),
      ownAccess_(std::move(ownAccess)),
      table_(table ? *table : *ownTable_),
      access_(access ? *access : *ownAccess_),
      wizard_(table_, access_) {
  setObjectName("Tsdioform");
  setWindowTitle(tr("SD(TF)卡工具"));
  Build();
  // The hooks are set after Build, so Show never runs before the labels and buttons it writes
  // exist.
  wizard_.Changed = [this] { Show(); };
  wizard_.Logged = [this](const std::string& line) { Log(LogText(line)); };
  connect(StartButton, &QPushButton::clicked, this, [this] { wizard_.Start(); });
  connect(FormatButton, &QPushButton::clicked, this, &SdIoWindow::FormatCard);
  connect(WriteButton, &QPushButton::clicked, this, &SdIoWindow::WriteCard);
  connect(&drives, &DriveNotices::Arrived, this, &SdIoWindow::DriveArrived);
  connect(&drives, &DriveNotices::Removed, this, &SdIoWindow::DriveRemoved);
  // Busy changes of any job on the shared runner, not only this window's own jobs, refresh the
  // buttons.
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this] { Show(); });
  Show();
}

void SdIoWindow::Build() {
  auto* column = new QVBoxLayout(this);
  auto* heading = Heading(tr("SD(TF)卡工具"), this, WindowHeadingScale);
  column->addWidget(heading);
  auto* row = new QHBoxLayout;
  row->addWidget(BuildSteps(), 3);
  row->addWidget(BuildSide(), 2);
  column->addLayout(row, 1);

  auto* notes = new QGroupBox(tr("说明:"), this);
  notes->setObjectName("notes");
  auto* noteColumn = new QVBoxLayout(notes);
  for (const char* note : kNotes) {
    auto* line = new QLabel(tr(note), notes);
    line->setWordWrap(true);
    noteColumn->addWidget(line);
  }
  column->addWidget(notes);
}

QWidget* SdIoWindow::BuildSteps() {
  auto* steps = new QWidget(this);
  auto* column = new QVBoxLayout(steps);
  column->setContentsMargins(0, 0, 0, 0);
  const QString captions[] = {tr("第一步：开始"), tr("第二步：插卡识别"), tr("第三步：检测是否格式化"), tr("第四步：数据写入")};
  StartButton = Button("Button1", tr("开始"), steps);
  FormatButton = Button("Button3", tr("格式化"), steps);
  WriteButton = Button("Button4", tr("数据写入"), steps);
  // Step two has no button; its grid still reserves the 120-pixel button column so the four boxes
  // line up.
  QPushButton* buttons[] = {StartButton, nullptr, FormatButton, WriteButton};
  for (int i = 0; i < 4; ++i) {
    auto* group = new QGroupBox(captions[i], steps);
    group->setObjectName(QString("gb%1").arg(i + 1));
    auto* grid = new QGridLayout(group);
    Texts[i] = new QLabel(group);
    Texts[i]->setObjectName(QString("t%1").arg(i + 1));
    Texts[i]->setWordWrap(true);
    // At least two lines tall, so a text that wraps onto a second line does not resize its box.
    Texts[i]->setMinimumHeight(Texts[i]->fontMetrics().height() * 2);
    Marks[i] = Mark(i + 1, group);
    grid->addWidget(Texts[i], 0, 0);
    grid->addWidget(Marks[i], 0, 1, Qt::AlignCenter);
    if (buttons[i]) {
      buttons[i]->setMinimumWidth(120);
      grid->addWidget(buttons[i], 0, 2, Qt::AlignVCenter);
    } else {
      grid->setColumnMinimumWidth(2, 120);
    }
    grid->setColumnStretch(0, 1);
    column->addWidget(group);
  }
  // Step one's text is set only here; Show rewrites only the texts of steps two to four, from the
  // wizard's T2..T4.
  Texts[0]->setText(tr("请拔下所有USB存储设备，包含Lumetra的TF卡，然后点击开始按钮"));
  Progress = new QProgressBar(steps);
  Progress->setObjectName("pb1");
  Progress->setRange(0, 100);
  Progress->setValue(0);
  column->addWidget(Progress);
  column->addStretch();
  return steps;
}

QWidget* SdIoWindow::BuildSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(side);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText("Memo1");
  Memo1->setAccessibleName(tr("日志"));
  column->addWidget(Memo1, 1);
  auto* settings = new QGroupBox(tr("系统设置:"), side);
  settings->setObjectName("settings");
  auto* settingsColumn = new QVBoxLayout(settings);
  Cb1 = new QCheckBox(tr("将rom数据写入TF卡以进行离线升级"), settings);
  Cb1->setObjectName("cb1");
  settingsColumn->addWidget(Cb1);
  column->addWidget(settings);
  return side;
}

void SdIoWindow::Show() {
  // Each mark follows wizard_.Ok, so a flag the wizard clears blanks its mark again.
  for (int i = 0; i < 4; ++i) Marks[i]->setText(wizard_.Ok[i] ? "OK" : "");
  Texts[1]->setText(FromGbk(wizard_.T2));
  Texts[2]->setText(FromGbk(wizard_.T3));
  Texts[3]->setText(FromGbk(wizard_.T4));
  // The start button follows the wizard alone; format and write are also disabled while the runner
  // is busy, whichever window started the job.
  const bool busy = bench_.Jobs.Busy();
  StartButton->setEnabled(wizard_.StartEnabled);
  FormatButton->setVisible(wizard_.FormatVisible);
  WriteButton->setVisible(wizard_.WriteVisible);
  FormatButton->setEnabled(!busy);
  WriteButton->setEnabled(wizard_.WriteEnabled && !busy);
}

void SdIoWindow::Log(const QString& line) { Memo1->appendPlainText(line); }

void SdIoWindow::DriveArrived() {
  // The card being written changes under its own job; that is no arrival.
  if (jobRunning_) return;
  // The wizard examines the drives, and its outcome is shown through the workbench's message
  // boxes.
  bench_.Messages.ShowOutcome(wizard_.Arrival());
}

void SdIoWindow::DriveRemoved() {
  // A removal during a job asks the runner to stop it; jobRunning_ stays set until the job's
  // finish callback. The wizard is reset either way, and the bar drops to zero.
  if (jobRunning_) bench_.Jobs.RequestStop();
  wizard_.Removal();
  Progress->setValue(0);
}

void SdIoWindow::FormatCard() {
  // The guards repeat the button states: a busy runner, no recognised card or a No to the question
  // each leave the click without effect.
  if (bench_.Jobs.Busy() || !wizard_.Card) return;
  if (!bench_.Messages.Ask(wizard_.Question(CardJobKind::Format))) return;
  RunJob(wizard_.PlanFormat());
}

void SdIoWindow::WriteCard() {
  if (bench_.Jobs.Busy() || !wizard_.Card) return;
  if (!bench_.Messages.Ask(wizard_.Question(CardJobKind::WriteData))) return;
  // The data is taken from the home's SD folder; cb1's state (write the ROM data as well) and the
  // current time go into the plan.
  RunJob(wizard_.PlanWrite(SdFolder(bench_.g.Home), Cb1->isChecked(), std::time(nullptr)));
}

// Runs the job on the worker: the refusals, the unmounting and the opening
// (where the desktop may ask for a password), then the writing. While it
// runs, arrivals are not examined, so the table and the access are the
// worker's alone.
void SdIoWindow::RunJob(CardJob plan) {
  // The card and the plan are copied into shared constant objects, so the worker and the progress
  // callback keep them even if the wizard's card is reset on the UI thread meanwhile.
  auto card = std::make_shared<const DiskInfo>(*wizard_.Card);
  auto job = std::make_shared<const CardJob>(std::move(plan));
  // Captured now, then compared in the progress callback and passed to FormatDone or WriteDone.
  const uint64_t session = wizard_.Session();
  JobView view;
  view.Line = [this](const std::string& line) { Log(LogText(line)); };
  // A removed card ends the session: progress of its job no longer shows.
  view.Progress = [this, job, session](int64_t done, int64_t total) {
    if (wizard_.Session() != session) return;
    Progress->setValue(Percent(done, total));
    // Only a data write reports its byte count to the wizard; a format moves only the bar.
    if (job->Kind == CardJobKind::WriteData) wizard_.WriteProgress(*job, static_cast<uint64_t>(done));
  };
  // The wizard is told of the write before the job starts, so its state is ready before the first
  // progress call.
  if (job->Kind == CardJobKind::WriteData) wizard_.WriteStarted();
  // Local references, captured by reference below, let the worker's closure reach the table and
  // access without capturing this.
  DeviceTable& table = table_;
  CardAccess& access = access_;
  // What ui::RunJob returns becomes the running flag; the finish callback clears it on the UI
  // thread.
  jobRunning_ = ui::RunJob<CardReport>(
      bench_.Jobs, this, std::move(view),
      [job, card, &table, &access](JobSink& sink, const StopFlag& stop) {
        // Runs on the worker thread; the report it returns comes back to the callback below.
        return panelcraft::WriteCard(*job, *card, table, access, SystemPlaces(), sink, stop);
      },
      [this, job, session](CardReport report) {
        // The flag is cleared first, so drive arrivals are examined again while the wizard updates
        // and any message box is open.
        jobRunning_ = false;
        if (job->Kind == CardJobKind::Format)
          wizard_.FormatDone(report, session);
        else
          wizard_.WriteDone(report, session);
        // The report's messages appear after the wizard has updated the steps.
        bench_.Messages.ShowAll(report.Messages);
      });
}

}  // namespace panelcraft::ui
