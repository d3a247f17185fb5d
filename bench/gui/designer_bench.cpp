// The designer at 854 x 480 on a page whose first statement draws a
// full-screen picture, on the offscreen platform:
// - one drag step (the pixels under the old frame put back from the backing
//   copy, the frame drawn at its new place, the changed pixels painted)
//   against copying the picture once;
// - the end of a drag (the statement rebuilt, the list run once, the picture
//   painted) against converting the full-screen picture once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "flash/rom.h"
#include "lang/cmd.h"
#include "pages/designer.h"
#include "ui/pages/designer_canvas.h"
#include "sim/gd.h"

namespace {

using namespace panelcraft;

constexpr int kWidth = 854, kHeight = 480;

// Members are destroyed in reverse order, so the canvas goes before the designer, and the designer
// before the cmd and rom it was built from.
struct Setup {
  std::unique_ptr<Trom> rom = std::make_unique<Trom>();
  Tcmd cmd;
  std::unique_ptr<Designer> designer;
  std::unique_ptr<ui::DesignerCanvas> canvas;

  Setup() {
    rom->ScreenWidth = kWidth;
    rom->ScreenHeight = kHeight;
    // The width and height are stored high byte first, so 854 = 0x0356 becomes the bytes 3 and
    // 0x56. The 8-byte entry is copied to 8 bytes into the picture index.
    const uint8_t entry[8] = {kWidth >> 8, kWidth & 255, kHeight >> 8, kHeight & 255, 0, 0x10, 0, 0};
    std::copy(entry, entry + 8, rom->Image.begin() + Trom::PictureIndex + 8);
    uint32_t x = 7;
    // 854 × 480 × 2 = 819,840 pseudo-random bytes, two per pixel; the 0xFE mask clears each byte's
    // lowest bit.
    for (uint32_t i = 0; i < kWidth * kHeight * 2; ++i)
      rom->Image[Trom::PictureData + i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24) & 0xFE;
    cmd.Display.SetRom(rom.get());
    designer = std::make_unique<Designer>(DesignerHost{cmd, *rom, nullptr});
    canvas = std::make_unique<ui::DesignerCanvas>(*designer);
    // Forwards each set of changed rectangles from the designer to the canvas for repainting.
    designer->PictureChanged = [this](const std::vector<PixelRect>& rects) { canvas->PictureChanged(rects); };
    canvas->resize(kWidth + 16, kHeight + 16);
    canvas->show();
    designer->Activate();
    // The page starts with the picture statement, then 12 BOX/BOXF pairs (i = 0 gives
    // BOX(20,20,80,60,1) and BOXF(20,20,40,50,3)), then one last BOX that covers the point
    // (310,210) the drag benchmark grabs.
    std::string page = "PIC(0,0,1);";
    for (int i = 0; i < 12; ++i) {
      const std::string a = std::to_string(20 + 60 * i), b = std::to_string(20 + 30 * i);
      page += "BOX(" + a + "," + b + "," + std::to_string(80 + 60 * i) + "," + std::to_string(60 + 30 * i) + ",1);";
      page += "BOXF(" + b + "," + a + "," + std::to_string(40 + 30 * i) + "," + std::to_string(50 + 60 * i) + ",3);";
    }
    page += "BOX(300,200,500,300,2);";
    (void)designer->Import(page);
    Paint();
  }
  // Runs pending events, including paints, so each timed step includes the canvas being painted.
  void Paint() { QApplication::processEvents(); }
};

// Made on first use, gone before the application object.
std::unique_ptr<Setup> theSetup;
// Built on first use, which happens inside a benchmark, after main has created the QApplication
// the canvas needs.
Setup& TheSetup() {
  if (!theSetup) theSetup = std::make_unique<Setup>();
  return *theSetup;
}

void BaselineCopyPicture(benchmark::State& state) {
  const Surface& picture = TheSetup().designer->Picture();
  Surface copy = picture;
  for (auto _ : state) {
    copy = picture;
    benchmark::DoNotOptimize(copy.Pixels().data());
  }
}
BENCHMARK(BaselineCopyPicture)->Unit(benchmark::kMicrosecond);

void DragStep(benchmark::State& state) {
  Setup& s = TheSetup();
  Designer& d = *s.designer;
  // A move without the button and then one with it at (310,210), a point inside the last BOX,
  // starts the drag before timing begins.
  d.MouseMove(310, 210, false);
  d.MouseMove(310, 210, true);
  s.Paint();
  int step = 0;
  for (auto _ : state) {
    ++step;
    // Offsets cycle through step % 200 and step % 100. For example, step 250 moves to (360,260).
    d.MouseMove(310 + step % 200, 210 + step % 100, true);
    s.Paint();
  }
  // Releasing at (0,0) ends the drag, so the next benchmark starts with no drag in progress.
  d.MouseMove(0, 0, false);
  s.Paint();
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

void BaselineConvertPicture(benchmark::State& state) {
  const Trom& rom = *TheSetup().rom;
  Surface surface(kWidth, kHeight);
  for (auto _ : state) {
    // Pixels are read column by column, two bytes each, high byte first, in the order the setup
    // wrote them.
    const uint8_t* p = rom.Image.data() + Trom::PictureData;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y, p += 2)
        surface.SetPixel(x, y, Tgd::ToSurfaceColour(uint32_t{p[0]} << 8 | p[1]));
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}
BENCHMARK(BaselineConvertPicture)->Unit(benchmark::kMicrosecond);

void DragEnd(benchmark::State& state) {
  Setup& s = TheSetup();
  Designer& d = *s.designer;
  // The index of the designer's last item, the one each iteration drags.
  const int last = d.ItemCount() - 1;
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The box is read again on every iteration because the previous release moved it.
    const TAXclass& box = d.Box(last);
    const int x = box.X1 + 10, y = box.Y1 + 10;
    d.MouseMove(x, y, false);
    d.MouseMove(x, y, true);
    // Odd steps move +3 and even steps move -3, so the box swings back and forth instead of
    // drifting.
    d.MouseMove(x + (++step % 2 ? 3 : -3), y, true);
    s.Paint();
    // Only the release and the repaint that follows it are timed; grabbing and moving the box
    // happen while timing is paused.
    state.ResumeTiming();
    d.MouseMove(0, 0, false);
    s.Paint();
  }
}
BENCHMARK(DragEnd)->Unit(benchmark::kMicrosecond);

// Keeps the adjusted real time of each iteration run by name, skipping aggregates, for the ratios
// printed after all runs.
class Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Ratio(const std::string& name, const std::string& baseline) {
    // Indexing a missing baseline inserts it with 0, and a 0 baseline prints nothing.
    if (Times.count(name) && Times[baseline] > 0)
      std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(), Times[name] / Times[baseline]);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless the caller has already chosen one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("DragStep", "BaselineCopyPicture");
  reporter.Ratio("DragEnd", "BaselineConvertPicture");
  benchmark::Shutdown();
  // The setup's widgets are destroyed here, while the QApplication still exists.
  theSetup.reset();
  return 0;
}
