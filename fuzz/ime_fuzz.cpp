// The input-method texts: a key layout text and a code table text (split at
// the input's first 0x00 byte; without one the layout is the default) built
// into the display's table, twice with one builder as the window does, and
// the table checked against its own header: the length field is the size.
#include <cstdlib>
#include <string>
#include <string_view>

#include "ime/pymb.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view layout = split == std::string_view::npos ? DefaultKeyLayoutText() : input.substr(0, split);
  const std::string_view codes = split == std::string_view::npos ? input : input.substr(split + 1);

  ImeTableBuilder builder;
  for (int round = 0; round < 2; ++round) {
    const ImeTable table = builder.Build(layout, codes);
    if (!table.Outcome) {
      if (!table.Bytes.empty()) abort();
      continue;
    }
    const std::string& b = table.Bytes;
    if (b.size() < ImeTableBuilder::HeaderSize || b.size() > ImeTableBuilder::MaxFileSize) abort();
    const size_t length = static_cast<uint8_t>(b[5]) | static_cast<size_t>(static_cast<uint8_t>(b[6])) << 8;
    if (length != b.size()) abort();
  }
  return 0;
}
