/*
 * Plans the two card jobs as lists of areas (fixed sectors or file contents at fixed addresses)
 * and runs a plan against a BlockDevice. PlanCardFormat and PlanCardWrite build a CardJob;
 * RunCardJob hands it to JobRun, which writes each area block by block through an AreaSource,
 * reads every block back and compares it sector by sector. JobRun keeps the difference count and
 * the stop state across areas, so one CardReport covers the whole job. The header and time stamp
 * sectors are built here too, and so is the parser that finds a prepared card's size in sector 0.
 */
#include "sdcard/card_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// Blocks of this size are written and read back in one go.
constexpr uint64_t kBlockBytes = 4 * 1024 * 1024;
// Differing sectors logged one by one; the report counts them all.
constexpr uint64_t kLoggedDifferences = 64;

// Rounds up to whole sectors; with 512-byte sectors, 1000 bytes become 1024 and 1024 stays 1024.
uint64_t WholeSectors(uint64_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes; }

// Little-endian: 0x12345678 is stored as 78 56 34 12.
void PutLe32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes after the signature stay 0xFF unless a header writer overwrites them, so fields that are
// not set read as 0xFF on the card.
Sector SignedSector() {
  Sector s;
  s.fill(0xFF);
  std::copy(kCardSignature.begin(), kCardSignature.end(), s.begin());
  return s;
}

// A one-sector area with no file, so AreaSource::Fill copies `sector` instead of reading.
CardArea FixedArea(std::string label, uint64_t address, const Sector& sector) {
  CardArea area;
  area.Label = std::move(label);
  area.Address = address;
  area.Bytes = kSectorBytes;
  area.Fixed = sector;
  return area;
}

// A file's area, or nothing when the file is missing or empty.
std::optional<CardArea> FileArea(const std::filesystem::path& file, uint64_t address, uint64_t limit) {
  const int64_t size = FileSizeOrMinusOne(file);
  // FileSizeOrMinusOne gives -1 for a missing file; both that and an empty file leave the area out
  // of the plan.
  if (size <= 0) return std::nullopt;
  CardArea area;
  area.Label = file.filename().string();
  area.Address = address;
  area.File = file;
  // `limit` caps how much of the file is taken (pic.idx is cut to its 4096-byte slot); Bytes then
  // rounds up and Fill pads the rest with 0xFF.
  area.FileBytes = std::min(static_cast<uint64_t>(size), limit);
  area.Bytes = WholeSectors(area.FileBytes);
  return area;
}

