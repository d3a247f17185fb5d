/*
 * Builds the binary input-method table from two GBK texts, and loads and saves those texts in a
 * workspace. Build first fills a 1104-byte header, preset to 0xFF, from the layout's #S, #P and #T
 * lines; the state-00 line also sets KeyMap. It then reads the "=" code lines, sorts them by
 * class, checks their sizes, and writes the entries and the character groups. CodeValue and
 * ClassOf read KeyMap, so their results follow the key map left by the last Build. LoadImeTexts
 * falls back to the built-in texts, and BuildImeTableFile writes pymb.bin only after a successful
 * build.
 */
#include "ime/pymb.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

// The embedded code table, taken byte for byte by BuiltInCodeTable.
extern const unsigned char kPinyinTableData[];
extern const size_t kPinyinTableSize;

namespace {

// Header offsets: rectangles from 16 (64 × 8 bytes, ending at 528); key characters from 528 (5
// states × 64 bytes, ending at 848); the first-letter index from 1024 (33 × 2 bytes, ending at
// 1090).
constexpr size_t kRectangles = 16;
constexpr size_t kKeyChars = 528;
constexpr size_t kFirstLetterIndex = 1024;

// Writes the low 16 bits, least significant byte first; higher bits are dropped, which is why the
// length is checked against MaxFileSize before it is written.
void Put16(std::string& out, size_t at, uint32_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// One character of a GBK text at `pos` as its two stored bytes (00 b for a
// single byte); false when none is left. A lead byte without its second
// byte at the end is no character.
bool NextChar(std::string_view text, size_t& pos, char& first, char& second) {
  if (pos >= text.size()) return false;
  const unsigned char b = static_cast<unsigned char>(text[pos]);
  if (!IsLeadByte(b)) {
    first = 0;
    second = text[pos++];
    return true;
  }
  if (pos + 1 >= text.size()) return false;
  first = text[pos];
  second = text[pos + 1];
  pos += 2;
  return true;
}

struct CodeLine {
  std::string Syllable;
  std::string Chars;  // 2 bytes per character
  int Class = 0;
};

}  // namespace

// Packs the letters in base 32, each digit being the letter's KeyMap value masked to five bits
// plus one. With b → 1 and a → 0, "ba" gives 2 × 32 + 1 = 65. Syllables longer than six letters
// give 0. Letters must be 'a'..'z' because they index KeyMap by letter − 'a'.
uint32_t ImeTableBuilder::CodeValue(std::string_view syllable) const {
  if (syllable.size() > 6) return 0;
  uint32_t v = 0;
  for (char letter : syllable) v = v * 32 + (KeyMap[static_cast<size_t>(letter - 'a')] & 31u) + 1;
  return v;
}

// The class is 1 to 32; the syllable must not be empty, and Build skips empty ones.
int ImeTableBuilder::ClassOf(std::string_view syllable) const {
  return (KeyMap[static_cast<size_t>(syllable[0] - 'a')] & 31) + 1;
}

ImeTable ImeTableBuilder::Build(std::string_view layoutText, std::string_view codeText) {
  ImeTable result;
  // The 0xFF fill stays wherever the layout gives no key or rectangle, and also in the header
  // bytes no section writes.
  std::string header(HeaderSize, '\xFF');
  // Mode starts at 1. A #T line changes it only for the #S lines that come after it, because each
  // #S line reads the mode when it is parsed.
  int mode = 1;

  const std::vector<std::string> layoutLines = SplitLines(layoutText);
  for (size_t lineIndex = 0; lineIndex < layoutLines.size(); ++lineIndex) {
    const std::string& line = layoutLines[lineIndex];
    const auto listError = [&] {
      result.ErrorLines.push_back(line);
      result.ErrorLineNumbers.push_back(static_cast<int>(lineIndex) + 1);
    };
    // Lines that are not "#", a letter, two digits and at least one more byte are skipped without
    // being listed as errors.
    if (line.size() < 5 || line[0] != '#' || !IsAsciiDigit(line[2]) || !IsAsciiDigit(line[3])) continue;
    const int number = (line[2] - '0') * 10 + (line[3] - '0');
    if (line[1] == 'S') {
      // The length test comes before the state test, so a short #S line is listed even when its
      // state is above 4.
      if (line.size() < 37) {
        listError();
        continue;
      }
      // Only states 00 to 04 are stored, each as 32 two-byte keys in a 64-byte slot.
      if (number > 4) continue;
      size_t pos = 5;
      for (size_t k = 0; k < 32; ++k) {
        char first, second;
        if (!NextChar(line, pos, first, second)) break;  // the keys left stay 0xFF
        header[kKeyChars + 64 * static_cast<size_t>(number) + 2 * k] = first;
        header[kKeyChars + 64 * static_cast<size_t>(number) + 2 * k + 1] = second;
        // Only single-byte keys of state 00 set KeyMap: in mode 2 they count from '0', otherwise
        // from 'a', so 'c' in mode 1 gives 2.
        if (number == 0 && first == 0)
          KeyMap[k] = static_cast<uint8_t>(static_cast<unsigned char>(second) - (mode == 2 ? 0x30 : 0x61));
        // The line ran out of room for the keys still to come.
        if (k < 31 && line.size() - pos <= 1) listError();
      }
    } else if (line[1] == 'P') {
      // Rectangles 0 to 63, each four 16-bit numbers in 8 bytes; for example "17,79,43,116" fills
      // slot n at 16 + 8n.
      if (number > 63) continue;
      size_t pos = 5;
      // A missing number lists the line (possibly more than once) and leaves its two bytes at
      // 0xFF; each number keeps only its low 16 bits.
      for (size_t i = 0; i < 4; ++i) {
        if (pos < line.size() && IsAsciiDigit(line[pos])) {
          uint32_t value = 0;
          for (; pos < line.size() && IsAsciiDigit(line[pos]); ++pos)
            value = (value * 10 + static_cast<uint32_t>(line[pos] - '0')) & 0xFFFF;
          Put16(header, kRectangles + 8 * static_cast<size_t>(number) + 2 * i, value);
        } else {
          listError();
        }
        ++pos;  // the separator after each number
      }
    } else if (line[1] == 'T') {
      // Other #T numbers leave the mode as it is.
      if (number == 1 || number == 2) mode = number;
    }
  }

  std::vector<CodeLine> lines;
  for (const std::string& line : SplitLines(codeText)) {
    // The syllable is the run of lowercase letters after "="; any other byte ends it.
    if (line.empty() || line[0] != '=') continue;
    size_t pos = 1;
    while (pos < line.size() && line[pos] >= 'a' && line[pos] <= 'z') ++pos;
    CodeLine code;
    code.Syllable = line.substr(1, pos - 1);
    if (code.Syllable.empty()) continue;
    code.Class = ClassOf(code.Syllable);
    ++pos;  // the byte after the syllable, normally "="
    char first, second;
    while (NextChar(line, pos, first, second)) {
      code.Chars += first;
      code.Chars += second;
    }
    lines.push_back(std::move(code));
  }
  // The stable sort keeps lines in text order within a class, which the first-letter index needs.
  std::stable_sort(lines.begin(), lines.end(), [](const CodeLine& a, const CodeLine& b) { return a.Class < b.Class; });

  size_t groups = 0;
  for (const CodeLine& code : lines) {
    // Characters are stored in groups of six, rounded up: 13 characters take (13 + 5) / 6 = 3
    // groups. The count must fit in one byte, and 255 × 6 = 1530.
    const size_t n = (code.Chars.size() / 2 + 5) / 6;
    if (n > 255) {
      result.Outcome = Status::Failure(Msg::tr("码表行的字太多(最多1530个): =") + code.Syllable);
      return result;
    }
    groups += n;
  }
  // For example, 100 lines using 150 groups give 1104 + 1300 + 1800 = 4204 bytes.
  const size_t length = HeaderSize + 13 * lines.size() + 12 * groups;
  if (length > MaxFileSize) {
    result.Outcome = Status::Failure(Msg::tr("码表文件太大: ") + std::to_string(length) +
                                     Msg::tr(" 字节,不能超过65535字节,请减少码表文字!"));
    return result;
  }

  std::string& out = result.Bytes;
  out = header;
  out.resize(length, '\0');
  out[0] = 'P';
  out[1] = 'Y';
  out[2] = 'U';
  out[3] = '\xAA';
  out[4] = static_cast<char>(mode);
  Put16(out, 5, static_cast<uint32_t>(length));
  // Entry c counts the lines whose class is below c, which after the sort is the position of the
  // first line of class c; classes run from 1 to 32, so entry 0 is always 0.
  for (int c = 0; c <= 32; ++c) {
    const auto below = std::count_if(lines.begin(), lines.end(), [c](const CodeLine& code) { return code.Class < c; });
    Put16(out, kFirstLetterIndex + 2 * static_cast<size_t>(c), static_cast<uint32_t>(below));
  }
  size_t charAt = HeaderSize + 13 * lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const CodeLine& code = lines[i];
    // Each 13-byte entry holds the 4-byte code value, the syllable zero-padded to 6 bytes, the
    // 16-bit offset of its characters and the group count.
    const size_t at = HeaderSize + 13 * i;
    const uint32_t value = CodeValue(code.Syllable);
    for (size_t b = 0; b < 4; ++b) out[at + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
    for (size_t b = 0; b < 6; ++b) out[at + 4 + b] = b < code.Syllable.size() ? code.Syllable[b] : '\0';
    Put16(out, at + 10, static_cast<uint32_t>(charAt));
    const size_t n = (code.Chars.size() / 2 + 5) / 6;
    out[at + 12] = static_cast<char>(n);
    std::copy(code.Chars.begin(), code.Chars.end(), out.begin() + static_cast<std::ptrdiff_t>(charAt));
    charAt += 12 * n;  // the rest of the last group stays 00 00
  }
  return result;
}

// Built once, converted to GBK with CR LF line ends. Each #S line carries 26 letters plus "
// 00000", making 32 keys; the blank lines are skipped by Build.
const std::string& DefaultKeyLayoutText() {
  static const std::string text = [] {
    const std::string tail = " 00000";
    std::vector<std::string> lines = {"#S00#abcdefghijklmnopqrstuvwxyz" + tail + "  //中文状态下PY",
                                      "#S01#abcdefghijklmnopqrstuvwxyz" + tail + "  //E文状态下小写",
                                      "#S02#ABCDEFGHIJKLMNOPQRSTUVWXYZ" + tail + "  //E文状态下大写",
                                      "#S03#-!、:3;()8￥@\"#_9014/57？2，6。" + tail + "  //数字",
                                      "#S04#_!?\\{|~<*>$&`@+=[}-#^:],%." + tail + "  //符号",
                                      ""};
    const char* rectangles[][2] = {
        {"00", "17,79,43,116"},    {"01", "167,121,193,158"}, {"02", "107,121,133,158"}, {"03", "77,79,103,116"},
        {"04", "61,35,88,72"},     {"05", "107,79,133,116"},  {"06", "137,79,163,116"},  {"07", "167,79,193,116"},
        {"08", "211,35,238,72"},   {"09", "197,79,223,116"},  {"10", "227,79,253,116"},  {"11", "257,79,283,116"},
        {"12", "227,121,253,158"}, {"13", "197,121,223,158"}, {"14", "241,35,268,72"},   {"15", "271,35,298,72"},
        {"16", "1,35,28,72"},      {"17", "91,35,118,72"},    {"18", "47,79,73,116"},    {"19", "121,35,148,72"},
        {"20", "181,35,208,72"},   {"21", "137,121,163,158"}, {"22", "31,35,58,72"},     {"23", "77,121,103,158"},
        {"24", "151,35,178,72"},   {"25", "47,121,73,158"},   {"32", "0,164,36,201"},    {"33", "39,164,71,201"},
        {"34", "2,123,38,160"},    {"35", "77,164,103,201"},  {"36", "228,164,298,201"}, {"37", "263,123,299,160"},
        {"38", "60,0,88,28"},      {"39", "272,0,300,28"},    {"40", "2,0,57,28"},       {"46", "92,0,120,28"},
        {"47", "123,0,151,28"},    {"48", "154,0,182,28"},    {"49", "184,0,212,28"},    {"50", "214,0,242,28"},
        {"51", "243,0,271,28"},    {"52", "106,164,221,201"}};
    // Groups: the letter keys, the keys around them, the keys of the top row.
    for (const auto& [key, rectangle] : rectangles) {
      const std::string k = key;
      if (k == "32" || k == "38") lines.push_back("");
      lines.push_back("#P" + k + "#" + rectangle);
    }
    std::string joined;
    for (const std::string& line : lines) joined += Gbk(line) + "\r\n";
    return joined;
  }();
  return text;
}

const std::string& BuiltInCodeTable() {
  // The copy of the embedded bytes is made on the first call.
  static const std::string text(reinterpret_cast<const char*>(kPinyinTableData), kPinyinTableSize);
  return text;
}

Result<ImeTexts> LoadImeTexts(const std::filesystem::path& workspace) {
  ImeTexts texts;
  // A file whose status cannot be read counts as missing and also gets the default. A dangling
  // symlink counts as present, so it reaches LoadFileBytes.
  for (auto [name, text, fallback] : {std::tuple{"srf.ini", &texts.Layout, &DefaultKeyLayoutText()},
                                      std::tuple{"srf.mb", &texts.Codes, &BuiltInCodeTable()}}) {
    const std::filesystem::path file = workspace / name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      *text = *fallback;
      continue;
    }
    Result<std::string> loaded = LoadFileBytes(file);
    if (!loaded) return loaded.Outcome();
    *text = std::move(loaded).Value();
  }
  return texts;
}

Status SaveImeTexts(const std::filesystem::path& workspace, const ImeTexts& texts) {
  // The layout is saved first; if that fails, the code file is not written.
  if (Status layout = SaveFileReplacing(workspace / "srf.ini", texts.Layout); !layout) return layout;
  return SaveFileReplacing(workspace / "srf.mb", texts.Codes);
}

ImeTable BuildImeTableFile(ImeTableBuilder& builder, const std::filesystem::path& workspace, const ImeTexts& texts) {
  ImeTable table = builder.Build(texts.Layout, texts.Codes);
  // Only a successful build is written. A write failure replaces the outcome, while Bytes keeps
  // the built table.
  if (table.Outcome) table.Outcome = SaveFileReplacing(workspace / "pymb.bin", table.Bytes);
  return table;
}

}  // namespace panelcraft
