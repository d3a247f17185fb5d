// Writes the binary seed inputs of the harnesses into a folder, one subfolder
// per harness, made with the tests' own fixtures: JPEG and GIF pictures from
// tests/pictures/picture_fixtures.h and project files packed by the program
// from small workspaces. The text seeds are kept in fuzz/corpus/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_fixtures.h"
#include "store/project_archive.h"

using namespace panelcraft;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Gradient(int width, int height, int quality) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.At(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
    }
  return *EncodeJpeg(picture, quality);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  using test::MakeGif;
  using test::TestFrame;

  Write(out / "jpeg/solid.jpg", test::SolidJpeg(8, 8, {200, 10, 10}));
  Write(out / "jpeg/gradient.jpg", Gradient(40, 24, 90));
  Write(out / "jpeg/odd.jpg", Gradient(17, 33, 30));
  const std::string cut = Gradient(64, 64, 80);
  Write(out / "jpeg/truncated.jpg", cut.substr(0, cut.size() / 2));

  Write(out / "gif/solid.gif", test::SolidGif(6, 4, {1, 2, 3}));
  Write(out / "gif/frames.gif",
        MakeGif(8, 6, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                {{0, 0, 8, 6, std::vector<uint8_t>(48, 0)},
                 {2, 1, 3, 2, {1, 2, 1, 2, 1, 2}, 2},
                 {4, 2, 4, 4, std::vector<uint8_t>(16, 1), -1, true}}));
  std::vector<uint8_t> rows(9 * 10);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i % 3);
  Write(out / "gif/interlaced.gif", MakeGif(9, 10, {{0, 0, 0}, {9, 9, 9}, {90, 90, 90}}, {{0, 0, 9, 10, rows, 0, true}}));

  // Project files: a workspace with a store, pages and a picture.
  const fs::path home = out / "archive-home";
  fs::remove_all(home);
  Write(home / "temp/prj.ini.key", "PrjName\r\nBTL\r\npage0\r\npgcn0\r\npage1\r\npgcn1\r\n");
  Write(home / "temp/prj.ini.val",
        "demo\r\n3\r\nstart\r\nCLS(0);#~@A#~@BBOX(0,0,10,10,1);\r\nmenu\r\nMENU(0,0,10,10,0,0,0,0,0,3,1,0);MSHW;\r\n");
  Write(home / "temp/pic/1.jpg", test::SolidJpeg(8, 8, {0, 0, 255}));
  Write(home / "temp/pic/2.gif", test::SolidGif(3, 3, {0, 255, 0}));
  fs::create_directories(out / "archive");
  if (!Tmakeprjfile(home).Pack(out / "archive/project.lmx")) return 1;
  fs::remove_all(home / "temp/pic");
  if (!Tmakeprjfile(home).Pack(out / "archive/store-only.lmx")) return 1;
  fs::remove_all(home);
  return 0;
}
