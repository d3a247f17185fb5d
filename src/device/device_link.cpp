/*
 * Runs the connection steps to a serial display over a Transport and gathers received bytes in a
 * shared ReceiveBuffer. Every block the transport delivers passes through Dispatch into the
 * buffer, and also to ConsoleReceived while Route is Console. AutoSearch and ManualConnect open a
 * port and call QueryDevice, which sends the information query and judges the reply. They then
 * call ForceFastBaud to move the display and the port to 115200. Each step starts its LinkReport
 * from the settings and leaves applying it to the caller.
 */
#include "device/device_link.h"

#include <charconv>
#include <optional>

#include "base/text.h"
#include "device/receive_buffer.h"
#include "device/transport.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

const char kQuery[] = ";INF;\r";
const char kFastBaud[] = ";USET(6);\r";

// A strict integer: optional sign and decimal digits, nothing else.
std::optional<int32_t> StrictInt(std::string_view text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over; "", "+",
  // "3ms" and out-of-range values all end as nullopt.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

// A report of a link that stands on `state`, nothing found.
LinkReport Unchanged(const LinkSettings& settings) {
  LinkReport report;
  report.State = settings.State;
  report.PortText = settings.PortText;
  report.Baud = settings.Baud;
  return report;
}

}  // namespace

DeviceLink::DeviceLink(Transport& port, Clock& clock, ReceiveBuffer& buffer, const std::atomic<ReceiveTarget>& route)
    : Port(port), Time(clock), Buffer(buffer), Route(route) {
  Port.Received = [this](std::string_view block) { Dispatch(block); };
}

DeviceLink::~DeviceLink() {
  Port.Close();
  Port.Received = nullptr;
}

void DeviceLink::Dispatch(std::string_view block) {
  Buffer.Append(block);
  if (Route == ReceiveTarget::Console && ConsoleReceived) ConsoleReceived(block);
}

void DeviceLink::SendBytes(std::string_view bytes) { Port.SendBytes(bytes); }

bool DeviceLink::TryBeginJob() {
  bool expected = false;
  // Only one caller can swap false for true, so of two jobs starting together exactly one gets
  // true.
  return busy_.compare_exchange_strong(expected, true);
}

void DeviceLink::EndJob() { busy_ = false; }

std::string DeviceLink::BusyMessage() { return Msg::tr("正在通讯中，请等待当前的连接或上传结束!"); }

int32_t DeviceLink::ReadIntervalFrom(int32_t delay, JobSink& sink) {
  if (delay >= 1) return delay;
  // With no interval the port would hand over only full 4096-byte blocks and
  // no short reply would ever be seen.
  sink.Log(Msg::tr("延时值") + std::to_string(delay) + Msg::tr("ms无效，按3ms使用"));
  return Transport::DefaultReadInterval;
}

std::vector<std::string> DeviceLink::PortList(const std::vector<std::string>& extraPorts) {
  std::vector<std::string> list = SortedPortNames(Port.SystemPortNames(), extraPorts);
  // The placeholder keeps the list from being empty, which AutoSearch relies on when it takes
  // front().
  if (list.empty()) list.push_back(Msg::tr("无串口"));
  return list;
}

bool DeviceLink::QueryDevice(bool patient, JobSink& sink, std::optional<DeviceFacts>& facts,
                             std::vector<std::string>& messages, const StopFlag* stop) {
  sink.Log(Msg::tr("发送:") + kQuery);
  Buffer.Clear();
  SendBytes(kQuery);
  // The reply is complete after a whole period without a new block; a line
  // that never falls quiet ends the wait after MaxQuietPeriods periods, and a
  // stop request at once.
  const int64_t period = patient ? PatientPeriodMs : QuickPeriodMs;
  const auto stopped = [stop] { return stop && *stop; };
  for (int n = 0; n < MaxQuietPeriods && !stopped(); ++n) {
    Buffer.ClearReceivedFlag();
    Time.WaitUntil(Buffer, stopped, Time.NowMs() + period);
    // A period in which no block arrived ends the wait; each period with a block leads to another,
    // up to the limit.
    if (!Buffer.ReceivedFlag()) break;
  }
  const std::string reply = Buffer.Text();
  sink.Log(reply);
  Buffer.Clear();
  if (reply.empty() || stopped()) return false;
  if (reply.starts_with("SN")) {
    facts = ParseDeviceInfo(reply);
    // CompareVersion ignores the text's last character: "5.49" reads as 5.04, which is 504 against
    // 505, and is refused; "5.50" reads as 5.05 and passes.
    if (CompareVersion(facts->FirmwareText, 5, 5) == 1) {
      messages.push_back(Msg::tr("当前版本的Panelcraft只支持V5.5+的串口屏,您当前连接的设备是") + facts->FirmwareText +
                         Msg::tr(";请按照说明书进行升级后再使用新版Panelcraft);"));
      return false;
    }
    return true;
  }
  return reply.starts_with("OK");
}

bool DeviceLink::ForceFastBaud(const LinkSettings& settings, const std::string& portName, JobSink& sink,
                               LinkReport& report) {
  // Nothing is done when the port already runs at 115200 or the settings keep the rate; the link
  // stays at the rate it was found at.
  if (Port.Baud() == FastBaud || settings.KeepRate) return true;
  sink.Log(Msg::tr("发送:") + kFastBaud);
  Buffer.Clear();
  Buffer.ClearReceivedFlag();
  SendBytes(kFastBaud);
  // The 100 ms wait gives the command time to go out at the old rate before the port is closed and
  // reopened at the new one.
  WaitMs(Time, Buffer, 100);
  Port.Close();
  const Status opened = Port.Open(portName, FastBaud);
  if (!opened) {
    // The display already runs at 115200; without the port there is no link.
    report.Fail(opened.Message());
    report.Messages.push_back(opened.Message());
    Disconnect();
    return false;
  }
  sink.Log(Msg::tr("强制串口到115200传输!"));
  return true;
}

