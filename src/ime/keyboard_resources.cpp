/*
 * Fetches a keyboard layout text and two keyboard pictures from the download server one after
 * another, stopping at the first file that fails. The request holds the server, the destination
 * folders and the download options. The report records how far the run got: whether the layout
 * arrived, its text, and how many pictures arrived. Every download goes through Fetch, which
 * refuses when no server is set and caps each file's size.
 */
#include "ime/keyboard_resources.h"

#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// 8 << 20 = 8,388,608 bytes: the largest file each download may bring.
constexpr int64_t kMaxBytes = int64_t{8} << 20;

// Fetches "/pnc/zy/" + name into `target`; the failure says why.
Status Fetch(const KeyboardDownload& request, const char* name, const std::filesystem::path& target, JobSink& sink,
             const StopFlag& stop) {
  if (request.Server.Offline())
    return Status::Failure("no download server is set (--server or " + std::string(kServerEnvironment) + ")");
  sink.Log(Msg::tr("开始下载: ") + name);
  // The request stays const; each fetch works on a copy given this run's sink and the size cap.
  DownloadOptions options = request.Download;
  options.Sink = &sink;
  options.MaxBytes = kMaxBytes;
  return DownloadFile(request.Server.Url(std::string("/pnc/zy/") + name), target, options, stop);
}

}  // namespace

KeyboardDownload PrepareKeyboardDownload(const ServerAddress& server, const std::filesystem::path& home,
                                         const std::filesystem::path& picFolder) {
  KeyboardDownload request;
  request.Server = server;
  request.Home = home;
  request.PicFolder = picFolder;
  return request;
}

KeyboardDownloadReport RunKeyboardDownload(const KeyboardDownload& request, JobSink& sink, const StopFlag& stop) {
  KeyboardDownloadReport report;
  // Builds the final report for a failed file. If the stop flag is set at that moment, the run
  // counts as stopped rather than failed. Cause keeps the underlying message, and the fields
  // filled so far stay as they are.
  const auto failed = [&](const char* name, const Status& why) {
    const std::string text = std::string(name) + Msg::tr(" 文件没有下载成功,请重新启动下载.");
    if (stop.load())
      report.Stop(text);
    else
      report.Fail(text);
    report.Cause = why.Message();
    return report;
  };
  const std::filesystem::path layout = request.Home / kKeyboardLayoutFile;
  if (const Status fetched = Fetch(request, kKeyboardLayoutFile, layout, sink, stop); !fetched)
    return failed(kKeyboardLayoutFile, fetched);
  // The layout is read back from disk, so Layout holds exactly the bytes that were saved. A read
  // failure is reported under the layout's name even though the download itself succeeded.
  const Result<std::string> text = LoadFileBytes(layout);
  if (!text) return failed(kKeyboardLayoutFile, text.Outcome());
  report.LayoutArrived = true;
  report.Layout = *text;
  std::error_code ec;
  // The error code keeps a folder that cannot be made from throwing here.
  std::filesystem::create_directories(request.PicFolder, ec);
  // The pictures come in a fixed order, A then B, so PicturesArrived = 1 means only picture A
  // arrived.
  for (const char* picture : {kKeyboardPictureA, kKeyboardPictureB}) {
    if (const Status fetched = Fetch(request, picture, request.PicFolder / picture, sink, stop); !fetched)
      return failed(picture, fetched);
    ++report.PicturesArrived;
  }
  report.Reason = Msg::tr("下载完成");
  return report;
}

}  // namespace panelcraft
