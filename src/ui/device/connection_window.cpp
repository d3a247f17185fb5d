/*
 * Builds the connection window's widgets and ties them to the shared Connection model. Each edit
 * is copied into the model, and ShowModel copies the model back out while blocking the combo
 * boxes' signals. A button's step runs through RunStep, which asks the model to begin and starts
 * the step on the job runner. When the job ends on the UI thread, RunStep's completion handler
 * flushes the log feed, lets the model finish and redraws. Log lines from the step's thread pass
 * through a JobFeed into the log, and a timer checks a standing link every LineCheckMs while no
 * job runs.
 */
#include "ui/device/connection_window.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/global.h"
#include "ui/workbench.h"
#include "base/text.h"
#include "device/device_link.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

ConnectionWindow::ConnectionWindow(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), link_(bench.Link()) {
  setObjectName("Tcommconform");
  setWindowTitle(tr("串口连接"));
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildSearch());
  left->addWidget(BuildManual());
  left->addWidget(BuildFacts());
  auto* note = new QLabel(tr("请使用PL2303、CH340、FT232主控的USBTTL串口线!"), this);
  note->setObjectName("Label3");
  note->setWordWrap(true);
  left->addWidget(note);
  left->addStretch();
  auto* leftBox = new QWidget(this);
  leftBox->setLayout(left);
  leftBox->setMaximumWidth(460);
  row->addWidget(leftBox);

  Log = new QPlainTextEdit(this);
  Log->setObjectName("Memo1");
  Log->setReadOnly(true);
  Log->setAccessibleName(tr("连接日志"));
  Log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // A check value reply is one long line: laying it out wrapped would hold
  // up the UI thread.
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  Log->setMaximumBlockCount(20000);
  // Lines logged before the window existed are shown first, so the log starts complete.
  for (const std::string& line : link_.LogLines()) Log->appendPlainText(LogText(line));
  row->addWidget(Log, 1);

  // Log lines arrive on the step's thread.
  link_.Sink.OnLog([feed = log_.Handle()](const std::string& line) {
    // Each line only joins the feed's pending batch; log_'s handler later appends the whole batch
    // to the log.
    feed->Put([&](TextBatch& batch) { batch.Texts.push_back(line); });
  });
  // The port list is filled before ShowModel so the combo box can show it.
  link_.FillPortList();
  ShowModel();

  // The model follows every edit, so that a refresh of the window keeps it.
  connect(Ports, &QComboBox::editTextChanged, this, [this] { TakeSettings(); });
  connect(Rates, &QComboBox::currentIndexChanged, this, [this] { TakeSettings(); });
  connect(Delay, &QLineEdit::textChanged, this, [this] { TakeSettings(); });
  connect(KeepRate, &QCheckBox::toggled, this, [this] { TakeSettings(); });
  connect(Search, &QPushButton::clicked, this, [this] { RunStep(Connection::Step::AutoSearch); });
  // An automatic search requested from elsewhere runs only when the model allows searching; a busy
  // runner is caught in RunStep.
  connect(&bench_, &Workbench::AutoSearchRequested, this, [this] {
    if (link_.SearchEnabled()) RunStep(Connection::Step::AutoSearch);
  });
  // This only sets the runner's stop request, which the step reads through Jobs.Stop(); the step
  // ends on its own.
  connect(StopSearch, &QPushButton::clicked, this, [this] { bench_.Jobs.RequestStop(); });
  connect(Connect, &QPushButton::clicked, this, [this] { RunStep(Connection::Step::ManualConnect); });
  connect(Test, &QPushButton::clicked, this, [this] { RunStep(Connection::Step::LineTest); });
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this] { UpdateButtons(); });
  connect(&bench_, &Workbench::LinkChanged, this, [this] { ShowModel(); });
  lineCheck_.setInterval(LineCheckMs);
  connect(&lineCheck_, &QTimer::timeout, this, [this] {
    // The check is skipped while a job runs, so it does not compete with a step or an upload for
    // the line.
    if (!bench_.Jobs.Busy()) link_.CheckLine();
  });
  lineCheck_.start();
}

ConnectionWindow::~ConnectionWindow() {
  // A running step reports into this window until it returns.
  if (running_) {
    // Requesting the stop before waiting lets Wait return soon instead of waiting out a whole
    // search.
    bench_.Jobs.RequestStop();
    bench_.Jobs.Wait();
  }
}

QWidget* ConnectionWindow::BuildSearch() {
  auto* group = new QGroupBox(tr("自动连接"), this);
  auto* row = new QHBoxLayout(group);
  Search = Button("Button1", tr("自动连接(&A)"), group);
  Search->setToolTip(tr("依次测试每个串口的每个波特率, 直到发现串口屏"));
  StopSearch = Button("stop", tr("停止(&P)"), group);
  StopSearch->setEnabled(false);
  row->addWidget(Search);
  row->addWidget(StopSearch);
  row->addStretch();
  return group;
}

