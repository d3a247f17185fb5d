// 1 MB of changed sectors at 115200 baud to the paced panelcraft-emu: through
// the windows (manual connection, then "上传图形信息" in the upload window,
// with the grid and the log following) against the same upload through
// panelcraft-cli (its baseline). Each run gets a fresh display and sends the
// picture index and 256 sectors of picture data. The window run also reports
// the UI thread's stalls: the gaps between the ticks of a 5 ms timer on the UI
// thread while the transfer runs (longest, 99th and 99.9th percentiles, how
// many over 50 ms), beside the same for an idle thread over the same time
// (the machine's own share); the longest event the UI thread handled (with
// PANELCRAFT_STALL_TRACE set, every event over 20 ms is named); and the time
// the click's prepare step (refresh and image snapshot) takes on the UI thread.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "app/global.h"
#include "app/link_jobs.h"
#include "ui/workbench.h"
#include "base/files.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "base/text.h"
#include "ui/device/connection_window.h"
#include "ui/device/sector_grid.h"
#include "ui/device/upload_window.h"
#include "support/ratio_main.h"
#include "ui/qt_messages.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace panelcraft;
using namespace panelcraft::ui;

fs::path gDir;

pid_t Spawn(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh paced display of 2 MB with a blank flash.
class Display {
 public:
  explicit Display(const fs::path& link) : link_(link) {
    pid_ = Spawn({PANELCRAFT_EMU_PATH, "--link", link.string(), "--pace", "--memory", "2", "--firmware", "5.60"});
    for (int i = 0; i < 500 && !fs::exists(fs::symlink_status(link)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Display() {
    ::kill(pid_, SIGTERM);
    Wait(pid_);
  }
  std::string Name() const { return link_.string(); }

 private:
  fs::path link_;
  pid_t pid_ = -1;
};

// A home with a project whose pictures fill 1 MB with data the display does
// not hold.
void PrepareHome(const fs::path& home) {
  if (Wait(Spawn({PANELCRAFT_CLI_PATH, "--home", home.string(), "project", "new", "Bench"})) != 0)
    std::abort();
  std::mt19937 random(7);
  std::string pictures(256 * 4096, '\0');
  for (char& b : pictures) b = static_cast<char>(random() % 255);
  WriteFileReplacing(home / "temp" / "pic.sbin", pictures);
}

void BaselineCliUpload(benchmark::State& state) {
  for (auto _ : state) {
    Display display(gDir / "cli-display");
    const int code = Wait(Spawn({PANELCRAFT_CLI_PATH, "--home", (gDir / "home").string(), "upload", "--pictures",
                                 "--port", display.Name()}));
    if (code != 0) state.SkipWithError("the CLI upload failed");
  }
}
BENCHMARK(BaselineCliUpload)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();


// The application, timing every event it delivers on the UI thread: the
// longest one names what held the thread.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!Watching || depth_ > 0) return QApplication::notify(receiver, event);
    ++depth_;
    QElapsedTimer t;
    t.start();
    const int type = static_cast<int>(event->type());
    const QString name = receiver->metaObject()->className() + QString(" ") + receiver->objectName();
    const bool done = QApplication::notify(receiver, event);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    --depth_;
    if (ms > LongestMs) {
      LongestMs = ms;
      Longest = name + " event " + QString::number(type);
    }
    if (ms > 20 && std::getenv("PANELCRAFT_STALL_TRACE"))
      std::fprintf(stderr, "%.1f ms: %s\n", ms, (name + " event " + QString::number(type)).toLocal8Bit().constData());
    return done;
  }
  bool Watching = false;
  double LongestMs = 0;
  QString Longest;

 private:
  int depth_ = 0;
};


// The gaps between the ticks of a 5 ms timer, in milliseconds.
struct Gaps {
  std::vector<double> Ms;
  double Quantile(double q) const {
    if (Ms.empty()) return 0;
    std::vector<double> sorted = Ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
  }
  int Over(double limit) const {
    return static_cast<int>(std::count_if(Ms.begin(), Ms.end(), [limit](double g) { return g > limit; }));
  }
  void Report(benchmark::State& state, const std::string& who) const {
    state.counters[who + "_longest_gap_ms"] = Quantile(1);
    state.counters[who + "_p99_gap_ms"] = Quantile(0.99);
    state.counters[who + "_p999_gap_ms"] = Quantile(0.999);
    state.counters[who + "_gaps_over_50ms"] = Over(50);
  }
};

// A 5 ms timer on the calling thread, noting every gap between its ticks.
class TickWatch : public QObject {
 public:
  TickWatch() {
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
      Log.Ms.push_back(static_cast<double>(gap_.nsecsElapsed()) / 1e6);
      gap_.restart();
    });
  }
  void Start() {
    gap_.start();
    tick_.start(5);
  }
  void Stop() { tick_.stop(); }
  Gaps Log;

 private:
  QTimer tick_{this};  // a child: it moves with the watch to another thread
  QElapsedTimer gap_;
};

