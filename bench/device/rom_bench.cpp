// BuildImage of a project with 2 MB of pictures, the small font and a GB2312
// 24-dot full font, against filling 16 MB and reading the same file bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "flash/rom.h"
#include "store/hash_table.h"
#include "support/ratio_main.h"

namespace {

namespace fs = std::filesystem;

// A scratch project shared by both benchmarks: the constructor writes every listed file into
// home/temp and fills the store that BuildImage reads, and the destructor deletes the whole
// folder.
struct Project {
  fs::path home;
  // The name and byte size of each file; the baseline reads these same files in this order, so any
  // change here changes both sides.
  std::vector<std::pair<std::string, size_t>> files = {
      {"pic.sbin", 2 * 1048576}, {"pic.idx", 4096}, {"mini.idx", 8192}, {"mini.sbin", 300000}, {"hz24.sbin", 588816}};
  panelcraft::THashTable store;

  Project() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable string
    // passed through data().
    std::string pattern = (fs::temp_directory_path() / "panelcraft-bench.XXXXXX").string();
    home = mkdtemp(pattern.data());
    fs::create_directories(home / "temp");
    uint32_t x = 1;
    for (const auto& [name, size] : files) {
      std::string bytes(size, 0);
      // A linear congruential step from a fixed seed, keeping the top byte, so every run writes
      // identical bytes.
      for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
      std::ofstream(home / "temp" / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    }
    store.Folder = home / "temp";
    store.PutInt("hz24bf", 1);
    for (int n = 0; n < 128; ++n) store.Put("pgcn" + std::to_string(n), "CLS(0);DS24(10,10,'page',15);BOX(0,0,100,100,1);");
  }
  ~Project() { fs::remove_all(home); }
};

// A function-local static is built on the first call, so the files are written once and reused by
// the other benchmark.
Project& TheProject() {
  static Project project;
  return project;
}

void BaselineFillAndRead(benchmark::State& state) {
  Project& p = TheProject();
  std::vector<uint8_t> image(panelcraft::Trom::ImageSize);
  for (auto _ : state) {
    // The whole image is refilled on every iteration, so the baseline pays for the fill as well as
    // the reads.
    std::memset(image.data(), 0xFF, image.size());
    // The files are placed back to back from 1 MB: they total 2,998,256 bytes, so the last one
    // ends at byte 4,046,832.
    size_t at = 0x100000;
    for (const auto& [name, size] : p.files) {
      // read may return fewer bytes than asked for, so the next line repeats it until the file's
      // size is reached or read returns 0 or -1.
      const int fd = ::open((p.home / "temp" / name).c_str(), O_RDONLY);
      size_t done = 0;
      ssize_t n;
      while (done < size && (n = ::read(fd, image.data() + at + done, size - done)) > 0) done += static_cast<size_t>(n);
      ::close(fd);
      at += size;
    }
    // Keeps the compiler from dropping the fill and the reads, since the image is never otherwise
    // used.
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BaselineFillAndRead)->Unit(benchmark::kMillisecond);

void BuildImage(benchmark::State& state) {
  Project& p = TheProject();
  panelcraft::Trom rom;
  rom.Workspace = p.home / "temp";
  panelcraft::Trom::BuildInput input;
  input.BaseData = p.home / "default.bin";
  input.Store = &p.store;
  for (auto _ : state) {
    const auto report = rom.BuildImage(input);
    // A failed build marks the benchmark skipped but does not stop the loop.
    if (!report.Ok()) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(rom.Image.data());
  }
}
BENCHMARK(BuildImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return panelcraft::bench::RunWithRatios(argc, argv); }
