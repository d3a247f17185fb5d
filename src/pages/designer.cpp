/*
 * Runs a visual editor for a list of drawing statements. The statements are kept as strings in
 * items_, beside a fixed array of MaxItems boxes that draw them onto picture_ through the command
 * object. Runs repaint the whole page. Choosing an item fills the statement field, the parameter
 * rows and the syntax help. Edits, palette additions, copies, moves, mouse drags and arrow nudges
 * each call Record, change items_ and run the list again. Record and StepHistory keep undo and
 * redo stacks of snapshots. DesignGroup temporarily replaces the list with one group's inner
 * statements, and EndDesign splices them back. Changes are reported through the PictureChanged,
 * ListChanged, ChoiceChanged and HistoryChanged callbacks, each called only when set.
 */
#include "pages/designer.h"

#include <algorithm>

#include "base/text.h"
#include "flash/rom.h"
#include "lang/cmd.h"
#include "pages/statement_lines.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

std::string Number(int64_t n) { return std::to_string(n); }

// Where index i lands when the item at `from` moves to `to`.
int Moved(int i, int from, int to) {
  // With from=1 and to=3, index 1 goes to 3, 2 to 1 and 3 to 2, while 0 and 4 stay. With from=3
  // and to=1, 3 goes to 1, 1 to 2 and 2 to 3.
  if (i == from) return to;
  if (from < to && i > from && i <= to) return i - 1;
  if (to < from && i >= to && i < from) return i + 1;
  return i;
}

}  // namespace

// All MaxItems boxes are created once and draw on picture_, which also becomes the display
// surface.
Designer::Designer(DesignerHost host) : h_(std::move(host)), syntaxHelp_(Msg::tr("语法描述：")), boxes_(MaxItems) {
  for (TAXclass& box : boxes_) box.InitBox(&picture_);
  h_.Cmd.Display.SetSurface(&picture_);
}

Designer::~Designer() {
  // Detaches the surface only while it is still picture_, so a surface set since then is left
  // alone.
  if (h_.Cmd.Display.GetSurface() == &picture_) h_.Cmd.Display.SetSurface(nullptr);
}

int32_t Designer::DisplayWidth() const { return h_.Cmd.DisplayWidth(); }
int32_t Designer::DisplayHeight() const { return h_.Cmd.DisplayHeight(); }

std::string Designer::OrientationCaption() const {
  // A screen narrower than it is tall picks the first caption.
  return h_.Rom.ScreenWidth < h_.Rom.ScreenHeight ? Msg::tr("切换横屏") : Msg::tr("切换竖屏");
}

std::string Designer::ClearQuestion() { return Msg::tr("是否要全部删除当前语句?"); }

Status Designer::FullMessage() const {
  return Status::Failure(Msg::tr("语句列表已满(最多") + std::to_string(MaxItems) + Msg::tr("条语句), 不能再添加语句!"));
}

// ---- Notifications -----------------------------------------------------------

void Designer::Repainted() {
  // Reports the whole picture as a single changed rectangle.
  if (PictureChanged) PictureChanged({{0, 0, picture_.Width(), picture_.Height()}});
}
void Designer::ListUpdated() {
  if (ListChanged) ListChanged();
}
void Designer::Chosen() {
  if (ChoiceChanged) ChoiceChanged();
}

// ---- Picture and runs -----------------------------------------------------------

void Designer::SizePicture() {
  const Trom& rom = h_.Rom;
  // A zero or negative screen size leaves the display and the picture as they are.
  if (rom.ScreenWidth <= 0 || rom.ScreenHeight <= 0) return;
  h_.Cmd.SetDisplaySize(rom.ScreenWidth, rom.ScreenHeight);
  if (picture_.Width() != rom.ScreenWidth || picture_.Height() != rom.ScreenHeight)
    picture_.Resize(rom.ScreenWidth, rom.ScreenHeight);
  h_.Cmd.RunStatement("CLS(0)");
}

void Designer::Activate() {
  SizePicture();
  RunWithFrames();
}

