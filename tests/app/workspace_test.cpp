/*
 * Tests the workspace kept by Tglobal under a scratch home. Start takes up a store from
 * temp/prj.ini.key and temp/prj.ini.val, which pair up line by line. Finish writes the store back,
 * and SaveWorkspace writes the shared-state fields first. The file also tests the order in which
 * ChooseHome picks a home, PrepareHome seeding a new home from bundled data, a failed
 * CopyFileReplacing keeping the old file, and DeleteFolder removing links without following them.
 * Each test builds its own Tglobal over a TempDir and a RecordingMessages that collects every
 * message shown.
 */
#include <gtest/gtest.h>

#include "base/files.h"
#include "app/global.h"
#include "base/home.h"
#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ReadFile;
using test::RecordingMessages;
using test::TempDir;
using test::WriteFile;

TEST(Workspace, FirstStartCreatesTheFoldersAndOpensNothing) {
  TempDir home;
  RecordingMessages messages;
  Tglobal g(home.path(), messages);
  int menuUpdates = 0;
  // Counting the callback checks that a start with no project still updates the menus exactly
  // once.
  g.MenusChanged = [&] { ++menuUpdates; };
  g.Start();
  EXPECT_TRUE(fs::is_directory(home / "temp/pic"));
  EXPECT_FALSE(g.ProjectOpen());
  EXPECT_EQ(menuUpdates, 1);
  g.Finish();
  // With no project open, Finish writes no store.
  EXPECT_FALSE(fs::exists(home / "temp/prj.ini.key"));
}

TEST(Workspace, AnExistingStoreIsTakenUpEvenWhenItsProjectFileIsGone) {
  TempDir home;
  // Line n of the key file names line n of the value file: PrjFileName goes with /nowhere/x.lmx,
  // PrjName with Demo, and pgcn0 with CLS(0);.
  WriteFile(home / "temp/prj.ini.key", "PrjFileName\r\nPrjName\r\npgcn0\r\n");
  WriteFile(home / "temp/prj.ini.val", "/nowhere/x.lmx\r\nDemo\r\nCLS(0);\r\n");
  RecordingMessages messages;
  Tglobal g(home.path(), messages);
  g.Start();
  EXPECT_EQ(g.ProjectFile, "/nowhere/x.lmx");
  EXPECT_EQ(g.ProjectName, "Demo");
  EXPECT_EQ(g.BaudIndex, 0);  // no "BTL": 2400, not 115200
  // Taking the workspace up rebuilt the image with its pages.
  EXPECT_EQ(g.Rom.Image[Trom::PageSlots], 'U');
  // Ten bytes are checked: the three of "U0;" and the seven of the statements "CLS(0);".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g.Rom.Image[Trom::PageSlots]), 10), "U0;CLS(0);");

  // Pages changed in the store reach the disk at the end of the program.
  g.Store.Put("pgcn1", "BOX(1,1,2,2,1);");
  // Finish saves the store, including pgcn1, which never passed through SaveWorkspace. A second
  // Tglobal on the same home then reads it back.
  g.Finish();
  Tglobal again(home.path(), messages);
  again.Start();
  EXPECT_EQ(again.Store.Get("pgcn1"), "BOX(1,1,2,2,1);");
  EXPECT_TRUE(messages.Shown.empty());
}

TEST(Workspace, AWorkspaceWithoutAStoreIsLeftAlone) {
  TempDir home;
  WriteFile(home / "temp/stray.txt", "x");
  RecordingMessages messages;
  Tglobal g(home.path(), messages);
  g.Start();
  EXPECT_FALSE(g.ProjectOpen());
  // Unlike a first start with no temp folder, a temp folder without a store gets no pic folder.
  EXPECT_FALSE(fs::exists(home / "temp/pic"));
  EXPECT_EQ(ReadFile(home / "temp/stray.txt"), "x");
}

TEST(Workspace, AMissingValueFileIsReportedAndNothingIsOverwritten) {
  TempDir home;
  WriteFile(home / "temp/prj.ini.key", "PrjFileName\r\n");
  RecordingMessages messages;
  Tglobal g(home.path(), messages);
  g.Start();
  // Exactly one message, and it names the missing value file.
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_NE(messages.Shown[0].find("prj.ini.val"), std::string::npos);
  EXPECT_FALSE(g.ProjectOpen());
  g.Finish();
  // The store never loaded, so Finish leaves the key file as it was.
  EXPECT_EQ(ReadFile(home / "temp/prj.ini.key"), "PrjFileName\r\n");
}

