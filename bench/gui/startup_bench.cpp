// Start to the main window shown, offline, in an empty home: panelcraft
// against a bare Qt Widgets program showing an empty main window, each run
// as a whole process on the offscreen platform.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ratio_main.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunProcess(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BaselineBareQtWindow(benchmark::State& state) {
  for (auto _ : state)
    if (RunProcess({PANELCRAFT_BARE_WINDOW}) != 0) state.SkipWithError("the bare window failed");
}
BENCHMARK(BaselineBareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// What a window that paints a little text costs above the bare window (the
// font database): the floor under any program with a Chinese user interface.
void TextWindowFloor(benchmark::State& state) {
  for (auto _ : state)
    if (RunProcess({PANELCRAFT_BARE_WINDOW, "--text"}) != 0) state.SkipWithError("the text window failed");
}
BENCHMARK(TextWindowFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void PanelcraftToMainWindow(benchmark::State& state) {
  const fs::path home = fs::temp_directory_path() / "panelcraft-startup-bench";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(home);  // an empty home every time
    state.ResumeTiming();
    if (RunProcess({PANELCRAFT_GUI, "--home", home.string(), "--quit-when-shown"}) != 0)
      state.SkipWithError("panelcraft failed");
  }
  fs::remove_all(home);
}
BENCHMARK(PanelcraftToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PANELCRAFT_SERVER");  // offline
  return panelcraft::bench::RunWithRatios(argc, argv);
}
