// The desktop program's main window, start page and project dialogs, driven
// by object name on the offscreen platform, with the dialogs answered by the
// test: the start in an empty home, a new project through its dialog, the
// offline design and the flow panel, save, close and reopen, export to and
// import from a folder of text files, the parameter
// editor's baud check, and navigation with the back button.
#include <QAction>
#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/global.h"
#include "app/main_state.h"
#include "gui/flow_chart.h"
#include "gui/main_window.h"
#include "ui/project/project_dialogs.h"
#include "gui/start_page.h"
#include "base/text.h"
#include "base/home.h"
#include "ui/gbk.h"
#include "ui/pages/designer_window.h"
#include "ui/pages/pickers.h"
#include "ui/fonts/font_dialogs.h"
#include "ui/fonts/font_run_window.h"
#include "ui/lang/c_code_dialog.h"
#include "i18n/translator.h"
#include "gui/splash.h"
#include "pictures/picture_library.h"
#include "ui/qt_messages.h"
#include "loopback_server.h"

using namespace panelcraft;
using namespace panelcraft::ui;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QtMessages> messages_;
  std::unique_ptr<Tglobal> g_;
  std::unique_ptr<MainWindow> w_;
  QStringList shown_;     // messages, UTF-8
  bool answer_ = false;   // the answer to every question
  QString chosenFile_;    // what the file dialogs "choose"
  std::optional<FileChoice> asked_;  // what the last file dialog asked for

  void Start() {
    messages_ = std::make_unique<QtMessages>();
    messages_->Answer = [this](const std::string& text, bool question) {
      shown_ << FromGbk(text);
      return question && answer_;
    };
    g_ = std::make_unique<Tglobal>(ToPath(dir_->path()), *messages_);
    w_ = std::make_unique<MainWindow>(*g_, *messages_);
    w_->Bench().ChooseFile = [this](FileChoice choice, const QString&) {
      asked_ = choice;
      return chosenFile_;
    };
    g_->Start();
    w_->Bench().ShowStartPage();
    w_->show();
  }
  void Stop() {
    w_.reset();
    g_->Finish();
    g_.reset();
  }
  QAction* Item(const char* name) { return w_->Action(name); }
  QPushButton* Button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(name); }
  QString Front() { return w_->findChild<QStackedWidget*>("children")->currentWidget()->objectName(); }
  // A demonstration that cannot be had: while the download runs the log lies
  // over the list; after it the list is back and the reason is under it.
  void ExpectDemoFailure(const QString& item) {
    StartPage* start = w_->Start();
    start->OpenDemo(item);
    QVERIFY(start->DemoLog->isVisibleTo(start));
    QTRY_VERIFY_WITH_TIMEOUT(!w_->Bench().Jobs.Busy(), 10000);
    QVERIFY(!g_->ProjectOpen());
    QVERIFY(start->Demos->isVisibleTo(start));
    QVERIFY(!start->DemoLog->isVisibleTo(start));
    QVERIFY(start->DemoFailure->isVisibleTo(start));
    QVERIFY(!start->DemoFailure->text().isEmpty());
  }
  void NewProject(const QString& name, const QString& file) {
    w_->Bench().RunNewProjectDialog = [&](NewProjectDialog& dialog) {
      dialog.Name->setText(name);
      dialog.File->setText(file);
      dialog.Create();
    };
    Item("newprj")->trigger();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    shown_.clear();
    answer_ = false;
    Start();
  }
  void cleanup() {
    if (i18n::InstalledLanguage() != Language::Chinese) (void)i18n::InstallLanguage(*qApp, Language::Chinese);
    if (w_) Stop();
    dir_.reset();
  }

  void emptyHomeShowsTheProjectPanel() {
    QVERIFY(QDir(dir_->filePath("temp/pic")).exists());
    QCOMPARE(Front(), QString("start"));
    StartPage* start = w_->Start();
    QVERIFY(!start->ProjectPanel->isHidden());
    QVERIFY(!start->FlowPanel || start->FlowPanel->isHidden());
    const std::pair<const char*, bool> items[] = {{"newprj", true}, {"loadprj", true}, {"saveprj", false},
                                                  {"closeprj", false}, {"c1", false}, {"p4", false}};
    for (const auto& [name, on] : items) QVERIFY2(Item(name)->isEnabled() == on, name);
    QCOMPARE(w_->findChild<QLabel*>("Label1")->text(), QString("串口屏未连接!"));
    QCOMPARE(start->Demos->count(), 2);
    // Nothing of a fresh start needs the 16 MB image's bytes: the memory bar
    // and the virtual display read it as erased.
    QVERIFY(!g_->Rom.Image.Made());
  }

  void demoListComesFromTheServerInformation() {
    QFile info(dir_->filePath("ser.ini"));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write(Gbk("#V 9.9.9\r\n#D DEMOX.lmx(一个演示)\r\n\r\n#DxDEMOY.lmx\r\n#F 3\r\n").c_str());
    info.close();
    w_->Bench().ShowStartPage();
    QListWidget* list = w_->Start()->Demos;
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("DEMOX.lmx(一个演示)"));
    QCOMPARE(list->item(1)->text(), QString("DEMOY.lmx"));
  }

  void newProjectOfflineDesignAndTheFlowPanel() {
    const QString file = dir_->filePath("a.lmx");
    NewProject("", file);  // an empty name is refused and the dialog stays
    QCOMPARE(shown_.value(0), QString("工程名为空"));
    QVERIFY(!g_->ProjectOpen());
    NewProject("Alpha", file);
    QVERIFY(g_->ProjectOpen());
    QCOMPARE(w_->findChild<QLabel*>("gcname")->text(), "Alpha(" + file + ")");
    StartPage* start = w_->Start();
    QVERIFY(start->ProjectPanel->parentWidget()->isVisibleTo(start));
    QCOMPARE(static_cast<QStackedWidget*>(start->ProjectPanel->parentWidget())->currentWidget(), start->ModePanel);
    QVERIFY(!Item("newprj")->isEnabled());
    QVERIFY(Item("saveprj")->isEnabled());

    // "自动搜索串口": the connection window, searching at once (stopped here).
    Button(start, "Button1")->click();
    QCOMPARE(Front(), QString("commcon"));
    QVERIFY(w_->Bench().Jobs.Busy());
    QVERIFY(w_->Child("commcon")->findChild<QPushButton*>("stop")->isEnabled());
    w_->Bench().Jobs.RequestStop();
    QTRY_VERIFY_WITH_TIMEOUT(!w_->Bench().Jobs.Busy(), 10000);
    QVERIFY(!g_->Connected());
    w_->Bench().ShowStartPage();

    // "设置字体" with 854X480 and 16M.
    start->Resolution->setCurrentIndex(5);
    start->Memory->setCurrentIndex(3);
    Button(start, "Button4")->click();
    QCOMPARE(Front(), QString("fontedit"));
    QCOMPARE(g_->Rom.ScreenWidth, 854);
    QCOMPARE(g_->Rom.MemorySize, 16);
    QCOMPARE(w_->findChild<QLabel*>("Label1")->text(), QString("非连线编辑"));
    QCOMPARE(w_->findChild<QLabel*>("Label5")->text(), QString("16M"));
    QVERIFY(Item("p4")->isEnabled());
    QVERIFY(Item("c2")->isEnabled());
    QVERIFY(!Item("c3")->isEnabled());

    w_->findChild<QPushButton*>("Button2")->click();  // back to the start page
    QCOMPARE(Front(), QString("start"));
    QVERIFY(start->FlowPanel->isVisibleTo(start));
    QVERIFY(!start->Flow->Step("A1")->isEnabled());
    QVERIFY(start->Flow->Step("C3")->isEnabled());
    QVERIFY(!start->Flow->Step("D1")->isEnabled());
    start->Flow->Step("C1")->click();
    QCOMPARE(Front(), QString("prjini"));
  }

  // Said at once and in the interface's language: a new project whose folder
  // does not exist (its saves would fail), and a picture folder no file
  // manager can show.
  void clearWordsAtOnce() {
    NewProject("Nodir", dir_->filePath("nodir/x.lmx"));
    QVERIFY(g_->ProjectOpen());
    QVERIFY2(shown_.value(0).startsWith("工程文件的文件夹 " + dir_->filePath("nodir") + " 不存在"),
             qPrintable(shown_.value(0)));
    shown_.clear();
    Item("saveprj")->trigger();
    QVERIFY2(shown_.value(0).startsWith("无法写入 " + dir_->filePath("nodir/x.lmx") + ": "), qPrintable(shown_.value(0)));

    w_->Bench().Navigate("pic");
    shown_.clear();
    Button(w_->Child("pic"), "Button1")->click();  // the offscreen platform has no file manager
    QCOMPARE(shown_.value(0), "没有可以打开文件夹的文件管理器. 图片文件夹是: " + dir_->filePath("temp/pic"));
  }

  void saveCloseAndReopen() {
    const QString file = dir_->filePath("b.lmx");
    NewProject("Beta", file);
    g_->Store.Put("pgcn0", "CLS(5);");
    Item("saveprj")->trigger();
    QCOMPARE(shown_.last(), QString("保存成功!"));
    QVERIFY(QFile::exists(file));

    answer_ = false;  // do not save again
    Item("closeprj")->trigger();
    QVERIFY(!g_->ProjectOpen());
    QVERIFY(!QDir(dir_->filePath("temp")).exists());
    QVERIFY(!w_->Start()->ProjectPanel->isHidden());

    chosenFile_.clear();
    Item("loadprj")->trigger();  // cancelled
    QVERIFY(!g_->ProjectOpen());
    chosenFile_ = file;
    Item("loadprj")->trigger();
    QVERIFY(g_->ProjectOpen());
    QCOMPARE(FromGbk(g_->ProjectName), QString("Beta"));
    QCOMPARE(g_->Store.Get("pgcn0"), std::string("CLS(5);"));

    // Save as: a typed name without an extension keeps its form.
    chosenFile_ = dir_->filePath("copy");
    Item("saveasprj")->trigger();
    QVERIFY(QFile::exists(dir_->filePath("copy")));
    QCOMPARE(FromPath(g_->ProjectFile), dir_->filePath("copy"));
    QCOMPARE(w_->findChild<QLabel*>("gcname")->text(), "Beta(" + dir_->filePath("copy") + ")");
  }

  void exportAndImportAFolderOfTextFilesThroughTheFileMenu() {
    QVERIFY(!Item("exportprj")->isEnabled());
    QVERIFY(Item("importprj")->isEnabled());
    NewProject("Text", dir_->filePath("t.lmx"));
    QVERIFY(Item("exportprj")->isEnabled());
    QVERIFY(!Item("importprj")->isEnabled());
    g_->Store.Put("page0", Gbk("首页"));
    g_->Store.Put("pgcn0", "CLS(5);\r\n");
    const QString folder = dir_->filePath("text");
    chosenFile_ = folder;
    Item("exportprj")->trigger();
    QVERIFY(asked_ == FileChoice::ExportFolder);
    QCOMPARE(shown_.last(), "工程已导出到文件夹: " + folder);
    QFile page(folder + "/pages/001.txt");
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(page.readAll()), QString("首页\nCLS(5);\n"));

    answer_ = false;
    Item("closeprj")->trigger();
    chosenFile_.clear();
    Item("importprj")->trigger();  // cancelled
    QVERIFY(asked_ == FileChoice::ImportFolder);
    QVERIFY(!g_->ProjectOpen());
    chosenFile_ = folder;
    Item("importprj")->trigger();
    QVERIFY(g_->ProjectOpen());
    QCOMPARE(g_->Store.Get("pgcn0"), std::string("CLS(5);\r\n"));
    // Title, menus and start page follow as after an opened archive.
    QCOMPARE(w_->findChild<QLabel*>("gcname")->text(), "Text(" + folder + ".lmx)");
    QVERIFY(Item("exportprj")->isEnabled());
    QCOMPARE(Front(), QString("start"));
    StartPage* start = w_->Start();
    QCOMPARE(static_cast<QStackedWidget*>(start->ProjectPanel->parentWidget())->currentWidget(), start->ModePanel);

    // A refused folder says why and opens nothing.
    Item("closeprj")->trigger();
    QFile::remove(folder + "/project.txt");
    Item("importprj")->trigger();
    QVERIFY(!g_->ProjectOpen());
    QVERIFY(shown_.last().contains("no project.txt"));
  }

  void parameterEditorChecksTheBaudText() {
    NewProject("Gamma", dir_->filePath("c.lmx"));
    w_->Bench().Navigate("prjini");
    auto* grid = w_->findChild<QTableWidget*>("ve");
    QCOMPARE(grid->item(1, 1)->text(), QString("115200"));
    QWidget* editor = w_->Child("prjini");
    grid->item(1, 1)->setText("256000");
    Button(editor, "Button1")->click();
    QCOMPARE(shown_.last(), QString("波特率设置不正确,保存失败!"));
    QCOMPARE(Front(), QString("prjini"));
    grid->item(0, 1)->setText("Delta");
    grid->item(1, 1)->setText("9600");
    Button(editor, "Button1")->click();
    QCOMPARE(shown_.last(), QString("保存成功!"));
    QCOMPARE(g_->BaudIndex, 2);
    QCOMPARE(FromGbk(g_->ProjectName), QString("Delta"));
    QCOMPARE(Front(), QString("start"));
  }

  void navigationWithTheBackButton() {
    auto* back = w_->findChild<QPushButton*>("Button2");
    QVERIFY(!back->isEnabled());
    w_->Bench().Navigate("pjm");
    w_->Bench().Navigate("sync");
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(Front(), QString("pjm"));
    back->click();
    QCOMPARE(Front(), QString("start"));
    QVERIFY(!back->isEnabled());
  }

  void aDemonstrationOpensOfflineFromTheBundledCopy() {
    // No server configured: the bundled copy serves and the log says so.
    w_->Start()->OpenDemo("DEMOB.lmx(480X272 演示)");
    QTRY_VERIFY_WITH_TIMEOUT(g_->ProjectOpen(), 10000);
    QVERIFY(!w_->Bench().Jobs.Busy());
    QVERIFY(QFile::exists(dir_->filePath("DEMOB.lmx")));
    QCOMPARE(FromPath(g_->ProjectFile), dir_->filePath("DEMOB.lmx"));
    QVERIFY(!g_->Store.Get("pgcn0").empty());
    QCOMPARE(w_->Start()->DemoLog->toPlainText().contains("下载完成，开始解包"), true);

    // A name that could leave the folder is refused: the list comes back
    // with the reason under it.
    answer_ = false;
    Item("closeprj")->trigger();
    ExpectDemoFailure("../x.lmx");
  }

  void aDemonstrationDownloadsFromALoopbackServer() {
    test::LoopbackServer server(PANELCRAFT_SERVER_DIR);
    const std::optional<ServerAddress> address = server.Address();
    QVERIFY(address);
    w_->Bench().Server = *address;
    // One the server does not have: the list is back for another choice.
    ExpectDemoFailure("DEMOZ.lmx(none)");
    QTRY_VERIFY_WITH_TIMEOUT(server.Said("GET /pnc/lmx/DEMOZ.lmx HTTP/1.1\" 404"), 5000);
    w_->Start()->OpenDemo("DEMOA.lmx(320X240)");
    QVERIFY(!w_->Start()->DemoFailure->isVisibleTo(w_->Start()));
    QTRY_VERIFY_WITH_TIMEOUT(g_->ProjectOpen(), 20000);
    QCOMPARE(FromPath(g_->ProjectFile), dir_->filePath("DEMOA.lmx"));
    QVERIFY(!g_->Store.Get("pgcn0").empty());
    // Downloaded, not the bundled copy.
    QTRY_VERIFY_WITH_TIMEOUT(server.Said("GET /pnc/lmx/DEMOA.lmx HTTP/1.1\" 200"), 5000);
  }

  // The program itself, started as a user starts it, in an empty home:
  // offline, and against a loopback server whose information it fetches.
  void theProgramStartsInAnEmptyHome_data() {
    QTest::addColumn<bool>("online");
    QTest::newRow("no server") << false;
    QTest::newRow("loopback server") << true;
  }
  void theProgramStartsInAnEmptyHome() {
    QFETCH(bool, online);
    std::optional<test::LoopbackServer> server;
    QStringList arguments{"--home", dir_->filePath("home"), "--quit-when-shown"};
    if (online) {
      server.emplace(PANELCRAFT_SERVER_DIR);
      const std::optional<ServerAddress> address = server->Address();
      QVERIFY(address);
      arguments << "--server" << QString::fromStdString(address->Base());
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(PANELCRAFT_GUI_PATH, arguments);
    QVERIFY(program.waitForFinished(60000));
    const QByteArray said = program.readAll();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, said.constData());
    QVERIFY2(said.contains("shown\n"), said.constData());
    // On screen through the same platform as this test (a native Wayland
    // client under Weston).
    QVERIFY2(said.contains("exposed on " + QGuiApplication::platformName().toUtf8() + "\n"), said.constData());
    QVERIFY(QDir(dir_->filePath("home/temp/pic")).exists());
    QVERIFY(QFile::exists(dir_->filePath("home/default.bin")));
    QCOMPARE(QFile::exists(dir_->filePath("home/ser.ini")), online);
    if (online) QTRY_VERIFY_WITH_TIMEOUT(server->Said("GET /pnc/getinfo.php HTTP/1.1\" 200"), 5000);
  }

  // Tried as a new user tries it: the usage and the version with no display
  // at all, and screenshots that leave the user's home as it was.
  void theProgramWithoutADisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PANELCRAFT_HOME", "XDG_DATA_HOME"})
      env.remove(name);
    env.insert("HOME", dir_->filePath("user"));
    auto run = [&](const QStringList& arguments, QByteArray& said) {
      QProcess program;
      program.setProcessEnvironment(env);
      program.setProcessChannelMode(QProcess::MergedChannels);
      program.start(PANELCRAFT_GUI_PATH, arguments);
      if (!program.waitForFinished(120000)) return -1;
      said = program.readAll();
      return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    };
    QByteArray said;
    QCOMPARE(run({"--help"}, said), 0);
    QVERIFY2(said.contains("--screenshots") && said.contains("--home"), said.constData());
    QCOMPARE(run({"--version"}, said), 0);
    QVERIFY2(said.contains(VersionText().toUtf8()), said.constData());

    // Screenshots with no project: the flow panel from a demonstration.
    const QString shots = dir_->filePath("shots");
    QCOMPARE(run({"--screenshots", shots}, said), 0);
    for (const char* file : {"start.png", "pic.png", "start-flow.png", "ccode.png"})
      QVERIFY2(QFile::exists(shots + "/" + file), file);
    // With a project: it is not left open for the next start, nor changed.
    const QString project = dir_->filePath("mine.lmx");
    QVERIFY(QFile::copy(QString::fromStdString(FindBundledFile("demos/DEMOB.lmx").string()), project));
    const QByteArray before = [&] {
      QFile f(project);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(run({"--screenshots", shots, "--open", project}, said), 0);
    QVERIFY2(!QDir(dir_->filePath("user")).exists(), "the user's home was written");
    QFile after(project);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    // A home named for screenshots is a scratch folder: one that exists is refused.
    QCOMPARE(run({"--screenshots", shots, "--home", dir_->path()}, said), 1);
    QVERIFY(said.contains("does not exist yet"));
  }

  // A label's "&" marks a mnemonic only when the label has a buddy; without
  // one the "&" shows on screen. Every window and dialog is looked over.
  void noLabelShowsAMnemonicAmpersand() {
    NewProject("Amp", dir_->filePath("amp.lmx"));
    Workbench& bench = w_->Bench();
    for (const std::string_view name : kChildNames) bench.Nav.ShowChild(std::string(name));
    NewProjectDialog newProject(bench, w_.get());
    CCodeDialog code(bench.Messages, w_.get());
    FontRunWindow run(bench, w_.get());
    AsciiFontDialogWindow ascii(g_->Store, 24, {"DejaVu Sans"}, w_.get());
    ChineseFontDialogWindow chinese(g_->Store, 24, {"DejaVu Sans"}, bench.Messages, w_.get());
    PictureLibrary library(PictureLibraryKind::Project, g_->PicFolder(), g_->Workspace());
    PicturePicker pictures(library, w_.get());
    ColourPicker colours(g_->Cmd.Display.Palette, w_.get());
    CharacterPagePicker characters([] { return std::vector<std::string>(128, "1:"); }, w_.get());
    const QRegularExpression mnemonic("&[^&\\s]");
    QStringList shown;
    for (QLabel* label : w_->findChildren<QLabel*>()) {
      const QString text = label->text();
      if (text.contains(mnemonic) && !label->buddy() && !Qt::mightBeRichText(text)) shown << text;
    }
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" | ")));
  }

  // Qt's own texts (standard buttons, dialogs) speak the program's language.
  void qtsOwnTextsInChinese() {
    QVERIFY(i18n::InstallLanguage(*qApp, Language::Chinese));
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
      const QString text = box.button(button)->text();
      QVERIFY2(!text.contains(QRegularExpression("[A-Za-z]{2}")), qPrintable(text));
    }
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QRegularExpression("\\(&.\\)|&")), QString("是"));
  }

  // The interface in English: menus, a message box and a log line change;
  // what a page holds, what the console sends and what the catalogue inserts
  // do not.
  void theInterfaceInEnglish() {
    QVERIFY(i18n::InstallLanguage(*qApp, Language::English));
    Stop();
    Start();  // windows take the language they are built in
    QCOMPARE(w_->menuBar()->actions().value(0)->text(), QString("&File"));
    QCOMPARE(Item("newprj")->text(), QString("New Project"));
    NewProject("", dir_->filePath("a.lmx"));
    QCOMPARE(shown_.value(0), QString("Project name is empty"));
    w_->Start()->OpenDemo("DEMOB.lmx");
    QTRY_VERIFY_WITH_TIMEOUT(g_->ProjectOpen(), 10000);
    QVERIFY(w_->Start()->DemoLog->toPlainText().startsWith("You selected:DEMOB.lmx"));
    const std::string englishPage = g_->Store.Get("pgcn0");
    QCOMPARE(w_->Bench().Console.EditorText, Gbk("DS12(0,0,'串口命令发送区，可以在此书写LMX命令，发送到屏',15);"));
    QCOMPARE(g_->Cmd.DefaultStatement("LABL"), Gbk("LABL(24,20,10,200,'24点阵汉字居中',15,1)"));
    QVERIFY(!FromGbk(g_->Cmd.SyntaxLine("LABL")).contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")));

    // The language item keeps the choice for the next start.
    Item("zh")->trigger();
    QCOMPARE(shown_.last(), QString("The interface language changes the next time the program starts."));
    QCOMPARE(LanguageSetting(ToPath(dir_->path())), std::optional(Language::Chinese));

    // In Chinese the same demonstration holds the same page.
    QVERIFY(i18n::InstallLanguage(*qApp, Language::Chinese));
    Stop();
    Start();
    QCOMPARE(w_->menuBar()->actions().value(0)->text(), QString("文件(&F)"));
    QCOMPARE(g_->Store.Get("pgcn0"), englishPage);
    QCOMPARE(FromGbk(g_->Cmd.SyntaxLine("LABL")), QString("显示标签:LABL(m,x1,y1,x2,str,c,ali);"));
  }

  // Every window at 1024 x 720, in both languages: no caption, label or
  // button is cut (its text needs no more room than it has) and the main
  // window keeps that size.
  void nothingIsClipped_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << static_cast<int>(Language::Chinese);
    QTest::newRow("English") << static_cast<int>(Language::English);
  }
  void nothingIsClipped() {
    QFETCH(int, language);
    QVERIFY(i18n::InstallLanguage(*qApp, static_cast<Language>(language)));
    Stop();
    Start();
    NewProject("Clip", dir_->filePath("clip.lmx"));
    ApplyOfflineDesign(*g_, "480X272", 1);
    w_->resize(1024, 720);
    QStringList cut;
    for (const std::string_view name : kChildNames) {
      w_->Bench().Nav.ShowChild(std::string(name));
      QApplication::processEvents();
      if (w_->width() > 1024 || w_->height() > 720)
        cut << QString("%1: the window grew to %2 x %3").arg(name.data()).arg(w_->width()).arg(w_->height());
      for (QWidget* widget : w_->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if ((!label || label->wordWrap() || label->text().isEmpty()) && (!button || button->text().isEmpty())) continue;
        if (widget->sizeHint().width() > widget->width() + 1)
          cut << QString("%1: \"%2\" needs %3, has %4")
                     .arg(name.data(), label ? label->text() : button->text())
                     .arg(widget->sizeHint().width())
                     .arg(widget->width());
      }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
  }

  void theWorkspaceSurvivesTheEndOfTheProgram() {
    NewProject("Epsilon", dir_->filePath("e.lmx"));
    g_->Store.Put("pgcn3", "BOX(1,1,2,2,1);");
    Stop();  // quit without saving the project file
    Start();
    QVERIFY(g_->ProjectOpen());
    QCOMPARE(g_->Store.Get("pgcn3"), std::string("BOX(1,1,2,2,1);"));
    QCOMPARE(static_cast<QStackedWidget*>(w_->Start()->ProjectPanel->parentWidget())->currentWidget(),
             w_->Start()->ModePanel);
  }

  // With PANELCRAFT_SCREENSHOT_DIR (and PANELCRAFT_SCREENSHOT_PROJECT, a
  // project whose first page is shown) the designer in the main window and
  // its pickers are saved as pictures for the documentation.
  void designerScreenshots() {
    const QString dir = qEnvironmentVariable("PANELCRAFT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("PANELCRAFT_SCREENSHOT_DIR is not set");
    if (qEnvironmentVariable("PANELCRAFT_SCREENSHOT_LANG") == "en") {
      QVERIFY(i18n::InstallLanguage(*qApp, Language::English));
      Stop();
      Start();
    }
    const QString project = qEnvironmentVariable("PANELCRAFT_SCREENSHOT_PROJECT");
    if (!project.isEmpty()) w_->Bench().OpenProjectFile(project);
    g_->Rom.ScreenWidth = 480;
    g_->Rom.ScreenHeight = 272;
    w_->resize(1280, 800);
    std::string page = g_->Pages.PageContent(1);
    if (page.empty()) page = "CLS(0);BOXF(0,0,480,40,3);BOX(20,60,200,200,1);BTN(1,260,80,440,180,3);";
    w_->Bench().Console.EditorText = page;
    w_->Bench().Navigate("editcmd");
    emit w_->Bench().DesignerImportRequested();
    auto* designer = static_cast<DesignerWindow*>(w_->Child("editcmd"));
    designer->Model.Choose(std::min(2, designer->Model.ItemCount() - 1));
    QVERIFY(w_->grab().save(dir + "/editcmd.png"));
    designer->SetZoom(2);
    QApplication::processEvents();
    QVERIFY(w_->grab().save(dir + "/editcmd-zoom.png"));
    ColourPicker colours(g_->Cmd.Display.Palette, w_.get());
    colours.show();
    QVERIFY(colours.grab().save(dir + "/selcolor.png"));
    CharacterPagePicker characters(
        [this] {
          std::vector<std::string> captions;
          for (int n = 1; n <= 128; ++n) captions.push_back(g_->Pages.PageCaption(n));
          return captions;
        },
        w_.get());
    characters.show();
    QVERIFY(characters.grab().save(dir + "/selasc.png"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
