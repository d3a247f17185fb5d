/*
 * Converts store entries, page files and the program's GBK texts with CR LF line ends to and from
 * UTF-8 text with LF line ends, failing rather than changing a byte. The writers EntryLine, LfText
 * and PageFileText check each text by converting it back (ExactUtf8), then escape it or give
 * nothing. The readers strip a byte order mark, turn UTF-8 into GBK and report the first failing
 * line through LineFault. GbkOfLines converts a whole text at once, and only when that fails walks
 * it line by line to name the line.
 */
#include "app/text_form.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "pages/statement_lines.h"
#include "store/hash_table.h"

namespace panelcraft {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kHex[] = "0123456789ABCDEF";

Status LineFault(int line, std::string_view reason) {
  return Status::Failure(std::to_string(line) + ": " + std::string(reason));
}

// Lets ExactUtf8 skip the round trip, since bytes below 0x80 are the same in GBK and UTF-8.
bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Drops one leading UTF-8 byte order mark only; a text shorter than three bytes compares unequal
// and stays as it is.
std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size()) : text;
}

// "\" and an "=" of the key escaped; a character without an exact UTF-8
// form as its bytes.
std::string Escaped(std::string_view gbk, bool key) {
  std::string out;
  for (size_t i = 0; i < gbk.size();) {
    // A lead byte takes the next byte as its partner; a lead byte at the very end is taken alone.
    const size_t length = IsLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
    const std::string_view character = gbk.substr(i, length);
    i += length;
    if (character == "\\") {
      out += "\\\\";
    } else if (character == "=" && key) {
      out += "\\x3D";
    } else if (auto utf8 = ExactUtf8(character)) {
      out += *utf8;
    } else {
      // Each byte of the character becomes two upper-case hex digits, so byte 0xA1 is written as
      // \xA1.
      for (const char b : character) {
        out += "\\x";
        out += kHex[static_cast<unsigned char>(b) >> 4];
        out += kHex[static_cast<unsigned char>(b) & 15];
      }
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads an escaped line (after its "\") into key and value.
Result<EntryText> ParseEscaped(std::string_view text, int lineNumber) {
  EntryText entry;
  // part points at the key until the first unescaped "=" and at the value after it; a line without
  // one is refused after the loop.
  std::string* part = &entry.Key;
  std::string run;  // UTF-8 text not yet converted
  // UTF-8 bytes gather in run and are converted only at the "=", before a raw byte and at the end,
  // so a character spanning several bytes is converted whole.
  const auto flush = [&]() -> bool {
    auto gbk = TryUtf8ToGbk(run);
    if (!gbk) return false;
    *part += *gbk;
    run.clear();
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=' && part == &entry.Key) {
      if (!flush()) return LineFault(lineNumber, "a character that GBK cannot hold");
      part = &entry.Stored;
    } else if (c != '\\') {
      run += c;
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      run += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
      if (!flush()) return LineFault(lineNumber, "a character that GBK cannot hold");
      *part += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
      i += 3;
    } else {
      return LineFault(lineNumber, "a \"\\\" that is neither \"\\\\\" nor \"\\x\" with two hexadecimal digits");
    }
  }
  if (part == &entry.Key) return LineFault(lineNumber, "not an entry (KEY=VALUE)");
  if (!flush()) return LineFault(lineNumber, "a character that GBK cannot hold");
  return entry;
}

// The line (from 1) of a UTF-8 text with LF line ends that holds the first
// character GBK cannot hold.
int FirstLineWithoutGbk(std::string_view text) {
  int line = 1;
  size_t start = 0;
  // start reaches text.size() once, so an empty line after a final LF is checked too.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!TryUtf8ToGbk(text.substr(start, end - start))) return line;
    ++line;
    start = end + 1;
  }
  return line;
}

// A UTF-8 text with LF line ends as GBK; the first line of the text is
// `firstLine`.
Result<std::string> GbkOfLines(std::string_view text, int firstLine) {
  if (auto gbk = TryUtf8ToGbk(text)) return std::move(*gbk);
  return Result<std::string>(LineFault(firstLine - 1 + FirstLineWithoutGbk(text), "a character that GBK cannot hold"));
}

}  // namespace

std::optional<std::string> ExactUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  std::string utf8 = GbkToUtf8(gbk);
  const auto back = TryUtf8ToGbk(utf8);
  if (!back || *back != gbk) return std::nullopt;
  return utf8;
}

std::string EntryLine(std::string_view key, std::string_view stored) {
  const auto keyText = ExactUtf8(key);
  const auto valueText = ExactUtf8(stored);
  // The plain form is kept only when it reads back the same: ParseEntryLine splits at the first
  // "=", so the key may hold none, and a leading "\" would mark an escaped line. The value may
  // hold "=" freely.
  if (keyText && valueText && keyText->find('=') == std::string::npos && keyText->rfind('\\', 0) != 0)
    return *keyText + "=" + *valueText;
  return "\\" + Escaped(key, true) + "=" + Escaped(stored, false);
}

