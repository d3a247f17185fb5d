// sd pictures list|tidy|generate|move, sd rom, sd status: the SD card data
// files in the home's "sd" folder; sd card list|format|write: the card.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <ctime>
#include <iostream>
#include <optional>

#include "app/data_jobs.h"
#include "base/files.h"
#include "base/job.h"
#include "base/text.h"
#include "cli/cli.h"
#include "cli/link.h"
#include "sdcard/card_discovery.h"
#include "sdcard/card_writer.h"
#include "sdcard/sd_data.h"
#include "sdcard/sd_wizard.h"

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
    // Without a display the prepare step below says why nothing is made.
    if (Connect(*link, o)) PrintFacts(c, *link);
  }
  const std::optional<SdRomJob> job = PrepareSdRomData(c.g, memory.has_value());
  if (!job) throw Failed();
  JobSink sink;
  const StopFlag stop{false};
  const SdRomReport report = WriteSdRomData(*job, sink, stop);
  c.messages.ShowAll(report.Messages);
  if (!report.Ok()) throw Failed();
  c.out << "rom.sbin: " << job->MemorySize << " MB\n";
  return 0;
}

// What a card holds now, for the list and the question.
std::string FactsText(const CardFacts& facts) {
  if (facts.PreparedSize) return "prepared, size " + std::to_string(*facts.PreparedSize);
  if (facts.FileSystemBytes) return "file system of " + GroupedNumber(*facts.FileSystemBytes) + " bytes";
  return "raw (no file system, not prepared)";
}

Result<CardFacts> FactsOf(Result<std::unique_ptr<BlockDevice>> device) {
  if (!device) return device.Outcome();
  return ReadCardFacts(**device);
}

int CardListCommand(Context& c, Args& args) {
  args.Done();
  const auto table = SystemDeviceTable();
  const auto access = DirectCardAccess();
  for (const DiskInfo& card : RemovableCards(*table)) {
    const Result<CardFacts> facts = FactsOf(access->Open(card, false));
    c.out << card.Disk.Path << "  " << (card.Model.empty() ? "-" : card.Model) << "  " << GroupedNumber(card.Size)
          << " bytes  " << (facts ? FactsText(*facts) : "not readable: " + Show(facts.Message())) << "\n";
  }
  return 0;
}

// The card a command names: a whole removable disk (every refusal checked
// before anything is read), or an image file.
struct Target {
  std::optional<DiskInfo> Disk;  // empty for an image file
  std::filesystem::path Path;
  std::string Model;
  uint64_t Size = 0;
};

Target FindTarget(Context& c, const std::string& word, DeviceTable& table) {
  Target target;
  target.Path = std::filesystem::absolute(word);
  struct stat st {};
  if (::stat(target.Path.c_str(), &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)))
    throw UsageError(Fill(Cli::Say("%1: neither a block device nor an image file"), {word}));
  if (S_ISREG(st.st_mode)) {
    target.Model = "image file";
    target.Size = static_cast<uint64_t>(st.st_size);
    return target;
  }
  for (DiskInfo& d : table.Disks())
    if (d.Disk.Major == major(st.st_rdev) && d.Disk.Minor == minor(st.st_rdev)) target.Disk = std::move(d);
  if (!target.Disk) {
    c.messages.Show(word + ": not a whole disk (name the disk, not a partition)");
    throw Failed();
  }
  if (const Status safe = CheckCardSafety(*target.Disk, table.Mounts(), SystemPlaces()); !safe) {
    c.messages.Show(safe.Message());
    throw Failed();
  }
  target.Model = target.Disk->Model;
  target.Size = target.Disk->Size;
  return target;
}

// sd card format|write TARGET: the card's facts, the question, the opening
// (unmounting a device's file systems), the job with a progress bar.
int CardJobCommand(Context& c, Args& args, CardJobKind kind) {
  const bool rom = kind == CardJobKind::WriteData && args.Flag("--rom");
  const bool yes = args.Flag("--yes");
  const std::string word = args.Next("DEVICE or IMAGE");
  args.Done();
  const auto table = SystemDeviceTable();
  const auto access = DirectCardAccess();
  const Target target = FindTarget(c, word, *table);
  const Result<CardFacts> facts =
      FactsOf(target.Disk ? access->Open(*target.Disk, false) : OpenImageFile(target.Path, false));
  if (!facts) {
    c.messages.Show(facts.Message());
    throw Failed();
  }
  const uint64_t size = facts->RememberedSize();
  const CardJob job = kind == CardJobKind::Format ? PlanCardFormat(size)
                                                  : PlanCardWrite(SdFolder(c.g.Home), size, rom, std::time(nullptr));
  c.out << TextFromPath(target.Path) << ": " << FactsText(*facts) << "\n";
  if (yes) c.messages.Answer = true;
  if (!c.messages.Ask(CardQuestion(kind, TextFromPath(target.Path), target.Model, target.Size))) return 1;
  auto device = target.Disk ? OpenCardForWriting(*target.Disk, *table, *access, SystemPlaces())
                            : OpenImageFile(target.Path, true);
  if (!device) {
    c.messages.Show(device.Message());
    throw Failed();
  }
  JobSink sink;
  ProgressBar bar;
  sink.OnProgress([&bar](int64_t done, int64_t total) { bar.Show(Percent(done, total)); });
  sink.OnLog([&bar](const std::string& line) {
    bar.Clear();
    std::cerr << Show(line) << "\n";
  });
  const StopFlag stop{false};
  const CardReport report = RunCardJob(job, **device, sink, stop);
  bar.Clear();
  c.messages.ShowAll(report.Messages);
  if (!report.Ok()) throw Failed();
  for (const CardArea& area : job.Areas)
    c.out << area.Label << " at " << area.Address << ", " << area.Bytes << " bytes\n";
  c.out << Show(report.StepText) << "\n";
  return 0;
}

int CardCommand(Context& c, Args& args) {
  const std::string what = args.Next("sd card command");
  if (what == "list") return CardListCommand(c, args);
  if (what == "format") return CardJobCommand(c, args, CardJobKind::Format);
  if (what == "write") return CardJobCommand(c, args, CardJobKind::WriteData);
  throw UsageError(Cli::Say("unknown sd card command: ") + what);
}

}  // namespace

int SdCommand(Context& c, Args args) {
  const std::string what = args.Next("sd command");
  if (what == "pictures") {
    SdPictureLibrary library(c.g.Home);
    return PictureLibraryCommand(c, library, args);
  }
  if (what == "rom") return SdRomCommand(c, args);
  if (what == "card") return CardCommand(c, args);
  if (what == "status") {
    args.Done();
    c.out << "pic.sbin  " << Show(SdFileStatus(SdFolder(c.g.Home) / "pic.sbin")) << "\n";
    c.out << "rom.sbin  " << Show(SdFileStatus(SdFolder(c.g.Home) / "rom.sbin")) << "\n";
    return 0;
  }
  throw UsageError(Cli::Say("unknown sd command: ") + what);
}

}  // namespace panelcraft::cli
