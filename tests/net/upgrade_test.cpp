/*
 * Tests the self-upgrade: the shell script text that UpgradeScriptText builds from a plan, and the
 * PlanUpgrade then RunUpgrade path against a local HTTP test server that serves files from a
 * temporary folder. PlanUpgrade decides where the download and the script go: beside the program
 * when it can be replaced, otherwise in the home folder. When the program can be replaced,
 * RunUpgrade downloads, leaves the script running on its own and sets EndProgram. The script then
 * waits, swaps in the new file with the old mode, restarts the program with the plan's arguments
 * and deletes itself. When the download fails, nothing is written.
 */
#include "net/upgrade.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "base/text.h"
#include "net/http_test_server.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::HttpTestServer;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

TEST(UpgradeScriptTest, WaitsReplacesRestartsUnderItsOwnNameAndRemovesItself) {
  UpgradePlan plan;
  // The path holds a space and a single quote, so every path in the script must be single-quoted,
  // with each inner quote written as '\'' (close, escaped quote, reopen).
  plan.Program = "/opt/my tools/pan'craft";
  plan.Download = "/opt/my tools/panelcraft.tmp";
  plan.Arguments = {"--home", "/a b"};
  const std::vector<std::string> lines = SplitLines(UpgradeScriptText(plan));
  // The checks leave the script's second and third lines open and pin only the rest.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "#!/bin/sh");
  // The plan's default wait, written in seconds with three decimals; the later test sets WaitMs to
  // 100 to shorten it.
  EXPECT_EQ(lines[3], "sleep 3.000");
  // chmod --reference copies the old program's mode onto the download; if that fails, the fallback
  // 755 still makes it executable.
  EXPECT_EQ(lines[4],
            "chmod --reference='/opt/my tools/pan'\\''craft' '/opt/my tools/panelcraft.tmp' 2>/dev/null || "
            "chmod 755 '/opt/my tools/panelcraft.tmp'");
  EXPECT_EQ(lines[5], "mv -f '/opt/my tools/panelcraft.tmp' '/opt/my tools/pan'\\''craft'");
  // After a successful mv the source is gone, so this rm only clears a download the mv could not
  // move.
  EXPECT_EQ(lines[6], "rm -f '/opt/my tools/panelcraft.tmp'");
  // Each argument is quoted on its own, and the restart has its standard streams redirected and
  // runs in the background with &, so the script goes on without waiting for it.
  EXPECT_EQ(lines[7], "'/opt/my tools/pan'\\''craft' '--home' '/a b' </dev/null >/dev/null 2>&1 &");
  // "$0" is the script's own path, so the script deletes itself as its last step, after the
  // restart is under way.
  EXPECT_EQ(lines[8], "rm -f \"$0\"");
}

class UpgradeTest : public ::testing::Test {
 protected:
  // The server serves files from served's folder; home and folder are created so downloads,
  // scripts and the marker can be written there.
  UpgradeTest() : server(served.path()) {
    fs::create_directories(home.path());
    fs::create_directories(folder.path());
  }

  // A stand-in for a program: a shell script that writes its version and
  // arguments into the marker file.
  std::string FakeProgram(const std::string& version) const {
    // Because the fake program overwrites the marker on each run, the marker's text shows which
    // copy ran and with which arguments.
    return "#!/bin/sh\necho " + version + " \"$@\" > '" + (folder / "marker").string() + "'\n";
  }

  // served is the web root, home takes downloads that cannot go beside the program, and folder
  // holds the program.
  TempDir served, home, folder;
  HttpTestServer server;
  JobSink sink;
  // The flag stays false, so the run is never asked to stop.
  StopFlag stop{false};
};

