// The card's layout and the two card jobs: preparing a card ("格式化": the
// header sector) and writing the data files ("数据写入").
//
// Layout by byte address (numbers little-endian):
//   0      header sector: signature 89 A9 8A D9, the card size's low 32 bits,
//          and after a data write 4096 (the picture index), 0x02, the ROM
//          data's address and 0x05 (0xFF bytes without ROM data)
//   2048   time stamp sector: signature, local time as seconds since 1970
//          minus 28800
//   4096   "sd/pic.idx" (4096 bytes)
//   8192   "sd/pic.sbin", raised to whole sectors
//   after  "sd/rom.sbin", raised to whole sectors, when asked for
// The sectors at 512..3584 other than 2048 are never written. The last
// sector of a file is filled up with 0xFF.
//
// A job runs in three steps: the caller plans it (PlanCardFormat,
// PlanCardWrite: file sizes and areas), opens the device, runs it on any
// thread with RunCardJob, and shows the report's messages. Everything
// written is read back from the medium and compared; differing sectors are
// counted, and a job with any is a failure.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "sdcard/block_device.h"

namespace panelcraft {

inline constexpr std::array<uint8_t, 4> kCardSignature{0x89, 0xA9, 0x8A, 0xD9};
inline constexpr uint64_t kCardStampAddress = 2048;
inline constexpr uint64_t kCardIndexAddress = 4096;
inline constexpr uint64_t kCardIndexBytes = 4096;
inline constexpr uint64_t kCardDataAddress = 8192;

using Sector = std::array<uint8_t, kSectorBytes>;

// The size a prepared card keeps in its header, or nothing when sector 0
// lacks the signature.
std::optional<uint32_t> PreparedCardSize(std::span<const uint8_t> sector0);

// The header sector after "格式化" alone.
Sector FormatHeader(uint64_t cardSize);
// The header sector after "数据写入"; romAddress when ROM data was written.
Sector DataHeader(uint64_t cardSize, std::optional<uint32_t> romAddress);
// The time stamp sector for the moment `now`.
Sector TimeStampSector(std::time_t now);
// `now` as the display counts it: the local date and time taken as seconds
// since 1970-01-01 00:00:00, minus 28800.
uint32_t CardTime(std::time_t now);

// One piece of the card: a file's bytes (the last sector filled with 0xFF)
// or a fixed sector.
struct CardArea {
  std::string Label;              // for the log: "pic.idx", "header" …
  uint64_t Address = 0;
  uint64_t Bytes = 0;             // whole sectors
  std::filesystem::path File;     // empty for a fixed sector
  uint64_t FileBytes = 0;         // the file's size when planned
  Sector Fixed{};
};

enum class CardJobKind { Format, WriteData };

// A planned job: what goes where, in the order it is written.
struct CardJob {
  CardJobKind Kind = CardJobKind::Format;
  uint64_t CardSize = 0;  // the remembered size the header keeps
  std::optional<uint32_t> RomAddress;
  std::vector<CardArea> Areas;
  // Why the job must not run (GBK), found when it was planned.
  std::string Problem;

  uint64_t TotalBytes() const;
  // The card address being written when `done` bytes of the job are written
  // (for "数据写入:" + address).
  uint64_t AddressAt(uint64_t done) const;
  // The byte just past the last area.
  uint64_t End() const;
};

// "格式化": the header with the signature and the card size.
CardJob PlanCardFormat(uint64_t cardSize);
// "数据写入" from the folder "sd": pic.idx at 4096, pic.sbin at 8192, rom.sbin
// after it when `withRom`, then the header and the time stamp of `now`. A
// missing picture file is left out and counts as 0 bytes; ROM data asked for
// without "rom.sbin" is a problem (the header would announce an upgrade that
// is not there).
CardJob PlanCardWrite(const std::filesystem::path& sdFolder, uint64_t cardSize, bool withRom, std::time_t now);

// Messages: to show, in order, a failure's text among them. Stopped: ended
// by the stop flag, the card's data incomplete.
struct CardReport : JobReport {
  std::string StepText;  // the wizard step's text afterwards (GBK)
  uint64_t DifferingSectors = 0;
  std::optional<uint64_t> FirstDifference;  // card address of the first differing sector
};

// Writes the job's areas onto `device` in large blocks, reads each block back
// from the medium and compares it. Log lines (GBK) go to the sink; progress
// is bytes of TotalBytes(). Honours `stop` between blocks.
CardReport RunCardJob(const CardJob& job, BlockDevice& device, JobSink& sink, const StopFlag& stop);
// The report of a job that failed with `failure` (its text shown, the step's
// text "格式化失败" or "写入失败").
CardReport CardJobFailure(const CardJob& job, const Status& failure);

// A number with thousands separators ("1,234,567").
std::string GroupedNumber(uint64_t n);

}  // namespace panelcraft
