// panelcraft-cli as a user meets it: real processes on a scratch home.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ReadFile;
using test::TempDir;

using Result = test::CliResult;  // out: standard output and standard error together

struct Cli {
  TempDir home;
  Result Run(const std::string& args) {
    const char* cli = std::getenv("PANELCRAFT_CLI");
    return test::RunTogether(std::string(cli ? cli : "panelcraft-cli") + " --home '" + home.path().string() + "' " +
                             args);
  }
};

bool Has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

TEST(Cli, ProjectLifecycleThroughTheCommandLine) {
  Cli cli;
  const std::string file = (cli.home / "demo.lmx").string();
  EXPECT_TRUE(Has(cli.Run("project info"), "no project is open"));
  EXPECT_EQ(cli.Run("store put pgcn0 'CLS(0);'").code, 1);  // nothing to put it in yet

  ASSERT_EQ(cli.Run("project new 演示 --file " + file).code, 0);
  EXPECT_EQ(cli.Run("project new Second").code, 1);  // one project at a time
  ASSERT_EQ(cli.Run("store put pgcn0 \"CLS(0);DS16(0,0,'你好',15);\"").code, 0);
  EXPECT_EQ(cli.Run("store get pgcn0").out, "CLS(0);DS16(0,0,'你好',15);\n");

  Result r = cli.Run("project set BAUD 256000");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Has(r, "波特率设置不正确,保存失败!"));
  ASSERT_EQ(cli.Run("project set BAUD 9600").code, 0);

  r = cli.Run("project info");
  EXPECT_TRUE(Has(r, "name: 演示"));
  EXPECT_TRUE(Has(r, "baud: 9600 (index 2)"));
  EXPECT_TRUE(Has(r, "pages with statements: 1"));

  ASSERT_EQ(cli.Run("project save").code, 0);
  EXPECT_EQ(cli.Run("project close").code, 2);  // the question needs --save or --discard
  ASSERT_EQ(cli.Run("project close --discard").code, 0);
  EXPECT_FALSE(std::filesystem::exists(cli.home / "temp"));

  ASSERT_EQ(cli.Run("project open " + file).code, 0);
  EXPECT_EQ(cli.Run("store get pgcn0").out, "CLS(0);DS16(0,0,'你好',15);\n");
  EXPECT_TRUE(Has(cli.Run("store list"), "BTL=2"));
}

TEST(Cli, AProjectInAFolderNamedWithAnEmojiOpensAndSaves) {
  Cli cli;
  const auto folder = cli.home / "项目 😀";
  std::filesystem::create_directories(folder);
  const std::string file = "'" + (folder / "demo.lmx").string() + "'";
  Result r = cli.Run("project new Demo --file " + file);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(Has(r, "项目 😀/demo.lmx"));
  ASSERT_EQ(cli.Run("store put pgcn0 'CLS(0);'").code, 0);
  ASSERT_EQ(cli.Run("project save").code, 0);
  EXPECT_TRUE(Has(cli.Run("project info"), "file: " + (folder / "demo.lmx").string()));  // read back from the store
  ASSERT_EQ(cli.Run("project close --discard").code, 0);

  ASSERT_EQ(cli.Run("project open " + file).code, 0);
  EXPECT_EQ(cli.Run("store get pgcn0").out, "CLS(0);\n");
  r = cli.Run("project save --as '" + (folder / "copy 😀.lmx").string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "copy 😀.lmx"));
}

TEST(Cli, StorePutRefusesKeysWithLineBreaksAndKeepsSharedStateValues) {
  Cli cli;
  ASSERT_EQ(cli.Run("project new Demo").code, 0);
  for (const char* key : {"'bad\nkey'", "'bad\rkey'"}) {
    const Result r = cli.Run(std::string("store put ") + key + " v");
    EXPECT_EQ(r.code, 1) << key;
    EXPECT_TRUE(Has(r, "line break")) << r.out;
  }
  // The two files still pair up line by line.
  const std::string keys = ReadFile(cli.home / "temp/prj.ini.key");
  const std::string values = ReadFile(cli.home / "temp/prj.ini.val");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), '\n'), std::count(values.begin(), values.end(), '\n'));
  EXPECT_EQ(keys.find("bad"), std::string::npos);

  // A key of the shared state keeps the value put there, though the
  // workspace is written from the shared state at the end.
  ASSERT_EQ(cli.Run("store put BTL 3").code, 0);
  ASSERT_EQ(cli.Run("store put PrjName Renamed").code, 0);
  Result r = cli.Run("project info");
  EXPECT_TRUE(Has(r, "baud: 19200 (index 3)")) << r.out;
  EXPECT_TRUE(Has(r, "name: Renamed")) << r.out;
  EXPECT_TRUE(Has(cli.Run("store list"), "BTL=3"));
  // The project file's path follows the open project.
  r = cli.Run("store put PrjFileName /elsewhere.lmx");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Has(r, "project save --as")) << r.out;
  EXPECT_TRUE(Has(cli.Run("project info"), "file: " + (cli.home / "test.lmx").string()));
}

TEST(Cli, RomBuildAndInfo) {
  Cli cli;
  ASSERT_EQ(cli.Run("project new Demo").code, 0);
  ASSERT_EQ(cli.Run("store put pgcn3 'CLS(0);'").code, 0);
  test::WriteFile(cli.home / "temp/pymb.bin", std::string(10000, 'm'));
  const std::string image = (cli.home / "rom.bin").string();
  Result r = cli.Run("rom build --memory 8 -o " + image);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(Has(r, "pymb         0x7ED0  (address 0x7ED000)"));
  EXPECT_TRUE(Has(r, "PictureEnd 0x100000"));
  EXPECT_EQ(std::filesystem::file_size(image), 16777216u);
  EXPECT_EQ(ReadFile(image).substr(0xE0000 + 3 * 1024, 8), std::string("CLS(0);\0", 8));

  r = cli.Run("rom info " + image);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(Has(r, "memory 8 MB"));
  EXPECT_TRUE(Has(r, "pymb         0x7ED000..0x7EFFFF  12288 bytes"));
  // 512 columns of 16 KB in rows of 64, each row led by its address: header
  // and pages at the left, the table near the right.
  EXPECT_TRUE(Has(r, "\n  0x700000 "));
  std::istringstream rows(r.out.substr(r.out.find("memory bar")));
  std::string row, columns;
  std::getline(rows, row);  // the caption
  while (std::getline(rows, row)) columns += row.substr(row.rfind(' ') + 1);
  EXPECT_EQ(columns.size(), 512u);
  EXPECT_EQ(columns.find_first_not_of("#."), std::string::npos);
  EXPECT_EQ(columns[0], '#');
  EXPECT_EQ(columns[56], '#');  // the page slots at 0xE0000
  EXPECT_EQ(columns[507], '#');
  EXPECT_EQ(columns[508], '.');

  test::WriteFile(cli.home / "temp/pic.sbin", std::string(15 * 1048576, 'p'));
  r = cli.Run("rom build --memory 2");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Has(r, "存储空间不够，请减少图片数量或全字库种类!"));

  EXPECT_EQ(cli.Run("rom build --memory 3").code, 2);
  EXPECT_EQ(cli.Run("rom").code, 2);
  EXPECT_EQ(cli.Run("nonsense").code, 2);
  EXPECT_EQ(cli.Run("rom info /nonexistent/rom.bin").code, 1);
}

}  // namespace
}  // namespace panelcraft
