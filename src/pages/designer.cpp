#include "pages/designer.h"

#include <algorithm>

#include "base/text.h"
#include "flash/rom.h"
#include "lang/cmd.h"
#include "pages/statement_lines.h"

namespace panelcraft {

namespace {

std::string Trim(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return std::string(text.substr(first, last - first));
}

std::string Number(int64_t n) { return std::to_string(n); }

// Where index i lands when the item at `from` moves to `to`.
int Moved(int i, int from, int to) {
  if (i == from) return to;
  if (from < to && i > from && i <= to) return i - 1;
  if (to < from && i >= to && i < from) return i + 1;
  return i;
}

}  // namespace

Designer::Designer(DesignerHost host) : SyntaxHelp(Gbk("语法描述：")), h_(std::move(host)), boxes_(MaxItems) {
  for (TAXclass& box : boxes_) box.InitBox(&Picture);
  h_.Cmd.Display.SetSurface(&Picture);
}

Designer::~Designer() {
  if (h_.Cmd.Display.GetSurface() == &Picture) h_.Cmd.Display.SetSurface(nullptr);
}

int32_t Designer::DisplayWidth() const { return h_.Cmd.DisplayWidth(); }
int32_t Designer::DisplayHeight() const { return h_.Cmd.DisplayHeight(); }

std::string Designer::OrientationCaption() const {
  return Gbk(h_.Rom.ScreenWidth < h_.Rom.ScreenHeight ? "切换横屏" : "切换竖屏");
}

std::string Designer::ClearQuestion() { return Gbk("是否要全部删除当前语句?"); }

Status Designer::FullMessage() const {
  return Status::Failure(Gbk("语句列表已满(最多" + std::to_string(MaxItems) + "条语句), 不能再添加语句!"));
}

// ---- Notifications -----------------------------------------------------------

void Designer::Repainted() {
  if (PictureChanged) PictureChanged({{0, 0, Picture.Width(), Picture.Height()}});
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
  if (rom.ScreenWidth <= 0 || rom.ScreenHeight <= 0) return;
  h_.Cmd.SetDisplaySize(rom.ScreenWidth, rom.ScreenHeight);
  if (Picture.Width() != rom.ScreenWidth || Picture.Height() != rom.ScreenHeight)
    Picture.Resize(rom.ScreenWidth, rom.ScreenHeight);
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
    boxes_[i].SetStatement(items_[i], h_.Cmd);
    boxes_[i].Run(mode, h_.Cmd);
  }
  Repainted();
}

void Designer::RunWithFrames() { RunList(TAXclass::RunAndFrame); }
void Designer::RunWithoutFrames() { RunList(TAXclass::RunOnly); }

void Designer::RedrawAll() {
  Picture.FillRect(0, 0, Picture.Width(), Picture.Height(), {});
  h_.Cmd.Display.SetOrigin(0, 0);
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Run(TAXclass::RunAndFrame, h_.Cmd);
  Repainted();
}

// ---- The list --------------------------------------------------------------------

Status Designer::LoadStatementList(std::string_view text) {
  std::vector<std::string> items = StatementItems(text);
  if (items.size() > MaxItems)
    return Status::Failure(Gbk("语句超过" + std::to_string(MaxItems) + "条, 辅助设计无法容纳, 语句列表保持不变!"));
  items_ = std::move(items);
  MarkedIndex = -1;
  return Status::Success();
}

Status Designer::Import(std::string_view editorText) {
  const Snapshot before = Take();
  if (Status loaded = LoadStatementList(ImportText(editorText)); !loaded) return loaded;
  undo_.push_back(before);
  redo_.clear();
  lastMergeKey_.clear();
  DesignDirty = false;
  GroupEditing = false;
  GroupChosen = false;
  StatementField.clear();
  SyntaxHelp.clear();
  Parameters.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  if (HistoryChanged) HistoryChanged();
  return Status::Success();
}

bool Designer::SelectBox(int index) {
  if (!ValidIndex(index)) return false;
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Selected = false;
  boxes_[index].Selected = true;
  SelectedIndex = index;
  return true;
}

