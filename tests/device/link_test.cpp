// Device detection over a scripted link: the information reply and version
// check, the query's quiet period, the automatic search, the manual
// connection, the switch to 115200 and the line test.
#include <gtest/gtest.h>

#include "app/global.h"
#include "app/link_jobs.h"
#include "base/text.h"
#include "device/device_info.h"
#include "device/device_link.h"
#include "scripted_link.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ScriptedLink;

// The last field of the reply sets MemorySize, and replies without a usable one keep 8. The serial
// keeps at most 14 characters, and "V5.55" gives the text "5.55" and the number 555.
TEST(DeviceInfo, RepliesFillTheDeviceFacts) {
  struct Case {
    const char* reply;
    const char* serial;
    int width, height;
    const char* firmware;
    int version, memory;
  } cases[] = {
      {"SN:ABCDEFGHIJKLMN TP:R LCD480X272 BL:100 V5.55 SD:0 EF4016\r\n", "ABCDEFGHIJKLMN", 480, 272, "5.55", 555, 8},
      {"SN:ABCDEFGHIJKLMN TP:R LCD480X272 BL:100 V5.49 SD:0 ABC17\r\n", "ABCDEFGHIJKLMN", 480, 272, "5.49", 549, 16},
      {"SN:ABCDEFGHIJKLMNOPQ a XYZ800X480 b V6.02 c EF4014\r\n", "ABCDEFGHIJKLMN", 800, 480, "6.02", 602, 2},
      {"SN:ABCDEFGHIJKLMN a XYZ320X240 b V5.60 c EF4041\n", "ABCDEFGHIJKLMN", 320, 240, "5.60", 560, 2},
      {"SN:ABCDEFGHIJKLMN a XYZ320X240 b V5.60 c EF4015\r", "ABCDEFGHIJKLMN", 320, 240, "5.60", 560, 4},
      // Truncated or lying replies: whatever is missing reads as empty.
      {"SN:SHORT\r\n", "SHORT", 0, 0, "", 0, 8},
      {"SN", "", 0, 0, "", 0, 8},
      {"SN:X a LCDabcXdef b V c 99\r\n", "X", 0, 0, "", 0, 8},
      {"SN:X  LCD480X272\r\n", "X", 480, 272, "", 0, 8},  // two spaces: an empty T2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Trom rom;
    ParseDeviceInfo(c.reply, rom);
    EXPECT_EQ(rom.SerialNumber, c.serial);
    EXPECT_EQ(rom.ScreenWidth, c.width);
    EXPECT_EQ(rom.ScreenHeight, c.height);
    EXPECT_EQ(rom.FirmwareText, c.firmware);
    EXPECT_EQ(rom.FirmwareVersion, c.version);
    EXPECT_EQ(rom.MemorySize, c.memory);
  }
}

// The last character is dropped before comparing with 5.5, so "5.55" and "5.50" both count as
// equal (2). "5.5" reads as "5." and is below (1), and empty or non-numeric text also gives 1.
TEST(DeviceInfo, VersionComparisonNeverReadsTheLastCharacter) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {{"5.55", 2},   {"5.50", 2}, {"5.49", 1}, {"5.5", 1},  {"6.02", 3},         {"5.60", 3},
               {"12.345", 3}, {"", 1},     {"5", 1},    {"x.yz", 1}, {"99999999999.9", 3}};
  for (const Case& c : cases) EXPECT_EQ(CompareVersion(c.text, 5, 5), c.result) << c.text;
}

// The one ScriptedLink serves DeviceLink as both transport and clock, so waits cost no real time.
// DeviceLink writes into g's receive buffer and follows g's receive route, and Connection drives
// the user-facing steps through it.
class LinkTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so home and messages exist before g, and port exists
  // before device and link; reordering the fields would pass unbuilt objects to constructors.
  LinkTest() : g(home.path(), messages), device(port, port, g.ReceiveBuffer, g.ReceiveRoute), link(g, device) {
    g.Start();
    g.ProjectFile = "demo.lmx";  // the connection window exists only with a project
  }

  // The tests pass 1 and compare only what follows it; first must not exceed the log's length.
  std::vector<std::string> LogFrom(size_t first) const {
    const std::vector<std::string> log = link.LogLines();
    return std::vector<std::string>(log.begin() + static_cast<long>(first), log.end());
  }
  // Facts are applied to g.Rom only when the reply yielded them, so a reply like "OK" still counts
  // as found but leaves the Rom as it was.
  bool Query(bool patient) {
    std::optional<DeviceFacts> facts;
    std::vector<std::string> shown;
    const bool found = device.QueryDevice(patient, link.Sink, facts, shown);
    if (facts) ApplyDeviceFacts(*facts, g.Rom);
    return found;
  }

  test::TempDir home;
  test::RecordingMessages messages;
  Tglobal g;
  ScriptedLink port;
  DeviceLink device;
  Connection link;
  StopFlag stop{false};
};