// Reads a file's bytes for one area, block by block.
class AreaSource {
 public:
  explicit AreaSource(const CardArea& area) : area_(area) {}
  ~AreaSource() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Refuses a file that shrank below the planned FileBytes; a file that grew is read only up to
  // FileBytes.
  Status Open() {
    if (area_.File.empty()) return Status::Success();
    const int64_t size = FileSizeOrMinusOne(area_.File);
    if (size < 0 || static_cast<uint64_t>(size) < area_.FileBytes)
      return Status::Failure(FileErrorText("cannot read", area_.File, "the file changed since the write was planned"));
    fd_ = ::open(area_.File.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return Status::Failure(FileErrorText("cannot open", area_.File, std::strerror(errno)));
    return Status::Success();
  }
  // Fills `to` with the area's bytes from `offset`; past the file's end 0xFF.
  Status Fill(uint64_t offset, std::span<uint8_t> to) {
    if (area_.File.empty()) {
      std::copy(area_.Fixed.begin(), area_.Fixed.end(), to.begin());
      return Status::Success();
    }
    // Example: FileBytes 1000, offset 0 and a 1024-byte block give 1000 bytes from the file and 24
    // bytes of 0xFF; a block wholly past the file's end is all 0xFF.
    const uint64_t fromFile = offset < area_.FileBytes ? std::min<uint64_t>(to.size(), area_.FileBytes - offset) : 0;
    size_t done = 0;
    while (done < fromFile) {
      // pread may return fewer bytes than asked, so the loop continues from `done`; EINTR retries,
      // and 0 means the file ended early.
      const ssize_t n = ::pread(fd_, to.data() + done, fromFile - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        return Status::Failure(
            FileErrorText("cannot read", area_.File, n < 0 ? std::strerror(errno) : "the file became shorter"));
      done += static_cast<size_t>(n);
    }
    std::fill(to.begin() + static_cast<std::ptrdiff_t>(fromFile), to.end(), 0xFF);
    return Status::Success();
  }

 private:
  const CardArea& area_;
  int fd_ = -1;
};

// One run of one job; the two 4 MiB buffers are reused for every block, and report_ collects
// differences across all areas.
class JobRun {
 public:
  JobRun(const CardJob& job, BlockDevice& device, JobSink& sink, const StopFlag& stop)
      : job_(job), device_(device), sink_(sink), stop_(stop), data_(kBlockBytes), check_(kBlockBytes) {}

  CardReport Run() {
    // A problem found while planning stops the job before anything reaches the card.
    if (!job_.Problem.empty()) return Fail(Status::Failure(job_.Problem));
    if (job_.End() > device_.Size())
      return Fail(Status::Failure(device_.Name() + ": the card holds " + std::to_string(device_.Size()) +
                                  " bytes, the data needs " + std::to_string(job_.End())));
    sink_.Progress(0, static_cast<int64_t>(job_.TotalBytes()));
    // Areas go out in plan order; in a data write that puts the header and time stamp last.
    for (const CardArea& area : job_.Areas) {
      if (Status s = WriteArea(area); !s) return Fail(s);
      // WriteArea returns success when stopped, so the stop is noticed here and turned into a
      // failure.
      if (stopped_) return Fail(Status::Failure(Msg::tr("写入已停止,卡上的数据不完整")));
    }
    if (Status s = device_.Flush(); !s) return Fail(s);
    // Differing sectors make the job fail only after every area is written and the device flushed.
    if (report_.DifferingSectors > 0) {
      const std::string text = Msg::tr("SD(TF)写入错误:") + std::to_string(report_.DifferingSectors) +
                               Msg::tr("个扇区读回的数据与写入的不同,第一个地址:") + std::to_string(*report_.FirstDifference);
      sink_.Log(text);
      return Fail(Status::Failure(text));
    }
    if (job_.Kind == CardJobKind::Format) {
      report_.StepText = Msg::tr("格式化LMX盘:") + std::to_string(job_.CardSize) + Msg::tr("字节");
      report_.Messages.push_back(Msg::tr("格式化完成!"));
    } else {
      report_.StepText = Msg::tr("写入完成");
      report_.Messages.push_back(Msg::tr("写入完成,请拔下tf卡!"));
    }
    return std::move(report_);
  }

 private:
  // Carries the difference count and first address into the failure report and marks it stopped
  // when the stop flag ended the run.
  CardReport Fail(const Status& failure) {
    CardReport report = CardJobFailure(job_, failure);
    if (stopped_) report.Stop(report.Reason);
    report.DifferingSectors = report_.DifferingSectors;
    report.FirstDifference = report_.FirstDifference;
    return report;
  }

  Status WriteArea(const CardArea& area) {
    AreaSource source(area);
    if (Status s = source.Open(); !s) return s;
    // Example: a 10 MiB area goes out as blocks of 4, 4 and 2 MiB; the stop flag is checked before
    // each one.
    for (uint64_t offset = 0; offset < area.Bytes; offset += kBlockBytes) {
      if (stop_) {
        stopped_ = true;
        return Status::Success();
      }
      const size_t n = static_cast<size_t>(std::min(kBlockBytes, area.Bytes - offset));
      const std::span<uint8_t> block = data_.span().first(n);
      if (Status s = source.Fill(offset, block); !s) return s;
      const uint64_t address = area.Address + offset;
      if (Status s = device_.Write(address, block); !s) return s;
      // Every block is read back right after it is written, into the second buffer, so the written
      // data stays intact for the comparison.
      if (Status s = device_.Read(address, check_.span().first(n)); !s) return s;
      Compare(address, block, check_.span().first(n));
      done_ += n;
      sink_.Progress(static_cast<int64_t>(done_), static_cast<int64_t>(job_.TotalBytes()));
    }
    return Status::Success();
  }

  void Compare(uint64_t address, std::span<const uint8_t> wrote, std::span<const uint8_t> read) {
    // The whole block is compared first; only a mismatch costs the per-sector scan.
    if (std::memcmp(wrote.data(), read.data(), wrote.size()) == 0) return;
    for (size_t at = 0; at < wrote.size(); at += kSectorBytes) {
      if (std::memcmp(wrote.data() + at, read.data() + at, kSectorBytes) == 0) continue;
      const uint64_t sector = address + at;
      if (!report_.FirstDifference) report_.FirstDifference = sector;
      // Every differing sector is counted, but only the first 64 are logged.
      if (++report_.DifferingSectors <= kLoggedDifferences)
        sink_.Log(Msg::tr("SD(TF)写入错误,地址:") + std::to_string(sector));
    }
  }

  const CardJob& job_;
  BlockDevice& device_;
  JobSink& sink_;
  const StopFlag& stop_;
  AlignedBuffer data_;
  AlignedBuffer check_;
  uint64_t done_ = 0;
  CardReport report_;
  bool stopped_ = false;
};

}  // namespace

std::optional<uint32_t> PreparedCardSize(std::span<const uint8_t> sector0) {
  // A prepared card starts with the four signature bytes; fewer than 8 bytes or another start
  // gives nothing.
  if (sector0.size() < 8 || !std::equal(kCardSignature.begin(), kCardSignature.end(), sector0.begin())) return std::nullopt;
  uint32_t size = 0;
  // Bytes 4..7 are read as little-endian; 00 02 00 00 yields 0x200.
  for (int i = 3; i >= 0; --i) size = (size << 8) | sector0[4 + static_cast<size_t>(i)];
  return size;
}

Sector FormatHeader(uint64_t cardSize) {
  Sector s = SignedSector();
  // Only the low 32 bits fit; a size of 0x100000200 is stored as 0x200.
  PutLe32(&s[4], static_cast<uint32_t>(cardSize & 0xFFFFFFFFu));
  return s;
}

Sector DataHeader(uint64_t cardSize, std::optional<uint32_t> romAddress) {
  Sector s = FormatHeader(cardSize);
  // Without ROM data, bytes 16..20 stay 0xFF from SignedSector.
  PutLe32(&s[8], static_cast<uint32_t>(kCardIndexAddress));
  s[12] = 0x02;
  if (romAddress) {
    PutLe32(&s[16], *romAddress);
    s[20] = 0x05;
  }
  return s;
}

uint32_t CardTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // timegm on the local broken-down time counts the local wall clock as if it were UTC; 28800 is
  // then subtracted and the result cut to 32 bits.
  return static_cast<uint32_t>(static_cast<int64_t>(timegm(&local)) - 28800);
}

