// The SD card's data files, made in the folder "sd" of the home (outside the
// project): the picture index "pic.idx" and picture data "pic.sbin" from the
// JPEG files in "sd/pic" (a picture library in the SD card layout), and the
// ROM upgrade data "rom.sbin", the first MemorySize megabytes of the ROM image.
//
// The ROM upgrade data is a job in three steps. The context's prepare step
// (app/data_jobs.h) checks that a display is connected (SdRomAllowed), runs
// the refresh that rebuilds the image, and copies what the job needs with
// PrepareSdRomData; WriteSdRomData runs on any thread with only that; the
// caller shows its report and updates the status lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "device/link_state.h"
#include "pictures/picture_library.h"

namespace panelcraft {

class Trom;

inline std::filesystem::path SdFolder(const std::filesystem::path& home) { return home / "sd"; }

// The SD card picture window's library: "sd/pic" in the SD card layout
// (entry k is picture 1024 + k, addresses from 8192).
class SdPictureLibrary : public PictureLibrary {
 public:
  explicit SdPictureLibrary(const std::filesystem::path& home)
      : PictureLibrary(PictureLibraryKind::SdCard, SdFolder(home) / "pic", SdFolder(home)) {}
};

// The ROM upgrade data is made only while a display is connected (the
// offline design mode does not count): otherwise the failure
// "需要先连接串口屏,才能生成!".
Status SdRomAllowed(LinkState linkState);

// The inputs of one ROM upgrade data run.
struct SdRomJob {
  std::vector<uint8_t> Image;  // the first MemorySize MB of the ROM image
  int32_t MemorySize = 16;     // MB
  std::filesystem::path OutputFolder;

  std::filesystem::path RomFile() const { return OutputFolder / "rom.sbin"; }
};

// Messages: in order, a failure's or a stop's text among them. Stopped:
// ended by the stop flag; nothing was written.
struct SdRomReport : JobReport {
  int64_t Bytes = 0;  // the size of the file written
};

// The prepare step: a copy of the first MemorySize MB of the image (as much
// as there is when MemorySize is out of range; the run refuses it).
SdRomJob PrepareSdRomData(const Trom& rom, const std::filesystem::path& outputFolder);

// The run step: writes "rom.sbin" whole (a temporary file renamed at the
// end, so a failed or stopped run leaves an old file as it was), then
// "生成完成!". A memory size outside 1..16 MB is a failure.
SdRomReport WriteSdRomData(const SdRomJob& job, JobSink& sink, const StopFlag& stop);

// A status line of the SD tools window: "已生成,长度:" + size + "字节" when the
// file exists, else "未生成" (GBK).
std::string SdFileStatus(const std::filesystem::path& file);

}  // namespace panelcraft
