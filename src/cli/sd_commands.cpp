// sd pictures list|tidy|generate|move, sd rom, sd status: the SD card data
// files in the home's "sd" folder.
#include <iostream>

#include "base/job.h"
#include "base/text.h"
#include "cli/cli.h"
#include "sdcard/sd_data.h"

namespace panelcraft::cli {

namespace {

// "生成SD卡Flush升级数据": with --memory the display's memory size is given by
// hand; without it a connected display is needed.
int SdRomCommand(Context& c, Args& args) {
  const auto memory = args.Option("--memory");
  args.Done();
  if (memory) {
    c.g.Rom.MemorySize = IntChoice(*memory, "--memory", {2, 4, 8, 16});
  } else if (const Status allowed = SdRomAllowed(c.g.LinkState); !allowed) {
    c.messages.Show(allowed.Message());
    throw Failed();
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
