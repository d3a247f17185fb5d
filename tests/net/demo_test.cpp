/*
 * Tests RunDemoDownload, which fetches a demonstration project from the server's pnc/lmx folder
 * into a target folder, falls back to a bundled copy, and refuses names that would leave the
 * folder. Each test builds a DemoRequest through the fixture's Request helper and runs it against
 * an HttpTestServer serving the fixture's served folder. It then checks the DemoReport's Ok,
 * Reason, FromBundle and File, and the files left on disk. One test drives the build's own server
 * folder and unpacks what arrives; another forks a child and kills it mid-download.
 */
#include "net/demo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/files.h"
#include "base/text.h"
#include "net/http_test_server.h"
#include "net/server_info.h"
#include "store/hash_table.h"
#include "store/project_archive.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::HttpTestServer;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

class DemoTest : public ::testing::Test {
 protected:
  // The served and bundled copies hold different text, so reading the target shows which source
  // supplied it. The target folder is created up front so the downloads have a folder to write
  // into.
  DemoTest() : server(served.path()) {
    fs::create_directories(target.path());
    WriteFile(served / "pnc/lmx/DEMOA.lmx", "served project");
    WriteFile(bundled / "DEMOA.lmx", "bundled project");
  }
  // An empty url leaves request.Server at its default, which is the offline address. FromText is
  // dereferenced unchecked, so a caller passes either a valid address or an empty string.
  DemoRequest Request(const std::string& url, const std::string& item, bool withBundle) {
    DemoRequest request;
    if (!url.empty()) request.Server = *ServerAddress::FromText(url);
    request.Item = item;
    request.Folder = target.path();
    if (withBundle) request.Bundled = bundled / "DEMOA.lmx";
    return request;
  }

  TempDir served, target, bundled;
  HttpTestServer server;
  JobSink sink;
  StopFlag stop{false};
};

TEST_F(DemoTest, FetchesTheFileNamedBeforeTheParenthesisIntoTheFolder) {
  std::vector<std::string> logged;
  sink.OnLog([&](const std::string& line) { logged.push_back(line); });
  // The item has a description in parentheses after the file name. Only DEMOA.lmx, the text before
  // the parenthesis, is fetched, and the four log lines must arrive in this order.
  const DemoReport report =
      RunDemoDownload(Request(server.Url(), "DEMOA.lmx(" + Gbk("温度曲线") + ")", true), sink, stop);
  ASSERT_TRUE(report.Ok()) << report.Reason;
  EXPECT_TRUE(report.Reason.empty());
  EXPECT_FALSE(report.FromBundle);
  EXPECT_EQ(report.File, target / "DEMOA.lmx");
  EXPECT_EQ(ReadFile(report.File), "served project");
  EXPECT_EQ(logged, (std::vector<std::string>{Gbk("您选择了:DEMOA.lmx"),
                                              Gbk("根据网速不同，下载可能需要几秒到几分钟的时间，请耐心等待..."),
                                              Gbk("开始下载........."), Gbk("下载完成，开始解包")}));
}

