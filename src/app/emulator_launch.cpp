/*
 * Builds the launch of an emulated display. PrepareEmulator refreshes the project and refuses
 * without a project or after a failed build. It then picks the first free link name and copies the
 * image and the display's size into the launch's arguments. WriteEmulatorFlash puts that copied
 * image on disk. It needs only the launch, not the context.
 */
#include "app/emulator_launch.h"

#include "app/global.h"
#include "base/files.h"
#include "base/msg.h"
#include "device/transport.h"

namespace panelcraft {

Result<EmulatorLaunch> PrepareEmulator(Tglobal& g, Language language) {
  if (!g.ProjectOpen()) return Result<EmulatorLaunch>::Failure(Msg::tr("请先打开一个工程!"));
  g.Refresh();
  // The image of a failed build holds no pages and no placed fonts.
  if (!g.LastBuildOk) return Result<EmulatorLaunch>::Failure(Msg::tr("工程数据生成失败，没有启动模拟显示屏!"));
  EmulatorLaunch launch;
  const std::filesystem::path folder = g.LinkFolder();
  // The first name whose link is free (a link left by an emulator that was
  // killed leads nowhere and is taken over).
  for (int n = 1;; ++n) {
    // Names run emu1, emu2, and so on: if emu1 is live and emu2 is not, the link is emu2 and the
    // flash file is emu2.bin.
    const std::filesystem::path link = folder / ("emu" + std::to_string(n));
    if (IsLiveLink(link)) continue;
    launch.Link = link;
    launch.FlashFile = folder / ("emu" + std::to_string(n) + ".bin");
    break;
  }
  const int32_t memory = g.Rom.MemorySize;
  // MemorySize counts megabytes: a memory of 4 copies 4 × 1048576 = 4194304 bytes from the start
  // of the image.
  launch.Flash = std::make_shared<const std::string>(reinterpret_cast<const char*>(g.Rom.Image.data()),
                                                     static_cast<size_t>(memory) * 1048576u);
  // A size that is not yet known (zero or less) falls back to 480x272.
  const int32_t width = g.Rom.ScreenWidth > 0 ? g.Rom.ScreenWidth : 480;
  const int32_t height = g.Rom.ScreenHeight > 0 ? g.Rom.ScreenHeight : 272;
  launch.Arguments = {"--window",
                      "--link",
                      launch.Link.string(),
                      "--size",
                      std::to_string(width) + "x" + std::to_string(height),
                      "--memory",
                      std::to_string(memory),
                      "--flash",
                      launch.FlashFile.string(),
                      "--zoom",
                      width <= 480 ? "2" : "1",
                      "--lang",
                      LanguageCode(language)};
  return launch;
}

Status WriteEmulatorFlash(const EmulatorLaunch& launch) {
  std::error_code ec;
  // A failure to make the folder is not reported here; the write that follows fails and reports
  // it.
  std::filesystem::create_directories(launch.FlashFile.parent_path(), ec);
  try {
    WriteFileReplacing(launch.FlashFile, *launch.Flash);
  } catch (const FileError& e) {
    // The file error's own text becomes the failure's message.
    return Status::Failure(e.what());
  }
  return Status::Success();
}

}  // namespace panelcraft
