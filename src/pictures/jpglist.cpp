/*
 * Keeps up to SlotCount loaded pictures with their thumbnails, JPEGs as their bytes and GIFs as
 * composited strips. It converts them into an image made of an index area of 8-byte entries and a
 * data area of RGB565 pixels. StartPicture checks size and room, aligns the data position and
 * writes the entry. ConvertPicture then takes the strip or decodes the JPEG in bands (on two
 * threads for large pictures, through BandPipeline), and BandWriter stores each band column by
 * column. PlacePixels instead copies pixels made in advance by MakePixels. A failure undoes the
 * entry and the data position through DropPicture.
 */
#include "pictures/jpglist.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/files.h"

namespace panelcraft {

namespace {

// Only the extension decides, in any letter case; every other file goes to the JPEG decoder.
bool IsGifName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".gif";
}

// Rounds halves away from zero. MakeThumbnail uses it to map output pixel edges to source rows and
// columns.
int32_t Nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

namespace {

// Pictures from this size on are decoded and written on two threads.
constexpr int64_t kPipelinedPixels = 256 * 1024;

// Hands bands from the decoding thread to a writing thread, one at a time:
// Hand returns once the band before has been written, so the decoder may
// reuse that band's buffer for the band after next.
class BandPipeline {
 public:
  using Write = std::function<void(const uint8_t*, int32_t, int32_t)>;
  explicit BandPipeline(Write write) : write_(std::move(write)), thread_([this] { Run(); }) {}
  // Sets stop_ and wakes the writer. Run writes a pending band first, because it returns only when
  // band_ is null.
  ~BandPipeline() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Waits until the writer has cleared band_, so at most one band is pending. Example: the decoder
  // hands half 0, fills half 1 while half 0 is written, then waits here before half 0 can be
  // filled again.
  void Hand(const uint8_t* band, int32_t first, int32_t rows) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return band_ == nullptr; });
    band_ = band;
    first_ = first;
    rows_ = rows;
    changed_.notify_all();
  }
  // Returns when the last band handed has been written.
  void Finish() {
    // Needed before the pixels are used, because Hand returns as soon as a band is queued, not
    // when it is written.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return band_ == nullptr; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return band_ != nullptr || stop_; });
      if (band_ == nullptr) return;  // stopped with nothing left to write
      const uint8_t* band = band_;
      const int32_t first = first_, rows = rows_;
      // The lock is released while writing, so the decoder can go on decoding the next band.
      lock.unlock();
      write_(band, first, rows);
      lock.lock();
      // Clearing band_ under the lock is the signal that Hand and Finish wait for.
      band_ = nullptr;
      changed_.notify_all();
    }
  }

  Write write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const uint8_t* band_ = nullptr;
  int32_t first_ = 0, rows_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the fields above exist
};

}  // namespace

// Both vectors are sized to SlotCount up front; slots are filled in order, and Count marks the
// next free one.
Tjpglist::Tjpglist() : FullPictures(SlotCount), Thumbnails(SlotCount) {}

void Tjpglist::Clear() {
  // Resets the write position and fills the index with blank 0xFF entries; DataArea is allocated
  // only on first use.
  Count = 0;
  DataPos = 0;
  if (DataArea.empty()) DataArea.assign(DataAreaSize, 0xFF);
  IndexArea.assign(IndexAreaSize, 0xFF);
  // DataArea is not refilled here: every byte up to DataPos is written again
  // before it counts (pixels, or 0xFF in an alignment gap), so refilling the
  // old data would only cost time.
}

void Tjpglist::Unload() {
  // Drops the loaded pictures and thumbnails but leaves the index and data areas as they are.
  Count = 0;
  for (PictureRef& picture : FullPictures) picture.reset();
  for (Bitmap& thumbnail : Thumbnails) thumbnail = Bitmap();
}

namespace {

Result<int32_t> NoRoom() {
  return Result<int32_t>::Failure("all " + std::to_string(Tjpglist::SlotCount) + " picture slots are taken");
}

}  // namespace

Result<int32_t> Tjpglist::AddFile(const std::filesystem::path& path) {
  // Checked before the file is read, so a full list loads no bytes.
  if (Count >= SlotCount) return NoRoom();
  Result<std::string> bytes = LoadFileBytes(path);
  if (!bytes) return bytes.Outcome();
  return IsGifName(path) ? AddGif(*bytes) : AddJpeg(std::move(*bytes));
}

