/*
 * Runs the program's start-up checks against the server. StartupRun fetches "ser.ini" when online
 * and then reads whatever copy the home has. It refreshes "default.bin" only when that fetch just
 * succeeded and the local version is missing, negative or behind. Last, it offers an upgrade when
 * the server's version is newer. Status lines go both to the sink and into the report, and a stop
 * request marks the report stopped at the next check.
 */
#include "net/startup.h"

#include "base/files.h"
#include "base/home.h"
#include "base/text.h"
#include "flash/rom.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

constexpr int64_t kServerInfoMaxBytes = 1 << 20;

class StartupRun {
 public:
  StartupRun(const StartupInput& input, JobSink& sink, const StopFlag& stop) : in_(input), sink_(sink), stop_(stop) {}

  StartupReport Run() {
    r_.Offline = in_.Server.Offline();
    if (!r_.Offline) FetchServerInfo();
    // The home copy is read even offline or after a failed fetch, so an older "ser.ini" still
    // supplies demos. A missing or unreadable file leaves Info empty.
    if (auto info = ReadServerInfo(in_.Home / kServerInfoFile)) r_.Info = *std::move(info);
    // Base data is checked only against freshly fetched information, so a stale "#F" never starts
    // a download.
    if (r_.ServerInfoFetched && !Stopped()) CheckBaseData();
    // Offline, no upgrade is offered even when an older "ser.ini" names a newer version.
    if (!r_.Offline && UpgradeOffered(r_.Info, in_.Own)) {
      r_.Upgrade = *r_.Info.Version;
      r_.UpgradeQuestion = UpgradeQuestion(*r_.Upgrade, in_.Own);
    }
    return std::move(r_);
  }

 private:
  bool Stopped() {
    // Records a stop request in the report, which then answers Stopped() for every later check.
    if (stop_.load()) r_.Stop();
    return r_.Stopped();
  }

  void ShowStatus(const std::string& line) {
    r_.StatusLines.push_back(line);
    sink_.Log(line);
  }

  Status Download(const std::string& url, const std::string& file, int64_t maxBytes,
                  std::function<std::string(const std::filesystem::path&)> check = {}) {
    DownloadOptions options = in_.Download;
    options.Sink = &sink_;
    options.MaxBytes = maxBytes;
    options.Check = std::move(check);
    return DownloadFile(url, in_.Home / file, options, stop_);
  }

  // A failure leaves the older "ser.ini", if any, in use; nothing is shown.
  void FetchServerInfo() {
    ShowStatus(Msg::tr("检测是否有版本升级..."));
    const Status fetched = Download(in_.Server.ServerInfoUrl(), kServerInfoFile, kServerInfoMaxBytes);
    r_.ServerInfoFetched = fetched.Ok();
    if (!fetched) r_.ServerInfoProblem = fetched.Message();
    Stopped();
  }

  void CheckBaseData() {
    const std::filesystem::path file = in_.Home / kBaseDataFile;
    if (!BaseDataNeeded(BaseDataVersionOfFile(file), r_.Info)) return;
    ShowStatus(Msg::tr("下载原始数据文件..."));
    // A body without a version word is no base data (an error page, say):
    // it never replaces the one the home has.
    const Status fetched =
        Download(in_.Server.BaseDataUrl(), kBaseDataFile, Trom::ImageSize, [](const std::filesystem::path& body) {
          return BaseDataVersionOfFile(body) ? std::string() : std::string("the file is too short to be base data");
        });
    if (fetched) {
      r_.BaseData = BaseDataOutcome::Replaced;
      return;
    }
    if (Stopped()) return;
    BaseDataFailed(fetched.Message());
  }

  // Whatever base data the home had is still there; a home without any gets
  // the bundled one. Only a home left without base data ends the program.
  void BaseDataFailed(const std::string& reason) {
    const std::filesystem::path file = in_.Home / kBaseDataFile;
    std::string message = Msg::tr("default.bin 文件没有下载成功,请重新启动下载.") + "\r\n" + reason;
    r_.BaseData = BaseDataOutcome::Failed;
    // The bundled copy goes only into a home without base data; an existing older file is kept as
    // it is.
    if (FileSizeOrMinusOne(file) < 0 && !in_.BundledBaseData.empty()) {
      try {
        CopyFileReplacing(in_.BundledBaseData, file);
        r_.BaseData = BaseDataOutcome::Installed;
      } catch (const FileError& e) {
        message += "\r\n" + std::string(e.what());
      }
    }
    // This is tested after the copy attempt, so only a home still without the file ends the
    // program.
    r_.EndProgram = FileSizeOrMinusOne(file) < 0;
    r_.Fail(message);
    r_.Messages.push_back(std::move(message));
  }

  const StartupInput& in_;
  JobSink& sink_;
  const StopFlag& stop_;
  StartupReport r_;
};

}  // namespace

StartupInput PrepareStartup(const ServerAddress& server, const std::filesystem::path& home) {
  StartupInput input;
  input.Server = server;
  input.Home = home;
  input.BundledBaseData = FindBundledFile(kBaseDataFile);
  input.Own = OwnVersion();
  return input;
}

StartupReport RunStartup(const StartupInput& input, JobSink& sink, const StopFlag& stop) {
  return StartupRun(input, sink, stop).Run();
}

}  // namespace panelcraft
