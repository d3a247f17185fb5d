// Writing and verifying 256 MB of card data on an image file (the card job:
// direct writes in large blocks, each read back from the medium and compared)
// against dd writing the same bytes with direct I/O and reading them back
// with direct I/O. The image lies beside this program (a disk, not tmpfs:
// direct I/O needs one); $PANELCRAFT_BENCH_DIR chooses another folder.
#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/job.h"
#include "base/platform.h"
#include "sdcard/card_writer.h"
#include "support/ratio_main.h"

namespace {

namespace fs = std::filesystem;
using namespace panelcraft;

constexpr size_t kDataBytes = 256u << 20;

struct Fixture {
  fs::path dir, sd, image;
  Fixture() {
    const char* chosen = std::getenv("PANELCRAFT_BENCH_DIR");
    dir = (chosen ? fs::path(chosen) : ProgramFolder()) / "sd-bench";
    struct statfs fsInfo {};
    fs::create_directories(dir);
    if (::statfs(dir.c_str(), &fsInfo) == 0 && fsInfo.f_type == TMPFS_MAGIC) {
      std::fprintf(stderr, "%s is on tmpfs, which has no direct I/O: set PANELCRAFT_BENCH_DIR to a disk folder\n",
                   dir.c_str());
      std::exit(1);
    }
    sd = dir / "sd";
    image = dir / "card.img";
    fs::create_directories(sd);
    // Picture data of 256 MB that varies from sector to sector.
    std::string data(kDataBytes, '\0');
    uint32_t x = 1;
    for (size_t i = 0; i < data.size(); i += 4) {
      x = x * 1664525u + 1013904223u;
      std::memcpy(&data[i], &x, 4);
    }
    std::ofstream(sd / "pic.sbin", std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    // The card, written once in full so that neither side pays for allocation.
    std::ofstream(image, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    std::ofstream(image, std::ios::binary | std::ios::app).write(data.data(), 1 << 20);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void BaselineDdDirect(benchmark::State& state) {
  const Fixture& f = Files();
  const std::string write = "dd if='" + (f.sd / "pic.sbin").string() + "' of='" + f.image.string() +
                            "' bs=4M oflag=direct conv=notrunc,fdatasync status=none";
  const std::string read = "dd if='" + f.image.string() + "' of=/dev/null bs=4M count=64 iflag=direct status=none";
  for (auto _ : state) {
    if (std::system(write.c_str()) != 0 || std::system(read.c_str()) != 0) state.SkipWithError("dd failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataBytes));
}

void CardWriteAndVerify(benchmark::State& state) {
  const Fixture& f = Files();
  const CardJob job = PlanCardWrite(f.sd, 0, false, 0);
  for (auto _ : state) {
    auto device = OpenImageFile(f.image, true);
    if (!device) {
      state.SkipWithError(device.Message().c_str());
      break;
    }
    JobSink sink;
    const StopFlag stop{false};
    const CardReport report = RunCardJob(job, **device, sink, stop);
    if (!report.Ok()) state.SkipWithError(report.Reason.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataBytes));
}

BENCHMARK(BaselineDdDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(CardWriteAndVerify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

}  // namespace

int main(int argc, char** argv) { return panelcraft::bench::RunWithRatios(argc, argv); }
