/*
 * Builds and inspects the 16 MB ROM image held in a FlashImage. BuildImage erases the image, reads
 * the base data and loads the generated index and data files into fixed regions. It then writes a
 * 128-byte font header with marker bytes, the placement top and a build stamp, and places the
 * wanted font and input-method files downwards from that top, recording each start in the header.
 * Finally it writes each page's statements into its slot. PlacedRegions reads the header starts
 * back as address ranges, and BlockChecksum, IsBlockEmpty and MemoryBarColumns read blocks, the
 * last two without making the bytes.
 */
#include "flash/rom.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "base/files.h"
#include "base/text.h"
#include "store/hash_table.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// Reads up to `count` bytes of the file into `dest`; returns the file size, or
// -1 when it cannot be opened.
int64_t ReadInto(const fs::path& path, uint8_t* dest, uint64_t count) {
  // Only a regular file is read; a directory or device counts as unopenable.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  uint64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, dest + done, count - done);
    // An interrupted read is retried; zero bytes means end of file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<uint64_t>(n);
  }
  ::close(fd);
  // The whole file size is returned even when fewer bytes were read, so a caller can compare it
  // with its room to find a cut file.
  return static_cast<int64_t>(st.st_size);
}

uint32_t LittleEndianWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Seconds of the local date and time since 1970-01-01 00:00:00 read as UTC,
// rounded to the nearest second.
int64_t LocalSecondsNow() {
  const auto now = std::chrono::system_clock::now();
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Rounds to the nearest second: 1499 ms gives 1 s and 1500 ms gives 2 s.
  const int64_t seconds = (ms + 500) / 1000;
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  localtime_r(&t, &local);
  // Adding the zone offset turns the UTC count into local wall-clock seconds.
  return seconds + local.tm_gmtoff;
}

std::string TooLargeMessage(std::string_view name, uint64_t room) {
  return "\"" + std::string(name) + "\"" + Msg::tr("大于其区域(") + std::to_string(room) +
         Msg::tr("字节),超出的部分没有装入ROM映像");
}

}  // namespace

Trom::Trom() = default;

bool Trom::HasFontHeader() const {
  std::array<uint8_t, 128> header;
  // Read and At leave unmade bytes unmade.
  Image.Read(FontHeader, header.data(), header.size());
  return HasHeaderMarkers(header.data());
}

uint32_t Trom::BuildStampValue() const {
  uint32_t stamp = 0;
  // Four bytes, least significant first.
  for (int i = 0; i < 4; ++i) stamp |= uint32_t{Image.At(BuildStamp + i)} << (8 * i);
  return stamp;
}

Status Trom::LoadImageFile(const std::filesystem::path& file, uint32_t maxBytes) {
  Result<std::string> bytes = LoadFileBytes(file);
  if (!bytes) return bytes.Outcome();
  // Larger files are refused whole; smaller ones are loaded up to maxBytes.
  if (bytes->size() > ImageSize) return Status::Failure(TextFromPath(file) + ": larger than 16 MB, not a ROM image");
  // Bytes past the file's end stay 0xFF.
  Image.Erase();
  std::copy_n(bytes->begin(), std::min<size_t>(bytes->size(), std::min(maxBytes, ImageSize)), Image.begin());
  return Status::Success();
}

int32_t Trom::EffectiveMemorySize() const { return std::clamp(MemorySize, 1, 16); }

uint32_t Trom::PlacementTopAddress() const {
  // MemorySize 4 gives 4 x 1048576 - 65536 = 4128768; a size outside 1 to 16 is clamped first.
  return static_cast<uint32_t>(EffectiveMemorySize()) * 1048576u - 65536u;
}

uint32_t Trom::RoundUp4K(uint64_t size) {
  return static_cast<uint32_t>((size + BlockSize - 1) / BlockSize * BlockSize);
}

int64_t Trom::FileSizeOf(std::string_view name) const {
  return FileSizeOrMinusOne(Workspace / PathFromText(name));
}

int64_t Trom::LoadFileAt(std::string_view name, uint32_t address, uint32_t maxBytes) {
  // An address past the image loads nothing but still reports the file's size.
  if (address >= ImageSize) return FileSizeOf(name);
  const uint64_t room = std::min<uint64_t>(maxBytes, ImageSize - address);
  return ReadInto(Workspace / PathFromText(name), Image.data() + address, room);
}

