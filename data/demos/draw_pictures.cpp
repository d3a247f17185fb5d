// Draws the pictures of the two demonstration projects and writes them as
// numbered JPEG files (1.jpg, 2.jpg, ...) into a folder, the way a user puts
// pictures into a project's picture folder. Everything is drawn here from
// plain shapes; nothing is read.
//
//   panelcraft-demo-pictures DEMOA|DEMOB FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "pictures/bitmap.h"

using panelcraft::Bitmap;
namespace fs = std::filesystem;

namespace {

// Channels are doubles on a 0 to 255 scale, so mixing and blending stay fractional until Put
// rounds them.
struct Rgb {
  double r, g, b;
};

// Linear interpolation per channel: t = 0 gives a and t = 1 gives b, so t = 0.5 between red
// channels 40 and 170 gives 105.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Points outside the bitmap are dropped, so shapes may reach past the edges; for example, an
// existing channel of 100 under a colour of 200 at alpha 0.25 becomes 125.
void Put(Bitmap& p, int x, int y, Rgb c, double alpha = 1.0) {
  if (x < 0 || y < 0 || x >= p.Width || y >= p.Height) return;
  uint8_t* px = p.At(x, y);
  const double in[3] = {c.r, c.g, c.b};
  // The new colour is blended over the pixel's first three bytes in r, g, b order, and lround
  // rounds halves away from zero.
  for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(std::lround(px[i] + (in[i] - px[i]) * alpha));
}

// Fills every pixel whose centre `inside` accepts; edges are smoothed by
// sampling each pixel 4 x 4 times.
void Shape(Bitmap& p, Rgb c, const std::function<bool(double, double)>& inside) {
  // Each shape tests all 16 sample points of every pixel in the bitmap, whatever the shape's size,
  // so drawing costs the same for a small disc as for a full background.
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      // The samples sit at offsets 0.125, 0.375, 0.625 and 0.875 within the pixel; if 8 of the 16
      // fall inside, the colour is blended in at alpha 0.5.
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (hits) Put(p, x, y, c, hits / 16.0);
    }
}