void Designer::Choose(int index) {
  if (!ValidIndex(index)) return;
  FocusState = 0;
  MarkedIndex = index;
  const std::string& item = items_[index];
  if (IsGroupItem(item)) {
    GroupChosen = true;
    const std::string lines = FormatStatementLines(item);
    GroupField = lines.size() >= 2 ? lines.substr(1, lines.size() - 2) : std::string();
    Parameters.clear();
  } else {
    GroupChosen = false;
    StatementField = item;
    EditIndex = index;
    Trace.push_back(Gbk("use：") + Number(index));
    ShowParameters();
  }
  SelectBox(index);
  RedrawAll();
  Chosen();
  ListUpdated();
}

void Designer::ShowParameters() {
  if (!ValidIndex(EditIndex)) return;
  DesignDirty = true;
  const std::string& item = items_[EditIndex];
  const std::string name = StatementName(item);
  const TAXclass& box = boxes_[EditIndex];
  Parameters = ReadParameterRows(h_.Cmd, item, box.OriginX, box.OriginY);
  SyntaxHelp = Gbk("语法描述:") + "\r\n" + h_.Cmd.SyntaxLine(name) + Gbk("参数:");
  for (const CatalogueParameter& p : h_.Cmd.Parameters(name)) SyntaxHelp += "\r\n" + p.Name + ":" + p.Description;
  SyntaxHelp += "\r\n" + Gbk("备注:") + h_.Cmd.Remark(name);
}

void Designer::EditStatement(std::string text) {
  if (FocusState != 1 || !ValidIndex(EditIndex)) return;
  if (items_[EditIndex] == text) return;
  Record("field:" + Number(EditIndex));
  items_[EditIndex] = text;
  StatementField = std::move(text);
  RunWithFrames();
  ShowParameters();
  Chosen();
  ListUpdated();
}

void Designer::SetParameter(int row, std::string value) {
  if (items_.empty() || FocusState != 2 || !ValidIndex(EditIndex) || IsGroupItem(items_[EditIndex])) return;
  if (row < 0 || row >= static_cast<int>(Parameters.size())) return;
  ParameterRow& r = Parameters[row];
  if (r.Value == value && r.Present) return;
  r.Present = r.Present || !value.empty();
  r.Value = std::move(value);
  const TAXclass& box = boxes_[EditIndex];
  const std::string text =
      RebuildFromParameters(StatementName(items_[EditIndex]), Parameters, box.OriginX, box.OriginY);
  if (text == items_[EditIndex]) return;
  Record("row:" + Number(EditIndex) + ":" + Number(row));
  items_[EditIndex] = text;
  StatementField = text;
  RunWithFrames();
  Chosen();
  ListUpdated();
}

std::string Designer::PickerKind(int row) const {
  if (row < 0 || row >= static_cast<int>(Parameters.size()) || !Parameters[row].HasPicker()) return {};
  return Parameters[row].Kind;
}

void Designer::PickParameter(int row, int32_t value) {
  FocusState = 2;
  SetParameter(row, Number(value));
  FocusState = 0;
}

Status Designer::AddFromPalette(std::string_view caption) {
  Trace.emplace_back(caption);
  const size_t colon = caption.find(':');
  const std::string name(caption.substr(colon == std::string_view::npos ? caption.size() : colon + 1, 4));
  std::string d = Trim(h_.Cmd.DefaultStatement(name));
  if (d.empty()) return Status::Success();
  if (Full(1)) return FullMessage();
  // A default statement written with its ";" is kept without it, like every item.
  while (!d.empty() && d.back() == ';') d.pop_back();
  Record();
  items_.push_back(std::move(d));
  RunWithFrames();
  Choose(ItemCount() - 1);
  return Status::Success();
}

void Designer::ClearAll() {
  Record();
  for (int i = 0; i < ItemCount(); ++i) boxes_[i].Statement.clear();
  items_.clear();
  MarkedIndex = -1;
  StatementField.clear();
  SyntaxHelp.clear();
  GroupChosen = false;
  Parameters.clear();
  ListUpdated();
  Chosen();
}

void Designer::DeleteCurrent() {
  if (!ValidIndex(SelectedIndex) || MarkedIndex != SelectedIndex) return;
  Record();
  items_.erase(items_.begin() + SelectedIndex);
  MarkedIndex = -1;
  RunWithFrames();
  ListUpdated();
}

Status Designer::CopyCurrent() {
  if (!ValidIndex(SelectedIndex) || MarkedIndex != SelectedIndex) return Status::Success();
  if (Full(1)) return FullMessage();
  Record();
  items_.insert(items_.begin() + SelectedIndex + 1, items_[SelectedIndex]);
  RunWithFrames();
  Choose(SelectedIndex + 1);
  return Status::Success();
}