void Trom::WriteHeaderStart(uint32_t offset, uint32_t address) {
  // Stores bits 23 to 8 of the address, high byte first, dropping its low 8 bits: 0x3F0000 is
  // stored as 0x3F, 0x00, and HeaderValue times 256 gives it back.
  Image[FontHeader + offset] = static_cast<uint8_t>(address >> 16);
  Image[FontHeader + offset + 1] = static_cast<uint8_t>(address >> 8);
}

uint16_t Trom::HeaderValue(uint32_t offset) const {
  return static_cast<uint16_t>(Image.At(FontHeader + offset) << 8 | Image.At(FontHeader + offset + 1));
}

Trom::BuildReport Trom::BuildImage(const BuildInput& input) {
  BuildReport report;
  Image.Erase();
  ReadInto(input.BaseData, Image.data(), ImageSize);

  // The generated files, each kept inside its region.
  struct Load { const char* name; uint32_t address; uint32_t room; };
  const Load loads[] = {
      {"mini.idx", MiniIndex, MiniIndexSize},
      {"mini.sbin", MiniData, MiniDataSize},
      {"pic.idx", PictureIndex, PictureIndexSize},
      {"pic.sbin", PictureData, ImageSize - PictureData},
  };
  // PictureEnd marks where the loaded picture data ends; fonts placed from the top must not reach
  // below it.
  PictureEnd = PictureData;
  for (const Load& load : loads) {
    const int64_t size = LoadFileAt(load.name, load.address, load.room);
    // A file larger than its region is cut to fit and reported.
    if (size > static_cast<int64_t>(load.room)) report.Messages.push_back(TooLargeMessage(load.name, load.room));
    if (load.address == PictureData && size >= 0)
      PictureEnd = PictureData + static_cast<uint32_t>(std::min<int64_t>(size, load.room));
  }

  // Header fields default to 0xFF, which PlacedRegions treats as unset.
  std::fill_n(Image.begin() + FontHeader, 128, 0xFF);
  Image[FontHeader] = 0xAE;
  Image[FontHeader + 1] = 0x5F;
  Image[FontHeader + 126] = 0x5E;
  Image[FontHeader + 127] = 0xAF;
  uint32_t c = PlacementTopAddress();
  WriteHeaderStart(PlacementTop, c);

  // A LocalSeconds of 0 takes the current local time.
  const int64_t local = input.LocalSeconds != 0 ? input.LocalSeconds : LocalSecondsNow();
  const uint32_t stamp = StampFromLocalSeconds(local);
  for (int i = 0; i < 4; ++i) Image[BuildStamp + i] = static_cast<uint8_t>(stamp >> (8 * i));

  // Full fonts and the input-method table, placed downwards from the top.
  auto setting = [&](const char* key) { return input.Store ? input.Store->IntValue(key) : 0; };
  struct Place { const char* file; bool wanted; uint32_t field; };
  const Place places[] = {
      {"pymb.bin", FileSizeOf("pymb.bin") > 0, ImeTable},
      {"hz32.sbin", setting("hz32bf") == 2, GbkFont32},
      {"hz24.sbin", setting("hz24bf") == 2, GbkFont24},
      {"hz16.sbin", setting("hz16bf") == 4, GbkFont16},
      {"hz48.sbin", setting("hz48bf") == 1, Gb2312Font48},
      {"hz32.sbin", setting("hz32bf") == 1, Gb2312Font32},
      {"hz24.sbin", setting("hz24bf") == 1, Gb2312Font24},
  };
  for (const Place& place : places) {
    // An unwanted or missing file gets -1 and is not placed.
    const int64_t size = place.wanted ? FileSizeOf(place.file) : -1;
    if (size >= 0) {
      const uint32_t need = RoundUp4K(static_cast<uint64_t>(size));
      // need > c guards the unsigned subtraction; otherwise the file's start, c - need, must not
      // fall below PictureEnd.
      if (need > c || c - need < PictureEnd) {
        report.Fail(Msg::tr("存储空间不够，请减少图片数量或全字库种类!"));
        report.Messages.push_back(report.Reason);
        return report;
      }
      // Each file occupies [c - need, c), rounded up to whole blocks, directly below the previous
      // one.
      c -= need;
      LoadFileAt(place.file, c, need);
    }
    // A field whose file was not placed still gets the current c, repeating the last placed start.
    WriteHeaderStart(place.field, c);
  }

  // Called only after every start is written, so it sees the finished header.
  if (ReloadFontHeader) ReloadFontHeader();

  for (uint32_t n = 0; n < PageCount; ++n) {
    std::string text = input.Store ? input.Store->Value("pgcn" + std::to_string(n)) : std::string();
    // Line breaks are removed from each page's statements before writing.
    std::erase_if(text, [](char ch) { return ch == '\r' || ch == '\n'; });
    if (WritePage(static_cast<int32_t>(n), text, input.BaudIndex)) {
      report.CutPages.push_back(static_cast<int>(n) + 1);
      report.Messages.push_back(
          Msg::Fill(Msg::tr("第%1页的语句超过1023字节,超出的部分没有写入ROM映像"), {std::to_string(n + 1)}));
    }
  }
  return report;
}

