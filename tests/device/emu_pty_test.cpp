// The link as a user meets it: panelcraft-emu on a real pseudo-terminal,
// reached through Qt Serial Port by the core and by panelcraft-cli.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/global.h"
#include "app/link_jobs.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "device/upload.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

// environ is passed to posix_spawn so the emulator runs with the test's environment.
extern char** environ;

namespace panelcraft {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The variable, when set, names the program; otherwise `fallback` is used as given.
std::string Tool(const char* variable, const char* fallback) {
  const char* path = std::getenv(variable);
  return path ? path : fallback;
}

// A running panelcraft-emu; stopped (and its flash saved) on destruction.
class Emulator {
 public:
  Emulator(const fs::path& link, std::vector<std::string> options) : link_(link) {
    std::vector<std::string> words{Tool("PANELCRAFT_EMU", "panelcraft-emu"), "--link", link.string()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv points into `words`, so those strings must stay alive and unmoved until posix_spawn
    // returns.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn does not search PATH, so argv[0] must be a path that resolves from the working
    // directory. Only standard output goes to /dev/null.
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // This waits up to 500 × 10 ms = 5 s for the link to appear. symlink_status checks the link
    // itself, not its target. The constructor returns even if the link never appears.
    for (int i = 0; i < 500 && !fs::exists(fs::symlink_status(link)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Emulator() { Stop(); }
  // Ends the emulator; its exit code (0 after a clean end), or -1.
  int Stop() {
    // pid_ is -1 before a spawn and after a stop, so a second Stop, or the destructor after one,
    // returns the saved code without signalling.
    if (pid_ <= 0) return code_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // An emulator ended by a signal rather than an exit is reported as -1.
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code_;
  }
  std::string Name() const { return link_.string(); }

 private:
  fs::path link_;
  pid_t pid_ = -1;
  int code_ = -1;
};

using Result = test::CliResult;  // out: standard output and standard error together

// The program's side of a link to `portName`: its own home, an open project,
// the Qt serial port and the real clock.
struct Host {
  // Members are built in declaration order: g uses home and messages, device uses port, clock and
  // g's buffers, and link uses g and device. Each Host has its own home, so the detection test can
  // run several at once.
  explicit Host(const std::string& portName) {
    g.ProjectFile = "demo.lmx";
    link.PortText = portName;
  }
  TempDir home;
  test::RecordingMessages messages;
  Tglobal g{home.path(), messages};
  QtSerialTransport port;
  SteadyClock clock;
  DeviceLink device{port, clock, g.ReceiveBuffer, g.ReceiveRoute};
  Connection link{g, device};
};

class PtyTest : public ::testing::Test {
 protected:
  TempDir dir;
  // panelcraft-cli on the test's home, or on `home`.
  Result Cli(const std::string& args, const std::string& env = "", const fs::path& home = {}) {
    // `env` precedes the program as shell assignments such as PANELCRAFT_EXTRA_PORTS; an empty
    // `home` means the test's dir/home.
    return test::RunTogether(env + " " + Tool("PANELCRAFT_CLI", "panelcraft-cli") + " --home '" +
                             (home.empty() ? dir / "home" : home).string() + "' " + args);
  }
  static bool Has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }
  // The image the workspace builds, for a display of `memory` MB.
  std::string Image(int memory, const fs::path& home) {
    // Given a home, the image is built inside it, so threads with homes of their own never share
    // image.bin.
    const fs::path file = (home.empty() ? dir.path() : home) / "image.bin";
    EXPECT_EQ(Cli("rom build --memory " + std::to_string(memory) + " -o '" + file.string() + "'", "", home).code, 0);
    return test::ReadFile(file);
  }
  // Whether the saved flash equals the image over sectors 1 up to the end of
  // the memory, apart from the build stamp, which every build renews.
  ::testing::AssertionResult FlashMatches(const fs::path& flashFile, int memory, const fs::path& home = {}) {
    std::string flash = test::ReadFile(flashFile);
    std::string image = Image(memory, home);
    // The saved flash must be exactly `memory` MiB; for 2 that is 2 × 1048576 = 2097152 bytes.
    if (flash.size() != static_cast<size_t>(memory) * 1048576)
      return ::testing::AssertionFailure() << "flash size " << flash.size();
    // resize cuts a longer image, or pads a shorter one with zero bytes, to the flash size.
    image.resize(flash.size());
    // The four build-stamp bytes are copied from the image into the flash so they never count as a
    // difference. The comparison then starts at 4096, past sector 0.
    for (uint32_t a = Trom::BuildStamp; a < Trom::BuildStamp + 4; ++a) flash[a] = image[a];
    for (size_t a = 4096; a < flash.size(); ++a)
      if (flash[a] != image[a]) return ::testing::AssertionFailure() << "differs at " << a;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PtyTest, DetectionAtEveryRateSwitchesTo115200) {
  // One emulator per supported rate, each on its own link, all running at once.
  const auto& rates = DeviceLink::BaudRates;
  std::vector<std::unique_ptr<Emulator>> emulators;
  for (int32_t rate : rates)
    emulators.push_back(std::make_unique<Emulator>(dir / ("d" + std::to_string(rate)),
                                                   std::vector<std::string>{"--baud", std::to_string(rate)}));
  // found[i] stays 0 when connecting fails, takes the port's rate on success, and becomes -1 when
  // the display then gives no answer. Each thread writes only its own element.
  std::vector<int32_t> found(rates.size(), 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < rates.size(); ++i) {
    threads.emplace_back([&, i] {
      Host host(emulators[i]->Name());
      // The chosen rate equals the display's, and the expectation below is that the link then runs
      // at 115200.
      host.link.BaudChoice = rates[i];
      if (host.link.ManualConnect() && host.g.Connected()) found[i] = host.port.Baud();
      // The display answers at the new rate.
      std::optional<DeviceFacts> facts;
      std::vector<std::string> shown;
      if (found[i] && !host.device.QueryDevice(false, host.link.Sink, facts, shown)) found[i] = -1;
    });
  }
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < rates.size(); ++i) EXPECT_EQ(found[i], 115200) << "display at " << rates[i];
}

TEST_F(PtyTest, SearchOverAMixOfPortsAndTheFirmwareRefusal) {
  ASSERT_EQ(Cli("project new Demo").code, 0);
  Emulator display(dir / "display", {"--baud", "38400", "--size", "800x480", "--memory", "4"});
  // PANELCRAFT_EXTRA_PORTS holds a colon-separated list: here a path that does not exist, followed
  // by the display's link.
  const std::string ports = "PANELCRAFT_EXTRA_PORTS='" + (dir / "absent").string() + ":" + display.Name() + "'";
  Result r = Cli("ports", ports);
  EXPECT_TRUE(Has(r, display.Name() + "\n")) << r.out;

  r = Cli("connect --auto --keep-rate --verbose", ports);
  ASSERT_EQ(r.code, 0) << r.out;
  // The verbose log must show the absent port tried at 2400 and failing, then the display tried at
  // 19200 with no answer to ;INF; before it is found at 38400.
  EXPECT_TRUE(Has(r, "测试" + (dir / "absent").string() + " @ 2400\n" + (dir / "absent").string() + "连接不上!\n"));
  EXPECT_TRUE(Has(r, "测试" + display.Name() + " @ 19200\n发送:;INF;\n\n测试" + display.Name() + " @ 38400\n"));
  EXPECT_TRUE(Has(r, "发现串口屏!"));
  // With --keep-rate, no USET statement is sent and the port stays at the display's 38400.
  EXPECT_FALSE(Has(r, "USET"));
  EXPECT_TRUE(Has(r, "port: " + display.Name() + " at 38400 baud"));
  EXPECT_TRUE(Has(r, "screen: 800 x 480\nmemory: 4 MB\nfirmware: 5.55 (555)"));

  Emulator old(dir / "old", {"--firmware", "5.49"});
  r = Cli("connect --port " + old.Name());
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Has(r, "您当前连接的设备是5.49;请按照说明书进行升级后再使用新版Panelcraft);"));
  EXPECT_TRUE(Has(r, "未发现该串口连接有Lumetra串口屏!"));

  r = Cli("connect --port " + (dir / "absent").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Has(r, "打开串口出错\r\n此串口不存在或被占用"));
}

TEST_F(PtyTest, SendAndLineTest) {
  ASSERT_EQ(Cli("project new Demo").code, 0);
  Emulator display(dir / "display", {"--baud", "9600"});
  Result r = Cli("send --port " + display.Name() + " --baud 9600 \"CLS(0);SEND('pong');\"");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(Has(r, "send:CLS(0);SEND('pong');\r#13#10\npong\n")) << r.out;

  r = Cli("send --port " + display.Name() + " --tool touch-calibration");
  EXPECT_TRUE(Has(r, "send:TPST(480,272);\r#13#10\n")) << r.out;

  // linetest runs at 115200 and then at 9600; only the rate the display now uses gets the
  // confirming message.
  r = Cli("linetest --port " + display.Name() + " --baud 115200");  // the display has switched
  EXPECT_TRUE(Has(r, "如果您看到此信息表示TTL线的RX端与串口屏的TX端线路正常,串口屏连接正常!")) << r.out;
  r = Cli("linetest --port " + display.Name() + " --baud 9600");
  EXPECT_FALSE(Has(r, "串口屏连接正常!"));
}

TEST_F(PtyTest, SdRomDataTakesTheMemorySizeFromTheDisplay) {
  ASSERT_EQ(Cli("project new Demo").code, 0);
  Result r = Cli("sd rom");  // no display on the first port
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(Has(r, "需要先连接串口屏,才能生成!")) << r.out;
  Emulator display(dir / "display", {"--memory", "4"});
  r = Cli("sd rom --port " + display.Name());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(Has(r, "memory: 4 MB\n")) << r.out;
  // The SD image takes the 4 MB the display reported: 4 × 1048576 = 4194304 bytes.
  EXPECT_EQ(fs::file_size(dir / "home/sd/rom.sbin"), 4u * 1048576);
}

TEST_F(PtyTest, TheDisplayDrawsWhatTheSimulatorDrawsOnceItHoldsTheImage) {
  ASSERT_EQ(Cli("project new Demo").code, 0);
  const fs::path screen = dir / "screen.png";
  const fs::path reference = dir / "reference.png";
  // The emulator writes its screen to `screen`, which after the statements must equal, byte for
  // byte, the PNG the simulator renders for the same size and statements.
  Emulator display(dir / "display", {"--size", "320x240", "--screen", screen.string()});
  ASSERT_EQ(Cli("upload --port " + display.Name()).code, 0);
  const std::string statements = "CLS(0);DS16(10,10,'Panel 你好',15);BOX(0,0,100,50,2);";
  Result r = Cli("send --port " + display.Name() + " \"" + statements + "\"");
  ASSERT_EQ(r.code, 0) << r.out;
  ASSERT_EQ(Cli("run --size 320x240 -o '" + reference.string() + "' \"" + statements + "\"").code, 0);
  const std::string drawn = test::ReadFile(screen);
  // A size above 100 bytes keeps an empty screen file from passing against an equally empty
  // reference.
  EXPECT_GT(drawn.size(), 100u);
  EXPECT_TRUE(drawn == test::ReadFile(reference)) << "the display's screen differs from the simulator's";
}

TEST_F(PtyTest, UploadsOnlyWhatChangedAndLeavesTheFlashEqualToTheImage) {
  ASSERT_EQ(Cli("project new Demo").code, 0);
  ASSERT_EQ(Cli("store put pgcn0 'CLS(0);DS16(0,0,\"hello\",15);'").code, 0);
  // 100000 bytes span 25 sectors of 4096 bytes (24.4 rounded up), the count the upload erases once
  // the file is removed.
  test::WriteFile(dir / "home/temp/pic.sbin", std::string(100000, 'p'));
  const fs::path flash = dir / "flash.bin";
  {
    Emulator display(dir / "display", {"--memory", "2", "--firmware", "5.60", "--flash", flash.string()});
    Result r = Cli("upload --verbose --port " + display.Name());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "Send:;RCPG(1,511);\n"));
    EXPECT_TRUE(Has(r, "上传完成! 您修改了串口屏的内存分区配置"));

    ASSERT_EQ(Cli("store put pgcn9 'CLS(1);'").code, 0);
    // After changing only pgcn9, a pages upload must send one sector and skip the other 31.
    r = Cli("upload --pages --port " + display.Name());
    ASSERT_EQ(r.code, 0) << r.out;
    // Without --verbose: the facts and the summary, not the protocol log.
    EXPECT_TRUE(Has(r, "memory: 2 MB\n")) << r.out;
    EXPECT_FALSE(Has(r, "RCPG")) << r.out;
    EXPECT_TRUE(Has(r, "sectors: 1 sent, 0 erased, 31 skipped of 32")) << r.out;

    // Pictures gone: their sectors are erased, not sent.
    fs::remove(dir / "home/temp/pic.sbin");
    r = Cli("upload --verbose --port " + display.Name());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "Send:;EMEM(256);"));
    EXPECT_TRUE(Has(r, " 25 erased,")) << r.out;
    // Stopping inside the block saves the flash before FlashMatches reads the file, and a clean
    // end must give code 0.
    EXPECT_EQ(display.Stop(), 0);
  }
  EXPECT_TRUE(FlashMatches(flash, 2));
}

