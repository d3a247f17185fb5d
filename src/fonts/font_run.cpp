#include "fonts/font_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "base/files.h"
#include "base/ordered_work.h"
#include "base/text.h"
#include "fonts/drawing_surface.h"
#include "fonts/font_settings.h"
#include "fonts/makefont.h"
#include "store/hash_table.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

std::string ListOf(const THashTable& store, const std::string& key) {
  return ReplaceAll(store.Value(key), "\r\n", "");
}

// Files written beside their final names and put in place at the end. The
// files of one group (the two small-font files) are put in place together or
// not at all; whatever is not put in place is deleted.
class StagedFiles {
 public:
  explicit StagedFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~StagedFiles() { Discard(); }
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Writes one group; on failure nothing of it stays.
  Status Stage(std::initializer_list<std::pair<const char*, std::string_view>> files) {
    ++group_;
    for (const auto& [name, bytes] : files) {
      Staged staged{name, TemporarySibling(folder_ / name), group_};
      if (Status written = SaveFileReplacing(staged.Temporary, bytes); !written) {
        DiscardGroup(group_);
        return written;
      }
      staged_.push_back(std::move(staged));
    }
    return Status::Success();
  }

  // Renames the staged files over their final names in order; after a file
  // that cannot be put in place, the rest of its group is not put in place
  // either. Returns the first failure.
  Status Commit(std::vector<std::string>& written) {
    Status outcome;
    int failedGroup = 0;
    for (const Staged& staged : staged_) {
      std::error_code ec;
      if (staged.Group != failedGroup) std::filesystem::rename(staged.Temporary, folder_ / staged.Name, ec);
      if (staged.Group == failedGroup || ec) {
        std::filesystem::remove(staged.Temporary, ec);
        if (staged.Group != failedGroup && outcome.Ok())
          outcome = Status::Failure(FileErrorText("cannot write", folder_ / staged.Name, ec.message()));
        failedGroup = staged.Group;
        continue;
      }
      written.push_back(staged.Name);
    }
    staged_.clear();
    return outcome;
  }

  void Discard() { DiscardGroup(0); }

 private:
  struct Staged {
    std::string Name;
    std::filesystem::path Temporary;
    int Group = 0;
  };
  // Deletes the staged files of a group (0: of every group).
  void DiscardGroup(int group) {
    std::erase_if(staged_, [group](const Staged& staged) {
      if (group != 0 && staged.Group != group) return false;
      std::error_code ec;
      std::filesystem::remove(staged.Temporary, ec);
      return true;
    });
  }

  std::filesystem::path folder_;
  std::vector<Staged> staged_;
  int group_ = 0;
};

class Run {
 public:
  Run(const FontRunInput& input, JobSink& sink, const StopFlag& stop)
      : in_(input), sink_(sink), stop_(stop), f_(input.MiniDataBase, input.MiniDataEnd, surface_),
        staged_(input.Workspace) {
    f_.Workspace = input.Workspace;
    f_.Workers = WorkerCountOrDefault(input.Workers);
  }

  FontRunReport Whole();

 private:
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
  void Log(const std::string& line) { sink_.Log(line); }
  void Progress(int percent) { sink_.Progress(percent, 100); }
  // Logs what the rasterizer reported (kept for the user) and noted.
  void LogReports() {
    for (const std::string& report : f_.Reports) {
      Log(report);
      reported_.push_back(report);
    }
    f_.Reports.clear();
    for (const std::string& note : f_.Notes) Log(note);
    f_.Notes.clear();
  }
  void LogFit(bool ascii) {
    LogReports();
    Log(Msg::tr("使用字体:") + f_.FontFace);
    if (ascii)
      Log(Msg::tr("自动使用参数: 宽:") + std::to_string(f_.FontWidth) + Msg::tr(" 高:") + std::to_string(f_.FontHeight) +
          Msg::tr(" X偏:") + std::to_string(f_.OffsetX) + Msg::tr(" Y偏:") + std::to_string(f_.OffsetY));
    else
      Log(Msg::tr("自动使用参数: 大小:") + std::to_string(f_.FontHeight) + Msg::tr(" X偏:") + std::to_string(f_.OffsetX) +
          Msg::tr(" Y偏:") + std::to_string(f_.OffsetY));
  }
  // `fit`: the part's fitting, done on a worker; none: fitted here.
  Status RunAscii(const FontRunInput::AsciiSize& size, const Tmakefont::Fit* fit = nullptr);
  Status RunSmallChinese(const FontRunInput::ChineseSize& size, const Tmakefont::Fit* fit = nullptr);
  Status SmallFonts();
  Status SmallFontsOnWorkers();
  Status RunFullChinese(const FontRunInput::ChineseSize& size);
  Status RunFull(int32_t n, const std::string& face, int32_t choice, const std::string& list,
                 const std::string& outputName);
  Status Parts();
  void DrawFirstFullFontAhead();
  FontRunReport Finish(Status outcome);

