// The animation strip of a GIF: all its frames side by side in one JPEG
// picture, cell i showing frame 0 with frames 1 to i drawn over it in turn
// (every pixel of a frame, transparent or not). Saved into the picture
// folder, where the picture library lists it like any other JPEG.
//
// The caller asks before replacing a file: OverwriteQuestion gives the
// question when the target is there (app/data_jobs.h asks it), and
// SaveGifStrip writes without asking.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "pictures/bitmap.h"

namespace panelcraft {

inline constexpr int kGifStripQuality = 90;

Bitmap MakeGifStrip(const GifPicture& gif);

// A GIF file's strip, made and encoded.
struct GifStripPicture {
  int32_t Frames = 0;
  Bitmap Strip;
  std::string Jpeg;
};
// Reads and decodes `gifFile` and makes its strip; the failure names the file.
Result<GifStripPicture> MakeGifStripFile(const std::filesystem::path& gifFile);

// A file's name without folder and extension (the whole name when it has none).
std::string GifBaseName(const std::filesystem::path& gifFile);

// "已经发现:" + the target's name + " 文件存在，是否覆盖？" when `target` exists
// (a yes/no question titled "系统提示"); nothing otherwise.
std::optional<std::string> OverwriteQuestion(const std::filesystem::path& target);

// Writes `jpeg` to `target` whole, making its folder when it is missing.
Status SaveGifStrip(const std::filesystem::path& target, std::string_view jpeg);

}  // namespace panelcraft
