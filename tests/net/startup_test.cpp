/*
 * Tests RunStartup, the start-up job that saves the server information into the home, decides
 * whether base data must be downloaded or installed from a bundled copy, and decides whether to
 * offer an upgrade. Each test writes the served and home files and runs the job against an
 * HttpTestServer, using a StartupInput made by Input. It then checks the StartupReport together
 * with the files left in the home. BaseData makes files whose version word chooses the outcome,
 * and whose fill character tells the local, served and bundled copies apart.
 */
#include "net/startup.h"

#include <gtest/gtest.h>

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

// Base data bytes with a version word at offset 256.
std::string BaseData(int32_t version, char fill = 'b') {
  std::string data(1024, fill);
  // Stores the version low byte first, so BaseData(8) has 08 00 00 00 at offsets 256 to 259, the
  // layout BaseDataVersionOf reads.
  for (int i = 0; i < 4; ++i) data[256 + i] = static_cast<char>(static_cast<uint32_t>(version) >> (8 * i));
  return data;
}

// Every failed base data download must produce a message starting with this text; the tests
// compare only this prefix, and the rest names the URL.
const std::string kFailed = Gbk("default.bin 文件没有下载成功,请重新启动下载.");

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : server(served.path()) { fs::create_directories(home.path()); }

  StartupInput Input(const std::string& url) {
    StartupInput input;
    if (!url.empty()) input.Server = *ServerAddress::FromText(url);
    input.Home = home.path();
    // The program always runs as version 5.0.27, which the served #V lines are compared against.
    input.Own = MakeVersion("5", "0", "27");
    return input;
  }
  StartupReport Run(const StartupInput& input) { return RunStartup(input, sink, stop); }

  TempDir served, home;
  HttpTestServer server;
  JobSink sink;
  StopFlag stop{false};
};

TEST_F(StartupTest, FetchesServerInfoThenTheBaseDataWhenNeededAndOffersANewerProgram) {
  struct Case {
    std::optional<int32_t> local;
    const char* serverInfo;
    BaseDataOutcome outcome;
    const char* upgrade;  // nullptr: none offered
  };
  // In the first case there is no local base data, so it is fetched even though #V matches and no
  // upgrade is offered. In the second, local 7 is below #F 8, so the data is replaced, and 5.1.3
  // is newer. In the third, local 7 equals #F 7, so the data is kept, with the lines in another
  // order.
  const Case cases[] = {
      {std::nullopt, "#V 5.0.27\r\n#F 7\r\n", BaseDataOutcome::Replaced, nullptr},
      {7, "#V 5.1.3\r\n#F 8\r\n#D DEMOA(x)\r\n", BaseDataOutcome::Replaced, "5.1.3"},
      {7, "#F 7\r\n#V 5.1.3\r\n", BaseDataOutcome::Kept, "5.1.3"},
  };
  // The served base data is version 8 filled with 's', unlike any local copy, which is filled with
  // 'b'.
  WriteFile(served / "pnc/default.bin", BaseData(8, 's'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverInfo);
    fs::remove(home / kBaseDataFile);
    if (c.local) WriteFile(home / kBaseDataFile, BaseData(*c.local));
    WriteFile(served / "pnc/getinfo.php", c.serverInfo);
    std::vector<std::string> logged;
    JobSink caseSink;
    caseSink.OnLog([&](const std::string& line) { logged.push_back(line); });

    const StartupReport report = RunStartup(Input(server.Url()), caseSink, stop);

    EXPECT_TRUE(report.ServerInfoFetched);
    // The server information is saved into the home exactly as served.
    EXPECT_EQ(ReadFile(home / kServerInfoFile), c.serverInfo);
    EXPECT_EQ(report.BaseData, c.outcome);
    const bool replaced = c.outcome == BaseDataOutcome::Replaced;
    EXPECT_EQ(ReadFile(home / kBaseDataFile), replaced ? BaseData(8, 's') : BaseData(*c.local));
    // The status lines appear in the report and, in the same order, through the sink's log. The
    // second line appears only when base data was downloaded.
    std::vector<std::string> status{Gbk("检测是否有版本升级...")};
    if (replaced) status.push_back(Gbk("下载原始数据文件..."));
    EXPECT_EQ(report.StatusLines, status);
    EXPECT_EQ(logged, status);
    EXPECT_EQ(report.Upgrade.has_value(), c.upgrade != nullptr);
    if (c.upgrade) {
      EXPECT_EQ(report.Upgrade->Text, c.upgrade);
      EXPECT_EQ(report.UpgradeQuestion, Gbk("发现新版本:5.1.3  当前版本:5.0.27   是否升级?"));
    }
    EXPECT_TRUE(report.Messages.empty());
    EXPECT_FALSE(report.EndProgram);
  }
}

TEST_F(StartupTest, AnUnreachableServerLeavesTheOlderServerInfoInUseSilently) {
  // When the fetch fails, the information saved by an earlier start still supplies the demos and
  // the upgrade offer. The failure shows only in ServerInfoProblem, never in Messages.
  WriteFile(home / kServerInfoFile, "#V 5.1.3\r\n#F 99\r\n#D DEMOA(x)\r\n");
  WriteFile(home / kBaseDataFile, BaseData(7));
  const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort());

  const StartupReport report = Run(Input(closed));

  EXPECT_FALSE(report.ServerInfoFetched);
  EXPECT_NE(report.ServerInfoProblem.find(closed), std::string::npos) << report.ServerInfoProblem;
  EXPECT_EQ(report.BaseData, BaseDataOutcome::Kept);  // not checked against the old "#F"
  EXPECT_EQ(ReadFile(home / kBaseDataFile), BaseData(7));
  ASSERT_EQ(report.Info.Demos.size(), 1u);
  ASSERT_TRUE(report.Upgrade);
  EXPECT_EQ(report.Upgrade->Text, "5.1.3");
  EXPECT_TRUE(report.Messages.empty());
}