Result<int32_t> Tjpglist::AddJpeg(std::string jpeg) {
  if (Count >= SlotCount) return NoRoom();
  std::string warning;
  // Decoded once to check the file and make the thumbnail; only the JPEG bytes are kept, and the
  // pixels are decoded again at conversion.
  Result<Bitmap> picture = DecodeJpeg(jpeg, &warning);
  if (!picture) return picture.Outcome();
  // Count grows only after a successful decode, so a file that fails takes no slot.
  const int32_t slot = Count++;
  Thumbnails[static_cast<size_t>(slot)] = MakeThumbnail(*picture);
  FullPictures[static_cast<size_t>(slot)] = std::make_shared<const LoadedPicture>(
      LoadedPicture{std::move(jpeg), Bitmap(), picture->Width, picture->Height, std::move(warning)});
  return slot;
}

Result<int32_t> Tjpglist::AddGif(std::string_view gif) {
  if (Count >= SlotCount) return NoRoom();
  Result<GifPicture> decoded = DecodeGif(gif);
  if (!decoded) return decoded.Outcome();
  Bitmap strip = GifStrip(*decoded);
  const int32_t slot = Count++;
  Thumbnails[static_cast<size_t>(slot)] = MakeThumbnail(strip);
  const int32_t width = strip.Width, height = strip.Height;
  FullPictures[static_cast<size_t>(slot)] =
      std::make_shared<const LoadedPicture>(LoadedPicture{std::string(), std::move(strip), width, height, {}});
  return slot;
}

Bitmap Tjpglist::GifStrip(const GifPicture& gif) {
  // Each cell holds frame 0 with frame i over it. Earlier frames are not carried forward, and
  // transparent pixels leave the white background showing.
  Bitmap strip(gif.Width * static_cast<int32_t>(gif.Frames.size()), gif.Height);
  for (size_t i = 0; i < gif.Frames.size(); ++i) {
    const int32_t cell = static_cast<int32_t>(i) * gif.Width;
    // Frame 0 is placed at the cell's corner, not at its own offset. The clip from cell to cell +
    // Width keeps every frame inside its cell.
    DrawFrame(strip, gif.Frames[0], cell, 0, cell, gif.Width, true);
    const GifFrame& frame = gif.Frames[i];
    DrawFrame(strip, frame, cell + frame.Left, frame.Top, cell, gif.Width, true);
  }
  return strip;
}

