/*
 * Drives one font generation run from the run window and shows its result. StartRun gives up when
 * the job runner is busy or PrepareFontRun returns nothing. Otherwise it resets the log, samples
 * and bar, and hands the prepared input to RunJob, which runs RunFontJob and feeds the bar, stop
 * button and log through the JobView. Finish receives the report, redraws samples from the
 * workspace's mini files, applies the report and emits RunFinished. The "running" property is true
 * from just before RunJob until Finish, or until a refused start.
 */
#include "ui/fonts/font_run_window.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <memory>

#include "app/data_jobs.h"
#include "app/global.h"
#include "ui/workbench.h"
#include "base/files.h"
#include "fonts/font_run.h"
#include "fonts/font_samples.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"

namespace panelcraft::ui {

namespace {

// How many glyphs per dot size SmallFontSamples is asked for.
constexpr int kSamplesPerSize = 10;

// The glyphs dot for dot, one row per size, black on white.
QImage DrawGlyphs(const std::vector<GlyphPicture>& glyphs) {
  constexpr int gap = 6;
  int width = 0, height = gap, rowWidth = gap, rowSize = 0;
  for (const GlyphPicture& g : glyphs) {
    if (g.DotSize != rowSize) {
      width = std::max(width, rowWidth);
      height += rowSize ? rowSize + gap : 0;
      rowWidth = gap;
      rowSize = g.DotSize;
    }
    rowWidth += g.Width + gap;
  }
  width = std::max(width, rowWidth);
  height += rowSize + gap;
  // At least 1×1 so an empty glyph list still gives a valid white image.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  int x = gap, y = 0;
  rowSize = 0;
  for (const GlyphPicture& g : glyphs) {
    if (g.DotSize != rowSize) {
      y += rowSize + gap;
      x = gap;
      rowSize = g.DotSize;
    }
    // One pixel per ink dot; each glyph covers Width × DotSize pixels.
    for (int gy = 0; gy < g.DotSize; ++gy)
      for (int gx = 0; gx < g.Width; ++gx)
        if (g.InkAt(gx, gy)) image.setPixel(x + gx, y + gy, qRgb(0, 0, 0));
    x += g.Width + gap;
  }
  return image;
}

}  // namespace

FontRunWindow::FontRunWindow(Workbench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
  setObjectName("Trunfontform");
  setWindowTitle(tr("字库生产"));
  // Nothing else is touched while the run goes; the run window is the one
  // window that takes input until it closes.
  setWindowModality(Qt::ApplicationModal);
  auto* column = new QVBoxLayout(this);
  Log = new QPlainTextEdit(this);
  Log->setObjectName("Memo1");
  Log->setReadOnly(true);
  Log->setAccessibleName(tr("生成日志"));
  Log->setPlainText(tr("生成日志:\n"));
  column->addWidget(Log, 1);
  Progress = new QProgressBar(this);
  Progress->setObjectName("pb1");
  Progress->setRange(0, 100);
  Progress->setValue(0);
  column->addWidget(Progress);
  Samples = new QLabel(this);
  Samples->setObjectName("samples");
  Samples->setAccessibleName(tr("生成的字形"));
  Samples->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Samples->setMinimumHeight(60);
  column->addWidget(Samples);
  auto* buttons = new QHBoxLayout;
  Start = new QPushButton(tr("生成所有点阵(&G)"), this);
  Start->setObjectName("Button1");
  Stop = new QPushButton(tr("停止(&S)"), this);
  Stop->setObjectName("stop");
  Stop->setEnabled(false);
  auto* close = new QPushButton(tr("关闭"), this);
  buttons->addWidget(Start);
  buttons->addWidget(Stop);
  buttons->addStretch();
  buttons->addWidget(close);
  column->addLayout(buttons);
  connect(Start, &QPushButton::clicked, this, [this] { StartRun(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Start follows the runner's busy state, so it is also disabled while a job started from another
  // window runs.
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this](bool busy) {
    Start->setEnabled(!busy);
  });
  Start->setEnabled(!bench_.Jobs.Busy());
  resize(640, 560);
}

bool FontRunWindow::StartRun() {
  JobRunner& jobs = bench_.Jobs;
  if (jobs.Busy()) return false;
  std::optional<FontRunInput> prepared = PrepareFontRun(bench_.g);
  if (!prepared) return false;
  Log->setPlainText(tr("生成日志:\n"));
  Samples->clear();
  Progress->setValue(0);
  // Shared so the worker's closure owns the input for as long as the job runs.
  auto input = std::make_shared<FontRunInput>(std::move(*prepared));
  JobView view;
  view.Bar = Progress;
  view.Stop = Stop;
  // Lines arrive in GBK and are decoded before being appended.
  view.Line = [this](const std::string& line) { Log->appendPlainText(FromGbk(line)); };
  setProperty("running", true);
  const bool started = RunJob<FontRunReport>(
      jobs, this, std::move(view),
      [input](JobSink& sink, const StopFlag& stop) { return RunFontJob(*input, sink, stop); },
      [this](FontRunReport report) { Finish(report); });
  if (!started) setProperty("running", false);
  return started;
}

// Samples are drawn after every run, stopped or failed ones included, from whatever files are in
// the workspace.
void FontRunWindow::Finish(const FontRunReport& report) {
  setProperty("running", false);
  // The run put its files in place: the samples come from them.
  if (report.Ok()) Progress->setValue(100);
  ShowSamples();
  ApplyFontRun(bench_.g, report);
  emit RunFinished(report.Ok());
  // A completed run is done with this window: the start page leads on. A
  // stopped or failed run stays, with its log.
  if (!report.Ok()) return;
  close();
  bench_.ShowStartPage();
}

int FontRunWindow::ShowSamples() {
  const std::filesystem::path ws = bench_.g.Workspace();
  const Result<std::string> index = LoadFileBytes(ws / "mini.idx");
  const Result<std::string> data = LoadFileBytes(ws / "mini.sbin");
  // A missing file or an empty sample list clears the label and returns 0.
  if (!index || !data) {
    Samples->clear();
    return 0;
  }
  const std::vector<GlyphPicture> glyphs = SmallFontSamples(*index, *data, kSamplesPerSize);
  if (glyphs.empty()) {
    Samples->clear();
    return 0;
  }
  Samples->setPixmap(QPixmap::fromImage(DrawGlyphs(glyphs)));
  QString characters;
  for (const GlyphPicture& glyph : glyphs) characters += FromGbk(glyph.Character);
  // The description gives the glyph count followed by the characters in drawing order.
  Samples->setAccessibleDescription(tr("%1 个字形: ").arg(glyphs.size()) + characters);
  return static_cast<int>(glyphs.size());
}

}  // namespace panelcraft::ui
