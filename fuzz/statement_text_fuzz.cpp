// Statement text as the console, the designer and the C code generator take
// it: the one-statement-a-line layout, the split into statements with their
// names and arguments, and the C source made from it, checked against what
// each promises: the layout is stable when applied again, and every C string
// literal reads back as the bytes it was made from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text.h"
#include "lang/c_code.h"
#include "lang/cmd.h"
#include "pages/statement_lines.h"

using namespace panelcraft;

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the string literals of one generated call "PREFIX("...")..");" the
// way a C compiler does (adjacent literals joined, \\ \" \r \n and \xHH
// escapes) and gives what the call sends; `rest` gets the text after ");".
std::string ReadCall(std::string_view call, std::string_view prefix, std::string_view& rest) {
  Check(call.substr(0, prefix.size()) == prefix);
  size_t i = prefix.size();
  std::string sent;
  for (;;) {
    Check(i < call.size() && call[i] == '"');
    ++i;
    for (;;) {
      Check(i < call.size());
      const char c = call[i++];
      if (c == '"') break;
      Check(static_cast<unsigned char>(c) >= 0x20);
      if (c != '\\') {
        sent += c;
        continue;
      }
      Check(i < call.size());
      const char e = call[i++];
      if (e == '\\' || e == '"') {
        sent += e;
      } else if (e == 'r') {
        sent += '\r';
      } else if (e == 'n') {
        sent += '\n';
      } else {
        Check(e == 'x');
        int value = 0, digits = 0;
        while (i < call.size() && HexValue(call[i]) >= 0) value = value * 16 + HexValue(call[i++]), ++digits;
        Check(digits >= 1 && digits <= 2);
        sent += static_cast<char>(value);
      }
    }
    if (call.substr(i, 2) == ");") break;
    Check(call.substr(i, 1) == " ");
    ++i;
  }
  rest = call.substr(i + 2);
  return sent;
}

std::string WithoutControlBytes(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x20) kept += c;
  return kept;
}

// A line comment must not end in a backslash, nor in one followed by blanks
// only: compilers join the next line to it either way.
bool ContinuesComment(std::string_view comment) {
  size_t end = comment.size();
  while (end > 0 && (comment[end - 1] == ' ' || comment[end - 1] == '\t' || comment[end - 1] == '\f' ||
                     comment[end - 1] == '\v'))
    --end;
  return end > 0 && comment[end - 1] == '\\';
}

void CheckCCode(std::string_view input, CCodePlan plan, ChineseMode mode, bool singleLine) {
  const std::string output = ConvertToC(input, plan, mode, singleLine);
  const std::string prefix = plan == CCodePlan::Arduino ? "Serial.print(" : "LmxSend(";
  const std::vector<std::string> calls = SplitLines(output);
  if (singleLine) {
    Check(calls.size() == 1);
    std::string_view rest;
    Check(ReadCall(calls[0], prefix, rest) == WithoutControlBytes(input) + "\r\n");
    Check(rest.empty());
    return;
  }
  const std::vector<std::string> lines = SplitLines(input);
  Check(calls.size() == lines.size() + 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view rest;
    Check(ReadCall(calls[i], prefix, rest) == WithoutControlBytes(lines[i]));
    if (mode == ChineseMode::HexEscape) {
      Check(rest.substr(0, 3) == " //");
      Check(!ContinuesComment(rest));
    } else {
      Check(rest.empty());
    }
  }
  std::string_view rest;
  Check(ReadCall(calls.back(), prefix, rest) == "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string lines = FormatStatementLines(text);
  Check(FormatStatementLines(lines) == lines);
  const std::string plain = WithoutLineBreaks(lines);
  Check(plain.find_first_of("\r\n") == std::string::npos);

  // Every statement read argument by argument, as the interpreter reads it.
  static Tcmd* cmd = new Tcmd;
  SplitStatementList(text, [&](const std::string& statement) {
    const std::string name = StatementName(statement);
    cmd->BeginReading(statement, ArgumentStart(name));
    for (int i = 0; i < 12 && cmd->ReadPos <= static_cast<int32_t>(statement.size()) + 1; ++i) {
      const int32_t at = cmd->ReadPos;  // counts from 1
      if (at >= 1 && at <= static_cast<int32_t>(statement.size()) && statement[static_cast<size_t>(at - 1)] == '\'')
        cmd->ReadText();
      else
        (void)cmd->ReadNumber();
    }
    (void)cmd->Parameters(name);
  });

  for (const CCodePlan plan : {CCodePlan::PlainC, CCodePlan::Arduino})
    for (const ChineseMode mode : {ChineseMode::Gbk, ChineseMode::HexEscape})
      for (const bool singleLine : {false, true}) CheckCCode(text, plan, mode, singleLine);
  return 0;
}
