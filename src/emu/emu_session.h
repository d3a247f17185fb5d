// EmuSession: a DisplayEmulator on a pseudo-terminal line. It makes the
// pseudo-terminal and the link to its far side, reads what the other side
// sends, feeds it to the display, writes the replies (paced to the line rate
// when asked), counts the bytes both ways and keeps a log of what came and
// went. The line runs on a thread of its own (Start) or on the caller's
// (Run).
//
// Threading: while the line runs, only its thread touches the display. The
// other calls may come from any thread and never wait for the display to
// finish a line of statements: the line's thread publishes a copy of the
// screen (when it changed since the last copy and that was taken, or it has
// done all it read) and of the memory bar (when asked), and carries out a
// power cycle or an erase
// between two reads; a pipe wakes it for these at once. The log and the
// published copies are locked only while they are written or read.
#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "emu/display_emulator.h"
#include "flash/rom.h"
#include "sim/surface.h"

namespace panelcraft::emu {

// One line of the log. Texts are GBK bytes as they crossed the line.
struct LogEntry {
  enum class Kind {
    Received,  // a statement drawn or answered
    Ignored,   // a statement the display does not know: nothing happens
    Noise,     // bytes at another line rate, which the display cannot read
    Block,     // a data block of an upload, written
    BadBlock,  // a data block whose check value failed
    Sent,      // a reply
  };
  int64_t Seq = 0;     // grows by one with every new entry
  int64_t TimeMs = 0;  // wall clock, ms since 1970, of the last of a run
  Kind What = Kind::Received;
  std::string Text;
  int64_t Count = 1;  // a run of equal entries is one entry
};

// The log: equal entries in a row are folded into one with a count, and only
// the newest Cap entries are kept. Not thread-safe on its own.
class EmuLog {
 public:
  // The longest text kept of an entry; a longer one is cut and ends in "...".
  static constexpr size_t MaxText = 240;

  explicit EmuLog(size_t cap = 4000) : cap_(cap) {}
  void Add(LogEntry::Kind what, std::string_view text, int64_t timeMs);
  // The entries whose Seq is `seq` or later, oldest first, at most `most`
  // of them. The entry with Seq `seq` itself is there when it is still kept
  // (its count may have grown since).
  std::vector<LogEntry> From(int64_t seq, size_t most = SIZE_MAX) const;
  void Clear() {
    entries_.clear();
    ++version_;
  }
  size_t Size() const { return entries_.size(); }
  // Bumped by every change, a clear included.
  uint64_t Version() const { return version_; }

 private:
  size_t cap_;
  std::deque<LogEntry> entries_;
  int64_t nextSeq_ = 1;
  uint64_t version_ = 0;
};

class EmuSession {
 public:
  EmuSession(const Options& display, bool pace, size_t logCap = 4000);
  ~EmuSession();  // stops the line and removes the link
  EmuSession(const EmuSession&) = delete;
  EmuSession& operator=(const EmuSession&) = delete;

  // Before Open: the flash from an image file (the display's memory size at
  // most).
  Status LoadFlash(const std::filesystem::path& file);
  // The display, for a look before the line runs (its hooks belong to the
  // session; StatementRun is free).
  DisplayEmulator& Display() { return display_; }
  // Called on the line's thread after each line of statements that drew
  // (set before the line runs).
  std::function<void()> ScreenChanged;

  // Makes the pseudo-terminal and links `link` to its far side (an old link
  // there is replaced).
  Status Open(const std::filesystem::path& link);
  const std::filesystem::path& Link() const { return link_; }
  const std::string& FarSide() const { return farSide_; }

  // Runs the line on the calling thread until `stop` is set or the display
  // hangs up (an injected fault).
  void Run(const std::atomic<bool>& stop);
  // Runs the line on a thread of its own; Stop ends it and waits.
  void Start();
  void Stop();
  // Ends the line, closes the pseudo-terminal and removes the link.
  void Close();

  // ---- any thread ----------------------------------------------------------

  bool Paced() const { return pace_; }
  int32_t Baud() const { return baud_; }
  bool HungUp() const { return hungUp_; }
  int64_t BytesIn() const { return bytesIn_; }
  int64_t BytesOut() const { return bytesOut_; }
  // Grows with every line of statements that drew and with a power cycle.
  uint64_t FrameVersion() const { return frameVersion_; }
  // The screen as last published into `into` when its version differs from
  // `version`, which becomes the version copied; false (and nothing copied)
  // when it is the same. Taking a copy lets the line's thread publish the
  // next.
  bool CopyScreen(Surface& into, uint64_t& version);

  uint64_t LogVersion();
  std::vector<LogEntry> LogFrom(int64_t seq, size_t most = SIZE_MAX);
  void ClearLog();

  // Carried out on the line's thread when it runs (soon after, not before
  // the call returns), else at once.
  void PowerCycle();
  void EraseFlash();
  // Which parts of the flash hold data (the memory bar), as last published,
  // and its size in MB; RequestMemoryColumns has them published again (at
  // once when the line does not run). A scan reads the whole flash: ask a
  // few times a second at most.
  std::bitset<Trom::MemoryBarColumnCount> MemoryColumns();
  void RequestMemoryColumns();
  // Grows with every change of the flash.
  uint64_t FlashVersion() const { return flashVersion_; }
  int32_t MemoryMb() const { return display_.Settings().MemoryMb; }
  const std::string& Firmware() const { return display_.Settings().Firmware; }
  // The flash into a file (replacing it whole).
  Status SaveFlash(const std::filesystem::path& file);

 private:
  void Note(LogEntry::Kind what, std::string_view text);
  // On the line's thread: the requests carried out, then the copies
  // published that are due: the screen when the last copy was taken, or
  // when `waiting` (all that was read is done) and it changed since.
  void Serve(bool waiting = false);
  void Wake();
  bool Running() const { return running_; }
  // `baud`: the rate the bytes came at, which the replies go out at (also
  // the answer to a rate switch).
  void Feed(std::string_view bytes, int64_t nowMs, int32_t baud);
  void Write(const std::string& bytes, int32_t baud);

  DisplayEmulator display_;
  std::mutex displayMutex_;  // display_: its screen, flash and state
  std::mutex logMutex_;
  EmuLog log_;
  const bool pace_;
  std::filesystem::path link_;
  std::string farSide_;
  int master_ = -1;
  int slave_ = -1;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<int32_t> baud_;
  std::atomic<bool> hungUp_{false};
  std::atomic<int64_t> bytesIn_{0};
  std::atomic<int64_t> bytesOut_{0};
  std::atomic<uint64_t> frameVersion_{1};
  std::atomic<uint64_t> flashVersion_{1};
  std::atomic<bool> running_{false};
  int wake_[2] = {-1, -1};  // a byte in wakes the line's thread
  enum Request : unsigned { PowerCycleAsked = 1, EraseAsked = 2, ColumnsAsked = 4 };
  std::atomic<unsigned> requests_{0};
  std::mutex publishedMutex_;  // the copies below
  Surface published_;
  uint64_t publishedVersion_ = 0;
  bool publishedTaken_ = true;  // the copy was taken: the next may come
  std::bitset<Trom::MemoryBarColumnCount> columns_;
  int64_t lineFreeUs_ = 0;  // when the bytes received so far have crossed the line
};

}  // namespace panelcraft::emu
