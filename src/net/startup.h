// The splash's start-up work as a job: fetch "ser.ini", fetch the base data
// "default.bin" when it is missing or older than the server's, and read the
// server's program version.
//
// Prepare (caller's thread): PrepareStartup. Run (any thread): RunStartup;
// its status lines ("检测是否有版本升级...", "下载原始数据文件...") go to the
// sink's log as they happen, for the splash's status line. Apply (caller's
// thread): show Messages in order; when EndProgram, end the program; when
// Upgrade is set, ask UpgradeQuestion and on Yes run the upgrade
// (net/upgrade.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/job.h"
#include "net/download.h"
#include "net/program_version.h"
#include "net/server.h"
#include "net/server_info.h"

namespace panelcraft {

inline constexpr char kServerInfoFile[] = "ser.ini";
inline constexpr char kBaseDataFile[] = "default.bin";

struct StartupInput {
  ServerAddress Server;                   // offline: nothing is fetched
  std::filesystem::path Home;             // where "ser.ini" and "default.bin" live
  std::filesystem::path BundledBaseData;  // the base data shipped with the program; empty: none
  ProgramVersion Own;
  DownloadOptions Download;  // timeouts; the job sets the sink, size limit and check
};

// The input for the home, with the bundled base data and this program's version.
StartupInput PrepareStartup(const ServerAddress& server, const std::filesystem::path& home);

enum class BaseDataOutcome {
  Kept,       // present and new enough, or not checked (offline, no "ser.ini")
  Replaced,   // fetched from the server
  Installed,  // fetching failed; the bundled one was put into a home that had none
  Failed,     // fetching failed; the home keeps what it had (maybe nothing)
};

// Stopped when the stop flag ended the work. Failed when base data the
// server information asked for could not be fetched (the reason among
// Messages; the home keeps or gets what BaseData says): the server
// information that could not be fetched is no failure, the older one
// serves. Messages are to show in order.
struct StartupReport : JobReport {
  bool Offline = false;            // no server configured: nothing was fetched
  bool ServerInfoFetched = false;  // a new "ser.ini" is in the home
  std::string ServerInfoProblem;   // why it was not fetched (not shown: the older one serves)
  BaseDataOutcome BaseData = BaseDataOutcome::Kept;
  // What "ser.ini" in the home says now (fetched or older); empty without one.
  ServerInfo Info;
  // A newer program on the server (offered only while a server is configured).
  std::optional<ProgramVersion> Upgrade;
  std::string UpgradeQuestion;           // GBK; empty without Upgrade
  std::vector<std::string> StatusLines;  // GBK, the splash's status lines in order
  // The base data could not be fetched and the home has none: the program
  // cannot build a ROM image and ends after showing Messages.
  bool EndProgram = false;
};

StartupReport RunStartup(const StartupInput& input, JobSink& sink, const StopFlag& stop);

}  // namespace panelcraft
