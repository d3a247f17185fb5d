// Statement lists run by the interpreter on a virtual display over a ROM
// image whose fixed regions (font header, small-font index, picture index,
// fonts, picture data) hold bytes of the input; the menus' pages come from
// the input too. The input is the statement list, optionally followed by a
// 0x00 byte and the rest: the display's size, the image's changed bytes and
// the pages.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "flash/rom.h"
#include "lang/cmd.h"
#include "sim/surface.h"

using namespace panelcraft;

namespace {

struct Region {
  uint32_t Start;
  uint32_t Span;
};
constexpr std::array<Region, 9> kRegions{{
    {Trom::FontHeader, 128},
    {Trom::MiniIndex, Trom::MiniIndexSize},
    {Trom::PictureIndex, Trom::PictureIndexSize},
    {Trom::Font12, Trom::Font16 - Trom::Font12},
    {Trom::Font16, Trom::Ascii8x16 - Trom::Font16},
    {Trom::Ascii8x16, Trom::MiniData - Trom::Ascii8x16},
    {Trom::MiniData, Trom::MiniDataSize},
    {Trom::PictureData, Trom::ImageSize - Trom::PictureData},
    {0, Trom::ImageSize},
}};

struct Size {
  int Width, Height;
};
constexpr std::array<Size, 4> kSizes{{{320, 240}, {480, 272}, {800, 480}, {16, 8}}};

// Bytes of the image changed for one input, and how they were before.
struct Patch {
  uint32_t At;
  std::vector<uint8_t> Old;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Trom* rom = new Trom;
  static std::array<Surface, kSizes.size()>* surfaces = new std::array<Surface, kSizes.size()>;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = std::min(input.find('\0'), input.size());
  const std::string statements(input.substr(0, split));
  const size_t tail = std::min(split + 1, size);
  FuzzedDataProvider in(data + tail, size - tail);

  const size_t sizeIndex = in.ConsumeIntegralInRange<size_t>(0, kSizes.size() - 1);
  const Size display = kSizes[sizeIndex];
  Surface& surface = (*surfaces)[sizeIndex];
  surface.Resize(display.Width, display.Height);

  std::vector<Patch> patches;
  auto write = [&](uint32_t at, const std::vector<uint8_t>& bytes) {
    const size_t n = std::min<size_t>(bytes.size(), Trom::ImageSize - at);
    patches.push_back({at, std::vector<uint8_t>(rom->Image.begin() + at, rom->Image.begin() + at + n)});
    std::copy_n(bytes.begin(), n, rom->Image.begin() + at);
  };
  const int patchCount = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < patchCount; ++i) {
    const Region& region = kRegions[in.ConsumeIntegralInRange<size_t>(0, kRegions.size() - 1)];
    const uint32_t at = region.Start + in.ConsumeIntegralInRange<uint32_t>(0, region.Span - 1);
    write(at, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 600)));
  }
  if (in.ConsumeBool()) write(Trom::FontHeader, {0xAE, 0x5F});
  if (in.ConsumeBool()) write(Trom::FontHeader + 126, {0x5E, 0xAF});

  std::map<int, std::string> pages;
  const int pageCount = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < pageCount; ++i) {
    const int n = in.ConsumeIntegralInRange(0, 130);
    pages[n] = in.ConsumeRandomLengthString(1023);
  }

  {
    Tcmd cmd;
    cmd.Display.SetRom(rom);
    cmd.Display.SetSurface(&surface);
    cmd.SetDisplaySize(display.Width, display.Height);
    cmd.Display.PageSource = [&](int n) {
      const auto page = pages.find(n);
      return page == pages.end() ? std::string() : page->second;
    };
    cmd.Display.ReloadFontHeader();
    cmd.RunStatementList(statements);
  }

  for (auto p = patches.rbegin(); p != patches.rend(); ++p) std::copy(p->Old.begin(), p->Old.end(), rom->Image.begin() + p->At);
  return 0;
}
