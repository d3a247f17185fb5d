// The emulated display's window on the offscreen platform: a page sent
// through its pseudo-terminal by panelcraft-cli's send and by the console
// window shows pixel for pixel as panelcraft-cli run draws it from the same
// image; garbage is logged as ignored and the window goes on; its buttons;
// and the tools menu's item, which starts panelcraft-emu with a window for
// the open project, found by the automatic search and taking an upload.
#include <signal.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <random>

#include "app/global.h"
#include "base/files.h"
#include "emu/emu_session.h"
#include "emu/emu_window.h"
#include "gui/main_window.h"
#include "i18n/translator.h"
#include "ui/device/connection_window.h"
#include "ui/device/sector_grid.h"
#include "ui/device/upload_window.h"
#include "ui/gbk.h"
#include "ui/memory_bar.h"
#include "ui/pages/console_window.h"
#include "ui/qt_messages.h"
#include "ui/workbench_fixture.h"

using namespace panelcraft;
using namespace panelcraft::ui;

namespace {

// The demonstration's first page: a background picture, icons, Chinese text
// in the 16-dot base font and in fonts of the image, a widget, buttons.
const char kPage[] =
    "CLS(0);BPIC(1,0,0,1);PLAB(24,0,8,320,'环境监测演示',15,1,1);PL(16,40,304,40,7);ICON(16,50,2,4,1,0);"
    "PS24(1,66,58,'温度 25.6℃',4);ICON(16,96,2,4,1,1);PS24(1,66,104,'湿度 48%',5);W8BF(196,50,304,182,2);"
    "SBC(52);DS16(210,60,'室内空气',15);DS32(218,94,'良好',4);DS12(210,156,'更新 10:24',15);SBC(42);"
    "BOXF(16,196,106,230,42);LABL(16,18,205,104,'温度曲线',15,1);";

QString Run(const QString& program, const QStringList& arguments, int* code = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  p.waitForFinished(60000);
  if (code) *code = p.exitCode();
  return QString::fromUtf8(p.readAll());
}

// Where two pictures differ first ("" when they are equal).
QString Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QString("size %1x%2 / %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return QString("at %1,%2").arg(x).arg(y);
  return QString();
}

}  // namespace

class EmuWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString image_;      // the demonstration's image, 16 MB
  QImage reference_;   // kPage as panelcraft-cli run draws it from the image

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Cli(const QStringList& arguments, int* code = nullptr) {
    return Run(PANELCRAFT_CLI_PATH, QStringList{"--home", Path("clihome")} + arguments, code);
  }
  // An emulator session for the demonstration's display, its flash holding
  // the image, linked at `link`.
  std::unique_ptr<emu::EmuSession> Session(const QString& link, size_t logCap = 4000) {
    emu::Options options;
    options.Width = 320;
    options.Height = 240;
    auto session = std::make_unique<emu::EmuSession>(options, false, logCap);
    [&] { QVERIFY(session->LoadFlash(ToPath(image_))); }();
    [&] { QVERIFY(session->Open(ToPath(link))); }();
    return session;
  }
  // Bytes through the link as a program writes them, at 115200.
  void Raw(const std::string& bytes) {
    WriteFileReplacing(ToPath(Path("raw.bin")), bytes);
    QProcess cat;
    cat.start("sh", {"-c", "stty -F \"$0\" 115200 raw && cat \"$1\" > \"$0\"", Path("line"), Path("raw.bin")});
    QVERIFY(cat.waitForFinished(10000));
    QCOMPARE(cat.exitCode(), 0);
  }
  static bool Shows(emu::EmuWindow& w, const QImage& picture) {
    w.Tick();
    return Difference(w.Screen->Picture(), picture).isEmpty();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QString demo = QFileInfo(QString(PANELCRAFT_DATA_DIR) + "/demos/DEMOA.lmx").absoluteFilePath();
    QVERIFY(QFile::copy(demo, Path("DEMOA.lmx")));
    int code = 0;
    QString out = Cli({"project", "open", Path("DEMOA.lmx")}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    image_ = Path("image.bin");
    out = Cli({"rom", "build", "--memory", "16", "-o", image_}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    out = Cli({"run", "--rom", image_, "--size", "320x240", "-o", Path("reference.png"), kPage}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY(reference_.load(Path("reference.png")));
    // The page draws pictures and text: far from a blank screen.
    QImage blank(reference_.size(), QImage::Format_RGB32);
    blank.fill(Qt::black);
    QVERIFY(!Difference(reference_, blank).isEmpty());
  }

  void aPageSentByTheCliShowsAsTheCliRunsIt() {
    auto session = Session(Path("line"));
    emu::EmuWindow w(*session, 2);
    w.show();
    QCOMPARE(w.Path->text(), Path("line") + "  ->  " + QString::fromStdString(session->FarSide()));
    QCOMPARE(w.Screen->size(), QSize(640, 480));
    // The flash holds the image: the memory bar shows data.
    QVERIFY(w.Bar->Columns().any());
    QVERIFY(w.Firmware->text().contains("V5.55"));

    int code = 0;
    const QString out = Cli({"send", "--port", Path("line"), "--baud", "115200", kPage}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, reference_), 5000);
    // The log shows the detection, its reply and the page's statements.
    QTRY_VERIFY_WITH_TIMEOUT(w.Log->toPlainText().contains("收: BPIC(1,0,0,1)"), 3000);
    QVERIFY(w.Log->toPlainText().contains("收: INF"));
    QVERIFY(w.Log->toPlainText().contains("发: SN:"));
    QTRY_COMPARE_WITH_TIMEOUT(w.BytesIn->text().toLongLong(), session->BytesIn(), 2000);
    QVERIFY(session->BytesIn() > static_cast<int64_t>(ToGbk(kPage).size()));

    // Saved as PNG: the picture the CLI writes.
    w.ChooseSaveFile = [&] { return Path("saved.png"); };
    w.SaveScreen->click();
    QImage saved;
    QVERIFY(saved.load(Path("saved.png")));
    QCOMPARE(Difference(saved, reference_), QString());

    // Enlarged by another whole factor.
    w.Zoom->setCurrentIndex(2);
    QCOMPARE(w.Screen->size(), QSize(960, 720));

    // A power cycle clears the screen and keeps the flash; sent again, the
    // page draws the same.
    w.Reset->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Shows(w, reference_), 3000);
    QVERIFY(w.Bar->Columns().any());
    Cli({"send", "--port", Path("line"), "--baud", "115200", kPage}, &code);
    QCOMPARE(code, 0);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, reference_), 5000);

    // Erased: the bar empties; not erased when the question is answered no.
    w.ConfirmErase = [] { return false; };
    w.Erase->click();
    QTest::qWait(300);
    QVERIFY(w.Bar->Columns().any());
    w.ConfirmErase = [] { return true; };
    w.Erase->click();
    QTRY_VERIFY_WITH_TIMEOUT((w.Tick(), w.Bar->Columns().none()), 3000);

    w.ClearLog->click();
    QVERIFY(w.Log->toPlainText().isEmpty());
    w.close();
    session->Close();
    QVERIFY(!QFileInfo(Path("line")).isSymLink());
  }

  void garbageIsLoggedAsIgnoredAndTheWindowGoesOn() {
    auto session = Session(Path("line"));
    emu::EmuWindow w(*session);
    w.show();
    QFile line(Path("line"));
    QVERIFY(line.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    // The far side is at 9600 until the host sets a rate: the bytes come as
    // noise first, which the log says.
    line.write("INF;\r");
    QTRY_VERIFY_WITH_TIMEOUT((w.Tick(), w.Log->toPlainText().contains("噪声")), 3000);
    line.close();
    // At the display's rate: random bytes, then an unknown statement a
    // thousand times (one line of the log, with its count).
    std::mt19937 random(5);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() % 256);
    garbage += "\r";
    for (int i = 0; i < 1000; ++i) garbage += "XYZ(1,2,3);\r";
    Raw(garbage);
    QTRY_VERIFY_WITH_TIMEOUT((w.Tick(), w.Log->toPlainText().contains("忽略: XYZ(1,2,3)  (1000 次)")), 5000);
    QVERIFY(session->BytesIn() >= 20000);
    // Still live: a page after the garbage draws as it should.
    int code = 0;
    const QString out = Cli({"send", "--port", Path("line"), "--baud", "115200", kPage}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, reference_), 5000);
    QVERIFY(w.Log->document()->blockCount() <= w.Log->maximumBlockCount());
  }

  // The view takes a flood over several ticks, and says how many entries
  // the session's full log dropped before it could take them.
  void theLogViewFollowsAFloodInSteps() {
    auto session = Session(Path("line"), 300);
    emu::EmuWindow w(*session);
    w.show();
    const auto waitForBytes = [&](int64_t n) {
      for (int i = 0; i < 500 && session->BytesIn() < n; ++i) QThread::msleep(10);
      QThread::msleep(50);  // the last line taken
    };
    Raw("PS(0,0,1);\r");
    waitForBytes(11);
    w.Tick();
    QCOMPARE(w.Log->document()->blockCount(), 1);
    // 1000 different statements between two ticks: the log keeps the last
    // 300, the view takes them EntriesPerTick a tick.
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += "PS(" + std::to_string(i % 320) + "," + std::to_string(i / 320) + ",2);\r";
    Raw(flood);
    waitForBytes(11 + static_cast<int64_t>(flood.size()));
    w.Tick();
    const QStringList lines = w.Log->toPlainText().split('\n');
    QCOMPARE(lines.size(), 1 + 1 + emu::EmuWindow::EntriesPerTick + 1);
    QVERIFY2(lines[1].endsWith("... 700 条记录因日志已满而丢弃"), qPrintable(lines[1]));
    QVERIFY2(lines[2].endsWith("收: PS(60,2,2)"), qPrintable(lines[2]));  // the 701st of the flood
    // The rest in the following ticks.
    for (size_t shown = emu::EmuWindow::EntriesPerTick + 1; shown < 300; shown += emu::EmuWindow::EntriesPerTick)
      w.Tick();
    QVERIFY(w.Log->toPlainText().endsWith("收: PS(39,3,2)"));  // the last
    QCOMPARE(w.Log->document()->blockCount(), 1 + 1 + 300);
  }

  void aPageSentFromTheConsoleWindowShowsAsTheCliRunsIt() {
    auto session = Session(Path("line"));
    emu::EmuWindow w(*session);
    w.show();
    test::WorkbenchFixture f(ToPath(Path("home")), {Path("line").toStdString()});
    f.Messages.Answer = [](const std::string&, bool question) { return question; };
    f.g->ProjectFile = ToPath(Path("demo.lmx"));
    f.g->ProjectName = "Demo";
    f.g->RefreshMain();
    auto* commcon = f.Add<ConnectionWindow>("commcon");
    auto* pjm = f.Add<ConsoleWindow>("pjm");
    f.Area.show();
    f.Bench().Navigate("commcon");
    commcon->Ports->setEditText(Path("line"));
    commcon->Rates->setCurrentIndex(commcon->Rates->findData(115200));
    commcon->Connect->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Bench().Jobs.Busy(), 10000);
    QVERIFY(f.g->Connected());
    pjm->Editor->setPlainText(QString(kPage).replace(";", ";\n"));
    pjm->Send->click();
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, reference_), 5000);
  }

  // The README's picture of the window with the demonstration's first page,
  // sent through the link as a console sends it; the link in the home that
  // PANELCRAFT_SCREENSHOT_HOME names (scripts/screenshots.sh).
  void windowScreenshot() {
    const QString dir = qEnvironmentVariable("PANELCRAFT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("PANELCRAFT_SCREENSHOT_DIR is not set");
    if (qEnvironmentVariable("PANELCRAFT_SCREENSHOT_LANG") == "en")
      QVERIFY(i18n::InstallLanguage(*qApp, Language::English));
    const QString home = qEnvironmentVariable("PANELCRAFT_SCREENSHOT_HOME", Path("home"));
    QVERIFY(QDir().mkpath(home + "/link"));
    const QString link = home + "/link/emu1";
    auto session = Session(link);
    {
      emu::EmuWindow w(*session, 2);
      w.resize(1280, 660);
      w.show();
      int code = 0;
      const QString out = Run(PANELCRAFT_CLI_PATH, {"--home", Path("clihome"), "send", "--port", link, "--baud",
                                                    "115200", kPage},
                              &code);
      QVERIFY2(code == 0, qPrintable(out));
      QTRY_VERIFY_WITH_TIMEOUT(Shows(w, reference_), 5000);
      QTest::qWait(300);  // the byte counts follow four times a second
      w.Tick();
      QVERIFY(w.grab().save(dir + "/emu.png"));
    }
    session->Close();
    (void)i18n::InstallLanguage(*qApp, Language::Chinese);
  }

  void theToolsMenuStartsAnEmulatorThatTheSearchFindsAndAnUploadReaches() {
    qputenv("PANELCRAFT_EMU", PANELCRAFT_EMU_PATH);
    QTemporaryDir home;
    QtMessages messages;
    QStringList shown;
    messages.Answer = [&](const std::string& text, bool question) {
      shown << FromGbk(text);
      return question;
    };
    Tglobal g(ToPath(home.path()), messages);
    auto w = std::make_unique<MainWindow>(g, messages);
    g.Start();
    w->show();
    // Without a project there is nothing to emulate.
    w->Action("emu")->trigger();
    QCOMPARE(shown.size(), 1);
    QVERIFY(w->Bench().StartedEmulators.empty());
    shown.clear();

    QVERIFY(QFile::copy(Path("DEMOA.lmx"), home.filePath("DEMOA.lmx")));
    w->Bench().OpenProjectFile(home.filePath("DEMOA.lmx"));
    QVERIFY(g.ProjectOpen());
    w->Action("emu")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w->Bench().StartedEmulators.empty(), 10000);
    const qint64 pid = w->Bench().StartedEmulators.front();
    const QString link = home.filePath("link/emu1");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), 10000);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
    // It outlives the program: it holds none of the program's output open
    // (a test runner waiting for that output would wait for it too).
    QCOMPARE(QFileInfo(QString("/proc/%1/fd/1").arg(pid)).symLinkTarget(), QString("/dev/null"));
    QCOMPARE(QFileInfo(QString("/proc/%1/fd/2").arg(pid)).symLinkTarget(),
             QFileInfo(home.filePath("link/emu1.bin.log")).absoluteFilePath());
    // The flash file holds the project's image.
    QCOMPARE(ReadFileBytes(ToPath(home.filePath("link/emu1.bin"))).size(),
             static_cast<size_t>(g.Rom.MemorySize) << 20);

    // The automatic search finds it among the ports.
    w->Navigate("commcon");
    auto* commcon = static_cast<ConnectionWindow*>(w->Child("commcon"));
    QVERIFY(commcon);
    commcon->Search->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->Bench().Jobs.Busy(), 60000);
    QVERIFY2(g.Connected(), qPrintable(shown.join("|")));
    QCOMPARE(FromGbk(w->Bench().Link().PortText), link);

    // New picture data: the upload sends what differs and completes.
    std::mt19937 random(3);
    std::string data(20000, '\0');
    for (char& b : data) b = static_cast<char>(random() % 255);
    WriteFileReplacing(g.Workspace() / "pic.sbin", data);
    shown.clear();
    w->Navigate("sync");
    auto* sync = static_cast<UploadWindow*>(w->Child("sync"));
    sync->Sync->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->Bench().Jobs.Busy(), 60000);
    QVERIFY2(shown.size() == 1 && shown.front().startsWith("上传完成!"), qPrintable(shown.join("|")));
    QVERIFY(sync->Grid->Counts()[3] > 0);

    // Ended (as closing its window ends it): the link goes.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(link).isSymLink(), 10000);
    // It saves its flash before it ends, into the home that goes with the test.
    const auto ended = [pid] {
      QFile stat(QString("/proc/%1/stat").arg(pid));
      return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);
    w.reset();
    g.Finish();
  }
};

QTEST_MAIN(EmuWindowTest)
#include "emu_window_test.moc"
