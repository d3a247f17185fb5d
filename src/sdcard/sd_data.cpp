/*
 * Builds and saves the ROM upgrade file for the SD card. PrepareSdRomData copies up to MemorySize
 * megabytes of the ROM image into a job, and WriteSdRomData checks that job and writes it to the
 * job's RomFile. SdFileStatus reports whether a generated file exists and how long it is.
 */
#include "sdcard/sd_data.h"

#include <algorithm>

#include "base/files.h"
#include "base/text.h"
#include "flash/rom.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

constexpr size_t kMegabyte = 1048576;

}  // namespace

Status SdRomAllowed(LinkState linkState) {
  return linkState == LinkState::Connected ? Status::Success() : Status::Failure(Msg::tr("需要先连接串口屏,才能生成!"));
}

SdRomJob PrepareSdRomData(const Trom& rom, const std::filesystem::path& outputFolder) {
  SdRomJob job;
  job.MemorySize = rom.MemorySize;
  job.OutputFolder = outputFolder;
  // MemorySize is clamped to 0..16 MB and then cut to the image's length; a MemorySize of 20 takes
  // 16 MiB.
  const size_t wanted = static_cast<size_t>(std::clamp(rom.MemorySize, 0, 16)) * kMegabyte;
  const size_t bytes = std::min(wanted, rom.Image.size());
  job.Image.assign(rom.Image.begin(), rom.Image.begin() + static_cast<std::ptrdiff_t>(bytes));
  return job;
}

SdRomReport WriteSdRomData(const SdRomJob& job, JobSink& sink, const StopFlag& stop) {
  SdRomReport report;
  const auto fail = [&](std::string message) {
    report.Messages.push_back(message);
    report.Fail(std::move(message));
    return report;
  };
  // A stop before any work leaves the existing file unchanged.
  if (stop) {
    report.Messages.push_back(Msg::tr("升级数据生成已停止,文件未改动"));
    report.Stop(report.Messages.back());
    return report;
  }
  const size_t bytes = static_cast<size_t>(std::max(job.MemorySize, 0)) * kMegabyte;
  // Rejects jobs whose size is outside 1..16 MB or whose image was cut shorter than that size in
  // PrepareSdRomData.
  if (job.MemorySize < 1 || job.MemorySize > 16 || job.Image.size() < bytes)
    return fail(FileErrorText("cannot write", job.RomFile(),
                              "memory size " + std::to_string(job.MemorySize) + " MB is out of range"));
  sink.Progress(0, 100);
  std::error_code ec;
  std::filesystem::create_directories(job.OutputFolder, ec);
  if (const Status written =
          SaveFileReplacing(job.RomFile(), std::string_view(reinterpret_cast<const char*>(job.Image.data()), bytes));
      !written)
    return fail(written.Message());
  sink.Progress(100, 100);
  report.Bytes = static_cast<int64_t>(bytes);
  report.Messages.push_back(Msg::tr("生成完成!"));
  return report;
}

std::string SdFileStatus(const std::filesystem::path& file) {
  const int64_t size = FileSizeOrMinusOne(file);
  // Only a missing file (-1) counts as not generated; an empty file is shown with length 0.
  if (size < 0) return Msg::tr("未生成");
  return Msg::tr("已生成,长度:") + std::to_string(size) + Msg::tr("字节");
}

}  // namespace panelcraft
