/*
 * Tests for the project lifecycle (new, save, save as, close, open and parameter saving) on a
 * Tglobal built in a temporary home. Program owns that home and the RecordingMessages, which
 * collects shown texts and questions and answers each question with Answer. A new project needs
 * AcceptNewProjectDialog and then PrepareNewProject. Closing asks whether to save and removes the
 * temp workspace. Restart finishes the old Tglobal and starts another over the same home, so
 * reopening behaves as in a later run.
 */
#include "app/project.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "app/global.h"
#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ReadFile;
using test::RecordingMessages;
using test::TempDir;
using test::WriteFile;

struct Program {
  TempDir home;
  RecordingMessages messages;
  std::unique_ptr<Tglobal> g;
  Program() { Restart(); }
  // Finish runs on the old instance before the new one starts over the same home, so the two never
  // share the workspace at once.
  void Restart() {
    if (g) g->Finish();
    g = std::make_unique<Tglobal>(home.path(), messages);
    g->Start();
  }
  fs::path File(const char* name) const { return home / name; }
};

TEST(Project, NewSaveCloseOpenKeepsEverything) {
  Program p;
  // PrepareNewProject copies default.bin into the workspace as temp/rom.bin, as checked below.
  WriteFile(p.home / "default.bin", "base");
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Demo", p.File("demo.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  // A new project starts at baud index 6, which BaudText maps to "115200".
  EXPECT_EQ(p.g->BaudIndex, 6);
  EXPECT_EQ(ReadFile(p.home / "temp/rom.bin"), "base");
  p.g->Store.Put("pgcn4", "CLS(0);");
  WriteFile(p.home / "temp/pic/1.jpg", "jpeg");
  ASSERT_TRUE(SaveProject(*p.g));
  EXPECT_EQ(p.messages.Shown.back(), Gbk("保存成功!"));

  // Answer false declines the save question, so closing discards without writing again.
  p.messages.Answer = false;
  ASSERT_TRUE(CloseProject(*p.g));
  ASSERT_EQ(p.messages.Asked.size(), 1u);
  EXPECT_EQ(p.messages.Asked[0], Gbk("是否保存工程:") + "Demo" + Gbk(" 到工程文件:") + TextFromPath(p.File("demo.lmx")));
  EXPECT_FALSE(fs::exists(p.home / "temp"));
  EXPECT_FALSE(p.g->ProjectOpen());
  EXPECT_EQ(p.g->Store.Count(), 0u);

  p.Restart();
  ASSERT_TRUE(OpenProject(*p.g, p.File("demo.lmx")));
  EXPECT_EQ(p.g->ProjectName, "Demo");
  EXPECT_EQ(p.g->BaudIndex, 6);
  EXPECT_EQ(p.g->Store.Get("pgcn4"), "CLS(0);");
  EXPECT_EQ(ReadFile(p.home / "temp/pic/1.jpg"), "jpeg");
  // After opening, the image's page area holds the stored statements at PageSlots plus 4 times
  // 1024, followed by a zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.g->Rom.Image[Trom::PageSlots + 4 * 1024]), 8),
            std::string("CLS(0);\0", 8));
}

TEST(Project, CancelledNewProjectDialogStillPreparesTheWorkspace) {
  Program p;
  WriteFile(p.home / "default.bin", "base");
  // An empty name is refused with a message, yet PrepareNewProject below still succeeds without
  // opening a project and leaves an existing rom.bin in place.
  EXPECT_FALSE(AcceptNewProjectDialog(*p.g, "", p.File("x.lmx")));
  EXPECT_EQ(p.messages.Shown.back(), Gbk("工程名为空"));
  WriteFile(p.home / "temp/rom.bin", "kept");
  ASSERT_TRUE(PrepareNewProject(*p.g));
  EXPECT_FALSE(p.g->ProjectOpen());
  EXPECT_EQ(p.g->Store.Get("PrjFileName"), "");
  EXPECT_EQ(ReadFile(p.home / "temp/rom.bin"), "kept");  // never replaced
}

TEST(Project, ARefusedArchiveLeavesTheProgramAndWorkspaceAsTheyWere) {
  Program p;
  // A store file is already in the workspace before the refused open, to show that a failed open
  // neither takes it up nor adds a second message.
  WriteFile(p.home / "temp/prj.ini.key", "PrjFileName\r\n");
  WriteFile(p.home / "temp/prj.ini.val", "\r\n");
  WriteFile(p.home / "bad.lmx", "not a zip");
  EXPECT_FALSE(OpenProject(*p.g, p.File("bad.lmx")));
  EXPECT_FALSE(p.g->ProjectOpen());
  EXPECT_NE(p.messages.Shown.back().find("bad.lmx"), std::string::npos);
  EXPECT_EQ(p.messages.Shown.size(), 1u);

  // An archive with an entry outside the workspace: "文件格式不对".
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Other", p.File("other.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  WriteFile(p.home / "temp/evil", "x");
  ASSERT_TRUE(SaveProject(*p.g));
  std::string bytes = ReadFile(p.home / "other.lmx");
  // "temp/evil" and "tmpx/evil" are both 9 bytes, so every copy of the name in the archive is
  // replaced without moving any offsets.
  for (size_t at = bytes.find("temp/evil"); at != std::string::npos; at = bytes.find("temp/evil", at + 1))
    bytes.replace(at, 9, "tmpx/evil");
  WriteFile(p.home / "evil.lmx", bytes);
  p.messages.Answer = false;
  ASSERT_TRUE(CloseProject(*p.g));
  const Status opened = OpenProject(*p.g, p.File("evil.lmx"));
  EXPECT_FALSE(opened);
  EXPECT_EQ(p.messages.Shown.back(), "\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD\xB2\xBB\xB6\xD4");
  // The returned Status carries the same text as the one shown.
  EXPECT_EQ(opened.Message(), p.messages.Shown.back());
  EXPECT_FALSE(p.g->ProjectOpen());
  // After the refusal, neither the workspace nor the folder named by the altered entry exists.
  EXPECT_FALSE(fs::exists(p.home / "temp"));
  EXPECT_FALSE(fs::exists(p.home / "tmpx"));
}