  // The fitting of the full font whose rows are drawn ahead.
  struct FittedAhead {
    int32_t DotSize = 0;
    std::string Face;
    Tmakefont::Fit Fit;
  };
  std::optional<FittedAhead> fittedAhead_;

  const FontRunInput& in_;
  JobSink& sink_;
  const StopFlag& stop_;
  DrawingSurface surface_;
  Tmakefont f_;
  StagedFiles staged_;
  std::vector<std::string> reported_;
};

Status Run::RunAscii(const FontRunInput::AsciiSize& size, const Tmakefont::Fit* fit) {
  const int32_t n = size.DotSize;
  f_.IndexPos = Trom::MiniIndexTable(n);
  Log(Msg::tr("开始生成") + std::to_string(n) + Msg::tr("点阵的asc字符"));
  f_.DotSize = n;
  f_.FontFace = size.Face;
  f_.GlyphMode = size.GlyphMode;
  if (Status fitted = fit ? f_.UseFit(*fit) : f_.FitAsciiFont(); !fitted) return fitted;
  LogFit(true);
  f_.CharSetChoice = size.Set;
  f_.CharList = size.List;
  if (Status made = f_.Generate({}, &stop_); !made) return made;
  if (StopRequested()) return Status::Success();
  f_.OutputName = "asc" + std::to_string(n);
  LogReports();
  Log(Msg::tr("生成完成"));
  return Status::Success();
}

Status Run::RunSmallChinese(const FontRunInput::ChineseSize& size, const Tmakefont::Fit* fit) {
  if (size.Choice != 0) return Status::Success();
  const int32_t n = size.DotSize;
  Log(Msg::tr("开始生成") + std::to_string(n) + Msg::tr("点阵的汉字"));
  f_.DotSize = n;
  f_.FontFace = size.Face;
  f_.GlyphMode = 2;
  if (Status fitted = fit ? f_.UseFit(*fit) : f_.FitChineseFont(); !fitted) return fitted;
  LogFit(false);
  f_.CharSetChoice = 2;
  f_.CharList = size.List;
  if (Status made = f_.Generate({}, &stop_); !made) return made;
  if (StopRequested()) return Status::Success();
  f_.OutputName = "hz" + std::to_string(n);
  LogReports();
  Log(Msg::tr("生成完成"));
  return Status::Success();
}

Status Run::RunFull(int32_t n, const std::string& face, int32_t choice, const std::string& list,
                    const std::string& outputName) {
  f_.Reset();
  Log(Msg::tr("开始生成") + std::to_string(n) + Msg::tr("点阵的汉字"));
  f_.DotSize = n;
  f_.FontFace = face;
  f_.GlyphMode = 2;
  const bool ahead = fittedAhead_ && fittedAhead_->DotSize == n && fittedAhead_->Face == face;
  const Status fitted = ahead ? f_.UseFit(fittedAhead_->Fit) : f_.FitChineseFont();
  fittedAhead_.reset();
  if (!fitted) return fitted;
  LogFit(false);
  f_.CharSetChoice = choice;
  f_.CharList = list;
  if (Status made = f_.Generate([this](int percent) { Progress(percent); }, &stop_); !made) return made;
  if (StopRequested()) return Status::Success();
  f_.OutputName = outputName;
  const std::string file = outputName + ".sbin";
  if (Status staged = staged_.Stage({{file.c_str(), f_.FullFontBytes()}}); !staged) return staged;
  LogReports();
  Log(Msg::tr("生成完成"));
  return Status::Success();
}

