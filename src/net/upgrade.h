// Installing a newer program from the server: the new program is fetched to
// "panelcraft.tmp" beside the running one; a shell script "up.sh" started
// detached then waits until the program has ended (about three seconds),
// puts the new file in place of the program file, starts it again, and
// removes the temporary file and itself. The caller ends the program once
// the script runs.
//
// That works only where the user may write the program file and its folder
// (a program in the user's own folder); otherwise the new program is saved
// to the home and the report says where it lies.
//
// PlanUpgrade is the prepare step, RunUpgrade the run step (any thread); the
// caller shows the report's messages and ends the program when EndProgram.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "net/download.h"
#include "net/server.h"

namespace panelcraft {

inline constexpr char kUpgradeDownloadFile[] = "panelcraft.tmp";
inline constexpr char kUpgradeScriptFile[] = "up.sh";

struct UpgradePlan {
  std::string Url;                     // "/pnc/panelcraft.exe?" + time value
  std::filesystem::path Program;       // the running program's file
  std::filesystem::path Download;      // where the new program is saved
  std::filesystem::path Script;        // "up.sh" beside the program
  bool CanReplace = false;             // the user may write the program file and its folder
  std::vector<std::string> Arguments;  // for the program when it starts again
  int WaitMs = 3000;                   // the script's wait before it replaces the program
};

// What will happen for the program file `program` (absolute) and the home;
// `arguments` are passed to the restarted program. The address's time value
// is taken from the clock now.
UpgradePlan PlanUpgrade(const ServerAddress& server, const std::filesystem::path& program,
                        const std::filesystem::path& home, std::vector<std::string> arguments = {});

// The script's text (a POSIX shell script; every path and argument quoted).
std::string UpgradeScriptText(const UpgradePlan& plan);
Status WriteUpgradeScript(const UpgradePlan& plan);
// Starts the written script with /bin/sh in a session of its own, its
// standard streams on /dev/null; returns its process id.
Result<pid_t> StartUpgradeScript(const UpgradePlan& plan);

// Done when the script runs; failed when the download failed (the reason
// among Messages unless the stop flag ended it: then stopped) or when the
// program must be replaced by hand (Messages say where the new one is).
struct UpgradeReport : JobReport {
  bool Downloaded = false;
  bool EndProgram = false;  // the script runs: end the program now
};

// Status line "下载升级程序..." to the sink's log, the download, then the
// script when the program can be replaced.
UpgradeReport RunUpgrade(const UpgradePlan& plan, const DownloadOptions& options, JobSink& sink, const StopFlag& stop);

}  // namespace panelcraft
