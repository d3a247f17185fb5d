// pictures list|tidy|generate|move: the picture window on "temp/pic";
// gifstrip: the GIF strip tool. The list order lives only until the next
// refresh, so "move" makes it last by tidying the file names.
#include <iostream>

#include "app/data_jobs.h"
#include "base/files.h"
#include "base/job.h"
#include "base/text.h"
#include "cli/cli.h"
#include "pictures/gif_strip.h"
#include "pictures/picture_library.h"

namespace panelcraft::cli {

namespace {

// Each line shows the 1-based list position, the picture number and the hint. Width and height
// come from the tile's slot in Store.FullPictures, and a negative Slot means there is no loaded
// picture to measure.
void PrintTiles(Context& c, const PictureLibrary& library) {
  for (size_t p = 0; p < library.Tiles.size(); ++p) {
    const PictureTile& tile = library.Tiles[p];
    c.out << (p + 1) << "  " << library.PictureNumber(p) << "  " << Show(tile.Hint);
    if (tile.Slot >= 0) {
      const LoadedPicture& picture = *library.Store.FullPictures[static_cast<size_t>(tile.Slot)];
      c.out << "  " << picture.Width << "x" << picture.Height;
    } else {
      c.out << "  (not readable)";
    }
    c.out << "\n";
  }
}

// Turns a 1-based position into a 0-based index: with 5 tiles, "3" gives 2, while "0", "6" or text
// that is not a number is a usage error naming the range.
size_t PositionArg(const std::string& text, const PictureLibrary& library) {
  const int32_t position = IntOrZero(text);
  if (position < 1 || static_cast<size_t>(position) > library.Tiles.size())
    throw UsageError(Fill(Cli::Say("position %1 is not in the list (1 to %2)"), {text, std::to_string(library.Tiles.size())}));
  return static_cast<size_t>(position - 1);
}

// Shows a report's messages; a failed operation ends the command.
void ShowReport(Context& c, const PictureReport& report) {
  for (const std::string& message : report.Messages) c.messages.Show(message);
  if (!report.Ok()) throw Failed();
}

// Generation in its three steps, one after the other.
void Generate(Context& c, const PictureLibrary& library, int32_t workers) {
  // The job is prepared from the list as it stands after the refresh. The worker count is set
  // afterwards, overriding whatever the job came with.
  PictureDataJob job = library.PrepareGeneration();
  job.Workers = workers;
  JobSink sink;
  ProgressBar bar;
  // Each progress call redraws the bar. The bar is cleared before ShowReport, so messages do not
  // land on the bar's line.
  sink.OnProgress([&](int64_t done, int64_t total) { bar.Show(Percent(done, total)); });
  // Nothing here ever sets the stop flag, so the job runs until it finishes or fails.
  const StopFlag stop{false};
  const PictureDataReport report = GeneratePictureData(job, sink, stop);
  bar.Clear();
  ShowReport(c, report);
  c.out << "pictures: " << library.Tiles.size() << ", data: " << report.DataBytes << " bytes\n";
}

}  // namespace

// Used for both the project's picture folder and the SD library. The worker option is read only
// for generate, before Done, so the other verbs reject it as an unexpected argument. Every verb
// starts from a fresh RefreshList. tidy prints the renamed list, and generate prints a summary
// instead of the tiles.
int PictureLibraryCommand(Context& c, PictureLibrary& library, Args& args) {
  const std::string verb = args.Next("list|tidy|generate|move");
  if (verb == "list" || verb == "tidy" || verb == "generate") {
    const int32_t workers = verb == "generate" ? JobsOption(args) : 0;
    args.Done();
    ShowReport(c, library.RefreshList());
    if (verb == "tidy") ShowReport(c, library.TidyFileNames());
    if (verb == "generate") {
      Generate(c, library, workers);
      return 0;
    }
    PrintTiles(c, library);
    return 0;
  }
  if (verb == "move") {
    const std::string from = args.Next("FROM"), to = args.Next("TO");
    args.Done();
    // Positions are checked against this refreshed list, not any earlier listing.
    ShowReport(c, library.RefreshList());
    // Both positions are validated before anything moves; "move 1 3" takes the first tile to index
    // 2.
    library.MoveTile(PositionArg(from, library), PositionArg(to, library));
    ShowReport(c, library.TidyFileNames());
    PrintTiles(c, library);
    return 0;
  }
  throw UsageError(Cli::Say("unknown pictures command: ") + verb);
}

int PicturesCommand(Context& c, Args args) {
  // The library works on the project's PicFolder inside the current workspace.
  PictureLibrary library(PictureLibraryKind::Project, c.g.PicFolder(), c.g.Workspace());
  return PictureLibraryCommand(c, library, args);
}

// --yes is applied only after all arguments have parsed. Both paths go through ArgToGbk before
// becoming paths. Without OUT, the target comes from GifStripTarget. A refusal returns 1 with
// nothing made, while a failure to make or save throws with its message.
int GifStripCommand(Context& c, Args args) {
  const bool yes = args.Flag("--yes");
  const std::string in = args.Next("IN.gif");
  const auto out = args.NextIfAny();
  args.Done();
  if (yes) c.messages.Answer = true;
  const fs::path gifFile = PathFromText(ArgToGbk(in));
  const fs::path target = out ? PathFromText(ArgToGbk(*out)) : GifStripTarget(c.g, gifFile);
  // The question comes before the work, as the window asks it before saving.
  if (!GifStripMayBeSaved(c.g, target)) {
    c.out << "not saved\n";
    return 1;
  }
  const Result<GifStripPicture> made = MakeGifStripFile(gifFile);
  if (!made) throw Failed(Show(made.Message()));
  if (const Status saved = SaveGifStrip(target, made->Jpeg); !saved) throw Failed(Show(saved.Message()));
  c.out << Show(TextFromPath(target)) << ": " << made->Frames << " frames, " << made->Strip.Width << "x"
        << made->Strip.Height << "\n";
  return 0;
}

}  // namespace panelcraft::cli
