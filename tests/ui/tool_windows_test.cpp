// The tool windows driven by object name on the offscreen platform, with the
// command-line tool as the reference: the font settings round trip and a
// generation run (and a stopped one), tiles reordered by a drag and files
// dropped in, a GIF strip, the input-method table with a faulty layout line,
// and the keyboard resources downloaded from the build's server folder.
#include <QAction>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/global.h"
#include "ui/project/project_dialogs.h"
#include "base/files.h"
#include "base/text.h"
#include "ui/fonts/font_dialogs.h"
#include "ui/fonts/font_run_window.h"
#include "ui/fonts/font_window.h"
#include "ui/ime/ime_window.h"
#include "pictures/picture_fixtures.h"
#include "ui/pictures/gif_window.h"
#include "ui/pictures/picture_window.h"
#include "ui/pictures/tile_list.h"
#include "ui/sdcard/sd_start_window.h"
#include "ui/workbench_fixture.h"
#include "support/temp_dir.h"
#include "ui/gbk.h"
#include "ui/qt_messages.h"
#include "loopback_server.h"

using namespace panelcraft;
using namespace panelcraft::ui;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
  Result<std::string> bytes = LoadFileBytes(file);
  return bytes ? *bytes : std::string("<missing " + file.string() + ">");
}

// Runs panelcraft-cli on a home; returns its exit code, output in `out`.
int Cli(const QString& home, const QStringList& arguments, QString* out = nullptr) {
  QProcess cli;
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(PANELCRAFT_CLI_PATH, QStringList{"--home", home} + arguments);
  if (!cli.waitForFinished(120000)) return -1;
  if (out) *out = QString::fromUtf8(cli.readAll());
  return cli.exitCode();
}

// The names and contents of a folder's files.
std::map<std::string, std::string> Folder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = Bytes(entry.path());
  return files;
}

}  // namespace

class ToolWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QTemporaryDir> cliHome_;
  std::unique_ptr<test::WorkbenchFixture> f_;
  Tglobal* g_ = nullptr;
  QStringList shown_;
  bool answer_ = false;

  fs::path Home() const { return ToPath(dir_->path()); }
  fs::path CliHome() const { return ToPath(cliHome_->path()); }
  Workbench& Bench() { return f_->Bench(); }
  QString Front() { return f_->Front(); }
  void NewProject() {
    Bench().RunNewProjectDialog = [&](NewProjectDialog& dialog) {
      dialog.Name->setText("Tools");
      dialog.File->setText(dir_->filePath("tools.lmx"));
      dialog.Create();
    };
    Bench().NewProject();
    QVERIFY(g_->ProjectOpen());
  }
  PictureWindow* Pictures() { return f_->Window<PictureWindow>("pic"); }
  void WaitForPictures() { QTRY_VERIFY_WITH_TIMEOUT(!Pictures()->Loading(), 10000); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cliHome_ = std::make_unique<QTemporaryDir>();
    shown_.clear();
    answer_ = false;
    // The command line's reference project is made before the workbench
    // starts its threads: across a child process started while the serial
    // port's thread runs, ThreadSanitizer can lose track of the main thread
    // and then reports the port's closing at the end as a race.
    QCOMPARE(Cli(cliHome_->path(), {"project", "new", "Tools", "--file", cliHome_->filePath("tools.lmx")}), 0);
    f_ = std::make_unique<test::WorkbenchFixture>(Home());
    f_->Messages.Answer = [this](const std::string& text, bool question) {
      shown_ << FromGbk(text);
      return question && answer_;
    };
    g_ = f_->g.get();
    f_->AddLater<FontSettingsWindow>("fontedit");
    f_->AddLater<PictureWindow>("pic", PictureLibraryKind::Project);
    f_->AddLater<GifWindow>("gif");
    f_->AddLater<SdStartWindow>("sdstart");
    f_->AddLater<PictureWindow>("sdpic", PictureLibraryKind::SdCard);
    f_->AddLater<ImeWindow>("pymb");
    Bench().ShowStartPage();
    f_->Area.resize(1024, 720);
    f_->Area.show();
    NewProject();
  }
  void cleanup() {
    f_.reset();
    g_ = nullptr;
    dir_.reset();
    cliHome_.reset();
  }

  void fontSettingsRoundTripAndGeneration() {
    Bench().Navigate("fontedit");
    auto* fonts = f_->Window<FontSettingsWindow>("fontedit");
    QCOMPARE(fonts->Summary("hz", 48)->text(), QString("未设置(需要设置才能生成点阵)"));
    QVERIFY(!fonts->Generate->isEnabled());

    // Each size through its dialogs; 48 dots take an ASCII list with a line
    // break, 64 dots refuse a full font and then take the small font.
    int dialogs = 0;
    fonts->RunDialog = [&](QDialog& dialog) {
      ++dialogs;
      if (auto* a = qobject_cast<AsciiFontDialogWindow*>(&dialog)) {
        a->Face->setEditText("DejaVu Sans");
        if (a->Model.DotSize == 32) a->FixedWidth->click();
        if (a->Model.DotSize == 48) {
          a->Partial->click();
          a->List->setPlainText("AB\nCD");
        }
        a->Confirm->click();
        return;
      }
      auto* c = qobject_cast<ChineseFontDialogWindow*>(&dialog);
      QVERIFY(c);
      c->Face->setEditText("WenQuanYi Zen Hei");
      c->Previewer->Update();
      QCOMPARE(c->Substitute->text(), QString("已安装的字体"));
      if (c->Model.DotSize == 64) {
        c->Gb2312->click();
        QVERIFY(!c->List->isEnabled());
        c->Confirm->click();
        QCOMPARE(shown_.last(), QString("64点阵暂不支持全字库，请选择小字库(部分汉字)"));
        QCOMPARE(c->result(), int(QDialog::Rejected));
        c->Partial->click();
      }
      c->List->setPlainText("汉字\n测试");
      c->Confirm->click();
      QCOMPARE(c->result(), int(QDialog::Accepted));
    };
    for (int size : {24, 32, 48, 64}) {
      fonts->EditButton("asc", size)->click();
      fonts->EditButton("hz", size)->click();
    }
    QCOMPARE(dialogs, 8);
    QVERIFY(fonts->Generate->isEnabled());
    QCOMPARE(fonts->Summary("asc", 32)->text(), QString("字体:DejaVu Sans  全部96个ASC字符 强制等宽"));
    QCOMPARE(fonts->Summary("asc", 48)->text(), QString("字体:DejaVu Sans  部分ASC字符"));
    QCOMPARE(fonts->Summary("hz", 64)->text(), QString("字体:WenQuanYi Zen Hei  部分汉字(小字库)"));
    // The store keeps the lists as typed on the display's home system.
    QCOMPARE(g_->Store.Value("asc48memo"), std::string("AB\r\nCD"));
    QCOMPARE(g_->Store.Value("hz24memo"), Gbk("汉字\r\n测试"));
    fonts->Gbk16->click();
    QCOMPARE(g_->Store.Value("hz16bf"), std::string("4"));
    fonts->Gbk16->click();
    QCOMPARE(g_->Store.Value("hz16bf"), std::string("0"));

    // Back into the window: a dialog shows what the keys hold.
    fonts->RunDialog = [&](QDialog& dialog) {
      auto* a = qobject_cast<AsciiFontDialogWindow*>(&dialog);
      QVERIFY(a);
      QCOMPARE(a->Face->currentText(), QString("DejaVu Sans"));
      QVERIFY(a->Partial->isChecked());
      QVERIFY(a->List->isEnabled());
      QCOMPARE(a->List->toPlainText(), QString("AB\nCD"));
      dialog.reject();  // closing otherwise writes nothing
    };
    fonts->EditButton("asc", 48)->click();
    QCOMPARE(g_->Store.Value("asc48zt"), std::string("DejaVu Sans"));

    // The run writes the same files as the command line's.
    for (const char* size : {"24", "32", "48", "64"}) {
      QStringList asc = {"fonts", "set", size, "asc", "DejaVu Sans", "--set", "all"};
      if (QString(size) == "32") asc << "--fixed";
      if (QString(size) == "48") asc = {"fonts", "set", size, "asc", "DejaVu Sans", "--set", "list", "--chars", "ABCD"};
      QCOMPARE(Cli(cliHome_->path(), asc), 0);
      QCOMPARE(Cli(cliHome_->path(),
                   {"fonts", "set", size, "hz", "WenQuanYi Zen Hei", "--set", "list", "--chars", "汉字测试"}),
               0);
    }
    QString said;
    QCOMPARE(Cli(cliHome_->path(), {"fonts", "generate"}, &said), 0);

    fonts->Generate->click();
    FontRunWindow* run = fonts->RunWindow();
    QVERIFY(run && run->isVisible());
    QVERIFY(run->StartRun());
    QVERIFY(!run->Start->isEnabled());
    QVERIFY(!run->StartRun());  // no second run while one runs
    QVERIFY(run->isModal());
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 60000);
    QCOMPARE(shown_.count("汉字点阵生成完成！"), 1);
    // Done: the window closed itself and the start page leads on.
    QVERIFY(!run->isVisible());
    QCOMPARE(Front(), QString("start"));
    QCOMPARE(run->Progress->value(), 100);
    QVERIFY(run->Log->toPlainText().startsWith("生成日志:\n\n开始生成24点阵的asc字符"));
    for (const char* file : {"mini.idx", "mini.sbin"})
      QVERIFY2(Bytes(Home() / "temp" / file) == Bytes(CliHome() / "temp" / file), file);
    QVERIFY(!fs::exists(Home() / "temp" / "hz24.sbin"));
    // The glyphs shown come from the files: up to ten of each size, Chinese
    // and ASCII (48 dots have only four ASCII characters).
    QCOMPARE(run->ShowSamples(), 10 + 10 + 8 + 10);
    QVERIFY(run->Samples->accessibleDescription().contains("汉字测试"));

    // A stopped run leaves the files as they were.
    const std::string before = Bytes(Home() / "temp" / "mini.sbin");
    g_->Store.Put("asc24zt", "DejaVu Serif");
    Bench().Navigate("fontedit");
    fonts->Generate->click();
    QVERIFY(run->isVisible());
    QVERIFY(run->StartRun());
    run->Stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 60000);
    QCOMPARE(shown_.last(), QString("点阵生成已停止，原有的点阵文件没有改变"));
    QVERIFY(Bytes(Home() / "temp" / "mini.sbin") == before);
    QVERIFY(run->Start->isEnabled());
    QVERIFY(run->isVisible());  // stopped: the log stays to be read
    QCOMPARE(Front(), QString("fontedit"));
  }

  void aDragReordersTheTilesAndTidyingRenamesTheFiles() {
    using test::SolidJpeg;
    const fs::path pic = Home() / "temp" / "pic";
    const std::pair<const char*, test::Rgb> files[] = {
        {"apple.jpg", {200, 0, 0}}, {"berry.jpg", {0, 200, 0}}, {"cherry.jpg", {0, 0, 200}}};
    for (const auto& [name, colour] : files) test::WriteFile(pic / name, SolidJpeg(30, 20, colour));
    test::WriteFile(pic / "damaged.jpg", "not a picture");
    for (const auto& entry : fs::directory_iterator(pic))
      fs::copy_file(entry.path(), CliHome() / "temp" / "pic" / entry.path().filename());
    // The command line's move (the first picture to the third place, then
    // tidied) and its data.
    QCOMPARE(Cli(cliHome_->path(), {"pictures", "move", "1", "3"}), 0);
    QCOMPARE(Cli(cliHome_->path(), {"pictures", "generate"}), 0);

    Bench().Navigate("pic");
    PictureWindow* window = Pictures();
    window->Refresh->click();
    WaitForPictures();
    TileList* tiles = window->Tiles;
    QCOMPARE(tiles->Count(), 4);
    QCOMPARE(tiles->TileAt(0).Caption, QString("1(apple.jpg)"));
    QVERIFY(tiles->TileAt(3).Thumbnail.isNull());  // damaged.jpg shows why
    QVERIFY(!tiles->TileAt(3).Problem.isEmpty());
    QVERIFY(shown_.last().startsWith("图片文件无法读取,已跳过: damaged.jpg"));

    const auto before = Folder(pic);
    // Press on the first tile, move over the third, release there.
    const QPoint from = tiles->TileRect(0).center(), to = tiles->TileRect(2).center();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent event(type, at, tiles->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(tiles, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // The order changed, the files did not.
    QVERIFY(Folder(pic) == before);
    QCOMPARE(tiles->TileAt(2).Caption, QString("3(apple.jpg)"));
    QCOMPARE(tiles->TileAt(0).Caption, QString("1(berry.jpg)"));
    // Generation follows the order on screen.
    window->Generate->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 10000);
    QCOMPARE(shown_.last(), QString("生成完成!"));
    for (const char* file : {"pic.idx", "pic.sbin"})
      QVERIFY2(Bytes(Home() / "temp" / file) == Bytes(CliHome() / "temp" / file), file);
    // "文件名整理" names the files after it.
    Bench().Navigate("pic");
    window->Tidy->click();
    WaitForPictures();
    QVERIFY(Folder(pic) == Folder(CliHome() / "temp" / "pic"));
    QCOMPARE(tiles->TileAt(2).Caption, QString("3(3.jpg)"));
    QCOMPARE(window->Library().Tiles[2].Hint, std::string("3.jpg"));

    // Files dropped from elsewhere: a picture is copied in, anything else refused.
    test::WriteFile(CliHome() / "apple.jpg", SolidJpeg(8, 8, {9, 9, 9}));
    test::WriteFile(CliHome() / "notes.txt", "x");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(cliHome_->filePath("apple.jpg")), QUrl::fromLocalFile(cliHome_->filePath("notes.txt"))});
    QVERIFY(tiles->Drop(&mime));
    QCOMPARE(shown_.last(), QString("只能加入jpg或gif图片,此文件未加入: notes.txt"));
    WaitForPictures();
    QCOMPARE(tiles->Count(), 5);
    QVERIFY(Bytes(pic / "apple.jpg") == Bytes(CliHome() / "apple.jpg"));

    // Generation on the job runner, then the start page.
    window->Generate->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 10000);
    QCOMPARE(shown_.last(), QString("生成完成!"));
    QCOMPARE(Front(), QString("start"));
    QCOMPARE(Bytes(Home() / "temp" / "pic.idx").size(), size_t{4096});
  }

  void aGifStripLikeTheCommandLines() {
    const std::vector<test::Rgb> palette = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    std::vector<test::TestFrame> frames = {{0, 0, 40, 30, std::vector<uint8_t>(1200, 0)},
                                           {5, 5, 10, 10, std::vector<uint8_t>(100, 1)},
                                           {20, 10, 8, 8, std::vector<uint8_t>(64, 2)}};
    const fs::path gif = CliHome() / "walk.gif";
    test::WriteFile(gif, test::MakeGif(40, 30, palette, frames));
    QCOMPARE(Cli(cliHome_->path(), {"gifstrip", FromPath(gif), cliHome_->filePath("walk.jpg")}), 0);

    Bench().Navigate("gif");
    auto* window = f_->Window<GifWindow>("gif");
    QVERIFY(!window->Convert->isEnabled());
    window->ChooseGif = [&] { return FromPath(gif); };
    window->Choose->click();
    QVERIFY(window->Convert->isEnabled());
    window->Convert->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->StripJpeg().empty(), 10000);
    QCOMPARE(window->Strip->accessibleDescription(), QString("3 帧, 120 x 30"));
    window->Save->click();
    const fs::path saved = Home() / "temp" / "pic" / "walk.jpg";
    QVERIFY(Bytes(saved) == Bytes(CliHome() / "walk.jpg"));

    // Saving again asks first; no keeps the file.
    test::WriteFile(saved, "older");
    answer_ = false;
    window->Save->click();
    QCOMPARE(shown_.last(), QString("已经发现:walk.jpg 文件存在，是否覆盖？"));
    QCOMPARE(Bytes(saved), std::string("older"));
    answer_ = true;
    window->Save->click();
    QVERIFY(Bytes(saved) == Bytes(CliHome() / "walk.jpg"));

    window->ShowLibrary->click();
    QCOMPARE(Front(), QString("pic"));
    WaitForPictures();
    QCOMPARE(Pictures()->Library().Tiles.size(), size_t{1});
    QCOMPARE(Pictures()->Library().Tiles[0].Hint, std::string("walk.jpg"));
  }

  void sdCardPictureDataLikeTheCommandLines() {
    const std::pair<const char*, test::Rgb> files[] = {{"2.jpg", {10, 200, 30}}, {"1.jpg", {250, 250, 250}},
                                                       {"logo.jpg", {0, 0, 90}}};
    for (const auto& [name, colour] : files) {
      test::WriteFile(Home() / "sd" / "pic" / name, test::SolidJpeg(10, 10, colour));
      test::WriteFile(CliHome() / "sd" / "pic" / name, test::SolidJpeg(10, 10, colour));
    }
    QCOMPARE(Cli(cliHome_->path(), {"sd", "pictures", "generate"}), 0);

    Bench().Navigate("sdstart");
    auto* start = f_->Window<SdStartWindow>("sdstart");
    QCOMPARE(start->PictureState->text(), QString("未生成"));
    start->Rom->click();  // no display connected
    QCOMPARE(shown_.last(), QString("需要先连接串口屏,才能生成!"));
    QVERIFY(!fs::exists(Home() / "sd" / "rom.sbin"));

    start->Pictures->click();
    QCOMPARE(Front(), QString("sdpic"));
    auto* window = f_->Window<PictureWindow>("sdpic");
    QTRY_VERIFY_WITH_TIMEOUT(!window->Loading(), 10000);
    QCOMPARE(window->Tiles->TileAt(0).Caption, QString("1024(1.jpg)"));
    QCOMPARE(window->Tiles->TileAt(2).Caption, QString("1026(logo.jpg)"));
    // A move changes the order only.
    const auto before = Folder(Home() / "sd" / "pic");
    window->MoveTile(0, 2);
    QCOMPARE(window->Tiles->TileAt(2).Caption, QString("1026(1.jpg)"));
    QVERIFY(Folder(Home() / "sd" / "pic") == before);
    window->MoveTile(2, 0);
    window->Generate->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 10000);
    QCOMPARE(shown_.last(), QString("图片生成完成!"));
    QCOMPARE(Front(), QString("sdstart"));
    for (const char* file : {"pic.idx", "pic.sbin"})
      QVERIFY2(Bytes(Home() / "sd" / file) == Bytes(CliHome() / "sd" / file), file);
    QCOMPARE(start->PictureState->text(),
             QString("已生成,长度:%1字节").arg(fs::file_size(Home() / "sd" / "pic.sbin")));
  }

  void theInputMethodTableLikeTheCommandLines() {
    Bench().Navigate("pymb");
    auto* window = f_->Window<ImeWindow>("pymb");
    QVERIFY(window->Layout->toPlainText().startsWith("#S00#abcdefghijklmnopqrstuvwxyz"));
    // A rectangle line whose third number is missing, as line 3.
    QString layout = window->Layout->toPlainText();
    layout.insert(layout.indexOf('\n', layout.indexOf('\n') + 1) + 1, "#P05#107,79,,116\n");
    window->Layout->setPlainText(layout);
    window->Build->click();
    QCOMPARE(window->Errors->toPlainText(), QString("第3行: #P05#107,79,,116"));

    for (const char* file : {"srf.ini", "srf.mb"})
      fs::copy_file(Home() / "temp" / file, CliHome() / "temp" / file, fs::copy_options::overwrite_existing);
    QString said;
    QCOMPARE(Cli(cliHome_->path(), {"ime", "build"}, &said), 0);
    QVERIFY(said.contains("#P05#107,79,,116"));
    const std::string table = Bytes(Home() / "temp" / "pymb.bin");
    QVERIFY(table == Bytes(CliHome() / "temp" / "pymb.bin"));
    QVERIFY(table.size() > ImeTableBuilder::HeaderSize);

    // The texts stay with their project: another project reads its own.
    QVERIFY(window->Layout->toPlainText().contains("#P05#107,79,,116"));
    answer_ = false;
    Bench().CloseProject();
    NewProjectInOtherFile();
    Bench().Navigate("pymb");
    QVERIFY(!window->Layout->toPlainText().contains("#P05#107,79,,116"));
  }

  void theKeyboardResourcesDownloadFromALoopbackServer() {
    Bench().Navigate("pymb");
    auto* window = f_->Window<ImeWindow>("pymb");
    // No server: the first file's message.
    window->Download->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 10000);
    QCOMPARE(shown_.last(), QString("SRF320240.ini 文件没有下载成功,请重新启动下载."));
    QVERIFY(window->Download->isEnabled());

    test::LoopbackServer server(PANELCRAFT_SERVER_DIR);
    const std::optional<ServerAddress> address = server.Address();
    QVERIFY(address);
    Bench().Server = *address;
    window->Download->click();
    QVERIFY(!window->Download->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!Bench().Jobs.Busy(), 20000);
    QCOMPARE(shown_.last(), QString("下载完成"));
    const fs::path zy = fs::path(PANELCRAFT_SERVER_DIR) / "pnc" / "zy";
    QVERIFY(Bytes(Home() / "SRF320240.ini") == Bytes(zy / "SRF320240.ini"));
    for (const char* picture : {"T26A320X240.jpg", "T26B320X240.jpg"})
      QVERIFY2(Bytes(Home() / "temp" / "pic" / picture) == Bytes(zy / picture), picture);
    QVERIFY(window->Layout->toPlainText().contains("#P52#106,164,221,201"));
    // The picture library was loaded again and lists both.
    WaitForPictures();
    const auto& tiles = Pictures()->Library().Tiles;
    QCOMPARE(tiles.size(), size_t{2});
    QCOMPARE(tiles[0].Hint, std::string("T26A320X240.jpg"));
    QCOMPARE(Pictures()->Library().Store.FullPictures[static_cast<size_t>(tiles[1].Slot)]->Width, 320);
  }

 private:
  void NewProjectInOtherFile() {
    Bench().RunNewProjectDialog = [&](NewProjectDialog& dialog) {
      dialog.Name->setText("Other");
      dialog.File->setText(dir_->filePath("other.lmx"));
      dialog.Create();
    };
    Bench().NewProject();
    QVERIFY(g_->ProjectOpen());
  }
};

QTEST_MAIN(ToolWindowsTest)
#include "tool_windows_test.moc"
