/*
 * The start page in the main window's child area is a row with a stacked left column (the project
 * panel or the mode panel) and, to its right, the flow panel. Refresh asks StartPanelsFor, given
 * the project and link state, which panels show and which flow steps are enabled, and builds the
 * mode and flow panels the first time they are needed. Buttons and flow steps fire the main
 * window's actions by name or navigate the workbench. A double-clicked demonstration runs a
 * download job whose lines fill a log shown in place of the list; the job's end opens the
 * downloaded project or shows the reason under the list.
 */
#include "gui/start_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <optional>

#include "app/global.h"
#include "app/main_state.h"
#include "gui/flow_chart.h"
#include "gui/main_window.h"
#include "base/text.h"
#include "net/demo.h"
#include "net/server_info.h"
#include "net/startup.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

// Made in the main window's child area and each panel in its final parent:
// moving a built widget tree to another parent costs a style pass over all
// of it, at every start. The mode and flow panels are first needed once a
// project is open, and the download log at the first download: each is made
// then, not laid out at every start for nothing.
StartPage::StartPage(MainWindow& main) : QWidget(main.ChildArea()), main_(main), bench_(main.Bench()) {
  setObjectName("Tstartform");
  setWindowTitle(tr("模式选择"));
  row_ = new QHBoxLayout(this);
  left_ = new QStackedWidget(this);
  ProjectPanel = BuildProjectPanel(left_);
  left_->addWidget(ProjectPanel);
  // The row's stretch after this column leaves the remaining width to the flow panel, which
  // Refresh inserts between them.
  left_->setFixedWidth(380);
  row_->addWidget(left_, 0, Qt::AlignTop);
  row_->addStretch();
  // Demos is made inside BuildProjectPanel, so this connection must come after it.
  connect(Demos, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenDemo(item->text()); });
}

QWidget* StartPage::BuildProjectPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("Panel2");
  auto* column = new QVBoxLayout(panel);
  column->addWidget(Heading(tr("当前未打开文件,您可以:"), panel));
  auto* create = Button("Button7", tr("创建一个新工程文件"), panel);
  auto* open = Button("Button8", tr("打开一个已存在的工程文件"), panel);
  column->addWidget(create);
  column->addWidget(open);
  column->addSpacing(12);
  column->addWidget(new QLabel(tr("或者: 去互联网下载一个演示工程文件:"), panel));
  auto* hint = new QLabel(tr("(双击下面列表的文件名自动下载打开）"), panel);
  column->addWidget(hint);
  demoArea_ = new QStackedWidget(panel);
  Demos = new QListWidget(demoArea_);
  Demos->setObjectName("lb1");
  Demos->setAccessibleName(tr("演示工程"));
  // These two items stay as they are while there is no server information, because FillDemoList
  // then returns before clearing.
  Demos->addItems({"DEMOA", "DEMOB"});
  hint->setBuddy(Demos);
  demoArea_->addWidget(Demos);
  demoArea_->setMinimumHeight(180);
  column->addWidget(demoArea_, 1);
  DemoFailure = new QLabel(panel);
  DemoFailure->setObjectName("demoFailure");
  DemoFailure->setWordWrap(true);
  DemoFailure->setTextInteractionFlags(Qt::TextSelectableByMouse);
  DemoFailure->setStyleSheet("color: #b00020;");
  DemoFailure->setVisible(false);
  column->addWidget(DemoFailure);
  // The buttons trigger the same actions as the menus, so Action must return an action for
  // "newprj" and "loadprj".
  connect(create, &QPushButton::clicked, this, [this] { main_.Action("newprj")->trigger(); });
  connect(open, &QPushButton::clicked, this, [this] { main_.Action("loadprj")->trigger(); });
  return panel;
}

