// The designer's statement texts: how a console text becomes list items
// (statement groups kept as one item), how a statement's arguments are shown
// as parameter rows, and how a statement is rebuilt from those rows or from
// its frame. Pure functions over the catalogue; no state of the designer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panelcraft {

class Tcmd;
class TAXclass;

// The console editor's lines, each without leading and trailing blanks and
// control bytes, joined without a separator, with ";" appended.
std::string ImportText(std::string_view editorText);

// Splits a statement list into its statements (without ";"): a ";" outside
// single quotes ends a statement, empty ones are dropped, blanks and control
// bytes outside quotes vanish, the text after the last ";" is dropped. Inside
// quotes "\" takes the next byte as it is, so "\'" keeps the quotes open and
// "\\" is a backslash after which a quote closes them (a text rebuilt with
// both escapes splits back whole).
std::vector<std::string> SplitDesignerStatements(std::string_view text);

// The list items of a statement list: a lone "SXY(0,0)" is dropped; a group
// opener (SXY, W8UE, CEUE) starts a group "[" + its statements joined by ";"
// + ";]" that takes the next opener as its closer, or runs to the end.
std::vector<std::string> StatementItems(std::string_view text);

// An item's statements as a statement list: a group without its brackets.
std::string ItemStatements(std::string_view item);
bool IsGroupItem(std::string_view item);

// Puts "\" before every "'" and "\" byte, so that a text reads back whole
// between single quotes (the reader works on bytes, as the display does).
std::string EscapeQuotedText(std::string_view text);

// One row of the parameter editor.
struct ParameterRow {
  std::string Name;
  std::string Kind;  // "X", "Y", "int", "str", "c", "pic", "color", "asc"
  std::string Value;
  // The statement had this argument. Rows the statement lacks show empty
  // and, while still empty at the end of the row list, are not written back.
  bool Present = true;
  bool HasPicker() const { return Kind == "c" || Kind == "pic" || Kind == "color" || Kind == "asc"; }
};

// The rows of `statement` by its catalogue entry, values read from the
// statement: "X" and "Y" with the origin added, "str" without quotes and
// escapes. The curve's "Qn" and "Sn" show their number as a row "n".
std::vector<ParameterRow> ReadParameterRows(Tcmd& cmd, std::string_view statement, int32_t originX,
                                            int32_t originY);

// The statement written from the rows: name + "(" + values + ")", or the name
// alone without values; "Qn", "Sn", "DRn" as their letters and number.
// Coordinates have the origin taken off again (never below 0); empty "X"
// and "Y" values write 0; texts are quoted and escaped.
std::string RebuildFromParameters(std::string_view name, const std::vector<ParameterRow>& rows, int32_t originX,
                                  int32_t originY);

// The statement after its frame was dragged: "x1", "y1", "x2", "y2" from the
// frame's corners (the origin taken off), "w" and "h" from its size when the
// frame was resized (a move keeps them: a menu's "h" is one row, not the
// frame), every other parameter from its row.
std::string RebuildFromBox(std::string_view name, std::vector<ParameterRow> rows, const TAXclass& box, bool resized);

}  // namespace panelcraft
