// A benchmark main that, after the usual report, prints for each benchmark
// its time as a ratio of the baseline measured in the same run. Benchmarks
// name their baseline with the prefix "Baseline". A run with several
// baselines pairs each benchmark with the baseline of its group, the second
// part of the name ("Baseline/xcb" for "Program/xcb"), else the first one.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace panelcraft::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (const auto& [name, time] : times_) {
      if (IsBaseline(name)) continue;
      const auto baseline = BaselineFor(name);
      if (baseline == times_.end() || baseline->second <= 0) continue;
      std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline->first.c_str(), time / baseline->second);
    }
  }

 private:
  using Times = std::map<std::string, double>;

  static bool IsBaseline(const std::string& name) { return name.rfind("Baseline", 0) == 0; }
  static std::string Group(const std::string& name) {
    const size_t first = name.find('/');
    if (first == std::string::npos) return {};
    return name.substr(first + 1, name.find('/', first + 1) - first - 1);
  }
  Times::const_iterator BaselineFor(const std::string& name) const {
    Times::const_iterator any = times_.end();
    for (auto it = times_.begin(); it != times_.end(); ++it) {
      if (!IsBaseline(it->first)) continue;
      if (Group(it->first) == Group(name)) return it;
      if (any == times_.end()) any = it;
    }
    return any;
  }

  Times times_;
};

inline int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace panelcraft::bench
