// Designer: the visual page designer ("辅助设计") without its window. It keeps
// the page as a list of items (statements, and statement groups as one
// item), runs them on the interpreter onto its own picture with a labelled
// frame around each statement's area, and turns mouse moves over the
// picture into moved or resized frames whose statements are rebuilt. The
// window shows what the accessors give and tells the model what the user
// did through its operations; the hooks below tell it what changed.
// Operations never show anything: those that can be refused return a Status
// whose message the caller shows.
//
// Undo and redo: every change of the list (palette, copy, delete, clear,
// reorder, statement and parameter edits, a whole drag, nudges, group edits,
// the import, the orientation) first records a snapshot of the list; a
// snapshot is small text, so the history keeps whole lists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pages/designer_box.h"
#include "pages/designer_statements.h"
#include "sim/surface.h"

namespace panelcraft {

class Tcmd;
class Trom;

// What the designer works on, lent by the program's context.
struct DesignerHost {
  Tcmd& Cmd;  // draws on the designer's picture while the designer lives
  Trom& Rom;  // ScreenWidth and ScreenHeight: the display's resolution
  // The main window's refresh, after the orientation switch.
  std::function<void()> Refresh;
};

class Designer {
 public:
  static constexpr int MaxItems = 1024;  // one box object each
  static constexpr size_t HistoryDepth = 500;

  explicit Designer(DesignerHost host);
  ~Designer();
  Designer(const Designer&) = delete;
  Designer& operator=(const Designer&) = delete;

  // Which editor may change the chosen statement (FocusState).
  enum class EditorFocus {
    Idle = 0,             // neither: a choice, a lost focus, a picker's value
    StatementField = 1,   // typing in the statement field rewrites the item
    ParameterEditor = 2,  // a parameter row's value rewrites the item
  };

