/*
 * Text work on designer statements, keeping no state between calls. Console text is joined by
 * ImportText and cut by SplitDesignerStatements, and StatementItems gathers the pieces into list
 * items, folding each group opener and its following statements into one bracketed item.
 * ReadParameterRows drives Tcmd's argument reader over one statement to fill parameter rows.
 * RebuildFromParameters writes a statement back from such rows, and RebuildFromBox does the same
 * after overwriting the coordinate rows with a frame's corners. Coordinates gain the origin when
 * read and lose it again when written, so an unchanged row round-trips.
 */
#include "pages/designer_statements.h"

#include <algorithm>

#include "base/text.h"
#include "lang/cmd.h"
#include "pages/designer_box.h"

namespace panelcraft {

namespace {

// Space and every control byte count as blank.
bool IsBlank(unsigned char b) { return b <= 0x20; }

// The letters that "Qn", "Sn" and "DRn" statements begin with, or empty.
std::string_view NumberedLetters(std::string_view name) {
  if (name == "Qn") return "Q";
  if (name == "Sn") return "S";
  if (name == "DRn") return "DR";
  return {};
}

// Position (from 1) of the ")" that closes the argument list, or one past
// the statement when it has none.
int32_t ArgumentsEnd(std::string_view statement, std::string_view name) {
  // Without parentheses the arguments run to the end of the statement.
  if (!NumberedLetters(name).empty()) return static_cast<int32_t>(statement.size()) + 1;
  // The last ")" is used, so a ")" inside an earlier quoted text does not end the list. For
  // "CLS(0)" this returns 6, and reads continue while ReadPos < 6.
  const size_t close = statement.rfind(')');
  return close == std::string_view::npos ? static_cast<int32_t>(statement.size()) + 1
                                         : static_cast<int32_t>(close) + 1;
}

// Subtracts the origin in 64 bits and clamps at 0. Shown "30" with origin 50 gives "0", and an
// empty value also gives "0".
std::string Coordinate(const std::string& shown, int32_t origin) {
  if (shown.empty()) return "0";
  const int64_t value = int64_t{IntOrZero(shown)} - origin;
  return std::to_string(std::max<int64_t>(0, value));
}

// Values of other kinds are written exactly as typed.
std::string ArgumentText(const ParameterRow& row, int32_t originX, int32_t originY) {
  if (row.Kind == "X") return Coordinate(row.Value, originX);
  if (row.Kind == "Y") return Coordinate(row.Value, originY);
  if (row.Kind == "str") return "'" + EscapeQuotedText(row.Value) + "'";
  return row.Value;
}

}  // namespace

// The loop runs while start <= size, so the last line is taken even when empty. The empty piece
// between "\r" and "\n" trims to nothing. "A;\r\nB" becomes "A;B;".
std::string ImportText(std::string_view editorText) {
  std::string text;
  size_t start = 0;
  while (start <= editorText.size()) {
    size_t end = editorText.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = editorText.size();
    text += TrimBlanks(editorText.substr(start, end - start));
    start = end + 1;
  }
  return text + ";";
}

// The escape flag only matters inside quotes.
std::vector<std::string> SplitDesignerStatements(std::string_view text) {
  std::vector<std::string> statements;
  std::string statement;
  bool inQuote = false, escape = false;
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    // The ";" check comes before the quote tracking, so a ";" inside quotes stays part of the
    // statement.
    if (b == ';' && !inQuote) {
      // Empty statements, as in ";;", are dropped.
      if (!statement.empty()) statements.push_back(std::move(statement));
      statement.clear();
      continue;
    }
    if (inQuote) {
      if (escape) {
        escape = false;
      } else if (b == '\\') {
        escape = true;
      } else if (b == '\'') {
        inQuote = false;
      }
    } else if (b == '\'') {
      inQuote = true;
    }
    // Both quote bytes are kept. The opening quote has already set inQuote, and the closing quote
    // is not blank.
    if (!IsBlank(b) || inQuote) statement += c;
  }
  return statements;
}

// For opener A followed by B, C, opener D and E, the items are "[A;B;C;D;]" and "E". The closer D
// is consumed by i = j and opens no group of its own.
std::vector<std::string> StatementItems(std::string_view text) {
  const std::vector<std::string> statements = SplitDesignerStatements(text);
  std::vector<std::string> items;
  for (size_t i = 0; i < statements.size(); ++i) {
    const std::string& s = statements[i];
    // Compared after blanks were removed by the split, and before the opener test, so this exact
    // text never starts a group.
    if (s == "SXY(0,0)") continue;
    if (!IsGroupOpener(StatementName(s))) {
      items.emplace_back(TrimBlanks(s));
      continue;
    }
    std::string group = "[" + s;
    size_t j = i + 1;
    for (; j < statements.size() && !IsGroupOpener(StatementName(statements[j])); ++j) group += ";" + statements[j];
    // Without a closer j equals the size, the group holds the rest and the outer loop ends.
    if (j < statements.size()) group += ";" + statements[j];
    group += ";]";
    items.emplace_back(TrimBlanks(group));
    i = j;
  }
  return items;
}