// Pieces arrive at 100, 350 and 600 ms: each gap of 250 ms is under 300, so reading goes on, and
// the last piece plus 300 quiet ms puts the clock at 900 or more.
TEST_F(LinkTest, QueryWaitsForAQuietPeriod) {
  port.Openable = {"COM1"};
  ASSERT_TRUE(port.Open("COM1", 115200));
  // A reply in pieces 250 ms apart is read whole, until 300 ms pass quietly.
  port.Respond = [&](const std::string&) {
    port.ReplyAfter(100, "SN:ABCDEFGHIJKLMN TP:R ");
    port.ReplyAfter(350, "LCD480X272 BL:100 V5.55 ");
    port.ReplyAfter(600, "SD:0 EF4017\r\n");
  };
  EXPECT_TRUE(Query(false));
  EXPECT_EQ(port.Texts(), std::vector<std::string>{";INF;\r"});
  EXPECT_GE(port.Now, 900);
  // The trailing "EF4017" gives 16, as "ABC17" does in the parsing cases.
  EXPECT_EQ(g.Rom.MemorySize, 16);
  EXPECT_EQ(LogFrom(1), (std::vector<std::string>{Gbk("发送:;INF;\r"),
                                                  "SN:ABCDEFGHIJKLMN TP:R LCD480X272 BL:100 V5.55 SD:0 EF4017\r\n"}));
  // The query takes what it read out of the shared buffer, so nothing is left for later steps.
  EXPECT_TRUE(g.ReceiveBuffer.Empty());

  // "OK" is a display too; the facts stay as they were.
  port.Respond = [&](const std::string&) { port.ReplyAfter(1000, "OK\r\n"); };
  // Only the patient query waits long enough for the reply that arrives after 1000 ms.
  EXPECT_TRUE(Query(true));
  EXPECT_EQ(g.Rom.MemorySize, 16);
  port.Respond = [&](const std::string&) { port.ReplyAfter(10, "ERR\r\n"); };
  // An "ERR" reply and no reply at all both count as no display.
  EXPECT_FALSE(Query(true));
  port.Respond = nullptr;
  EXPECT_FALSE(Query(true));
}

TEST_F(LinkTest, ALineThatNeverFallsQuietEndsTheQuery) {
  port.Openable = {"COM1"};
  ASSERT_TRUE(port.Open("COM1", 115200));
  // Noise every 100 ms for far longer than any reply takes.
  port.Respond = [&](const std::string&) {
    // Bytes every 100 ms for 500 s never leave a 300 ms gap, so only the cap on quiet periods ends
    // the wait.
    for (int i = 1; i <= 5000; ++i) port.ReplyAfter(100 * i, "\xFE\x01noise");
  };
  EXPECT_FALSE(Query(false));
  // The cap bounds how far the scripted clock may have moved.
  EXPECT_LE(port.Now, MaxQuietPeriods * DeviceLink::QuickPeriodMs);
  EXPECT_TRUE(g.ReceiveBuffer.Empty());
}