// A full font that cannot be made is skipped with its message; the rest of
// the run goes on.
Status Run::RunFullChinese(const FontRunInput::ChineseSize& size) {
  if (size.Choice == 0) return Status::Success();
  const int32_t choice = size.Choice + 2;
  if (auto refusal = Tmakefont::FullFontRefusal(size.DotSize, choice)) {
    Log(*refusal);
    reported_.push_back(*refusal);
    return Status::Success();
  }
  return RunFull(size.DotSize, size.Face, choice, size.List, "hz" + std::to_string(size.DotSize));
}

// The rows of the first full font of the run are drawn on the workers while
// the small fonts are made on this thread; RunFull stores them in turn, with
// the fitting done here (logged there).
void Run::DrawFirstFullFontAhead() {
  if (f_.Workers <= 1) return;
  int32_t n = 16, choice = 4;
  std::string face = Gbk("宋体");
  if (!in_.Gbk16) {
    const auto first = std::find_if(in_.Chinese.begin(), in_.Chinese.end(), [](const FontRunInput::ChineseSize& size) {
      return size.Choice != 0 && !Tmakefont::FullFontRefusal(size.DotSize, size.Choice + 2);
    });
    if (first == in_.Chinese.end()) return;
    n = first->DotSize;
    choice = first->Choice + 2;
    face = first->Face;
  }
  f_.DotSize = n;
  f_.FontFace = face;
  f_.GlyphMode = 2;
  Tmakefont::Fit fit = f_.FitAlone(false);
  if (!fit.Outcome) return;  // RunFull meets and reports it
  f_.CharSetChoice = choice;
  f_.RowsDrawnAhead = f_.DrawRowsAhead(&stop_);
  fittedAhead_ = FittedAhead{n, face, std::move(fit)};
}

namespace {
constexpr int kSmallFontStartPercent[] = {0, 100, 0, 100};
}  // namespace

// The ASCII and small Chinese font of each size in turn.
Status Run::SmallFonts() {
  if (f_.Workers > 1) return SmallFontsOnWorkers();
  for (size_t i = 0; i < in_.Ascii.size(); ++i) {
    if (StopRequested()) return Status::Success();
    Progress(kSmallFontStartPercent[i]);
    if (Status made = RunAscii(in_.Ascii[i]); !made) return made;
    if (StopRequested()) return Status::Success();
    if (Status made = RunSmallChinese(in_.Chinese[i]); !made) return made;
  }
  return Status::Success();
}

// The same, with the fitting of every part (most of a small font's drawing)
// done on the workers ahead of the part; the glyphs are then drawn and laid
// out here in order, where each part's data follow the data before them.
Status Run::SmallFontsOnWorkers() {
  struct Fitter {
    DrawingSurface Surface;
    Tmakefont F{Tmakefont::FittingOnly{}, Surface};
  };
  using Work = OrderedWork<std::optional<Tmakefont::Fit>>;
  const size_t parts = 2 * in_.Ascii.size();  // ASCII then Chinese of each size
  Status outcome;
  Work::Run(
      parts, {f_.Workers, parts, &stop_},
      [this]() -> Work::Compute {
        auto fitter = std::make_shared<Fitter>();
        return [this, fitter](size_t part) -> std::optional<Tmakefont::Fit> {
          Tmakefont& f = fitter->F;
          if (part % 2 == 0) {
            const FontRunInput::AsciiSize& size = in_.Ascii[part / 2];
            f.DotSize = size.DotSize;
            f.FontFace = size.Face;
            f.GlyphMode = size.GlyphMode;
            return f.FitAlone(true);
          }
          const FontRunInput::ChineseSize& size = in_.Chinese[part / 2];
          if (size.Choice != 0) return std::nullopt;
          f.DotSize = size.DotSize;
          f.FontFace = size.Face;
          f.GlyphMode = 2;
          return f.FitAlone(false);
        };
      },
      [&](size_t part, std::optional<Tmakefont::Fit>&& fit) {
        const size_t i = part / 2;
        Status made;
        if (part % 2 == 0) {
          Progress(kSmallFontStartPercent[i]);
          made = RunAscii(in_.Ascii[i], &*fit);
        } else if (fit) {
          made = RunSmallChinese(in_.Chinese[i], &*fit);
        }
        if (made) return true;
        outcome = made;
        return false;
      });
  return outcome;
}