TEST(Project, SaveAsWritesTheGivenNameAndClosingWithAFailedSaveKeepsTheProject) {
  Program p;
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Demo", p.File("a.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  // SaveProjectAs writes exactly the given path, with no ".lmx" added, and makes it the project
  // file.
  ASSERT_TRUE(SaveProjectAs(*p.g, p.File("copy")));
  EXPECT_TRUE(fs::exists(p.home / "copy"));
  EXPECT_FALSE(fs::exists(p.home / "copy.lmx"));
  EXPECT_EQ(p.g->ProjectFile, p.File("copy"));

  // The project file's folder is gone: saving on close fails, and the
  // workspace must not be deleted.
  p.g->ProjectFile = p.File("missing-folder/p.lmx");
  // Answer true chooses to save on close; the save fails, so the project stays open and its
  // workspace files remain.
  p.messages.Answer = true;
  EXPECT_FALSE(CloseProject(*p.g));
  EXPECT_TRUE(p.g->ProjectOpen());
  EXPECT_TRUE(fs::exists(p.home / "temp/prj.ini.key"));
  EXPECT_FALSE(SaveProject(*p.g));
  EXPECT_NE(p.messages.Shown.back(), Gbk("保存成功!"));
}

TEST(Project, ASaveThatCannotStoreEveryFileIsNotReportedAsSuccess) {
  Program p;
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Demo", p.File("demo.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  WriteFile(p.home / "temp/pic/1.jpg", "one");
  // A link to a file that does not exist makes the save fail; the message names the link's path
  // and no archive is written.
  fs::create_symlink(p.home / "gone.jpg", p.home / "temp/pic/2.jpg");
  WriteFile(p.home / "temp/pic/3.jpg", "three");
  const Status saved = SaveProject(*p.g);
  EXPECT_FALSE(saved);
  EXPECT_EQ(p.messages.Shown.back(), saved.Message());
  EXPECT_NE(saved.Message().find("temp/pic/2.jpg"), std::string::npos) << saved.Message();
  EXPECT_FALSE(fs::exists(p.home / "demo.lmx"));

  // Once the link leads to a file, that file is saved in its place and the
  // pictures keep their numbers after reopening.
  WriteFile(p.home / "gone.jpg", "two");
  // With gone.jpg present, the link's target content is archived as 2.jpg, and the numbering
  // survives reopening.
  ASSERT_TRUE(SaveProject(*p.g));
  p.messages.Answer = false;
  ASSERT_TRUE(CloseProject(*p.g));
  ASSERT_TRUE(OpenProject(*p.g, p.File("demo.lmx")));
  for (const auto& [name, content] : {std::pair{"1.jpg", "one"}, {"2.jpg", "two"}, {"3.jpg", "three"}})
    EXPECT_EQ(ReadFile(p.home / "temp/pic" / name), content) << name;
}

TEST(Project, ClosingWhileConnectedClosesThePort) {
  Program p;
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Demo", p.File("a.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  int closed = 0;
  // Closing while connected calls ClosePort exactly once and resets the link to NoDisplay.
  p.g->ClosePort = [&] { ++closed; };
  p.g->LinkState = LinkState::Connected;
  p.messages.Answer = false;
  ASSERT_TRUE(CloseProject(*p.g));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(p.g->LinkState, LinkState::NoDisplay);
}

TEST(Parameters, OnlyTheSevenBaudTextsAreAccepted) {
  Program p;
  ASSERT_TRUE(AcceptNewProjectDialog(*p.g, "Demo", p.File("a.lmx")));
  ASSERT_TRUE(PrepareNewProject(*p.g));
  const struct {
    const char* text;
    int index;
  } cases[] = {{"2400", 0}, {"9600", 2}, {"115200", 6}, {"256000", -1}, {" 9600", -1}, {"9600 ", -1}, {"", -1}};
  for (const auto& c : cases) {
    p.messages.Shown.clear();
    p.g->BaudIndex = 6;
    EXPECT_EQ(SaveParameters(*p.g, "Renamed", c.text).Ok(), c.index >= 0) << c.text;
    EXPECT_EQ(p.g->BaudIndex, c.index >= 0 ? c.index : 6) << c.text;
    EXPECT_EQ(p.messages.Shown.back(), Gbk(c.index >= 0 ? "保存成功!" : "波特率设置不正确,保存失败!")) << c.text;
  }
  EXPECT_EQ(p.g->ProjectName, "Renamed");
  EXPECT_EQ(BaudText(2), "9600");
  // An index outside the table, such as 9 or -1, gives "115200".
  EXPECT_EQ(BaudText(9), "115200");
  EXPECT_EQ(BaudText(-1), "115200");
}

}  // namespace
}  // namespace panelcraft