Sector TimeStampSector(std::time_t now) {
  Sector s = SignedSector();
  PutLe32(&s[4], CardTime(now));
  return s;
}

uint64_t CardJob::TotalBytes() const {
  uint64_t total = 0;
  for (const CardArea& area : Areas) total += area.Bytes;
  return total;
}

uint64_t CardJob::AddressAt(uint64_t done) const {
  for (const CardArea& area : Areas) {
    // Example with an index of 4096 bytes at 4096 followed by pictures at 8192: done 5000 falls
    // 904 bytes into the pictures and, with 512-byte sectors, rounds down to 8704.
    if (done < area.Bytes) return area.Address + done / kSectorBytes * kSectorBytes;
    done -= area.Bytes;
  }
  // Past the total, the last area's address is reported.
  return Areas.empty() ? 0 : Areas.back().Address;
}

uint64_t CardJob::End() const {
  uint64_t end = 0;
  // The maximum rather than the last area's end, because the header at 0 is planned after the
  // data.
  for (const CardArea& area : Areas) end = std::max(end, area.Address + area.Bytes);
  return end;
}

CardJob PlanCardFormat(uint64_t cardSize) {
  CardJob job;
  job.Kind = CardJobKind::Format;
  job.CardSize = cardSize;
  job.Areas.push_back(FixedArea("header", 0, FormatHeader(cardSize)));
  return job;
}

CardJob PlanCardWrite(const std::filesystem::path& sdFolder, uint64_t cardSize, bool withRom, std::time_t now) {
  CardJob job;
  job.Kind = CardJobKind::WriteData;
  job.CardSize = cardSize;
  if (auto index = FileArea(sdFolder / "pic.idx", kCardIndexAddress, kCardIndexBytes)) job.Areas.push_back(*index);
  uint64_t next = kCardDataAddress;
  // Without pic.sbin, `next` stays at 8192 and the ROM data takes that place.
  if (auto pictures = FileArea(sdFolder / "pic.sbin", next, UINT64_MAX)) {
    job.Areas.push_back(*pictures);
    next += pictures->Bytes;
  }
  if (withRom) {
    // RomAddress is set even when rom.sbin is missing; the Problem set below keeps such a job from
    // running.
    job.RomAddress = static_cast<uint32_t>(next);
    if (auto rom = FileArea(sdFolder / "rom.sbin", next, UINT64_MAX))
      job.Areas.push_back(*rom);
    else
      job.Problem = TextFromPath(sdFolder / "rom.sbin") + Msg::tr(" 不存在,请先生成SD卡Flush升级数据");
  }
  job.Areas.push_back(FixedArea("header", 0, DataHeader(cardSize, job.RomAddress)));
  job.Areas.push_back(FixedArea("time stamp", kCardStampAddress, TimeStampSector(now)));
  return job;
}

CardReport CardJobFailure(const CardJob& job, const Status& failure) {
  CardReport report;
  report.Fail(failure.Message());
  report.Messages.push_back(failure.Message());
  report.StepText = job.Kind == CardJobKind::Format ? Msg::tr("格式化失败") : Msg::tr("写入失败");
  return report;
}

CardReport RunCardJob(const CardJob& job, BlockDevice& device, JobSink& sink, const StopFlag& stop) {
  return JobRun(job, device, sink, stop).Run();
}

std::string GroupedNumber(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit with a multiple of three digits after it: "1234567" becomes
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace panelcraft
