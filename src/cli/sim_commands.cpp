// run, render: statements and pages drawn on a virtual display of the
// command's own, written as PNG or PPM pictures, with the area each
// statement reports.
#include <iostream>

#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "lang/display_view.h"
#include "sim/image_output.h"

namespace panelcraft::cli {

namespace {

struct Size {
  int width = 320;
  int height = 240;
};

Size ParseSize(const std::string& text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) throw UsageError(Cli::Say("--size wants WxH, such as 480x272"));
  const int w = IntOrZero(text.substr(0, x)), h = IntOrZero(text.substr(x + 1));
  if (w < 1 || h < 1 || w > 4096 || h > 4096) throw UsageError(Cli::Say("--size: width and height are 1 to 4096"));
  return {w, h};
}

// The ROM image from a file (up to 16 MB; the rest stays 0xFF), or built
// from the workspace.
void PrepareRom(Context& c, const std::optional<std::string>& romFile) {
  if (romFile) {
    if (const Status loaded = c.g.Rom.LoadImageFile(fs::path(*romFile)); !loaded) throw Failed(Show(loaded.Message()));
    c.g.Cmd.Display.ReloadFontHeader();
    return;
  }
  const Trom::BuildReport report = c.g.Rom.BuildImage(c.g.BuildInputs());
  for (const std::string& message : report.Messages) c.messages.Show(message);
}

// A display of the given size, drawing out of the context's image and
// taking menu pages from its page list; the context's own interpreter (the
// designer's) is left as it was.
DisplayView MakeView(Context& c, Size size) {
  return DisplayView(
      c.g.Rom, [&c](int n) { return c.g.Pages.PageContent(n); }, size.width, size.height);
}

// Runs one statement; a statement whose menu stopped drawing is reported.
void RunOne(Context& c, Tcmd& cmd, const std::string& statement) {
  cmd.RunStatement(statement);
  if (cmd.ReportStopped)
    c.messages.Show(statement + ": the menu stopped drawing: its pages ran more than one statement may");
}

void Finish(Context& c, const Surface& surface, const std::optional<std::string>& output) {
  if (!output) return;
  const Status written = WriteSurfacePicture(fs::path(*output), surface);
  if (!written) {
    c.messages.Show(written.Message());
    throw Failed();
  }
  c.out << "wrote " << *output << "\n";
}

}  // namespace

int RunCommand(Context& c, Args args) {
  const auto romFile = args.Option("--rom");
  const auto sizeText = args.Option("--size");
  const bool report = args.Flag("--report");
  const auto output = args.Option("-o");
  std::vector<std::string> statements;
  while (auto word = args.NextIfAny()) {
    if (word->rfind("--", 0) == 0) throw UsageError(Cli::Say("unknown option ") + *word);
    statements.push_back(ArgToGbk(*word));
  }
  // Without statement arguments the statement list comes from standard input.
  if (statements.empty()) statements.push_back(ReadStatementInput(std::nullopt));
  const Size size = sizeText ? ParseSize(*sizeText) : Size{};
  PrepareRom(c, romFile);
  DisplayView view = MakeView(c, size);
  Tcmd& cmd = view.Cmd;
  auto runOne = [&](const std::string& statement) {
    RunOne(c, cmd, statement);
    if (report)
      c.out << Show(statement) << " " << cmd.ReportLeft << " " << cmd.ReportTop << " " << cmd.ReportRight << " "
            << cmd.ReportBottom << "\n";
  };
  // Each argument is a statement list whose last ";" may be left out, so a
  // single statement runs as it is typed.
  for (const std::string& argument : statements) SplitStatementList(argument + ";", runOne);
  Finish(c, view.Screen, output);
  return 0;
}

int RenderCommand(Context& c, Args args) {
  const int n = IntOrZero(args.Next("N"));
  const auto sizeText = args.Option("--size");
  const auto output = args.Option("-o");
  args.Done();
  if (n < 1 || n > PageList::PageCount) throw UsageError(Cli::Say("N is a page number 1 to 128"));
  Size size;
  if (c.g.Rom.ScreenWidth > 0 && c.g.Rom.ScreenHeight > 0) size = {c.g.Rom.ScreenWidth, c.g.Rom.ScreenHeight};
  if (sizeText) size = ParseSize(*sizeText);
  PrepareRom(c, std::nullopt);
  DisplayView view = MakeView(c, size);
  SplitStatementList(c.g.Pages.PageContent(n), [&](const std::string& s) { RunOne(c, view.Cmd, s); });
  Finish(c, view.Screen, output);
  return 0;
}

}  // namespace panelcraft::cli
