/*
 * Tests the parsing and decisions of server_info. These cover reading version values and the
 * server information text, deciding on upgrades and on whether base data is needed, reading the
 * base data's version word, and deriving a demonstration's file name. Most tests are tables of
 * cases, each named through SCOPED_TRACE so that a failure shows its input.
 */
#include "net/server_info.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "net/demo.h"
#include "net/program_version.h"

namespace panelcraft {
namespace {

TEST(ServerInfoTest, VersionValueIsThreeDigitRunsEachFollowedByOneSeparator) {
  struct Case {
    const char* value;
    const char* text;
    int64_t number;
  };
  // The number is major shifted left 24 plus minor shifted left 16 plus build; for 5.1.3 that is
  // 83886080 + 65536 + 3 = 83951619. Any single non-digit ends a run, and text after the third run
  // is ignored.
  const Case cases[] = {
      {"5.1.3", "5.1.3", (5 << 24) + (1 << 16) + 3},
      {"5.0.27", "5.0.27", (5 << 24) + 27},
      {"12,345,6789 beta", "12.345.6789", (int64_t{12} << 24) + (int64_t{345} << 16) + 6789},
      {"5..3", "5.0.3", (5 << 24) + 3},  // an empty run reads "0"
      {"5.1", "5.1.0", (5 << 24) + (1 << 16)},
      {"v5.1.3", "0.5.1", (5 << 16) + 1},  // the "v" is taken as the major's separator
      {"", "0.0.0", 0},
      {"200.0.0", "200.0.0", int64_t{200} << 24},  // no 32-bit overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Text is rebuilt from the three parsed runs, so a missing run reads as 0.
    const ProgramVersion v = ParseVersionValue(c.value);
    EXPECT_EQ(v.Text, c.text);
    EXPECT_EQ(v.Number, c.number);
  }
}

TEST(ServerInfoTest, FirstVersionLinesCountDemoLinesAllAndEndsOfLineEither) {
  for (const std::string eol : {"\r\n", "\n"}) {
    // Only the first #V and the first #F count. Every #D line that names something is kept, and
    // blank, comment and unknown lines are skipped. The result must be the same with CRLF or LF
    // line ends.
    const std::string text = "; server information" + eol + eol + "#F 8" + eol + "#V 5.1.3" + eol + "#D DEMOA(" +
                             Gbk("温度曲线") + ")" + eol + "#V 9.9.9" + eol + "#F 20" + eol + "#D" + eol +
                             "#D  DEMOB  " + eol + "#X other" + eol + "#D DEMOC(a(b)c)";
    const ServerInfo info = ParseServerInfo(text);
    ASSERT_TRUE(info.Version);
    EXPECT_EQ(info.Version->Text, "5.1.3");
    EXPECT_EQ(info.BaseDataVersion, 8);
    ASSERT_EQ(info.Demos.size(), 3u);
    EXPECT_EQ(info.Demos[0].Item, "DEMOA(" + Gbk("温度曲线") + ")");
    EXPECT_EQ(info.Demos[0].Name, "DEMOA");
    EXPECT_EQ(info.Demos[0].Description, Gbk("温度曲线"));
    // Item keeps the text after the one space following #D as it stands, while Name is trimmed.
    EXPECT_EQ(info.Demos[1].Item, " DEMOB  ");
    EXPECT_EQ(info.Demos[1].Name, "DEMOB");
    // The description runs from the first opening parenthesis to the last closing one, so nested
    // parentheses survive.
    EXPECT_EQ(info.Demos[2].Description, "a(b)c");
  }
  // Without #V or #F lines, both optionals stay empty.
  const ServerInfo empty = ParseServerInfo("#D x\n");
  EXPECT_FALSE(empty.Version);
  EXPECT_FALSE(empty.BaseDataVersion);
}

TEST(ServerInfoTest, AnUpgradeIsOfferedOnlyForANewerVersion) {
  // An upgrade is offered only when the server's #V is strictly newer than the program's own
  // version; it is not offered when #V is absent.
  const ProgramVersion own = MakeVersion("5", "0", "27");  // file version 5.0.0.27
  const ServerInfo newer = ParseServerInfo("#V 5.1.3\r\n");
  EXPECT_TRUE(UpgradeOffered(newer, own));
  EXPECT_EQ(UpgradeQuestion(*newer.Version, own), Gbk("发现新版本:5.1.3  当前版本:5.0.27   是否升级?"));
  EXPECT_FALSE(UpgradeOffered(ParseServerInfo("#V 5.0.27\r\n"), own));
  EXPECT_FALSE(UpgradeOffered(ParseServerInfo("#F 3\r\n"), own));
}

TEST(ServerInfoTest, OwnVersionIsTheProjectVersionAsMajorMinorBuild) {
  const ProgramVersion own = OwnVersion();
  EXPECT_EQ(own.Text, PANELCRAFT_PROJECT_VERSION);
  EXPECT_EQ(own.Number, ParseVersionValue(PANELCRAFT_PROJECT_VERSION).Number);
}

TEST(ServerInfoTest, BaseDataIsNeededWhenMissingNegativeOrOlderThanTheServers) {
  struct Case {
    std::optional<int32_t> local;
    const char* serverInfo;
    bool needed;
  };
  const Case cases[] = {
      {7, "#F 8", true}, {7, "#F 7", false}, {std::nullopt, "#F 7", true}, {std::nullopt, "", true},
      {-1, "", true},    {0, "", false},     {3, "#F x", false},           {9, "#F 8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.serverInfo) + " local " + (c.local ? std::to_string(*c.local) : "none"));
    EXPECT_EQ(BaseDataNeeded(c.local, ParseServerInfo(c.serverInfo)), c.needed);
  }
}

TEST(ServerInfoTest, BaseDataVersionIsTheLittleEndianWordAtOffset256) {
  std::string data(300, '\xFF');
  // The four bytes at offset 256 are read as a signed little-endian word: 07 01 00 00 gives 0x107,
  // and FE FF FF FF gives -2. A 260-byte string is just long enough to hold the word, and a
  // 259-byte one gives nothing.
  data.replace(256, 4, std::string("\x07\x01\x00\x00", 4));
  EXPECT_EQ(BaseDataVersionOf(data), 0x107);
  data.replace(256, 4, std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(BaseDataVersionOf(data), -2);
  EXPECT_EQ(BaseDataVersionOf(data.substr(0, 260)), -2);
  EXPECT_FALSE(BaseDataVersionOf(data.substr(0, 259)));
}

TEST(ServerInfoTest, DemoFileNameIsTheTextBeforeTheParenthesisAndStaysInItsFolder) {
  struct Case {
    std::string item;
    std::optional<std::string> name;  // none: refused
  };
  // An accepted name is the trimmed text before the first parenthesis, non-ASCII text included.
  // Refused are names that are empty after trimming, names like ../../.bashrc, .., sub\x.lmx and
  // C:x.lmx, and names with a tab.
  const Case cases[] = {
      {"DEMOA(" + Gbk("温度曲线演示") + ")", "DEMOA"},
      {" DEMOB.lmx (x) ", "DEMOB.lmx"},
      {Gbk("演示") + "(a)", Gbk("演示")},
      {"(only a description)", std::nullopt},
      {"   ", std::nullopt},
      {"../../.bashrc", std::nullopt},
      {"..", std::nullopt},
      {"sub\\x.lmx", std::nullopt},
      {"C:x.lmx", std::nullopt},
      {"a\tb", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto name = DemoFileName(c.item);
    ASSERT_EQ(name.Ok(), c.name.has_value()) << name.Message();
    if (c.name) {
      EXPECT_EQ(name.Value(), *c.name);
    }
  }
}

}  // namespace
}  // namespace panelcraft