Bitmap Tjpglist::MakeThumbnail(const Bitmap& picture) {
  const int32_t w = picture.Width, h = picture.Height;
  // Pictures that fit are returned at their own size, not centred on a square.
  if (w <= ThumbnailSize && h <= ThumbnailSize) return picture;
  int32_t newWidth, newHeight, left = 0, top = 0;
  // The side that is longer relative to ThumbnailSize decides. With T as ThumbnailSize, a 4T x 2T
  // picture gets newWidth T and newHeight T/2, and is centred vertically with top T/4.
  if (static_cast<double>(w) / ThumbnailSize > static_cast<double>(h) / ThumbnailSize) {
    newWidth = ThumbnailSize;
    // At least one row, so a very flat picture still shows.
    newHeight = std::max<int32_t>(1, static_cast<int32_t>(int64_t{ThumbnailSize} * h / w));
    top = (ThumbnailSize - newHeight) / 2;
  } else {
    newHeight = ThumbnailSize;
    newWidth = std::max<int32_t>(1, static_cast<int32_t>(int64_t{ThumbnailSize} * w / h));
    left = (ThumbnailSize - newWidth) / 2;
  }
  // Each output pixel averages the source box it covers; sx and sy are source pixels per output
  // pixel.
  const double sx = static_cast<double>(w) / newWidth, sy = static_cast<double>(h) / newHeight;
  Bitmap preview(ThumbnailSize, ThumbnailSize);
  for (int32_t y = 0; y < newHeight; ++y) {
    const int32_t y0 = std::clamp(Nearest(y * sy), 0, h - 1);
    // The clamps give every box at least one source pixel inside the picture, even when rounding
    // puts two edges on the same row.
    const int32_t y1 = std::clamp(Nearest((y + 1) * sy), y0 + 1, h);
    for (int32_t x = 0; x < newWidth; ++x) {
      const int32_t x0 = std::clamp(Nearest(x * sx), 0, w - 1);
      const int32_t x1 = std::clamp(Nearest((x + 1) * sx), x0 + 1, w);
      uint64_t sum[3] = {0, 0, 0};
      for (int32_t sy0 = y0; sy0 < y1; ++sy0) {
        const uint8_t* p = picture.At(x0, sy0);
        for (int32_t sx0 = x0; sx0 < x1; ++sx0, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      // n is never 0, because every box is at least 1 x 1.
      const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
      uint8_t* out = preview.At(left + x, top + y);
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return preview;
}

Result<Tjpglist::Converted> Tjpglist::ConvertPicture(int32_t entry, int32_t slotIndex) {
  // A bad index or an empty slot gives a failure.
  if (slotIndex < 0 || slotIndex >= SlotCount || !FullPictures[static_cast<size_t>(slotIndex)])
    return Result<Converted>::Failure("no picture in slot " + std::to_string(slotIndex));
  return ConvertPicture(entry, *FullPictures[static_cast<size_t>(slotIndex)]);
}

std::optional<Result<Tjpglist::Converted>> Tjpglist::StartPicture(int32_t entry, const LoadedPicture& picture) {
  // The index area holds IndexAreaSize / 8 entries of 8 bytes each.
  if (entry < 0 || static_cast<uint32_t>(entry) >= IndexAreaSize / 8)
    return Result<Converted>::Failure("no picture entry " + std::to_string(entry));
  // Without a data area yet, Clear allocates it and also resets the index and DataPos.
  if (DataArea.empty()) Clear();
  const int32_t w = picture.Width, h = picture.Height;
  // A width or height equal to the maximum is refused as well.
  if (w >= MaxWidth || h >= MaxHeight) return Converted::TooLarge;

  uint32_t start = DataPos;
  // Store mode 1 starts each picture on a 512-byte boundary. With DataPos 1000, start becomes 1024
  // and bytes 1000..1023 become a 0xFF gap.
  if (StoreMode == 1 && start % 512 != 0) start = (start / 512 + 1) * 512;
  // Two bytes per pixel (RGB565), computed in 64 bits so the room check cannot overflow.
  const uint64_t bytes = uint64_t{2} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  // The check is written as bytes > size - start, which cannot wrap because start <= size is
  // checked first.
  if (start > DataAreaSize || bytes > DataAreaSize - start) return Converted::Full;

  std::fill(DataArea.begin() + DataPos, DataArea.begin() + start, 0xFF);  // the alignment gap
  DataPos = start;
  const uint32_t a = DataPos + BaseAddress;
  uint8_t* e = IndexArea.data() + 8 * entry;
  // Width and height are stored high byte first in every mode.
  e[0] = static_cast<uint8_t>(w >> 8);
  e[1] = static_cast<uint8_t>(w);
  e[2] = static_cast<uint8_t>(h >> 8);
  e[3] = static_cast<uint8_t>(h);
  // Mode 1 stores the address low byte first in all four bytes; other modes store a zero byte and
  // then the low 24 bits high byte first. Address 0x00123456 becomes 56 34 12 00 in mode 1 and 00
  // 12 34 56 otherwise.
  if (StoreMode == 1) {
    e[4] = static_cast<uint8_t>(a);
    e[5] = static_cast<uint8_t>(a >> 8);
    e[6] = static_cast<uint8_t>(a >> 16);
    e[7] = static_cast<uint8_t>(a >> 24);
  } else {
    e[4] = 0;
    e[5] = static_cast<uint8_t>(a >> 16);
    e[6] = static_cast<uint8_t>(a >> 8);
    e[7] = static_cast<uint8_t>(a);
  }
  // nullopt means the entry is written and the caller goes on to write the pixels at DataPos.
  return std::nullopt;
}

void Tjpglist::DropPicture(int32_t entry, uint32_t before) {
  // The entry goes back to blank 0xFF, and DataPos goes back to its value before any alignment
  // gap.
  std::fill_n(IndexArea.begin() + 8 * entry, 8, 0xFF);
  DataPos = before;
}

Result<Tjpglist::Converted> Tjpglist::ConvertPicture(int32_t entry, const LoadedPicture& picture) {
  // Remembered so that a failed decode can be undone, alignment gap included.
  const uint32_t before = DataPos;
  if (auto ended = StartPicture(entry, picture)) return *ended;
  const int32_t w = picture.Width, h = picture.Height;
  // A GIF strip is already RGB in memory and is written in one call of h rows.
  if (picture.Strip.Width > 0) {
    WritePixels(picture.Strip.Rgb.data(), 3, w, 0, h, h);
  } else {
    // The start callback refuses a JPEG whose size differs from the one recorded at load time.
    const auto same = [&](int32_t width, int32_t height) { return width == w && height == h; };
    const auto write = [&](const uint8_t* band, int32_t first, int32_t rows) {
      WritePixels(band, 4, w, first, rows, h);
    };
    Result<std::string> decoded = std::string();
    if (int64_t{w} * h >= kPipelinedPixels) {
      // Large pictures: one thread decodes the next band while another
      // writes the last one into its columns.
      BandPipeline pipeline(write);
      // rgb_ is this object's band buffer, so its capacity carries over from one picture to the
      // next.
      decoded = DecodeJpegRows(
          picture.Jpeg, rgb_, same,
          [&](const uint8_t* band, int32_t first, int32_t rows) { pipeline.Hand(band, first, rows); }, 4, 2);
      // Finish waits for the last band; leaving the block then runs the destructor, which stops
      // the writer thread.
      pipeline.Finish();
    } else {
      decoded = DecodeJpegRows(picture.Jpeg, rgb_, same, write, 4);
    }
    if (!decoded) {
      DropPicture(entry, before);
      return decoded.Outcome();
    }
  }
  // DataPos advances only after every row is written: a 100 x 50 picture adds 10000 bytes.
  DataPos += static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2;
  return Converted::Written;
}

Result<Tjpglist::Converted> Tjpglist::PlacePixels(int32_t entry, const LoadedPicture& picture,
                                                  const PicturePixels& pixels) {
  const uint32_t before = DataPos;
  if (auto ended = StartPicture(entry, picture)) return *ended;
  const size_t bytes = size_t{2} * static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height);
  // Pixels made for another size, or a failed MakePixels, undo the entry.
  if (!pixels.Outcome || pixels.Bytes.size() != bytes) {
    DropPicture(entry, before);
    if (pixels.Outcome) return Result<Converted>::Failure("picture data of the wrong size");
    return pixels.Outcome.Outcome();
  }
  // The bytes are copied as they are; their byte order is the one chosen by the store mode given
  // to MakePixels.
  std::copy(pixels.Bytes.begin(), pixels.Bytes.end(), DataArea.begin() + DataPos);
  DataPos += static_cast<uint32_t>(bytes);
  return Converted::Written;
}

namespace {

// A pixel's two RGB565 bytes as a 16-bit value whose bytes in memory are in
// the layout's order. A byte that would be 0xFF (the flash's blank value)
// becomes 0xF7 (high) or 0xDE (low).
template <bool HighFirst>
uint16_t PixelValue(const uint8_t* p) {
  // RGB565: the high byte holds red's top 5 bits and green's top 3, the low byte green's next 3
  // and blue's top 5. White gives hi 0xFF and lo 0xFF, which become 0xF7 and 0xDE.
  uint32_t hi = (p[0] & 0xF8u) | (p[1] >> 5);
  uint32_t lo = ((p[1] << 3) & 0xE0u) | (p[2] >> 3);
  hi = hi == 0xFF ? 0xF7 : hi;
  lo = lo == 0xFF ? 0xDE : lo;
  const uint32_t first = HighFirst ? hi : lo, second = HighFirst ? lo : hi;
  // Packed so that a memcpy of the value's 2 bytes writes first and then second, on either byte
  // order.
  return static_cast<uint16_t>(std::endian::native == std::endian::little ? first | second << 8 : second | first << 8);
}

// A band of `rows` rows of `width` pixels, each `BytesPerPixel` bytes (RGB or
// RGBX), written column by column: column x's run of 2 * rows bytes starts at
// out + x * column.
template <int BytesPerPixel, bool HighFirst>
class BandWriter {
 public:
  BandWriter(const uint8_t* rgb, int32_t width, int32_t rows, size_t column, uint8_t* out)
      : rgb_(rgb), width_(width), rows_(rows), column_(column), out_(out) {}

  void Write() {
    int32_t fullColumns = 0, fullRows = 0;
#if defined(__SSE2__)
    // The SSE2 path needs RGBX so that each pixel fills one 32-bit lane; 3-byte bands take the
    // scalar path.
    if constexpr (BytesPerPixel == 4 && std::endian::native == std::endian::little) {
      // Only full 8 x 8 blocks are taken: for width 21 and 37 rows, the blocks cover columns 0..15
      // and rows 0..31.
      fullColumns = width_ / 8 * 8;
      fullRows = rows_ / 8 * 8;
      for (int32_t x = 0; x < fullColumns; x += 8)
        for (int32_t y = 0; y < fullRows; y += 8) Block(x, y);
    }
#endif
    // In that example the scalar calls then fill rows 32..36 of columns 0..15 and every row of
    // columns 16..20.
    if (fullColumns > 0) {
      Scalar(0, fullColumns, fullRows, rows_);  // rows below the blocks
      Scalar(fullColumns, width_, 0, rows_);    // columns right of them
      return;
    }
    // Thirty-two rows at a time, so that the rows being read stay in the cache.
    for (int32_t y = 0; y < rows_; y += 32) Scalar(0, width_, y, std::min(rows_, y + 32));
  }

 private:
  void Scalar(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    for (int32_t x = x0; x < x1; ++x) {
      // o starts at row y0 of column x. Each row step moves 2 bytes down the column in the output
      // and one full pixel row in the source.
      uint8_t* o = out_ + static_cast<size_t>(x) * column_ + 2 * static_cast<size_t>(y0);
      const uint8_t* p = rgb_ + (static_cast<size_t>(y0) * width_ + x) * BytesPerPixel;
      const size_t step = static_cast<size_t>(width_) * BytesPerPixel;
      for (int32_t y = y0; y < y1; ++y, o += 2, p += step) {
        const uint16_t v = PixelValue<HighFirst>(p);
        std::memcpy(o, &v, 2);
      }
    }
  }

#if defined(__SSE2__)
  // Eight RGBX pixels (little-endian words R | G << 8 | B << 16) as eight
  // 16-bit values, the same as PixelValue gives.
  static __m128i Convert8(const uint8_t* p) {
    const __m128i mask3 = _mm_set1_epi32(0x07), mask5 = _mm_set1_epi32(0x1F);
    const __m128i maskF8 = _mm_set1_epi32(0xF8), maskE0 = _mm_set1_epi32(0xE0);
    const __m128i ff = _mm_set1_epi32(0xFF);
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      // In each 32-bit word red is bits 0..7, green 8..15 and blue 16..23. hi takes red & 0xF8 and
      // green >> 5; lo takes green bits 2..4 moved to bits 5..7, and blue >> 3.
      __m128i hi = _mm_or_si128(_mm_and_si128(v, maskF8), _mm_and_si128(_mm_srli_epi32(v, 13), mask3));
      __m128i lo =
          _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 5), maskE0), _mm_and_si128(_mm_srli_epi32(v, 19), mask5));
      // Subtracting 0xFF - 0xF7 wherever a lane equals 0xFF gives the same 0xF7 and 0xDE
      // substitution as PixelValue.
      hi = _mm_sub_epi32(hi, _mm_and_si128(_mm_cmpeq_epi32(hi, ff), _mm_set1_epi32(0xFF - 0xF7)));
      lo = _mm_sub_epi32(lo, _mm_and_si128(_mm_cmpeq_epi32(lo, ff), _mm_set1_epi32(0xFF - 0xDE)));
      const __m128i value =
          HighFirst ? _mm_or_si128(hi, _mm_slli_epi32(lo, 8)) : _mm_or_si128(lo, _mm_slli_epi32(hi, 8));
      half[k] = _mm_srai_epi32(_mm_slli_epi32(value, 16), 16);  // sign-extended, so the pack keeps the bits
    }
    return _mm_packs_epi32(half[0], half[1]);
  }

  // An 8 x 8 block turned with the unpack instructions: eight 16-byte stores
  // instead of 64 two-byte ones.
  void Block(int32_t x, int32_t y) {
    // a[i] is row y + i of the block as eight 16-bit values. The three rounds of unpacks transpose
    // it, so c[i] holds the eight rows of column x + i.
    __m128i a[8];
    for (int i = 0; i < 8; ++i) a[i] = Convert8(rgb_ + ((static_cast<size_t>(y) + i) * width_ + x) * BytesPerPixel);
    const __m128i t0 = _mm_unpacklo_epi16(a[0], a[1]), t1 = _mm_unpackhi_epi16(a[0], a[1]);
    const __m128i t2 = _mm_unpacklo_epi16(a[2], a[3]), t3 = _mm_unpackhi_epi16(a[2], a[3]);
    const __m128i t4 = _mm_unpacklo_epi16(a[4], a[5]), t5 = _mm_unpackhi_epi16(a[4], a[5]);
    const __m128i t6 = _mm_unpacklo_epi16(a[6], a[7]), t7 = _mm_unpackhi_epi16(a[6], a[7]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    const __m128i c[8] = {_mm_unpacklo_epi64(u0, u4), _mm_unpackhi_epi64(u0, u4), _mm_unpacklo_epi64(u1, u5),
                          _mm_unpackhi_epi64(u1, u5), _mm_unpacklo_epi64(u2, u6), _mm_unpackhi_epi64(u2, u6),
                          _mm_unpacklo_epi64(u3, u7), _mm_unpackhi_epi64(u3, u7)};
    // Each 16-byte store writes eight rows of one column, which lie next to each other in the
    // column layout.
    uint8_t* o = out_ + static_cast<size_t>(x) * column_ + 2 * static_cast<size_t>(y);
    for (int i = 0; i < 8; ++i)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + static_cast<size_t>(i) * column_), c[i]);
  }
