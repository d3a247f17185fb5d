// panelcraft-cli: every core job from the command line, on the workspace of
// the program's home, the way the windows do it.
#include <QCoreApplication>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "app/global.h"
#include "base/home.h"
#include "base/language.h"
#include "cli/cli.h"
#include "i18n/translator.h"

using namespace panelcraft;
using namespace panelcraft::cli;

namespace {

// A command's name, its handler, and the usage text shown by help and with usage errors.
struct Command {
  const char* name;
  int (*run)(Context&, Args);
  const char* usage;
};

// Searched by exact name. Each usage string's continuation lines are indented to line up under the
// text that follows "usage: ".
const Command kCommands[] = {
    {"project", ProjectCommand,
     "project new NAME [--file PATH] | open PATH | save [--as PATH] | close [--save|--discard] | info |\n"
     "          set NAME|BAUD TEXT | export DIR [--sources-only] | import DIR [--file PATH]"},
    {"store", StoreCommand, "store get KEY | put KEY VALUE | list"},
    {"rom", RomCommand, "rom build [--memory 2|4|8|16] [-o FILE] | info FILE [--memory 2|4|8|16]"},
    {"fonts", FontsCommand,
     "fonts faces | summary | gbk16 on|off | generate [--jobs N] |\n"
     "          set SIZE asc|hz FACE [--set all|gb2312|gbk|list] [--fixed] [--chars TEXT]\n"
     "          (SIZE 24|32|48|64; --set and --chars keep the stored value when left out)"},
    {"make-base", MakeBaseCommand, "make-base FILE [--font12 PCF] [--font16 PCF]"},
    {"catalogue", CatalogueCommand, "catalogue [NAME]"},
    {"ccode", CcodeCommand, "ccode [--arduino] [--hex] [--single-line] [-o FILE] [FILE]"},
    {"format", FormatCommand, "format [FILE]"},
    {"pages", PagesCommand,
     "pages list [--all] | show N | store N [--name NAME] [FILE] | import-old PATH-TO-Page1.str [--yes]"},
    {"ports", PortsCommand, "ports"},
    {"connect", ConnectCommand, "connect [--port NAME] [--baud RATE] [--auto] [--delay MS] [--keep-rate]"},
    {"send", SendCommand,
     "send [--port NAME] [--baud RATE] [--auto] [--delay MS] [--keep-rate] [--wait MS] TEXT | --tool NAME\n"
     "          (NAME clear, brightest, touch-calibration, touch-test, touch-info, sd-picture, terminal)"},
    {"linetest", LineTestCommand, "linetest --port NAME --baud RATE"},
    {"upload", UploadCommand,
     "upload [--port NAME] [--baud RATE] [--auto] [--delay MS] [--keep-rate] [--all|--fonts|--pages|--pictures]\n"
     "          [--force]"},
    {"run", RunCommand,
     "run [--rom FILE] [--size WxH] [--report] [-o FILE.png|FILE.ppm] [STATEMENTS...]\n"
     "          (each argument a statement or a statement list; none: the list on standard input)"},
    {"render", RenderCommand, "render N [--size WxH] [-o FILE.png|FILE.ppm]"},
    {"pictures", PicturesCommand, "pictures list | tidy | generate [--jobs N] | move FROM TO   (positions as listed)"},
    {"gifstrip", GifStripCommand, "gifstrip IN.gif [OUT.jpg] [--yes]   (default OUT: temp/pic/NAME.jpg)"},
    {"sd", SdCommand, "sd pictures list|tidy|generate [--jobs N]|move FROM TO | rom [--memory 2|4|8|16 | --port NAME [--baud RATE] | --auto] | status |\n"
           "          card list | card format DEVICE|IMAGE [--yes] | card write DEVICE|IMAGE [--rom] [--yes]"},
    {"ime", ImeCommand, "ime build | defaults [--yes]"},
};

void PrintUsage(std::ostream& out) {
  // The first line stays in English; only the heading and the closing paragraph go through
  // translation.
  out << "usage: panelcraft-cli [--home DIR] [--lang zh|en] COMMAND ...\n\n" << Cli::Say("commands:") << "\n";
  for (const Command& command : kCommands) out << "  " << command.usage << "\n";
  out << "\n"
      << Cli::Say("The home (default $PANELCRAFT_HOME, else $XDG_DATA_HOME/panelcraft) holds the workspace temp/,\n"
                  "default.bin, ser.ini and sd/. Messages are in the interface's language: --lang, else the\n"
                  "setting kept in the home, else the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).")
      << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The serial port runs Qt's event loop on its I/O thread, which needs the
  // application object; it sees none of the command's arguments.
  int qtArgc = 1;
  QCoreApplication application(qtArgc, argv);
  // Every word after the program name; the global options are taken out of this list first.
  std::vector<std::string> words(argv + 1, argv + argc);
  Args global(words);
  std::optional<fs::path> homeOption;
  std::optional<Language> language;
  try {
    // Option scans the whole list, so --home and --lang are taken out wherever they stand, even
    // after the command name, and the command never sees them.
    if (auto home = global.Option("--home")) homeOption = *home;
    if (auto lang = global.Option("--lang")) {
      language = LanguageFromCode(*lang);
      if (!language) throw UsageError(Cli::Say("--lang takes zh or en"));
    }
  } catch (const UsageError& e) {
    // Printed before any translation is installed, so the message stays in English, without the
    // usage text, and the exit code is 2.
    std::cerr << e.what() << "\n";
    return 2;
  }
  // The language first, so that the usage and every message speak it; what
  // scripts parse (names, numbers, statements) is the same in both.
  const fs::path chosenHome = ChooseHome(homeOption);
  (void)i18n::InstallLanguage(application, ChooseLanguage(language, LanguageSetting(chosenHome)));
  // --help and -h may also stand anywhere; either one prints the usage to standard output and
  // exits with 0.
  if (global.Flag("--help") || global.Flag("-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  // The first word left is the command name, so an unknown option placed before the command is
  // taken for a command name.
  auto name = global.NextIfAny();
  const Command* command = nullptr;
  for (const Command& candidate : kCommands)
    if (name && *name == candidate.name) command = &candidate;
  // With no word at all, only the usage is printed; an unknown name is reported first. Both exit
  // with code 2.
  if (!command) {
    if (name) std::cerr << Cli::Say("unknown command: ") << *name << "\n";
    PrintUsage(std::cerr);
    return 2;
  }

  CliMessages messages;
  try {
    const fs::path& home = chosenHome;
    PrepareHome(home);
    // The home is prepared before the global state is built on it.
    Tglobal g(home, messages);
    g.Start();
    Context context{g, messages, std::cout};
    int code = 0;
    // Finish runs whether the command returns or throws; the rethrow lets the handlers below
    // choose the exit code.
    try {
      code = command->run(context, std::move(global));
    } catch (...) {
      g.Finish();
      throw;
    }
    g.Finish();
    return code;
  } catch (const UsageError& e) {
    // command is never null here, because an unknown command already returned with 2.
    std::cerr << e.what() << "\nusage: panelcraft-cli [--home DIR] [--lang zh|en] " << command->usage << "\n";
    return 2;
  } catch (const Failed& e) {
    // A Failed thrown after its reason was already printed carries an empty message, so nothing
    // more is printed.
    if (*e.what()) std::cerr << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Any other exception text is treated as GBK and converted for the terminal.
    std::cerr << Show(e.what()) << "\n";
    return 1;
  }
}