TEST(Workspace, SaveWorkspaceWritesTheSharedStateFirst) {
  TempDir home;
  RecordingMessages messages;
  Tglobal g(home.path(), messages);
  g.Start();
  g.ProjectFile = "a.lmx";
  g.BaudIndex = 3;
  ASSERT_TRUE(g.SaveWorkspace());
  // These are the six shared-state keys, in order. The values line up one for one: the empty name,
  // zeros for the untouched sizes, and BaudIndex 3 under BTL.
  EXPECT_EQ(ReadFile(home / "temp/prj.ini.key"), "PrjFileName\r\nPrjName\r\nMinFontsize\r\nPicSize\r\nFontsize\r\nBTL\r\n");
  EXPECT_EQ(ReadFile(home / "temp/prj.ini.val"), "a.lmx\r\n\r\n0\r\n0\r\n0\r\n3\r\n");
}

TEST(Workspace, TheProjectFileIsKeptAsGbkTextOrElseAsAnAddressThatReadsBack) {
  TempDir home;
  const struct {
    fs::path file;
    std::string stored;
  } cases[] = {
      {home / "演示/a.lmx", TextFromPath(home / "演示/a.lmx")},
      // No GBK form: an address with the bytes of the emoji (and of "%").
      {home / "😀 100%/a.lmx", "file://" + home.path().string() + "/%F0%9F%98%80%20100%25/a.lmx"},
  };
  // Each case saves the path with one Tglobal and reads it back with a fresh one on the same home.
  for (const auto& c : cases) {
    RecordingMessages messages;
    {
      // The inner block ends g, and so runs its Finish, before the second Tglobal starts.
      Tglobal g(home.path(), messages);
      g.Start();
      g.ProjectFile = c.file;
      g.Finish();
    }
    Tglobal again(home.path(), messages);
    again.Start();
    // Both stored forms must turn back into the same path (next line), with no message shown.
    EXPECT_EQ(again.Store.Get("PrjFileName"), c.stored);
    EXPECT_EQ(again.ProjectFile, c.file);
    EXPECT_TRUE(messages.Shown.empty());
  }
}

// Lookup order: the option, then PANELCRAFT_HOME, then XDG_DATA_HOME plus panelcraft, then HOME
// plus .local/share/panelcraft.
TEST(Home, ChosenByOptionThenEnvironment) {
  ::setenv("PANELCRAFT_HOME", "/tmp/from-env", 1);
  EXPECT_EQ(ChooseHome(fs::path("/tmp/from-option")), "/tmp/from-option");
  EXPECT_EQ(ChooseHome(std::nullopt), "/tmp/from-env");
  ::unsetenv("PANELCRAFT_HOME");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(ChooseHome(std::nullopt), "/tmp/xdg/panelcraft");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(ChooseHome(std::nullopt), "/home/someone/.local/share/panelcraft");
}

TEST(Home, ANewHomeReceivesTheBundledBaseData) {
  TempDir bundle;
  TempDir parent;
  WriteFile(bundle / "default.bin", "base data");
  ::setenv("PANELCRAFT_DATA_DIR", bundle.path().c_str(), 1);
  // PrepareHome copies default.bin from PANELCRAFT_DATA_DIR only while the home lacks it. The
  // second call keeps the user's edited file.
  PrepareHome(parent / "home");
  EXPECT_EQ(ReadFile(parent / "home/default.bin"), "base data");
  WriteFile(parent / "home/default.bin", "the user's own");
  PrepareHome(parent / "home");
  EXPECT_EQ(ReadFile(parent / "home/default.bin"), "the user's own");
  ::unsetenv("PANELCRAFT_DATA_DIR");
  // A copy that fails leaves the old file and no temporary one.
  EXPECT_THROW(CopyFileReplacing(bundle / "missing.bin", parent / "home/default.bin"), FileError);
  EXPECT_EQ(ReadFile(parent / "home/default.bin"), "the user's own");
  // Only default.bin is left in the home.
  EXPECT_EQ(std::distance(fs::directory_iterator(parent / "home"), fs::directory_iterator()), 1);
}

TEST(DeleteFolder, RemovesLinksButNeverWhatTheyPointAt) {
  TempDir home;
  TempDir outside;
  WriteFile(outside / "precious.txt", "keep");
  WriteFile(home / "temp/pic/a.jpg", "x");
  fs::create_directory_symlink(outside.path(), home / "temp/pic/linked");
  fs::create_symlink(outside / "precious.txt", home / "temp/file-link");
  // The trailing slash still removes temp itself, along with both links. The file the links point
  // at stays untouched.
  EXPECT_TRUE(DeleteFolder(home / "temp/"));
  EXPECT_FALSE(fs::exists(home / "temp"));
  EXPECT_EQ(ReadFile(outside / "precious.txt"), "keep");
}

}  // namespace
}  // namespace panelcraft
