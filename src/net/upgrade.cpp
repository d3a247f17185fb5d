/*
 * Plans, writes, starts and runs the replacement of the running program by a newer one from the
 * server. PlanUpgrade fixes the address, the program, download and script paths, and whether the
 * program file and its folder are writable. RunUpgrade downloads to the plan's Download path with
 * a size cap and a non-empty check, and marks the file executable. Only when CanReplace does it
 * write the shell script from UpgradeScriptText and spawn it detached. The script waits, renames
 * the download over the program, restarts it and deletes itself. Every failure ends up in the
 * report's Reason and Messages; EndProgram is set only after the script has started.
 */
#include "net/upgrade.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

// The process environment, handed to posix_spawn so the script and the program it restarts inherit
// this program's variables.
extern char** environ;

namespace panelcraft {

namespace {

// 512 << 20 is 536870912 bytes; it becomes the download's size limit.
constexpr int64_t kProgramMaxBytes = int64_t{512} << 20;

// Seconds of the local date and time since 1970-01-01 00:00 read as UTC.
int64_t LocalSecondsNow() {
  const time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // tm_gmtoff is the local offset from UTC in seconds: at UTC+8, 28800 is added to the epoch
  // seconds.
  return int64_t{now} + local.tm_gmtoff;
}

// Uses access(2) with W_OK, so the answer follows the real user's permissions and nothing is
// opened.
bool Writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
// 'it'\''s', so no character is special to the shell.
std::string ShellQuoted(const std::string& text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }

// Milliseconds as the seconds that sleep(1) takes: "3.000".
std::string WaitText(int ms) {
  char text[32];
  // 3000 ms gives "3.000" and 2500 ms gives "2.500", the decimal seconds that sleep takes.
  std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
  return text;
}

}  // namespace

UpgradePlan PlanUpgrade(const ServerAddress& server, const std::filesystem::path& program,
                        const std::filesystem::path& home, std::vector<std::string> arguments) {
  UpgradePlan plan;
  plan.Url = server.ProgramUrl(LocalSecondsNow());
  plan.Program = program;
  const std::filesystem::path folder = program.parent_path();
  // A bare file name has no folder. Renaming over the program needs write access to both the file
  // and the folder.
  plan.CanReplace = !folder.empty() && Writable(program) && Writable(folder);
  // When the program cannot be replaced, the new file goes to the home, where the report tells the
  // user to find it.
  plan.Download = (plan.CanReplace ? folder : home) / kUpgradeDownloadFile;
  plan.Script = folder / kUpgradeScriptFile;
  plan.Arguments = std::move(arguments);
  return plan;
}

std::string UpgradeScriptText(const UpgradePlan& plan) {
  const std::string program = ShellQuoted(plan.Program.string());
  const std::string download = ShellQuoted(plan.Download.string());
  // The restart line is the quoted program followed by each quoted argument, in order.
  std::string restart = program;
  for (const std::string& argument : plan.Arguments) restart += " " + ShellQuoted(argument);
  // The new file takes the old one's permissions and is renamed over it in
  // one step, so a failure leaves the old program as it was.
  const std::string lines[] = {
      "#!/bin/sh",
      "# Puts the new program in place once the old one has ended, starts it",
      "# again and removes the download and this script.",
      "sleep " + WaitText(plan.WaitMs),
      "chmod --reference=" + program + " " + download + " 2>/dev/null || chmod 755 " + download,
      "mv -f " + download + " " + program,
      "rm -f " + download,
      restart + " </dev/null >/dev/null 2>&1 &",
      "rm -f \"$0\"",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Status WriteUpgradeScript(const UpgradePlan& plan) { return SaveFileReplacing(plan.Script, UpgradeScriptText(plan)); }

Result<pid_t> StartUpgradeScript(const UpgradePlan& plan) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // In the child, descriptors 0 to 2 are reopened on /dev/null: stdin read-only, stdout and stderr
  // write-only.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // A session of its own: the script outlives the program and its terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::string script = plan.Script.string();
  char shell[] = "/bin/sh";
  char* argv[] = {shell, const_cast<char*>(script.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error number rather than setting errno, so the message uses
  // strerror(error).
  const int error = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  // Both objects are destroyed whether or not the spawn succeeded.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return Result<pid_t>::Failure(FileErrorText("cannot start", plan.Script, std::strerror(error)));
  return pid;
}

UpgradeReport RunUpgrade(const UpgradePlan& plan, const DownloadOptions& options, JobSink& sink, const StopFlag& stop) {
  UpgradeReport report;
  sink.Log(Msg::tr("下载升级程序..."));
  DownloadOptions download = options;
  download.Sink = &sink;
  download.MaxBytes = kProgramMaxBytes;
  // Rejects a body whose size is zero, or -1 when it cannot be read.
  download.Check = [](const std::filesystem::path& body) {
    return FileSizeOrMinusOne(body) > 0 ? std::string() : std::string("the file is empty");
  };
  const Status fetched = DownloadFile(plan.Url, plan.Download, download, stop);
  if (!fetched) {
    // A failure while the stop flag is set counts as stopped and adds no message to show.
    if (stop.load()) {
      report.Stop(fetched.Message());
    } else {
      report.Fail(fetched.Message());
      report.Messages.push_back(fetched.Message());
    }
    return report;
  }
  report.Downloaded = true;
  ::chmod(plan.Download.c_str(), 0755);
  if (!plan.CanReplace) {
    report.Fail(Msg::tr("新版本已下载到 ") + TextFromPath(plan.Download) + Msg::tr(" ，但当前用户不能替换 ") +
                TextFromPath(plan.Program) + Msg::tr(" ，请用它手动替换程序文件。"));
    report.Messages.push_back(report.Reason);
    return report;
  }
  // A failure to write the script or to start it falls through to the same reason and the same
  // manual-replacement message.
  Status written = WriteUpgradeScript(plan);
  if (written) {
    auto started = StartUpgradeScript(plan);
    if (started) {
      report.EndProgram = true;
      return report;
    }
    written = started.Outcome();
  }
  report.Fail(written.Message());
  report.Messages.push_back(written.Message());
  report.Messages.push_back(Msg::tr("新版本已下载到 ") + TextFromPath(plan.Download) + Msg::tr(" ，请用它手动替换程序文件。"));
  return report;
}

}  // namespace panelcraft
