// The program killed (SIGKILL) at several moments of each long operation,
// through the command line that runs the same core: the next start finds
// the project file as it was before the save or as the save made it (never
// half written), the workspace's edits since the last save still there, and
// no temporary file or unfinished store note left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pictures/picture_fixtures.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

namespace fs = std::filesystem;

class KillTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  fs::path Home() const { return dir_.path() / "home"; }
  fs::path Project() const { return dir_.path() / "p.lmx"; }

  test::CliResult Cli(const std::string& arguments, const fs::path& home) {
    return test::RunCli(dir_.path() / "io", "--home '" + home.string() + "' " + arguments);
  }
  test::CliResult Cli(const std::string& arguments) { return Cli(arguments, Home()); }

  static pid_t Spawn(std::vector<std::string> words) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::freopen("/dev/null", "w", stdout);
      ::freopen("/dev/null", "w", stderr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return child;
  }
  static void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
  }

  // Starts the command line and kills it after `ms` milliseconds (or lets
  // it end first).
  void KillAfter(const std::string& arguments, int ms) {
    std::vector<std::string> words = {std::getenv("PANELCRAFT_CLI"), "--home", Home().string()};
    for (size_t at = 0; at < arguments.size();) {
      const size_t end = std::min(arguments.find(' ', at), arguments.size());
      words.push_back(arguments.substr(at, end - at));
      at = end + 1;
    }
    const pid_t child = Spawn(std::move(words));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Kill(child);
  }

  // Temporary files and store notes anywhere under the home or beside the
  // project file.
  std::vector<std::string> LeftBehind() const {
    std::vector<std::string> found;
    for (const fs::path& folder : {Home(), dir_.path()})
      for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (name.find(".~tmp") != std::string::npos || name.ends_with(".commit")) found.push_back(it->path().string());
      }
    return found;
  }
};

TEST_F(KillTest, NothingIsHalfWrittenWhereverTheProgramIsKilled) {
  ASSERT_EQ(Cli("project new Demo --file " + Project().string()).code, 0);
  // Pictures make saving, picture data and SD data take a while.
  for (int i = 1; i <= 12; ++i) {
    test::WriteFile(Home() / "temp" / "pic" / (std::to_string(i) + ".jpg"),
                    test::SolidJpeg(480, 272, {static_cast<uint8_t>(i * 20), 90, 200}));
    test::WriteFile(Home() / "sd" / "pic" / (std::to_string(i) + ".jpg"),
                    test::SolidJpeg(480, 272, {200, static_cast<uint8_t>(i * 20), 90}));
  }
  for (const char* size : {"24", "32", "48", "64"}) {
    ASSERT_EQ(Cli(std::string("fonts set ") + size + " asc 'DejaVu Sans' --set all").code, 0);
    ASSERT_EQ(Cli(std::string("fonts set ") + size + " hz 'WenQuanYi Zen Hei' --set list --chars 汉字测试").code, 0);
  }
  ASSERT_EQ(Cli("project save").code, 0);
  const std::string before = test::ReadFile(Project());
  // An edit since the save: the workspace keeps it.
  ASSERT_EQ(Cli("store put pgcn3 'BOX(1,1,2,2,1);'").code, 0);
  test::WriteFile(dir_.path() / "page.txt", "CLS(0);\nBOX(0,0,9,9,1);\n");

  // A display at the other end of a paced line, for the upload.
  const fs::path tty = dir_.path() / "tty";
  const pid_t display = Spawn({PANELCRAFT_EMU_PATH, "--link", tty.string(), "--pace"});
  for (int i = 0; i < 200 && !fs::exists(tty); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(tty));

  const std::string operations[] = {"upload --port " + tty.string() + " --all", "project save",       "project save --as " + (dir_.path() / "q.lmx").string(),
                                    "fonts generate",     "pictures generate",
                                    "sd pictures generate", "pages store 5 " + (dir_.path() / "page.txt").string()};
  for (const std::string& operation : operations)
    for (const int ms : {15, 60, 150, 400}) {
      SCOPED_TRACE(operation + " killed after " + std::to_string(ms) + " ms");
      KillAfter(operation, ms);
      // The next start.
      const test::CliResult info = Cli("project info");
      ASSERT_EQ(info.code, 0) << info.err;
      EXPECT_NE(info.out.find("name: Demo"), std::string::npos) << info.out;
      EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
      EXPECT_EQ(Cli("store get pgcn3").out, "BOX(1,1,2,2,1);\n");
      // The project file: the one before, or a whole new one.
      const std::string now = test::ReadFile(Project());
      if (now != before) {
        const test::CliResult opened = Cli("project open " + Project().string(), dir_.path() / "reader");
        EXPECT_EQ(opened.code, 0) << opened.err;
        EXPECT_EQ(Cli("store get pgcn3", dir_.path() / "reader").out, "BOX(1,1,2,2,1);\n");
        ASSERT_EQ(Cli("project close --discard", dir_.path() / "reader").code, 0);
      }
      const fs::path saveAs = dir_.path() / "q.lmx";
      if (fs::exists(saveAs)) {
        const test::CliResult opened = Cli("project open " + saveAs.string(), dir_.path() / "reader");
        EXPECT_EQ(opened.code, 0) << opened.err;
        ASSERT_EQ(Cli("project close --discard", dir_.path() / "reader").code, 0);
      }
    }
  Kill(display);
}

}  // namespace
}  // namespace panelcraft