Result<EntryText> ParseEntryLine(std::string_view line, int lineNumber) {
  Result<EntryText> entry = EntryText{};
  if (!line.empty() && line[0] == '\\') {
    entry = ParseEscaped(line.substr(1), lineNumber);
  } else {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return LineFault(lineNumber, "not an entry (KEY=VALUE)");
    auto key = TryUtf8ToGbk(line.substr(0, equals));
    auto value = TryUtf8ToGbk(line.substr(equals + 1));
    if (!key || !value) return LineFault(lineNumber, "a character that GBK cannot hold");
    entry = EntryText{std::move(*key), std::move(*value)};
  }
  if (!entry) return entry;
  // The key's rules come from THashTable::CheckKey; its failure message gets the line number in
  // front.
  if (Status fits = THashTable::CheckKey(entry->Key); !fits) return LineFault(lineNumber, fits.Message());
  if (entry->Stored.find_first_of("\r\n") != std::string::npos)
    return LineFault(lineNumber, "the value holds a line break (the store keeps them as #~@A and #~@B)");
  entry->Line = lineNumber;
  return entry;
}

std::string EntriesFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // An empty line goes before every line but the first: lines a=1 and b=2 give "a=1\n\nb=2\n".
    if (!text.empty()) text += "\n";
    text += line + "\n";
  }
  return text;
}

Result<std::vector<EntryText>> ParseEntriesFile(std::string_view utf8) {
  std::vector<EntryText> entries;
  int lineNumber = 0;
  for (const std::string& line : SplitLines(WithoutByteOrderMark(utf8))) {
    ++lineNumber;
    if (line.empty()) continue;
    Result<EntryText> entry = ParseEntryLine(line, lineNumber);
    if (!entry) return entry.Outcome();
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<std::string> LfText(std::string_view gbkCrLf) {
  std::string lf = ReplaceAll(gbkCrLf, "\r\n", "\n");
  // Each CR LF becomes LF. A lone CR stays and is refused, and a lone LF would come back as CR LF,
  // so the expanded text differs and is refused: "a\nb" gives nothing.
  if (lf.find('\r') != std::string::npos || ReplaceAll(lf, "\n", "\r\n") != gbkCrLf) return std::nullopt;
  return ExactUtf8(lf);
}

Result<std::string> CrLfText(std::string_view utf8) {
  // CR LF is folded to LF first so that the final step adds each CR exactly once; mixed line ends
  // all come out as CR LF.
  const std::string lf = ReplaceAll(WithoutByteOrderMark(utf8), "\r\n", "\n");
  Result<std::string> gbk = GbkOfLines(lf, 1);
  if (!gbk) return gbk;
  return ReplaceAll(*gbk, "\n", "\r\n");
}

std::optional<std::string> PageFileText(std::string_view name, std::string_view statements) {
  // The name must stay on one line because ParsePageFile takes everything after the first LF as
  // statements.
  if (name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  auto nameText = ExactUtf8(name);
  auto body = LfText(statements);
  if (!nameText || !body) return std::nullopt;
  return *nameText + "\n" + *body;
}

Result<PageText> ParsePageFile(std::string_view utf8, int32_t byteLimit) {
  const std::string text = ReplaceAll(WithoutByteOrderMark(utf8), "\r\n", "\n");
  // find gives npos for a text without LF; min turns that into the size, so the whole text is the
  // name and the body is empty.
  const size_t nameEnd = std::min(text.find('\n'), text.size());
  Result<std::string> name = GbkOfLines(std::string_view(text).substr(0, nameEnd), 1);
  if (!name) return name.Outcome();
  const std::string_view bodyText = nameEnd < text.size() ? std::string_view(text).substr(nameEnd + 1) : "";
  // Body lines are numbered from 2, the line after the name.
  Result<std::string> body = GbkOfLines(bodyText, 2);
  if (!body) return body.Outcome();
  // The line at which the statements pass the limit.
  const int64_t total = static_cast<int64_t>(WithoutLineBreaks(*body).size());
  if (total > byteLimit) {
    int64_t bytes = 0;
    int line = 2;
    for (const char c : *body) {
      if (c == '\n') ++line;
      if (c != '\r' && c != '\n' && ++bytes > byteLimit) break;
    }
    return LineFault(line, "the statements pass the page's room of " + std::to_string(byteLimit) +
                               " bytes on this line (" + std::to_string(total) + " bytes in all)");
  }
  // The statements are handed back with CR LF, the form the page holds.
  return PageText{std::move(*name), ReplaceAll(*body, "\n", "\r\n")};
}

}  // namespace panelcraft
