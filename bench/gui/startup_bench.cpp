// Start to the main window shown, offline, in an empty home: panelcraft
// against a bare Qt Widgets program showing an empty main window, each a
// whole process on the offscreen platform, timed from its start to its
// "shown" line.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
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

void TimeStarts(benchmark::State& state, std::vector<std::string> words, const std::function<void()>& before = {}) {
  for (auto _ : state) {
    if (before) before();
    const double seconds = SecondsUntilShown(words);
    if (seconds < 0) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BaselineBareQtWindow(benchmark::State& state) { TimeStarts(state, {PANELCRAFT_BARE_WINDOW}); }
BENCHMARK(BaselineBareQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// What a window that paints a little text costs above the bare window (the
// font database): the floor under any program with a Chinese user interface.
void TextWindowFloor(benchmark::State& state) { TimeStarts(state, {PANELCRAFT_BARE_WINDOW, "--text"}); }
BENCHMARK(TextWindowFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

void PanelcraftToMainWindow(benchmark::State& state) {
  const fs::path home = fs::temp_directory_path() / "panelcraft-startup-bench";
  TimeStarts(state, {PANELCRAFT_GUI, "--home", home.string(), "--quit-when-shown"},
             [&home] { fs::remove_all(home); });  // an empty home every time
  fs::remove_all(home);
}
BENCHMARK(PanelcraftToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PANELCRAFT_SERVER");  // offline
  return panelcraft::bench::RunWithRatios(argc, argv);
}
