// Upload of 1 MB of changed sectors at 115200 baud to panelcraft-emu, whose
// line takes the time a real line takes, against the protocol's lower bound:
// every byte on the wire, both directions, at 10 bits a byte.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "app/global.h"
#include "app/link_jobs.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "device/upload.h"
#include "support/ratio_main.h"

// Declared so that posix_spawn hands the emulator this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace panelcraft;

constexpr int32_t kBaud = 115200;
constexpr uint32_t kFirstSector = 256;  // the picture data
// With the 4096-byte sectors used below, the range covers bytes 1,048,576 through 2,097,151 of the
// image.
constexpr uint32_t kSectors = 256;      // 1 MB

// Counts the bytes that cross the line.
class CountingTransport : public Transport {
 public:
  // This replaces any Received handler already set on inner. Every block is counted and then
  // passed to this object's own Received, which is looked up at call time, so it can be set after
  // construction.
  explicit CountingTransport(Transport& inner) : inner_(inner) {
    inner_.Received = [this](std::string_view block) {
      Received_ += block.size();
      if (Received) Received(block);
    };
  }
  Status Open(const std::string& name, int32_t baud) override { return inner_.Open(name, baud); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  int32_t Baud() const override { return inner_.Baud(); }
  void SetReadInterval(int32_t ms) override { inner_.SetReadInterval(ms); }
  void SendBytes(std::string_view bytes) override {
    // Bytes are counted only while the inner port is open, so sends on a closed port add nothing
    // to the wire total.
    if (inner_.IsOpen()) Sent += bytes.size();
    inner_.SendBytes(bytes);
  }
  std::vector<std::string> SystemPortNames() override { return inner_.SystemPortNames(); }
  uint64_t Sent = 0;
  uint64_t Received_ = 0;

 private:
  Transport& inner_;
};

// Ask always answers yes, so any confirmation raised while connecting or uploading goes ahead
// without a user.
class NoMessages : public UserMessages {
 public:
  void Show(const std::string&) override {}
  bool Ask(const std::string&) override { return true; }
};

// Written by Upload1MB and read by BaselineWireTime. If the baseline runs without the upload
// before it, it reports the initial 0.
double gLowerBoundSeconds = 0;

void Upload1MB(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "panelcraft-bench.XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const std::string link = (dir / "display").string();
  std::vector<std::string> words{PANELCRAFT_EMU_PATH, "--link", link, "--pace", "--firmware", "5.60"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  // Polls up to 500 times, 10 ms apart (about 5 s), for the link to appear. symlink_status also
  // counts a link whose target does not exist yet.
  for (int i = 0; i < 500 && !fs::exists(fs::symlink_status(link)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    NoMessages messages;
    Tglobal g(dir / "home", messages);
    g.Start();
    g.ProjectFile = "bench.lmx";
    QtSerialTransport serial;
    CountingTransport port(serial);
    SteadyClock clock;
    DeviceLink device(port, clock, g.ReceiveBuffer, g.ReceiveRoute);
    Connection connection(g, device);
    connection.PortText = link;
    connection.BaudChoice = kBaud;
    if (!connection.ManualConnect()) state.SkipWithError("no display on the emulator's line");
    std::mt19937 random(1);
    // Overwrites the whole range with bytes from an mt19937 seeded with 1, so each run sends the
    // same changed data.
    for (size_t a = kFirstSector * 4096; a < (kFirstSector + kSectors) * 4096; ++a)
      g.Rom.Image[a] = static_cast<uint8_t>(random());
    Upload upload(device);
    JobSink sink;
    const StopFlag stop{false};
    for (auto _ : state) {
      // The counters are reset on every iteration, so the wire total below covers only the last
      // upload.
      port.Sent = port.Received_ = 0;
      // Both the start and the count are given as sector numbers times 16: 4096 and 4096 here.
      const Upload::Report report = upload.RunRange(g.Rom, kFirstSector * 16, kSectors * 16, false, sink, stop);
      if (!report.Ok() || report.Counts.Sent != kSectors) state.SkipWithError("upload failed");
    }
    const uint64_t wire = port.Sent + port.Received_;
    // 10 bits per byte at 115200 baud. For example, 1,100,000 wire bytes give 1,100,000 × 10 /
    // 115200 ≈ 95.5 s.
    gLowerBoundSeconds = static_cast<double>(wire) * 10 / kBaud;
    state.counters["wire_bytes"] = static_cast<double>(wire);
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  fs::remove_all(dir);
}
// There is one iteration, timed on the wall clock, because the upload mostly waits on the paced
// line and not on the CPU.
BENCHMARK(Upload1MB)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The lower bound of the run above, as a time.
void BaselineWireTime(benchmark::State& state) {
  // Manual time: the iteration reports the computed lower bound instead of any time measured here.
  for (auto _ : state) state.SetIterationTime(gLowerBoundSeconds);
}
BENCHMARK(BaselineWireTime)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // the serial port needs it
  return panelcraft::bench::RunWithRatios(argc, argv);
}
