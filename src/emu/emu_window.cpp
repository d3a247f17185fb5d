/*
 * Shows an emulated display's session in a window and keeps it current by polling on a timer
 * instead of waiting on the line. The constructor builds the widgets and wires the buttons to the
 * session. It then takes a first look with Tick, starts the timer and only then starts the
 * session; closing or destroying the window stops it. Each Tick copies a new frame into frame_ and
 * hands it to ScreenView, which holds it as an RGB32 image and paints it enlarged by a whole zoom.
 * Tick also appends new log entries in bounded batches and refreshes the flash bar and counters
 * under their own throttles, and the shown* and *Version_ fields record what is already on screen
 * so unchanged values cause no widget updates.
 */
#include "emu/emu_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "sim/image_output.h"
#include "ui/gbk.h"
#include "ui/memory_bar.h"
#include "ui/widgets.h"

namespace panelcraft::emu {

using ui::FromGbk;

ScreenView::ScreenView(QWidget* parent) : QWidget(parent) {
  setObjectName("screen");
  setAccessibleName(tr("显示屏画面"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ScreenView::SetPicture(const Surface& screen) {
  // The image is remade only when the surface's size changes; otherwise its rows are overwritten
  // in place.
  const bool resized = picture_.width() != screen.Width() || picture_.height() != screen.Height();
  if (resized) {
    picture_ = QImage(screen.Width(), screen.Height(), QImage::Format_RGB32);
    setAccessibleDescription(tr("%1 x %2 像素").arg(screen.Width()).arg(screen.Height()));
  }
  // The surface packs pixels as 0x00RRGGBB, row by row: RGB32's own layout.
  for (int y = 0; y < screen.Height(); ++y)
    std::copy_n(screen.Pixels().data() + static_cast<size_t>(y) * static_cast<size_t>(screen.Width()),
                screen.Width(), reinterpret_cast<uint32_t*>(picture_.scanLine(y)));
  // A new size changes sizeHint, so the fixed size and the scroll area's layout must follow; an
  // unchanged size skips the relayout.
  if (resized) {
    setFixedSize(sizeHint());
    updateGeometry();
  }
  update();
}

void ScreenView::SetZoom(int zoom) {
  // Out-of-range zooms are pulled into 1 to 4, so 7 becomes 4; the widget's fixed size is then the
  // picture's size times the zoom.
  zoom_ = std::clamp(zoom, 1, 4);
  setFixedSize(sizeHint());
  update();
}

void ScreenView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // With smoothing off each display pixel stays a sharp zoom x zoom square instead of a blurred
  // one.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(QPoint(0, 0), picture_.size() * zoom_), picture_);
}

EmuWindow::EmuWindow(EmuSession& session, int zoom, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName("emu");
  setWindowTitle(tr("模拟显示屏") + " - " + ui::FromPath(session.Link()));

  Screen = new ScreenView(this);
  auto* screenArea = new QScrollArea(this);
  screenArea->setObjectName("screenArea");
  screenArea->setWidget(Screen);
  screenArea->setAlignment(Qt::AlignCenter);
  screenArea->setWidgetResizable(false);
  screenArea->setMinimumSize(320, 200);

  Zoom = new QComboBox(this);
  Zoom->setObjectName("zoom");
  // Item data holds the factor itself, so index i carries zoom i + 1.
  for (int z = 1; z <= 4; ++z) Zoom->addItem(QString("%1x").arg(z), z);
  auto* zoomLabel = new QLabel(tr("放大(&Z):"), this);
  zoomLabel->setBuddy(Zoom);
  connect(Zoom, &QComboBox::currentIndexChanged, this, [this] { Screen->SetZoom(Zoom->currentData().toInt()); });

  // The line.
  auto* line = new QGroupBox(tr("串口线路"), this);
  auto* lineForm = new QFormLayout(line);
  // Each status label is made selectable so its text can be copied.
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
  };
  Path = label("path");
  Path->setText(ui::FromPath(session.Link()) + "  ->  " + QString::fromStdString(session.FarSide()));
  Path->setToolTip(tr("您的程序打开这个串口路径, 就像打开一个真正的串口屏的串口."));
  Rate = label("rate");
  Paced = label("paced");
  Paced->setText(session.Paced() ? tr("是, 字节按波特率所需的时间传送") : tr("否, 尽快传送"));
  BytesIn = label("bytesIn");
  BytesOut = label("bytesOut");
  State = label("state");
  lineForm->addRow(tr("串口路径:"), Path);
  lineForm->addRow(tr("波特率:"), Rate);
  lineForm->addRow(tr("按波特率限速:"), Paced);
  lineForm->addRow(tr("收到字节:"), BytesIn);
  lineForm->addRow(tr("发出字节:"), BytesOut);
  lineForm->addRow(tr("状态:"), State);

  // The flash.
  auto* flash = new QGroupBox(tr("存储器"), this);
  auto* flashColumn = new QVBoxLayout(flash);
  Bar = new ui::MemoryBar(flash);
  Firmware = label("firmware");
  Firmware->setText(tr("内存: %1M   固件版本: V%2").arg(session.MemoryMb()).arg(FromGbk(session.Firmware())));
  flashColumn->addWidget(Bar);
  flashColumn->addWidget(Firmware);

  Log = new QPlainTextEdit(this);
  Log->setObjectName("log");
  Log->setReadOnly(true);
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  Log->setMaximumBlockCount(4000);
  Log->setAccessibleName(tr("收发日志"));
  auto* logLabel = new QLabel(tr("收发日志(&L):"), this);
  logLabel->setBuddy(Log);

  SaveScreen = ui::Button("saveScreen", tr("保存画面(&S)..."), this);
  ClearLog = ui::Button("clearLog", tr("清除日志(&C)"), this);
  Reset = ui::Button("reset", tr("复位显示屏(&R)"), this);
  Reset->setToolTip(tr("断电再上电: 画面清除, 存储器的数据保留."));
  Erase = ui::Button("erase", tr("擦除存储器(&E)"), this);
  Help = ui::Button("help", tr("说明(&H)"), this);

  // These three hooks default to dialogs and can be replaced so the buttons run without a modal
  // box.
  ChooseSaveFile = [this] {
    return QFileDialog::getSaveFileName(this, tr("保存画面"), QString(), tr("PNG 图片 (*.png)"));
  };
  ConfirmErase = [this] {
    return QMessageBox::question(this, tr("擦除存储器"), tr("擦除模拟显示屏存储器的全部数据?")) ==
           QMessageBox::Yes;
  };
  ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

  connect(SaveScreen, &QPushButton::clicked, this, [this] {
    const QString file = ChooseSaveFile();
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    // The screen as the window shows it.
    const Status written = WriteSurfacePicture(ui::ToPath(file), frame_);
    // A failed write is reported through ShowMessage, its GBK message converted for display.
    if (!written) ShowMessage(FromGbk(written.Message()));
  });
  connect(ClearLog, &QPushButton::clicked, this, [this] {
    // Both the session's log and the view are cleared, and the shown sequence returns to 0, so
    // AddLog reports no dropped entries for the next batch.
    session_.ClearLog();
    Log->clear();
    shownSeq_ = shownCount_ = 0;
  });
  connect(Reset, &QPushButton::clicked, this, [this] {
    // Looks at the session at once so the effect appears without waiting for the timer.
    session_.PowerCycle();
    Tick();
  });
  connect(Erase, &QPushButton::clicked, this, [this] {
    // Nothing is erased unless ConfirmErase answers yes.
    if (!ConfirmErase()) return;
    session_.EraseFlash();
    Tick();
  });
  connect(Help, &QPushButton::clicked, this, [this] { ShowMessage(HelpText()); });

  auto* top = new QHBoxLayout;
  top->addWidget(zoomLabel);
  top->addWidget(Zoom);
  top->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(screenArea, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(line);
  right->addWidget(flash);
  right->addWidget(logLabel);
  right->addWidget(Log, 1);
  auto* body = new QHBoxLayout;
  // The screen takes the larger share.
  body->addLayout(left, 3);
  body->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {SaveScreen, ClearLog, Reset, Erase}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(Help);
  auto* column = new QVBoxLayout(this);
  column->addLayout(body, 1);
  column->addLayout(buttons);

  // Setting index 0 on a combo already at 0 emits no change signal, so the zoom is also given to
  // the screen directly.
  Zoom->setCurrentIndex(std::clamp(zoom, 1, 4) - 1);
  Screen->SetZoom(std::clamp(zoom, 1, 4));
  // The first look comes before the timer starts, so the window opens with the current picture,
  // log and counts.
  Tick();
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &EmuWindow::Tick);
  // Whole milliseconds, rounded up: never more ticks than TicksPerSecond.
  timer_.start((1000 + TicksPerSecond - 1) / TicksPerSecond);
  // The line starts only once the window and its timer are ready; both the destructor and
  // closeEvent stop it.
  session_.Start();
}

EmuWindow::~EmuWindow() { session_.Stop(); }

QString EmuWindow::HelpText() {
  return tr("模拟显示屏像一个真正的串口屏一样应答: 设备信息查询, 波特率切换, 数据上传和校验值; "
            "其他语句在它的虚拟显示屏上执行, 与设计器和 panelcraft-cli run 画的完全一样. "
            "显示屏不认识的语句在日志中显示为\"忽略\".\n\n"
            "触摸不模拟: 串口屏按下触摸区时回复的格式没有规定, 所以这里不发送触摸回复.\n\n"
            "关闭窗口就结束模拟显示屏, 并删除串口路径.");
}

void EmuWindow::closeEvent(QCloseEvent* event) {
  // The timer stops first so no tick looks at the session while it is being stopped.
  timer_.stop();
  session_.Stop();
  event->accept();
}

void EmuWindow::Tick() {
  // One redraw in each 1/TicksPerSecond s slot at most: a late timer that
  // catches up with ticks in quick succession redraws no more often.
  if (!clock_.isValid()) clock_.start();
  // At 25 ms, 25,000,000 x 60 / 1,000,000,000 = 1.5, truncated to slot 1; a tick at 30 ms is also
  // slot 1 and leaves any new frame in the session for a later slot.
  const int64_t slot = clock_.nsecsElapsed() * TicksPerSecond / 1'000'000'000;
  // CopyScreen is asked only in a new slot, and lastSlot_ moves on only when it delivered a frame,
  // so an idle slot does not delay the next drawing.
  if (slot != lastSlot_ && session_.CopyScreen(frame_, frameVersion_)) {
    Screen->SetPicture(frame_);
    ++redraws_;
    lastSlot_ = slot;
    emit Redrawn();
  }
  const uint64_t logVersion = session_.LogVersion();
  if (logVersion != logVersion_) {
    // Taken whole, the version is seen; else the next tick takes more.
    const std::vector<LogEntry> entries = session_.LogFrom(shownSeq_, EntriesPerTick + 1);
    // Asking for one more than EntriesPerTick shows whether more are waiting: 101 entries leaves
    // logVersion_ old, so the next tick continues from shownSeq_.
    if (entries.size() <= EntriesPerTick) logVersion_ = logVersion;
    AddLog(entries);
  }
  // The bar's scan reads the whole flash: during an upload it is asked for
  // four times a second.
  if (session_.FlashVersion() != flashVersion_ && (!columnsAsked_.isValid() || columnsAsked_.elapsed() >= 250)) {
    // The version is recorded when the scan is requested; a change during the 250 ms wait keeps
    // the versions apart and is asked for once the wait ends.
    flashVersion_ = session_.FlashVersion();
    session_.RequestMemoryColumns();
    columnsAsked_.start();
  }
  // Runs every tick because requested columns arrive later; the bar is repainted only when they
  // differ.
  ShowFlash();
  // Numbers that change with every line: a new text lays the window out
  // again, so they follow four times a second.
  if (!countsShown_.isValid() || countsShown_.elapsed() >= 250) {
    ShowCounts();
    countsShown_.start();
  }
}

QString EmuWindow::EntryLine(const LogEntry& entry) const {
  // Time of day from the entry's millisecond timestamp, such as 14:03:07.250.
  const QString time = QDateTime::fromMSecsSinceEpoch(entry.TimeMs).toString("HH:mm:ss.zzz");
  QString text;
  switch (entry.What) {
    case LogEntry::Kind::Received:
      text = tr("收: %1").arg(FromGbk(entry.Text));
      break;
    case LogEntry::Kind::Ignored:
      text = tr("忽略: %1").arg(FromGbk(entry.Text));
      break;
    case LogEntry::Kind::Noise:
      text = tr("噪声: 线路的波特率 %1 与显示屏的不同").arg(FromGbk(entry.Text));
      break;
    case LogEntry::Kind::Block:
      text = tr("数据块已写入");
      break;
    case LogEntry::Kind::BadBlock:
      text = tr("数据块校验错误, 没有写入");
      break;
    case LogEntry::Kind::Sent:
      text = tr("发: %1").arg(FromGbk(entry.Text));
      break;
  }
  // Repeated entries are folded into one line with a count, shown as "(3 次)".
  if (entry.Count > 1) text += tr("  (%1 次)").arg(entry.Count);
  return time + "  " + text;
}

void EmuWindow::AddLog(const std::vector<LogEntry>& entries) {
  if (entries.empty()) return;
  size_t first = 0;
  // A gap in sequence numbers counts entries lost: with shownSeq_ 10 and a first entry of 15,
  // entries 11 to 14, four in all, are reported; after a clear shownSeq_ is 0 and no gap is
  // reported.
  if (shownSeq_ > 0 && entries.front().Seq > shownSeq_ + 1) {
    // Dropped from the full log before the view took them.
    Log->appendPlainText(tr("... %1 条记录因日志已满而丢弃").arg(entries.front().Seq - shownSeq_ - 1));
  }
  // A batch can start with the entry already on the last line, whose count may have grown since.
  if (entries.front().Seq == shownSeq_) {
    // The last line shown: its count grew.
    if (entries.front().Count != shownCount_) {
      // Selecting from the end back to the start of the last block and inserting replaces only
      // that line, so "(3 次)" becomes "(5 次)" rather than being appended again.
      QTextCursor cursor(Log->document());
      cursor.movePosition(QTextCursor::End);
      cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
      cursor.insertText(EntryLine(entries.front()));
    }
    first = 1;
  }
  if (first < entries.size()) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(entries.size() - first));
    for (size_t i = first; i < entries.size(); ++i) lines << EntryLine(entries[i]);
    // One append per batch keeps a 100-entry batch to a single document update, and the 4000-block
    // limit trims the oldest lines.
    Log->appendPlainText(lines.join('\n'));
  }
  // The last entry and its count are kept so the next batch can detect a grown count or a gap.
  shownSeq_ = entries.back().Seq;
  shownCount_ = entries.back().Count;
}

void EmuWindow::ShowCounts() {
  const int64_t in = session_.BytesIn(), out = session_.BytesOut();
  const int32_t baud = session_.Baud();
  // The shown values start at -1, so the first call sets all three labels, and later calls touch
  // only labels whose value changed.
  if (in != shownIn_) BytesIn->setText(QString::number(shownIn_ = in));
  if (out != shownOut_) BytesOut->setText(QString::number(shownOut_ = out));
  if (baud != shownBaud_) Rate->setText(QString::number(shownBaud_ = baud));
  // The empty-text test forces the first setting, since shownHangUp_ starts false and may already
  // match.
  if (State->text().isEmpty() || session_.HungUp() != shownHangUp_) {
    shownHangUp_ = session_.HungUp();
    State->setText(shownHangUp_ ? tr("显示屏已挂断 (注入的故障)") : tr("运行中"));
  }
}

void EmuWindow::ShowFlash() {
  const auto columns = session_.MemoryColumns();
  // shownFlash_ forces the first SetColumns, which also passes the memory size, even when the
  // columns already match the bar's.
  if (columns != Bar->Columns() || !shownFlash_) Bar->SetColumns(columns, session_.MemoryMb());
  shownFlash_ = true;
}

}  // namespace panelcraft::emu
