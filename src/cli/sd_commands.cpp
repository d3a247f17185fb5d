// sd pictures list|tidy|generate|move, sd rom, sd status: the SD card data
// files in the home's "sd" folder.
#include <iostream>
#include <optional>

#include "base/job.h"
#include "base/text.h"
#include "cli/cli.h"
#include "cli/link.h"
#include "sdcard/sd_data.h"

namespace panelcraft::cli {

namespace {

// "生成SD卡Flush升级数据": with --memory the display's memory size is given by
// hand; without it the display is connected as upload does (--port, --baud,
// --auto) and tells its memory size.
int SdRomCommand(Context& c, Args& args) {
  const auto memory = args.Option("--memory");
  LinkOptions o;
  o.Take(args, true);
  args.Done();
  std::optional<Link> link;
  if (memory) {
    c.g.Rom.MemorySize = IntChoice(*memory, "--memory", {2, 4, 8, 16});
  } else {
    link.emplace(c, o.verbose);
    Connect(*link, o);
    if (const Status allowed = SdRomAllowed(c.g.LinkState); !allowed) {
      c.messages.Show(allowed.Message());
      throw Failed();
    }
    PrintFacts(c, *link);
  }
  // Prepare: the refresh rebuilds the image; one whose placement ran out of
  // room is not written to a card.
  c.g.Refresh();
  if (c.g.ProjectOpen() && !c.g.LastBuildOk) throw Failed();
  const SdRomJob job = PrepareSdRomData(c.g.Rom, SdFolder(c.g.Home));
  JobSink sink;
  const StopFlag stop{false};
  const SdRomReport report = WriteSdRomData(job, sink, stop);
  for (const std::string& message : report.Messages) c.messages.Show(message);
  if (!report.Outcome) throw Failed();
  c.out << "rom.sbin: " << job.MemorySize << " MB\n";
  return 0;
}

}  // namespace

int SdCommand(Context& c, Args args) {
  const std::string what = args.Next("sd command");
  if (what == "pictures") {
    SdPictureLibrary library(c.g.Home);
    return PictureLibraryCommand(c, library, args);
  }
  if (what == "rom") return SdRomCommand(c, args);
  if (what == "status") {
    args.Done();
    c.out << "pic.sbin  " << Show(SdFileStatus(SdFolder(c.g.Home) / "pic.sbin")) << "\n";
    c.out << "rom.sbin  " << Show(SdFileStatus(SdFolder(c.g.Home) / "rom.sbin")) << "\n";
    return 0;
  }
  throw UsageError("unknown sd command: " + what);
}

}  // namespace panelcraft::cli