// The machine's own share of a stall: a thread with nothing to do but the
// same timer, over the same time. On a shared virtual machine it sees gaps of
// tens, at times hundreds, of milliseconds (another process, or the host,
// holding the core) that no code of ours causes.
class IdleWatch {
 public:
  IdleWatch() {
    watch_.moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(&watch_, [this] { watch_.Start(); }, Qt::BlockingQueuedConnection);
  }
  ~IdleWatch() { Stop(); }
  const Gaps& Stop() {
    if (thread_.isRunning()) {
      QMetaObject::invokeMethod(&watch_, [this] { watch_.Stop(); }, Qt::BlockingQueuedConnection);
      thread_.quit();
      thread_.wait();
    }
    return watch_.Log;
  }

 private:
  QThread thread_;
  TickWatch watch_;
};

// Runs the event loop until the window's job ends.
void WaitForJob(Workbench& w) {
  if (!w.Jobs.Busy()) return;
  QEventLoop loop;
  QObject::connect(&w.Jobs, &JobRunner::BusyChanged, &loop, [&loop](bool busy) {
    if (!busy) loop.quit();
  });
  loop.exec();
}

void WindowUpload(benchmark::State& state) {
  for (auto _ : state) {
    Display display(gDir / "window-display");
    QtMessages messages;
    std::vector<std::string> shown;
    messages.Answer = [&shown](const std::string& text, bool) {
      shown.push_back(text);
      return true;
    };
    Tglobal g(gDir / "home", messages);
    QtSerialTransport port;
    SteadyClock clock;
    DeviceLink device(port, clock, g.ReceiveBuffer, g.ReceiveRoute);
    Connection link(g, device);
    Workbench w(g, messages, &link);
    // The two windows in one area as big as the main window's child area,
    // one in front at a time, as the main window shows them.
    QStackedWidget area;
    area.resize(1024, 640);
    auto* commcon = new ConnectionWindow(w, &area);
    auto* sync = new UploadWindow(w, &area);
    area.addWidget(commcon);
    area.addWidget(sync);
    g.Start();
    area.show();
    commcon->Ports->setEditText(QString::fromStdString(display.Name()));
    commcon->Connect->click();
    WaitForJob(w);
    if (!g.Connected()) state.SkipWithError("no display on the emulator's line");
    area.setCurrentWidget(sync);
    // The click's prepare step on the UI thread (the refresh rebuilds the
    // image and saves the workspace, then the image is copied for the job),
    // timed apart from the transfer.
    QElapsedTimer prepare;
    prepare.start();
    sync->Pictures->click();
    state.counters["ui_prepare_ms"] = static_cast<double>(prepare.elapsed());
    // The stall watch while the transfer runs, on the UI thread and on an
    // idle thread.
    TickWatch ui;
    ui.Start();
    IdleWatch idle;
    auto* app = static_cast<TimedApplication*>(QApplication::instance());
    app->Watching = true;
    WaitForJob(w);
    app->Watching = false;
    ui.Stop();
    ui.Log.Report(state, "ui");
    idle.Stop().Report(state, "idle_thread");
    std::fprintf(stderr, "longest event: %.1f ms (%s)\n", app->LongestMs, app->Longest.toLocal8Bit().constData());
    state.counters["ui_longest_event_ms"] = app->LongestMs;
    if (shown.empty() || shown.back().rfind(Gbk("上传完成!"), 0) != 0)
      state.SkipWithError("the window upload failed");
    // The grid shows the last range: the 256 sectors of picture data.
    if (sync->Grid->Counts()[3] != 256) state.SkipWithError("the grid does not show every sector done");
    g.Finish();
  }
}
BENCHMARK(WindowUpload)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TimedApplication application(argc, argv);
  std::string pattern = (fs::temp_directory_path() / "panelcraft-upload-window.XXXXXX").string();
  gDir = mkdtemp(pattern.data());
  PrepareHome(gDir / "home");
  const int code = panelcraft::bench::RunWithRatios(argc, argv);
  fs::remove_all(gDir);
  return code;
}
