// Tcmd: the statement catalogue, the statement parser and (built on them, in
// interpreter.cpp) the statement interpreter of the virtual display.
//
// Files:
//   catalogue.cpp  the catalogue: the 55 statements with their box kinds,
//                  syntax lines, default statements, parameters, remarks and
//                  palette categories;
//   parser.cpp     splitting statement lists, statement names and reading the
//                  arguments of CurrentStatement from ReadPos;
//   interpreter.cpp (statement execution) RunStatement and the state of the
//                  virtual display; see "Statement execution" below.
//
// Every text is GBK bytes; the parser works on bytes and never fails: a
// malformed statement simply yields other values (0 or empty text).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "sim/gd.h"
#include "store/hash_table.h"

namespace panelcraft {

// Hands each statement of a statement list to `run`, in order, without its
// ";". Blanks and control bytes outside single quotes are dropped, empty
// statements are skipped, a ";" inside quotes does not end a statement
// ("\" before a quote keeps it from closing the quotes), and the text after
// the last ";" is never handed on.
void SplitStatementList(std::string_view text, const std::function<void(const std::string&)>& run);

// The name of a statement: "Qn", "Sn" or "DRn" for Q, S or DR followed by a
// digit; else the bytes before the first "(", else before the first ";",
// else the whole text. Case-sensitive.
std::string StatementName(std::string_view statement);

// The position (from 1) of the first argument of a statement named `name`
// (as StatementName gives it): just after the letters of Q, S and DR
// statements, else just after the "(" that follows the name.
int32_t ArgumentStart(std::string_view name);

// True for the statements that open a statement group: "SXY", "W8UE", "CEUE".
bool IsGroupOpener(std::string_view name);

// One parameter of a catalogue entry, from a line of its parameter list.
struct CatalogueParameter {
  std::string Name;
  std::string Kind;  // "X", "Y", "int", "str", "c", "pic", "color" or "asc"
  std::string Description;
};

class Tcmd {
 public:
  static constexpr int CategorySlots = 20;
  static constexpr int CaptionedCategories = 10;
  static constexpr int MaxTextBytes = 103;  // longest text argument
  static constexpr int MaxNumberDigits = 5;

  // Builds the catalogue.
  Tcmd();
  Tcmd(const Tcmd&) = delete;
  Tcmd& operator=(const Tcmd&) = delete;

  // ---- Catalogue (catalogue.cpp) -------------------------------------------

  // Empties the categories, gives slots 0..9 their captions, adds the 55
  // entries in palette order and sets the origin to 0, 0.
  void BuildCatalogue();
  // Adds (or overwrites) an entry; `parameters` in the "name:kind:description"
  // form joined by "|". The item caption (syntax line up to its first ":",
  // then the name) is appended to the category, also when the name was there
  // before. A category outside 0..19 is refused and nothing is added.
  Status AddEntry(int boxKind, int category, std::string_view name, std::string_view syntax,
                  std::string_view defaultStatement, std::string_view parameters, std::string_view remark);

  // Lookups by entry name ("Qn", not "Q128"); a name without an entry gives 0
  // or empty text.
  int BoxKind(std::string_view name) const;
  std::string SyntaxLine(std::string_view name) const;
  std::string DefaultStatement(std::string_view name) const;
  std::string Remark(std::string_view name) const;
  // One parameter per line, lines separated by CR LF; empty without any.
  std::string ParameterList(std::string_view name) const;
  // The parameter list split into its parameters: each line at its first two
  // ":" (the description may hold more).
  std::vector<CatalogueParameter> Parameters(std::string_view name) const;

  // The palette: slot i = 0..19, item k below the count. Out of range: empty
  // text or 0.
  std::string CategoryCaption(int i) const;
  int CategoryCount(int i) const;
  std::string CategoryItem(int i, int k) const;
  // The category whose palette lists `name`, or -1.
  int CategoryOf(std::string_view name) const;

  // ---- Parser (parser.cpp) -------------------------------------------------

  // Parser state. ReadPos counts from 1; positions outside CurrentStatement
  // read as nothing.
  std::string CurrentStatement;
  int32_t ReadPos = 1;
  std::string LastText;
  // The origin added to every "X" and "Y" argument, set by SXY; the display
  // holds it (its text limits depend on it too).
  int32_t OriginX() const { return Display.OriginX; }
  int32_t OriginY() const { return Display.OriginY; }

