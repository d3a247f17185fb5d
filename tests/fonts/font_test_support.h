// Helpers of the font tests: the face they draw with and glyph bits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "base/files.h"
#include "base/result.h"
#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft::testing {

// The face the tests draw with: installed by the setup script (fonts-wqy-zenhei).
inline const char* const kTestFace = "WenQuanYi Zen Hei";
// A face without Chinese characters, which the face list offers all the same
// (fonts-dejavu-core); fontconfig puts kTestFace first among the faces that
// have them.
inline const char* const kLatinFace = "DejaVu Sans";

// Ink of a glyph: `columns` columns of `dots` dots, bit 0 the top dot.
inline bool GlyphDot(const uint8_t* glyph, int dots, int x, int y) {
  return glyph[x * (dots / 8) + y / 8] >> (y % 8) & 1;
}

inline bool HasInk(const uint8_t* glyph, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    if (glyph[i]) return true;
  return false;
}

// A Status as a test outcome that shows the failure's message.
inline ::testing::AssertionResult Succeeded(const Status& status) {
  if (status.Ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << GbkToUtf8(status.Message());
}

}  // namespace panelcraft::testing