TEST_F(DemoTest, WithoutTheServerTheBundledCopyServesElseTheReportSaysWhy) {
  // With the served copy removed, every case that has an address gets a 404, so only the bundle
  // can succeed.
  fs::remove(served / "pnc/lmx/DEMOA.lmx");
  struct Case {
    const char* what;
    std::string url;
    bool withBundle;
    bool ok;
    std::string said;  // in the outcome's message
  };
  // Every success comes from the bundle, so FromBundle equals ok. A reachable server that lacks
  // the file leaves its HTTP 404 in Reason even when the bundle rescues the download. An offline
  // success leaves Reason empty.
  const Case cases[] = {
      {"offline, bundled", "", true, true, ""},
      {"not on the server, bundled", server.Url(), true, true, "HTTP 404"},
      {"not on the server", server.Url(), false, false, "HTTP 404"},
      {"offline", "", false, false, "no download server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the target between cases stops one case's bundled copy from passing for the next
    // case.
    fs::remove(target / "DEMOA.lmx");
    const DemoReport report = RunDemoDownload(Request(c.url, "DEMOA.lmx", c.withBundle), sink, stop);
    ASSERT_EQ(report.Ok(), c.ok) << report.Reason;
    EXPECT_EQ(report.FromBundle, c.ok);
    if (c.said.empty()) {
      EXPECT_TRUE(report.Reason.empty()) << report.Reason;
    } else {
      EXPECT_NE(report.Reason.find(c.said), std::string::npos) << report.Reason;
    }
    // A failed case expects an empty read, meaning no project is left under the demonstration's
    // name.
    EXPECT_EQ(ReadFile(target / "DEMOA.lmx"), c.ok ? "bundled project" : "");
    if (c.ok) {
      EXPECT_EQ(report.File, target / "DEMOA.lmx");
    }
  }
}

TEST_F(DemoTest, ANameThatWouldLeaveTheFolderIsRefusedUnfetched) {
  // The name is refused before any request: the server's counter stays at zero and nothing named
  // escaped appears beside the target folder.
  const DemoReport report = RunDemoDownload(Request(server.Url(), "../escaped(x)", false), sink, stop);
  EXPECT_FALSE(report.Ok());
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_FALSE(fs::exists(target.path().parent_path() / "escaped"));
}

// Every demonstration that the build's server folder lists arrives as a
// project file with its pages, pictures and fonts.
TEST_F(DemoTest, TheBuildsDemonstrationsArriveAsWholeProjects) {
  // The macro is defined by the build; it names the server folder that the build produces.
  const char* folder = PANELCRAFT_SERVER_DIR;
  HttpTestServer built(folder);
  const auto info = ReadServerInfo(fs::path(folder) / "pnc/getinfo.php");
  ASSERT_TRUE(info.Ok()) << info.Message();
  // Exactly two demonstrations are listed there, and the loop checks each of them end to end.
  ASSERT_EQ(info->Demos.size(), 2u);
  for (const DemoEntry& demo : info->Demos) {
    SCOPED_TRACE(demo.Name);
    const DemoReport report = RunDemoDownload(Request(built.Url(), demo.Item, false), sink, stop);
    ASSERT_TRUE(report.Ok()) << report.Reason;
    TempDir home;
    // Tmakeprjfile unpacks the download under home. Each listed file in home/temp must then be
    // non-empty, and prj.ini must hold a non-empty pgcn entry for pages 0 to 4.
    const Status unpacked = Tmakeprjfile(home.path()).Unpack(report.File);
    ASSERT_TRUE(unpacked.Ok()) << unpacked.Message();
    for (const char* file : {"pic.idx", "pic.sbin", "mini.idx", "mini.sbin", "rom.bin"})
      EXPECT_GT(FileSizeOrMinusOne(home / "temp" / file), 0) << file;
    THashTable store;
    store.Folder = home / "temp";
    ASSERT_TRUE(store.LoadFrom("prj.ini").Ok());
    for (int page = 0; page < 5; ++page) EXPECT_FALSE(store.Get("pgcn" + std::to_string(page)).empty()) << page;
    // The same project is bundled for a start without a server.
    const DemoRequest offline = PrepareDemo(ServerAddress(), demo.Item, target.path());
    EXPECT_EQ(ReadFile(offline.Bundled), ReadFile(report.File));
  }
  // The start page's first items name the projects without their extension.
  fs::remove(target / "DEMOA.lmx");
  // The bare item DEMOA, with no extension or description, must still resolve to target/DEMOA.lmx.
  // With no server, the file comes from the bundle and must match the served copy.
  const DemoReport first = RunDemoDownload(PrepareDemo(ServerAddress(), "DEMOA", target.path()), sink, stop);
  ASSERT_TRUE(first.Ok()) << first.Reason;
  EXPECT_EQ(first.File, target / "DEMOA.lmx");
  EXPECT_EQ(ReadFile(first.File), ReadFile(fs::path(folder) / "pnc/lmx/DEMOA.lmx"));
}

// A download killed mid-way (the program ended by SIGKILL, a power cut) leaves
// at most a temporary file of a dead process, never a project under the
// demonstration's name; the next start's clean-up removes the temporary.
TEST_F(DemoTest, AKilledDownloadLeavesNoHalfProjectAfterTheNextStart) {
  // The three delays catch the child at different points of the /slow download, which needs far
  // longer than 400 ms to finish.
  for (const int killAfterMs : {30, 150, 400}) {
    SCOPED_TRACE(killAfterMs);
    // The download runs in a forked child so that a real SIGKILL ends it with no clean-up. _exit
    // in the child skips the destructors of its copies of the fixture's server and temporary
    // folders.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RunDemoDownload(Request(server.Url() + "/slow", "DEMOA.lmx", false), sink, stop);
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED shows the child died of the kill rather than finishing first.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the download ended before it was killed";
    EXPECT_FALSE(fs::exists(target / "DEMOA.lmx"));
    // The clean-up must remove whatever the killed child left, so the folder ends empty.
    RemoveStaleTemporaries(target.path(), true);
    EXPECT_TRUE(fs::is_empty(target.path()));
  }
}

}  // namespace
}  // namespace panelcraft
