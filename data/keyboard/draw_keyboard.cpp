// Makes the keyboard resources of the download server's "pnc/zy" folder:
// the key layout text for 320 x 240 displays ("SRF320240.ini") and the two
// keyboard pictures drawn after it, letters ("T26A320X240.jpg") and digits
// with symbols ("T26B320X240.jpg"). The key rectangles and the characters of
// each key are read out of the layout text the way the display reads them
// (through the input-method table builder), so the pictures always match the
// text. Letters are drawn with installed fonts (DejaVu Sans, WenQuanYi Zen
// Hei), everything else from plain shapes.
//
//   panelcraft-keyboard-pictures FOLDER
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "fonts/drawing_surface.h"
#include "fonts/font_engine.h"
#include "ime/keyboard_resources.h"
#include "ime/pymb.h"
#include "pictures/bitmap.h"

using namespace panelcraft;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
  uint8_t r, g, b;
};
const Rgb kBack{40, 48, 64}, kKey{232, 235, 240}, kKeyEdge{110, 120, 138}, kFunction{176, 188, 206},
    kField{255, 255, 255}, kInk{20, 24, 32}, kSmallInk{70, 110, 170}, kStrip{24, 30, 42};

// The layout text: the default 320 x 240 layout under a heading that names
// the pictures (lines other than "#S", "#P" and "#T" are not read).
std::string LayoutText() {
  return Gbk("// 320X240 触摸键盘: T26A320X240.jpg 字母键盘, T26B320X240.jpg 数字与符号键盘\r\n") +
         Gbk("// #S: 各输入状态下32个按键的字符; #P: 按键在屏幕上的位置 x1,y1,x2,y2\r\n\r\n") + DefaultKeyLayoutText();
}

struct Key {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool Present() const { return x1 >= 0; }
};

// What the display reads from the text: the rectangles of keys 0..63 and
// the characters of keys 0..31 in states 0..4.
struct Layout {
  Key Keys[64];
  std::string Chars[5][32];  // GBK, empty where none
};

Layout ReadLayout(const std::string& text) {
  ImeTableBuilder builder;
  const ImeTable table = builder.Build(text, "");
  const auto at = [&](size_t i) { return static_cast<uint8_t>(table.Bytes[i]); };
  Layout layout;
  for (int k = 0; k < 64; ++k) {
    const size_t base = 16 + 8 * static_cast<size_t>(k);
    if (at(base) == 0xFF && at(base + 1) == 0xFF) continue;
    const auto value = [&](size_t i) { return at(base + 2 * i) | at(base + 2 * i + 1) << 8; };
    layout.Keys[k] = {value(0), value(1), value(2), value(3)};
  }
  for (int s = 0; s < 5; ++s)
    for (int k = 0; k < 32; ++k) {
      const size_t i = 528 + 64 * static_cast<size_t>(s) + 2 * static_cast<size_t>(k);
      if (at(i) == 0xFF && at(i + 1) == 0xFF) continue;
      layout.Chars[s][k] = at(i) == 0 ? std::string(1, static_cast<char>(at(i + 1))) : table.Bytes.substr(i, 2);
    }
  return layout;
}

void Fill(Bitmap& p, int x1, int y1, int x2, int y2, Rgb c) {
  for (int y = std::max(y1, 0); y <= std::min(y2, p.Height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, p.Width - 1); ++x) {
      uint8_t* px = p.At(x, y);
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
    }
}

// A key face: its rectangle with a darker edge and cut corners.
void KeyFace(Bitmap& p, const Key& k, Rgb face) {
  Fill(p, k.x1, k.y1, k.x2, k.y2, kKeyEdge);
  Fill(p, k.x1 + 1, k.y1 + 1, k.x2 - 1, k.y2 - 1, face);
  for (const auto& [x, y] : {std::pair{k.x1, k.y1}, {k.x2, k.y1}, {k.x1, k.y2}, {k.x2, k.y2}}) Fill(p, x, y, x, y, kBack);
}

