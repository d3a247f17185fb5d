// The serial link of the command-line tool: the port, the connection
// window's model and the options that choose a display, shared by connect,
// send, linetest, upload and sd rom.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/link_jobs.h"
#include "cli/cli.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "device/transport.h"

namespace panelcraft::cli {

// A log line for the terminal: the line ends the protocol keeps in its log
// lines (";INF;" CR, the display's CR LF) are dropped.
std::string LogLine(std::string_view gbk);

// The port of the main window and the connection window's model, with the
// protocol log printed when asked for.
struct Link {
  QtSerialTransport port;
  SteadyClock clock;
  DeviceLink device;
  Connection link;
  Link(Context& c, bool printLog);
};

// --port, --baud, --delay, --keep-rate, --verbose and (where allowed) --auto.
struct LinkOptions {
  std::optional<std::string> port, baud, delay;
  bool automatic = false, keepRate = false, verbose = false;
  void Take(Args& args, bool allowAuto);
};

int32_t BaudArg(const std::string& text);

// Connects as the connection window does: the automatic search, or the
// manual connection on the given (else the first) port.
bool Connect(Link& l, const LinkOptions& o);

// The port and the display's facts.
void PrintFacts(Context& c, Link& l);

}  // namespace panelcraft::cli
