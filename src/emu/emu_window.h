// The emulated display in a window: its screen enlarged by a whole factor,
// the log of what came over the line and what went back, the line (the path
// to open, the rate, paced or not, bytes in and out), the flash (the memory
// bar and the firmware version the display answers with) and buttons to save
// the screen, clear the log, power-cycle the display and erase its flash.
//
// The line runs on the session's own thread. The window looks at the session
// on a timer of 60 ticks a second: a tick copies the screen when a line drew
// since the last one (so the screen is redrawn at most 60 times a second
// however fast statements come) and adds the new log entries; nothing on the
// UI thread waits for the line.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "emu/emu_session.h"
#include "sim/surface.h"

namespace panelcraft::ui {
class MemoryBar;
}

namespace panelcraft::emu {

// The screen's pixels, each shown as a square of Zoom x Zoom.
class ScreenView : public QWidget {
  Q_OBJECT
 public:
  explicit ScreenView(QWidget* parent = nullptr);
  void SetPicture(const Surface& screen);
  // The picture at its own size, one pixel a display pixel.
  const QImage& Picture() const { return picture_; }
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  QSize sizeHint() const override { return picture_.size() * zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int zoom_ = 1;
};

class EmuWindow : public QWidget {
  Q_OBJECT
 public:
  // Ticks a second at most: the screen's redraws and the log's additions.
  static constexpr int TicksPerSecond = 60;
  // Log entries a tick adds at most: a flood of statements fills the view
  // over several ticks rather than holding the UI thread in one (entries
  // that fall out of the session's capped log meanwhile are counted in a
  // line of their own).
  static constexpr size_t EntriesPerTick = 100;

  // `session` is open (its link made) and outlives the window; the window
  // starts its line and stops it when it closes.
  explicit EmuWindow(EmuSession& session, int zoom = 1, QWidget* parent = nullptr);
  ~EmuWindow() override;

  // One look at the session (the timer's tick).
  void Tick();
  // Screen redraws so far.
  int64_t Redraws() const { return redraws_; }

  ScreenView* Screen = nullptr;
  QComboBox* Zoom = nullptr;
  QPlainTextEdit* Log = nullptr;
  QLabel* Path = nullptr;
  QLabel* Rate = nullptr;
  QLabel* Paced = nullptr;
  QLabel* BytesIn = nullptr;
  QLabel* BytesOut = nullptr;
  QLabel* State = nullptr;
  QLabel* Firmware = nullptr;
  ui::MemoryBar* Bar = nullptr;
  QPushButton* SaveScreen = nullptr;
  QPushButton* ClearLog = nullptr;
  QPushButton* Reset = nullptr;
  QPushButton* Erase = nullptr;
  QPushButton* Help = nullptr;

  // The PNG file to save the screen to (empty: none); a file dialog unless a
  // test sets it.
  std::function<QString()> ChooseSaveFile;
  // Whether to erase the flash; a question box unless a test sets it.
  std::function<bool()> ConfirmErase;
  // Shows a message (a failed save, the help); a message box unless a test
  // sets it.
  std::function<void(const QString& text)> ShowMessage;

  static QString HelpText();

 signals:
  // The screen was redrawn with a new picture.
  void Redrawn();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddLog(const std::vector<LogEntry>& entries);
  QString EntryLine(const LogEntry& entry) const;
  void ShowCounts();
  void ShowFlash();

  EmuSession& session_;
  QTimer timer_;
  Surface frame_;
  uint64_t frameVersion_ = 0;
  uint64_t logVersion_ = 0;
  uint64_t flashVersion_ = 0;
  QElapsedTimer columnsAsked_;  // when the memory bar was last asked for
  QElapsedTimer countsShown_;   // when the byte counts were last shown
  bool shownFlash_ = false;
  int64_t shownSeq_ = 0;    // the last entry in the view
  int64_t shownCount_ = 0;  // its count as shown
  int64_t shownIn_ = -1, shownOut_ = -1;
  int32_t shownBaud_ = -1;
  bool shownHangUp_ = false;
  int64_t redraws_ = 0;
  QElapsedTimer clock_;      // since the window was made
  int64_t lastSlot_ = -1;  // the 1/TicksPerSecond s slot of the last redraw
};

}  // namespace panelcraft::emu
