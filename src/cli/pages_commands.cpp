// pages list|show|store|import-old: the page console from the command line.
#include <iostream>

#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "app/console.h"
#include "pages/page_console.h"
#include "pages/statement_lines.h"

namespace panelcraft::cli {

namespace {

// Any text that yields a number below 1 or above PageList::PageCount is a usage error that quotes
// the typed text; the accepted number stays 1-based.
int PageNumber(const std::string& text) {
  const int n = IntOrZero(text);
  if (n < 1 || n > PageList::PageCount) throw UsageError(Cli::Say("page number 1..128 expected: ") + text);
  return n;
}

// Line ends as the console's editor keeps them: CR LF.
std::string WithCrLf(std::string_view text) { return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n"); }

// Without --all, a page is skipped only when both its content and its name are empty, so a named
// page with no statements is still listed. The byte count is taken after WithoutLineBreaks, so
// line ends do not count.
int List(Context& c, PageConsole&, Args& args) {
  const bool all = args.Flag("--all");
  args.Done();
  for (int n = 1; n <= PageList::PageCount; ++n) {
    const std::string content = c.g.Pages.PageContent(n);
    if (!all && content.empty() && c.g.Pages.PageName(n).empty()) continue;
    c.out << Show(c.g.Pages.PageCaption(n)) << " (" << WithoutLineBreaks(content).size() << " bytes)\n";
  }
  return 0;
}

// The byte count is set against PageByteLimit for the project's current BaudIndex. The content is
// printed with CR LF turned back into plain LF for the terminal.
int ShowPage(Context& c, PageConsole&, Args& args) {
  const int n = PageNumber(args.Next("N"));
  args.Done();
  c.out << "page " << n << "\nname: " << Show(c.g.Pages.PageName(n))
        << "\nbytes: " << WithoutLineBreaks(c.g.Pages.PageContent(n)).size() << " of "
        << PageByteLimit(n, c.g.BaudIndex) << "\n"
        << ReplaceAll(Show(c.g.Pages.PageContent(n)), "\r\n", "\n") << "\n";
  return 0;
}

// All arguments are read and Done is checked before RequireProject, so a usage error is reported
// even when no project is open.
int StorePage(Context& c, PageConsole& console, Args& args) {
  const int n = PageNumber(args.Next("N"));
  const auto name = args.Option("--name");
  const auto file = args.NextIfAny();
  args.Done();
  RequireProject(c);
  // ChoosePage takes a 0-based index, so page 1 becomes 0.
  console.ChoosePage(n - 1);
  // Without --name, NameField is not touched.
  if (name) console.NameField = ArgToGbk(*name);
  // WithCrLf first folds CR LF to LF and then expands every LF, so mixed input comes out uniform
  // without doubled CRs: "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
  console.EditorText = WithCrLf(ReadStatementInput(file));
  const Status stored = console.StorePage();
  c.messages.ShowOutcome(stored);
  // The outcome has already been shown, so Failed carries no text of its own.
  if (!stored) throw Failed();
  c.out << "stored page " << n << " (" << WithoutLineBreaks(console.EditorText).size() << " bytes)\n";
  return 0;
}

// The file is checked before the question is asked, so a wrong path fails without a prompt. A
// cancel returns 1 instead of throwing. A report that is not Ok also returns 1, even after it has
// listed some imported pages.
int ImportOld(Context& c, PageConsole& console, Args& args) {
  if (args.Flag("--yes")) c.messages.Answer = true;
  const std::string path = args.Next("PATH-TO-Page1.str");
  args.Done();
  RequireProject(c);
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(path), ec)) {
    std::cerr << Cli::Say("no such file: ") << path << "\n";
    throw Failed();
  }
  if (!c.messages.Ask(PageConsole::ImportQuestion())) {
    std::cerr << Cli::Say("import cancelled") << "\n";
    return 1;
  }
  const PageConsole::ImportReport report = console.ImportOldPages(fs::path(path));
  c.messages.ShowAll(report.Messages);
  c.out << "imported pages:";
  for (const int n : report.Imported) c.out << " " << n;
  c.out << (report.Imported.empty() ? " none\n" : "\n");
  return report.Ok() ? 0 : 1;
}

}  // namespace

// The console is built and FormShow runs before the verb is checked, so this also happens for an
// unknown verb. list and show read c.g.Pages directly and never use the console.
int PagesCommand(Context& c, Args args) {
  const std::string verb = args.Next("pages command");
  PageConsole console(ConsoleHost(c.g));
  console.FormShow();
  if (verb == "list") return List(c, console, args);
  if (verb == "show") return ShowPage(c, console, args);
  if (verb == "store") return StorePage(c, console, args);
  if (verb == "import-old") return ImportOld(c, console, args);
  throw UsageError(Cli::Say("unknown pages command: ") + verb);
}

}  // namespace panelcraft::cli
