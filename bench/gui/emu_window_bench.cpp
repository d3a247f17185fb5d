// The emulated display's window (offscreen platform) fed through its
// pseudo-terminal by a host thread, against drawing the same page straight
// on a virtual display (the baseline):
//   EmuPage     unpaced, a page of 128 statements (background and other
//               pictures, icons, Chinese text in the base font and in the
//               image's fonts, boxes, lines) sent in lines as a console sends
//               them; counter ms_after_last_byte: from the host's last byte
//               to the window showing the whole page;
//   EmuPsFlood  unpaced, 1 MB of PS statements, sent again and again for a
//               little over a second: the UI thread's longest gap
//               between the ticks of a 5 ms timer (and gaps over 50 ms),
//               beside an idle thread's over the same time, the screen's
//               redraws a second (and the most in any one second), and when
//               the last statement shows after the last byte;
//   EmuLongLine one line of pictures drawn for the better part of a second
//               while the window ticks and its reset is clicked: the UI
//               thread's longest gap against the line's time;
//   EmuPaced    paced at 115200 baud, 16 KB of statements: the time from
//               the first byte to the last statement taken, as a share of
//               the time the line rate gives the bytes (line_time_ratio).
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "emu/emu_session.h"
#include "emu/emu_window.h"
#include "lang/display_view.h"
#include "support/ratio_main.h"
#include "ui/gbk.h"

