/*
 * Puts the emulated display on a pseudo-terminal. Run polls the master side and a wake pipe, drops
 * bytes sent at a rate other than the display's, and paces the rest when asked. Feed then passes
 * them on a line at a time under displayMutex_ and writes the replies after releasing it. Between
 * lines, Serve carries out the power cycle, erase and memory bar requests that other threads post
 * in requests_, and publishes a screen copy under publishedMutex_. Where both locks are held,
 * displayMutex_ is taken first. EmuLog keeps what crossed the line, folding repeats.
 */
#include "emu/emu_session.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/files.h"
#include "emu/line_rate.h"

namespace panelcraft::emu {

namespace {

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// How long `bytes` take on the line at `baud`: ten bits a byte (start, eight
// data bits, stop), reckoned before dividing so that no rate loses its
// fraction of a microsecond per byte.
int64_t LineUs(int64_t bytes, int64_t baud) { return bytes * 10'000'000 / baud; }

void SleepUntilUs(int64_t when) {
  const int64_t now = NowUs();
  if (when > now) std::this_thread::sleep_for(std::chrono::microseconds(when - now));
}

// Writes until every byte is out. A short write advances past what went, and an interrupted call
// is retried. A full non-blocking master waits up to 50 ms for room before trying again; any other
// error gives false.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A reply as the log shows it: without the line end every reply has.
std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

}  // namespace

void EmuLog::Add(LogEntry::Kind what, std::string_view text, int64_t timeMs) {
  // A text over 240 bytes keeps its first 240 followed by "...", so equal long texts still fold
  // together.
  std::string kept(text.substr(0, MaxText));
  if (text.size() > MaxText) kept += "...";
  ++version_;
  if (!entries_.empty() && entries_.back().What == what && entries_.back().Text == kept) {
    ++entries_.back().Count;
    entries_.back().TimeMs = timeMs;
    return;
  }
  entries_.push_back({nextSeq_++, timeMs, what, std::move(kept), 1});
  while (entries_.size() > cap_) entries_.pop_front();
}

std::vector<LogEntry> EmuLog::From(int64_t seq, size_t most) const {
  if (entries_.empty() || seq > entries_.back().Seq) return {};
  const int64_t first = entries_.front().Seq;
  // Seq values are consecutive, so the index is the distance from the oldest: with Seq 10 at the
  // front, seq 12 starts at index 2. A seq older than everything kept starts at the front.
  const size_t start = seq <= first ? 0 : static_cast<size_t>(seq - first);
  const size_t end = start + std::min(most, entries_.size() - start);
  return std::vector<LogEntry>(entries_.begin() + static_cast<ptrdiff_t>(start),
                               entries_.begin() + static_cast<ptrdiff_t>(end));
}

EmuSession::EmuSession(const Options& display, bool pace, size_t logCap)
    : display_(display), log_(logCap), pace_(pace), baud_(display.Baud) {
  // Without the pipe, both ends stay -1 and Run polls the master alone, seeing requests only at
  // its 50 ms timeout.
  if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  // These hooks run inside display_.Feed, so displayMutex_ is held. ScreenChanged bumps
  // frameVersion_ so that Serve sees a newer screen.
  display_.ScreenChanged = [this] {
    ++frameVersion_;
    if (ScreenChanged) ScreenChanged();
  };
  display_.StatementTaken = [this](const std::string& statement, DisplayEmulator::Taken how) {
    Note(how == DisplayEmulator::Taken::Ignored ? LogEntry::Kind::Ignored : LogEntry::Kind::Received, statement);
  };
  display_.BlockTaken = [this](bool written) {
    Note(written ? LogEntry::Kind::Block : LogEntry::Kind::BadBlock, "1024");
  };
  columns_ = display_.Flash().MemoryBarColumns();
}

EmuSession::~EmuSession() {
  Close();
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

void EmuSession::Wake() {
  const char byte = 1;
  if (wake_[1] >= 0) (void)!::write(wake_[1], &byte, 1);
}

Status EmuSession::LoadFlash(const std::filesystem::path& file) {
  std::lock_guard lock(displayMutex_);
  const Status loaded = display_.Flash().LoadImageFile(file, display_.FlashBytes());
  ++flashVersion_;
  std::lock_guard published(publishedMutex_);
  columns_ = display_.Flash().MemoryBarColumns();
  return loaded;
}

Status EmuSession::Open(const std::filesystem::path& link) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    return Status::Failure(std::string("pseudo-terminal: ") + std::strerror(errno));
  farSide_ = ::ptsname(master_);
  // Holding the far side open keeps the line up between the host's openings
  // and lets the display read the rate the host set.
  slave_ = ::open(farSide_.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ < 0) return Status::Failure(farSide_ + ": " + std::strerror(errno));
  // The slave starts raw at 9600 until the host sets its own rate, which Run compares with the
  // display's rate on each read.
  termios raw{};
  ::tcgetattr(slave_, &raw);
  ::cfmakeraw(&raw);
  ::cfsetispeed(&raw, B9600);
  ::cfsetospeed(&raw, B9600);
  ::tcsetattr(slave_, TCSANOW, &raw);
  std::error_code ec;
  std::filesystem::remove(link, ec);
  if (::symlink(farSide_.c_str(), link.c_str()) != 0)
    return Status::Failure(link.string() + ": " + std::strerror(errno));
  link_ = link;
  return Status::Success();
}

void EmuSession::Note(LogEntry::Kind what, std::string_view text) {
  std::lock_guard lock(logMutex_);
  log_.Add(what, text, WallMs());
}

void EmuSession::Run(const std::atomic<bool>& stop) {
  running_ = true;
  std::vector<char> buffer(65536);
  while (!stop && !hungUp_) {
    // Serve(true) publishes a changed screen once everything read so far is done, even if the last
    // copy was not taken.
    Serve(true);
    pollfd p[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A short wait, so that a stop is seen soon.
    const int ready = ::poll(p, wake_[0] >= 0 ? 2 : 1, 50);
    if (ready > 0 && (p[1].revents & POLLIN)) {
      char drained[64];
      // The pipe is non-blocking, so draining stops when it is empty instead of blocking.
      while (::read(wake_[0], drained, sizeof drained) > 0) {
      }
    }
    if (ready <= 0 || !(p[0].revents & POLLIN)) continue;
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n <= 0) continue;
    bytesIn_ += n;
    // Bytes sent at another rate reach the display as noise.
    const int64_t rate = LineRate(slave_);
    if (rate != baud_) {
      Note(LogEntry::Kind::Noise, std::to_string(rate));
      continue;
    }
    const int32_t baud = baud_;
    if (pace_) {
      // lineFreeUs_ carries over from earlier reads, so back-to-back reads queue behind each
      // other; at 115200 baud, 100 bytes take 100 * 10,000,000 / 115200 = 8680 µs.
      lineFreeUs_ = std::max(lineFreeUs_, NowUs()) + LineUs(n, baud);
      SleepUntilUs(lineFreeUs_);
    }
    Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), NowUs() / 1000, baud);
  }
  Serve();
  running_ = false;
}

