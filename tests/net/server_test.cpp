/*
 * Tests ServerAddress, which parses and normalises a download server's base address and builds the
 * URLs of the server's fixed paths. It also tests ChooseServer and SaveServerSetting, which pick
 * the address from an option, the environment, or a setting file in the home folder.
 * ChooseServerTest clears the environment variable before and after each test, so a value set in
 * one test cannot leak into the next.
 */
#include "net/server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(ServerAddressTest, AcceptsHttpAddressesWithAnOptionalPath) {
  struct Case {
    const char* text;
    const char* base;  // nullptr: refused
  };
  // Surrounding whitespace and trailing slashes are dropped, and the scheme's case is kept.
  // Refused, each with a message saying it is no server address: a scheme other than http or
  // https, an empty host, a space in the host, or a query.
  const Case cases[] = {
      {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
      {"  HTTP://example.org/ \r\n", "HTTP://example.org"},
      {"https://example.org/mirror//", "https://example.org/mirror"},
      {"ftp://example.org", nullptr},
      {"example.org", nullptr},
      {"http://", nullptr},
      {"http:///pnc", nullptr},
      {"http://exa mple.org", nullptr},
      {"http://example.org/?x=1", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto address = ServerAddress::FromText(c.text);
    ASSERT_EQ(address.Ok(), c.base != nullptr) << address.Message();
    if (c.base) {
      EXPECT_EQ(address->Base(), c.base);
    } else {
      EXPECT_NE(address.Message().find("is no server address"), std::string::npos);
    }
  }
}

TEST(ServerAddressTest, BuildsTheAddressesOfTheServersPaths) {
  const ServerAddress s = *ServerAddress::FromText("http://h:1/m");
  EXPECT_EQ(s.ServerInfoUrl(), "http://h:1/m/pnc/getinfo.php");
  EXPECT_EQ(s.BaseDataUrl(), "http://h:1/m/pnc/default.bin");
  EXPECT_EQ(s.SelectionGuideUrl(), "http://h:1/m/pnc/xxsc.php");
  EXPECT_EQ(s.NoticeUrl(), "http://h:1/m/pnc/gg.html");
  EXPECT_EQ(s.ManualsUrl(), "http://h:1/m/download/");
  EXPECT_EQ(s.SiteUrl(), "http://h:1/m/");
  // The time value: local seconds since 1970 less eight hours.
  EXPECT_EQ(s.ProgramUrl(1700000000 + 28800), "http://h:1/m/pnc/panelcraft.exe?1700000000");
  EXPECT_EQ(s.DemoUrl("DEMOA.lmx"), "http://h:1/m/pnc/lmx/DEMOA.lmx");
  // The name is escaped byte by byte: the space becomes %20, & becomes %26, and each byte of the
  // non-ASCII text gets its own escape.
  EXPECT_EQ(s.DemoUrl(Gbk("温度 a&b")), "http://h:1/m/pnc/lmx/%CE%C2%B6%C8%20a%26b");
  // A default-constructed address is the offline one.
  EXPECT_TRUE(ServerAddress().Offline());
  EXPECT_FALSE(s.Offline());
}

class ChooseServerTest : public ::testing::Test {
 protected:
  ChooseServerTest() { ::unsetenv(kServerEnvironment); }
  ~ChooseServerTest() override { ::unsetenv(kServerEnvironment); }
  TempDir home;
};

TEST_F(ChooseServerTest, OptionThenEnvironmentThenHomeSettingElseOffline) {
  // With no option, no environment variable and no setting file, the choice is offline, and it
  // still counts as a success.
  auto chosen = ChooseServer(std::nullopt, home.path());
  ASSERT_TRUE(chosen.Ok());
  EXPECT_TRUE(chosen->Offline());

  // The setting file is read as lines: the comment line and blank line are skipped, the first
  // address is trimmed and normalised, and later lines are ignored.
  WriteFile(home / kServerSettingFile, "# the maker's server\r\n\r\n  http://from-home:3/  \r\nhttp://second\r\n");
  EXPECT_EQ(ChooseServer(std::nullopt, home.path())->Base(), "http://from-home:3");
  ::setenv(kServerEnvironment, "http://from-env:2", 1);
  // An empty option string counts as absent, so the environment wins over the file; a non-empty
  // option wins over both.
  EXPECT_EQ(ChooseServer(std::string(), home.path())->Base(), "http://from-env:2");
  EXPECT_EQ(ChooseServer(std::string("http://from-option:1"), home.path())->Base(), "http://from-option:1");
}

TEST_F(ChooseServerTest, ABadSettingIsAFailureNamingWhereItCameFrom) {
  WriteFile(home / kServerSettingFile, "www.example.org\n");
  const auto fromFile = ChooseServer(std::nullopt, home.path());
  ASSERT_FALSE(fromFile.Ok());
  // Each failure message names its source: the setting file's name here, and $PANELCRAFT_SERVER
  // for the bad variable below.
  EXPECT_NE(fromFile.Message().find(kServerSettingFile), std::string::npos) << fromFile.Message();
  ::setenv(kServerEnvironment, "nonsense", 1);
  const auto fromEnv = ChooseServer(std::nullopt, home.path());
  ASSERT_FALSE(fromEnv.Ok());
  EXPECT_NE(fromEnv.Message().find("$PANELCRAFT_SERVER"), std::string::npos) << fromEnv.Message();
}

TEST_F(ChooseServerTest, TheSavedSettingIsReadBackAndAnEmptyOneRemovesIt) {
  // A saved address reads back normalised, without the trailing slash. An invalid address is
  // refused and leaves the saved one in place, and an empty one removes it so the choice falls
  // back to offline.
  ASSERT_TRUE(SaveServerSetting(home.path(), "http://saved:9/").Ok());
  EXPECT_EQ(ChooseServer(std::nullopt, home.path())->Base(), "http://saved:9");
  EXPECT_FALSE(SaveServerSetting(home.path(), "saved").Ok());
  EXPECT_EQ(ChooseServer(std::nullopt, home.path())->Base(), "http://saved:9");
  ASSERT_TRUE(SaveServerSetting(home.path(), "").Ok());
  EXPECT_TRUE(ChooseServer(std::nullopt, home.path())->Offline());
}

}  // namespace
}  // namespace panelcraft