namespace {

namespace fs = std::filesystem;
using namespace panelcraft;

fs::path gDir;
fs::path gImage;  // the demonstration's ROM image

constexpr int kWidth = 320, kHeight = 240;

// 128 statements of the demonstration's kinds, GBK, in lines of at most
// about 1000 bytes as the console sends a page.
std::vector<std::string> PageLines() {
  std::vector<std::string> statements{"CLS(0)", "BPIC(1,0,0,1)"};
  for (int i = 0; statements.size() < 128; ++i) {
    const int x = (i * 37) % 280, y = (i * 23) % 200;
    switch (i % 8) {
      case 0: statements.push_back("PIC(" + std::to_string(x) + "," + std::to_string(y) + ",2)"); break;
      case 1: statements.push_back("ICON(" + std::to_string(x) + "," + std::to_string(y) + ",3,1,1,0)"); break;
      case 2: statements.push_back("DS16(" + std::to_string(x) + "," + std::to_string(y) + ",'室内空气良好',15)"); break;
      case 3: statements.push_back("PS24(1," + std::to_string(x) + "," + std::to_string(y) + ",'温度 25.6',4)"); break;
      case 4: statements.push_back("DS32(" + std::to_string(x) + "," + std::to_string(y) + ",'良好',4)"); break;
      case 5:
        statements.push_back("BOXF(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 30) +
                             "," + std::to_string(y + 20) + ",42)");
        break;
      case 6: statements.push_back("DS12(" + std::to_string(x) + "," + std::to_string(y) + ",'更新 10:24',15)"); break;
      default:
        statements.push_back("PL(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(319 - x) +
                             "," + std::to_string(239 - y) + ",7)");
    }
  }
  std::vector<std::string> lines(1);
  for (const std::string& s : statements) {
    const std::string gbk = Utf8ToGbk(s) + ";";
    if (lines.back().size() + gbk.size() > 1000) lines.emplace_back();
    lines.back() += gbk;
  }
  for (std::string& line : lines) line += "\r";
  return lines;
}

// The page as a virtual display draws it.
Surface Expected(const std::vector<std::string>& lines, Trom& rom) {
  DisplayView view(rom, [](int) { return std::string(); }, kWidth, kHeight);
  for (const std::string& line : lines)
    SplitStatementList(line.substr(0, line.size() - 1), [&](const std::string& s) { view.Cmd.RunStatement(s); });
  return view.Screen;
}

QImage AsImage(const Surface& s) {
  QImage image(s.Width(), s.Height(), QImage::Format_RGB32);
  for (int y = 0; y < s.Height(); ++y)
    std::copy_n(s.Pixels().data() + static_cast<size_t>(y) * s.Width(), s.Width(),
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  return image;
}

// A host's end of the link, raw at 115200.
int OpenHost(const fs::path& link) {
  const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B115200);
  ::cfsetospeed(&t, B115200);
  ::tcsetattr(fd, TCSANOW, &t);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The replies are read and dropped, so that the line never fills.
class Drain {
 public:
  explicit Drain(int fd) : thread_([this, fd] {
    char buffer[4096];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) (void)::read(fd, buffer, sizeof buffer);
    }
  }) {}
  ~Drain() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Shown and painted once: the first paint (fonts looked up, the backing
// store made) is the window's start, not the line's work.
void Settle(emu::EmuWindow& window) {
  window.show();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::unique_ptr<emu::EmuSession> Session(bool pace, const std::string& name) {
  emu::Options options;
  options.Width = kWidth;
  options.Height = kHeight;
  auto session = std::make_unique<emu::EmuSession>(options, pace);
  if (!session->LoadFlash(gImage) || !session->Open(gDir / name)) std::abort();
  return session;
}

void BaselineDrawPage(benchmark::State& state) {
  const std::vector<std::string> lines = PageLines();
  Trom rom;
  if (!rom.LoadImageFile(gImage)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(Expected(lines, rom));
}
BENCHMARK(BaselineDrawPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void EmuPage(benchmark::State& state) {
  const std::vector<std::string> lines = PageLines();
  Trom rom;
  if (!rom.LoadImageFile(gImage)) std::abort();
  const QImage expected = AsImage(Expected(lines, rom));
  auto session = Session(false, "page");
  emu::EmuWindow window(*session, 2);
  Settle(window);
  const int host = OpenHost(session->Link());
  Drain drain(host);
  std::vector<double> after;
  for (auto _ : state) {
    // Off and on: the page draws on a cleared screen each time.
    const uint64_t before = session->FrameVersion();
    session->PowerCycle();
    while (session->FrameVersion() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QElapsedTimer clock;
    for (const std::string& line : lines) WriteAll(host, line);
    clock.start();
    int64_t seen = window.Redraws();
    while (clock.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      if (window.Redraws() == seen) continue;
      seen = window.Redraws();
      if (window.Screen->Picture() == expected) break;
    }
    after.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    if (window.Screen->Picture() != expected) state.SkipWithError("the page never showed whole");
  }
  ::close(host);
  std::sort(after.begin(), after.end());
  state.counters["ms_after_last_byte_median"] = after[after.size() / 2];
  state.counters["ms_after_last_byte_max"] = after.back();
  state.counters["page_bytes"] = [&] {
    size_t n = 0;
    for (const std::string& l : lines) n += l.size();
    return static_cast<double>(n);
  }();
}
BENCHMARK(EmuPage)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The gaps between the ticks of a 5 ms timer on the thread it lives on.
class TickWatch : public QObject {
 public:
  TickWatch() {
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
      Longest = std::max(Longest, static_cast<double>(gap_.nsecsElapsed()) / 1e6);
      if (gap_.nsecsElapsed() > 50'000'000) ++Over50;
      gap_.restart();
    });
  }
  void Start() {
    gap_.start();
    tick_.start(5);
  }
  void Stop() { tick_.stop(); }
  double Longest = 0;
  int Over50 = 0;

 private:
  QTimer tick_{this};
  QElapsedTimer gap_;
};

void EmuPsFlood(benchmark::State& state) {
  std::string flood;
  for (int i = 0; flood.size() < 1048576; ++i)
    flood += "PS(" + std::to_string(i % kWidth) + "," + std::to_string((i / kWidth) % kHeight) + "," +
             std::to_string(i % 16) + ");" + (i % 64 == 63 ? "\r" : "");
  // The last statement fills the screen: shown, the flood is through.
  const std::string last = "BOXF(0,0,320,240,4);\r";
  flood += "\r";
  Trom rom;
  const QImage filled = AsImage(Expected({last}, rom));
  auto session = Session(false, "flood");
  emu::EmuWindow window(*session, 2);
  Settle(window);
  const int host = OpenHost(session->Link());
  Drain drain(host);
  double uiLongest = 0, idleLongest = 0, slowest = 0, fastest = 0, after = 0;
  // Every redraw's time, as the window says it redraws: the most in any one
  // second of the runs.
  QElapsedTimer redrawClock;
  redrawClock.start();
  std::vector<int64_t> redrawMs;
  QObject::connect(&window, &emu::EmuWindow::Redrawn, [&] { redrawMs.push_back(redrawClock.elapsed()); });
  int mostInASecond = 0;
  int over50 = 0;
  for (auto _ : state) {
    session->PowerCycle();
    TickWatch ui;
    TickWatch idle;
    QThread idleThread;
    idle.moveToThread(&idleThread);
    idleThread.start();
    QMetaObject::invokeMethod(&idle, [&] { idle.Start(); }, Qt::BlockingQueuedConnection);
    ui.Start();
    QElapsedTimer clock;
    clock.start();
    std::atomic<int64_t> lastByteNs{0};
    size_t sent = 0;
    std::thread writer([&] {
      do {
        WriteAll(host, flood);
        sent += flood.size();
      } while (clock.elapsed() < 1200);
      WriteAll(host, last);
      lastByteNs = clock.nsecsElapsed();
    });
    // Until the last statement shows; the gaps between redraws meanwhile.
    // The flood takes a fraction of a second: it is sent again until more
    // than a second has passed, then the last statement.
    redrawMs.clear();
    int64_t seen = window.Redraws();
    while (clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      if (window.Redraws() == seen) continue;
      seen = window.Redraws();
      if (window.Screen->Picture() == filled) break;
    }
    writer.join();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    after = std::max(after, static_cast<double>(clock.nsecsElapsed() - lastByteNs) / 1e6);
    ui.Stop();
    QMetaObject::invokeMethod(&idle, [&] { idle.Stop(); }, Qt::BlockingQueuedConnection);
    idleThread.quit();
    idleThread.wait();
    if (window.Screen->Picture() != filled) state.SkipWithError("the flood's last statement never showed");
    // The worst of the runs.
    uiLongest = std::max(uiLongest, ui.Longest);
    idleLongest = std::max(idleLongest, idle.Longest);
    over50 += ui.Over50;
    // Redraws a second between the first and the last of the run, and the
    // most in any one second.
    if (redrawMs.size() > 1 && redrawMs.back() > redrawMs.front())
      fastest = std::max(fastest, static_cast<double>(redrawMs.size() - 1) * 1000 /
                                      static_cast<double>(redrawMs.back() - redrawMs.front()));
    for (size_t i = 0, j = 0; i < redrawMs.size(); ++i) {
      while (redrawMs[i] - redrawMs[j] >= 1000) ++j;
      mostInASecond = std::max(mostInASecond, static_cast<int>(i - j + 1));
    }
    slowest = std::max(slowest, seconds / (static_cast<double>(sent) / 1048576));
  }
  state.counters["ui_longest_gap_ms"] = uiLongest;
  state.counters["ui_gaps_over_50ms"] = over50;
  state.counters["idle_longest_gap_ms"] = idleLongest;
  state.counters["redraws_per_s_max"] = fastest;
  state.counters["most_redraws_in_1s"] = mostInASecond;
  state.counters["ms_shown_after_last_byte_max"] = after;
  state.counters["MB_per_s_min"] = 1 / slowest;
  ::close(host);
}
BENCHMARK(EmuPsFlood)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One long line of full-screen pictures (about 16 KB, drawn for the better
// part of a second) while the window ticks and the user resets the display:
// the UI thread's longest gap stays far below the line's time.
void EmuLongLine(benchmark::State& state) {
  std::string line;
  while (line.size() < 16384) line += "BPIC(1,0,0,1);PIC(0,0,1);";
  line += "\r";
  auto session = Session(false, "long");
  emu::EmuWindow window(*session, 2);
  Settle(window);
  const int host = OpenHost(session->Link());
  Drain drain(host);
  for (auto _ : state) {
    TickWatch ui;
    ui.Start();
    QElapsedTimer clock;
    clock.start();
    const uint64_t before = session->FrameVersion();
    WriteAll(host, line);
    bool reset = false;
    while (session->FrameVersion() == before && clock.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (!reset && clock.elapsed() > 50) {
        window.Reset->click();  // waits for nothing
        reset = true;
      }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ui.Stop();
    state.counters["line_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.counters["ui_longest_gap_ms"] = ui.Longest;
  }
  ::close(host);
}
BENCHMARK(EmuLongLine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void EmuPaced(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; bytes.size() < 16384; ++i)
    bytes += "PS(" + std::to_string(i % kWidth) + ",7,15);" + (i % 32 == 31 ? "\r" : "");
  bytes += "BOXF(0,0,10,10,4);\r";
  auto session = Session(true, "paced");
  const int host = OpenHost(session->Link());
  Drain drain(host);
  session->Start();
  for (auto _ : state) {
    session->ClearLog();
    QElapsedTimer clock;
    clock.start();
    WriteAll(host, bytes);
    // Until the last statement is taken.
    while (clock.elapsed() < 10000) {
      const std::vector<emu::LogEntry> log = session->LogFrom(0);
      if (!log.empty() && log.back().Text == "BOXF(0,0,10,10,4)") break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double lineSeconds = static_cast<double>(bytes.size()) * 10 / 115200;
    state.counters["line_time_ratio"] = static_cast<double>(clock.nsecsElapsed()) / 1e9 / lineSeconds;
    state.counters["line_time_ms"] = lineSeconds * 1000;
  }
  session->Stop();
  ::close(host);
}
BENCHMARK(EmuPaced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  std::string pattern = (fs::temp_directory_path() / "panelcraft-emu-window.XXXXXX").string();
  gDir = mkdtemp(pattern.data());
  // The demonstration's image, built by the CLI.
  const fs::path home = gDir / "home";
  const std::string cli = PANELCRAFT_CLI_PATH;
  fs::create_directories(home);
  fs::copy_file(fs::path(PANELCRAFT_DATA_DIR) / "demos" / "DEMOA.lmx", home / "DEMOA.lmx");
  gImage = gDir / "image.bin";
  const std::string build = "'" + cli + "' --home '" + home.string() + "' project open '" + (home / "DEMOA.lmx").string() +
                            "' >/dev/null && '" + cli + "' --home '" + home.string() + "' rom build --memory 16 -o '" +
                            gImage.string() + "' >/dev/null";
  if (std::system(build.c_str()) != 0) return 1;
  const int code = panelcraft::bench::RunWithRatios(argc, argv);
  fs::remove_all(gDir);
  return code;
}