TEST_F(StartupTest, OfflineOrStoppedNothingIsFetchedAndNoUpgradeOffered) {
  WriteFile(home / kServerInfoFile, "#V 5.1.3\r\n#D DEMOA(x)\r\n");
  // Offline, the saved information still lists its demo. Nothing is fetched, no status line
  // appears, and no upgrade is offered even though the saved #V is newer.
  const StartupReport offline = Run(Input(""));
  EXPECT_TRUE(offline.Offline);
  EXPECT_FALSE(offline.Upgrade);
  EXPECT_TRUE(offline.StatusLines.empty());
  EXPECT_EQ(offline.Info.Demos.size(), 1u);

  // With stop set before the run, the job must end before connecting: the server counts no request
  // and no message is raised.
  stop = true;
  const StartupReport stopped = Run(Input(server.Url()));
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_FALSE(stopped.ServerInfoFetched);
  EXPECT_TRUE(stopped.Messages.empty());
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(StartupTest, AFailedBaseDataDownloadKeepsOrInstallsBaseDataAndEndsOnlyWithoutAny) {
  struct Case {
    const char* what;
    std::optional<int32_t> local;
    bool bundled;
    const char* served;  // the server's default.bin; nullptr: none (404)
    BaseDataOutcome outcome;
    bool endProgram;
  };
  // A failed download leaves existing local base data alone. With no local copy, the bundled copy
  // is installed, and only when neither exists must the program end. An HTML page served with 200
  // fails like a 404, and every case still counts as failed with exactly one message.
  const Case cases[] = {
      {"bundled copy installed", std::nullopt, true, nullptr, BaseDataOutcome::Installed, false},
      {"older one kept", 7, true, "<html>error</html>", BaseDataOutcome::Failed, false},
      {"older one kept, none bundled", 7, false, nullptr, BaseDataOutcome::Failed, false},
      {"nothing at all", std::nullopt, false, "<html>error</html>", BaseDataOutcome::Failed, true},
  };
  // #F 9 is newer than any local copy here, so every case tries the download.
  WriteFile(served / "pnc/getinfo.php", "#F 9\r\n");
  WriteFile(home / "bundled.bin", BaseData(1, 'u'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(home / kBaseDataFile);
    if (c.local) WriteFile(home / kBaseDataFile, BaseData(*c.local));
    fs::remove(served / "pnc/default.bin");
    if (c.served) WriteFile(served / "pnc/default.bin", c.served);
    StartupInput input = Input(server.Url());
    if (c.bundled) input.BundledBaseData = home / "bundled.bin";

    const StartupReport report = Run(input);

    EXPECT_EQ(report.BaseData, c.outcome);
    EXPECT_EQ(report.EndProgram, c.endProgram);
    EXPECT_TRUE(report.Failed());  // whatever the home is left with
    ASSERT_EQ(report.Messages.size(), 1u);
    EXPECT_EQ(report.Messages[0].rfind(kFailed, 0), 0u) << report.Messages[0];
    EXPECT_NE(report.Messages[0].find("/pnc/default.bin"), std::string::npos) << report.Messages[0];
    // Expected result: the local copy if there was one, else the bundled copy, else an empty read
    // meaning no file.
    const std::string expected = c.local ? BaseData(*c.local) : c.bundled ? BaseData(1, 'u') : "";
    EXPECT_EQ(ReadFile(home / kBaseDataFile), expected);
  }
}

// The server folder that the build makes, served as the maker's server.
TEST_F(StartupTest, TheBuildsServerFolderGivesANewHomeItsBaseDataAndDemos) {
  const char* folder = PANELCRAFT_SERVER_DIR;
  HttpTestServer built(folder);
  // PrepareStartup must point BundledBaseData at a copy equal to the served default.bin. The path
  // is cleared afterwards, so the first run has to fetch from the server instead of installing the
  // bundle.
  StartupInput input = PrepareStartup(*ServerAddress::FromText(built.Url()), home.path());
  EXPECT_EQ(ReadFile(input.BundledBaseData), ReadFile(fs::path(folder) / "pnc/default.bin"));
  input.BundledBaseData.clear();

  const StartupReport first = Run(input);
  EXPECT_TRUE(first.ServerInfoFetched) << first.ServerInfoProblem;
  EXPECT_EQ(first.BaseData, BaseDataOutcome::Replaced);
  EXPECT_EQ(ReadFile(home / kBaseDataFile), ReadFile(fs::path(folder) / "pnc/default.bin"));
  EXPECT_FALSE(first.Upgrade);  // the folder offers this very version
  ASSERT_TRUE(first.Info.Version);
  EXPECT_EQ(first.Info.Version->Number, OwnVersion().Number);
  // The build's folder lists two demos whose names keep the .lmx extension and carry a
  // description.
  ASSERT_EQ(first.Info.Demos.size(), 2u);
  EXPECT_EQ(first.Info.Demos[0].Name, "DEMOA.lmx");
  EXPECT_EQ(first.Info.Demos[1].Name, "DEMOB.lmx");
  EXPECT_FALSE(first.Info.Demos[0].Description.empty());

  // A second run on the same home finds its base data current, keeps it, and raises no message.
  const StartupReport second = Run(input);
  EXPECT_EQ(second.BaseData, BaseDataOutcome::Kept);
  EXPECT_TRUE(second.Messages.empty());
}

}  // namespace
}  // namespace panelcraft