QWidget* StartPage::BuildModePanel() {
  auto* panel = new QWidget(left_);
  panel->setObjectName("Panel1");
  auto* column = new QVBoxLayout(panel);
  auto* online = new QGroupBox(tr("联机模式:"), panel);
  auto* onlineColumn = new QVBoxLayout(online);
  auto* search = Button("Button1", tr("自动搜索串口"), online);
  auto* manual = Button("Button2", tr("手动连接"), online);
  onlineColumn->addWidget(search);
  onlineColumn->addWidget(manual);
  column->addWidget(online);

  auto* offline = new QGroupBox(tr("非联机模式:"), panel);
  auto* offlineColumn = new QVBoxLayout(offline);
  Resolution = new QComboBox(offline);
  Resolution->setObjectName("fbl");
  Resolution->setEditable(true);
  for (const std::string& item : OfflineResolutions()) Resolution->addItem(QString::fromStdString(item));
  // With no chosen item the edit text only shows a default: OfflineThen passes no resolution until
  // an item is picked from the list.
  Resolution->setCurrentIndex(-1);
  Resolution->setEditText("320X240");
  Memory = new QComboBox(offline);
  Memory->setObjectName("rsize");
  for (const std::string& item : OfflineMemories()) Memory->addItem(QString::fromStdString(item));
  // This needs at least three entries from OfflineMemories.
  Memory->setCurrentIndex(2);
  auto* resolutionLabel = new QLabel(tr("屏幕分辨率:"), offline);
  resolutionLabel->setBuddy(Resolution);
  auto* memoryLabel = new QLabel(tr("存储器容量:"), offline);
  memoryLabel->setBuddy(Memory);
  offlineColumn->addWidget(resolutionLabel);
  offlineColumn->addWidget(Resolution);
  offlineColumn->addWidget(memoryLabel);
  offlineColumn->addWidget(Memory);
  const std::pair<const char*, QString> steps[] = {
      {"Button3", tr("设置批界面")}, {"Button4", tr("设置字体")}, {"Button5", tr("设置图片")}, {"Button6", tr("基本参数")}};
  const char* children[] = {"pjm", "fontedit", "pic", "prjini"};
  // steps and children are read in parallel. Button i opens child i, for example the Button4
  // button opens "fontedit".
  for (int i = 0; i < 4; ++i) {
    auto* button = Button(steps[i].first, steps[i].second, offline);
    offlineColumn->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, child = children[i]] { OfflineThen(child); });
  }
  column->addWidget(offline);
  column->addStretch();
  connect(search, &QPushButton::clicked, this, [this] { bench_.StartAutoSearch(); });
  connect(manual, &QPushButton::clicked, this, [this] { bench_.Navigate("commcon"); });
  return panel;
}

QWidget* StartPage::BuildFlowPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel3");
  auto* column = new QVBoxLayout(panel);
  Flow = new FlowChart(panel);
  column->addWidget(Flow, 0, Qt::AlignLeft | Qt::AlignTop);
  column->addStretch();
  auto notice = [this] { bench_.Messages.Show(ToGbk(tr("请在本页左侧选择相对应的按钮."))); };
  // These steps only tell the user to use the left column's buttons.
  for (const char* step : {"A1", "B1", "B2"}) connect(Flow->Step(step), &QPushButton::clicked, this, notice);
  const std::pair<const char*, const char*> menuSteps[] = {{"C1", "p1"}, {"C2", "p2"}, {"C3", "p3"},
                                                           {"C4", "p4"}, {"C5", "p5"}, {"D1", "c3"}};
  for (const auto& [step, item] : menuSteps) {
    connect(Flow->Step(step), &QPushButton::clicked, this, [this, item = item] {
      // A menu item does nothing while it is disabled.
      QAction* action = main_.Action(item);
      if (action->isEnabled()) action->trigger();
    });
  }
  connect(Flow->Step("C6"), &QPushButton::clicked, this, [this] { main_.Action("C4")->trigger(); });
  return panel;
}

void StartPage::OfflineThen(const char* child) {
  const int chosen = Resolution->currentIndex();
  std::optional<std::string> resolution;
  // A typed text is not used: only a chosen item counts.
  if (chosen >= 0 && Resolution->currentText() == Resolution->itemText(chosen))
    resolution = Resolution->itemText(chosen).toStdString();
  ApplyOfflineDesign(bench_.g, resolution, Memory->currentIndex());
  bench_.Navigate(child);
}

