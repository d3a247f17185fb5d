// The designer's model driven without a window: import and groups, hit
// tests, drags and their limits, rebuilds, group design, list tools, the item
// limit, orientation, and undo/redo.
#include "pages/designer.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/text.h"
#include "flash/rom.h"
#include "lang/cmd.h"

namespace panelcraft {
namespace {

using Items = std::vector<std::string>;

// The colours the picture tests expect: red for the chosen frame, white for other frames, aqua for
// the label band.
constexpr SurfaceColour kRed{255, 0, 0}, kWhite{255, 255, 255}, kAqua{0, 255, 255};

class DesignerTest : public ::testing::Test {
 protected:
  // The rom is owned here so tests can read ScreenWidth after SwitchOrientation changes it.
  std::unique_ptr<Trom> rom = std::make_unique<Trom>();
  Tcmd cmd;
  // Counts calls to the host's refresh callback.
  int refreshes = 0;
  std::unique_ptr<Designer> d;

  void SetUp() override {
    rom->ScreenWidth = 320;
    rom->ScreenHeight = 240;
    // Picture 1: 100 x 100 at the start of the picture data.
    const uint8_t entry[8] = {0, 100, 0, 100, 0, 0x10, 0, 0};
    std::copy(entry, entry + 8, rom->Image.begin() + Trom::PictureIndex + 8);
    // The display reads its pictures from this rom.
    cmd.Display.SetRom(rom.get());
    d = std::make_unique<Designer>(DesignerHost{cmd, *rom, [this] { ++refreshes; }});
    // Activate sizes the picture to the rom's screen, as the zero-resolution test shows.
    d->Activate();
  }
  // A failed ASSERT here leaves only this helper, not the calling test.
  void Import(const std::string& text) { ASSERT_TRUE(d->Import(text).Ok()); }
  // A drag as the window reports it: moves with the button down, then a
  // move with the button up.
  void Drag(std::initializer_list<std::pair<int, int>> down, std::pair<int, int> up) {
    // Each button-down move is a drag step; the final button-up move ends the drag.
    for (const auto& [x, y] : down) d->MouseMove(x, y, true);
    d->MouseMove(up.first, up.second, false);
  }
};

// A group opens at SXY or W8UE and runs through the next SXY of any value, or to the end of the
// text. A lone SXY(0,0) outside a group makes no item, as the second and third cases show.
TEST(DesignerStatements, ImportMakesItemsAndGroups) {
  struct Case {
    std::string editor;
    Items items;
  } cases[] = {
      {"SXY(10,10);BOX(0,0,20,20,1);SXY(0,0);CLS(0);", {"[SXY(10,10);BOX(0,0,20,20,1);SXY(0,0);]", "CLS(0)"}},
      {"SXY(0,0);", {}},
      {"SXY(10,10);A(1);SXY(20,20);B(2);SXY(0,0);", {"[SXY(10,10);A(1);SXY(20,20);]", "B(2)"}},
      {"CLS(0);\r\nW8UE(1);BOX(1,1,2,2,1)", {"CLS(0)", "[W8UE(1);BOX(1,1,2,2,1);]"}},
      // Lines are joined without a separator; the last needs no ";".
      {"BOX(0,0,9,9,1)\r\nCLS(0);\r\n  PS(1,1,1)  ", {"BOX(0,0,9,9,1)CLS(0)", "PS(1,1,1)"}},
      {"\t DS12(0, 0,'a b; c',1) ;", {"DS12(0,0,'a b; c',1)"}},
      {"DS12(0,0,'it\\'s;',1);CLS(0);", {"DS12(0,0,'it\\'s;',1)", "CLS(0)"}},
      // An escaped backslash before the closing quote: the quote closes.
      {"DS12(0,0,'a\\\\',1);CLS(0);", {"DS12(0,0,'a\\\\',1)", "CLS(0)"}},
  };
  // Whitespace outside quotes is dropped and a ";" inside quotes does not split, including after
  // an escaped quote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    EXPECT_EQ(StatementItems(ImportText(c.editor)), c.items);
  }
}

// For kind 1 on the frame 10,10 to 60,40, Inside reaches 5 short of the right and bottom edges (x
// 54, y 34), then there is a one-pixel gap (55, 35), then an edge band from 4 inside to 4 outside
// (56 to 64). Kind 2 has only Inside, kind 3 nothing, kind 4 only the right edge, and kind 5 both
// edges.
TEST_F(DesignerTest, HitTestMarginsByKind) {
  TAXclass box;
  box.SetCorners(10, 10, 60, 40);
  using enum FrameHit;
  struct Case {
    int kind, x, y;
    FrameHit hit;
  } cases[] = {
      {1, 10, 10, Inside},     {1, 54, 20, Inside},     {1, 55, 20, None},      {1, 56, 20, RightEdge},
      {1, 64, 20, RightEdge},  {1, 65, 20, None},       {1, 30, 34, Inside},    {1, 30, 35, None},
      {1, 30, 36, BottomEdge}, {1, 30, 44, BottomEdge}, {1, 9, 20, None},       {1, 60, 39, RightEdge},
      {2, 30, 20, Inside},     {2, 58, 20, None},       {2, 30, 38, None},      {3, 30, 20, None},
      {4, 58, 20, RightEdge},  {4, 30, 38, None},       {5, 58, 20, RightEdge}, {5, 30, 38, BottomEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << "," << c.y);
    box.BoxKind = c.kind;
    EXPECT_EQ(box.HitTest(c.x, c.y), c.hit);
  }
}

// An unknown statement and a group both get kind 3, which hit-tests as nothing; a group takes a
// fixed label instead of its name.
TEST_F(DesignerTest, BoxKindsAndLabels) {
  TAXclass box;
  box.SetStatement("BOX(1,2,3,4,5)", cmd);
  EXPECT_EQ(box.BoxKind, 1);
  EXPECT_EQ(box.Label, "BOX");
  box.SetStatement("NOPE(1)", cmd);
  EXPECT_EQ(box.BoxKind, 3);
  box.SetStatement("[SXY(1,1);BOX(0,0,5,5,1);]", cmd);
  EXPECT_EQ(box.BoxKind, 3);
  EXPECT_EQ(box.Label, Gbk("控件"));
}

// The full-screen BOXF comes first so frames and labels are checked over a known background.
// (150,125) lies on the chosen CBOX's right edge.
TEST_F(DesignerTest, FramesAndLabelsAreDrawn) {
  Import("BOXF(0,0,320,240,2);BOX(10,20,60,50,1);CBOX(100,100,150,150,5,3);");
  d->Choose(2);
  const Surface& p = d->Picture();
  EXPECT_EQ(p.Pixel(10, 20), kWhite) << "frame of an unchosen statement";
  EXPECT_EQ(p.Pixel(60, 50), kWhite);
  EXPECT_EQ(p.Pixel(150, 125), kRed) << "frame of the chosen statement";
  EXPECT_EQ(p.Pixel(11, 21), kAqua) << "label band";
  EXPECT_EQ(p.Pixel(1, 1), kAqua) << "a full-screen box's label";
}

// The button-up move first sets the hover. Offsets are measured from the first down point, so
// 25,25 to 35,30 is +10,+5, taking the box to 20,15 to 70,45. The release at 200,200 moves
// nothing. Trace records the drag's steps in order.
TEST_F(DesignerTest, DragMovesAndEndsWithTheLastPositionSeen) {
  Import("BOX(10,10,60,40,1);");
  EXPECT_EQ(d->MouseMove(20, 20, false), FrameHit::Inside);
  Drag({{25, 25}, {35, 30}}, {200, 200});
  EXPECT_EQ(d->Items(), Items{"BOX(20,15,70,45,1)"});
  EXPECT_FALSE(d->Dragging());
  EXPECT_EQ(d->Trace(), (Items{Gbk("从:25:25|0"), Gbk("从K:10:10"), Gbk("到:35:30|0"), Gbk("到K:20:15"),
                               "X1:20Y1:15x2:70y2:45w:50h:30", "tend:start", "tend", Gbk("use：0")}));
}

// Only a button-up move ends a drag. A later drag whose down and up are at the same point has no
// step, so the item stays put.
TEST_F(DesignerTest, ReleaseWithoutMovingKeepsTheDragOpen) {
  Import("BOX(10,10,60,40,1);");
  d->MouseMove(20, 20, true);
  d->MouseMove(30, 20, true);
  EXPECT_TRUE(d->Dragging()) << "no move with the button up yet";
  d->MouseMove(90, 90, false);
  EXPECT_EQ(d->Items(), Items{"BOX(20,10,70,40,1)"});
  // A drag that ends without a step stays where it was, not at the last
  // drag's position.
  d->MouseMove(25, 15, true);
  d->MouseMove(25, 15, false);
  EXPECT_EQ(d->Items(), Items{"BOX(20,10,70,40,1)"});
}

// Each Drag starts from the item as the previous one left it, and each Import replaces the list.
TEST_F(DesignerTest, DragLimits) {
  Import("BOX(10,10,60,40,1);");
  // The offset -70,-90 would put X1 at -60; the move stops at 0 and keeps the size, giving
  // 0,0,50,30.
  Drag({{20, 20}, {-50, -70}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"BOX(0,0,50,30,1)"}) << "left and top stop at 0";
  Drag({{20, 20}, {400, 300}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"BOX(380,280,430,310,1)"}) << "right and bottom are not limited";
  Import("BOX(10,10,60,40,1);");
  // Dragging the right edge (at 60) to 300 gives 300; the step to 330 is not applied, so the last
  // allowed step holds. The bottom works the same way: 40 plus 198 gives 238, and the step to 240
  // is dropped.
  Drag({{60, 20}, {300, 20}, {330, 20}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"BOX(10,10,300,40,1)"}) << "a right edge stays below the display width";
  Drag({{100, 39}, {100, 237}, {100, 240}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"BOX(10,10,300,238,1)"});
  // The right edge dragged to x 0 stops one past X1.
  Drag({{300, 100}, {0, 100}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"BOX(10,10,11,238,1)"}) << "a frame never turns inside out";
}

// The button-up move at the first point sets the hit kind, so a point on the frame's edge resizes
// instead of moving.
TEST_F(DesignerTest, RebuildsFromTheFrameByKind) {
  struct Case {
    std::string statement;
    std::vector<std::pair<int, int>> down;
    std::string rebuilt;
  } cases[] = {
      // Kind 5: the size comes from the frame when it is resized.
      {"CPIC(10,10,1,0,0,40,30)", {{49, 20}, {69, 20}}, "CPIC(10,10,1,0,0,60,30)"},
      {"CPIC(10,10,1,0,0,40,30)", {{20, 39}, {20, 49}}, "CPIC(10,10,1,0,0,40,40)"},
      // Kind 4: a label's text is kept, escaped again.
      {"BTN(1,10,10,60,40,3)", {{20, 20}, {30, 25}}, "BTN(1,20,15,70,45,3)"},
      {"LABL(12,10,10,100,'a\\'b\\\\c',1,0)", {{15, 12}, {25, 17}}, "LABL(12,20,15,110,'a\\'b\\\\c',1,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Import(c.statement);
    d->MouseMove(c.down.front().first, c.down.front().second, false);
    for (const auto& [x, y] : c.down) d->MouseMove(x, y, true);
    d->MouseMove(0, 0, false);
    EXPECT_EQ(d->Items(), Items{c.rebuilt});
  }
}

// The frame is taller than the MENU's 30 because it covers every row; a move rewrites only the
// first two values (20,10 to 30,20), so 30 is kept.
TEST_F(DesignerTest, MovingAMenuKeepsItsRowHeight) {
  Import("MENU(20,10,180,30,24,10,50,16,8,7,127,1);");
  const TAXclass& box = d->Box(0);
  ASSERT_GT(box.BoxHeight, 30) << "the frame covers every row";
  Drag({{25, 15}, {35, 25}}, {0, 0});
  EXPECT_EQ(d->Items(), Items{"MENU(30,20,180,30,24,10,50,16,8,7,127,1)"});
}

// There is one row per parameter the command table lists, left empty when absent. The rebuild
// drops trailing empty values, and writes only the name when none are left or the statement is
// unknown. The quoted string shows unescaped and is escaped again on rebuild.
TEST(DesignerStatements, ParameterRowsAndRebuilds) {
  Tcmd cmd;
  struct Case {
    std::string statement;
    std::vector<std::string> values;
    std::string rebuilt;
  } cases[] = {
      {"DS12(5,6,'a\\'b\\\\c',1)", {"5", "6", "a'b\\c", "1", ""}, "DS12(5,6,'a\\'b\\\\c',1)"},
      {"BOX()", {"", "", "", "", ""}, "BOX"},
      {"BOX(1,2)", {"1", "2", "", "", ""}, "BOX(1,2)"},
      {"Q128", {"128"}, "Q128"},
      {"S5", {"5"}, "S5"},
      {"DR2", {"2"}, "DR2"},
      {"RQX", {}, "RQX"},
      {"NOPE(1,2)", {}, "NOPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const std::vector<ParameterRow> rows = ReadParameterRows(cmd, c.statement, 0, 0);
    std::vector<std::string> values;
    for (const ParameterRow& r : rows) values.push_back(r.Value);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(RebuildFromParameters(StatementName(c.statement), rows, 0, 0), c.rebuilt);
  }
  // Coordinates show the origin and are written without it.
  std::vector<ParameterRow> rows = ReadParameterRows(cmd, "PS(3,4,1)", 10, 20);
  EXPECT_EQ(rows[0].Value, "13");
  EXPECT_EQ(rows[1].Value, "24");
  EXPECT_EQ(RebuildFromParameters("PS", rows, 10, 20), "PS(3,4,1)");
  rows[0].Value = "5";
  EXPECT_EQ(RebuildFromParameters("PS", rows, 10, 20), "PS(0,4,1)") << "never below 0";
}

// Choose marks the design dirty and sets focus to Idle, so SetParameter is ignored until
// ParameterEditorFocused. Filling the empty fifth row lengthens the statement. PickParameter
// writes the value and returns focus to Idle. Q40 is the numeric-suffix form whose name reads back
// as Qn.
TEST_F(DesignerTest, ParameterEditsNeedTheEditorsFocus) {
  Import("DS12(0,0,'x',1);Q128;");
  d->Choose(0);
  EXPECT_TRUE(d->DesignDirty());
  d->SetParameter(0, "7");
  EXPECT_EQ(d->Items()[0], "DS12(0,0,'x',1)") << "FocusState is 0 after a choice";
  d->ParameterEditorFocused();
  d->SetParameter(0, "7");
  d->SetParameter(4, "100");
  d->SetParameter(2, "it's");
  EXPECT_EQ(d->Items()[0], "DS12(7,0,'it\\'s',1,100)");
  EXPECT_EQ(d->StatementField(), d->Items()[0]);
  EXPECT_EQ(d->PickerKind(3), "c");
  EXPECT_EQ(d->PickerKind(2), "");
  d->PickParameter(3, 12);
  EXPECT_EQ(d->Items()[0], "DS12(7,0,'it\\'s',12,100)");
  EXPECT_EQ(d->FocusState(), Designer::EditorFocus::Idle);
  d->Choose(1);
  d->ParameterEditorFocused();
  d->SetParameter(0, "40");
  EXPECT_EQ(d->Items()[1], "Q40") << "in the form the parser reads";
  EXPECT_EQ(StatementName(d->Items()[1]), "Qn");
}

// EditStatement is ignored until the statement field has focus; after an edit, the parameter rows
// are read again from the new text.
TEST_F(DesignerTest, StatementFieldEditsWhileFocused) {
  Import("BOX(1,1,5,5,1);");
  d->Choose(0);
  d->EditStatement("BOX(2,2,9,9,1)");
  EXPECT_EQ(d->Items()[0], "BOX(1,1,5,5,1)");
  d->StatementFieldFocused();
  d->EditStatement("BOX(2,2,9,9,1)");
  EXPECT_EQ(d->Items()[0], "BOX(2,2,9,9,1)");
  EXPECT_EQ(d->Parameters()[2].Value, "9");
}

// Hovering tests the chosen item first, then items from the last down, so at 30,30 item 0 wins
// over the boxes drawn above it. Click(false) gives focus to the parameter editor; Click(true)
// selects but leaves focus Idle. At 42,42, item 2 (25 to 45) is hit in its right-edge band.
TEST_F(DesignerTest, ClickChoosesTheFrameUnderTheMouse) {
  Import("BOX(0,0,100,100,1);BOX(20,20,40,40,2);BOX(25,25,45,45,3);");
  d->MouseMove(30, 30, false);
  EXPECT_EQ(d->HoverIndex(), 0) << "the chosen box (item 0 after an import) is tested first";
  d->Click(false);
  EXPECT_EQ(d->SelectedIndex(), 0);
  EXPECT_EQ(d->FocusState(), Designer::EditorFocus::ParameterEditor);
  d->Choose(1);
  d->MouseMove(42, 42, false);
  EXPECT_EQ(d->HoverIndex(), 2) << "then the items from the last";
  EXPECT_EQ(d->HitKind(), FrameHit::RightEdge);
  d->Click(true);
  EXPECT_EQ(d->SelectedIndex(), 2);
  EXPECT_EQ(d->FocusState(), Designer::EditorFocus::Idle);
}

// Designing a group takes out its opener, kept as GroupOrigin, and its SXY(0,0) closer, and shows
// the inner items in group coordinates. The drag of +3,+1 moves the inner BOX. The first EndDesign
// only closes the group and returns nullopt. The second returns the page text with ";\r\n" after
// each item, which doubles the group's final ";", and clears DesignDirty.
TEST_F(DesignerTest, GroupDesignRoundTrip) {
  Import("CLS(0);SXY(10,20);BOX(0,0,20,20,1);DS12(1,1,'g',1);SXY(0,0);BOX(5,5,9,9,2);");
  ASSERT_EQ(d->Items(), (Items{"CLS(0)", "[SXY(10,20);BOX(0,0,20,20,1);DS12(1,1,'g',1);SXY(0,0);]",
                               "BOX(5,5,9,9,2)"}));
  d->Choose(1);
  EXPECT_TRUE(d->GroupChosen());
  EXPECT_EQ(d->GroupField(), "SXY(10,20);\r\nBOX(0,0,20,20,1);\r\nDS12(1,1,'g',1);\r\nSXY(0,0);\r\n");
  EXPECT_TRUE(d->Parameters().empty());
  d->DesignGroup();
  ASSERT_TRUE(d->GroupEditing());
  EXPECT_EQ(d->Items(), (Items{"BOX(0,0,20,20,1)", "DS12(1,1,'g',1)"}));
  EXPECT_EQ(d->GroupOrigin(), "SXY(10,20);");
  EXPECT_EQ(d->Box(0).X1, 0) << "drawn in the group's own coordinates";
  d->MouseMove(12, 14, false);
  Drag({{12, 14}, {15, 15}}, {0, 0});
  EXPECT_EQ(d->EndDesign(), std::nullopt);
  EXPECT_FALSE(d->GroupEditing());
  EXPECT_EQ(d->Items(), (Items{"CLS(0)", "[SXY(10,20);BOX(3,1,23,21,1);DS12(1,1,'g',1);SXY(0,0);]",
                               "BOX(5,5,9,9,2)"}));
  EXPECT_EQ(d->EndDesign(),
            "CLS(0);\r\nSXY(10,20);BOX(3,1,23,21,1);DS12(1,1,'g',1);SXY(0,0);;\r\nBOX(5,5,9,9,2);\r\n");
  EXPECT_FALSE(d->DesignDirty());
}

// W8UE inside the designed group opens a nested group, shown as one item and restored unchanged.
TEST_F(DesignerTest, GroupsInsideADesignedGroupComeBackWhole) {
  Import("SXY(10,10);BOX(0,0,5,5,1);W8UE(1);");
  ASSERT_EQ(d->Items(), Items{"[SXY(10,10);BOX(0,0,5,5,1);W8UE(1);]"});
  d->Choose(0);
  d->DesignGroup();
  EXPECT_EQ(d->Items(), (Items{"BOX(0,0,5,5,1)", "[W8UE(1);]"}));
  (void)d->EndDesign();
  EXPECT_EQ(d->Items(), Items{"[SXY(10,10);BOX(0,0,5,5,1);W8UE(1);]"});
}

// A text that lacks the opening SXY or the closing SXY(0,0) is refused with a message and leaves
// the item unchanged. An accepted text replaces the item, with its CRLFs removed.
TEST_F(DesignerTest, ModifyGroupChecksOpenerAndCloser) {
  Import("SXY(1,1);BOX(0,0,5,5,1);SXY(0,0);");
  d->Choose(0);
  EXPECT_EQ(d->ModifyGroup("BOX(0,0,5,5,1);\r\nSXY(0,0);").Message(), Gbk("语句组必须以 SXY 等设置左上角坐标的语句开头"));
  EXPECT_EQ(d->ModifyGroup("").Message(), Gbk("语句组必须以 SXY 等设置左上角坐标的语句开头"));
  EXPECT_EQ(d->ModifyGroup("SXY(2,2);\r\nBOX(0,0,5,5,1);").Message(), Gbk("语句组必须以 SXY(0,0); 语句结尾"));
  EXPECT_EQ(d->Items(), Items{"[SXY(1,1);BOX(0,0,5,5,1);SXY(0,0);]"});
  EXPECT_TRUE(d->ModifyGroup("SXY(2,2);\r\nBOX(0,0,6,6,1);\r\nSXY(0,0);\r\n").Ok());
  EXPECT_EQ(d->Items(), Items{"[SXY(2,2);BOX(0,0,6,6,1);SXY(0,0);]"});
}

// DeleteCurrent acts only on the marked item. An import marks nothing, and a choice does.
// CopyCurrent inserts the copy after the original and selects it; deleting it clears the marker,
// so the next deletion waits for a new choice.
TEST_F(DesignerTest, ListToolsAndTheDeletionGuard) {
  Import("BOX(1,1,5,5,1);BOX(2,2,6,6,1);BOX(3,3,7,7,1);");
  d->DeleteCurrent();
  EXPECT_EQ(d->ItemCount(), 3) << "nothing carries the marker after an import";
  d->Choose(1);
  ASSERT_TRUE(d->CopyCurrent().Ok());
  EXPECT_EQ(d->Items(), (Items{"BOX(1,1,5,5,1)", "BOX(2,2,6,6,1)", "BOX(2,2,6,6,1)", "BOX(3,3,7,7,1)"}));
  EXPECT_EQ(d->SelectedIndex(), 2);
  d->DeleteCurrent();
  d->DeleteCurrent();
  EXPECT_EQ(d->Items(), (Items{"BOX(1,1,5,5,1)", "BOX(2,2,6,6,1)", "BOX(3,3,7,7,1)"}))
      << "a second deletion waits for a new choice";
  d->Choose(0);
  d->MoveItem(0, 2);
  EXPECT_EQ(d->Items(), (Items{"BOX(2,2,6,6,1)", "BOX(3,3,7,7,1)", "BOX(1,1,5,5,1)"}));
  EXPECT_EQ(d->MarkedIndex(), 2) << "the marker moves with its item";
  EXPECT_EQ(d->SelectedIndex(), 2);
  EXPECT_EQ(d->ConsoleText(), "BOX(2,2,6,6,1);\r\nBOX(3,3,7,7,1);\r\nBOX(1,1,5,5,1);\r\n");
  d->ClearAll();
  EXPECT_TRUE(d->Items().empty());
  EXPECT_TRUE(d->StatementField().empty());
}

// The text after ":" names the statement whose default is added and marked. An unknown name adds
// nothing yet still returns Ok. The trace starts with the palette text.
TEST_F(DesignerTest, PaletteAddsTheDefaultStatement) {
  ASSERT_TRUE(d->AddFromPalette(Gbk("空心方框:BOX")).Ok());
  ASSERT_TRUE(d->AddFromPalette(Gbk("显示图标:ICON")).Ok());
  ASSERT_TRUE(d->AddFromPalette(Gbk("没有:NONE")).Ok());
  EXPECT_EQ(d->Items(), (Items{"BOX(0,0,100,100,1)", "ICON(0,0,10,11,1,0)"}));
  EXPECT_EQ(d->MarkedIndex(), 1);
  EXPECT_EQ(d->Trace().front(), Gbk("空心方框:BOX"));
}

// The page holds exactly MaxItems statements. One more makes the whole import fail, and at the
// limit both the palette and copying refuse with a message.
TEST_F(DesignerTest, TheListStopsAtItsLimit) {
  std::string page;
  for (int i = 0; i < Designer::MaxItems; ++i) page += "PS(" + std::to_string(i % 300) + ",1,1);";
  Import("BOX(1,1,5,5,1);");
  EXPECT_FALSE(d->Import(page + "PS(1,1,1);").Ok());
  EXPECT_EQ(d->Items(), Items{"BOX(1,1,5,5,1)"}) << "a refused import leaves the list";
  Import(page);
  ASSERT_EQ(d->ItemCount(), Designer::MaxItems);
  EXPECT_FALSE(d->AddFromPalette(Gbk("空心方框:BOX")).Ok());
  d->Choose(5);
  const Status copied = d->CopyCurrent();
  EXPECT_FALSE(copied.Ok());
  EXPECT_FALSE(copied.Message().empty());
  EXPECT_EQ(d->ItemCount(), Designer::MaxItems);
}

// Switching swaps the rom's width and height, resizes the picture, changes the caption and calls
// the refresh callback once; Undo swaps them back.
TEST_F(DesignerTest, OrientationSwitch) {
  Import("BOX(1,1,5,5,1);");
  EXPECT_EQ(d->OrientationCaption(), Gbk("切换竖屏"));
  d->SwitchOrientation();
  EXPECT_EQ(rom->ScreenWidth, 240);
  EXPECT_EQ(rom->ScreenHeight, 320);
  EXPECT_EQ(d->Picture().Width(), 240);
  EXPECT_EQ(d->Picture().Height(), 320);
  EXPECT_EQ(d->DisplayWidth(), 240);
  EXPECT_EQ(d->OrientationCaption(), Gbk("切换横屏"));
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(d->Undo());
  EXPECT_EQ(rom->ScreenWidth, 320);
  EXPECT_EQ(d->Picture().Width(), 320);
}

// With a zero resolution, Activate leaves the picture empty.
TEST_F(DesignerTest, ActivationWithoutAResolutionKeepsThePicture) {
  rom->ScreenWidth = rom->ScreenHeight = 0;
  Designer other(DesignerHost{cmd, *rom, nullptr});
  other.Activate();
  EXPECT_EQ(other.Picture().Width(), 0);
}

// After one drag step, the changed rectangles cover every altered pixel. The box moved +100,+80,
// so its frame's top-left is now at 110,90, and the old right edge at x 60 shows the box's colour
// 2 without a frame.
TEST_F(DesignerTest, ADragStepRedrawsOnlyTheFrame) {
  Import("CLS(3);BOX(10,10,60,40,2);PL(0,0,319,239,5);");
  d->MouseMove(20, 20, false);
  d->MouseMove(20, 20, true);
  const Surface before = d->Picture();
  std::vector<PixelRect> changed;
  d->PictureChanged = [&](const std::vector<PixelRect>& rects) { changed = rects; };
  d->MouseMove(120, 100, true);
  ASSERT_FALSE(changed.empty());
  auto inChanged = [&](int x, int y) {
    for (const PixelRect& r : changed)
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
  };
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (!inChanged(x, y)) {
        ASSERT_EQ(d->Picture().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
      }
  EXPECT_EQ(d->Picture().Pixel(110, 90), kRed) << "the frame at its new place";
  EXPECT_EQ(d->Picture().Pixel(60, 25), cmd.Display.P(2)) << "the box without a frame at the old place";
}

// Nudge needs a chosen item and clamps at 0 while keeping the size: X1 11 minus 20 gives 0, and X2
// becomes 50.
TEST_F(DesignerTest, NudgeMovesAsADragWould) {
  Import("BOX(10,10,60,40,1);");
  d->Nudge(1, 0);
  EXPECT_EQ(d->Items(), Items{"BOX(10,10,60,40,1)"}) << "nothing chosen";
  d->Choose(0);
  d->Nudge(1, 0);
  EXPECT_EQ(d->Items(), Items{"BOX(11,10,61,40,1)"});
  d->Nudge(0, -10);
  EXPECT_EQ(d->Items(), Items{"BOX(11,0,61,30,1)"});
  d->Nudge(-20, 0);
  EXPECT_EQ(d->Items(), Items{"BOX(0,0,50,30,1)"});
  EXPECT_TRUE(d->Undo()) << "consecutive nudges of one item are one step";
  EXPECT_EQ(d->Items(), Items{"BOX(10,10,60,40,1)"});
}

// A snapshot is taken after each kind of change. Undo walks back one snapshot per step to the
// empty start, and Redo walks forward to the end.
TEST_F(DesignerTest, UndoAndRedoEveryChange) {
  std::vector<Items> states;
  auto mark = [&] { states.push_back(d->Items()); };
  mark();
  Import("BOX(10,10,60,40,1);SXY(5,5);BOX(0,0,9,9,1);SXY(0,0);");
  mark();
  ASSERT_TRUE(d->AddFromPalette(Gbk("空心方框:BOX")).Ok());
  mark();
  d->ParameterEditorFocused();
  d->SetParameter(4, "9");
  d->SetParameter(4, "12");  // one row edited twice: one step
  mark();
  d->MouseMove(20, 20, false);
  Drag({{20, 20}, {30, 30}, {40, 40}}, {0, 0});
  mark();
  d->Choose(1);
  ASSERT_TRUE(d->ModifyGroup("SXY(6,6);\r\nBOX(0,0,9,9,1);\r\nSXY(0,0);").Ok());
  mark();
  d->DesignGroup();
  mark();
  (void)d->EndDesign();
  mark();
  d->Choose(0);
  d->DeleteCurrent();
  mark();
  d->ClearAll();
  mark();
  // The loop counts down to 1, not 0, so the unsigned index never wraps.
  for (size_t i = states.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(d->Items(), states[i - 1]);
  }
  EXPECT_FALSE(d->Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(d->Items(), states[i]);
  }
  EXPECT_FALSE(d->Redo());
  // After an undo, a new change clears the redo history.
  ASSERT_TRUE(d->Undo());
  d->Choose(0);
  d->DeleteCurrent();
  EXPECT_FALSE(d->CanRedo()) << "a new change ends the redo history";
}

}  // namespace
}  // namespace panelcraft