void Designer::MoveItem(int from, int to) {
  if (!ValidIndex(from) || !ValidIndex(to) || from == to) return;
  Record();
  std::string item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  // The marker, the chosen item and the edited item move with their items.
  if (MarkedIndex >= 0) MarkedIndex = Moved(MarkedIndex, from, to);
  EditIndex = Moved(EditIndex, from, to);
  SelectBox(Moved(SelectedIndex, from, to));
  RunWithFrames();
  ListUpdated();
}

std::string Designer::ConsoleText() const {
  std::string text;
  for (const std::string& item : items_) text += ItemStatements(item) + ";\r\n";
  return text;
}

// ---- Statement groups ---------------------------------------------------------------

Status Designer::ModifyGroup(std::string_view text) {
  if (!ValidIndex(SelectedIndex) || !IsGroupItem(items_[SelectedIndex])) return Status::Success();
  const std::string firstLine = Trim(text.substr(0, text.find_first_of("\r\n")));
  if (!IsGroupOpener(StatementName(firstLine)))
    return Status::Failure(Gbk("语句组必须以 SXY 等设置左上角坐标的语句开头"));
  if (text.find("SXY(0,0)") == std::string_view::npos)
    return Status::Failure(Gbk("语句组必须以 SXY(0,0); 语句结尾"));
  Record();
  items_[SelectedIndex] = "[" + WithoutLineBreaks(text) + "]";
  GroupField = std::string(text);
  RunWithFrames();
  ListUpdated();
  return Status::Success();
}

void Designer::DesignGroup() {
  if (GroupEditing || !ValidIndex(SelectedIndex) || !IsGroupItem(items_[SelectedIndex])) return;
  Record();
  GroupPrefix.clear();
  GroupSuffix.clear();
  for (int i = 0; i < SelectedIndex; ++i) GroupPrefix += ItemStatements(items_[i]) + ";";
  for (int i = SelectedIndex + 1; i < ItemCount(); ++i) GroupSuffix += ItemStatements(items_[i]) + ";";
  GroupText = items_[SelectedIndex];
  GroupEditing = true;
  const std::string inner = ReplaceAll(ItemStatements(GroupText), "SXY(0,0);", "");
  std::vector<std::string> lines = SplitLines(FormatStatementLines(inner));
  GroupOrigin = lines.empty() ? std::string() : lines.front();
  std::string statements;
  for (size_t i = 1; i < lines.size(); ++i) statements += lines[i] + "\r\n";
  h_.Cmd.RunStatement("CLS(0)");
  items_.clear();
  (void)LoadStatementList(statements);  // a group's statements always fit
  GroupChosen = false;
  StatementField.clear();
  Parameters.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  if (!items_.empty()) Choose(0);
}

std::optional<std::string> Designer::EndDesign() {
  DesignDirty = false;
  if (!GroupEditing) return ConsoleText();
  // Items that are groups themselves go in without their brackets.
  std::string text = GroupPrefix + GroupOrigin + ";";
  for (const std::string& item : items_) text += ItemStatements(item) + ";";
  text += "SXY(0,0);" + GroupSuffix;
  Record();
  items_.clear();
  GroupEditing = false;
  (void)LoadStatementList(text);  // no more items than before the group was opened
  GroupChosen = false;
  StatementField.clear();
  Parameters.clear();
  RunWithFrames();
  ListUpdated();
  Chosen();
  return std::nullopt;
}

void Designer::SwitchOrientation() {
  Record();
  std::swap(h_.Rom.ScreenWidth, h_.Rom.ScreenHeight);
  if (h_.Refresh) h_.Refresh();
  SizePicture();
  RunWithFrames();
}

// ---- Mouse ---------------------------------------------------------------------------