LinkReport DeviceLink::AutoSearch(const LinkSettings& settings, JobSink& sink, const StopFlag& stop) {
  LinkReport report = Unchanged(settings);
  const int32_t interval = ReadIntervalFrom(IntOrZero(settings.DelayText), sink);
  Port.SetReadInterval(interval);
  // A search opens ports itself, so it is refused while a link stands; the report keeps the
  // settings' state.
  if (settings.State == LinkState::Connected) {
    report.Fail(Msg::tr("请先关闭串口!"));
    report.Messages.push_back(report.Reason);
    return report;
  }
  const std::vector<std::string> ports = PortList(settings.ExtraPorts);
  report.PortList = ports;
  report.PortText = ports.front();
  report.Baud = FastBaud;
  for (const std::string& name : ports) {
    for (const int32_t baud : BaudRates) {
      // The stop flag is checked before every port and rate, and QueryDevice also watches it
      // during its wait.
      if (stop) {
        sink.Log(Msg::tr("没有发现串口屏!"));
        report.Stop();
        return report;
      }
      sink.Log(Msg::tr("测试") + name + " @ " + std::to_string(baud));
      if (!Port.Open(name, baud)) {
        sink.Log(name + Msg::tr("连接不上!"));
        break;
      }
      if (QueryDevice(false, sink, report.Device, report.Messages, &stop)) {
        sink.Log(Msg::tr("发现串口屏!"));
        report.PortText = name;
        report.Baud = baud;
        // ForceFastBaud has already failed the report and closed the port, so Found stays false.
        if (!ForceFastBaud(settings, name, sink, report)) return report;
        report.Found = true;
        report.State = LinkState::Connected;
        report.Messages.push_back(Msg::tr("发现串口屏!"));
        report.ShowConsole = true;
        return report;
      }
      Port.Close();
    }
  }
  report.Fail(Msg::tr("没有发现串口屏!"));
  sink.Log(report.Reason);
  return report;
}

LinkReport DeviceLink::ManualConnect(const LinkSettings& settings, JobSink& sink) {
  LinkReport report = Unchanged(settings);
  const std::optional<int32_t> delay = StrictInt(settings.DelayText);
  // The delay text is checked before anything else, so a bad text blocks even a disconnect.
  if (!delay) {
    report.Fail("'" + settings.DelayText + Msg::tr("' 不是有效的整数"));
    report.Messages.push_back(report.Reason);
    return report;
  }
  // When the state is Connected or OfflineDesign, the button acts as disconnect, and the step ends
  // in NoDisplay without opening any port.
  if (settings.State != LinkState::NoDisplay) {
    Disconnect();
    report.State = LinkState::NoDisplay;
    return report;
  }
  Port.SetReadInterval(ReadIntervalFrom(*delay, sink));
  const Status opened = Port.Open(settings.PortText, settings.Baud);
  if (!opened) {
    report.Fail(opened.Message());
    report.Messages.push_back(opened.Message());
    return report;
  }
  // A manual connection waits in patient periods and cannot be stopped, because no stop flag is
  // passed.
  if (QueryDevice(true, sink, report.Device, report.Messages)) {
    if (!ForceFastBaud(settings, settings.PortText, sink, report)) return report;
    report.Found = true;
    report.State = LinkState::Connected;
    report.ShowConsole = true;
    return report;
  }
  Port.Close();
  report.Fail(Msg::tr("未发现该串口连接有Lumetra串口屏!"));
  report.Messages.push_back(report.Reason);
  return report;
}

std::string DeviceLink::LineTestNotice() {
  return Msg::tr(
      "错误检测是指无法正常连通的情况下,看屏显示信息确认发送是否正常,以及看连接日志的反馈确认接受是否正常的一种检"
      "测手段,点击OK后开始检测!");
}

LinkReport DeviceLink::LineTest(const LinkSettings& settings, JobSink& sink) {
  LinkReport report = Unchanged(settings);
  // A standing link is closed so the test can open the settings' port and rate; the state is
  // NoDisplay afterwards whatever happens.
  if (settings.State == LinkState::Connected) Port.Close();
  report.State = LinkState::NoDisplay;
  const Status opened = Port.Open(settings.PortText, settings.Baud);
  if (!opened) {
    report.Fail(opened.Message());
    report.Messages.push_back(opened.Message());
    return report;
  }
  // Bytes that arrive in the first 200 ms after opening are discarded, so the log shows only what
  // answers the test.
  WaitMs(Time, Buffer, 200);
  Buffer.Clear();
  Buffer.ClearReceivedFlag();
  SendBytes(
      Gbk("CLS(0);BS12(0,0,219,4,'如果您看到此信息表示TTL线的TX到串口屏的RX线路正常!同时请关注连接日志的反馈提示!',"
          "15);SEND('如果您看到此信息表示TTL线的RX端与串口屏的TX端线路正常,串口屏连接正常!');\r"));
  WaitMs(Time, Buffer, 200);
  sink.Log(Buffer.Text());
  Port.Close();
  return report;
}

void DeviceLink::Disconnect() { Port.Close(); }

std::string DeviceLink::ConnectCaption(LinkState state) {
  return state != LinkState::NoDisplay ? Msg::tr("断开") : Msg::tr("手动连接");
}

}  // namespace panelcraft