void Designer::RunList(TAXclass::Mode mode) {
  // Every run starts at the origin: a group without a closer at the end of
  // the page would otherwise shift the whole page at each run.
  h_.Cmd.Display.SetOrigin(0, 0);
  h_.Cmd.RunStatement("CLS(0)");
  for (int i = 0; i < ItemCount(); ++i) {
    // Each run hands every box its current item, so the boxes follow items_. Boxes past ItemCount
    // are not run.
    boxes_[i].SetStatement(items_[i], h_.Cmd);
    boxes_[i].Run(mode, h_.Cmd);
  }
  Repainted();
}

void Designer::RunWithFrames() { RunList(TAXclass::RunAndFrame); }
void Designer::RunWithoutFrames() { RunList(TAXclass::RunOnly); }

void Designer::RedrawAll() {
  // Unlike RunList, boxes are not given items_ again; each draws the statement it last received.
  picture_.FillRect(0, 0, picture_.Width(), picture_.Height(), {});
  h_.Cmd.Display.SetOrigin(0, 0);
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Run(TAXclass::RunAndFrame, h_.Cmd);
  Repainted();
}

// ---- The list --------------------------------------------------------------------

Status Designer::LoadStatementList(std::string_view text) {
  std::vector<std::string> items = StatementItems(text);
  // An over-long list is refused whole, and items_ stays as it was.
  if (items.size() > MaxItems)
    return Status::Failure(Msg::tr("语句超过") + std::to_string(MaxItems) + Msg::tr("条, 辅助设计无法容纳, 语句列表保持不变!"));
  items_ = std::move(items);
  // Only the marker is reset; selectedIndex_ and editIndex_ keep their values.
  markedIndex_ = -1;
  return Status::Success();
}

Status Designer::Import(std::string_view editorText) {
  // The snapshot is pushed only after a successful load, so a refused import leaves the history
  // untouched.
  const Snapshot before = Take();
  if (Status loaded = LoadStatementList(ImportText(editorText)); !loaded) return loaded;
  undo_.push_back(before);
  redo_.clear();
  // A cleared merge key makes the next edit a step of its own.
  lastMergeKey_.clear();
  designDirty_ = false;
  groupEditing_ = false;
  groupChosen_ = false;
  statementField_.clear();
  syntaxHelp_.clear();
  parameters_.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  if (HistoryChanged) HistoryChanged();
  return Status::Success();
}

bool Designer::SelectBox(int index) {
  if (!ValidIndex(index)) return false;
  // Exactly one box is marked selected; an invalid index changes nothing.
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Selected = false;
  boxes_[index].Selected = true;
  selectedIndex_ = index;
  return true;
}

void Designer::Choose(int index) {
  if (!ValidIndex(index)) return;
  focus_ = EditorFocus::Idle;
  markedIndex_ = index;
  const std::string& item = items_[index];
  if (IsGroupItem(item)) {
    groupChosen_ = true;
    const std::string lines = FormatStatementLines(item);
    // Drops the first and last character of the formatted group. Texts shorter than two characters
    // give an empty field.
    groupField_ = lines.size() >= 2 ? lines.substr(1, lines.size() - 2) : std::string();
    parameters_.clear();
  } else {
    groupChosen_ = false;
    statementField_ = item;
    editIndex_ = index;
    trace_.push_back(Gbk("use：") + Number(index));
    ShowParameters();
  }
  SelectBox(index);
  RedrawAll();
  Chosen();
  ListUpdated();
}

void Designer::ShowParameters() {
  if (!ValidIndex(editIndex_)) return;
  // The design is marked dirty every time parameters are shown for a valid edit index.
  designDirty_ = true;
  const std::string& item = items_[editIndex_];
  const std::string name = StatementName(item);
  const TAXclass& box = boxes_[editIndex_];
  // Rows are read relative to the box's origin.
  parameters_ = ReadParameterRows(h_.Cmd, item, box.OriginX, box.OriginY);
  syntaxHelp_ = Msg::tr("语法描述:") + "\r\n" + h_.Cmd.SyntaxLine(name) + Msg::tr("参数:");
  for (const CatalogueParameter& p : h_.Cmd.Parameters(name)) syntaxHelp_ += "\r\n" + p.Name + ":" + p.Description;
  syntaxHelp_ += "\r\n" + Msg::tr("备注:") + h_.Cmd.Remark(name);
}