// The display model reports 5.49, below 5.5, so the version message comes first and the not-found
// message follows it.
TEST_F(LinkTest, OldFirmwareIsRefused) {
  port.Openable = {"COM3"};
  emu::Options options;
  options.Firmware = "5.49";
  test::EmulatedDisplay display(port, options);
  link.PortText = "COM3";
  EXPECT_FALSE(link.ManualConnect());
  EXPECT_EQ(
      messages.Shown,
      (std::vector<std::string>{
          Gbk("当前版本的Panelcraft只支持V5.5+的串口屏,您当前连接的设备是5.49;请按照说明书进行升级后再使用新版Panelcraft);"),
          Gbk("未发现该串口连接有Lumetra串口屏!")}));
  EXPECT_EQ(g.LinkState, LinkState::NoDisplay);
  // A refused display leaves the port closed, so a later attempt starts from scratch.
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(LinkTest, SearchWithoutPortsLogsAndFindsNothing) {
  // With no system ports, the placeholder entry is tried at 2400 and the search fails on it.
  EXPECT_FALSE(link.AutoSearch(stop));
  EXPECT_EQ(LogFrom(1),
            (std::vector<std::string>{Gbk("测试无串口 @ 2400"), Gbk("无串口连接不上!"), Gbk("没有发现串口屏!")}));
  EXPECT_EQ(link.PortList, std::vector<std::string>{Gbk("无串口")});
}

TEST_F(LinkTest, SearchGoesOverPortsAndRatesAndSwitchesTo115200) {
  // The port list comes out ordered without regard to case ("COM1", "com10", "COM2"), and COM1 is
  // tried first.
  port.System = {"COM2", "com10", "COM1"};
  port.Openable = {"COM1", "COM2"};
  emu::Options options;
  options.Baud = 9600;
  test::EmulatedDisplay display(port, options);
  // The log shows the unparsable text read as 0 ms, and 0 is then replaced by 3.
  link.DelayText = "abc";  // not a number: taken as 3 ms
  bool consoleShown = false;
  link.ShowConsole = [&] { consoleShown = true; };

  EXPECT_TRUE(link.AutoSearch(stop));
  EXPECT_EQ(link.PortList, (std::vector<std::string>{"COM1", "com10", "COM2"}));
  EXPECT_EQ(port.Interval, 3);
  // The model answers only at 9600, so COM1 is opened at 2400 and 4800 to no reply, then at 9600,
  // and reopened at 115200 after the switch; COM2 and com10 are never opened.
  EXPECT_EQ(port.Opened, (std::vector<std::string>{"COM1@2400", "COM1@4800", "COM1@9600", "COM1@115200"}));
  // Each empty string is the empty reply read at a rate the display ignores.
  EXPECT_EQ(LogFrom(1),
            (std::vector<std::string>{Gbk("延时值0ms无效，按3ms使用"), Gbk("测试COM1 @ 2400"), Gbk("发送:;INF;\r"), "",
                                      Gbk("测试COM1 @ 4800"), Gbk("发送:;INF;\r"), "", Gbk("测试COM1 @ 9600"),
                                      Gbk("发送:;INF;\r"), display.Display.InfoLine(), Gbk("发现串口屏!"),
                                      Gbk("发送:;USET(6);\r"), Gbk("强制串口到115200传输!")}));
  // The baud switch goes out at the rate the display was found at.
  ASSERT_GE(port.Sent.size(), 2u);
  EXPECT_EQ(port.Sent.back().Bytes, ";USET(6);\r");
  EXPECT_EQ(port.Sent.back().Baud, 9600);
  EXPECT_EQ(port.Baud(), 115200);
  EXPECT_EQ(display.Display.Baud(), 115200);
  // BaudChoice keeps the rate the display was found at, not the 115200 switched to afterwards.
  EXPECT_EQ(link.BaudChoice, 9600);
  EXPECT_EQ(link.PortText, "COM1");
  EXPECT_EQ(g.LinkState, LinkState::Connected);
  EXPECT_TRUE(consoleShown);
  EXPECT_EQ(messages.Shown, std::vector<std::string>{Gbk("发现串口屏!")});
  EXPECT_EQ(link.ConnectCaption(), Gbk("断开"));
  EXPECT_FALSE(link.SearchEnabled());

  // Connected: a second search is refused.
  EXPECT_FALSE(link.AutoSearch(stop));
  EXPECT_EQ(messages.Shown.back(), Gbk("请先关闭串口!"));
}

TEST_F(LinkTest, SearchSkipsThePortThatDoesNotOpenAndKeepsTheRateWhenAsked) {
  // COM1 is listed but does not open, so it is logged and skipped; COM7 is then tried from 2400
  // upward.
  port.System = {"COM1", "COM7"};
  port.Openable = {"COM7"};
  emu::Options options;
  options.Baud = 256000;
  test::EmulatedDisplay display(port, options);
  // With KeepRate no ";USET" goes out, so the last write is the query and the port stays at the
  // display's 256000.
  link.KeepRate = true;
  EXPECT_TRUE(link.AutoSearch(stop));
  EXPECT_EQ(link.LogLines()[2], Gbk("COM1连接不上!"));
  EXPECT_EQ(link.LogLines()[3], Gbk("测试COM7 @ 2400"));
  EXPECT_EQ(port.Baud(), 256000);
  EXPECT_EQ(port.Opened.back(), "COM7@256000");
  EXPECT_EQ(port.Texts().back(), ";INF;\r");
}

TEST_F(LinkTest, ManualConnectionAndDisconnection) {
  port.Openable = {"/dev/ttyUSB0"};
  test::EmulatedDisplay display(port, emu::Options{});
  link.PortText = "/dev/ttyUSB0";

  link.DelayText = "3.5";
  // The delay text is checked before any port is opened.
  EXPECT_FALSE(link.ManualConnect());  // not an integer: reported, nothing else
  EXPECT_EQ(messages.Shown, std::vector<std::string>{Gbk("'3.5' 不是有效的整数")});
  EXPECT_TRUE(port.Opened.empty());

  // "0" parses but is below the minimum, so the read interval becomes 3, as in the search.
  link.DelayText = "0";
  EXPECT_TRUE(link.ManualConnect());
  EXPECT_EQ(port.Interval, 3);
  EXPECT_EQ(g.LinkState, LinkState::Connected);
  EXPECT_EQ(g.Rom.SerialNumber, "EMU00000000001");
  // The model's default rate is 115200, so no switch is sent.
  EXPECT_EQ(port.Texts(), std::vector<std::string>{";INF;\r"});  // already at 115200: no switch
  EXPECT_FALSE(link.ConnectingShown);

  // Pressed while connected, the button disconnects, and the false return means no display is
  // held.
  EXPECT_FALSE(link.ManualConnect());  // "断开"
  EXPECT_EQ(g.LinkState, LinkState::NoDisplay);
  EXPECT_FALSE(port.IsOpen());

  // In offline design the button only ends that state.
  g.LinkState = LinkState::OfflineDesign;
  port.Opened.clear();
  EXPECT_FALSE(link.ManualConnect());
  EXPECT_EQ(g.LinkState, LinkState::NoDisplay);
  EXPECT_TRUE(port.Opened.empty());

  // No display on the port, and a port that does not open.
  port.Respond = nullptr;
  messages.Shown.clear();
  // With no responder the port opens but nothing answers; COM9 then fails to open, and that open
  // error is what is shown.
  EXPECT_FALSE(link.ManualConnect());
  link.PortText = "COM9";
  EXPECT_FALSE(link.ManualConnect());
  EXPECT_EQ(messages.Shown, (std::vector<std::string>{Gbk("未发现该串口连接有Lumetra串口屏!"),
                                                      Gbk("打开串口出错\r\n此串口不存在或被占用")}));
}

// How each step ends: done when it did what it was asked (a disconnection
// too, which finds no display), failed when it could not, stopped when the
// stop flag ended a search.
TEST_F(LinkTest, HowEachStepEnds) {
  port.System = {"COM1"};
  port.Openable = {"COM1"};
  test::EmulatedDisplay display(port, emu::Options{});
  LinkSettings settings;
  settings.PortText = "COM1";
  // Checks how each step ended and whether a display was found.
  const auto ends = [](const LinkReport& report, JobEnd end, bool found) {
    EXPECT_EQ(report.End, end);
    EXPECT_EQ(report.Found, found);
  };
  ends(device.ManualConnect(settings, link.Sink), JobEnd::Done, true);
  settings.State = LinkState::Connected;
  // A search while the settings say connected fails at once.
  ends(device.AutoSearch(settings, link.Sink, stop), JobEnd::Failed, false);  // "请先关闭串口!"
  ends(device.ManualConnect(settings, link.Sink), JobEnd::Done, false);       // "断开"
  settings.State = LinkState::NoDisplay;
  stop = true;
  // With the stop flag already set, the search ends as stopped rather than failed.
  ends(device.AutoSearch(settings, link.Sink, stop), JobEnd::Stopped, false);
  stop = false;
  // A line test that runs ends as done, yet reports no display found.
  ends(device.LineTest(settings, link.Sink), JobEnd::Done, false);
  settings.DelayText = "x";
  ends(device.ManualConnect(settings, link.Sink), JobEnd::Failed, false);
  settings.DelayText = "3";
  port.Respond = nullptr;  // nothing answers
  ends(device.ManualConnect(settings, link.Sink), JobEnd::Failed, false);
  ends(device.AutoSearch(settings, link.Sink, stop), JobEnd::Failed, false);
  settings.PortText = "COM9";
  // COM9 cannot be opened, so the line test fails.
  ends(device.LineTest(settings, link.Sink), JobEnd::Failed, false);
}

// The line test sends one text at 200 ms on the scripted clock, then closes the port and leaves
// the state at NoDisplay even though it was Connected.
TEST_F(LinkTest, LineTestSendsTheTestTextAndLogsTheAnswer) {
  port.Openable = {"COM4"};
  test::EmulatedDisplay display(port, emu::Options{});
  std::vector<std::string> statements;
  display.Display.StatementRun = [&](const std::string& s) { statements.push_back(s); };
  link.PortText = "COM4";
  g.LinkState = LinkState::Connected;
  link.LineTest();
  EXPECT_EQ(g.LinkState, LinkState::NoDisplay);
  EXPECT_FALSE(port.IsOpen());
  ASSERT_EQ(port.Sent.size(), 1u);
  EXPECT_TRUE(port.Sent[0].Bytes.starts_with("CLS(0);BS12(0,0,219,4,'"));
  EXPECT_EQ(port.Sent[0].At, 200);
  // The model runs two statements from that one text.
  EXPECT_EQ(statements.size(), 2u);  // CLS and BS12 reach the virtual display
  EXPECT_EQ(link.LogLines().back(), Gbk("如果您看到此信息表示TTL线的RX端与串口屏的TX端线路正常,串口屏连接正常!"));
}

// Dispatch always appends to the receive buffer and raises its received flag; only blocks that
// arrive while the route is Console also reach ConsoleReceived, so "a" misses the console.
TEST_F(LinkTest, ReceivedBlocksReachTheConsoleOnlyOnItsRoute) {
  std::string console;
  device.ConsoleReceived = [&](std::string_view bytes) { console += bytes; };
  device.Dispatch("a");
  g.ReceiveRoute = ReceiveTarget::Console;
  device.Dispatch("b");
  EXPECT_EQ(console, "b");
  EXPECT_EQ(g.ReceiveBuffer.Text(), "ab");
  EXPECT_TRUE(g.ReceiveBuffer.ReceivedFlag());
}

TEST_F(LinkTest, OneJobAtATime) {
  // A held job makes both steps refuse with the busy message before any port is opened.
  DeviceLink::Job running(device);
  ASSERT_TRUE(running);
  EXPECT_FALSE(link.AutoSearch(stop));
  EXPECT_FALSE(link.ManualConnect());
  EXPECT_TRUE(port.Opened.empty());
  EXPECT_EQ(messages.Shown, std::vector<std::string>(2, DeviceLink::BusyMessage()));
}

TEST_F(LinkTest, AStoppedSearchOpensNothingMore) {
  port.System = {"COM1", "COM2"};
  port.Openable = {"COM1", "COM2"};
  // The first write sets the stop flag, so the search ends during its first query, at COM1 and
  // 2400.
  port.Respond = [&](const std::string&) { stop = true; };  // stopped while the first query waits
  EXPECT_FALSE(link.AutoSearch(stop));
  EXPECT_EQ(port.Opened, std::vector<std::string>{"COM1@2400"});
  EXPECT_EQ(LogFrom(1).back(), Gbk("没有发现串口屏!"));
}

}  // namespace
}  // namespace panelcraft

// The check value wait scans a long reply once: the search resumes where it
// stopped, finds a marker split over two arrivals, and starts again when the
// buffer was emptied in between.
TEST(ReceiveBufferTest, ResumedSearchFindsMarkersAcrossArrivals) {
  panelcraft::ReceiveBuffer buffer;
  size_t searched = 0;
  buffer.Append("|1=00|2=11|=");
  // The marker's first two bytes are present but "OK" is missing, so the search fails and records
  // 12, the full length.
  EXPECT_FALSE(buffer.Contains("|=OK", searched));
  EXPECT_EQ(searched, 12u);
  buffer.Append("OK");
  // The marker starts at offset 10, before the recorded 12, so a resumed search must look back
  // over the tail to find a marker split across arrivals.
  EXPECT_TRUE(buffer.Contains("|=OK", searched));
  buffer.Clear();
  buffer.Append("|=OK");
  // After Clear the stale offset lies past the new text, so the search has to start again from the
  // beginning to find it.
  EXPECT_TRUE(buffer.Contains("|=OK", searched));
  buffer.Append("noise");
  size_t fresh = 0;
  EXPECT_TRUE(buffer.Contains("|=OK", fresh));
}
