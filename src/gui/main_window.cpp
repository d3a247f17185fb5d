/*
 * Builds the main window: menus, a title strip with the back button and project name, a stack of
 * child windows in the middle, and a status strip with the link texts and memory bar. Child
 * windows are registered by name as factories and built on first request by Child; the start page
 * is the one built at once. The Workbench holds the project work and its jobs, and the menu items
 * call into it. Its LinkChanged signal and the global MainRefreshed hook keep menus and status
 * texts current. Closing or destroying the window stops the workbench's jobs and waits for them to
 * end.
 */
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QActionGroup>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/global.h"
#include "app/link_jobs.h"
#include "base/files.h"
#include "base/language.h"
#include "i18n/translator.h"
#include "ui/memory_bar.h"
#include "ui/project/parameter_editor.h"
#include "ui/project/project_dialogs.h"
#include "ui/workbench.h"
#include "gui/splash.h"
#include "gui/start_page.h"
#include "ui/net/web_page_window.h"
#include "base/text.h"
#include "ui/device/connection_window.h"
#include "ui/device/upload_window.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/pages/console_window.h"
#include "ui/pages/designer_window.h"
#include "ui/fonts/font_window.h"
#include "ui/ime/ime_window.h"
#include "ui/pictures/gif_window.h"
#include "ui/pictures/picture_window.h"
#include "ui/sdcard/drive_notices.h"
#include "ui/sdcard/sd_io_window.h"
#include "ui/sdcard/sd_start_window.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

MainWindow::MainWindow(Tglobal& global, QtMessages& messages, Connection* link, QWidget* parent)
    : QMainWindow(parent), g(global), bench_(std::make_unique<Workbench>(global, messages, link)) {
  setObjectName("Tmainform");
  setWindowTitle("Panelcraft V5");
  messages.Parent = this;
  Workbench& bench = *bench_;
  connect(&bench, &Workbench::CCodeRequested, this, [this](const std::optional<std::string>& input) { ShowCCode(input); });

  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildTitleStrip());
  stack_ = new QStackedWidget(central);
  stack_->setObjectName("children");
  layout->addWidget(stack_, 1);
  layout->addWidget(BuildStatusStrip());
  setCentralWidget(central);

  // Run when the navigator brings a child forward. It builds the child on demand, takes the back
  // button's state from the navigator, and refreshes the start page each time that page comes to
  // the front.
  bench.Nav.BringToFront = [this](const std::string& name) {
    if (QWidget* child = Child(name)) stack_->setCurrentWidget(child);
    back_->setEnabled(bench_->Nav.BackEnabled);
    if (name == "start") start_->Refresh();
  };
  QWidget* area = stack_;
  // The factories hold the workbench by reference. That is sound because bench_ outlives stack_,
  // which the destructor deletes first.
  AddChild("commcon", [&bench, area] { return new ConnectionWindow(bench, area); });
  // Drive arrival and removal go to the card writer.
  auto* drives = new DriveNotices(this);
  AddChild("sdio", [&bench, area, drives] { return new SdIoWindow(bench, *drives, area); });
  AddChild("pjm", [&bench, area] { return new ConsoleWindow(bench, area); });
  AddChild("sync", [&bench, area] { return new UploadWindow(bench, area); });
  AddChild("editcmd", [&bench, area] { return new DesignerWindow(bench, area); });
  AddChild("pic", [&bench, area] { return new PictureWindow(bench, PictureLibraryKind::Project, area); });
  AddChild("fontedit", [&bench, area] { return new FontSettingsWindow(bench, area); });
  AddChild("sdstart", [&bench, area] { return new SdStartWindow(bench, area); });
  AddChild("sdpic", [&bench, area] { return new PictureWindow(bench, PictureLibraryKind::SdCard, area); });
  AddChild("pymb", [&bench, area] { return new ImeWindow(bench, area); });
  AddChild("gif", [&bench, area] { return new GifWindow(bench, area); });
  AddChild("prjini", [&bench, area] { return new ParameterEditor(bench, area); });
  AddChild("ie", [area] { return new WebPageWindow(area); });
  // The start page is built at once. Its AddChild overload puts it in the stack and in front.
  start_ = new StartPage(*this);
  AddChild("start", start_);

  // Before any window listens: menus and status follow first.
  connect(&bench, &Workbench::LinkChanged, this, [this] {
    ApplyMenus(MenusFor(g.ProjectOpen(), g.LinkState));
    ShowLinkStatus();
  });
  // The global's refresh redraws the memory bar as well as the texts. The constructor calls only
  // the texts, leaving the bar's scan to the first refresh.
  g.MainRefreshed = [this] { UpdateStatus(); };
  ApplyMenus(InitialMenus());
  // The memory bar is drawn by the first refresh (showing the start page):
  // its scan reads the whole image.
  UpdateStatusTexts();
  resize(1024, 720);
}