int Designer::MouseMove(int32_t x, int32_t y, bool leftDown) {
  if (items_.empty()) return TAXclass::NoHit;
  if (!Dragging) {
    int found = -1, kind = TAXclass::NoHit;
    if (ValidIndex(SelectedIndex) && (kind = boxes_[SelectedIndex].HitTest(x, y)) != TAXclass::NoHit)
      found = SelectedIndex;
    for (int i = ItemCount() - 1; i >= 0 && kind == TAXclass::NoHit; --i)
      if ((kind = boxes_[i].HitTest(x, y)) != TAXclass::NoHit) found = i;
    HoverIndex = found;
    HitKind = kind;
    if (kind == TAXclass::NoHit) return kind;
  }
  if (leftDown && !Dragging) {
    StartDrag(x, y);
  } else if (leftDown) {
    TAXclass& box = boxes_[SelectedIndex];
    for (const PixelRect& r : dragFrame_)
      for (int32_t py = std::max(0, r.Top); py < std::min(r.Bottom, backing_.Height()); ++py)
        for (int32_t px = std::max(0, r.Left); px < std::min(r.Right, backing_.Width()); ++px)
          Picture.SetPixel(px, py, backing_.Pixel(px, py));
    LastX = x;
    LastY = y;
    MoveOrResize(x, y);
    box.Run(TAXclass::FrameOnly, h_.Cmd);
    std::vector<PixelRect> changed = dragFrame_;
    dragFrame_ = box.FrameRects();
    changed.insert(changed.end(), dragFrame_.begin(), dragFrame_.end());
    if (PictureChanged) PictureChanged(changed);
  } else if (Dragging) {
    EndDrag();
  }
  return HitKind;
}

void Designer::StartDrag(int32_t x, int32_t y) {
  // The backing copy is the page with every frame but the dragged one; each
  // step puts back the pixels under the frame and draws it at its new place.
  Choose(HoverIndex);
  TAXclass& box = boxes_[SelectedIndex];
  Picture.FillRect(0, 0, Picture.Width(), Picture.Height(), {});
  h_.Cmd.Display.SetOrigin(0, 0);
  for (int i = 0; i < ItemCount(); ++i)
    boxes_[i].Run(i == SelectedIndex ? TAXclass::RunOnly : TAXclass::RunAndFrame, h_.Cmd);
  backing_ = Picture;
  box.Run(TAXclass::FrameOnly, h_.Cmd);
  dragFrame_ = box.FrameRects();
  Repainted();
  Dragging = true;
  LastX = x;
  LastY = y;
  if (HitKind == TAXclass::Inside) {
    GrabDX = box.X1 - x;
    GrabDY = box.Y1 - y;
  } else if (HitKind == TAXclass::RightEdge) {
    GrabDX = box.X2 - x;
  } else {
    GrabDY = box.Y2 - y;
  }
  Trace.clear();
  Trace.push_back(Gbk("从:") + Number(x) + ":" + Number(y) + "|" + Number(SelectedIndex));
  Trace.push_back(Gbk("从K:") + Number(box.X1) + ":" + Number(box.Y1));
}

void Designer::MoveOrResize(int32_t px, int32_t py) {
  TAXclass& box = boxes_[SelectedIndex];
  if (HitKind == TAXclass::Inside) {
    const int32_t x1 = std::max(0, px + GrabDX), y1 = std::max(0, py + GrabDY);
    box.SetCorners(x1, y1, x1 + box.BoxWidth, y1 + box.BoxHeight);
  } else if (HitKind == TAXclass::RightEdge) {
    // A frame never turns inside out: its size would be written back as a
    // negative number, which no reader takes.
    const int32_t v = px + GrabDX;
    if (v < DisplayWidth()) box.SetCorners(box.X1, box.Y1, std::max(v, box.X1 + 1), box.Y2);
  } else if (HitKind == TAXclass::BottomEdge) {
    const int32_t v = py + GrabDY;
    if (v < DisplayHeight()) box.SetCorners(box.X1, box.Y1, box.X2, std::max(v, box.Y1 + 1));
  }
}

void Designer::EndDrag() {
  MoveOrResize(LastX, LastY);
  Dragging = false;
  dragFrame_.clear();
  TAXclass& box = boxes_[SelectedIndex];
  Trace.push_back(Gbk("到:") + Number(LastX) + ":" + Number(LastY) + "|" + Number(SelectedIndex));
  Trace.push_back(Gbk("到K:") + Number(box.X1) + ":" + Number(box.Y1));
  Trace.push_back("X1:" + Number(box.X1) + "Y1:" + Number(box.Y1) + "x2:" + Number(box.X2) + "y2:" + Number(box.Y2) +
                  "w:" + Number(box.BoxWidth) + "h:" + Number(box.BoxHeight));
  Trace.push_back("tend:start");
  WriteBack(HitKind != TAXclass::Inside);
  Trace.push_back("tend");
  Choose(SelectedIndex);
}

