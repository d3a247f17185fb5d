// ports, connect, send, linetest, upload: the serial link from the command
// line, through the same connection and upload steps as the windows.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "base/text.h"
#include "app/console.h"
#include "app/link_jobs.h"
#include "cli/cli.h"
#include "cli/link.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "device/upload.h"
#include "pages/page_console.h"
#include "base/msg.h"

namespace panelcraft::cli {

namespace {

}  // namespace

// Adds the names from the environment variable and from the link folder to the system's ports,
// then merges them through SortedPortNames. When there are no names at all it prints the "no port"
// message and still exits with 0.
int PortsCommand(Context& c, Args args) {
  args.Done();
  QtSerialTransport port;
  std::vector<std::string> extra = ExtraPortNames();
  for (std::string& name : LinkFolderPorts(c.g.LinkFolder())) extra.push_back(std::move(name));
  const std::vector<std::string> names = SortedPortNames(port.SystemPortNames(), extra);
  for (const std::string& name : names) c.out << Show(name) << "\n";
  if (names.empty()) c.out << Show(Msg::tr("无串口")) << "\n";
  return 0;
}

int ConnectCommand(Context& c, Args args) {
  LinkOptions o;
  o.Take(args, true);
  args.Done();
  // Options are taken and leftover words rejected before the project check and before any port is
  // opened, so a usage error never touches the line.
  RequireProject(c);
  Link l(c, o.verbose);
  if (!Connect(l, o)) throw Failed();
  PrintFacts(c, l);
  return 0;
}

int SendCommand(Context& c, Args args) {
  LinkOptions o;
  o.Take(args, true);
  const auto wait = args.Option("--wait");
  const auto tool = args.Option("--tool");
  std::optional<std::string> text;
  // Without --tool, the text is a required positional word, converted to GBK. With --tool, any
  // positional word left over makes Done fail.
  if (!tool) text = ArgToGbk(args.Next("TEXT"));
  args.Done();
  RequireProject(c);
  static const std::pair<const char*, PageConsole::Tool> kTools[] = {
      {"clear", PageConsole::Tool::ClearScreen},
      {"brightest", PageConsole::Tool::Brightest},
      {"touch-calibration", PageConsole::Tool::TouchCalibration},
      {"touch-test", PageConsole::Tool::TouchDrawTest},
      {"touch-info", PageConsole::Tool::TouchInfo},
      {"sd-picture", PageConsole::Tool::SdPicture},
      {"terminal", PageConsole::Tool::Terminal}};
  std::optional<PageConsole::Tool> chosen;
  // Tool names must match exactly. An unknown name is a usage error raised before connecting.
  for (const auto& [name, t] : kTools)
    if (tool && *tool == name) chosen = t;
  if (tool && !chosen)
    throw UsageError(Cli::Say("--tool is clear, brightest, touch-calibration, touch-test, touch-info, sd-picture or terminal"));
  // The quiet period is in milliseconds and is 300 when --wait is left out. "0", negative values
  // and unreadable text (read as 0) are rejected.
  const int64_t period = wait ? IntOrZero(*wait) : 300;
  if (period <= 0) throw UsageError(Cli::Say("--wait needs milliseconds"));

  Link l(c, o.verbose);
  if (!Connect(l, o)) throw Failed();
  // The console page is driven as its window would drive it: the log is cleared, bytes go to the
  // device link and warnings go to the message sink, all before the send.
  PageConsole console(ConsoleHost(c.g));
  console.FormShow();
  console.ReceiveLog.clear();
  console.SendBytes = [&](std::string_view bytes) { l.device.SendBytes(bytes); };
  console.Warn = [&](const std::string& warning) { c.messages.Show(warning); };
  if (chosen) {
    c.messages.ShowOutcome(console.SendTool(*chosen));
  } else {
    console.EditorText = *text;
    c.messages.ShowOutcome(console.SendEditor());
  }
  c.out << LogLine(console.ReceiveLog) << "\n";
  // After the send log, this prints whatever reaches the receive buffer until the line stays quiet
  // for period milliseconds, timed by the link's clock.
  c.out << Show(ReadUntilQuiet(l.clock, c.g.ReceiveBuffer, period)) << "\n";
  return 0;
}

int LineTestCommand(Context& c, Args args) {
  const auto port = args.Option("--port");
  const auto baud = args.Option("--baud");
  args.Done();
  if (!port || !baud) throw UsageError(Cli::Say("linetest needs --port and --baud"));
  // Every question the line test asks is answered yes in advance, so it runs without a prompt even
  // off a terminal.
  c.messages.Answer = true;
  Link l(c, true);  // what comes back is the test's result
  l.link.PortText = ArgToGbk(*port);
  l.link.BaudChoice = BaudArg(*baud);
  l.link.LineTest();
  return 0;
}

int UploadCommand(Context& c, Args args) {
  LinkOptions o;
  o.Take(args, true);
  const bool fonts = args.Flag("--fonts"), pages = args.Flag("--pages"), pictures = args.Flag("--pictures");
  const bool all = args.Flag("--all");
  const bool force = args.Flag("--force");
  args.Done();
  // Each bool adds as 0 or 1, so a sum above 1 means two or more choices were given. Giving none
  // is allowed and means a full sync, the same as --all.
  if (all + fonts + pages + pictures > 1) throw UsageError(Cli::Say("choose one of --all, --fonts, --pages, --pictures"));
  RequireProject(c);
  Link l(c, o.verbose);
  if (!Connect(l, o)) throw Failed();
  PrintFacts(c, l);

  Upload upload(l.device);
  const bool terminal = ::isatty(STDERR_FILENO);
  Upload::Progress counts;
  // The latest counts are always kept for the summary line. The bar is drawn only on a terminal
  // and only once a total is known, which also keeps the division below from dividing by zero.
  upload.Changed = [&](const Upload::View& view) {
    counts = view.Counts;
    if (!terminal || counts.Total == 0) return;
    const auto& n = counts;
    const uint32_t done = n.Sent + n.Erased + n.Skipped;
    const int width = 40;
    // Widened to 64 bits so that done*40 cannot overflow. For example, 30 of 120 sectors fills
    // 30*40/120 = 10 of the 40 columns.
    const int filled = static_cast<int>(static_cast<uint64_t>(done) * width / n.Total);
    std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#')
              << std::string(static_cast<size_t>(width - filled), '.') << "] " << done << "/" << n.Total << "  sent "
              << n.Sent << "  erased " << n.Erased << "  skipped " << n.Skipped << std::flush;
  };
  const UploadButton button = fonts      ? UploadButton::Fonts
                              : pages    ? UploadButton::Pages
                              : pictures ? UploadButton::Pictures
                                         : UploadButton::Sync;
  JobSink sink;
  if (o.verbose) sink.OnLog([&c](const std::string& line) { c.out << LogLine(line) << "\n" << std::flush; });
  const StopFlag stop{false};
  const bool done = RunUpload(c.g, upload, button, force, sink, stop);
  // Moves past the bar's line so the summary starts on a line of its own.
  if (terminal) std::cerr << "\n";
  const auto& n = counts;
  c.out << "sectors: " << n.Sent << " sent, " << n.Erased << " erased, " << n.Skipped << " skipped of " << n.Total
        << "\n";
  // The summary is printed either way; the exit code is 1 when RunUpload reports that it did not
  // finish.
  return done ? 0 : 1;
}

}  // namespace panelcraft::cli
