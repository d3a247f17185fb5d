// The main window's state without its widgets: navigation and its history,
// the menus in every project and link state, the status strip, the start
// page's panels and the offline design.
#include <gtest/gtest.h>

#include "app/global.h"
#include "app/main_state.h"
#include "app/navigation.h"
#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

// Pages shown in order are "pjm", "sync", then two GoBack calls that show "pjm" and "start", so
// the history begins with "start" at NavIndex 0, even though "start" was never navigated to.
TEST(Navigator, HistoryAndBack) {
  Navigator nav;
  std::vector<std::string> shown;
  nav.BringToFront = [&](const std::string& name) { shown.push_back(name); };
  nav.Navigate("pjm");
  nav.Navigate("sync");
  nav.GoBack();
  nav.GoBack();
  EXPECT_EQ(shown, (std::vector<std::string>{"pjm", "sync", "pjm", "start"}));
  EXPECT_EQ(nav.NavIndex, 0);
  // GoBack at index 0 shows nothing, so the recorded list stays at four names.
  nav.GoBack();  // at the start: nothing
  EXPECT_EQ(shown.size(), 4u);

  // After "start" the history begins again; a later visit overwrites it.
  nav.Navigate("pic");
  nav.Navigate("start");
  // StartShown after navigating to "start" turns back off, so the following GoBack leaves
  // CurrentChild at "start".
  nav.StartShown();
  EXPECT_FALSE(nav.BackEnabled);
  nav.GoBack();
  EXPECT_EQ(nav.CurrentChild, "start");
  nav.Navigate("fontedit");
  EXPECT_TRUE(nav.BackEnabled);
  // After the history restarts at "start", "fontedit" is written into slot 1, where "pic" stood
  // before.
  EXPECT_EQ(nav.History()[1], "fontedit");

  // Unknown names change the current name but bring nothing to the front.
  shown.clear();
  // ShowChild sets CurrentChild even for a name that brings nothing to the front.
  nav.ShowChild("nosuch");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(nav.CurrentChild, "nosuch");
}

TEST(Navigator, TheDesignerAsksBeforeGoingBack) {
  Navigator nav;
  bool keep = true;
  // While keep is true, ConfirmLeave returns false and the first GoBack leaves "editcmd" showing;
  // once it returns true, GoBack reaches "pjm".
  nav.ConfirmLeave = [&] { return !keep; };
  nav.Navigate("pjm");
  nav.Navigate("editcmd");
  nav.GoBack();
  EXPECT_EQ(nav.CurrentChild, "editcmd");
  keep = false;
  nav.GoBack();
  EXPECT_EQ(nav.CurrentChild, "pjm");
}

TEST(Navigator, AFullHistoryKeepsTheNewestEntries) {
  Navigator nav;
  // Even i gives "pic" and odd i gives "pjm", so the 299th call (i = 298) is "pic" and the 300th
  // is "pjm".
  for (int i = 0; i < 300; ++i) nav.Navigate(i % 2 ? "pjm" : "pic");
  // NavIndex stops at the last slot; slot 0 keeps "start" while the oldest visits after it are
  // dropped, and one GoBack reaches the 299th visit.
  EXPECT_EQ(nav.NavIndex, Navigator::HistorySize - 1);
  EXPECT_EQ(nav.History()[0], "start");
  EXPECT_EQ(nav.History().back(), "pjm");  // the 300th visit
  nav.GoBack();
  EXPECT_EQ(nav.CurrentChild, "pic");
}

TEST(MainState, MenusInEveryProjectAndLinkState) {
  struct Case {
    bool open;
    LinkState link;
    bool newOpen, saveClose, edit, console, upload;
  } cases[] = {
      {false, LinkState::NoDisplay, true, false, false, false, false},
      {false, LinkState::Connected, true, false, false, false, false},  // no project: no link
      {true, LinkState::NoDisplay, false, true, false, false, false},
      {true, LinkState::Connected, false, true, true, true, true},
      {true, LinkState::OfflineDesign, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.open << " " << static_cast<int>(c.link));
    // Each row checks all eleven menu flags, with the flags grouped as in the Case fields.
    const MenuState m = MenusFor(c.open, c.link);
    EXPECT_EQ(m.NewProject, c.newOpen);
    EXPECT_EQ(m.OpenProject, c.newOpen);
    EXPECT_EQ(m.ImportProject, c.newOpen);
    EXPECT_EQ(m.ExportProject, c.saveClose);
    EXPECT_EQ(m.SaveProject, c.saveClose);
    EXPECT_EQ(m.CloseProject, c.saveClose);
    EXPECT_EQ(m.Connect, c.saveClose);
    EXPECT_EQ(m.Pages, c.edit);
    EXPECT_EQ(m.Designer, c.edit);
    EXPECT_EQ(m.Console, c.console);
    EXPECT_EQ(m.Upload, c.upload);
  }
}

TEST(MainState, StartPagePanels) {
  // Each row compares all seven panel flags at once, through StartPanels equality.
  EXPECT_EQ(StartPanelsFor(false, LinkState::NoDisplay), (StartPanels{true, true, false, true, true, false, false}));
  EXPECT_EQ(StartPanelsFor(true, LinkState::NoDisplay), (StartPanels{false, true, false, false, true, false, false}));
  EXPECT_EQ(StartPanelsFor(true, LinkState::OfflineDesign),
            (StartPanels{false, false, true, false, false, true, false}));
  EXPECT_EQ(StartPanelsFor(true, LinkState::Connected), (StartPanels{false, false, true, false, false, true, true}));
}

TEST(MainState, OfflineDesignAndTheStatusStrip) {
  test::TempDir home;
  test::RecordingMessages messages;
  // A fresh Tglobal on an empty home, before any project, gives an empty device text, an empty
  // project label and a middle scale of "8M".
  Tglobal g(home.path(), messages);
  g.Start();
  StatusTexts s = StatusFor(g);
  EXPECT_EQ(s.Link, Gbk("串口屏未连接!"));
  EXPECT_EQ(s.Device, "");
  EXPECT_EQ(s.MiddleScale, "8M");
  EXPECT_EQ(s.ProjectLabel, "");

  // Offline design is chosen with a project open.
  g.ProjectName = "Demo";
  g.ProjectFile = "/p/demo.lmx";
  struct Case {
    std::optional<std::string> resolution;
    int memory;
    int width, height, megabytes;
  } cases[] = {{"854X480", 3, 854, 480, 16}, {std::nullopt, 2, 320, 240, 8}, {"220X176", 0, 220, 176, 2}};
  for (const Case& c : cases) {
    ApplyOfflineDesign(g, c.resolution, c.memory);
    EXPECT_EQ(g.LinkState, LinkState::OfflineDesign);
    EXPECT_EQ(g.Rom.ScreenWidth, c.width);
    EXPECT_EQ(g.Rom.ScreenHeight, c.height);
    EXPECT_EQ(g.Rom.MemorySize, c.megabytes);
  }
  // The strip reflects the last case applied: 220X176 with 2M, whose middle scale is 1M and end
  // scale is 2M, and the label joins the name with the file's path in parentheses.
  s = StatusFor(g);
  EXPECT_EQ(s.Link, Gbk("非连线编辑"));
  EXPECT_EQ(s.Device, Gbk("分辨率: 220X176   内存:2M"));
  EXPECT_EQ(s.MiddleScale, "1M");
  EXPECT_EQ(s.EndScale, "2M");
  EXPECT_EQ(s.ProjectLabel, "Demo(/p/demo.lmx)");
}

}  // namespace
}  // namespace panelcraft