Status Run::Parts() {
  DrawFirstFullFontAhead();
  f_.Reset();
  f_.DataPos = f_.MiniDataBase;
  if (Status made = SmallFonts(); !made) return made;
  if (StopRequested()) return Status::Success();
  Progress(0);
  if (Status staged = staged_.Stage({{"mini.sbin", f_.MiniDataBytes()}, {"mini.idx", f_.MiniIndexBytes()}}); !staged)
    return staged;
  Progress(100);
  if (in_.Gbk16) {
    if (StopRequested()) return Status::Success();
    // The display's own 16-dot font is a Song face, whatever the settings say.
    if (Status made = RunFull(16, Gbk("宋体"), 4, in_.Gbk16List, "hz16"); !made) return made;
  }
  for (const FontRunInput::ChineseSize& size : in_.Chinese) {
    if (StopRequested()) return Status::Success();
    if (Status made = RunFullChinese(size); !made) return made;
    Progress(100);
  }
  return Status::Success();
}

FontRunReport Run::Finish(Status outcome) {
  FontRunReport report;
  if (outcome.Ok() && StopRequested()) {
    staged_.Discard();
    report.Stop(Msg::tr("点阵生成已停止，原有的点阵文件没有改变"));
    Log(report.Reason);
    report.Messages.push_back(report.Reason);
    return report;
  }
  // The files finished before a failure stay, as the files written before it.
  Status committed = staged_.Commit(report.Written);
  if (outcome.Ok()) outcome = committed;
  report.Messages = reported_;
  if (!outcome) {
    report.Fail(outcome.Message());
    Log(report.Reason);
    report.Messages.push_back(report.Reason);
  } else {
    report.Messages.push_back(Msg::tr("汉字点阵生成完成！"));
  }
  return report;
}

FontRunReport Run::Whole() { return Finish(Parts()); }

}  // namespace

FontRunInput PrepareFontRun(const THashTable& store, const Trom& rom, const std::filesystem::path& workspace) {
  FontRunInput input;
  for (size_t i = 0; i < kSmallFontSizes.size(); ++i) {
    const int32_t n = kSmallFontSizes[i];
    FontRunInput::AsciiSize& ascii = input.Ascii[i];
    ascii.DotSize = n;
    ascii.Face = store.Value(FontKey("asc", n, "zt"));
    ascii.Set = store.IntValue(FontKey("asc", n, "bf"));
    ascii.GlyphMode = store.IntValue(FontKey("asc", n, "dk"));
    ascii.List = ListOf(store, FontKey("asc", n, "memo"));
    FontRunInput::ChineseSize& chinese = input.Chinese[i];
    chinese.DotSize = n;
    chinese.Face = store.Value(FontKey("hz", n, "zt"));
    chinese.Choice = store.IntValue(FontKey("hz", n, "bf"));
    chinese.List = ListOf(store, FontKey("hz", n, "memo"));
  }
  input.Gbk16 = store.IntValue("hz16bf") == 4;
  input.Gbk16List = ListOf(store, FontKey("hz", 16, "memo"));
  input.MiniDataBase = static_cast<uint32_t>(rom.RegionTable[6]) * 256;
  input.MiniDataEnd = static_cast<uint32_t>(rom.RegionTable[7]) * 256;
  input.Workspace = workspace;
  return input;
}

FontRunReport RunFontJob(const FontRunInput& input, JobSink& sink, const StopFlag& stop) {
  return Run(input, sink, stop).Whole();
}

FontRunApplied ApplyFontRun(const FontRunReport& report, Trom& rom, const Trom::BuildInput& build) {
  FontRunApplied applied;
  applied.Messages = report.Messages;
  if (report.Written.empty()) return applied;
  applied.Rebuilt = rom.BuildImage(build);
  applied.Messages.insert(applied.Messages.end(), applied.Rebuilt->Messages.begin(), applied.Rebuilt->Messages.end());
  return applied;
}

}  // namespace panelcraft
