// fonts faces|set|gbk16|summary|generate: the font settings window and the
// generation run; make-base: the built-in base data file.
#include <unistd.h>

#include <iostream>

#include "app/data_jobs.h"
#include "base/files.h"
#include "base/job.h"
#include "base/text.h"
#include "cli/cli.h"
#include "fonts/base_data.h"
#include "fonts/font_engine.h"
#include "fonts/font_run.h"
#include "fonts/font_settings.h"
#include "base/msg.h"

namespace panelcraft::cli {

namespace {

// Only the four sizes are accepted. Anything else, unreadable text included, is a usage error
// naming SIZE.
int32_t SizeArg(const std::string& text) { return IntChoice(text, "SIZE", {24, 32, 48, 64}); }

int Faces(Context& c, Args& args) {
  args.Done();
  const Result<std::vector<std::string>> faces = InstalledFaceNames();
  if (!faces) {
    // A failure to list the installed faces is shown through the message sink, and the command
    // then ends with exit code 1.
    c.messages.Show(faces.Message());
    throw Failed();
  }
  for (const std::string& name : *faces) c.out << Show(name) << "\n";
  return 0;
}

int FontsSet(Context& c, Args& args) {
  // All words and options are read before the project check, so usage errors come first. The face
  // is converted to GBK because store values are GBK.
  const int32_t size = SizeArg(args.Next("SIZE"));
  const std::string kind = args.Next("asc|hz");
  const std::string face = ArgToGbk(args.Next("FACE"));
  const auto set = args.Option("--set");
  const auto chars = args.Option("--chars");
  const bool fixed = args.Flag("--fixed");
  args.Done();
  RequireProject(c);
  if (kind == "hz") {
    if (fixed) throw UsageError(Cli::Say("--fixed is for asc"));
    ChineseFontDialog dialog;
    // The dialog starts from the stored settings for this size and only the values given on the
    // command line override them, so leaving out --set or --chars keeps what is stored.
    dialog.Load(c.g.Store, size);
    dialog.Face = face;
    if (set) {
      // list, gb2312 and gbk become choices 0, 1 and 2.
      if (*set == "list") dialog.Choice = 0;
      else if (*set == "gb2312") dialog.Choice = 1;
      else if (*set == "gbk") dialog.Choice = 2;
      else throw UsageError(Cli::Say("--set for hz is gb2312, gbk or list"));
    }
    if (chars) dialog.List = ArgToGbk(*chars);
    if (const Status confirmed = dialog.Confirm(c.g.Store); !confirmed) {
      c.messages.Show(confirmed.Message());
      throw Failed();
    }
  } else if (kind == "asc") {
    AsciiFontDialog dialog;
    dialog.Load(c.g.Store, size);
    dialog.Face = face;
    // Unlike --set and --chars, the fixed-width setting is always written: leaving out --fixed
    // stores 0.
    dialog.FixedWidth = fixed ? 1 : 0;
    if (set) {
      // all becomes set 0 and list becomes set 1.
      if (*set == "all") dialog.Set = 0;
      else if (*set == "list") dialog.Set = 1;
      else throw UsageError(Cli::Say("--set for asc is all or list"));
    }
    if (chars) dialog.List = ArgToGbk(*chars);
    dialog.Confirm(c.g.Store);
  } else {
    throw UsageError(Cli::Say("asc or hz expected, not ") + kind);
  }
  return 0;
}

int Gbk16(Context& c, Args& args) {
  // The word is read before Done but checked after it, so leftover words are reported before a bad
  // state word.
  const std::string state = args.Next("on|off");
  args.Done();
  if (state != "on" && state != "off") throw UsageError(Cli::Say("gbk16 takes on or off"));
  RequireProject(c);
  SetGbk16(c.g.Store, state == "on");
  return 0;
}

int Summary(Context& c, Args& args) {
  args.Done();
  RequireProject(c);
  // For each small size this prints the ASCII line and the Chinese line from the refreshed
  // summary, then the gbk16 state and whether generation is enabled.
  const FontSummary summary = RefreshSummary(c.g.Store);
  for (size_t i = 0; i < kSmallFontSizes.size(); ++i) {
    const std::string n = std::to_string(kSmallFontSizes[i]);
    c.out << "zt" << n << "asc  " << Show(summary.Ascii[i]) << "\n";
    c.out << "zt" << n << "hz   " << Show(summary.Chinese[i]) << "\n";
  }
  c.out << "gbk16      " << (summary.Gbk16Checked ? "on" : "off") << "\n";
  c.out << "generate   " << (summary.GenerateEnabled ? "enabled" : "disabled") << "\n";
  return 0;
}

// The three steps of the run in a row. Log lines go to standard output, the
// progress bar to standard error; the bar is cleared before the run's
// messages are shown, so each of them stands on a line of its own.
int Generate(Context& c, Args& args) {
  const int32_t workers = JobsOption(args);
  args.Done();
  RequireProject(c);
  std::optional<FontRunInput> input = PrepareFontRun(c.g);
  // An empty preparation ends the command with exit code 1 and prints no further text here.
  if (!input) throw Failed();
  // When --jobs is left out, JobsOption's 0 is passed on as the worker count.
  input->Workers = workers;
  ProgressBar bar;
  // last holds the latest percentage, so a log line can clear the bar, print itself and redraw the
  // bar where it was.
  int last = 0;
  JobSink sink;
  sink.OnLog([&](const std::string& line) {
    bar.Clear();
    c.out << cli::Show(line) << std::endl;
    bar.Show(last);
  });
  sink.OnProgress([&](int64_t done, int64_t total) {
    last = Percent(done, total);
    bar.Show(last);
  });
  const StopFlag stop{false};
  c.out << cli::Show(Msg::tr("生成日志:")) << "\n\n";
  const FontRunReport report = RunFontJob(*input, sink, stop);
  bar.Clear();
  // The report is applied to the project even when the run failed; the exit code then shows the
  // outcome.
  ApplyFontRun(c.g, report);
  return report.Ok() ? 0 : 1;
}

}  // namespace

// The first word chooses the subcommand, and the handler reads the rest of the words.
int FontsCommand(Context& c, Args args) {
  const std::string verb = args.Next("fonts command");
  if (verb == "faces") return Faces(c, args);
  if (verb == "set") return FontsSet(c, args);
  if (verb == "gbk16") return Gbk16(c, args);
  if (verb == "summary") return Summary(c, args);
  if (verb == "generate") return Generate(c, args);
  throw UsageError(Cli::Say("unknown fonts command: ") + verb);
}

int MakeBaseCommand(Context& c, Args args) {
  const std::string file = args.Next("FILE");
  const auto font12 = args.Option("--font12");
  const auto font16 = args.Option("--font16");
  args.Done();
  // A path given on the command line wins. Otherwise FindBitmapSongStrike supplies one, and an
  // empty path means none was found.
  const fs::path strike12 = font12 ? fs::path(*font12) : FindBitmapSongStrike(12);
  const fs::path strike16 = font16 ? fs::path(*font16) : FindBitmapSongStrike(16);
  // The first missing size stops the command; the message uses %1 twice, so both places show that
  // size.
  for (auto [path, size] : {std::pair{strike12, 12}, {strike16, 16}})
    if (path.empty()) {
      std::cerr << Fill(Cli::Say("no %1-pixel WenQuanYi Bitmap Song strike installed (package xfonts-wqy); name a bitmap "
                                 "font with --font%1"),
                        {std::to_string(size)})
                << "\n";
      throw Failed();
    }
  const Result<std::string> data = MakeBaseData(strike12, strike16);
  // When building the data fails, its outcome takes the place of the write status, so both
  // failures are reported the same way.
  const Status written = data ? SaveFileReplacing(fs::path(file), *data) : data.Outcome();
  if (!written) {
    c.messages.Show(written.Message());
    throw Failed();
  }
  c.out << "wrote " << file << " (12-dot font from " << strike12.string() << ", 16-dot and 8x16 ASCII from "
        << strike16.string() << ")\n";
  return 0;
}

}  // namespace panelcraft::cli