std::string Trom::SlotPrefix(int32_t slot, int32_t baudIndex) {
  // Only slot 0 gets a rate prefix, and only for an index other than FastBaudIndex: index 3 then
  // gives "U3;".
  return slot == 0 && baudIndex != FastBaudIndex ? "U" + std::to_string(baudIndex) + ";" : std::string();
}

bool Trom::WritePage(int32_t n, std::string_view text, int32_t baudIndex) {
  // Page numbers wrap at 128 slots, so page 130 writes slot 2.
  const uint32_t slot = static_cast<uint32_t>(n) & 0x7F;
  std::string bytes = SlotPrefix(static_cast<int32_t>(slot), baudIndex);
  bytes += text;
  // One byte of the slot is kept for the terminating zero.
  const std::string_view fitting = CutGbk(bytes, PageSlotSize - 1);
  uint8_t* dest = Image.data() + PageSlots + PageSlotSize * slot;
  std::memcpy(dest, fitting.data(), fitting.size());
  dest[fitting.size()] = 0x00;
  // True when the prefix and text together did not fit.
  return fitting.size() < bytes.size();
}

uint32_t Trom::BlockChecksum(uint32_t block) const {
  if (block >= BlockCount) return 0;
  const uint8_t* p = Image.data() + static_cast<size_t>(block) * BlockSize;
  uint32_t x = 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < BlockSize; i += 4) {
    const uint32_t w = LittleEndianWord(p + i);
    x ^= w;
    sum += w;
  }
  // XOR of the little-endian words, plus their wrapping sum for firmware after LastXorFirmware.
  return FirmwareVersion > LastXorFirmware ? x + sum : x;
}

bool Trom::IsBlockEmpty(uint32_t block) const {
  if (block >= BlockCount) return true;
  // Answered without making the image's bytes.
  return Image.IsErased(static_cast<size_t>(block) * BlockSize, BlockSize);
}

std::bitset<Trom::MemoryBarColumnCount> Trom::MemoryBarColumns() const {
  std::bitset<MemoryBarColumnCount> used;
  // Each column covers MemorySize x 2048 bytes, 8192 for 4 MB, and is set when any byte there is
  // not 0xFF.
  const size_t width = static_cast<size_t>(EffectiveMemorySize()) * 2048;
  for (int i = 0; i < MemoryBarColumnCount; ++i) {
    used[static_cast<size_t>(i)] = !Image.IsErased(width * static_cast<size_t>(i), width);
  }
  return used;
}

std::string HeaderFieldName(uint32_t offset) {
  switch (offset) {
    case Trom::Gb2312Font24: return "hz24 GB2312";
    case Trom::Gb2312Font32: return "hz32 GB2312";
    case Trom::Gb2312Font48: return "hz48 GB2312";
    case Trom::GbkFont16: return "hz16 GBK";
    case Trom::GbkFont24: return "hz24 GBK";
    case Trom::GbkFont32: return "hz32 GBK";
    case Trom::ImeTable: return "pymb";
    case Trom::PlacementTop: return "top";
    default: return "?";
  }
}

std::vector<RomRegion> PlacedRegions(const Trom& rom) {
  std::vector<RomRegion> regions;
  if (!rom.HasFontHeader()) return regions;
  // Each field's start and the next field's start bound one region, in 256-byte units.
  for (uint32_t offset = Trom::Gb2312Font24; offset < Trom::PlacementTop; offset += 2) {
    const uint16_t start = rom.HeaderValue(offset);
    const uint16_t next = rom.HeaderValue(offset + 2);
    // Unset fields and empty or reversed ranges are skipped.
    if (start == 0xFFFF || next == 0xFFFF || next <= start) continue;
    regions.push_back({HeaderFieldName(offset), uint32_t{start} * 256, uint32_t{next} * 256});
  }
  return regions;
}

}  // namespace panelcraft
