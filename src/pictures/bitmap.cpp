/*
 * Holds RGB pictures in memory and converts them to and from JPEG and GIF. JPEG decoding runs
 * through DecodeBands, which sets up libjpeg with an error manager that jumps back on fatal errors
 * and keeps the first damaged-pixel warning. DecodeJpegRows wraps its error text in a Result, and
 * DecodeJpeg builds a whole Bitmap from the bands. Encoding goes through TurboJPEG, with a small
 * owner that frees the handle. GIF decoding reads from memory through a giflib callback, checks
 * sizes against kMaxPicturePixels, and turns each frame into an RGB bitmap plus a per-pixel mask
 * that DrawFrame honours when compositing.
 */
#include "pictures/bitmap.h"

#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <setjmp.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace panelcraft {

Bitmap::Bitmap(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b)
    : Width(width), Height(height), Rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
  // For a 2 x 1 picture Rgb holds 6 bytes, and the loop writes r, g, b at offsets 0 and 3.
  for (size_t i = 0; i < Rgb.size(); i += 3) {
    Rgb[i] = r;
    Rgb[i + 1] = g;
    Rgb[i + 2] = b;
  }
}

void Bitmap::Draw(const Bitmap& source, int32_t x, int32_t y) {
  // Clips the source to this picture. Drawing a 10-wide source at x = -4 into a 20-wide picture
  // gives x0 = 0 and x1 = 6, so source columns 4..9 are copied.
  const int32_t x0 = std::max(0, x), x1 = std::min(Width, x + source.Width);
  const int32_t y0 = std::max(0, y), y1 = std::min(Height, y + source.Height);
  // No columns overlap. Rows need no check, because an empty row range skips the loop.
  if (x0 >= x1) return;
  for (int32_t row = y0; row < y1; ++row)
    std::memcpy(At(x0, row), source.At(x0 - x, row - y), static_cast<size_t>(x1 - x0) * 3);
}