MainWindow::~MainWindow() {
  // Jobs are stopped and waited for before anything they may use goes away. Clearing MainRefreshed
  // keeps the global from calling into this window once it is gone.
  bench_->Jobs.RequestStop();
  bench_->Jobs.Wait();
  g.MainRefreshed = nullptr;
  // The windows use the workbench until they go: they go first.
  delete stack_;
  delete cCode_;
}

// Each factory runs at most once: it is erased after use, and later calls find the child in
// children_. An unknown name gives nullptr. The new child is added behind the current one, so
// building it does not change what is shown.
QWidget* MainWindow::Child(const std::string& name) const {
  if (const auto it = children_.find(name); it != children_.end()) return it->second;
  const auto made = factories_.find(name);
  if (made == factories_.end()) return nullptr;
  QWidget* child = made->second();
  factories_.erase(made);
  child->setObjectName(QString::fromStdString(name));
  children_[name] = child;
  stack_->addWidget(child);  // behind the one in front
  return child;
}

// Replaces a child of the same name, deleting the old one later from the event loop. It also drops
// any pending factory, so Child never builds a second one, and shows the new child at once.
void MainWindow::AddChild(const std::string& name, QWidget* child) {
  factories_.erase(name);
  if (const auto it = children_.find(name); it != children_.end()) {
    stack_->removeWidget(it->second);
    it->second->deleteLater();
  }
  child->setObjectName(QString::fromStdString(name));
  children_[name] = child;
  stack_->addWidget(child);
  stack_->setCurrentWidget(child);
}

// Drops an already built child of that name, so the next Child call builds it anew from this
// factory. Nothing is shown now.
void MainWindow::AddChild(const std::string& name, ChildFactory make) {
  if (const auto it = children_.find(name); it != children_.end()) {
    stack_->removeWidget(it->second);
    it->second->deleteLater();
    children_.erase(it);
  }
  factories_[name] = std::move(make);
}