void Designer::EditStatement(std::string text) {
  if (focus_ != EditorFocus::StatementField || !ValidIndex(editIndex_)) return;
  // Unchanged text records nothing and does not run the list.
  if (items_[editIndex_] == text) return;
  // The key is per item, so a run of typing in item 3 ("field:3") becomes one undo step.
  Record("field:" + Number(editIndex_));
  items_[editIndex_] = text;
  statementField_ = std::move(text);
  RunWithFrames();
  ShowParameters();
  Chosen();
  ListUpdated();
}

void Designer::SetParameter(int row, std::string value) {
  if (items_.empty() || focus_ != EditorFocus::ParameterEditor || !ValidIndex(editIndex_) ||
      IsGroupItem(items_[editIndex_]))
    return;
  if (row < 0 || row >= static_cast<int>(parameters_.size())) return;
  ParameterRow& r = parameters_[row];
  // Present stays set once set; an empty value on a row that was absent keeps it absent.
  if (r.Value == value && r.Present) return;
  r.Present = r.Present || !value.empty();
  r.Value = std::move(value);
  const TAXclass& box = boxes_[editIndex_];
  const std::string text =
      RebuildFromParameters(StatementName(items_[editIndex_]), parameters_, box.OriginX, box.OriginY);
  // Text that rebuilds to the same statement records nothing.
  if (text == items_[editIndex_]) return;
  // Keyed by item and row: changes to row 2 of item 5 ("row:5:2") merge into one step.
  Record("row:" + Number(editIndex_) + ":" + Number(row));
  items_[editIndex_] = text;
  statementField_ = text;
  RunWithFrames();
  Chosen();
  ListUpdated();
}

std::string Designer::PickerKind(int row) const {
  if (row < 0 || row >= static_cast<int>(parameters_.size()) || !parameters_[row].HasPicker()) return {};
  return parameters_[row].Kind;
}

void Designer::PickParameter(int row, int32_t value) {
  // SetParameter acts only with this focus, so it is set for the call and put back to Idle after
  // it.
  focus_ = EditorFocus::ParameterEditor;
  SetParameter(row, Number(value));
  focus_ = EditorFocus::Idle;
}

Status Designer::AddFromPalette(std::string_view caption) {
  trace_.emplace_back(caption);
  const size_t colon = caption.find(':');
  // Takes four characters after the first colon: "A:BOXF x" gives "BOXF". A caption without a
  // colon gives an empty name.
  const std::string name(caption.substr(colon == std::string_view::npos ? caption.size() : colon + 1, 4));
  std::string d(TrimBlanks(h_.Cmd.DefaultStatement(name)));
  // A name with no default statement adds nothing and still succeeds.
  if (d.empty()) return Status::Success();
  if (Full(1)) return FullMessage();
  // A default statement written with its ";" is kept without it, like every item.
  while (!d.empty() && d.back() == ';') d.pop_back();
  // The snapshot is taken before the push, so undo removes the added item.
  Record();
  items_.push_back(std::move(d));
  RunWithFrames();
  Choose(ItemCount() - 1);
  return Status::Success();
}

void Designer::ClearAll() {
  Record();
  // Box statements are cleared, but nothing is run, so the picture keeps its last drawing.
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Statement.clear();
  items_.clear();
  markedIndex_ = -1;
  statementField_.clear();
  syntaxHelp_.clear();
  groupChosen_ = false;
  parameters_.clear();
  ListUpdated();
  Chosen();
}

void Designer::DeleteCurrent() {
  // Deletes only when the selected item is also the marked one.
  if (!ValidIndex(selectedIndex_) || markedIndex_ != selectedIndex_) return;
  Record();
  items_.erase(items_.begin() + selectedIndex_);
  markedIndex_ = -1;
  RunWithFrames();
  ListUpdated();
}

