// The larger demonstration project (480 x 272) as a folder of text files
// and back, against its archive, in two pairs of groups:
//   save/open      the commands as a user runs them: SaveProject (the image
//                  rebuilt, the store saved, the archive packed) against
//                  ExportProjectFolder, OpenProject (unpacked, taken up, the
//                  image rebuilt) against ImportProjectFolder;
//   pack/unpack    the file work alone: Tmakeprjfile::Pack and Unpack against
//                  ProjectFolder::Export and Import.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/global.h"
#include "app/project.h"
#include "app/project_text.h"
#include "base/messages.h"
#include "store/project_archive.h"
#include "support/ratio_main.h"

namespace {

namespace fs = std::filesystem;
using namespace panelcraft;

// Every message is dropped and every question is answered with false, so no benchmark run stops to
// wait for a user.
class Quiet : public UserMessages {
 public:
  void Show(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

// The constructor aborts the program unless the archive both opens and exports, so every benchmark
// starts with the project loaded into g and the folder already on disk.
struct Fixture {
  fs::path dir;
  Quiet messages;
  std::unique_ptr<Tglobal> g;
  fs::path archive, folder;
  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "panelcraft-bench.XXXXXX").string();
    // mkdtemp replaces the trailing X's in the buffer it is given, which is why the pattern is
    // kept in a mutable string and its data is passed.
    dir = mkdtemp(pattern.data());
    archive = dir / "DEMOB.lmx";
    folder = dir / "DEMOB";
    fs::copy_file(fs::path(PANELCRAFT_SERVER_DIR) / "pnc/lmx/DEMOB.lmx", archive);
    g = std::make_unique<Tglobal>(dir / "home", messages);
    g->Start();
    if (!OpenProject(*g, archive) || !ExportProjectFolder(*g, folder, false)) std::abort();
  }
  ~Fixture() {
    // g is released before the folder is removed, so the global shuts down while its home under
    // dir still exists.
    g.reset();
    fs::remove_all(dir);
  }
};

// A function-local static is built on first use and destroyed at exit, so a run whose filter
// selects no benchmark never copies or opens the archive.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// A failing Status marks the benchmark as errored with the Status message instead of reporting its
// time.
void Check(benchmark::State& state, const Status& outcome) {
  if (!outcome) state.SkipWithError(outcome.Message().c_str());
}

void SaveCommand(benchmark::State& state) {
  Fixture& f = TheFixture();
  // Every benchmark works on the same fixture, so each one starts from whatever state the
  // benchmarks before it left in g, the folder and the archive.
  for (auto _ : state) Check(state, SaveProject(*f.g));
}
void ExportCommand(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, ExportProjectFolder(*f.g, f.folder, false));
}
void OpenCommand(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, OpenProject(*f.g, f.archive));
}
void ImportCommand(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, ImportProjectFolder(*f.g, f.folder, f.archive));
}
void Pack(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, Tmakeprjfile(f.g->Home).Pack(f.archive));
}
void Export(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, ProjectFolder(f.g->Home).Export(f.g->Store, f.folder, false));
}
void Unpack(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, Tmakeprjfile(f.g->Home).Unpack(f.archive));
}
void Import(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) Check(state, ProjectFolder(f.g->Home).Import(f.folder, f.archive, f.g->BaseDataFile()));
}

void Register(const char* name, void (*run)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  // Registration order is the run order, and each pair shares its second name part, so
  // RatioReporter divides, for example, "Export/save" by "Baseline/save".
  Register("Baseline/save", SaveCommand);
  Register("Export/save", ExportCommand);
  Register("Baseline/open", OpenCommand);
  Register("Import/open", ImportCommand);
  Register("Baseline/pack", Pack);
  Register("Export/pack", Export);
  Register("Baseline/unpack", Unpack);
  Register("Import/unpack", Import);
  return panelcraft::bench::RunWithRatios(argc, argv);
}
