// Statement execution: each statement reads its arguments from just after
// its name and hands them to the virtual display's operation for it;
// afterwards the report fields take the display's area unless the
// statement's box kind is 3 (no area).
#include <array>
#include <cstddef>
#include <unordered_map>

#include "lang/cmd.h"

namespace panelcraft {

namespace {

// Reads the next arguments of the statement, one per letter of `kinds`, in
// order: "X" and "Y" coordinates (the origin added), "n" plain numbers.
template <size_t N>
std::array<int32_t, N - 1> Read(Tcmd& cmd, const char (&kinds)[N]) {
  // Zero-initialised so every element has a value; N counts the literal's closing NUL, so "XYXYn"
  // (N = 6) gives five values.
  std::array<int32_t, N - 1> values{};
  // Reads strictly left to right, each read moving ReadPos past its separator, so the letters must
  // follow the statement's argument order. With origin 10, 20, "BOX(5,6,7,8,1)" gives 15, 26, 17,
  // 28, 1.
  for (size_t i = 0; i + 1 < N; ++i)
    values[i] = kinds[i] == 'X' ? cmd.ReadX() : kinds[i] == 'Y' ? cmd.ReadY() : cmd.ReadNumber();
  return values;
}

// Returns a copy, which keeps what was read when a later ReadText overwrites LastText.
std::string ReadText(Tcmd& cmd) {
  cmd.ReadText();
  return cmd.LastText;
}

// ---- One function per statement ------------------------------------------------

void Box(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, c] = Read(cmd, "XYXYn");
  d.DrawBox(x1, y1, x2, y2, c);
}

void FillBox(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, c] = Read(cmd, "XYXYn");
  d.FillBox(x1, y1, x2, y2, c);
}

void RoundBox(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, r, c] = Read(cmd, "XYXYnn");
  d.DrawRoundBox(x1, y1, x2, y2, r, c);
}

void RoundFillBox(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, r, c] = Read(cmd, "XYXYnn");
  d.FillRoundBox(x1, y1, x2, y2, r, c);
}

void Win8Box(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, scheme] = Read(cmd, "XYXYn");
  d.DrawWin8Box(x1, y1, x2, y2, scheme);
}

void Line(Tcmd& cmd, Tgd& d) {
  const auto [x1, y1, x2, y2, c] = Read(cmd, "XYXYn");
  d.DrawLine(x1, y1, x2, y2, c);
}

void Point(Tcmd& cmd, Tgd& d) {
  const auto [x, y, c] = Read(cmd, "XYn");
  d.DrawPoint(x, y, c);
}

void Circle(Tcmd& cmd, Tgd& d) {
  const auto [x, y, r, c] = Read(cmd, "XYnn");
  d.DrawCircle(x, y, r, c);
}

void FillCircle(Tcmd& cmd, Tgd& d) {
  const auto [x, y, r, c] = Read(cmd, "XYnn");
  d.FillCircle(x, y, r, c);
}

void Clear(Tcmd& cmd, Tgd& d) { d.ClearScreen(cmd.ReadNumber()); }

void BackColour(Tcmd& cmd, Tgd& d) { d.SetBackColour(cmd.ReadNumber()); }

void SetColour(Tcmd& cmd, Tgd& d) {
  const auto [c, v] = Read(cmd, "nn");
  d.SetPaletteColour(c, v);
}

void Origin(Tcmd& cmd, Tgd& d) {
  // Plain numbers: the old origin is not added.
  const auto [x, y] = Read(cmd, "nn");
  d.SetOrigin(x, y);
}

template <int M>
void Text(Tcmd& cmd, Tgd& d) {
  // Arguments come as x, y, quoted text, colour and right limit; the limit is an X, so the origin
  // is added to it too. M is the number in the statement's name, e.g. 16 for DS16.
  const auto [x, y] = Read(cmd, "XY");
  std::string text = ReadText(cmd);
  const auto [c, limit] = Read(cmd, "nX");
  d.ShowText(M, x, y, std::move(text), c, limit);
}

template <int M>
void OverlayText(Tcmd& cmd, Tgd& d) {
  // Only the low three bits are kept, so the slot is 0..7: 9 becomes 1.
  const int32_t slot = cmd.ReadNumber() & 7;
  const auto [x, y] = Read(cmd, "XY");
  std::string text = ReadText(cmd);
  // Not const, since the limit may be replaced. With origin 0, "PS16(0,10,10,'Hi',1,0)" reads
  // limit 0; x = 10 is not below it, so the text runs to DisplayWidth.
  auto [c, limit] = Read(cmd, "nX");
  // Overlay text without a limit right of it stops at the display's edge.
  if (x >= limit) limit = d.DisplayWidth;
  d.ShowOverlayText(M, slot, x, y, std::move(text), c, limit);
}