  // Starts reading `statement` at `position` (the byte just after "(" is the
  // name's length + 2).
  void BeginReading(std::string_view statement, int32_t position);
  // Up to five decimal digits at ReadPos (0 when none), then one more byte
  // (the separator, whatever it is) is passed over.
  int32_t ReadNumber();
  int32_t ReadX() { return ReadNumber() + OriginX(); }
  int32_t ReadY() { return ReadNumber() + OriginY(); }
  // Passes over the opening quote (whatever byte it is) and reads up to 103
  // bytes into LastText: "\" takes the following byte as it is, "'" ends the
  // text and the separator after it is passed over.
  void ReadText();

  // Splits a statement list (SplitStatementList) and hands each statement,
  // in order, to Runner. Nothing runs while Runner is empty. A list run by a
  // statement (a menu's page) stops when that statement has spent its
  // budget; the result is then false.
  bool RunStatementList(std::string_view text);

  // ---- Statement execution -------------------------------------------------
  // Where RunStatementList hands each statement: RunStatement, set by
  // MakeInterpreter (a caller may put a runner of its own in front). The
  // operations below are defined in interpreter.cpp; of them the parser
  // uses only the display's origin.
  std::function<void(const std::string& statement)> Runner;

  // The virtual display the statements draw on; it holds the display's size
  // and the origin.
  Tgd Display;
  // Size of the display in pixels; 0 until the view sets it. CLS clears this
  // much, and PS text without a right limit stops at the width.
  int32_t DisplayWidth() const { return Display.DisplayWidth; }
  int32_t DisplayHeight() const { return Display.DisplayHeight; }
  void SetDisplaySize(int32_t width, int32_t height) { Display.SetDisplaySize(width, height); }
  // The area covered by the statement run last, or -1 each when it reported
  // none.
  int32_t ReportLeft = -1, ReportTop = -1, ReportRight = -1, ReportBottom = -1;
  // Whether the statement run last spent its budget: its menu stopped
  // drawing part way, so the picture lacks what the rest would have drawn.
  bool ReportStopped = false;
  // Size of a designer frame, written by the designer with the report
  // fields before it rebuilds a statement from a frame.
  int32_t FrameWidth = 0, FrameHeight = 0;

  // What one statement may set off through menu pages. A menu runs its page
  // once and then once for each row it draws (at most 128); a page that
  // shows menus of its own has each of them run the page again for every
  // row, which grows with the square of the page's length. Past either
  // budget the statements of menu pages are skipped and the menu stops
  // drawing.
  // Statements, itself included: a page of 1023 bytes holds at most 511
  // statements, so every menu whose page shows no menu itself stays whole.
  static constexpr int64_t StatementBudget = 1 + (Tgd::MaxMenuRowsDrawn + 1) * 512;
  // Drawing work (Tgd::Work): enough for a menu of 128 rows whose page fills
  // a whole 800 x 480 screen each time it runs; at most about half a second
  // of drawing.
  static constexpr uint64_t WorkBudget = uint64_t{1} << 26;

  // Makes the display (palette and font header read), builds the catalogue
  // and lets RunStatementList and the display's menus run statements here.
  void MakeInterpreter();
  // Runs one statement (without its ";") on Display; afterwards the report
  // fields tell its area. Statements only a real display can carry out, and
  // names without an entry, draw nothing. Run from outside, a statement
  // starts a new budget; run from a menu's page, it counts against the
  // budget of the statement that drew the menu and is skipped once that is
  // spent.
  void RunStatement(std::string_view statement);

 private:
  struct Category {
    std::string Caption;
    std::vector<std::string> Items;
  };
  std::array<Category, CategorySlots> categories_;
  THashTable entries_;  // name + "#T", "#S", "#D", "#BZ", "#P"

  // The byte at a 1-based position, or -1 outside the statement.
  int ByteAt(int32_t position) const;

  int depth_ = 0;           // statements running inside each other
  int64_t executed_ = 0;    // statements run for the outermost one
  uint64_t workStart_ = 0;  // the display's work when it began
};

}  // namespace panelcraft