void StartPage::Refresh() {
  Tglobal& g = bench_.g;
  const StartPanels p = StartPanelsFor(g.ProjectOpen(), g.LinkState);
  // The mode panel is built once, on the first Refresh that needs it, and is kept afterwards.
  if (p.ModePanel && !ModePanel) left_->addWidget(ModePanel = BuildModePanel());
  // The current panel is only switched when one of them shows; with neither, the whole column
  // hides.
  if (p.ProjectPanel || p.ModePanel) left_->setCurrentWidget(p.ProjectPanel ? ProjectPanel : ModePanel);
  left_->setVisible(p.ProjectPanel || p.ModePanel);
  // Index 1 puts the flow panel between the left column and the trailing stretch. Its stretch
  // factor of 1 lets it take the free width.
  if (p.FlowPanel && !FlowPanel) row_->insertWidget(1, FlowPanel = BuildFlowPanel(), 1);
  // Once built, the flow panel is only hidden or shown, and its step states are set on every
  // Refresh.
  if (FlowPanel) {
    FlowPanel->setVisible(p.FlowPanel);
    Flow->Step("A1")->setEnabled(p.OpenOrCreate);
    Flow->Step("B1")->setEnabled(p.ChooseDisplay);
    Flow->Step("B2")->setEnabled(p.ChooseDisplay);
    for (const char* step : {"C1", "C2", "C3", "C4", "C5", "C6"}) Flow->Step(step)->setEnabled(p.DesignSteps);
    Flow->Step("D1")->setEnabled(p.Upload);
  }
  g.RefreshMain();
  FillDemoList();
  bench_.Nav.StartShown();
  if (QWidget* back = main_.findChild<QWidget*>("Button2")) back->setEnabled(false);
}

void StartPage::FillDemoList() {
  // The server information file is read from the home on each Refresh, so a list fetched during
  // start-up replaces the defaults.
  const Result<ServerInfo> info = ReadServerInfo(bench_.g.Home / kServerInfoFile);
  if (!info) return;  // no server information yet: the list keeps its items
  Demos->clear();
  for (const DemoEntry& demo : info->Demos) {
    Demos->addItem(FromGbk(demo.Item));
    // The tooltip repeats the item's text.
    Demos->item(Demos->count() - 1)->setToolTip(FromGbk(demo.Item));
  }
}

void StartPage::DemoLogLine(const QString& line) { DemoLog->appendPlainText(line); }

void StartPage::OpenDemo(const QString& item) {
  // Only one job runs on bench_.Jobs at a time, so an activation during another job is ignored.
  if (bench_.Jobs.Busy()) return;
  // The log is made at the first download and stays in demoArea_, where it takes turns with the
  // list.
  if (!DemoLog) {
    DemoLog = new QPlainTextEdit(demoArea_);
    DemoLog->setObjectName("Memo1");
    DemoLog->setReadOnly(true);
    DemoLog->setAccessibleName(tr("下载日志"));
    demoArea_->addWidget(DemoLog);
  }
  DemoLog->clear();
  DemoFailure->setVisible(false);
  demoArea_->setCurrentWidget(DemoLog);
  // The download's lines stream into the log over the list.
  const DemoRequest request = PrepareDemo(bench_.Server, ToGbk(item), bench_.g.Home);
  JobView view;
  view.Line = [this](const std::string& line) { DemoLogLine(FromGbk(line)); };
  RunJob<DemoReport>(
      bench_.Jobs, this, std::move(view),
      [request](JobSink& sink, const StopFlag& stop) { return RunDemoDownload(request, sink, stop); },
      [this](DemoReport report) { DemoDone(report); });
}

void StartPage::DemoDone(const DemoReport& report) {
  // The list comes back in every case, so that the user can pick another
  // demonstration or try again; a failure's reason stays under it.
  demoArea_->setCurrentWidget(Demos);
  if (!report.Ok()) {
    DemoFailure->setText(FromGbk(report.Reason));
    // An empty reason leaves the failure label hidden even though the download failed.
    DemoFailure->setVisible(!report.Reason.empty());
    return;
  }
  bench_.OpenProjectFile(FromPath(report.File));
}

}  // namespace panelcraft::ui
