// Designer: the visual page designer ("辅助设计") without its window. It keeps
// the page as a list of items (statements, and statement groups as one
// item), runs them on the interpreter onto its own picture with a labelled
// frame around each statement's area, and turns mouse moves over the
// picture into moved or resized frames whose statements are rebuilt. The
// window mirrors the public texts and calls these operations; the hooks
// below tell it what changed. Operations never show anything: those that
// can be refused return a Status whose message the caller shows.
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

  // ---- What the window shows (GBK texts) -------------------------------------
  Surface Picture;  // the display as designed, frames and labels on top
  const std::vector<std::string>& Items() const { return items_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const TAXclass& Box(int i) const { return boxes_[static_cast<size_t>(i)]; }
  // The item carrying the marker (the one last chosen), -1 for none.
  int MarkedIndex = -1;
  std::string StatementField;        // "当前语句：" (cmdedit)
  std::string SyntaxHelp;            // cmdms
  std::string GroupField;            // yjz, while a group item is chosen
  bool GroupChosen = false;          // the group box replaces the statement group
  std::vector<ParameterRow> Parameters;  // the parameter editor's rows
  std::vector<std::string> Trace;    // the hidden trace log
  std::string OrientationCaption() const;  // "切换竖屏" or "切换横屏"

  // ---- State -------------------------------------------------------------------
  int SelectedIndex = 0;
  int EditIndex = 0;
  int FocusState = 0;  // 0 idle, 1 statement field focused, 2 parameter editing
  int HoverIndex = -1;
  int HitKind = 0;
  bool Dragging = false;
  int32_t GrabDX = 0, GrabDY = 0, LastX = 0, LastY = 0;
  bool GroupEditing = false;
  std::string GroupPrefix, GroupText, GroupOrigin, GroupSuffix;
  bool DesignDirty = false;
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

  // The statement field changed while it has the focus.
  void EditStatement(std::string text);
  // A parameter row's value changed (the editor has the focus).
  void SetParameter(int row, std::string value);
  // The picker a row opens: "c", "pic", "asc", "color", or empty.
  std::string PickerKind(int row) const;
  // A picker's choice for a row: the value written as if typed while the
  // editor had the focus.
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

  // Mouse on the picture, in display pixels. Returns the pointer to show:
  // a TAXclass::Hit (0 arrow, 1 hand, 2 west-east, 3 north-south).
  int MouseMove(int32_t x, int32_t y, bool leftDown);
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
  std::vector<std::string> items_;
  std::vector<TAXclass> boxes_;
  Surface backing_;  // the picture under the dragged frame
  std::vector<PixelRect> dragFrame_;
  bool StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
  std::vector<Snapshot> undo_, redo_;
  std::string lastMergeKey_;
};

}  // namespace panelcraft