namespace {

// Owns a TurboJPEG handle and destroys it on scope exit, so every return path of EncodeJpeg frees
// it.
struct TjHandle {
  tjhandle handle;
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() {
    if (handle) tjDestroy(handle);
  }
};

// Why a picture of this size cannot be held; empty when it can.
std::string SizeProblem(int64_t width, int64_t height) {
  // The product is taken in 64 bits, so two 32-bit sizes cannot overflow before the comparison.
  if (width <= 0 || height <= 0) return "the picture has no pixels";
  if (width * height > kMaxPicturePixels) return "the picture is too large";
  return "";
}

// libjpeg's error manager that jumps back instead of ending the program, and
// that keeps the first warning of damaged pixels: a file that ends early (its
// missing rows come out grey) or whose coded data is corrupt.
struct JpegErrors {
  // Must stay the first member: libjpeg hands back a pointer to it as info->err, and the handlers
  // cast that pointer to JpegErrors.
  jpeg_error_mgr manager;
  // Where JpegErrorExit jumps to.
  jmp_buf jump;
  // The fatal error text, which DecodeBands returns after the jump.
  char message[JMSG_LENGTH_MAX];
  // Empty until a warning is kept; JpegMessage keeps only the first one.
  char warning[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default exit. It formats the error into message and jumps back into
// DecodeBands' setjmp branch, which destroys the decompressor and returns the text.
void JpegErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  longjmp(errors->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  // Negative levels are warnings; trace messages (level >= 0) are ignored. Once a warning has been
  // kept, later ones are dropped.
  if (level >= 0 || errors->warning[0] != '\0') return;
  // Only early end of data and corrupt coded data count as damaged pixels; other warnings are not
  // reported.
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      info->err->format_message(info, errors->warning);
      break;
    default:
      break;
  }
}

// The libjpeg part, free of C++ objects with destructors because a decoding
// error jumps back into it. Returns an error text, empty on success; a
// warning of damaged pixels goes to `warning`.
std::string DecodeBands(std::string_view jpeg, std::vector<uint8_t>& band,
                        const std::function<bool(int32_t, int32_t)>& start,
                        const std::function<void(const uint8_t*, int32_t, int32_t)>& rows, int bytesPerPixel,
                        int buffers, std::string& warning) {
  // Band height: each call to rows receives at most 32 rows.
  constexpr uint32_t kRows = 32;
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.emit_message = JpegMessage;
  errors.warning[0] = '\0';
  // Nonzero when JpegErrorExit jumps back from a failing libjpeg call. The decompressor is then
  // destroyed and the formatted message returned.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return errors.message;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Set after the header is read and before decompression starts. With 4 bytes per pixel libjpeg
  // writes RGBX with an unused fourth byte.
  info.out_color_space = bytesPerPixel == 4 ? JCS_EXT_RGBX : JCS_EXT_RGB;
  const uint64_t width = info.image_width, height = info.image_height;
  // Checked in 64 bits before start is called, so the callback never sees an empty or oversized
  // picture.
  if (width == 0 || height == 0 || width * height > static_cast<uint64_t>(kMaxPicturePixels)) {
    jpeg_destroy_decompress(&info);
    return "the picture is too large";
  }
  // A refusal from start ends decoding before any pixels are produced.
  if (!start(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
    jpeg_destroy_decompress(&info);
    return "the picture changed";
  }
  jpeg_start_decompress(&info);
  const size_t rowBytes = static_cast<size_t>(width) * (bytesPerPixel == 4 ? 4 : 3);
  // Any buffers value other than 2 gives a single band area.
  const size_t halves = buffers == 2 ? 2 : 1;
  // For a 100-pixel-wide RGBX picture with two buffers, rowBytes is 400 and the band is 400 * 32 *
  // 2 = 25600 bytes.
  band.resize(rowBytes * kRows * halves);
  // half alternates 0, 1, 0, … with two buffers and stays 0 with one. The loop ends once libjpeg
  // has output every row.
  for (size_t half = 0; info.output_scanline < height; half = (half + 1) % halves) {
    uint8_t* buffer = band.data() + rowBytes * kRows * half;
    JSAMPROW pointers[kRows];
    for (uint32_t r = 0; r < kRows; ++r) pointers[r] = buffer + rowBytes * r;
    const uint32_t first = info.output_scanline;
    // The last band may be short. For height 70, bands start at rows 0, 32 and 64, and the last
    // one holds 6 rows.
    const uint32_t wanted = std::min<uint32_t>(kRows, static_cast<uint32_t>(height) - first);
    // jpeg_read_scanlines can return fewer rows than asked for, so it is called until the band is
    // full.
    uint32_t got = 0;
    while (got < wanted) got += jpeg_read_scanlines(&info, pointers + got, wanted - got);
    // With two halves, the band just handed over stays untouched while the next iteration decodes
    // into the other half.
    rows(buffer, static_cast<int32_t>(first), static_cast<int32_t>(got));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Reached only on success; a failed decode returns before this and leaves warning as it was.
  warning = errors.warning;
  return "";
}

}  // namespace

Result<std::string> DecodeJpegRows(std::string_view jpeg, std::vector<uint8_t>& band,
                                   const std::function<bool(int32_t, int32_t)>& start,
                                   const std::function<void(const uint8_t*, int32_t, int32_t)>& rows,
                                   int bytesPerPixel, int buffers) {
  std::string warning;
  const std::string error = DecodeBands(jpeg, band, start, rows, bytesPerPixel, buffers, warning);
  // The libjpeg message is wrapped in a reason; the caller adds the file name.
  if (!error.empty()) return Result<std::string>::Failure("not a readable JPEG picture (" + error + ")");
  return warning;
}

Result<Bitmap> DecodeJpeg(std::string_view jpeg, std::string* warning) {
  Bitmap picture;
  std::vector<uint8_t> band;
  const Result<std::string> damage = DecodeJpegRows(
      jpeg, band,
      [&](int32_t width, int32_t height) {
        // The picture is allocated once the header gives its size, and stays black until rows
        // arrive.
        picture = Bitmap(width, height, 0, 0, 0);
        return true;
      },
      [&](const uint8_t* rows, int32_t first, int32_t count) {
        // Bands arrive as 3-byte RGB (the default bytesPerPixel), matching Bitmap rows, so a whole
        // band copies in one block.
        std::memcpy(picture.At(0, first), rows, static_cast<size_t>(picture.Width) * 3 * static_cast<size_t>(count));
      });
  if (!damage) return damage.Outcome();
  // damage holds the warning text, which is empty when nothing was damaged, so *warning is emptied
  // in that case.
  if (warning) *warning = *damage;
  return picture;
}

Result<std::string> EncodeJpeg(const Bitmap& picture, int quality) {
  // Empty or oversized bitmaps are refused before TurboJPEG is started.
  if (const std::string problem = SizeProblem(picture.Width, picture.Height); !problem.empty())
    return Result<std::string>::Failure(problem);
  TjHandle encoder(tjInitCompress());
  if (!encoder.handle) return Result<std::string>::Failure("the JPEG library could not start");
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Pitch 0 makes TurboJPEG take rows of Width * 3 bytes, packed as in Bitmap. TJSAMP_444 keeps
  // full colour resolution, and quality is clamped to 1..100.
  if (tjCompress2(encoder.handle, picture.Rgb.data(), picture.Width, 0, picture.Height, TJPF_RGB, &out, &size,
                  TJSAMP_444, std::clamp(quality, 1, 100), 0) != 0) {
    // TurboJPEG may have allocated the output before failing, so it is freed on this path too.
    tjFree(out);
    return Result<std::string>::Failure(std::string("the JPEG picture could not be made (") +
                                        tjGetErrorStr2(encoder.handle) + ")");
  }
  // Copied into a std::string before TurboJPEG's buffer is freed.
  std::string bytes(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  return bytes;
}

namespace {

// The read position in the GIF bytes, handed to giflib as UserData.
struct MemoryReader {
  std::string_view bytes;
  size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  // Never reads past the end: a negative length counts as 0, and a request near the end gets only
  // the remaining bytes, which giflib sees as a short read.
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), reader->bytes.size() - reader->at);
  std::memcpy(buffer, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

std::string GifReason(int error) {
  const char* text = GifErrorString(error);
  // When no text is known for the code, the number is shown instead.
  return text ? text : "error " + std::to_string(error);
}

// Deleter for unique_ptr: closes the GIF handle on every return from DecodeGif, ignoring the close
// error.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

Result<GifPicture> DecodeGif(std::string_view bytes) {
  using Failed = Result<GifPicture>;
  MemoryReader reader{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return Failed::Failure(std::string("not a GIF picture (") + GifReason(error) + ")");
  // DGifSlurp reads every frame into SavedImages. A file with no frame counts as damaged, which
  // keeps Frames non-empty.
  if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
    return Failed::Failure(std::string("the GIF data is damaged (") + GifReason(gif->Error) + ")");
  GifPicture picture;
  picture.Width = gif->SWidth;
  picture.Height = gif->SHeight;
  if (const std::string problem = SizeProblem(picture.Width, picture.Height); !problem.empty())
    return Failed::Failure(problem);
  // Checks the total over all frames. A 1000 x 1000 GIF with 200 frames holds 200 million pixels,
  // above the limit of 2^27 (134217728).
  if (int64_t{picture.Width} * picture.Height * gif->ImageCount > kMaxPicturePixels)
    return Failed::Failure("the GIF is too large");
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const GifImageDesc& desc = saved.ImageDesc;
    // A frame without its own colour table uses the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !saved.RasterBits || desc.Width <= 0 || desc.Height <= 0)
      return Failed::Failure("the GIF frame " + std::to_string(i) + " has no pixels or no colour table");
    if (int64_t{desc.Width} * desc.Height > kMaxPicturePixels)
      return Failed::Failure("the GIF frame " + std::to_string(i) + " is too large");
    // The frame's graphics control block supplies the transparent index; NO_TRANSPARENT_COLOR
    // means every pixel is drawn.
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), i, &control);
    GifFrame frame;
    frame.Left = desc.Left;
    frame.Top = desc.Top;
    frame.Image = Bitmap(desc.Width, desc.Height, 0, 0, 0);
    // Every pixel starts opaque; only pixels with the transparent index are cleared below.
    frame.Opaque.assign(static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height), 1);
    for (size_t p = 0; p < frame.Opaque.size(); ++p) {
      // RasterBits holds one colour index per pixel of the frame's rectangle, row by row, so p
      // indexes both it and the bitmap.
      const int index = saved.RasterBits[p];
      // A transparent pixel still gets its table colour below; only the mask marks it.
      if (index == control.TransparentColor) frame.Opaque[p] = 0;
      if (index < map->ColorCount) {  // an index beyond the table stays black
        frame.Image.Rgb[p * 3] = map->Colors[index].Red;
        frame.Image.Rgb[p * 3 + 1] = map->Colors[index].Green;
        frame.Image.Rgb[p * 3 + 2] = map->Colors[index].Blue;
      }
    }
    picture.Frames.push_back(std::move(frame));
  }
  return picture;
}

void DrawFrame(Bitmap& target, const GifFrame& frame, int32_t x, int32_t y, int32_t clipLeft, int32_t clipWidth,
               bool honourTransparency) {
  const Bitmap& image = frame.Image;
  // The drawn columns are where the target, the frame and the clip strip meet. A 10-wide frame at
  // x = 95, clipped to 90..100 on a 200-wide target, draws columns 95..99.
  const int32_t x0 = std::max({0, x, clipLeft});
  const int32_t x1 = std::min({target.Width, x + image.Width, clipLeft + clipWidth});
  const int32_t y0 = std::max(0, y), y1 = std::min(target.Height, y + image.Height);
  for (int32_t row = y0; row < y1; ++row)
    for (int32_t col = x0; col < x1; ++col) {
      // p is the frame pixel under target pixel (col, row), and is used for both the mask and the
      // colours.
      const size_t p = static_cast<size_t>(row - y) * image.Width + (col - x);
      if (honourTransparency && !frame.Opaque[p]) continue;
      std::memcpy(target.At(col, row), image.Rgb.data() + p * 3, 3);
    }
}

}  // namespace panelcraft