  // ---- What the window shows (GBK texts) -------------------------------------
  // The display as designed, frames and labels on top.
  const Surface& Picture() const { return picture_; }
  const std::vector<std::string>& Items() const { return items_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const TAXclass& Box(int i) const { return boxes_[static_cast<size_t>(i)]; }
  // The item carrying the marker (the one last chosen), -1 for none.
  int MarkedIndex() const { return markedIndex_; }
  const std::string& StatementField() const { return statementField_; }  // "当前语句：" (cmdedit)
  const std::string& SyntaxHelp() const { return syntaxHelp_; }          // cmdms
  const std::string& GroupField() const { return groupField_; }          // yjz, while a group item is chosen
  bool GroupChosen() const { return groupChosen_; }                      // the group box replaces the statement group
  const std::vector<ParameterRow>& Parameters() const { return parameters_; }  // the parameter editor's rows
  const std::vector<std::string>& Trace() const { return trace_; }             // the hidden trace log
  std::string OrientationCaption() const;  // "切换竖屏" or "切换横屏"

  // ---- State -------------------------------------------------------------------
  int SelectedIndex() const { return selectedIndex_; }
  EditorFocus FocusState() const { return focus_; }
  int HoverIndex() const { return hoverIndex_; }  // the box under the mouse, -1 for none
  FrameHit HitKind() const { return hitKind_; }   // what of it lies under the mouse
  bool Dragging() const { return dragging_; }
  bool GroupEditing() const { return groupEditing_; }
  const std::string& GroupOrigin() const { return groupOrigin_; }
  // A statement was shown for editing since the last import or end of design.
  bool DesignDirty() const { return designDirty_; }
  int32_t DisplayWidth() const;
  int32_t DisplayHeight() const;

  // ---- Notifications, on the caller's thread -------------------------------------
  std::function<void()> ListChanged;    // items or marker
  std::function<void()> ChoiceChanged;  // statement field, help, group field, rows
  // Pixels of the picture that changed; the whole picture when its size changed.
  std::function<void(const std::vector<PixelRect>&)> PictureChanged;
  std::function<void()> HistoryChanged;

  // ---- Operations ----------------------------------------------------------------
  // The window comes to the front: the picture takes the display's size (when
  // one is known) and the list runs.
  void Activate();
  // "导入命令": the console editor's text becomes the list. Refused, leaving
  // the list as it was, when it holds more than MaxItems items.
  Status Import(std::string_view editorText);
  // Replaces the list by the items of a statement list (no run).
  Status LoadStatementList(std::string_view text);
  void RunWithFrames();     // "执行命令"
  void RunWithoutFrames();  // "模拟显示"
  void RedrawAll();
  // A click on list item `index`.
  void Choose(int index);
  bool SelectBox(int index);
  void ShowParameters();

  // The focus moved: the statement field or the parameter editor got it, or
  // it left both for another control.
  void StatementFieldFocused() { focus_ = EditorFocus::StatementField; }
  void ParameterEditorFocused() { focus_ = EditorFocus::ParameterEditor; }
  void EditorsLostFocus() { focus_ = EditorFocus::Idle; }
  // The statement field changed; taken only while it has the focus.
  void EditStatement(std::string text);
  // A parameter row's value changed; taken only while the editor has the focus.
  void SetParameter(int row, std::string value);
  // The picker a row opens: "c", "pic", "asc", "color", or empty.
  std::string PickerKind(int row) const;
  // A picker's choice for a row: the value written as if typed while the
  // editor had the focus; neither editor has it afterwards.
  void PickParameter(int row, int32_t value);

  Status AddFromPalette(std::string_view caption);  // a palette button
  void ClearAll();                                   // "全部清空", after the question
  static std::string ClearQuestion();
  void DeleteCurrent();                              // "删除当前行"
  Status CopyCurrent();                              // "复制当前行"
  void MoveItem(int from, int to);                   // the list reordered by dragging
  // "转换成C语句" and the end of design: one line per item.
  std::string ConsoleText() const;

  Status ModifyGroup(std::string_view text);  // "直接修改"
  void DesignGroup();                         // "界面辅助设计"
  // "结束设计": merges a group being designed back into the page (nothing
  // returned), or gives the console's new editor text.
  std::optional<std::string> EndDesign();

  void SwitchOrientation();  // hpsp

  // Mouse on the picture, in display pixels. Returns what the pointer is
  // over (arrow for none, hand inside, resize arrows on an edge).
  FrameHit MouseMove(int32_t x, int32_t y, bool leftDown);
  // A click on the picture; statementFieldFocused: cmdedit has the focus.
  void Click(bool statementFieldFocused);
  // Arrow keys: the chosen box moved by (dx, dy) as a drag would move it.
  void Nudge(int32_t dx, int32_t dy);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

 private:
  struct Snapshot {
    std::vector<std::string> Items;
    int Selected = 0, Edit = 0, Marked = -1;
    bool GroupEditing = false;
    std::string Prefix, Text, Origin, Suffix;
    int32_t Width = 0, Height = 0;
  };
  Snapshot Take() const;
  void Restore(const Snapshot& s);
  // Before a change: the list as it stands goes onto the undo history.
  // Consecutive records with the same non-empty key make one step.
  void Record(const std::string& mergeKey = {});
  bool Full(size_t adding) const { return items_.size() + adding > MaxItems; }
  Status FullMessage() const;
  void RunList(TAXclass::Mode mode);
  void SizePicture();
  void Repainted();  // the whole picture changed
  void ListUpdated();
  void Chosen();
  void MoveOrResize(int32_t px, int32_t py);
  void StartDrag(int32_t x, int32_t y);
  void EndDrag();
  // The dragged or nudged frame written back into its item's statement.
  void WriteBack(bool resized);
  bool ValidIndex(int i) const { return i >= 0 && i < ItemCount(); }

  DesignerHost h_;
  Surface picture_;
  std::vector<std::string> items_;
  int markedIndex_ = -1;
  std::string statementField_, syntaxHelp_, groupField_;
  bool groupChosen_ = false;
  std::vector<ParameterRow> parameters_;
  std::vector<std::string> trace_;

  int selectedIndex_ = 0;
  int editIndex_ = 0;  // the plain statement in the statement field and the parameter editor
  EditorFocus focus_ = EditorFocus::Idle;
  int hoverIndex_ = -1;
  FrameHit hitKind_ = FrameHit::None;
  bool dragging_ = false;
  // The offsets between the grabbed edge and the mouse; the last position seen in a drag.
  int32_t grabDX_ = 0, grabDY_ = 0, lastX_ = 0, lastY_ = 0;
  // The page around the group being designed on its own.
  bool groupEditing_ = false;
  std::string groupPrefix_, groupText_, groupOrigin_, groupSuffix_;
  bool designDirty_ = false;

  std::vector<TAXclass> boxes_;
  Surface backing_;  // the picture under the dragged frame
  std::vector<PixelRect> dragFrame_;
  bool StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
  std::vector<Snapshot> undo_, redo_;
  std::string lastMergeKey_;
};

}  // namespace panelcraft
