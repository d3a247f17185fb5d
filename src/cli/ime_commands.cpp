// ime build|defaults: the input-method table from the workspace's key layout
// and code table texts ("temp/srf.ini", "temp/srf.mb", or the built-in ones).
#include <iostream>

#include "base/files.h"
#include "base/text.h"
#include "cli/cli.h"
#include "ime/pymb.h"
#include "base/msg.h"

namespace panelcraft::cli {

// build prints the error-statement heading and every error line before it checks the outcome, so
// the bad statements are listed even when the table cannot be made.
int ImeCommand(Context& c, Args args) {
  const std::string verb = args.Next("ime command");
  if (verb == "build") {
    args.Done();
    const Result<ImeTexts> texts = LoadImeTexts(c.g.Workspace());
    if (!texts) {
      c.messages.Show(texts.Message());
      throw Failed();
    }
    ImeTableBuilder builder;
    const ImeTable table = BuildImeTableFile(builder, c.g.Workspace(), *texts);
    c.out << Show(Msg::tr("错误语句：")) << "\n";
    for (const std::string& line : table.ErrorLines) c.out << Show(line) << "\n";
    if (!table.Outcome) {
      c.messages.Show(table.Outcome.Message());
      throw Failed();
    }
    c.out << "pymb.bin: " << table.Bytes.size() << " bytes\n";
    return 0;
  }
  if (verb == "defaults") {
    const bool yes = args.Flag("--yes");
    args.Done();
    const fs::path ws = c.g.Workspace();
    // Without --yes, either file already existing (any size other than -1, so an empty file
    // counts) stops the command before anything is written.
    if (!yes && (FileSizeOrMinusOne(ws / "srf.ini") >= 0 || FileSizeOrMinusOne(ws / "srf.mb") >= 0))
      throw UsageError(Cli::Say("srf.ini or srf.mb exists; --yes replaces them"));
    // Writes the built-in key layout and code table as a pair, replacing both texts at once.
    if (const Status saved = SaveImeTexts(ws, ImeTexts{DefaultKeyLayoutText(), BuiltInCodeTable()}); !saved) {
      c.messages.Show(saved.Message());
      throw Failed();
    }
    c.out << "wrote srf.ini and srf.mb\n";
    return 0;
  }
  throw UsageError(Cli::Say("unknown ime command: ") + verb);
}

}  // namespace panelcraft::cli
