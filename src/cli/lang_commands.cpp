// catalogue, ccode, format: the statement language from the command line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "lang/c_code.h"
#include "pages/statement_lines.h"

namespace panelcraft::cli {

namespace {

// Maps the catalogue's box-kind numbers to descriptions; any number outside 1 to 5 reads as
// "none".
const char* BoxKindText(int kind) {
  switch (kind) {
    case 1:
      return "rectangle by two corners";
    case 2:
      return "move only";
    case 3:
      return "no area";
    case 4:
      return "width only";
    case 5:
      return "rectangle by corner and size";
  }
  return "none";
}

// GBK text with CR LF line ends for the terminal: UTF-8, one "\n" per line.
std::string ShowLines(std::string_view gbk) { return ReplaceAll(Show(gbk), "\r\n", "\n"); }

int ListCatalogue(Context& c) {
  // Visits every category slot and skips only those with neither a caption nor items. Each
  // category shown prints its number and caption, then its items indented.
  for (int i = 0; i < Tcmd::CategorySlots; ++i) {
    const std::string caption = c.g.Cmd.CategoryCaption(i);
    if (caption.empty() && c.g.Cmd.CategoryCount(i) == 0) continue;
    c.out << i << " " << Show(caption) << "\n";
    for (int k = 0; k < c.g.Cmd.CategoryCount(i); ++k) c.out << "  " << Show(c.g.Cmd.CategoryItem(i, k)) << "\n";
  }
  return 0;
}

int ShowEntry(Context& c, const std::string& typed) {
  const Tcmd& cmd = c.g.Cmd;
  // "Q128" or "BOX(0,0,1,1,1)" name their entry too.
  std::string name = typed;
  // The typed text is tried as an exact entry name first; only when that fails is it parsed as a
  // statement to find its name.
  if (cmd.CategoryOf(name) < 0) name = StatementName(typed);
  const int category = cmd.CategoryOf(name);
  if (category < 0) {
    std::cerr << Fill(Cli::Say("no catalogue entry: %1 (names are case-sensitive)"), {Show(typed)}) << "\n";
    throw Failed();
  }
  c.out << "name: " << Show(name) << "\n"
        << "box kind: " << cmd.BoxKind(name) << " (" << BoxKindText(cmd.BoxKind(name)) << ")\n"
        << "category: " << category << " " << Show(cmd.CategoryCaption(category)) << "\n"
        << "syntax: " << Show(cmd.SyntaxLine(name)) << "\n"
        << "default: " << Show(cmd.DefaultStatement(name)) << "\n"
        << "parameters:";
  const std::vector<CatalogueParameter> parameters = cmd.Parameters(name);
  // With no parameters, " none" finishes the "parameters:" line.
  if (parameters.empty()) c.out << " none";
  c.out << "\n";
  for (const CatalogueParameter& p : parameters)
    c.out << "  " << Show(p.Name) << " (" << Show(p.Kind) << "): " << Show(p.Description) << "\n";
  c.out << "remark: " << Show(cmd.Remark(name)) << "\n";
  return 0;
}

}  // namespace

std::string ReadStatementInput(const std::optional<std::string>& file) {
  std::string bytes;
  // A missing file word and "-" both read all of standard input up to its end.
  if (file && *file != "-") {
    bytes = ReadFileBytes(fs::path(*file));
  } else {
    std::ostringstream all;
    all << std::cin.rdbuf();
    bytes = all.str();
  }
  // UTF-8 when it reads as UTF-8 (plain ASCII does either way), else GBK.
  if (auto gbk = TryUtf8ToGbk(bytes)) return *gbk;
  // Bytes that are not valid UTF-8, or that hold a character without a GBK form, are returned
  // unchanged and taken as GBK.
  return bytes;
}

int CatalogueCommand(Context& c, Args args) {
  const auto name = args.NextIfAny();
  args.Done();
  return name ? ShowEntry(c, ArgToGbk(*name)) : ListCatalogue(c);
}

int CcodeCommand(Context& c, Args args) {
  // Flags and -o are taken out before the optional file word is read, so they may stand before or
  // after it.
  const CCodePlan plan = args.Flag("--arduino") ? CCodePlan::Arduino : CCodePlan::PlainC;
  const ChineseMode mode = args.Flag("--hex") ? ChineseMode::HexEscape : ChineseMode::Gbk;
  const bool single = args.Flag("--single-line");
  const auto output = args.Option("-o");
  const auto file = args.NextIfAny();
  args.Done();
  const std::string code = ConvertToC(ReadStatementInput(file), plan, mode, single);
  // Without -o the code goes to standard output as UTF-8 with "\n" line ends.
  if (output) {
    // The file as the generator window's output: GBK with CR LF.
    WriteFileReplacing(fs::path(*output), code + "\r\n");
  } else {
    c.out << ShowLines(code) << "\n";
  }
  return 0;
}

int FormatCommand(Context& c, Args args) {
  const auto file = args.NextIfAny();
  args.Done();
  // No newline is added after the formatted text, unlike ccode's output to the terminal.
  c.out << ShowLines(FormatStatementLines(ReadStatementInput(file)));
  return 0;
}

}  // namespace panelcraft::cli
