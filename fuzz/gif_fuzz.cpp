// GIF pictures through the picture library: decoded frame by frame, loaded
// into a store slot as the strip of its frames, converted into picture data,
// and made into the animation strip that the GIF tool encodes as a JPEG.
#include <cstdint>
#include <string>

#include "pictures/bitmap.h"
#include "pictures/gif_strip.h"
#include "pictures/jpglist.h"
#include "fuzz_support.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view gif(reinterpret_cast<const char*>(data), size);

  if (const Result<GifPicture> picture = DecodeGif(gif)) {
    const Bitmap strip = MakeGifStrip(*picture);
    if (int64_t{strip.Width} * strip.Height <= 1 << 20) (void)EncodeJpeg(strip, kGifStripQuality);
  }

  Tjpglist* store = &fuzz::EmptyStore();
  if (const Result<int32_t> slot = store->AddGif(gif)) (void)store->ConvertPicture(1, *slot);
  return 0;
}