Status Designer::CopyCurrent() {
  if (!ValidIndex(selectedIndex_) || markedIndex_ != selectedIndex_) return Status::Success();
  if (Full(1)) return FullMessage();
  Record();
  // The copy goes right after the original and becomes the chosen item.
  items_.insert(items_.begin() + selectedIndex_ + 1, items_[selectedIndex_]);
  RunWithFrames();
  Choose(selectedIndex_ + 1);
  return Status::Success();
}

void Designer::MoveItem(int from, int to) {
  if (!ValidIndex(from) || !ValidIndex(to) || from == to) return;
  Record();
  // Erasing first and then inserting into the shorter list leaves the item exactly at index `to`.
  std::string item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  // The marker, the chosen item and the edited item move with their items.
  if (markedIndex_ >= 0) markedIndex_ = Moved(markedIndex_, from, to);
  editIndex_ = Moved(editIndex_, from, to);
  SelectBox(Moved(selectedIndex_, from, to));
  RunWithFrames();
  ListUpdated();
}

std::string Designer::ConsoleText() const {
  std::string text;
  // Each item is expanded to its statements and ends with ";" and CR LF.
  for (const std::string& item : items_) text += ItemStatements(item) + ";\r\n";
  return text;
}

// ---- Statement groups ---------------------------------------------------------------

Status Designer::ModifyGroup(std::string_view text) {
  if (!ValidIndex(selectedIndex_) || !IsGroupItem(items_[selectedIndex_])) return Status::Success();
  // The first line ends at the first CR or LF and is trimmed; its statement name must be a group
  // opener.
  const std::string firstLine(TrimBlanks(text.substr(0, text.find_first_of("\r\n"))));
  if (!IsGroupOpener(StatementName(firstLine)))
    return Status::Failure(Msg::tr("语句组必须以 SXY 等设置左上角坐标的语句开头"));
  // "SXY(0,0)" may appear anywhere in the text to pass this check.
  if (text.find("SXY(0,0)") == std::string_view::npos)
    return Status::Failure(Msg::tr("语句组必须以 SXY(0,0); 语句结尾"));
  Record();
  // The group is stored as one bracketed item on a single line.
  items_[selectedIndex_] = "[" + WithoutLineBreaks(text) + "]";
  groupField_ = std::string(text);
  RunWithFrames();
  ListUpdated();
  return Status::Success();
}

void Designer::DesignGroup() {
  // Refused while a group is already being designed, so groups are never opened inside one
  // another.
  if (groupEditing_ || !ValidIndex(selectedIndex_) || !IsGroupItem(items_[selectedIndex_])) return;
  Record();
  groupPrefix_.clear();
  groupSuffix_.clear();
  // The prefix and suffix hold the statements of the items before and after the group, each ending
  // in ";".
  for (int i = 0; i < selectedIndex_; ++i) groupPrefix_ += ItemStatements(items_[i]) + ";";
  for (int i = selectedIndex_ + 1; i < ItemCount(); ++i) groupSuffix_ += ItemStatements(items_[i]) + ";";
  groupText_ = items_[selectedIndex_];
  groupEditing_ = true;
  // The closing "SXY(0,0);" is removed. The first formatted line becomes the group's origin, and
  // the remaining lines become the items to edit.
  const std::string inner = ReplaceAll(ItemStatements(groupText_), "SXY(0,0);", "");
  std::vector<std::string> lines = SplitLines(FormatStatementLines(inner));
  groupOrigin_ = lines.empty() ? std::string() : lines.front();
  std::string statements;
  for (size_t i = 1; i < lines.size(); ++i) statements += lines[i] + "\r\n";
  h_.Cmd.RunStatement("CLS(0)");
  items_.clear();
  (void)LoadStatementList(statements);  // a group's statements always fit
  groupChosen_ = false;
  statementField_.clear();
  parameters_.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  if (!items_.empty()) Choose(0);
}

