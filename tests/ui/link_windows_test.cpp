// The link windows against panelcraft-emu on a pseudo-terminal, driven
// through their widgets on the offscreen platform: the automatic search and
// its stop, the manual connection at a wrong rate, the console's page limit
// and a statement's reply, uploads with a stop and a resume while the event
// loop is watched for stalls, a fault run followed by a clean upload, a line
// that goes away, and the C code window against the CLI.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <random>

#include "app/global.h"
#include "app/link_jobs.h"
#include "base/files.h"
#include "base/text.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "ui/device/connection_window.h"
#include "ui/device/sector_grid.h"
#include "ui/device/upload_window.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/pages/console_window.h"
#include "ui/gbk.h"
#include "ui/qt_messages.h"
#include "ui/widgets.h"
#include "ui/workbench_fixture.h"

using namespace panelcraft;
using namespace panelcraft::ui;

namespace {

// A running panelcraft-emu on a pseudo-terminal linked at `link`; ended (and
// its flash saved) by Stop or on destruction.
class Emulator {
 public:
  Emulator(const QString& link, const QStringList& options) : link_(link) {
    process_.setProgram(PANELCRAFT_EMU_PATH);
    process_.setArguments(QStringList{"--link", link} + options);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
    for (int i = 0; i < 500 && !QFileInfo(link).isSymLink(); ++i) QTest::qWait(10);
  }
  ~Emulator() { Stop(); }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    process_.waitForFinished(5000);
  }
  std::string Name() const { return link_.toStdString(); }

 private:
  QString link_;
  QProcess process_;
};

// The largest gap between ticks of a 5 ms timer on the UI thread: how long
// the event loop was kept from running.
class StallWatch : public QObject {
 public:
  StallWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
      Longest = std::max(Longest, clock_.restart());
    });
    clock_.start();
    timer_.start(5);
  }
  qint64 Longest = 0;

 private:
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace

class LinkWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<test::WorkbenchFixture> f_;
  Tglobal* g_ = nullptr;
  QStringList shown_;  // messages, UTF-8

  QString Path(const QString& name) const { return dir_->filePath(name); }
  // The program with an open project; `ports` are added to the port list.
  // The link windows on one workbench, with an open project; `ports` are
  // added to the port list.
  void Start(const std::vector<std::string>& ports) {
    f_ = std::make_unique<test::WorkbenchFixture>(ToPath(Path("home")), ports);
    f_->Messages.Answer = [this](const std::string& text, bool question) {
      shown_ << FromGbk(text);
      return question;
    };
    g_ = f_->g.get();
    g_->ProjectFile = ToPath(Path("demo.lmx"));
    g_->ProjectName = "Demo";
    g_->Rom.MemorySize = 2;
    g_->RefreshMain();
    commcon_ = f_->Add<ConnectionWindow>("commcon");
    pjm_ = f_->Add<ConsoleWindow>("pjm");
    sync_ = f_->Add<UploadWindow>("sync");
    f_->Area.show();
  }
  ConnectionWindow* commcon_ = nullptr;
  ConsoleWindow* pjm_ = nullptr;
  UploadWindow* sync_ = nullptr;
  Workbench& Bench() { return f_->Bench(); }
  ConnectionWindow* Commcon() { return commcon_; }
  ConsoleWindow* Pjm() { return pjm_; }
  UploadWindow* Sync() { return sync_; }
  QString Front() { return f_->Front(); }
  QString StatusLink() { return FromGbk(f_->Status().Link); }
  QString StatusDevice() { return FromGbk(f_->Status().Device); }
  bool WaitIdle(int ms) {
    QElapsedTimer t;
    t.start();
    while (Bench().Jobs.Busy() && t.elapsed() < ms) QTest::qWait(5);
    return !Bench().Jobs.Busy();
  }
  void ConnectManually(const Emulator& display, int rate) {
    Bench().Navigate("commcon");
    Commcon()->Ports->setEditText(QString::fromStdString(display.Name()));
    Commcon()->Rates->setCurrentIndex(Commcon()->Rates->findData(rate));
    Commcon()->Connect->click();
    QVERIFY(WaitIdle(10000));
  }
  // The image as a 2 MB flash file: the display holds this project already.
  void FlashOfTheImage(const QString& file) {
    QVERIFY(g_->RebuildImage());
    WriteFileReplacing(ToPath(file), std::string_view(reinterpret_cast<const char*>(g_->Rom.Image.data()), 2 << 20));
  }
  // Random picture data: sectors that differ from the display's.
  void NewPictures(size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(bytes, '\0');
    for (char& b : data) b = static_cast<char>(random() % 255);  // no 0xFF in picture data
    WriteFileReplacing(g_->Workspace() / "pic.sbin", data);
  }
  // Where the saved flash differs from the image over sectors 1 .. end
  // (empty: nowhere). The build stamp is left out: a new stamp can leave the
  // header sector's check value as it was, and the sector unsent.
  QString FlashMatchesImage(const QString& file) {
    const std::string flash = ReadFileBytes(ToPath(file));
    if (flash.size() != 2u << 20) return QString("flash size %1").arg(flash.size());
    for (size_t a = 4096; a < flash.size(); ++a)
      if (static_cast<uint8_t>(flash[a]) != g_->Rom.Image[a] && (a < Trom::BuildStamp || a >= Trom::BuildStamp + 4))
        return QString("differs at %1").arg(a);
    return QString();
  }
  int CellsIn(uint8_t state) { return Sync()->Grid->Counts()[state]; }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    shown_.clear();
  }
  void cleanup() {
    f_.reset();
    g_ = nullptr;
    dir_.reset();
  }

  void automaticSearchFindsTheDisplayAndStopEndsASearchAtOnce() {
    Emulator display(Path("display"), {"--baud", "38400", "--size", "800x480", "--memory", "4"});
    Start({display.Name()});
    Bench().Navigate("commcon");
    ConnectionWindow* c = Commcon();
    c->KeepRate->setChecked(true);
    c->Search->click();
    QVERIFY(Bench().Jobs.Busy());
    QVERIFY(!c->Search->isEnabled() && !c->Connect->isEnabled() && !c->Test->isEnabled());
    QVERIFY(!Sync()->Sync->isEnabled() && !Pjm()->Send->isEnabled());  // every window
    QVERIFY(c->StopSearch->isEnabled());
    QVERIFY(WaitIdle(20000));
    QVERIFY(g_->Connected());
    QCOMPARE(shown_.value(0), QString("发现串口屏!"));
    QCOMPARE(Front(), QString("pjm"));
    QCOMPARE(StatusLink(), "连接: SN:" + FromGbk(g_->Rom.SerialNumber));
    QCOMPARE(StatusDevice(), QString("分辨率: 800X480   内存:4M"));
    QCOMPARE(FromGbk(f_->Status().EndScale), QString("4M"));
    QVERIFY(f_->Menus().Upload);
    QCOMPARE(c->Rates->currentText(), QString("38400"));
    QCOMPARE(c->Connect->text(), QString("断开"));
    QVERIFY(!c->Search->isEnabled());
    // The log streamed in while the search ran.
    const QString log = c->Log->toPlainText();
    QVERIFY(log.contains("测试" + QString::fromStdString(display.Name()) + " @ 2400"));
    QVERIFY(log.contains("发现串口屏!"));

    // "断开": status and menus follow.
    c->Connect->click();
    QVERIFY(WaitIdle(5000));
    QCOMPARE(StatusLink(), QString("串口屏未连接!"));
    QVERIFY(!f_->Menus().Upload);
    QCOMPARE(c->Connect->text(), QString("手动连接"));

    // Stopped before the search reaches the display's rate.
    c->Search->click();
    QTest::qWait(400);
    QElapsedTimer stopped;
    stopped.start();
    c->StopSearch->click();
    QVERIFY(WaitIdle(2000));
    QVERIFY2(stopped.elapsed() < 300, qPrintable(QString::number(stopped.elapsed())));
    QVERIFY(!g_->Connected());
    QVERIFY(c->Log->toPlainText().endsWith("没有发现串口屏!"));
    QVERIFY(c->Search->isEnabled());
  }

  void manualConnectionAtAWrongRateFails() {
    Emulator display(Path("display"), {"--memory", "8"});
    Start({display.Name()});
    ConnectManually(display, 9600);
    QCOMPARE(shown_.value(0), QString("未发现该串口连接有Lumetra串口屏!"));
    QVERIFY(!g_->Connected());
    QVERIFY(Commcon()->Connecting->isHidden());
    ConnectManually(display, 115200);
    QVERIFY(g_->Connected());
    QCOMPARE(Front(), QString("pjm"));
    QCOMPARE(StatusDevice(), QString("分辨率: 480X272   内存:8M"));

    // The port closes beneath a standing link, as the transport closes it
    // when an adapter is pulled out: status and menus follow.
    f_->Link().Link.Port.Close();
    QTRY_COMPARE_WITH_TIMEOUT(StatusLink(), QString("串口屏未连接!"), 3000);
    QVERIFY(!f_->Menus().Console);
    QCOMPARE(Commcon()->Connect->text(), QString("手动连接"));
  }

  void consoleStoresAtTheLimitAndSendsAStatement() {
    Emulator display(Path("display"), {});
    Start({display.Name()});
    ConnectManually(display, 115200);
    QCOMPARE(Front(), QString("pjm"));
    ConsoleWindow* p = Pjm();
    QVERIFY(p->isVisible());

    // Storing without a chosen page is refused.
    p->Store->click();
    QVERIFY(shown_.last().startsWith("您没有预先点击批界面序号按钮"));
    QListWidget* list = p->PageButtons;
    emit list->itemClicked(list->item(4));
    QCOMPARE(p->Number->text(), QString("5"));
    // 1023 bytes over two lines are stored; one byte more is refused.
    const QString atLimit = "CLS(0);\n" + QString("DS12(0,0,'%1',15);").arg(QString(1000, 'a'));
    QCOMPARE(ToGbk(atLimit).size(), 1024u);  // 1023 and the line break
    p->Editor->setPlainText(atLimit);
    p->Name->setText("主菜单");
    emit p->Name->textEdited(p->Name->text());
    p->Store->click();
    const std::string stored = g_->Store.Get("pgcn4");
    QCOMPARE(stored.size(), 1025u);  // the line break as CR LF
    QCOMPARE(FromGbk(g_->Store.Get("page4")), QString("主菜单"));
    QCOMPARE(list->item(4)->text(), QString("5:主菜单"));
    const int messagesBefore = static_cast<int>(shown_.size());
    p->Editor->setPlainText(atLimit + "b");
    p->Store->click();
    QCOMPARE(shown_.size(), messagesBefore + 1);
    QCOMPARE(shown_.last(), QString("保存失败!语句超过1024字节,请减少!"));
    QCOMPARE(g_->Store.Get("pgcn4"), stored);
    // Choosing the page again shows its statements one a line.
    emit list->itemClicked(list->item(0));
    emit list->itemClicked(list->item(4));
    QVERIFY(p->Editor->toPlainText().startsWith("CLS(0);\nDS12(0,0,'aaa"));
    QCOMPARE(p->Name->text(), QString("主菜单"));

    // A statement's reply reaches the log.
    p->Editor->setPlainText("SEND('pong 你好');");
    p->Send->click();
    QVERIFY(p->Received->toPlainText().contains("send:SEND('pong 你好');"));
    QTRY_VERIFY_WITH_TIMEOUT(p->Received->toPlainText().contains("pong 你好"), 3000);

    // Over the display's buffer: the warning is read before a byte goes out,
    // then the whole text is sent.
    size_t out = 0, outWhenWarned = 1;
    Bench().Console.SendBytes = [&, send = Bench().Console.SendBytes](std::string_view bytes) {
      out += bytes.size();
      send(bytes);
    };
    f_->Messages.Answer = [&](const std::string& text, bool question) {
      shown_ << FromGbk(text);
      outWhenWarned = out;
      return question;
    };
    const QString overBuffer = QString("DS12(0,0,'%1',15);").arg(QString(1010, 'a'));
    p->Editor->setPlainText(overBuffer);
    p->Send->click();
    QCOMPARE(shown_.last(), QString("命令已经超出串口屏缓冲区，后面的指令可能无法正确执行!"));
    QCOMPARE(outWhenWarned, size_t{0});
    QCOMPARE(out, static_cast<size_t>(overBuffer.size()) + 1);

    // A character GBK cannot carry is not sent as something else.
    const int sent = static_cast<int>(shown_.size());
    p->Editor->setPlainText("DS12(0,0,'\U0001F600',15);");
    p->Send->click();
    QCOMPARE(shown_.size(), sent + 1);
    QVERIFY(shown_.last().startsWith("以下字符不能用GBK编码表示"));
  }

  void uploadWithStopAndResumeKeepsTheWindowLive() {
    const QString flash = Path("flash.bin");
    Start({});
    FlashOfTheImage(flash);
    Emulator display(Path("display"), {"--memory", "2", "--firmware", "5.60", "--flash", flash, "--pace"});
    ConnectManually(display, 115200);
    QVERIFY(g_->Connected());
    NewPictures(40000, 1);  // 10 sectors of picture data, about 4 s on the paced line

    Bench().Navigate("sync");
    UploadWindow* s = Sync();
    StallWatch watch;
    s->Sync->click();
    QVERIFY(Bench().Jobs.Busy());
    QVERIFY(s->Stop->isEnabled());
    QVERIFY(!s->Pages->isEnabled());
    QVERIFY(!Commcon()->Search->isEnabled() && !Commcon()->Connect->isEnabled());
    // The grid fills while the upload runs; the main window switches children.
    QTRY_VERIFY_WITH_TIMEOUT(CellsIn(3) >= 3, 10000);
    Bench().Navigate("pjm");
    f_->Area.resize(900, 700);
    Bench().Navigate("sync");
    QVERIFY(s->Grid->accessibleDescription().contains("已处理"));
    s->Stop->click();
    QVERIFY(WaitIdle(500));
    QVERIFY(!s->Stop->isEnabled());
    QVERIFY(s->Status->text().isEmpty());
    QVERIFY(s->Log->toPlainText().endsWith("传输已中止"));
    QVERIFY(CellsIn(2) > 0);  // sectors left to send
    QVERIFY(shown_.isEmpty());  // a stop says nothing

    // Resumed: only what is left is sent.
    s->Sync->click();
    QVERIFY(WaitIdle(30000));
    // An upload run on the UI thread would hold the event loop for the whole
    // transfer (about 4 s); the bound leaves room for a machine shared with
    // other work, where a test flushing a disk beside this one held an idle
    // event loop for 1.8 s once (the stall itself is measured by the upload
    // window bench, against an idle thread).
    QVERIFY2(watch.Longest <= 2500, qPrintable(QString::number(watch.Longest)));
    QCOMPARE(shown_.size(), 1);
    QVERIFY(shown_.last().startsWith("上传完成!"));
    QCOMPARE(CellsIn(2), 0);
    QCOMPARE(CellsIn(3), 511);
    QCOMPARE(CellsIn(0), 4096 - 511);
    QVERIFY(s->Counts->text().startsWith("511/511"));
    QVERIFY(s->Log->toPlainText().contains("Send:;RCPG(1,511);"));
    // The check value reply (511 entries, one line of 9 KB) is shown whole,
    // in lines short enough to lay out at once.
    const QStringList lines = s->Log->toPlainText().split('\n');
    const auto longest = std::max_element(lines.begin(), lines.end(),
                                          [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QVERIFY(longest->size() <= LogLineChars);
    QVERIFY(s->Log->toPlainText().count('|') >= 511);
    display.Stop();
    QCOMPARE(FlashMatchesImage(flash), QString());
  }

  void aFaultRunThenACleanUpload() {
    const QString flash = Path("flash.bin");
    Start({});
    FlashOfTheImage(flash);
    NewPictures(30000, 2);
    {
      Emulator display(Path("display"),
                       {"--memory", "2", "--firmware", "5.60", "--flash", flash, "--faults", "lost=1,max=1"});
      ConnectManually(display, 115200);
      QVERIFY(g_->Connected());
      Bench().Navigate("sync");
      Sync()->Pictures->click();
      QVERIFY(WaitIdle(10000));
      QVERIFY(shown_.last().startsWith("您的串口无法收到回复数据"));
      QVERIFY(!g_->Connected());
      QCOMPARE(StatusLink(), QString("串口屏未连接!"));
      QVERIFY(!f_->Menus().Upload);
    }
    Emulator display(Path("display"), {"--memory", "2", "--firmware", "5.60", "--flash", flash});
    shown_.clear();
    ConnectManually(display, 115200);
    QVERIFY(g_->Connected());
    Bench().Navigate("sync");
    Sync()->Sync->click();
    QVERIFY(WaitIdle(30000));
    QVERIFY(shown_.last().startsWith("上传完成!"));
    display.Stop();
    QCOMPARE(FlashMatchesImage(flash), QString());
  }

  void cCodeWindowWritesWhatTheCliWrites() {
    Start({});
    ConsoleWindow* p = Pjm();
    Bench().Navigate("pjm");
    p->Editor->setPlainText("CLS(0);\nDS16(0,0,'温度\\\\\"a',15);\n\nBOX(0,0,9,9,1);");
    const QString saved = Path("window.c");
    bool ran = false;
    Bench().RunCCodeDialog = [&](CCodeDialog& d) {
      ran = true;
      QCOMPARE(d.Input->toPlainText(), p->Editor->toPlainText());
      d.Mode->setCurrentIndex(1);
      d.Plan->setCurrentIndex(1);
      d.ConvertButton->click();
      QVERIFY(d.Output->toPlainText().startsWith("Serial.print(\"CLS(0);\");"));
      d.ChooseSaveFile = [&] { return saved; };
      d.Save->click();
    };
    p->Tools[8]->click();
    QVERIFY(ran);
    WriteFileReplacing(ToPath(Path("page.txt")), ToGbk(p->Editor->toPlainText().replace("\n", "\r\n")));
    QProcess cli;
    cli.start(PANELCRAFT_CLI_PATH, {"--home", Path("clihome"), "ccode", "--hex", "--arduino", "-o", Path("cli.c"),
                                    Path("page.txt")});
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(ReadFileBytes(ToPath(saved)), ReadFileBytes(ToPath(Path("cli.c"))));

    // The menu item shows the generator with its input as it was.
    Bench().RunCCodeDialog = [&](CCodeDialog& d) { QCOMPARE(d.Input->toPlainText(), p->Editor->toPlainText()); };
    Bench().ShowCCode();
  }
};

QTEST_MAIN(LinkWindowsTest)
#include "link_windows_test.moc"
