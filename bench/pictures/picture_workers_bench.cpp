// The picture data of 64 pictures, JPEG and GIF files of the sizes a display
// shows (full screens, half screens, buttons, animations), made on two
// workers against the same run on one, side by side in wall-clock time; and
// the same for the SD card's picture data of the JPEG files. The target is
// at most 0.6. The files of every run are compared byte for byte with those
// of the one-worker run; a difference fails the benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/job.h"
#include "pictures/picture_library.h"
#include "support/ratio_main.h"

namespace panelcraft {
namespace {

namespace fs = std::filesystem;

// A photo-like picture: smooth gradients with some noise.
Bitmap Photo(int32_t width, int32_t height, uint32_t seed) {
  Bitmap picture(width, height);
  uint32_t x = seed;
  for (int32_t row = 0; row < height; ++row)
    for (int32_t col = 0; col < width; ++col) {
      uint8_t* p = picture.At(col, row);
      x = x * 1664525u + 1013904223u;
      const int noise = static_cast<int>(x >> 28);
      p[0] = static_cast<uint8_t>((col / 8 + noise + seed) & 0xFF);
      p[1] = static_cast<uint8_t>((row / 4 + noise) & 0xFF);
      p[2] = static_cast<uint8_t>(((col + row) / 10) & 0xFF);
    }
  return picture;
}

// 32 JPEG files and 32 GIF files (a loaded GIF is the strip of its frames,
// decoded when it was loaded), alternating: about 15 MB of data.
const std::vector<PictureDataJob::Item>& Pictures() {
  static const std::vector<PictureDataJob::Item> items = [] {
    std::vector<PictureDataJob::Item> made;
    const int32_t jpegSizes[][2] = {{800, 480}, {480, 272}, {320, 240}, {272, 480}};
    const int32_t gifSizes[][2] = {{640, 120}, {240, 240}, {100, 100}, {480, 60}};
    for (uint32_t i = 0; i < 32; ++i) {
      const auto* j = jpegSizes[i % 4];
      const Bitmap photo = Photo(j[0], j[1], i);
      made.push_back({std::to_string(2 * i + 1) + ".jpg",
                      std::make_shared<const LoadedPicture>(
                          LoadedPicture{*EncodeJpeg(photo, 90), Bitmap(), j[0], j[1], {}})});
      const auto* g = gifSizes[i % 4];
      Bitmap strip = Photo(g[0], g[1], i + 100);
      made.push_back({std::to_string(2 * i + 2) + ".gif",
                      std::make_shared<const LoadedPicture>(LoadedPicture{{}, std::move(strip), g[0], g[1], {}})});
    }
    return made;
  }();
  return items;
}

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "panelcraft-bench.XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
};

std::map<PictureLibraryKind, std::string>& Reference() {
  static std::map<PictureLibraryKind, std::string> files;
  return files;
}

void Run(benchmark::State& state, PictureLibraryKind kind, int workers) {
  Folder folder;
  PictureDataJob job{kind, folder.path, {}, workers};
  for (const PictureDataJob::Item& item : Pictures())
    if (kind == PictureLibraryKind::Project || item.Picture->Strip.Width == 0) job.Items.push_back(item);
  JobSink sink;
  const StopFlag stop{false};
  uint32_t bytes = 0;
  for (auto _ : state) {
    const PictureDataReport report = GeneratePictureData(job, sink, stop);
    if (!report.Ok() || report.Messages.size() != 1) {
      state.SkipWithError("the run failed or reported a picture");
      return;
    }
    bytes = report.DataBytes;
  }
  const std::string files = ReadFileBytes(job.DataFile()) + ReadFileBytes(job.IndexFile());
  auto& reference = Reference();
  if (workers == 1) {
    reference[kind] = files;
  } else if (!reference.count(kind) || reference[kind] != files) {
    state.SkipWithError("the files differ from those of one worker");
    return;
  }
  state.counters["pictures"] = static_cast<double>(job.Items.size());
  state.counters["MB"] = bytes / 1048576.0;
}

void Baseline(benchmark::State& state, PictureLibraryKind kind) { Run(state, kind, 1); }
void TwoWorkers(benchmark::State& state, PictureLibraryKind kind) { Run(state, kind, 2); }

BENCHMARK_CAPTURE(Baseline, Project64, PictureLibraryKind::Project)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TwoWorkers, Project64, PictureLibraryKind::Project)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Baseline, SdCard32, PictureLibraryKind::SdCard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TwoWorkers, SdCard32, PictureLibraryKind::SdCard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace panelcraft

int main(int argc, char** argv) { return panelcraft::bench::RunWithRatios(argc, argv); }
