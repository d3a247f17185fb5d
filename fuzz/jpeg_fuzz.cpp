// JPEG pictures through the picture library: decoded whole and in bands,
// loaded into a store slot with its preview, and converted into picture data
// in both layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/jpglist.h"
#include "fuzz_support.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string jpeg(reinterpret_cast<const char*>(data), size);

  std::string warning;
  (void)DecodeJpeg(jpeg, &warning);
  std::vector<uint8_t> band;
  (void)DecodeJpegRows(
      jpeg, band, [](int32_t width, int32_t height) { return int64_t{width} * height <= (int64_t{1} << 22); },
      [](const uint8_t*, int32_t, int32_t) {}, 4, 2);

  Tjpglist* store = &fuzz::EmptyStore();
  const Result<int32_t> slot = store->AddJpeg(jpeg);
  if (slot) {
    store->StoreMode = static_cast<int32_t>(size & 1);
    (void)store->ConvertPicture(1, *slot);
  }
  return 0;
}