std::optional<std::string> Designer::EndDesign() {
  designDirty_ = false;
  // Outside group editing, returns the whole list as console text. Inside it, returns nullopt
  // after merging the group back.
  if (!groupEditing_) return ConsoleText();
  // Items that are groups themselves go in without their brackets.
  std::string text = groupPrefix_ + groupOrigin_ + ";";
  for (const std::string& item : items_) text += ItemStatements(item) + ";";
  text += "SXY(0,0);" + groupSuffix_;
  // Recorded before the list is cleared, so undo returns to the group-editing state.
  Record();
  items_.clear();
  groupEditing_ = false;
  (void)LoadStatementList(text);  // no more items than before the group was opened
  groupChosen_ = false;
  statementField_.clear();
  parameters_.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  return std::nullopt;
}

void Designer::SwitchOrientation() {
  Record();
  // Swapping width and height turns the page. Refresh and SizePicture then fit the display and the
  // picture to it.
  std::swap(h_.Rom.ScreenWidth, h_.Rom.ScreenHeight);
  if (h_.Refresh) h_.Refresh();
  SizePicture();
  RunWithFrames();
}

// ---- Mouse ---------------------------------------------------------------------------

FrameHit Designer::MouseMove(int32_t x, int32_t y, bool leftDown) {
  if (items_.empty()) return FrameHit::None;
  if (!dragging_) {
    int found = -1;
    FrameHit kind = FrameHit::None;
    // The selected box is tested first, so it wins over boxes that overlap it. The others are
    // tried from the last drawn down.
    if (ValidIndex(selectedIndex_) && (kind = boxes_[selectedIndex_].HitTest(x, y)) != FrameHit::None)
      found = selectedIndex_;
    for (int i = ItemCount() - 1; i >= 0 && kind == FrameHit::None; --i)
      if ((kind = boxes_[i].HitTest(x, y)) != FrameHit::None) found = i;
    hoverIndex_ = found;
    hitKind_ = kind;
    // When nothing is under the pointer and no drag is running, nothing else happens.
    if (kind == FrameHit::None) return kind;
  }
  if (leftDown && !dragging_) {
    StartDrag(x, y);
  } else if (leftDown) {
    TAXclass& box = boxes_[selectedIndex_];
    // Restores the pixels under the previous frame from backing_, clipped to its size.
    for (const PixelRect& r : dragFrame_)
      for (int32_t py = std::max(0, r.Top); py < std::min(r.Bottom, backing_.Height()); ++py)
        for (int32_t px = std::max(0, r.Left); px < std::min(r.Right, backing_.Width()); ++px)
          picture_.SetPixel(px, py, backing_.Pixel(px, py));
    lastX_ = x;
    lastY_ = y;
    MoveOrResize(x, y);
    box.Run(TAXclass::FrameOnly, h_.Cmd);
    // The changed area is the old frame rectangles plus the new ones.
    std::vector<PixelRect> changed = dragFrame_;
    dragFrame_ = box.FrameRects();
    changed.insert(changed.end(), dragFrame_.begin(), dragFrame_.end());
    if (PictureChanged) PictureChanged(changed);
  } else if (dragging_) {
    EndDrag();
  }
  return hitKind_;
}

void Designer::StartDrag(int32_t x, int32_t y) {
  // The backing copy is the page with every frame but the dragged one; each
  // step puts back the pixels under the frame and draws it at its new place.
  Choose(hoverIndex_);
  TAXclass& box = boxes_[selectedIndex_];
  picture_.FillRect(0, 0, picture_.Width(), picture_.Height(), {});
  h_.Cmd.Display.SetOrigin(0, 0);
  for (int i = 0; i < ItemCount(); ++i)
    boxes_[i].Run(i == selectedIndex_ ? TAXclass::RunOnly : TAXclass::RunAndFrame, h_.Cmd);
  backing_ = picture_;
  box.Run(TAXclass::FrameOnly, h_.Cmd);
  dragFrame_ = box.FrameRects();
  Repainted();
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  if (hitKind_ == FrameHit::Inside) {
    // The grab offset keeps the point held at its place in the box. With X1=40 and a press at x=50
    // it is -10, so moving to 80 puts X1 at 70.
    grabDX_ = box.X1 - x;
    grabDY_ = box.Y1 - y;
  } else if (hitKind_ == FrameHit::RightEdge) {
    grabDX_ = box.X2 - x;
  } else {
    grabDY_ = box.Y2 - y;
  }
  trace_.clear();
  trace_.push_back(Gbk("从:") + Number(x) + ":" + Number(y) + "|" + Number(selectedIndex_));
  trace_.push_back(Gbk("从K:") + Number(box.X1) + ":" + Number(box.Y1));
}