QWidget* ConnectionWindow::BuildManual() {
  auto* group = new QGroupBox(tr("手动连接"), this);
  auto* form = new QFormLayout(group);
  Ports = new QComboBox(group);
  Ports->setObjectName("cbcomm");
  Ports->setEditable(true);
  Ports->setMinimumContentsLength(16);
  Ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  form->addRow(tr("串口(&C):"), Ports);
  Rates = new QComboBox(group);
  Rates->setObjectName("btl");
  for (const int32_t rate : DeviceLink::BaudRates) Rates->addItem(QString::number(rate), rate);
  form->addRow(tr("波特率(&B):"), Rates);
  Delay = new QLineEdit("3", group);
  Delay->setObjectName("ysz");
  const QString hint = tr("延时值越大，传输速度越慢，但越稳定，范围3~150；默认：3");
  Delay->setToolTip(hint);
  Delay->setMaximumWidth(80);
  auto* delayRow = new QHBoxLayout;
  delayRow->addWidget(Delay);
  delayRow->addWidget(new QLabel("ms", group));
  delayRow->addStretch();
  // A label made here: a row of a layout gives its label no buddy, and the
  // mnemonic would show as a plain "&".
  auto* delayLabel = new QLabel(tr("延时值(&D)："), group);
  delayLabel->setBuddy(Delay);
  form->addRow(delayLabel, delayRow);
  KeepRate = new QCheckBox(tr("连接后，不强制使用115200，常用于透传等只允许低速通讯的情况"), group);
  KeepRate->setObjectName("qz115200");
  KeepRate->setStyleSheet("QCheckBox { spacing: 6px; }");
  form->addRow(KeepRate);
  auto* buttons = new QHBoxLayout;
  Connect = Button("Button2", tr("手动连接"), group);
  Test = Button("Button4", tr("错误检测(&E)"), group);
  Test->setToolTip(tr("看屏上的信息确认发送, 看连接日志确认接收"));
  buttons->addWidget(Connect);
  buttons->addWidget(Test);
  buttons->addStretch();
  form->addRow(buttons);
  Connecting = new QLabel(tr("连接中，请稍等....."), group);
  Connecting->setObjectName("Label4");
  Connecting->setVisible(false);
  form->addRow(Connecting);
  return group;
}

QWidget* ConnectionWindow::BuildFacts() {
  auto* group = new QGroupBox(tr("串口屏信息"), this);
  auto* column = new QVBoxLayout(group);
  Facts = new QLabel(group);
  Facts->setObjectName("facts");
  Facts->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(Facts);
  return group;
}

void ConnectionWindow::TakeSettings() {
  // Texts go into the model as GBK; ShowModel turns them back with FromGbk.
  link_.PortText = ToGbk(Ports->currentText());
  link_.BaudChoice = Rates->currentData().toInt();
  link_.DelayText = ToGbk(Delay->text());
  link_.KeepRate = KeepRate->isChecked();
}

void ConnectionWindow::ShowModel() {
  // Blocking keeps the clear and refill from firing editTextChanged and currentIndexChanged, which
  // would write half-filled widgets back into the model through TakeSettings.
  const QSignalBlocker blockPorts(Ports), blockRates(Rates);
  Ports->clear();
  for (const std::string& name : link_.PortList) Ports->addItem(FromGbk(name));
  Ports->setEditText(FromGbk(link_.PortText));
  const int rate = Rates->findData(link_.BaudChoice);
  // A rate the list does not hold leaves the current choice showing.
  if (rate >= 0) Rates->setCurrentIndex(rate);
  Connect->setText(FromGbk(link_.ConnectCaption()));
  Connecting->setVisible(link_.ConnectingShown);
  const Trom& rom = bench_.g.Rom;
  if (bench_.g.Connected())
    Facts->setText(tr("序列号: %1\n分辨率: %2X%3\n内存: %4M\n固件版本: V%5")
                       .arg(FromGbk(rom.SerialNumber))
                       .arg(rom.ScreenWidth)
                       .arg(rom.ScreenHeight)
                       .arg(rom.MemorySize)
                       .arg(FromGbk(rom.FirmwareText)));
  else
    Facts->setText(tr("串口屏未连接"));
  UpdateButtons();
}

void ConnectionWindow::UpdateButtons() {
  const bool idle = !bench_.Jobs.Busy();
  Search->setEnabled(idle && link_.SearchEnabled());
  Connect->setEnabled(idle);
  Test->setEnabled(idle);
  // Stop follows searching_, not the runner's busy state, so it is enabled only during this
  // window's automatic search.
  StopSearch->setEnabled(searching_);
  for (QWidget* w : std::initializer_list<QWidget*>{Ports, Rates, Delay, KeepRate}) w->setEnabled(idle);
}

bool ConnectionWindow::RunStep(Connection::Step step) {
  // A busy runner is reported and nothing starts; Begin is not called, so the model is left
  // unchanged.
  if (bench_.Jobs.Busy()) {
    bench_.g.Messages.Show(DeviceLink::BusyMessage());
    return false;
  }
  // The settings are taken first so Begin sees exactly what the widgets show.
  TakeSettings();
  const std::optional<LinkSettings> settings = link_.Begin(step);
  // When Begin refuses, RunStep ends here without starting a job.
  if (!settings) return false;
  Connecting->setVisible(link_.ConnectingShown);
  const bool started = bench_.Jobs.Start<LinkReport>(
      [this, step, s = *settings] { return link_.RunStep(step, s, bench_.Jobs.Stop()); },
      [this](LinkReport report) {
        running_ = searching_ = false;
        // The feed is flushed before and after Finish, so any lines Finish logs follow the step's
        // lines in order and appear before the redraw.
        log_.HandOverNow();
        link_.Finish(report);
        log_.HandOverNow();
        ShowModel();
      });
  // If Start refuses, the link's job is ended and the connecting label hidden, as if the step had
  // finished.
  if (!started) {
    link_.Link.EndJob();
    Connecting->setVisible(false);
    bench_.g.Messages.Show(DeviceLink::BusyMessage());
    return false;
  }
  running_ = true;
  searching_ = step == Connection::Step::AutoSearch;
  UpdateButtons();
  return true;
}

}  // namespace panelcraft::ui