bool IsGroupItem(std::string_view item) { return !item.empty() && item[0] == '['; }

// Drops the "[" and "]", leaving statements that each end in ";".
std::string ItemStatements(std::string_view item) {
  if (!IsGroupItem(item)) return std::string(item);
  return std::string(item.substr(1, item.size() >= 2 ? item.size() - 2 : 0));
}

std::string EscapeQuotedText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\'' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// BeginReading places Tcmd's reader after the name. Each catalogue parameter then reads one value
// in order while ReadPos is before the argument end. Parameters past the end become rows with
// Present false and an empty value.
std::vector<ParameterRow> ReadParameterRows(Tcmd& cmd, std::string_view statement, int32_t originX,
                                            int32_t originY) {
  const std::string name = StatementName(statement);
  std::vector<CatalogueParameter> parameters = cmd.Parameters(name);
  // For "Qn" and "Sn" the catalogue's parameters are replaced by a single int row "n".
  if (name == "Qn" || name == "Sn") parameters = {{"n", "int", ""}};
  cmd.BeginReading(statement, ArgumentStart(name));
  const int32_t end = ArgumentsEnd(statement, name);
  std::vector<ParameterRow> rows;
  for (const CatalogueParameter& p : parameters) {
    ParameterRow row{p.Name, p.Kind, "", cmd.ReadPos < end};
    if (row.Present) {
      if (p.Kind == "X") {
        // The origin is added so rows show display pixels; Coordinate takes it off again when
        // rebuilding.
        row.Value = std::to_string(cmd.ReadNumber() + originX);
      } else if (p.Kind == "Y") {
        row.Value = std::to_string(cmd.ReadNumber() + originY);
      } else if (p.Kind == "str") {
        // ReadText leaves the unquoted, unescaped text in LastText.
        cmd.ReadText();
        row.Value = cmd.LastText;
      } else {
        row.Value = std::to_string(cmd.ReadNumber());
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// A missing row before a present one is still written. For name "P" with rows X "60", Y "40" and
// str "a'b" at origin (50, 20), the result is "P(10,20,'a\'b')".
std::string RebuildFromParameters(std::string_view name, const std::vector<ParameterRow>& rows, int32_t originX,
                                  int32_t originY) {
  // Rows the statement lacked and that are still empty stay out at the end.
  size_t count = rows.size();
  while (count > 0 && !rows[count - 1].Present && rows[count - 1].Value.empty()) --count;
  std::string arguments;
  for (size_t k = 0; k < count; ++k) {
    if (!arguments.empty()) arguments += ",";
    arguments += ArgumentText(rows[k], originX, originY);
  }
  const std::string_view letters = NumberedLetters(name);
  // A "Qn" row n = "3" gives "Q3".
  if (!letters.empty()) return std::string(letters) + arguments;
  if (arguments.empty()) return std::string(name);
  return std::string(name) + "(" + arguments + ")";
}

// Rows are taken by value, so the caller's rows stay unchanged. Coordinates are only reduced by
// the origin for rows of kind X or Y; box X1 = 70 with OriginX 50 writes 20.
std::string RebuildFromBox(std::string_view name, std::vector<ParameterRow> rows, const TAXclass& box, bool resized) {
  // The frame's corners are display pixels; the rows show coordinates with
  // the origin added, which the parameter rebuild takes off again.
  for (ParameterRow& row : rows) {
    std::string value;
    if (row.Name == "x1") {
      value = std::to_string(box.X1);
    } else if (row.Name == "y1") {
      value = std::to_string(box.Y1);
    } else if (row.Name == "x2") {
      value = std::to_string(box.X2);
    } else if (row.Name == "y2") {
      value = std::to_string(box.Y2);
    } else if (resized && row.Name == "w") {
      value = std::to_string(box.BoxWidth);
    } else if (resized && row.Name == "h") {
      value = std::to_string(box.BoxHeight);
    } else {
      continue;
    }
    // "w" and "h" are plain numbers: kinds other than X and Y take the
    // value as it is.
    row.Value = value;
    // Marking the row present keeps the trailing trim from dropping a coordinate the statement
    // lacked.
    row.Present = true;
  }
  return RebuildFromParameters(name, rows, box.OriginX, box.OriginY);
}

}  // namespace panelcraft