TEST_F(PtyTest, StopFromAnotherThreadEndsARunningUpload) {
  Emulator display(dir / "display", {"--pace", "--memory", "2"});
  Host host(display.Name());
  Tglobal& g = host.g;
  ASSERT_TRUE(host.link.ManualConnect());
  uint32_t x = 1;
  // The bytes from 0x100000 to 0x140000 (256 KiB, or 64 sectors of 4096) are filled with the top
  // byte of x = x × 1664525 + 1013904223 modulo 2^32.
  for (size_t a = 0x100000; a < 0x140000; ++a)
    g.Rom.Image[a] = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  Upload upload(host.device);
  JobSink sink;
  StopFlag stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // 64 sectors: about 24 s on a paced line.
  const Upload::Report report = upload.RunRange(g.Rom, 0x1000, 0x400, false, sink, stop);
  const auto took = std::chrono::steady_clock::now() - start;
  stopper.join();
  EXPECT_FALSE(report.Ok());
  EXPECT_LT(report.Counts.Sent, 10u);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_TRUE(report.Messages.empty());
  // The stop ends only the upload; the connection stays up.
  EXPECT_EQ(g.LinkState, LinkState::Connected);
}

TEST_F(PtyTest, FaultsEndOrSlowTheUploadAndALaterUploadMends) {
  // firstCompletes is the faulty upload's expected outcome, and `says` is text its output must
  // contain. An empty `says` is found in any output, so it checks nothing.
  struct Case {
    const char* faults;
    bool firstCompletes;
    const char* says;
  } cases[] = {
      {"okok=0.2,max=4,seed=3", true, ""},
      {"corrupt=1,max=2,seed=5", true, ""},  // written wrong, found by the next upload's check values
      {"lost=1,max=1", false, "您的串口无法收到回复数据"},
      {"stall=1:1500,max=1", false, "您的串口无法收到回复数据"},
      {"hangup=3", false, "您的串口无法收到回复数据"},
  };
  // Each case on a home, a display and a flash of its own, all at once.
  std::vector<std::thread> runs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each thread takes i by value and works in its own home, flash file and link path, so the
    // five runs share no files.
    runs.emplace_back([&, i] {
      const Case& c = cases[i];
      SCOPED_TRACE(c.faults);
      const fs::path home = dir / ("home" + std::to_string(i));
      const fs::path flash = dir / ("flash" + std::to_string(i));
      const fs::path line = dir / ("display" + std::to_string(i));
      ASSERT_EQ(Cli("project new Demo", "", home).code, 0);
      test::WriteFile(home / "temp/pic.sbin", std::string(60000, 'q'));
      {
        Emulator display(line,
                         {"--memory", "2", "--firmware", "5.60", "--flash", flash.string(), "--faults", c.faults});
        Result r = Cli("upload --port " + display.Name(), "", home);
        EXPECT_EQ(r.code, c.firstCompletes ? 0 : 1) << r.out;
        EXPECT_TRUE(Has(r, c.says)) << r.out;
        // The faulty emulator is stopped, saving its flash, before a second one reopens the same
        // link path and flash file.
        display.Stop();
      }
      Emulator display(line, {"--memory", "2", "--firmware", "5.60", "--flash", flash.string()});
      // This fault-free upload must leave the flash equal to the image, whatever the first upload
      // left behind.
      Result r = Cli("upload --port " + display.Name(), "", home);
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_EQ(display.Stop(), 0);
      EXPECT_TRUE(FlashMatches(flash, 2, home));
    });
  }
  for (std::thread& run : runs) run.join();
}

}  // namespace
}  // namespace panelcraft