void Designer::MoveOrResize(int32_t px, int32_t py) {
  TAXclass& box = boxes_[selectedIndex_];
  if (hitKind_ == FrameHit::Inside) {
    // The corner is clamped at 0 and the box keeps its size.
    const int32_t x1 = std::max(0, px + grabDX_), y1 = std::max(0, py + grabDY_);
    box.SetCorners(x1, y1, x1 + box.BoxWidth, y1 + box.BoxHeight);
  } else if (hitKind_ == FrameHit::RightEdge) {
    // A frame never turns inside out: its size would be written back as a
    // negative number, which no reader takes.
    const int32_t v = px + grabDX_;
    // A right edge at or past the display width is ignored. The edge stays at least one pixel past
    // X1: v=10 with X1=20 gives X2=21.
    if (v < DisplayWidth()) box.SetCorners(box.X1, box.Y1, std::max(v, box.X1 + 1), box.Y2);
  } else if (hitKind_ == FrameHit::BottomEdge) {
    const int32_t v = py + grabDY_;
    if (v < DisplayHeight()) box.SetCorners(box.X1, box.Y1, box.X2, std::max(v, box.Y1 + 1));
  }
}

void Designer::EndDrag() {
  // The final place comes from the last pointer position the drag saw.
  MoveOrResize(lastX_, lastY_);
  dragging_ = false;
  dragFrame_.clear();
  TAXclass& box = boxes_[selectedIndex_];
  trace_.push_back(Gbk("到:") + Number(lastX_) + ":" + Number(lastY_) + "|" + Number(selectedIndex_));
  trace_.push_back(Gbk("到K:") + Number(box.X1) + ":" + Number(box.Y1));
  trace_.push_back("X1:" + Number(box.X1) + "Y1:" + Number(box.Y1) + "x2:" + Number(box.X2) + "y2:" + Number(box.Y2) +
                   "w:" + Number(box.BoxWidth) + "h:" + Number(box.BoxHeight));
  trace_.push_back("tend:start");
  // Any drag that did not start inside the box counts as a resize.
  WriteBack(hitKind_ != FrameHit::Inside);
  trace_.push_back("tend");
  Choose(selectedIndex_);
}

void Designer::WriteBack(bool resized) {
  TAXclass& box = boxes_[selectedIndex_];
  Tcmd& cmd = h_.Cmd;
  // The box corners and size are copied into the command object before the statement is rebuilt.
  cmd.ReportLeft = box.X1;
  cmd.ReportRight = box.X2;
  cmd.ReportTop = box.Y1;
  cmd.ReportBottom = box.Y2;
  cmd.FrameWidth = box.BoxWidth;
  cmd.FrameHeight = box.BoxHeight;
  const std::string text = RebuildFromBox(StatementName(items_[selectedIndex_]), parameters_, box, resized);
  box.Statement = text;
  // The box takes the rebuilt text either way. Record runs only on a change and snapshots items_
  // while it still holds the old text.
  if (text != items_[selectedIndex_]) {
    Record();
    items_[selectedIndex_] = text;
  }
}

void Designer::Click(bool statementFieldFocused) {
  if (!ValidIndex(hoverIndex_)) return;
  trace_.push_back("click");
  Choose(hoverIndex_);
  // After a click, focus goes to the parameter editor unless the statement field had it.
  if (!statementFieldFocused) focus_ = EditorFocus::ParameterEditor;
}