void EmuSession::Serve(bool waiting) {
  std::lock_guard lock(displayMutex_);
  // exchange takes all pending requests at once; one set after this waits for the next Serve.
  const unsigned asked = requests_.exchange(0);
  if (asked & PowerCycleAsked) {
    display_.PowerCycle();
    baud_ = display_.Baud();
    ++frameVersion_;
  }
  if (asked & EraseAsked) {
    display_.EraseFlash();
    ++flashVersion_;
  }
  std::lock_guard published(publishedMutex_);
  // An untaken copy is replaced only when waiting, so during a stream of lines the screen is
  // copied at most once per copy taken.
  if ((publishedTaken_ || waiting) && publishedVersion_ != frameVersion_) {
    published_ = display_.Screen();
    publishedVersion_ = frameVersion_;
    publishedTaken_ = false;
  }
  if (asked & (ColumnsAsked | EraseAsked)) columns_ = display_.Flash().MemoryBarColumns();
}

void EmuSession::Feed(std::string_view bytes, int64_t nowMs, int32_t baud) {
  // A line at a time: between two lines the screen copy that is due is
  // published and a power cycle or an erase asked for is carried out.
  while (!bytes.empty() && !hungUp_) {
    const size_t end = bytes.find('\r');
    // Each chunk runs up to and including the next '\r', at most 4096 bytes, so requests and
    // publishing get a turn between lines; "A;B\rC" is fed as "A;B\r" then "C".
    const size_t take = std::min(end == std::string_view::npos ? bytes.size() : end + 1, size_t{4096});
    std::vector<DisplayEmulator::Reply> replies;
    {
      std::lock_guard lock(displayMutex_);
      const int64_t written = display_.Counts.Written, erased = display_.Counts.Erased;
      replies = display_.Feed(bytes.substr(0, take), nowMs);
      if (display_.Counts.Written != written || display_.Counts.Erased != erased) ++flashVersion_;
      baud_ = display_.Baud();
      hungUp_ = display_.HungUp();
    }
    bytes.remove_prefix(take);
    Serve();
    // Replies go out after the lock is released, so a stall's sleep holds up only the line.
    for (const DisplayEmulator::Reply& reply : replies) {
      if (reply.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.DelayMs));
      // Written at the rate the request came at, so the "OK" to a rate switch still goes out at
      // the old rate.
      Write(reply.Bytes, baud);
    }
  }
}