#endif

  const uint8_t* rgb_;
  int32_t width_, rows_;
  size_t column_;
  uint8_t* out_;
};

template <int BytesPerPixel>
void WriteBand(bool highFirst, const uint8_t* rgb, int32_t width, int32_t rows, size_t column, uint8_t* out) {
  // Chooses the template at run time, so the byte order is a compile-time constant inside the
  // loops.
  if (highFirst)
    BandWriter<BytesPerPixel, true>(rgb, width, rows, column, out).Write();
  else
    BandWriter<BytesPerPixel, false>(rgb, width, rows, column, out).Write();
}

}  // namespace

namespace {

// Rows firstRow .. firstRow + rows - 1 of a picture `height` high whose
// pixels start at `picture`.
void WritePixelsAt(uint8_t* picture, bool highFirst, const uint8_t* rgb, int bytesPerPixel, int32_t width,
                   int32_t firstRow, int32_t rows, int32_t height) {
  // Each column holds height pixels of 2 bytes, and a band starts 2 * firstRow bytes into every
  // column. For height 50 and a band from row 32, the column stride is 100 and the band offset 64.
  const size_t column = static_cast<size_t>(height) * 2;
  uint8_t* out = picture + static_cast<size_t>(firstRow) * 2;
  if (bytesPerPixel == 4)
    WriteBand<4>(highFirst, rgb, width, rows, column, out);
  else
    WriteBand<3>(highFirst, rgb, width, rows, column, out);
}

}  // namespace