void Designer::Nudge(int32_t dx, int32_t dy) {
  // Nudges only when the selected, edited and marked items are the same.
  if (!ValidIndex(selectedIndex_) || editIndex_ != selectedIndex_ || markedIndex_ != selectedIndex_) return;
  TAXclass& box = boxes_[selectedIndex_];
  // Boxes of kind 3 and group items are not nudged.
  if (box.BoxKind == 3 || IsGroupItem(items_[selectedIndex_])) return;
  const int32_t x1 = std::max(0, box.X1 + dx), y1 = std::max(0, box.Y1 + dy);
  box.SetCorners(x1, y1, x1 + box.BoxWidth, y1 + box.BoxHeight);
  // One key per item, so repeated nudges of one item merge into one undo step.
  const std::string key = "nudge:" + Number(selectedIndex_);
  const std::string text = RebuildFromBox(StatementName(items_[selectedIndex_]), parameters_, box, false);
  box.Statement = text;
  if (text != items_[selectedIndex_]) {
    Record(key);
    items_[selectedIndex_] = text;
  }
  Choose(selectedIndex_);
}

// ---- Undo and redo ----------------------------------------------------------------------

Designer::Snapshot Designer::Take() const {
  // The snapshot includes the screen size, so undo also reverses an orientation switch.
  return {items_,     selectedIndex_, editIndex_,   markedIndex_,       groupEditing_,      groupPrefix_,
          groupText_, groupOrigin_,   groupSuffix_, h_.Rom.ScreenWidth, h_.Rom.ScreenHeight};
}

void Designer::Record(const std::string& mergeKey) {
  redo_.clear();
  // The same non-empty key as the last step, with history present, adds no snapshot; redo is
  // cleared regardless.
  if (!mergeKey.empty() && mergeKey == lastMergeKey_ && !undo_.empty()) return;
  undo_.push_back(Take());
  // Beyond HistoryDepth, the oldest snapshot is dropped.
  if (undo_.size() > HistoryDepth) undo_.erase(undo_.begin());
  lastMergeKey_ = mergeKey;
  if (HistoryChanged) HistoryChanged();
}

void Designer::Restore(const Snapshot& s) {
  // The size is restored first, so the picture fits before the list runs.
  if (s.Width != h_.Rom.ScreenWidth || s.Height != h_.Rom.ScreenHeight) {
    h_.Rom.ScreenWidth = s.Width;
    h_.Rom.ScreenHeight = s.Height;
    if (h_.Refresh) h_.Refresh();
    SizePicture();
  }
  items_ = s.Items;
  editIndex_ = s.Edit;
  SelectBox(s.Selected);
  // SelectBox ignores an invalid index, so the saved index is set here directly.
  selectedIndex_ = s.Selected;
  markedIndex_ = s.Marked;
  groupEditing_ = s.GroupEditing;
  groupPrefix_ = s.Prefix;
  groupText_ = s.Text;
  groupOrigin_ = s.Origin;
  groupSuffix_ = s.Suffix;
  RunWithFrames();
  if (ValidIndex(markedIndex_)) {
    Choose(markedIndex_);
  } else {
    groupChosen_ = false;
    statementField_.clear();
    syntaxHelp_.clear();
    parameters_.clear();
    Chosen();
    ListUpdated();
  }
}

bool Designer::Undo() { return StepHistory(undo_, redo_); }

bool Designer::Redo() { return StepHistory(redo_, undo_); }

// Goes back to the newest snapshot of `from`, keeping the present in `to`.
bool Designer::StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
  // Refused while a drag is running.
  if (from.empty() || dragging_) return false;
  // The present goes onto the other stack, so an undo followed by a redo returns to it.
  to.push_back(Take());
  const Snapshot s = std::move(from.back());
  from.pop_back();
  // A cleared merge key keeps the next edit from folding into a restored step.
  lastMergeKey_.clear();
  Restore(s);
  if (HistoryChanged) HistoryChanged();
  return true;
}

}  // namespace panelcraft
