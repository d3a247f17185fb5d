// Tjpglist: the picture store. It loads the user's JPEG and GIF files into
// 512 slots with a preview of each, and writes picture index entries and
// pixel data in one of two layouts: the ROM image's (StoreMode 0, entries and
// pixels big-endian, pictures back to back) or the SD card's (StoreMode 1,
// little-endian addresses and pixels, each picture at a multiple of 512).
//
// Pixels go column by column, each as RGB565 whose bytes are never 0xFF
// (0xFF is what unwritten flash reads as).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "pictures/bitmap.h"

namespace panelcraft {

// A loaded picture: a JPEG file is kept as its bytes and decoded again when
// converted; a GIF is kept as the strip of its frames. Never changed once
// loaded, so the library and a generation job on another thread may share it.
struct LoadedPicture {
  std::string Jpeg;
  Bitmap Strip;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Warning;  // the decoder's warning of damaged pixels, if any
};
using PictureRef = std::shared_ptr<const LoadedPicture>;

// A store is used by one thread at a time.
class Tjpglist {
 public:
  static constexpr int32_t SlotCount = 512;
  static constexpr uint32_t IndexAreaSize = 32768;
  static constexpr uint32_t DataAreaSize = 16777216;
  static constexpr int32_t ThumbnailSize = 160;
  // A picture is written only when narrower and lower than these.
  static constexpr int32_t MaxWidth = 5000;
  static constexpr int32_t MaxHeight = 1500;

  Tjpglist();
  Tjpglist(const Tjpglist&) = delete;
  Tjpglist& operator=(const Tjpglist&) = delete;

  std::vector<PictureRef> FullPictures;  // SlotCount; empty slots hold none
  std::vector<Bitmap> Thumbnails;        // SlotCount
  int32_t Count = 0;
  // The two areas are made at the first Clear(), so a store that only loads
  // pictures never holds them.
  std::vector<uint8_t> IndexArea;  // IndexAreaSize; entry e at 8 x e
  // DataAreaSize bytes, 0xFF when made. The data are the bytes before
  // DataPos; bytes from DataPos on may still hold data of an earlier run.
  std::vector<uint8_t> DataArea;
  uint32_t DataPos = 0;
  int32_t StoreMode = 0;            // 0 ROM image, 1 SD card
  uint32_t BaseAddress = 0x100000;  // added to DataPos in the entries

  // Count and DataPos 0, the index all 0xFF. Loaded slots keep their pictures.
  void Clear();
  // Count 0 and every slot emptied, for loading the pictures anew.
  void Unload();

  // Loads a picture file into slot Count and makes its preview; the value is
  // the slot. A name ending in ".gif" (any letter case) is read as a GIF, any
  // other as a JPEG. Fails, loading nothing, when all slots are taken or the
  // file cannot be read or decoded. A JPEG with damaged pixels loads; the
  // slot's picture holds the decoder's warning.
  Result<int32_t> AddFile(const std::filesystem::path& path);
  // The same for pictures already in memory.
  Result<int32_t> AddJpeg(std::string jpeg);
  Result<int32_t> AddGif(std::string_view gif);

  // The 160 x 160 preview of a picture larger than that, scaled by area
  // averaging onto white; a smaller picture is its own preview.
  static Bitmap MakeThumbnail(const Bitmap& picture);
  // A GIF as one picture: cell i (as wide as the GIF) shows frame 0 with
  // frame i drawn over it at its own position.
  static Bitmap GifStrip(const GifPicture& gif);

  enum class Converted {
    Written,
    TooLarge,  // 5000 or more wide, or 1500 or more high: entry left free
    Full,      // the data area has no room for all its pixels: entry left free
  };
  // Writes index entry `entry` (0..4095) and the pixels of the picture in
  // `slot`. Fails, leaving the entry free and DataPos as it was, for a
  // picture that no longer decodes, an empty slot, or an entry or slot
  // outside the store.
  Result<Converted> ConvertPicture(int32_t entry, int32_t slot);
  // The same for a picture held elsewhere.
  Result<Converted> ConvertPicture(int32_t entry, const LoadedPicture& picture);

  // ConvertPicture in two halves, so that pictures are converted on several
  // threads and put into the store in order. MakePixels, on any thread and
  // without a store, converts a picture into the pixel bytes of the layout
  // (StoreMode 0 or 1): Outcome is Written with 2 x width x height bytes,
  // TooLarge without bytes, or the failure of a picture that no longer
  // decodes. `band` is the caller's decoding buffer, kept between pictures.
  // PlacePixels, on the store's thread, then does with them exactly what
  // ConvertPicture does: the same entry, data, DataPos and outcome.
  struct PicturePixels {
    Result<Converted> Outcome = Converted::Written;
    std::vector<uint8_t> Bytes;
  };
  static PicturePixels MakePixels(const LoadedPicture& picture, int32_t storeMode, std::vector<uint8_t>& band);
  Result<Converted> PlacePixels(int32_t entry, const LoadedPicture& picture, const PicturePixels& pixels);

 private:
  // The steps before a picture's pixels: checks the entry, the size and the
  // room, fills the alignment gap, moves DataPos to the picture's start and
  // writes the entry. A value is the outcome without pixels (a failure,
  // TooLarge or Full); none: the pixels go from DataPos on.
  std::optional<Result<Converted>> StartPicture(int32_t entry, const LoadedPicture& picture);
  // Takes back StartPicture's entry and DataPos after pixels that failed.
  void DropPicture(int32_t entry, uint32_t before);
  // Writes rows firstRow .. firstRow + rows - 1 of a picture `height` high
  // from DataPos on; `rgb` holds those rows, 3 or 4 bytes a pixel.
  void WritePixels(const uint8_t* rgb, int bytesPerPixel, int32_t width, int32_t firstRow, int32_t rows,
                   int32_t height);

  std::vector<uint8_t> rgb_;      // a band of decoded rows of the picture being converted
};

}  // namespace panelcraft
