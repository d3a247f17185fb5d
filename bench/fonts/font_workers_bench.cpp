// The font run on two workers against the same run on one: a run making the
// 16-dot GBK full font and one making the 24-dot GB2312 full font (each with
// the small fonts every run makes), measured side by side in wall-clock
// time. The target is at most 0.6. The files of every run are compared
// byte for byte with those of the one-worker run; a difference fails the
// benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/files.h"
#include "base/job.h"
#include "fonts/font_run.h"
#include "support/ratio_main.h"

namespace panelcraft {
namespace {

namespace fs = std::filesystem;

enum class Full { Gbk16, Gb2312Of24 };

const char* const kFiles[] = {"mini.sbin", "mini.idx", "hz16.sbin", "hz24.sbin"};

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "panelcraft-bench.XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
};

FontRunInput InputFor(Full full, const fs::path& workspace, int workers) {
  FontRunInput input;
  const std::string song = "\xCB\xCE\xCC\xE5";  // 宋体
  const int32_t sizes[] = {24, 32, 48, 64};
  for (size_t i = 0; i < input.Ascii.size(); ++i) {
    input.Ascii[i].DotSize = input.Chinese[i].DotSize = sizes[i];
    input.Ascii[i].Face = input.Chinese[i].Face = song;
  }
  input.Gbk16 = full == Full::Gbk16;
  if (full == Full::Gb2312Of24) input.Chinese[0].Choice = 1;
  input.Workspace = workspace;
  input.Workers = workers;
  return input;
}

// The files of the one-worker run of each font, to compare the others with.
std::map<Full, std::map<std::string, std::string>>& Reference() {
  static std::map<Full, std::map<std::string, std::string>> files;
  return files;
}

void Run(benchmark::State& state, Full full, int workers) {
  Folder folder;
  const FontRunInput input = InputFor(full, folder.path, workers);
  JobSink sink;
  const StopFlag stop{false};
  for (auto _ : state) {
    const FontRunReport report = RunFontJob(input, sink, stop);
    if (!report.Ok()) {
      state.SkipWithError(report.Reason.c_str());
      return;
    }
  }
  std::map<std::string, std::string> files;
  for (const char* name : kFiles)
    if (fs::exists(folder.path / name)) files[name] = ReadFileBytes(folder.path / name);
  auto& reference = Reference();
  if (workers == 1) {
    reference[full] = files;
  } else if (!reference.count(full) || reference[full] != files) {
    state.SkipWithError("the files differ from those of one worker");
    return;
  }
  state.counters["workers"] = workers;
}

void Baseline(benchmark::State& state, Full full) { Run(state, full, 1); }
void TwoWorkers(benchmark::State& state, Full full) { Run(state, full, 2); }

BENCHMARK_CAPTURE(Baseline, Gbk16, Full::Gbk16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TwoWorkers, Gbk16, Full::Gbk16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Baseline, Gb2312_24, Full::Gb2312Of24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TwoWorkers, Gb2312_24, Full::Gb2312Of24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace panelcraft

int main(int argc, char** argv) { return panelcraft::bench::RunWithRatios(argc, argv); }
