/*
 * Builds the command line's serial link: a port, a clock, a device link over the shared receive
 * buffer, and the connection model, with its log optionally printed. Connect applies the link
 * options to the connection model and runs either the automatic search or a manual connection, and
 * PrintFacts then reports the port and what the display told about itself.
 */
#include "cli/link.h"

#include "app/global.h"
#include "base/text.h"

namespace panelcraft::cli {

std::string LogLine(std::string_view gbk) {
  while (!gbk.empty() && (gbk.back() == '\r' || gbk.back() == '\n')) gbk.remove_suffix(1);
  return Show(gbk);
}

Link::Link(Context& c, bool printLog)
    : device(port, clock, c.g.ReceiveBuffer, c.g.ReceiveRoute), link(c.g, device, ExtraPortNames()) {
  // The log callback keeps a reference to c, so the Context must outlive this Link.
  if (printLog) link.Sink.OnLog([&c](const std::string& line) { c.out << LogLine(line) << "\n" << std::flush; });
}

void LinkOptions::Take(Args& args, bool allowAuto) {
  port = args.Option("--port");
  baud = args.Option("--baud");
  delay = args.Option("--delay");
  keepRate = args.Flag("--keep-rate");
  verbose = args.Flag("--verbose");
  // When --auto is not allowed it stays in the words, and Done then reports it.
  if (allowAuto) automatic = args.Flag("--auto");
}

int32_t BaudArg(const std::string& text) {
  const int32_t baud = IntOrZero(text);
  if (baud <= 0) throw UsageError(Cli::Say("--baud needs a rate such as 115200"));
  return baud;
}

bool Connect(Link& l, const LinkOptions& o) {
  // Delay and keep-rate apply to both paths. With --auto, the --port and --baud values are not
  // used.
  if (o.delay) l.link.DelayText = ArgToGbk(*o.delay);
  l.link.KeepRate = o.keepRate;
  const StopFlag stop{false};
  if (o.automatic) return l.link.AutoSearch(stop);
  l.link.FillPortList();
  if (o.port) l.link.PortText = ArgToGbk(*o.port);
  if (o.baud) l.link.BaudChoice = BaudArg(*o.baud);
  return l.link.ManualConnect();
}

void PrintFacts(Context& c, Link& l) {
  const Trom& rom = c.g.Rom;
  // Shows both the baud rate the port runs at now and the rate the connection model chose.
  c.out << "port: " << Show(l.link.PortText) << " at " << l.port.Baud() << " baud (found at " << l.link.BaudChoice
        << ")\nserial number: " << Show(rom.SerialNumber) << "\nscreen: " << rom.ScreenWidth << " x "
        << rom.ScreenHeight << "\nmemory: " << rom.MemorySize << " MB\nfirmware: " << Show(rom.FirmwareText) << " ("
        << rom.FirmwareVersion << ")\n";
}


}  // namespace panelcraft::cli