class TextPainter {
 public:
  // Draws GBK text centred on (cx, cy) with the cell height given.
  void Centred(Bitmap& p, const std::string& gbk, int cx, int cy, int cell, Rgb colour) {
    const bool chinese = std::any_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    if (!engine_.Apply(chinese ? "WenQuanYi Zen Hei" : "DejaVu Sans", cell, 0, chinese)) return;
    surface_.FillWhite(0, 0, DrawingSurface::Width, DrawingSurface::Height);
    const int advance = engine_.DrawText(surface_, 0, 0, gbk);
    const int left = cx - advance / 2, top = cy - cell / 2;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < advance; ++x)
        if (surface_.IsInk(x, y)) Fill(p, left + x, top + y, left + x, top + y, colour);
  }

 private:
  FontEngine engine_;
  DrawingSurface surface_;
};

int CentreX(const Key& k) { return (k.x1 + k.x2 + 1) / 2; }
int CentreY(const Key& k) { return (k.y1 + k.y2 + 1) / 2; }

// One keyboard picture. `state` is the input state whose characters the
// letter keys show; `second`, when not negative, a state whose characters
// are shown small in the keys' top right corners.
Bitmap Keyboard(const Layout& layout, int state, int second, const char* modeKey, TextPainter& text) {
  Bitmap p(kWidth, kHeight, kBack.r, kBack.g, kBack.b);
  // Below the keys: the strip where the typed text is shown.
  Fill(p, 0, 206, kWidth - 1, kHeight - 1, kStrip);
  Fill(p, 4, 212, kWidth - 5, kHeight - 7, kField);
  for (int k = 0; k < 32; ++k) {
    const Key& key = layout.Keys[k];
    if (!key.Present()) continue;
    KeyFace(p, key, kKey);
    const std::string& ch = layout.Chars[state][k];
    if (!ch.empty() && ch != " ") text.Centred(p, ch, CentreX(key), CentreY(key) + 2, 20, kInk);
    if (second >= 0 && !layout.Chars[second][k].empty() && layout.Chars[second][k] != " ")
      text.Centred(p, layout.Chars[second][k], key.x2 - 6, key.y1 + 8, 11, kSmallInk);
  }
  // The keys around the letters, by their numbers in the layout.
  const std::pair<int, const char*> functions[] = {{32, "中英"}, {33, modeKey}, {34, "Aa"}, {35, "符"},
                                                  {36, "确定"},  {37, "删除"},  {38, "<"},  {39, ">"},
                                                  {52, "空格"}};
  for (const auto& [k, label] : functions) {
    const Key& key = layout.Keys[k];
    if (!key.Present()) continue;
    KeyFace(p, key, kFunction);
    text.Centred(p, Gbk(label), CentreX(key), CentreY(key) + 1, 16, kInk);
  }
  // The top row: the typed letters (key 40) and the six offered characters.
  for (int k : {40, 46, 47, 48, 49, 50, 51}) {
    const Key& key = layout.Keys[k];
    if (key.Present()) KeyFace(p, key, kField);
  }
  return p;
}

bool Write(const fs::path& file, std::string_view bytes) {
  const Status saved = SaveFileReplacing(file, bytes);
  if (!saved) std::cerr << GbkToUtf8(saved.Message()) << "\n";
  return saved.Ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: panelcraft-keyboard-pictures FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string text = LayoutText();
  const Layout layout = ReadLayout(text);
  TextPainter painter;
  const Bitmap letters = Keyboard(layout, 0, -1, "123", painter);
  const Bitmap symbols = Keyboard(layout, 3, 4, "abc", painter);
  bool ok = Write(folder / kKeyboardLayoutFile, text);
  for (const auto& [name, picture] : {std::pair{kKeyboardPictureA, &letters}, {kKeyboardPictureB, &symbols}}) {
    const Result<std::string> jpeg = EncodeJpeg(*picture, 92);
    if (!jpeg) {
      std::cerr << name << ": " << GbkToUtf8(jpeg.Message()) << "\n";
      ok = false;
      continue;
    }
    ok = Write(folder / name, *jpeg) && ok;
  }
  return ok ? 0 : 1;
}
