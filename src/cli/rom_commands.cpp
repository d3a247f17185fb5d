// rom build|info: the ROM image from the workspace, and a report of an image.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "flash/rom.h"

namespace panelcraft::cli {

namespace {

// Formats the value with a 0x prefix, upper-case hex digits and zero-padding to the given width:
// Hex(0x1A, 4) gives "0x001A". The 16-byte buffer fits "0x" plus eight digits.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

void PrintHeader(std::ostream& out, const Trom& rom) {
  // Header fields are 16-bit values, so offsets step by 2 from Gb2312Font24 up to and including
  // PlacementTop.
  for (uint32_t offset = Trom::Gb2312Font24; offset <= Trom::PlacementTop; offset += 2) {
    const uint16_t value = rom.HeaderValue(offset);
    out << "  " << HeaderFieldName(offset) << std::string(13 - HeaderFieldName(offset).size(), ' ')
        << Hex(value, 4);
    // 0xFFFF is shown without an address. Any other value is a count of 256-byte units: 0x3F00 is
    // address 0x3F0000.
    if (value != 0xFFFF) out << "  (address " << Hex(uint32_t{value} * 256, 6) << ")";
    out << "\n";
  }
}

// The memory bar in rows of 64 columns, each row led by the address where
// it starts.
std::string Bar(const Trom& rom) {
  constexpr int kRow = 64;
  const auto used = rom.MemoryBarColumns();
  // Shifting MemorySize left by 20 turns megabytes into bytes, which are then shared out evenly
  // over the bar's columns.
  const uint64_t bytesPerColumn = (uint64_t{static_cast<uint32_t>(rom.MemorySize)} << 20) / Trom::MemoryBarColumnCount;
  std::string bar;
  for (int i = 0; i < Trom::MemoryBarColumnCount; ++i) {
    // Each new row starts with the byte address of its first column; only rows after the first
    // begin on a new line.
    if (i % kRow == 0) bar += (i ? "\n  " : "  ") + Hex(static_cast<uint32_t>(bytesPerColumn * i), 6) + " ";
    bar += used[static_cast<size_t>(i)] ? '#' : '.';
  }
  return bar;
}

// --memory accepts only 2, 4, 8 or 16 and is stored in the context's Trom before the build. Build
// messages are shown before the failure check. The image is written only with -o, replacing the
// file.
int Build(Context& c, Args& args) {
  const auto memory = args.Option("--memory");
  const auto output = args.Option("-o");
  args.Done();
  if (memory) c.g.Rom.MemorySize = IntChoice(*memory, "--memory", {2, 4, 8, 16});
  const Trom::BuildReport report = c.g.Rom.BuildImage(c.g.BuildInputs());
  for (const std::string& message : report.Messages) c.messages.Show(message);
  if (!report.Ok()) throw Failed();
  c.out << "memory: " << c.g.Rom.MemorySize << " MB\nfont header:\n";
  PrintHeader(c.out, c.g.Rom);
  c.out << "PictureEnd " << Hex(c.g.Rom.PictureEnd, 6) << "\n";
  if (output) {
    const auto& image = c.g.Rom.Image;
    WriteFileReplacing(fs::path(*output), std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    c.out << "wrote " << *output << "\n";
  }
  return 0;
}

// Loads the file into a separate Trom, leaving the context's image as it was.
int RomInfo(Context& c, Args& args) {
  const std::string file = args.Next("FILE");
  const auto memory = args.Option("--memory");
  args.Done();
  Trom rom;
  if (const Status loaded = rom.LoadImageFile(fs::path(file)); !loaded) throw Failed(Show(loaded.Message()));
  const auto regions = PlacedRegions(rom);
  const bool hasHeader = rom.HasFontHeader();
  // --memory wins. Otherwise the size is taken from the header when PlacementTop, in 256-byte
  // units, equals the size in MB minus 64 KiB: 0x3F00 gives 0x3F0000, which is 4 MB minus 0x10000.
  // With no match, Trom's own MemorySize stays.
  if (memory) {
    rom.MemorySize = IntChoice(*memory, "--memory", {2, 4, 8, 16});
  } else if (hasHeader) {
    const uint32_t top = uint32_t{rom.HeaderValue(Trom::PlacementTop)} * 256;
    for (int size : {2, 4, 8, 16})
      if (top == static_cast<uint32_t>(size) * 1048576u - 65536u) rom.MemorySize = size;
  }
  c.out << file << ": " << FileSizeOrMinusOne(fs::path(file)) << " bytes, memory " << rom.MemorySize << " MB\n";
  if (!hasHeader) {
    c.out << "no font header\n";
  } else {
    c.out << "font header:\n";
    PrintHeader(c.out, rom);
    const uint32_t stamp = rom.BuildStampValue();
    // The stamp is already converted to local seconds, so gmtime_r formats it without applying a
    // time zone a second time.
    const time_t t = static_cast<time_t>(Trom::LocalSecondsFromStamp(stamp));
    struct tm built {};
    gmtime_r(&t, &built);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &built);
    c.out << "build stamp: " << Hex(stamp, 8) << " (" << when << " local time of the build)\n";
  }
  c.out << "placed regions:\n";
  if (regions.empty()) c.out << "  none\n";
  // End is exclusive: a region is printed from Start to End - 1, and its size is End - Start.
  for (const RomRegion& region : regions)
    c.out << "  " << region.Name << std::string(13 - region.Name.size(), ' ') << Hex(region.Start, 6) << ".."
          << Hex(region.End - 1, 6) << "  " << (region.End - region.Start) << " bytes\n";
  int pages = 0;
  for (uint32_t n = 0; n < Trom::PageCount; ++n) {
    // A slot counts as holding statements when its first byte is neither 0x00 nor 0xFF; both of
    // those values are treated as empty.
    const uint8_t first = rom.Image[Trom::PageSlots + n * Trom::PageSlotSize];
    if (first != 0x00 && first != 0xFF) ++pages;
  }
  c.out << "page slots with statements: " << pages << "\n";
  c.out << "memory bar (0 to " << rom.MemorySize << " MB, # used):\n" << Bar(rom) << "\n";
  return 0;
}

}  // namespace

// Only build and info are known; anything else is a usage error.
int RomCommand(Context& c, Args args) {
  const std::string verb = args.Next("rom command");
  if (verb == "build") return Build(c, args);
  if (verb == "info") return RomInfo(c, args);
  throw UsageError(Cli::Say("unknown rom command: ") + verb);
}

}  // namespace panelcraft::cli