void Designer::WriteBack(bool resized) {
  TAXclass& box = boxes_[SelectedIndex];
  Tcmd& cmd = h_.Cmd;
  cmd.ReportLeft = box.X1;
  cmd.ReportRight = box.X2;
  cmd.ReportTop = box.Y1;
  cmd.ReportBottom = box.Y2;
  cmd.FrameWidth = box.BoxWidth;
  cmd.FrameHeight = box.BoxHeight;
  const std::string text = RebuildFromBox(StatementName(items_[SelectedIndex]), Parameters, box, resized);
  box.Statement = text;
  if (text != items_[SelectedIndex]) {
    Record();
    items_[SelectedIndex] = text;
  }
}

void Designer::Click(bool statementFieldFocused) {
  if (!ValidIndex(HoverIndex)) return;
  Trace.push_back("click");
  Choose(HoverIndex);
  if (!statementFieldFocused) FocusState = 2;
}

void Designer::Nudge(int32_t dx, int32_t dy) {
  if (!ValidIndex(SelectedIndex) || EditIndex != SelectedIndex || MarkedIndex != SelectedIndex) return;
  TAXclass& box = boxes_[SelectedIndex];
  if (box.BoxKind == 3 || IsGroupItem(items_[SelectedIndex])) return;
  const int32_t x1 = std::max(0, box.X1 + dx), y1 = std::max(0, box.Y1 + dy);
  box.SetCorners(x1, y1, x1 + box.BoxWidth, y1 + box.BoxHeight);
  const std::string key = "nudge:" + Number(SelectedIndex);
  const std::string text = RebuildFromBox(StatementName(items_[SelectedIndex]), Parameters, box, false);
  box.Statement = text;
  if (text != items_[SelectedIndex]) {
    Record(key);
    items_[SelectedIndex] = text;
  }
  Choose(SelectedIndex);
}

// ---- Undo and redo ----------------------------------------------------------------------

Designer::Snapshot Designer::Take() const {
  return {items_,     SelectedIndex, EditIndex,   MarkedIndex,        GroupEditing,      GroupPrefix,
          GroupText, GroupOrigin,   GroupSuffix, h_.Rom.ScreenWidth, h_.Rom.ScreenHeight};
}

void Designer::Record(const std::string& mergeKey) {
  redo_.clear();
  if (!mergeKey.empty() && mergeKey == lastMergeKey_ && !undo_.empty()) return;
  undo_.push_back(Take());
  if (undo_.size() > HistoryDepth) undo_.erase(undo_.begin());
  lastMergeKey_ = mergeKey;
  if (HistoryChanged) HistoryChanged();
}

void Designer::Restore(const Snapshot& s) {
  if (s.Width != h_.Rom.ScreenWidth || s.Height != h_.Rom.ScreenHeight) {
    h_.Rom.ScreenWidth = s.Width;
    h_.Rom.ScreenHeight = s.Height;
    if (h_.Refresh) h_.Refresh();
    SizePicture();
  }
  items_ = s.Items;
  EditIndex = s.Edit;
  SelectBox(s.Selected);
  SelectedIndex = s.Selected;
  MarkedIndex = s.Marked;
  GroupEditing = s.GroupEditing;
  GroupPrefix = s.Prefix;
  GroupText = s.Text;
  GroupOrigin = s.Origin;
  GroupSuffix = s.Suffix;
  RunWithFrames();
  if (ValidIndex(MarkedIndex)) {
    Choose(MarkedIndex);
  } else {
    GroupChosen = false;
    StatementField.clear();
    SyntaxHelp.clear();
    Parameters.clear();
    Chosen();
    ListUpdated();
  }
}

bool Designer::Undo() { return StepHistory(undo_, redo_); }

bool Designer::Redo() { return StepHistory(redo_, undo_); }

// Goes back to the newest snapshot of `from`, keeping the present in `to`.
bool Designer::StepHistory(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
  if (from.empty() || Dragging) return false;
  to.push_back(Take());
  const Snapshot s = std::move(from.back());
  from.pop_back();
  lastMergeKey_.clear();
  Restore(s);
  if (HistoryChanged) HistoryChanged();
  return true;
}

}  // namespace panelcraft