template <int M>
void Paragraph(Tcmd& cmd, Tgd& d) {
  const auto [x, y, right, lw] = Read(cmd, "XYXn");
  std::string text = ReadText(cmd);
  // The last number is read inside the call; the text was read into a local first, so the reads
  // stay in statement order.
  d.ShowParagraph(M, x, y, right, lw, std::move(text), cmd.ReadNumber());
}

void Label(Tcmd& cmd, Tgd& d) {
  // The first argument is a plain number ahead of the coordinates; x1 and x2 both get the origin's
  // X.
  const auto [m, x1, y, x2] = Read(cmd, "nXYX");
  std::string text = ReadText(cmd);
  const auto [c, alignment] = Read(cmd, "nn");
  d.ShowLabel(m, x1, y, x2, std::move(text), c, alignment);
}

void PictureLabel(Tcmd& cmd, Tgd& d) {
  const auto [m, x1, y, x2] = Read(cmd, "nXYX");
  std::string text = ReadText(cmd);
  const auto [c, alignment, slot] = Read(cmd, "nnn");
  // Only the slot is masked to 0..7; the other numbers go on unchanged.
  d.ShowPictureLabel(m, x1, y, x2, std::move(text), c, alignment, slot & 7);
}

void Picture(Tcmd& cmd, Tgd& d) {
  const auto [x, y, pn] = Read(cmd, "XYn");
  d.ShowPicture(x, y, pn);
}

void Icon(Tcmd& cmd, Tgd& d) {
  const auto [x, y, pn, cols, rows, n] = Read(cmd, "XYnnnn");
  d.ShowIcon(x, y, pn, cols, rows, n);
}

void BackgroundPicture(Tcmd& cmd, Tgd& d) {
  // A fifth argument other than 0 registers the picture without drawing it.
  const auto [slot, x, y, pn, registerOnly] = Read(cmd, "nXYnn");
  d.SetBackgroundPicture(slot, x, y, pn, registerOnly == 0);
}

void Cut(Tcmd& cmd, Tgd& d) {
  // Only x and y get the origin; the other five are plain numbers.
  const auto [x, y, pn, cx, cy, w, h] = Read(cmd, "XYnnnnn");
  d.ShowCut(x, y, pn, cx, cy, w, h);
}

void Curve(Tcmd& cmd, Tgd& d) {
  const auto [x, y, xp, yn, xn, yp] = Read(cmd, "XYnnnn");
  d.SetCurve({x, y, xp, yn, xn, yp});
}

void RedrawCurve(Tcmd&, Tgd& d) { d.DrawCurve(); }

// For "Q128", ArgumentStart gives 2, so the read starts at "1" and yields 128; at most five digits
// are taken.
void Sample(Tcmd& cmd, Tgd& d) { d.PushSample(cmd.ReadNumber()); }

void SampleAndDraw(Tcmd& cmd, Tgd& d) {
  d.PushSample(cmd.ReadNumber());
  // Sn differs from Qn only in redrawing the curve after the new sample.
  d.DrawCurve();
}

void Menu(Tcmd& cmd, Tgd& d) {
  const auto [x, y, w, h, pw, ax1, ax2, hzm, yn, max, pg, go] = Read(cmd, "XYnnnnnnnnnn");
  d.SetMenu({x, y, w, h, pw, ax1, ax2, hzm, yn, max, pg, go});
}

// Drawing may run the menu's page through Display.RunList, set by MakeInterpreter, so those
// statements nest under this one and share its budget.
void ShowMenu(Tcmd&, Tgd& d) { d.DrawMenu(Tgd::MenuRowsToDraw::All); }

void SelectMenu(Tcmd& cmd, Tgd& d) { d.SelectMenuRow(cmd.ReadNumber()); }

void MenuRow(Tcmd& cmd, Tgd& d) {
  // When DefinesMenuRow refuses the row number, the page number and text are left unread.
  if (!d.DefinesMenuRow(cmd.ReadNumber())) return;
  const int32_t pn = cmd.ReadNumber();
  d.DefineMenuRow(pn, ReadText(cmd));
}

void Button(Tcmd& cmd, Tgd& d) {
  // The seventh argument, the key code, is not read.
  const auto [n, x1, y1, x2, y2, type] = Read(cmd, "nXYXYn");
  d.SetButton(n, x1, y1, x2, y2, type);
}

void IconSet(Tcmd& cmd, Tgd& d) {
  const auto [pn, xn, yn] = Read(cmd, "nnn");
  d.SetIconSet(pn, xn, yn);
}

void IconButton(Tcmd& cmd, Tgd& d) {
  const auto [n, x, y, n1, n2, key] = Read(cmd, "nXYnnn");
  d.SetIconButton(n, x, y, n1, n2, key);
}

void CutButton(Tcmd& cmd, Tgd& d) {
  const auto [n, x, y, w, h, bp1, bp2, key] = Read(cmd, "nXYnnnnn");
  d.SetCutButton(n, x, y, w, h, bp1, bp2, key);
}