void Tjpglist::WritePixels(const uint8_t* rgb, int bytesPerPixel, int32_t width, int32_t firstRow, int32_t rows,
                           int32_t height) {
  // Pixels go at DataPos, which StartPicture has set to the picture's start. Mode 1 writes the low
  // byte first, other modes the high byte first.
  WritePixelsAt(DataArea.data() + DataPos, StoreMode != 1, rgb, bytesPerPixel, width, firstRow, rows, height);
}

Tjpglist::PicturePixels Tjpglist::MakePixels(const LoadedPicture& picture, int32_t storeMode,
                                             std::vector<uint8_t>& band) {
  PicturePixels pixels;
  const int32_t w = picture.Width, h = picture.Height;
  // The same size limit as StartPicture; it needs only the picture and the store mode, not the
  // list.
  if (w >= MaxWidth || h >= MaxHeight) {
    pixels.Outcome = Converted::TooLarge;
    return pixels;
  }
  const bool highFirst = storeMode != 1;
  pixels.Bytes.resize(size_t{2} * static_cast<size_t>(w) * static_cast<size_t>(h));
  uint8_t* out = pixels.Bytes.data();
  if (picture.Strip.Width > 0) {
    WritePixelsAt(out, highFirst, picture.Strip.Rgb.data(), 3, w, 0, h, h);
    return pixels;
  }
  const Result<std::string> decoded = DecodeJpegRows(
      picture.Jpeg, band, [&](int32_t width, int32_t height) { return width == w && height == h; },
      [&](const uint8_t* rgb, int32_t first, int32_t rows) { WritePixelsAt(out, highFirst, rgb, 4, w, first, rows, h); },
      4);
  // On failure the bytes are emptied, and PlacePixels checks Outcome before their size.
  if (!decoded) {
    pixels.Outcome = decoded.Outcome();
    pixels.Bytes = {};
  }
  return pixels;
}

}  // namespace panelcraft
