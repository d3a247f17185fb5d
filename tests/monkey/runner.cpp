/*
 * Hosts the whole desktop program in a scratch home for the random-action runner and carries out
 * actions on it. The constructor first snapshots the folders the program must not touch and points
 * HOME into the scratch folder. It then lays out test files, starts the loopback server and the
 * emulated display, builds the core objects and shows the main window. InstallHooks replaces file
 * and dialog prompts with random choices, and Perform reseeds those choices from each action's
 * number. Check compares the menus and the status strip with the core's rules, and WrittenOutside
 * compares the outside folders with the first snapshot.
 */
#include "monkey/runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QThread>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "app/main_state.h"
#include "base/text.h"
#include "ui/fonts/font_window.h"
#include "ui/gbk.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/pages/console_window.h"
#include "ui/pages/designer_window.h"
#include "ui/pictures/gif_window.h"
#include "ui/pictures/picture_window.h"
#include "ui/pictures/tile_list.h"
#include "ui/project/project_dialogs.h"
#include "ui/workbench.h"

namespace panelcraft::monkey {

namespace {

// Sizes, dates and names of every file under `folder`.
void Snapshot(const QString& folder, std::map<QString, qint64>& into) {
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    // Folds size and modification time into one stamp, so a change to either normally changes it.
    // For example, 10 bytes last changed at 5000 ms gives 10 000 030 + 5000 = 10 005 030.
    into[it.filePath()] = it.fileInfo().size() * 1000003 + it.fileInfo().lastModified().toMSecsSinceEpoch();
  }
}

// Folders the program has no business writing to: the build's data and
// server folders and the folder the runner was started in.
QStringList OutsideFolders() { return {PANELCRAFT_DATA_DIR, PANELCRAFT_SERVER_DIR, QDir::currentPath()}; }

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

Runner::Runner() : random_(1) {
  // The snapshot is taken before anything else runs, so every later write to these folders shows
  // up at the end.
  for (const QString& folder : OutsideFolders()) Snapshot(folder, outside_);
  // HOME is set before any program object is built, so a home read from the environment lands in
  // the scratch folder.
  qputenv("HOME", scratch_.filePath("user").toUtf8());
  MakeFiles();
  server_ = std::make_unique<test::LoopbackServer>(PANELCRAFT_SERVER_DIR);
  const std::optional<ServerAddress> address = server_->Address();
  StartDisplay();

  messages_ = std::make_unique<ui::QtMessages>();
  // Only questions can get yes, and then only when Roll(2) is 0; every other message gets false.
  messages_->Answer = [this](const std::string&, bool question) { return question && Roll(2) == 0; };
  g_ = std::make_unique<Tglobal>(ui::ToPath(scratch_.filePath("home")), *messages_);
  port_ = std::make_unique<QtSerialTransport>();
  clock_ = std::make_unique<SteadyClock>();
  link_ = std::make_unique<DeviceLink>(*port_, *clock_, g_->ReceiveBuffer, g_->ReceiveRoute);
  connection_ = std::make_unique<Connection>(*g_, *link_,
                                             std::vector<std::string>{scratch_.filePath("display").toStdString()});
  main_ = std::make_unique<ui::MainWindow>(*g_, *messages_, connection_.get());
  if (address) main_->Bench().Server = *address;
  g_->Start();
  main_->Bench().ShowStartPage();
  main_->resize(1024, 720);
  main_->show();
  InstallHooks();
}

Runner::~Runner() {
  // The emulated displays the tools menu started end with the run (each
  // saves its flash into the run's home first).
  for (const qint64 pid : main_->Bench().StartedEmulators) ::kill(static_cast<pid_t>(pid), SIGTERM);
  // Waits up to 500 × 10 ms per emulator. It stops when /proc shows the process as a zombie (state
  // Z after the parenthesised name) or when its stat file can no longer be read.
  for (const qint64 pid : main_->Bench().StartedEmulators) {
    for (int i = 0; i < 500; ++i) {
      QFile stat(QString("/proc/%1/stat").arg(pid));
      if (!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ")) break;
      QThread::msleep(10);
    }
  }
  main_.reset();
  g_->Finish();
  StopDisplay();
}

void Runner::MakeFiles() {
  // Pictures, good and hostile, and projects to open.
  const QString f = scratch_.filePath("files/");
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // The saved picture is read back so that truncated.jpg and the GBK-named file hold real JPEG
  // bytes. truncated.jpg keeps only the first half of them.
  picture.save(f + "cyan.jpg");
  picture.fill(Qt::red);
  picture.save(f + "红色.jpg");
  QByteArray jpeg;
  {
    QFile read(f + "cyan.jpg");
    if (read.open(QIODevice::ReadOnly)) jpeg = read.readAll();
  }
  Write(f + "truncated.jpg", jpeg.left(jpeg.size() / 2));
  QByteArray noise(200000, '\0');
  // random_ still holds its construction seed here, so the noise files have the same bytes in
  // every run.
  for (char& b : noise) b = static_cast<char>(random_());
  Write(f + "noise.jpg", noise);
  Write(f + "noise.gif", noise.left(3000));
  Write(f + "noise.lmx", noise);
  Write(f + "empty.lmx", {});
  Write(f + "page1.str", "CLS(0);\r\nBOX(1,1,9,9,1);\r\n");
  QDir().mkpath(f + "folder.jpg");
  QFile::copy(QString(PANELCRAFT_DATA_DIR) + "/demos/DEMOA.lmx", f + "DEMOA.lmx");
  // Huge ones (sparse: they take no disk), one named in GBK bytes where the
  // system expects UTF-8, and one that vanishes right after it is chosen.
  for (const char* name : {"huge.jpg", "huge.lmx"}) {
    QFile huge(f + name);
    if (huge.open(QIODevice::WriteOnly)) huge.resize(qint64(3) << 30);
  }
  const QByteArray gbkName = QFile::encodeName(f) + "\xc3\xfb\xd7\xd6.jpg";
  // The file is made through the raw open call with the name bytes as they stand, so Qt's
  // file-name encoding is not applied.
  if (const int fd = ::open(gbkName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) {
    (void)!::write(fd, jpeg.constData(), static_cast<size_t>(jpeg.size()));
    ::close(fd);
  }
  // missing.jpg is never created, and vanish.jpg exists only while Offer has made it.
  files_ = {f + "cyan.jpg",   f + "红色.jpg",    f + "truncated.jpg", f + "noise.jpg",
            f + "noise.gif",  f + "folder.jpg",  f + "missing.jpg",   f + "huge.jpg",
            f + "vanish.jpg", QFile::decodeName(gbkName)};
}

QString Runner::Offer(const QString& path) {
  if (QFileInfo(path).baseName() != "vanish") return path;
  // There when chosen, gone a moment later: while it is read, or before.
  QFile::copy(scratch_.filePath(path.endsWith(".lmx") ? "files/DEMOA.lmx" : "files/cyan.jpg"), path);
  // The file is removed Roll(40) milliseconds later from the event loop. The program may therefore
  // find it whole, cut off or gone.
  QTimer::singleShot(static_cast<int>(Roll(40)), [path] { QFile::remove(path); });
  return path;
}

QString Runner::PictureFile() { return Offer(files_.value(static_cast<int>(Roll(static_cast<uint32_t>(files_.size()))))); }

void Runner::StartDisplay() {
  // Does nothing while a display is running, so a replug without an unplug starts no second one.
  if (display_.state() != QProcess::NotRunning) return;
  display_.setProgram(PANELCRAFT_EMU_PATH);
  display_.setArguments({"--link", scratch_.filePath("display"), "--memory", "16", "--flash", scratch_.filePath("flash.bin")});
  display_.setStandardOutputFile(QProcess::nullDevice());
  display_.setStandardErrorFile(QProcess::nullDevice());
  display_.start();
  // Waits up to 300 × 10 ms, handling events, for the link path to become a symbolic link. After
  // that it goes on regardless.
  for (int i = 0; i < 300 && !QFileInfo(scratch_.filePath("display")).isSymLink(); ++i) QTest::qWait(10);
}

void Runner::StopDisplay() {
  if (display_.state() == QProcess::NotRunning) return;
  display_.terminate();
  display_.waitForFinished(5000);
}

QString Runner::ChooseFile() {
  const QString f = scratch_.filePath("files/");
  // Sixteen choices: an empty path, good and bad projects, paths in folders that do not exist,
  // other kinds of file, the vanishing ones and the GBK-named picture.
  const QStringList pool = {QString(),          f + "DEMOA.lmx",       f + "noise.lmx",         f + "empty.lmx",
                            f + "folder.jpg",   f + "projects/a.lmx", f + "nodir/sub/x.lmx", f + "exports/e",
                            f + "page1.str",    f + "noise.gif",      f + "cyan.jpg",        f + "out.c",
                            f + "huge.lmx",     f + "vanish.lmx",     f + "vanish.jpg",      files_.last()};
  return Offer(pool[static_cast<int>(Roll(static_cast<uint32_t>(pool.size())))]);
}

void Runner::InstallHooks() {
  ui::Workbench& bench = main_->Bench();
  // hooked_ remembers every object already hooked. Calling this before each action therefore
  // reaches only windows made since.
  if (hooked_.insert(&bench).second) {
    bench.ChooseFile = [this](ui::FileChoice, const QString&) { return ChooseFile(); };
    bench.RunNewProjectDialog = [this](ui::NewProjectDialog& dialog) {
      // When Roll(4) is 0 the dialog is cancelled. Otherwise it gets a name from TextPool and a
      // path from ChooseFile, then creates.
      if (Roll(4) == 0) return dialog.reject();
      dialog.Name->setText(TextPool()[Roll(static_cast<uint32_t>(TextPool().size()))]);
      dialog.File->setText(ChooseFile());
      dialog.Create();
    };
    bench.RunCCodeDialog = [this](ui::CCodeDialog& dialog) {
      dialog.ChooseSaveFile = [this] { return ChooseFile(); };
      dialog.Convert();
      // After converting, each enabled, visible button is clicked when its own Roll(3) is 0.
      for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isEnabled() && b->isVisible() && Roll(3) == 0) b->click();
    };
  }
  for (auto* w : main_->findChildren<ui::FontSettingsWindow*>())
    if (hooked_.insert(w).second)
      w->RunDialog = [this](QDialog& dialog) { Roll(2) ? dialog.accept() : dialog.reject(); };
  for (auto* w : main_->findChildren<ui::GifWindow*>())
    if (hooked_.insert(w).second) w->ChooseGif = [this] { return PictureFile(); };
  for (auto* w : main_->findChildren<ui::ConsoleWindow*>())
    if (hooked_.insert(w).second) w->ChooseOldPageFile = [this] { return ChooseFile(); };
  for (auto* w : main_->findChildren<ui::DesignerWindow*>())
    if (hooked_.insert(w).second)
      w->RunPicker = [this](const std::string&) -> std::optional<int32_t> {
        // Roll(3) of 0 cancels the picker; otherwise Roll(300) gives the picked number.
        if (Roll(3) == 0) return std::nullopt;
        return static_cast<int32_t>(Roll(300));
      };
  for (auto* w : main_->findChildren<ui::PictureWindow*>())
    if (hooked_.insert(w).second) w->ShowFolder = [](const QString&) {};
}

bool Runner::Perform(const Action& a) {
  // Reseeding with the action's number makes every random choice below depend on that number
  // alone. A replayed line therefore behaves the same even when shrinking has dropped earlier
  // lines.
  random_.seed(a.Number);
  InstallHooks();
  if (a.Kind == "wait") {
    // Number 1234 waits 100 + 334 = 434 ms, so waits run from 100 to 999 ms.
    QTest::qWait(100 + static_cast<int>(a.Number % 900));
    return true;
  }
  if (a.Kind == "unplug") {
    StopDisplay();
    return true;
  }
  if (a.Kind == "replug") {
    StartDisplay();
    return true;
  }
  if (a.Kind == "menu") {
    QAction* item = main_->Action(a.Target.toUtf8().constData());
    if (!item || !item->isEnabled() || QApplication::activeModalWidget()) return false;
    item->trigger();
    return true;
  }
  QWidget* w = WidgetAt(a.Target);
  if (!w || !w->isVisible() || !w->isEnabled()) return false;
  // While a modal dialog is up, only widgets in its window are acted on.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w->window()) return false;
  if (a.Kind == "click") {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) return false;
    b->click();
  } else if (a.Kind == "type") {
    // For example, Number 40 picks entry 40 % 19 = 2 of the pool.
    const QString text = TextPool()[a.Number % TextPool().size()];
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(text);
      // setText does not emit textEdited, so it is sent by hand as typing would. Enter follows
      // when Roll(2) is nonzero.
      emit e->textEdited(text);
      if (Roll(2)) emit e->returnPressed();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      p->setPlainText(text);
    }
  } else if (a.Kind == "combo") {
    auto* c = qobject_cast<QComboBox*>(w);
    if (!c || c->count() == 0) return false;
    const int index = static_cast<int>(a.Number % static_cast<uint32_t>(c->count()));
    c->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so it is sent by hand. Number 7 on a three-item box
    // gives index 1.
    emit c->activated(index);
  } else if (a.Kind == "row" || a.Kind == "activate") {
    auto* l = qobject_cast<QListWidget*>(w);
    if (!l || l->count() == 0) return false;
    QListWidgetItem* item = l->item(static_cast<int>(a.Number % static_cast<uint32_t>(l->count())));
    l->setCurrentItem(item);
    if (a.Kind == "row") emit l->itemClicked(item);
    else emit l->itemActivated(item);
  } else if (a.Kind == "canvas") {
    // A press, a few moves and a release somewhere on the canvas.
    auto at = [&] { return QPoint(static_cast<int>(Roll(static_cast<uint32_t>(std::max(1, w->width())))),
                                  static_cast<int>(Roll(static_cast<uint32_t>(std::max(1, w->height()))))); };
    QPoint p = at();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    for (uint32_t i = Roll(5); i > 0; --i) {
      // Each move shifts by Roll(41) - 20 on each axis and may leave the widget. The left button
      // is reported as held throughout.
      p += QPoint(static_cast<int>(Roll(41)) - 20, static_cast<int>(Roll(41)) - 20);
      QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    // When Roll(5) is 0, a double-click at the release point follows.
    if (Roll(5) == 0) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
  } else if (a.Kind == "key") {
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Z};
    w->setFocus();
    // The key is Number modulo 6, so 11 gives Key_Z; Roll(3) of 0 adds Control.
    QTest::keyClick(w, keys[a.Number % 6], Roll(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
  } else if (a.Kind == "drop") {
    auto* tiles = qobject_cast<ui::TileList*>(w);
    if (!tiles) return false;
    QMimeData mime;
    QList<QUrl> urls;
    // One to three paths come from PictureFile through Offer, so a vanishing file can be among
    // them.
    for (uint32_t i = 1 + Roll(3); i > 0; --i) urls << QUrl::fromLocalFile(PictureFile());
    mime.setUrls(urls);
    tiles->Drop(&mime);
  } else if (a.Kind == "move") {
    auto* tiles = qobject_cast<ui::TileList*>(w);
    // The source and target rows are drawn independently and may be equal.
    if (!tiles || tiles->Count() < 2) return false;
    emit tiles->TileMoved(static_cast<int>(Roll(static_cast<uint32_t>(tiles->Count()))),
                          static_cast<int>(Roll(static_cast<uint32_t>(tiles->Count()))));
  } else {
    // Kinds with no branch here, nav and back among them, are refused.
    return false;
  }
  return true;
}

QString Runner::Check() {
  QApplication::processEvents();
  QStringList wrong;
  const MenuState menus = MenusFor(g_->ProjectOpen(), g_->LinkState);
  const std::pair<const char*, bool> items[] = {
      {"newprj", menus.NewProject}, {"loadprj", menus.OpenProject}, {"closeprj", menus.CloseProject},
      {"saveprj", menus.SaveProject}, {"saveasprj", menus.SaveProjectAs}, {"c1", menus.Connect},
      {"c2", menus.Console},         {"c3", menus.Upload},            {"p1", menus.Parameters},
      {"p2", menus.Fonts},           {"p3", menus.Pictures},          {"p4", menus.Pages},
      {"p5", menus.Designer}};
  // Items the window lacks are skipped. Each one whose enabled state differs from MenusFor is
  // reported.
  for (const auto& [name, on] : items)
    if (QAction* item = main_->Action(name); item && item->isEnabled() != on)
      wrong << QString("menu item %1 is %2, the rules say %3").arg(name).arg(item->isEnabled()).arg(on);
  const StatusTexts status = StatusFor(*g_);
  // The label is compared with the rule's GBK text decoded, and the check is skipped when no
  // Label1 exists.
  if (auto* link = main_->findChild<QLabel*>("Label1"); link && link->text() != ui::FromGbk(status.Link))
    wrong << "status strip says \"" + link->text() + "\", the rules say \"" + ui::FromGbk(status.Link) + "\"";
  return wrong.join("; ");
}

QString Runner::WrittenOutside() const {
  std::map<QString, qint64> now;
  for (const QString& folder : OutsideFolders()) Snapshot(folder, now);
  QStringList changed;
  for (const auto& [file, stamp] : now) {
    const auto it = outside_.find(file);
    // Files that are new since the snapshot, or whose stamp changed, are reported. Files removed
    // from these folders are not.
    if (it == outside_.end() || it->second != stamp) changed << file;
  }
  return changed.join(", ");
}

}  // namespace panelcraft::monkey
