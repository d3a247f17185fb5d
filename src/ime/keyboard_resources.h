// The ready key layout for 320 x 240 displays and its two keyboard pictures,
// fetched from the download server: "/pnc/zy/SRF320240.ini" into the home
// (the text then goes into the layout editor), then "/pnc/zy/T26A320X240.jpg"
// and "/pnc/zy/T26B320X240.jpg" into the project's picture folder. The first
// file that cannot be fetched ends the run with its message; the files
// fetched before it stay.
//
// PrepareKeyboardDownload is the prepare step (caller's thread),
// RunKeyboardDownload the run step (any thread: downloads with the stop
// flag honoured); the caller loads the layout, refreshes the picture
// library and shows the message.
#pragma once

#include <filesystem>
#include <string>

#include "base/job.h"
#include "base/result.h"
#include "net/download.h"
#include "net/server.h"

namespace panelcraft {

inline constexpr char kKeyboardLayoutFile[] = "SRF320240.ini";
inline constexpr char kKeyboardPictureA[] = "T26A320X240.jpg";
inline constexpr char kKeyboardPictureB[] = "T26B320X240.jpg";

struct KeyboardDownload {
  ServerAddress Server;              // offline: nothing can be fetched
  std::filesystem::path Home;        // where the layout text goes
  std::filesystem::path PicFolder;   // where the pictures go
  DownloadOptions Download;
};

KeyboardDownload PrepareKeyboardDownload(const ServerAddress& server, const std::filesystem::path& home,
                                         const std::filesystem::path& picFolder);

// Its text is Reason (Messages stay empty). Failed or stopped: the message
// naming the file that did not arrive ("… 文件没有下载成功,请重新启动下载."),
// and Cause says why. Done: "下载完成".
struct KeyboardDownloadReport : JobReport {
  std::string Cause;
  bool LayoutArrived = false;
  std::string Layout;      // the layout text as fetched (GBK)
  int PicturesArrived = 0;  // 0, 1 or 2
};

KeyboardDownloadReport RunKeyboardDownload(const KeyboardDownload& request, JobSink& sink, const StopFlag& stop);

}  // namespace panelcraft
