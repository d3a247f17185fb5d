// panelcraft-cli fonts … and make-base, run as a user runs them.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/files.h"
#include "fonts/font_test_support.h"

namespace panelcraft {
namespace {

struct CliRun {
  int code;
  std::string out;
};

class FontsCliTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& arguments) {
    const char* cli = std::getenv("PANELCRAFT_CLI");
    if (!cli) return {-1, "PANELCRAFT_CLI is not set"};
    const std::string command = std::string(cli) + " --home '" + home.path().string() + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    CliRun result{-1, {}};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }
  test::TempDir home;
};

TEST_F(FontsCliTest, SetSummaryGenerate) {
  ASSERT_EQ(Cli("project new demo").code, 0);
  CliRun r = Cli("fonts generate");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("需要设置完成上面的8项内容"), std::string::npos);
  for (const char* n : {"24", "32", "48", "64"}) {
    ASSERT_EQ(Cli(std::string("fonts set ") + n + " asc '" + testing::kTestFace + "'").code, 0);
    ASSERT_EQ(Cli(std::string("fonts set ") + n + " hz 宋体 --chars '啊薄'").code, 0);
  }
  EXPECT_EQ(Cli("fonts set 32 asc X --fixed --set list --chars abc").code, 0);
  r = Cli("fonts set 64 hz 宋体 --set gb2312");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("64点阵暂不支持全字库，请选择小字库(部分汉字)"), std::string::npos);
  EXPECT_EQ(Cli("fonts set 20 hz 宋体").code, 2);
  EXPECT_EQ(Cli("fonts gbk16 on").code, 0);

  r = Cli("fonts summary");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("zt24hz   字体:宋体  部分汉字(小字库)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("zt32asc  字体:X  部分ASC字符 强制等宽\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("gbk16      on\n"), std::string::npos);
  EXPECT_NE(r.out.find("generate   enabled\n"), std::string::npos);

  r = Cli("fonts generate");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("开始生成64点阵的汉字\n"), std::string::npos);
  EXPECT_NE(r.out.find("汉字点阵生成完成！"), std::string::npos);
  const auto temp = home.path() / "temp";
  EXPECT_EQ(FileSizeOrMinusOne(temp / "mini.idx"), 8192);
  EXPECT_GT(FileSizeOrMinusOne(temp / "mini.sbin"), 0);
  EXPECT_EQ(FileSizeOrMinusOne(temp / "hz16.sbin"), 770112);

  // The full font drawn on one thread and on three: the same file.
  const std::string onCores = ReadFileBytes(temp / "hz16.sbin");
  for (const char* jobs : {"1", "3"}) {
    r = Cli(std::string("fonts generate --jobs ") + jobs);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(ReadFileBytes(temp / "hz16.sbin") == onCores) << jobs;
  }
  EXPECT_EQ(Cli("fonts generate --jobs 0").code, 2);
}

// Runs a shell command line with a terminal as its standard input, output
// and error, and returns what the terminal received.
std::string RunOnTerminal(const std::string& commandLine) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return "forkpty failed";
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string received;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;  // EIO once the child has closed its side
  }
  close(master);
  waitpid(child, nullptr, 0);
  return received;
}

// The lines a terminal shows for UTF-8 output: CR goes back to the start of
// the line and what follows overwrites it; characters from U+0800 up take two
// columns.
std::vector<std::string> ScreenLines(const std::string& received) {
  std::vector<std::vector<std::string>> lines(1);
  size_t column = 0;
  for (size_t i = 0; i < received.size();) {
    const unsigned char b = static_cast<unsigned char>(received[i]);
    if (b == '\r' || b == '\n') {
      column = 0;
      if (b == '\n') lines.emplace_back();
      ++i;
      continue;
    }
    const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const size_t width = length >= 3 ? 2 : 1;
    std::vector<std::string>& line = lines.back();
    if (line.size() < column + width) line.resize(column + width, " ");
    line[column] = received.substr(i, length);
    if (width == 2) line[column + 1] = "";
    column += width;
    i += length;
  }
  std::vector<std::string> screen;
  for (const auto& cells : lines) {
    std::string text;
    for (const std::string& cell : cells) text += cell;
    screen.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return screen;
}

// On a terminal the progress bar stands on the last line while the run
// logs; each message of the run still gets a line of its own.
TEST_F(FontsCliTest, GenerateOnATerminalShowsEachMessageOnItsOwnLine) {
  ASSERT_EQ(Cli("project new demo").code, 0);
  for (const char* n : {"24", "32", "48", "64"}) {
    ASSERT_EQ(Cli(std::string("fonts set ") + n + " asc '" + testing::kTestFace + "'").code, 0);
    ASSERT_EQ(Cli(std::string("fonts set ") + n + " hz '" + testing::kTestFace + "' --chars '啊'").code, 0);
  }
  ASSERT_EQ(Cli("store put hz64bf 1").code, 0);  // a full font that is skipped with a message
  const char* cli = std::getenv("PANELCRAFT_CLI");
  ASSERT_NE(cli, nullptr);
  const std::string received =
      RunOnTerminal(std::string(cli) + " --home '" + home.path().string() + "' fonts generate");
  ASSERT_NE(received.find('['), std::string::npos) << "no progress bar was drawn";
  const std::vector<std::string> screen = ScreenLines(received);
  const auto shown = [&](const std::string& line) { return std::count(screen.begin(), screen.end(), line); };
  EXPECT_EQ(shown("64点阵暂不支持全字库，请选择小字库(部分汉字)"), 2) << received;  // logged, then shown
  EXPECT_EQ(shown("汉字点阵生成完成！"), 1) << received;
  EXPECT_EQ(shown("生成完成"), 7);
}

TEST_F(FontsCliTest, FacesAndMakeBase) {
  CliRun r = Cli("fonts faces");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("WenQuanYi Zen Hei\n"), std::string::npos);
  EXPECT_NE(r.out.find("文泉驿正黑\n"), std::string::npos);
  const auto file = home.path() / "base.bin";
  r = Cli("make-base '" + file.string() + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(FileSizeOrMinusOne(file), 0x76000);
  // A new home got the bundled base data.
  EXPECT_EQ(FileSizeOrMinusOne(home.path() / "default.bin"), 0x76000);
  r = Cli("make-base '" + file.string() + "' --font12 /nonexistent.pcf");
  EXPECT_EQ(r.code, 1);
}

}  // namespace
}  // namespace panelcraft
