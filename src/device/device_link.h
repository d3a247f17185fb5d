// DeviceLink: the serial port and the connection steps of the connection
// window ("commcon"): the receive dispatch, the information query, the
// automatic search over ports and rates, the manual connection and
// disconnection, the switch to 115200 baud and the line test.
//
// The steps are the run part of jobs: they take their settings, report log
// lines to a sink and return a LinkReport (outcome, messages to show, the new
// link state, the display's facts). They never touch the program's context;
// the caller applies the report on its own thread.
//
// Threading: one job (a search, a connection, a line test or an upload) at a
// time: TryBeginJob refuses a second one. The transport calls Dispatch on its
// own thread; the steps run on the job's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"
#include "device/device_info.h"
#include "device/link_state.h"

namespace panelcraft {

class Clock;
class ReceiveBuffer;
class Transport;

// What the connection steps need from the connection window.
struct LinkSettings {
  std::string PortText;  // GBK; a typed name works
  int32_t Baud = 115200;
  std::string DelayText = "3";   // read interval in ms
  bool KeepRate = false;         // no switch to 115200
  LinkState State = LinkState::NoDisplay;  // before the step
  std::vector<std::string> ExtraPorts;     // added to the system's port list
};

// The outcome of a connection step, to be applied on the caller's thread.
// Done: the step did what it was asked (a display found, the link ended, the
// line test sent); failed: it did not (the reason among Messages, except
// for a search that found nothing, which only logs it); stopped: a search
// ended by the stop flag. Messages are to show in order.
struct LinkReport : JobReport {
  bool Found = false;  // a display answered and the link stands
  LinkState State = LinkState::NoDisplay;
  std::string PortText;  // the port and rate the display was found at
  int32_t Baud = 0;
  std::optional<std::vector<std::string>> PortList;  // a refilled port list
  std::optional<DeviceFacts> Device;                 // from the information line
  bool ShowConsole = false;  // a display was found: the console comes to the front
};

class DeviceLink {
 public:
  static constexpr std::array<int32_t, 8> BaudRates{2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000};
  static constexpr int32_t FastBaud = 115200;
  static constexpr int64_t PatientPeriodMs = 1200;
  static constexpr int64_t QuickPeriodMs = 300;

  // `route` says who else sees received blocks; it belongs to the caller
  // (the context), which may set it from any thread.
  DeviceLink(Transport& port, Clock& clock, ReceiveBuffer& buffer, const std::atomic<ReceiveTarget>& route);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  Transport& Port;
  Clock& Time;
  ReceiveBuffer& Buffer;
  const std::atomic<ReceiveTarget>& Route;
  // Received blocks for the console's log while Route is Console; called on
  // the transport's thread. Set before the port opens.
  std::function<void(std::string_view bytes)> ConsoleReceived;

  // The receive dispatch: appends a block to the buffer (which sets
  // ReceivedFlag) and hands it to the console while Route says so.
  void Dispatch(std::string_view block);
  void SendBytes(std::string_view bytes);

  // The port list as the connection window shows it ("无串口" when empty).
  std::vector<std::string> PortList(const std::vector<std::string>& extraPorts);

  // "自动连接": every port and rate until a display answers.
  LinkReport AutoSearch(const LinkSettings& settings, JobSink& sink, const StopFlag& stop);
  // "手动连接"/"断开": connects to the settings' port and rate, or ends the
  // link (also the offline design).
  LinkReport ManualConnect(const LinkSettings& settings, JobSink& sink);
  // "错误检测": sends the line-test statements and logs what comes back.
  // The caller shows LineTestNotice first.
  LinkReport LineTest(const LinkSettings& settings, JobSink& sink);
  static std::string LineTestNotice();  // GBK

  // Sends ";INF;" and judges the reply; patient waits 1200 ms periods, quick
  // ones 300 ms. The facts of an "SN" reply go into `facts`; an old firmware
  // is refused with its message added to `messages`. A stop request ends the
  // wait at once (nothing found).
  bool QueryDevice(bool patient, JobSink& sink, std::optional<DeviceFacts>& facts,
                   std::vector<std::string>& messages, const StopFlag* stop = nullptr);
  void Disconnect();

  // The caption of the connect button and whether the search button works,
  // for a link state.
  static std::string ConnectCaption(LinkState state);  // GBK
  static bool SearchAllowed(LinkState state) { return state == LinkState::NoDisplay; }

  // One job at a time: false (and BusyMessage for the user) while one runs.
  bool TryBeginJob();
  void EndJob();
  bool Busy() const { return busy_; }
  static std::string BusyMessage();  // GBK
  class Job {
   public:
    explicit Job(DeviceLink& link) : link_(link), ok_(link.TryBeginJob()) {}
    ~Job() {
      if (ok_) link_.EndJob();
    }
    explicit operator bool() const { return ok_; }

   private:
    DeviceLink& link_;
    bool ok_;
  };

  // The read interval from the delay text; values below 1 ms (and texts that
  // are not numbers) are taken as 3 ms with a log line.
  int32_t ReadIntervalFrom(int32_t delay, JobSink& sink);

 private:
  // Switches the display and the port to 115200 unless told not to; false
  // when the port cannot be opened again at that rate (the link is gone).
  bool ForceFastBaud(const LinkSettings& settings, const std::string& portName, JobSink& sink, LinkReport& report);

  std::atomic<bool> busy_{false};
};

}  // namespace panelcraft