void InputBox(Tcmd& cmd, Tgd& d) {
  // The fourth argument, limit, is an X and gets the origin's X.
  const auto [hzm, x, y, limit, length, mode, c] = Read(cmd, "nXYXnnn");
  d.SetInputBox({hzm, x, y, limit, length, mode, c});
}

using Statement = void (*)(Tcmd&, Tgd&);

// The statements the virtual display carries out. Every other name (the
// statements only a real display carries out, the group openers "W8UE" and
// "CEUE", names without a catalogue entry) does nothing.
const std::unordered_map<std::string_view, Statement>& Statements() {
  // Built once, on the first call; the keys view string literals, so they stay valid, and a
  // std::string name finds them through its conversion to string_view.
  static const std::unordered_map<std::string_view, Statement> statements = {
      {"BOX", Box},
      {"BOXF", FillBox},
      {"CBOX", RoundBox},
      {"CBOF", RoundFillBox},
      {"W8BF", Win8Box},
      {"PL", Line},
      {"PS", Point},
      {"CIR", Circle},
      {"CIRF", FillCircle},
      {"CLS", Clear},
      {"SBC", BackColour},
      {"SCC", SetColour},
      {"SXY", Origin},
      {"DS12", Text<12>},
      {"DS16", Text<16>},
      {"DS24", Text<24>},
      {"DS32", Text<32>},
      {"DS48", Text<48>},
      {"DS64", Text<64>},
      {"PS12", OverlayText<12>},
      {"PS16", OverlayText<16>},
      {"PS24", OverlayText<24>},
      {"PS32", OverlayText<32>},
      {"PS48", OverlayText<48>},
      {"PS64", OverlayText<64>},
      {"BS12", Paragraph<12>},
      {"BS16", Paragraph<16>},
      {"BS24", Paragraph<24>},
      {"LABL", Label},
      {"PLAB", PictureLabel},
      {"PIC", Picture},
      {"ICON", Icon},
      {"BPIC", BackgroundPicture},
      {"CPIC", Cut},
      {"DQX", Curve},
      {"RQX", RedrawCurve},
      {"Qn", Sample},
      {"Sn", SampleAndDraw},
      {"MENU", Menu},
      {"MSHW", ShowMenu},
      {"MSET", SelectMenu},
      {"MDF", MenuRow},
      {"BTN", Button},
      {"TICN", IconSet},
      {"BICN", IconButton},
      {"PBTN", CutButton},
      {"TSIN", InputBox},
  };
  return statements;
}

}  // namespace

void Tcmd::MakeInterpreter() {
  // The palette comes first, then the catalogue, whose box kinds RunStatement reads to decide the
  // report.
  Display.InitPalette();
  BuildCatalogue();
  // Both lambdas capture this, so the Tcmd must outlive them and stay in place; copying is deleted
  // in the header.
  Runner = [this](const std::string& statement) { RunStatement(statement); };
  // Lets the display's menus run page lists, which come back into RunStatement while depth_ is
  // above 0.
  Display.RunList = [this](std::string_view text) { return RunStatementList(text); };
}

void Tcmd::RunStatement(std::string_view statement) {
  // Only an outermost statement starts a fresh budget; inner ones keep counting against it. With
  // the counters just reset, the check below always passes here.
  if (depth_ == 0) {
    executed_ = 0;
    workStart_ = Display.Work();
    ReportStopped = false;
  }
  // Checked before counting, so a skipped statement does not count. A skipped statement also
  // leaves the report fields as they were.
  if (executed_ >= StatementBudget || Display.Work() - workStart_ >= WorkBudget) {
    ReportStopped = true;
    return;
  }
  ++executed_;
  // Raises depth_ for the rest of the call and lowers it on every way out, so statements run from
  // a menu's page see depth_ above 0.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(depth_);

  const std::string name = StatementName(statement);
  // Cleared before running, so a statement of box kind 3 reports -1 each.
  ReportLeft = ReportTop = ReportRight = ReportBottom = -1;
  const auto& statements = Statements();
  const auto found = statements.find(name);
  if (found == statements.end()) {
    // An unknown name reads from the start; it still sets CurrentStatement but runs nothing.
    BeginReading(statement, 1);
  } else {
    BeginReading(statement, ArgumentStart(name));
    found->second(*this, Display);
  }
  // An inner statement (a menu's page) may have moved the parser on; the
  // report belongs to this statement.
  if (BoxKind(name) != 3) {
    // A name without an entry has box kind 0, so it too copies the display's area fields.
    ReportLeft = Display.AreaLeft;
    ReportTop = Display.AreaTop;
    ReportRight = Display.AreaRight;
    ReportBottom = Display.AreaBottom;
  }
}

}  // namespace panelcraft