QAction* MainWindow::Action(const char* name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// Files the action under its name in actions_ for Action and ApplyMenus; a repeated name replaces
// the earlier entry. The callable is moved into the slot and runs on each trigger.
QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& text, std::function<void()> action,
                             const QKeySequence& shortcut) {
  QAction* item = menu->addAction(text);
  item->setObjectName(name);
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
  actions_[name] = item;
  return item;
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
  AddItem(file, "start", tr("开始/设计流程"), [this] { Navigate("start"); });
  AddItem(file, "newprj", tr("新建一个工程文件"), [this] { bench_->NewProject(); }, QKeySequence("Ctrl+N"));
  AddItem(file, "loadprj", tr("打开一个工程文件"), [this] { bench_->OpenProject(); }, QKeySequence("Ctrl+O"));
  AddItem(file, "closeprj", tr("关闭当前工程"), [this] { bench_->CloseProject(); });
  AddItem(file, "saveprj", tr("工程文件存盘"), [this] { bench_->SaveProject(); }, QKeySequence("Ctrl+S"));
  AddItem(file, "saveasprj", tr("另存工程文件"), [this] { bench_->SaveProjectAs(); });
  file->addSeparator();
  AddItem(file, "exportprj", tr("导出工程到文件夹(文本文件)"), [this] { bench_->ExportProject(); });
  AddItem(file, "importprj", tr("从文件夹导入工程"), [this] { bench_->ImportProject(); });
  file->addSeparator();
  AddItem(file, "exit", tr("退出"), [this] { close(); });

  QMenu* link = menuBar()->addMenu(tr("连接(&L)"));
  AddItem(link, "c1", tr("串口连接"), [this] { Navigate("commcon"); });
  AddItem(link, "c2", tr("命令发送"), [this] { Navigate("pjm"); });
  AddItem(link, "c3", tr("数据上传"), [this] { Navigate("sync"); });

  QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
  AddItem(edit, "p1", tr("工程参数"), [this] { Navigate("prjini"); });
  AddItem(edit, "p2", tr("字体设置"), [this] { Navigate("fontedit"); });
  AddItem(edit, "p3", tr("图形编辑"), [this] { Navigate("pic"); });
  AddItem(edit, "p4", tr("批界面编辑"), [this] { Navigate("pjm"); });
  AddItem(edit, "p5", tr("辅助设计"), [this] { Navigate("editcmd"); });

  QMenu* tools = menuBar()->addMenu(tr("工具(&T)"));
  AddItem(tools, "F4", tr("TF卡工具"), [this] { Navigate("sdstart"); });
  AddItem(tools, "C4", tr("C代码生成"), [this] { ShowCCode(); });
  AddItem(tools, "N3", tr("输入法码表工具"), [this] { Navigate("pymb"); });
  AddItem(tools, "GIFJPG1", tr("动态GIF转JPG"), [this] { Navigate("gif"); });
  tools->addSeparator();
  AddItem(tools, "emu", tr("模拟显示屏(带窗口)"), [this] { bench_->StartEmulator(); });

  QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
  AddItem(help, "N15", tr("选型手册"), [this] { OpenHelpPage(bench_->Server.SelectionGuideUrl(), true); });
  AddItem(help, "N16", tr("说明书下载"), [this] { OpenHelpPage(bench_->Server.ManualsUrl(), false); });
  AddItem(help, "N17", tr("网站"), [this] { OpenHelpPage(bench_->Server.SiteUrl(), false); });
  AddItem(help, "N18", tr("公告"), [this] { OpenHelpPage(bench_->Server.NoticeUrl(), true); });
  help->addSeparator();
  // Each language under its own name, so that it is found whatever the
  // interface speaks now.
  QMenu* language = help->addMenu(tr("界面语言") + " (Language)");
  language->setObjectName("language");
  auto* choices = new QActionGroup(language);
  const std::pair<const char*, Language> languages[] = {{"中文", Language::Chinese}, {"English", Language::English}};
  for (const auto& [name, choice] : languages) {
    QAction* item = AddItem(language, LanguageCode(choice), QString::fromUtf8(name), [this, choice = choice] {
      ChooseLanguage(choice);
    });
    item->setCheckable(true);
    // The check mark follows the language running now, not the one saved for the next start.
    item->setChecked(choice == i18n::InstalledLanguage());
    choices->addAction(item);
  }
}

void MainWindow::ChooseLanguage(Language language) {
  // If saving fails, it names the settings file and stops. Otherwise it tells the user only when
  // the choice differs from the running language, since the change takes effect at the next start.
  if (!SaveLanguageSetting(g.Home, language)) {
    bench_->Messages.Show(ToGbk(tr("无法保存设置: ")) + TextFromPath(g.Home / "settings.ini"));
    return;
  }
  // The windows are built in the language they start with.
  if (language != i18n::InstalledLanguage())
    bench_->Messages.Show(ToGbk(tr("界面语言将在下次启动程序时改变。")));
}