void Disc(Bitmap& p, double cx, double cy, double r, Rgb c) {
  // Squared distances are compared with r * r, so no square root is needed.
  Shape(p, c, [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void Ring(Bitmap& p, double cx, double cy, double r1, double r2, Rgb c) {
  Shape(p, c, [=](double x, double y) {
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    // Both bounds are inclusive, so the ring is a band from r1 to r2.
    return d >= r1 * r1 && d <= r2 * r2;
  });
}

void RoundRect(Bitmap& p, double x1, double y1, double x2, double y2, double r, Rgb c) {
  Shape(p, c, [=](double x, double y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    // dx and dy are how far the point lies beyond the rectangle shrunk by r; both are zero along
    // the straight edges, so only the four corners are tested against a circle of radius r.
    const double dx = std::max({x1 + r - x, 0.0, x - (x2 - r)});
    const double dy = std::max({y1 + r - y, 0.0, y - (y2 - r)});
    return dx * dx + dy * dy <= r * r;
  });
}

// A thick line from (x1, y1) to (x2, y2) with round ends.
void Stroke(Bitmap& p, double x1, double y1, double x2, double y2, double width, Rgb c) {
  Shape(p, c, [=](double x, double y) {
    const double vx = x2 - x1, vy = y2 - y1;
    // t projects the point onto the segment, and clamping it to 0..1 makes the ends measure from
    // the end points, which gives the round caps.
    const double t = std::clamp(((x - x1) * vx + (y - y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    const double dx = x - (x1 + t * vx), dy = y - (y1 + t * vy);
    // A point lies inside if it is within half the width of the nearest point on the segment.
    return dx * dx + dy * dy <= width * width / 4;
  });
}

void Triangle(Bitmap& p, double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
  Shape(p, c, [=](double x, double y) {
    const auto side = [&](double px, double py, double qx, double qy) {
      // The sign of this cross product tells which side of the edge from p to q the point is on.
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    // Accepting all three signs equal in either direction makes the test work whichever way the
    // corners wind.
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
  });
}

void VerticalGradient(Bitmap& p, Rgb top, Rgb bottom) {
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) Put(p, x, y, Mix(top, bottom, y / double(p.Height - 1)));
}

// A ridge of hills: below y = base + amplitude x a sum of waves.
void Hills(Bitmap& p, double base, double amplitude, double phase, Rgb c) {
  Shape(p, c, [=](double x, double y) {
    // The second wave has half the amplitude, so the ridge line ranges over base plus or minus 1.5
    // times amplitude.
    const double h = base + amplitude * (std::sin(x / 37.0 + phase) + 0.5 * std::sin(x / 13.0 + 2 * phase));
    return y >= h;
  });
}

const Rgb kWhite{250, 250, 250}, kRed{220, 60, 50}, kBlue{50, 130, 230}, kGreen{60, 180, 90}, kOrange{240, 150, 40},
    kGrey{150, 160, 170}, kDark{30, 36, 48}, kYellow{250, 210, 60};

// Icons drawn into a square cell of size s at (x, y).
void Thermometer(Bitmap& p, double x, double y, double s) {
  RoundRect(p, x + s * 0.42, y + s * 0.1, x + s * 0.58, y + s * 0.7, s * 0.08, kWhite);
  Disc(p, x + s * 0.5, y + s * 0.75, s * 0.15, kRed);
  Stroke(p, x + s * 0.5, y + s * 0.35, x + s * 0.5, y + s * 0.7, s * 0.07, kRed);
}
void Drop(Bitmap& p, double x, double y, double s) {
  Disc(p, x + s * 0.5, y + s * 0.62, s * 0.24, kBlue);
  Triangle(p, x + s * 0.5, y + s * 0.12, x + s * 0.28, y + s * 0.55, x + s * 0.72, y + s * 0.55, kBlue);
  Disc(p, x + s * 0.42, y + s * 0.62, s * 0.06, kWhite);
}
void Fan(Bitmap& p, double x, double y, double s) {
  const double cx = x + s / 2, cy = y + s / 2;
  for (int k = 0; k < 3; ++k) {
    // 2.0944 is about 2π/3, so the three blades sit 120 degrees apart around the centre.
    const double a = k * 2.0944;
    Disc(p, cx + std::cos(a) * s * 0.22, cy + std::sin(a) * s * 0.22, s * 0.16, kGreen);
  }
  Disc(p, cx, cy, s * 0.08, kWhite);
}
void Bell(Bitmap& p, double x, double y, double s) {
  Disc(p, x + s * 0.5, y + s * 0.45, s * 0.25, kYellow);
  RoundRect(p, x + s * 0.22, y + s * 0.45, x + s * 0.78, y + s * 0.72, s * 0.04, kYellow);
  Disc(p, x + s * 0.5, y + s * 0.8, s * 0.08, kOrange);
}
void Lamp(Bitmap& p, double x, double y, double s, bool on) {
  // The pale halo is drawn only when the lamp is on, under the bulb.
  if (on) Disc(p, x + s * 0.5, y + s * 0.42, s * 0.34, {250, 235, 150});
  Disc(p, x + s * 0.5, y + s * 0.42, s * 0.22, on ? kYellow : kGrey);
  RoundRect(p, x + s * 0.4, y + s * 0.6, x + s * 0.6, y + s * 0.78, s * 0.03, kGrey);
}
void Curtain(Bitmap& p, double x, double y, double s, bool on) {
  RoundRect(p, x + s * 0.15, y + s * 0.15, x + s * 0.85, y + s * 0.22, s * 0.03, kGrey);
  const Rgb cloth = on ? Rgb{230, 120, 150} : Rgb{170, 110, 130};
  // When on, the two halves are narrower (ending at 0.34 and starting at 0.66), which opens a gap;
  // when off, they nearly meet at 0.48 and 0.52.
  RoundRect(p, x + s * 0.18, y + s * 0.24, x + s * (on ? 0.34 : 0.48), y + s * 0.82, s * 0.04, cloth);
  RoundRect(p, x + s * (on ? 0.66 : 0.52), y + s * 0.24, x + s * 0.82, y + s * 0.82, s * 0.04, cloth);
}
void AirCondition(Bitmap& p, double x, double y, double s, bool on) {
  RoundRect(p, x + s * 0.12, y + s * 0.25, x + s * 0.88, y + s * 0.5, s * 0.06, kWhite);
  const Rgb wind = on ? Rgb{120, 210, 250} : kGrey;
  for (int k = 0; k < 3; ++k)
    Stroke(p, x + s * (0.3 + 0.2 * k), y + s * 0.58, x + s * (0.25 + 0.2 * k), y + s * 0.8, s * 0.05, wind);
}
void Power(Bitmap& p, double x, double y, double s, bool on) {
  const Rgb c = on ? kGreen : kGrey;
  Ring(p, x + s * 0.5, y + s * 0.55, s * 0.22, s * 0.3, c);
  RoundRect(p, x + s * 0.42, y + s * 0.12, x + s * 0.58, y + s * 0.34, s * 0.05, on ? Rgb{40, 110, 60} : kDark);
  Stroke(p, x + s * 0.5, y + s * 0.14, x + s * 0.5, y + s * 0.52, s * 0.08, c);
}

// A small round badge with a mark, for menu rows.
Bitmap Badge(int size, Rgb back, const std::function<void(Bitmap&, double)>& mark) {
  // The last three constructor arguments set the background around the disc, and the radius of
  // size / 2 - 0.5 keeps the disc's edge inside the square.
  Bitmap p(size, size, 40, 48, 64);
  Disc(p, size / 2.0, size / 2.0, size / 2.0 - 0.5, back);
  // The mark receives the cell size as s and draws over the disc in cell coordinates.
  mark(p, size);
  return p;
}

Bitmap Landscape(int w, int h) {
  Bitmap p(w, h);
  VerticalGradient(p, {90, 150, 230}, {250, 200, 150});
  Disc(p, w * 0.75, h * 0.3, h * 0.12, {255, 240, 180});
  Hills(p, h * 0.55, h * 0.08, 0.3, {90, 110, 150});
  Hills(p, h * 0.7, h * 0.06, 2.0, {60, 130, 80});
  // Everything below 86 percent of the height is painted as water, over the hills.
  Shape(p, {70, 130, 200}, [=](double, double y) { return y > h * 0.86; });
  return p;
}

std::vector<Bitmap> DemoA() {
  std::vector<Bitmap> pictures;
  Bitmap back(320, 240);  // 1: the main page's background
  VerticalGradient(back, {12, 30, 60}, {30, 110, 120});
  Disc(back, 280, 40, 70, {40, 80, 110});
  Hills(back, 200, 8, 0.7, {24, 70, 80});
  pictures.push_back(back);

  // The four rounded cells are drawn first so that each icon lands on its own cell at x = 0, 40,
  // 80 and 120.
  Bitmap icons(160, 40, 12, 30, 60);  // 2: four 40 x 40 icons in a row
  for (int k = 0; k < 4; ++k) RoundRect(icons, k * 40 + 2, 2, k * 40 + 38, 38, 8, {32, 56, 92});
  Thermometer(icons, 0, 0, 40);
  Drop(icons, 40, 0, 40);
  Fan(icons, 80, 0, 40);
  Bell(icons, 120, 0, 40);
  pictures.push_back(icons);

  // 3..6: menu row icons
  pictures.push_back(Badge(20, kGreen, [](Bitmap& p, double s) {
    Triangle(p, s * 0.38, s * 0.28, s * 0.38, s * 0.72, s * 0.75, s * 0.5, kWhite);
  }));
  pictures.push_back(Badge(20, kOrange, [](Bitmap& p, double s) { Ring(p, s / 2, s / 2, s * 0.15, s * 0.3, kWhite); }));
  pictures.push_back(Badge(20, kBlue, [](Bitmap& p, double s) {
    Stroke(p, s * 0.25, s * 0.7, s * 0.45, s * 0.4, 2, kWhite);
    Stroke(p, s * 0.45, s * 0.4, s * 0.75, s * 0.6, 2, kWhite);
  }));
  pictures.push_back(Badge(20, kRed, [](Bitmap& p, double s) {
    Triangle(p, s * 0.25, s * 0.5, s * 0.55, s * 0.25, s * 0.55, s * 0.75, kWhite);
    RoundRect(p, s * 0.5, s * 0.4, s * 0.78, s * 0.6, 1, kWhite);
  }));

  Bitmap panel(200, 60);  // 7: a brushed panel for labels over a picture
  VerticalGradient(panel, {200, 210, 220}, {120, 130, 145});
  // Every third row is lightened by 15 percent, which gives the brushed streaks.
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 200; ++x) Put(panel, x, y, {230, 235, 240}, 0.15);
  pictures.push_back(panel);
  return pictures;
}

std::vector<Bitmap> DemoB() {
  std::vector<Bitmap> pictures;
  Bitmap back(480, 272);  // 1: background
  VerticalGradient(back, {40, 24, 70}, {170, 80, 60});
  // The diagonals start at x = -272 so that lines beginning left of the picture still cross it.
  for (int x = -272; x < 480; x += 24) Stroke(back, x, 272, x + 272, 0, 6, {255, 255, 255});
  for (int y = 0; y < 272; ++y)
    for (int x = 0; x < 480; ++x) {
      const double t = y / 271.0;
      // The gradient is painted again at alpha 0.9, so the white stripes show at only a tenth of
      // their strength; a top-row stripe's red channel becomes 255 + (40 - 255) * 0.9 = 61.5,
      // which rounds to 62.
      Put(back, x, y, Mix({40, 24, 70}, {170, 80, 60}, t), 0.9);
    }
  pictures.push_back(back);

  // 2: the touch icons, 4 across and 2 down, 64 x 64: released above, pressed below
  Bitmap set(256, 128, 40, 24, 70);
  // Cells in row 0 get the released colour, and cells in row 1 get the pressed orange.
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 4; ++k)
      RoundRect(set, k * 64 + 3, row * 64 + 3, k * 64 + 61, row * 64 + 61, 12,
                row ? Rgb{230, 150, 60} : Rgb{70, 60, 110});
  for (int row = 0; row < 2; ++row) {
    // row == 1 turns every icon on in the lower, pressed row.
    Lamp(set, 0, row * 64, 64, row == 1);
    Curtain(set, 64, row * 64, 64, row == 1);
    AirCondition(set, 128, row * 64, 64, row == 1);
    Power(set, 192, row * 64, 64, row == 1);
  }
  pictures.push_back(set);

  pictures.push_back(Landscape(240, 136));  // 3: a view for cuts and the scene page

  // 4, 5: menu row icons
  pictures.push_back(Badge(24, kOrange, [](Bitmap& p, double s) { Lamp(p, 0, 0, s, true); }));
  pictures.push_back(Badge(24, {210, 235, 250}, [](Bitmap& p, double s) { Drop(p, 0, 0, s); }));
  pictures.push_back(Badge(24, kRed, [](Bitmap& p, double s) { Thermometer(p, 0, 0, s); }));
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: panelcraft-demo-pictures DEMOA|DEMOB FOLDER\n";
    return 2;
  }
  const std::string demo = argv[1];
  if (demo != "DEMOA" && demo != "DEMOB") {
    std::cerr << "unknown demonstration: " << demo << "\n";
    return 2;
  }
  const std::vector<Bitmap> pictures = demo == "DEMOA" ? DemoA() : DemoB();
  const fs::path folder = argv[2];
  std::error_code ec;
  // The error is ignored here; if the folder cannot be made, the first file write fails and is
  // reported instead.
  fs::create_directories(folder, ec);
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Files are numbered from 1 in vector order, so the push_back order in DemoA and DemoB decides
    // each picture's file name.
    const fs::path file = folder / (std::to_string(i + 1) + ".jpg");
    const auto jpeg = panelcraft::EncodeJpeg(pictures[i], 92);
    if (!jpeg) {
      std::cerr << "cannot encode " << file << ": " << jpeg.Message() << "\n";
      return 1;
    }
    std::ofstream out(file, std::ios::binary);
    // A failed write ends the program with 1, and any files already written stay in the folder.
    if (!out.write(jpeg->data(), static_cast<std::streamsize>(jpeg->size()))) {
      std::cerr << "cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
