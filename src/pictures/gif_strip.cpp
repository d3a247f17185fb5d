/*
 * Turns a GIF file into a horizontal JPEG strip of its frames and saves it. MakeGifStrip
 * composites the frames on one working canvas and copies a snapshot of it into each cell.
 * MakeGifStripFile chains loading, decoding, compositing and encoding. The remaining helpers name
 * the output file, ask about replacing it and write it.
 */
#include "pictures/gif_strip.h"

#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

Bitmap MakeGifStrip(const GifPicture& gif) {
  const int32_t w = gif.Width;
  // Cells are w wide: a 40-pixel-wide GIF with 3 frames gives a 120-pixel strip, white wherever no
  // frame reaches.
  Bitmap strip(w * static_cast<int32_t>(gif.Frames.size()), gif.Height);
  Bitmap working(w, gif.Height);
  // Frame 0 is first drawn at the origin, ignoring its offset, and is then drawn again at its own
  // position in the loop.
  DrawFrame(working, gif.Frames[0], 0, 0, 0, w, false);
  for (size_t i = 0; i < gif.Frames.size(); ++i) {
    const GifFrame& frame = gif.Frames[i];
    DrawFrame(working, frame, frame.Left, frame.Top, 0, w, false);
    strip.Draw(working, static_cast<int32_t>(i) * w, 0);
  }
  return strip;
}

Result<GifStripPicture> MakeGifStripFile(const std::filesystem::path& gifFile) {
  const Result<std::string> bytes = LoadFileBytes(gifFile);
  if (!bytes) return bytes.Outcome();
  // Failures after loading are prefixed with the file's name; a loading failure is passed on as it
  // is.
  const auto failure = [&](const std::string& reason) {
    return Result<GifStripPicture>::Failure(TextFromPath(gifFile) + ": " + reason);
  };
  const Result<GifPicture> gif = DecodeGif(*bytes);
  if (!gif) return failure(gif.Message());
  GifStripPicture made;
  made.Frames = static_cast<int32_t>(gif->Frames.size());
  made.Strip = MakeGifStrip(*gif);
  Result<std::string> jpeg = EncodeJpeg(made.Strip, kGifStripQuality);
  if (!jpeg) return failure(jpeg.Message());
  made.Jpeg = std::move(*jpeg);
  return made;
}

std::string GifBaseName(const std::filesystem::path& gifFile) {
  const std::filesystem::path name = gifFile.filename();
  return TextFromPath(name.has_extension() ? name.stem() : name);
}

std::optional<std::string> OverwriteQuestion(const std::filesystem::path& target) {
  std::error_code ec;
  if (!std::filesystem::exists(target, ec)) return std::nullopt;
  return Msg::tr("已经发现:") + TextFromPath(target.filename()) + Msg::tr(" 文件存在，是否覆盖？");
}

Status SaveGifStrip(const std::filesystem::path& target, std::string_view jpeg) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  return SaveFileReplacing(target, jpeg);
}

}  // namespace panelcraft