QWidget* MainWindow::BuildTitleStrip() {
  auto* strip = new QWidget(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(6, 4, 6, 4);
  back_ = new QPushButton(tr("返回"), strip);
  back_->setObjectName("Button2");
  back_->setEnabled(false);
  // The navigator decides where back leads; the button then takes its enabled state from the
  // navigator again.
  connect(back_, &QPushButton::clicked, this, [this] {
    bench_->Nav.GoBack();
    back_->setEnabled(bench_->Nav.BackEnabled);
  });
  auto* label = new QLabel(tr("工程文件:"), strip);
  project_ = new QLabel(tr("未打开"), strip);
  project_->setObjectName("gcname");
  project_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setBuddy(project_);
  row->addWidget(back_);
  row->addSpacing(12);
  row->addWidget(label);
  row->addWidget(project_, 1);
  return strip;
}

QWidget* MainWindow::BuildStatusStrip() {
  auto* strip = new QWidget(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(6, 2, 6, 2);
  link_ = new QLabel(tr("串口屏未连接."), strip);
  link_->setObjectName("Label1");
  device_ = new QLabel(strip);
  device_->setObjectName("Label2");
  device_->setMinimumWidth(200);
  bar_ = new MemoryBar(strip);
  // The scale under the bar: 0M at its left end, half in the middle, the
  // whole memory at its right end.
  auto* barBox = new QWidget(strip);
  auto* barColumn = new QVBoxLayout(barBox);
  barColumn->setContentsMargins(0, 0, 0, 0);
  barColumn->setSpacing(0);
  barColumn->addWidget(bar_);
  auto* scale = new QHBoxLayout;
  auto* start = new QLabel("0M", barBox);
  start->setObjectName("Label3");
  // "8M" and "16M" are only the first texts. UpdateStatusTexts replaces both from StatusFor.
  middleScale_ = new QLabel("8M", barBox);
  middleScale_->setObjectName("Label4");
  endScale_ = new QLabel("16M", barBox);
  endScale_->setObjectName("Label5");
  scale->addWidget(start);
  scale->addStretch();
  scale->addWidget(middleScale_);
  scale->addStretch();
  scale->addWidget(endScale_);
  barColumn->addLayout(scale);
  auto* refresh = new QPushButton(tr("刷新显示"), strip);
  refresh->setObjectName("Button1");
  connect(refresh, &QPushButton::clicked, this, [this] { g.Refresh(); });
  row->addWidget(link_);
  row->addSpacing(12);
  row->addWidget(device_);
  row->addStretch();
  row->addWidget(barBox);
  row->addSpacing(8);
  row->addWidget(refresh);
  return strip;
}

void MainWindow::ApplyMenus(const MenuState& m) {
  // Only these items follow the menu state. The tool, help and language items are left as they
  // are. Every name here must exist in actions_, because at() throws for a missing one.
  const std::pair<const char*, bool> items[] = {
      {"start", m.Start},          {"newprj", m.NewProject},       {"loadprj", m.OpenProject},
      {"closeprj", m.CloseProject}, {"saveprj", m.SaveProject},    {"saveasprj", m.SaveProjectAs},
      {"exportprj", m.ExportProject}, {"importprj", m.ImportProject}, {"exit", m.Exit},
      {"c1", m.Connect},           {"c2", m.Console},              {"c3", m.Upload},
      {"p1", m.Parameters},        {"p2", m.Fonts},                {"p3", m.Pictures},
      {"p4", m.Pages},             {"p5", m.Designer}};
  for (const auto& [name, on] : items) actions_.at(name)->setEnabled(on);
}

void MainWindow::ShowLinkStatus() {
  const StatusTexts s = StatusFor(g);
  link_->setText(FromGbk(s.Link));
  device_->setText(FromGbk(s.Device));
}

// Recomputes the memory bar's columns from the ROM image as well as the texts; UpdateStatusTexts
// alone leaves the bar as it is.
void MainWindow::UpdateStatus() {
  UpdateStatusTexts();
  bar_->SetColumns(g.Rom.MemoryBarColumns(), g.Rom.MemorySize);
}

void MainWindow::UpdateStatusTexts() {
  const StatusTexts s = StatusFor(g);
  ShowLinkStatus();
  middleScale_->setText(FromGbk(s.MiddleScale));
  endScale_->setText(FromGbk(s.EndScale));
  // The file as the file system names it: a name without a GBK form shows whole.
  project_->setText(g.ProjectOpen() ? FromGbk(g.ProjectName) + "(" + FromPath(g.ProjectFile) + ")" : QString());
}

void MainWindow::ShowCCode(const std::optional<std::string>& input) {
  // The dialog is built once and kept. Input replaces its text only when given, so a call from the
  // menu shows whatever it last held.
  if (!cCode_) cCode_ = new CCodeDialog(bench_->Messages, this);
  if (input) cCode_->SetInput(*input);
  bench_->RunCCodeDialog(*cCode_);
}

void MainWindow::OpenHelpPage(const std::string& url, bool inWindow) {
  // With no server set, no page opens and only a message is shown. Other pages go to the system
  // browser. In-window pages get their URL before the "ie" window is brought to the front, and
  // load after that.
  if (bench_->Server.Offline()) {
    bench_->Messages.Show(ToGbk(tr("没有设置下载服务器 (--server 或 PANELCRAFT_SERVER), 无法打开网页.")));
    return;
  }
  const QString address = QString::fromStdString(url);
  if (!inWindow) {
    QDesktopServices::openUrl(QUrl(address));
    return;
  }
  auto* web = static_cast<WebPageWindow*>(Child("ie"));
  web->SetPageUrl(address);
  Navigate("ie");
  web->OpenPage();
}

// Shows each named child in turn and grabs the whole window. For a child whose busy property is
// set, it first waits up to 500 rounds of event processing and a 10 ms sleep, about 5 seconds.
// Each result is written as `ok = save(...) && ok`, so every picture is still attempted after one
// fails. The function returns to the child that was in front before.
bool MainWindow::SaveScreenshots(const QString& dir) {
  QDir().mkpath(dir);
  bool ok = true;
  Navigator& nav = bench_->Nav;
  const std::string front = nav.CurrentChild;
  for (const std::string_view name : kChildNames) {
    nav.ShowChild(std::string(name));
    // A window that loads on a worker says so with its "busy" property.
    for (int i = 0; i < 500 && Child(std::string(name))->property("busy").toBool(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    ok = grab().save(QDir(dir).filePath(QString::fromUtf8(name.data(), static_cast<int>(name.size())) + ".png")) && ok;
  }
  auto save = [&dir](QWidget& w, const char* name) { return w.grab().save(QDir(dir).filePath(name)); };
  // The flow picture needs an open project, so it is skipped without one. The dialogs after it are
  // built only to be grabbed.
  if (g.ProjectOpen()) ok = SaveFlowScreenshot(dir) && ok;
  NewProjectDialog dialog(*bench_, this);
  dialog.Name->setText("Demo");
  dialog.adjustSize();
  ok = save(dialog, "newprj.png") && ok;
  CCodeDialog code(bench_->Messages, this);
  code.SetInput(Gbk("CLS(0);\r\nDS16(10,10,'温度:25',15);\r\nBOX(0,0,100,50,2);"));
  code.Convert();
  ok = save(code, "ccode.png") && ok;
  Splash splash;
  splash.SetStatus(tr("检测是否有版本升级..."));
  ok = save(splash, "splash.png") && ok;
  nav.ShowChild(front);
  return ok;
}

bool MainWindow::SaveFlowScreenshot(const QString& dir) {
  // Keeps the link state, screen size and memory size, and applies an offline design so that the
  // start page shows its flow panel. After grabbing, it puts the kept fields back, refreshes the
  // start page with them, and returns to the child that was in front before.
  if (!g.ProjectOpen()) return false;
  // The start page's flow panel shows in the design stage.
  Navigator& nav = bench_->Nav;
  const std::string front = nav.CurrentChild;
  const LinkState link = g.LinkState;
  const int width = g.Rom.ScreenWidth, height = g.Rom.ScreenHeight, memory = g.Rom.MemorySize;
  ApplyOfflineDesign(g, "480X272", 1);
  nav.ShowChild("start");
  // The strip's texts changed: their layout runs before the picture is taken.
  QCoreApplication::processEvents();
  const bool ok = grab().save(QDir(dir).filePath("start-flow.png"));
  g.LinkState = link;
  g.Rom.ScreenWidth = width;
  g.Rom.ScreenHeight = height;
  g.Rom.MemorySize = memory;
  start_->Refresh();
  nav.ShowChild(front);
  return ok;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Running transfers end at their next check; the workspace is saved when
  // the context goes (Tglobal::Finish).
  bench_->Jobs.RequestStop();
  bench_->Jobs.Wait();
  event->accept();
}

}  // namespace panelcraft::ui
