// Start to the main window shown, offline, in an empty home: panelcraft
// against a bare Qt Widgets program showing an empty main window, each a
// whole process timed from its start to its "shown" line. On the offscreen
// platform, and on X11 (the xcb platform users start it on) when Xvfb is at
// hand: the bench starts its own server on a free display.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ratio_main.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts a program and times it up to the line "shown" on its standard
// output (its window is shown); the end of the process is not timed.
// Negative when it failed or never said it.
double SecondsUntilShown(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string said;
  double seconds = -1;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<size_t>(n));
    if (seconds < 0 && said.find("shown\n") != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// An X server of the bench's own, on the first free display from :90.
class XServer {
 public:
  XServer() {
    for (int n = 90; n < 110 && pid_ < 0; ++n) {
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      std::vector<std::string> words{"Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten",
                                     "tcp"};
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (spawned != 0) return;  // no Xvfb here
      for (int i = 0; i < 300 && !fs::exists(socket); ++i) usleep(10000);
      if (!fs::exists(socket)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        continue;
      }
      pid_ = pid;
      display_ = ":" + std::to_string(n);
    }
  }
  ~XServer() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The three programs started in turn, round after round (the order turning
// each round), so that a machine whose load drifts weighs on all three alike;
// the medians and their ratios are the result.
//  - the baseline: a bare Qt Widgets program showing an empty main window;
//  - the text floor: the same window with one Chinese menu and label painted,
//    what any window with text pays for the font database;
//  - panelcraft to its main window, offline, in an empty home.
void StartupRounds(benchmark::State& state, const std::string& platform) {
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  const fs::path home = fs::temp_directory_path() / "panelcraft-startup-bench";
  const std::vector<std::vector<std::string>> programs = {
      {PANELCRAFT_BARE_WINDOW},
      {PANELCRAFT_BARE_WINDOW, "--text"},
      {PANELCRAFT_GUI, "--home", home.string(), "--quit-when-shown"}};
  const int rounds = static_cast<int>(state.range(0));
  std::vector<std::vector<double>> times(programs.size());
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round)
      for (size_t k = 0; k < programs.size(); ++k) {
        const size_t which = (k + static_cast<size_t>(round)) % programs.size();
        fs::remove_all(home);  // an empty home every time
        const double seconds = SecondsUntilShown(programs[which]);
        if (seconds < 0) {
          state.SkipWithError("a program failed");
          return;
        }
        times[which].push_back(seconds * 1e3);
      }
  }
  fs::remove_all(home);
  const double bare = Median(times[0]), text = Median(times[1]), panelcraft = Median(times[2]);
  state.counters["bare_ms"] = bare;
  state.counters["text_floor_ms"] = text;
  state.counters["panelcraft_ms"] = panelcraft;
  std::printf("ratio %s: panelcraft / bare window = %.2f, text floor / bare window = %.2f, "
              "panelcraft / text floor = %.2f (medians of %d rounds: %.1f, %.1f, %.1f ms)\n",
              platform.c_str(), panelcraft / bare, text / bare, panelcraft / text, rounds, panelcraft, bare, text);
}

void Register(const std::string& platform) {
  benchmark::RegisterBenchmark(("StartupRounds/" + platform).c_str(),
                               [platform](benchmark::State& state) { StartupRounds(state, platform); })
      ->Arg(100)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  unsetenv("PANELCRAFT_SERVER");  // offline
  unsetenv("WAYLAND_DISPLAY");
  Register("offscreen");
  XServer x;
  if (!x.Display().empty()) {
    setenv("DISPLAY", x.Display().c_str(), 1);
    Register("xcb");
  } else {
    std::fprintf(stderr, "no Xvfb: the X11 start-up is not measured\n");
  }
  return panelcraft::bench::RunWithRatios(argc, argv);
}