TEST_F(UpgradeTest, TheScriptReallyReplacesAndRestartsTheProgram) {
  const fs::path program = folder / "my prog";
  WriteFile(program, FakeProgram("old"));
  // A mode other than 755 (owner all, group read and exec), so the last permission check shows the
  // script copied the old mode.
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // Placed at the server path that the failed-download test's message shows PlanUpgrade asking
  // for.
  WriteFile(served / "pnc/panelcraft.exe", FakeProgram("new"));
  UpgradePlan plan = PlanUpgrade(*ServerAddress::FromText(server.Url()), program, home.path(), {"--home", "a b"});
  ASSERT_TRUE(plan.CanReplace);
  EXPECT_EQ(plan.Download, folder / "panelcraft.tmp");
  EXPECT_EQ(plan.Script, folder / "up.sh");
  plan.WaitMs = 100;
  std::vector<std::string> logged;
  sink.OnLog([&](const std::string& line) { logged.push_back(line); });

  const UpgradeReport report = RunUpgrade(plan, {}, sink, stop);

  EXPECT_EQ(logged, std::vector<std::string>{Gbk("下载升级程序...")});
  // On failure, the first message tells why EndProgram was not set.
  ASSERT_TRUE(report.EndProgram) << (report.Messages.empty() ? "" : report.Messages[0]);
  EXPECT_TRUE(report.Ok());
  // The script keeps running after RunUpgrade returns, so the test polls for up to 10 seconds,
  // every 20 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The script starts the new program (which writes the marker) and then
  // removes itself: wait for both, the marker written whole.
  const auto settled = [&] {
    // Comparing the text, not just checking that the file exists, also rejects a marker caught
    // half-written.
    return fs::exists(folder / "marker") && ReadFile(folder / "marker") == "new --home a b\n" && !fs::exists(plan.Script);
  };
  while (!settled() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(folder / "marker"), "new --home a b\n");
  EXPECT_EQ(ReadFile(program), FakeProgram("new"));
  EXPECT_EQ(fs::status(program).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_FALSE(fs::exists(plan.Download));
  EXPECT_FALSE(fs::exists(plan.Script));
}

TEST_F(UpgradeTest, AProgramTheUserCannotReplaceIsSavedToTheHomeAndNamed) {
  WriteFile(served / "pnc/panelcraft.exe", FakeProgram("new"));
  // A folder that does not exist, so the program cannot be replaced in place.
  const fs::path program = "/nonexistent-panelcraft-folder/panelcraft";
  const UpgradePlan plan = PlanUpgrade(*ServerAddress::FromText(server.Url()), program, home.path());
  ASSERT_FALSE(plan.CanReplace);
  EXPECT_EQ(plan.Download, home / "panelcraft.tmp");

  const UpgradeReport report = RunUpgrade(plan, {}, sink, stop);

  EXPECT_TRUE(report.Downloaded);
  EXPECT_FALSE(report.EndProgram);
  EXPECT_TRUE(report.Failed());  // not upgraded: the user replaces the program
  EXPECT_EQ(ReadFile(plan.Download), FakeProgram("new"));
  // The saved download is made executable by its owner.
  EXPECT_NE(fs::status(plan.Download).permissions() & fs::perms::owner_exec, fs::perms::none);
  ASSERT_EQ(report.Messages.size(), 1u);
  // The message names both the download and the program, so the user can put one in place of the
  // other.
  EXPECT_NE(report.Messages[0].find(plan.Download.string()), std::string::npos);
  EXPECT_NE(report.Messages[0].find(program.string()), std::string::npos);
}

// No file is placed under served, so the server answers 404.
TEST_F(UpgradeTest, AFailedDownloadSaysWhyAndLeavesTheProgramAlone) {
  const fs::path program = folder / "panelcraft";
  WriteFile(program, FakeProgram("old"));
  const UpgradePlan plan = PlanUpgrade(*ServerAddress::FromText(server.Url()), program, home.path());

  const UpgradeReport report = RunUpgrade(plan, {}, sink, stop);

  EXPECT_FALSE(report.Downloaded);
  EXPECT_FALSE(report.EndProgram);
  EXPECT_TRUE(report.Failed());
  ASSERT_EQ(report.Messages.size(), 1u);
  // The message carries the requested path, with its query after "?", and the HTTP status.
  EXPECT_NE(report.Messages[0].find("/pnc/panelcraft.exe?"), std::string::npos) << report.Messages[0];
  EXPECT_NE(report.Messages[0].find("HTTP 404"), std::string::npos) << report.Messages[0];
  EXPECT_EQ(ReadFile(program), FakeProgram("old"));
  // A failed download leaves neither a script nor a partial download behind.
  EXPECT_FALSE(fs::exists(plan.Script));
  EXPECT_FALSE(fs::exists(plan.Download));
}

}  // namespace
}  // namespace panelcraft