void EmuSession::Write(const std::string& bytes, int32_t baud) {
  if (pace_) SleepUntilUs(NowUs() + LineUs(static_cast<int64_t>(bytes.size()), baud));
  Note(LogEntry::Kind::Sent, WithoutLineEnd(bytes));
  if (WriteAll(master_, bytes)) bytesOut_ += static_cast<int64_t>(bytes.size());
}

void EmuSession::Start() {
  stop_ = false;
  // running_ is set before the thread exists, so a request made now is left for the thread instead
  // of being carried out here alongside it.
  running_ = true;  // from now on, requests go to the line's thread
  worker_ = std::thread([this] { Run(stop_); });
}

void EmuSession::Stop() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void EmuSession::Close() {
  Stop();
  std::error_code ec;
  if (!link_.empty()) std::filesystem::remove(link_, ec);
  link_.clear();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

bool EmuSession::CopyScreen(Surface& into, uint64_t& version) {
  // With no line thread, the caller marks the copy taken and runs Serve itself, so that the
  // current screen is published.
  if (!Running()) {
    // Without the line's thread the caller publishes the screen as it is.
    {
      std::lock_guard lock(publishedMutex_);
      publishedTaken_ = true;
    }
    Serve();
  }
  bool copied = false;
  {
    std::lock_guard lock(publishedMutex_);
    if (publishedVersion_ != version) {
      into = published_;
      version = publishedVersion_;
      copied = true;
    }
    publishedTaken_ = true;
  }
  // A newer screen waits for this copy to be taken.
  if (frameVersion_ != version) Wake();
  return copied;
}

uint64_t EmuSession::LogVersion() {
  std::lock_guard lock(logMutex_);
  return log_.Version();
}

std::vector<LogEntry> EmuSession::LogFrom(int64_t seq, size_t most) {
  std::lock_guard lock(logMutex_);
  return log_.From(seq, most);
}

void EmuSession::ClearLog() {
  std::lock_guard lock(logMutex_);
  log_.Clear();
}

void EmuSession::PowerCycle() {
  requests_ |= PowerCycleAsked;
  // While the line runs, the request waits for its thread, which the pipe wakes; otherwise Serve
  // carries it out on the caller's thread.
  Running() ? Wake() : Serve();
}

void EmuSession::EraseFlash() {
  requests_ |= EraseAsked;
  Running() ? Wake() : Serve();
}

void EmuSession::RequestMemoryColumns() {
  requests_ |= ColumnsAsked;
  Running() ? Wake() : Serve();
}

std::bitset<Trom::MemoryBarColumnCount> EmuSession::MemoryColumns() {
  std::lock_guard lock(publishedMutex_);
  return columns_;
}

Status EmuSession::SaveFlash(const std::filesystem::path& file) {
  std::string bytes;
  {
    std::lock_guard lock(displayMutex_);
    // The flash is copied under the lock and the file is written after, so a slow disk does not
    // hold up the line.
    bytes.assign(reinterpret_cast<const char*>(display_.Flash().Image.data()), display_.FlashBytes());
  }
  try {
    WriteFileReplacing(file, bytes);
  } catch (const FileError& e) {
    return Status::Failure(e.what());
  }
  return Status::Success();
}

}  // namespace panelcraft::emu
