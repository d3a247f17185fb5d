/*
 * Turns a start page item into a project file in the caller's folder. PrepareDemo looks up a
 * bundled copy, and only for an item whose name passes DemoFileName. RunDemoDownload checks the
 * name again and tries the server's DemoUrl when a server is set. If that download fails without a
 * stop, or the program is offline, it copies the bundled file instead. The report carries the file
 * to open, whether it came from the bundle, and why the download failed.
 */
#include "net/demo.h"

#include "base/files.h"
#include "base/home.h"
#include "base/text.h"
#include "net/server_info.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

constexpr int64_t kDemoMaxBytes = int64_t{64} << 20;
constexpr char kBundledDemos[] = "demos";

std::string DemoFailure(std::string_view name, const std::string& reason) {
  return "cannot fetch the demonstration project " + std::string(name) + ": " + reason;
}

Status CopyBundled(const std::filesystem::path& bundled, const std::filesystem::path& target) {
  auto bytes = LoadFileBytes(bundled);
  return bytes ? SaveFileReplacing(target, *bytes) : bytes.Outcome();
}

}  // namespace

Result<std::string> DemoFileName(std::string_view item) {
  const std::string name = ParseDemoItem(item).Name;
  const auto refuse = [&](const char* why) {
    return Result<std::string>::Failure("\"" + std::string(item) + "\" names no demonstration project: " + why);
  };
  if (name.empty()) return refuse("the name is empty");
  if (name == "." || name == "..") return refuse("the name is a folder");
  // The check goes byte by byte; a name that passes stays one entry inside the folder when it is
  // joined onto it.
  for (const char ch : name) {
    if (ch == '/' || ch == '\\' || ch == ':') return refuse("the name holds a folder separator");
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return refuse("the name holds a control character");
  }
  return name;
}

DemoRequest PrepareDemo(const ServerAddress& server, std::string_view item, const std::filesystem::path& folder) {
  DemoRequest request;
  request.Server = server;
  request.Item = std::string(item);
  request.Folder = folder;
  if (auto name = DemoFileName(item)) {
    // The start page's first items, before any server information, name
    // the projects without their extension.
    const std::filesystem::path file = PathFromText(*name);
    // The exact name is tried first. For example, item "DEMOA(温度曲线演示)" gives name "DEMOA", which
    // has no extension, so demos/DEMOA.lmx is tried when demos/DEMOA is absent.
    request.Bundled = FindBundledFile(kBundledDemos / file);
    if (request.Bundled.empty() && !file.has_extension())
      request.Bundled = FindBundledFile(kBundledDemos / std::filesystem::path(file.string() + ".lmx"));
  }
  return request;
}

DemoReport RunDemoDownload(const DemoRequest& request, JobSink& sink, const StopFlag& stop) {
  DemoReport report;
  const auto name = DemoFileName(request.Item);
  if (!name) {
    report.Fail(name.Message());
    return report;
  }
  sink.Log(Msg::tr("您选择了:") + *name);
  const std::filesystem::path target = request.Folder / PathFromText(*name);
  // This is the reason kept when offline; a download that was tried and failed replaces it with
  // its own message.
  std::string failure = "no download server is set";
  if (!request.Server.Offline()) {
    sink.Log(Msg::tr("根据网速不同，下载可能需要几秒到几分钟的时间，请耐心等待..."));
    sink.Log(Msg::tr("开始下载........."));
    DownloadOptions options = request.Download;
    options.Sink = &sink;
    options.MaxBytes = kDemoMaxBytes;
    const Status fetched = DownloadFile(request.Server.DemoUrl(*name), target, options, stop);
    if (fetched) {
      report.File = target;
      sink.Log(Msg::tr("下载完成，开始解包"));
      return report;
    }
    // A stop ends the run without the bundled fallback, so a copy never overrides the user's stop.
    if (stop.load()) {
      report.Stop(fetched.Message());
      return report;
    }
    failure = fetched.Message();
  }
  if (request.Bundled.empty()) {
    report.Fail(DemoFailure(*name, failure));
    return report;
  }
  // The copy keeps the bundled file's own name, which may carry the added ".lmx", so it can differ
  // from target.
  const std::filesystem::path copy = request.Folder / request.Bundled.filename();
  const Status copied = CopyBundled(request.Bundled, copy);
  if (!copied) {
    report.Fail(DemoFailure(*name, copied.Message()));
    return report;
  }
  report.File = copy;
  report.FromBundle = true;
  // Offline the bundled copy is the expected source: nothing to tell.
  if (!request.Server.Offline()) report.Reason = failure + "; the copy shipped with the program is used";
  sink.Log(Msg::tr("下载完成，开始解包"));
  return report;
}

}  // namespace panelcraft
