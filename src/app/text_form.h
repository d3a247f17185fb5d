// The text forms of a project folder's files (see project_text.h): a store
// entry as a line of UTF-8 text, a page as a file of its name and its
// statements, and the program's GBK texts with CR LF line ends as UTF-8
// texts with LF line ends. Every form reads back to the same bytes; the
// writers give nothing for a text that one of them cannot hold exactly, and
// the readers refuse what no writer makes. A reader's failure message is
// "LINE: reason", LINE counted from 1, for the caller to put the file's name
// in front of.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace panelcraft {

// The UTF-8 form of a GBK text when it converts back to the same bytes;
// nothing for bytes that are not GBK characters (or have no exact UTF-8 form).
std::optional<std::string> ExactUtf8(std::string_view gbk);

// A store entry (key and value bytes as the store keeps them, "#~@A" and
// "#~@B" included) as a line without its line end: "KEY=VALUE" in UTF-8.
// When that cannot hold the entry exactly (bytes without an exact UTF-8
// form, a key with "=" or starting with "\"), the line starts with "\" and
// both parts are escaped: "\\" is a backslash, "\xHH" a byte, and an "=" of
// the key is "\x3D".
std::string EntryLine(std::string_view key, std::string_view stored);

struct EntryText {
  std::string Key;     // GBK
  std::string Stored;  // GBK, as the store keeps it
  int Line = 0;        // where it stands in its file
};
// A line of EntryLine back (the line number goes into a failure's message).
Result<EntryText> ParseEntryLine(std::string_view line, int lineNumber);

// The file of many entries: their lines (EntryLine) in the order given, an
// empty line between two, so that changes to different entries never touch
// neighbouring lines (a line-wise merge takes them both).
std::string EntriesFileText(const std::vector<std::string>& lines);
// Its entries back, in file order; empty lines are skipped.
Result<std::vector<EntryText>> ParseEntriesFile(std::string_view utf8);

// A GBK text with CR LF line ends as UTF-8 with LF line ends; nothing when
// that would not read back to the same bytes (a lone CR or LF, bytes without
// an exact UTF-8 form).
std::optional<std::string> LfText(std::string_view gbkCrLf);
// Back to GBK with CR LF: any line end (CR LF or LF) becomes CR LF. A line
// with a character that GBK cannot hold is refused. A leading byte order
// mark is dropped.
Result<std::string> CrLfText(std::string_view utf8);

// A page's file: its name on the first line, then its statements as the
// page holds them (one statement a line as the console stores them), LF
// line ends. Nothing when the name holds a line break or the statements
// cannot be written as LfText.
std::optional<std::string> PageFileText(std::string_view name, std::string_view statements);

struct PageText {
  std::string Name;        // GBK
  std::string Statements;  // GBK, CR LF
};
// A page file back. Statements over `byteLimit` bytes (line breaks not
// counted) are refused at the line where they pass it.
Result<PageText> ParsePageFile(std::string_view utf8, int32_t byteLimit);

}  // namespace panelcraft
