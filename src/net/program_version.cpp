/*
 * Builds ProgramVersion values from three decimal part texts, and provides the program's own
 * version from build-time macros.
 */
#include "net/program_version.h"

#include "base/text.h"

namespace panelcraft {

ProgramVersion MakeVersion(std::string_view major, std::string_view minor, std::string_view build) {
  ProgramVersion v;
  // For "5", "1" and "3", the text is "5.1.3" and the number is 5 x 16777216 + 1 x 65536 + 3 =
  // 83951619.
  v.Text = std::string(major) + "." + std::string(minor) + "." + std::string(build);
  // 64 bits: a major version of 128 or more does not overflow.
  v.Number = int64_t{IntOrZero(major)} * (int64_t{1} << 24) + int64_t{IntOrZero(minor)} * (int64_t{1} << 16) +
             int64_t{IntOrZero(build)};
  return v;
}

// Stringizing in two steps expands the macro argument first, so the version value is quoted rather
// than the macro's name.
#define PANELCRAFT_TEXT_(x) #x
#define PANELCRAFT_TEXT(x) PANELCRAFT_TEXT_(x)

const ProgramVersion& OwnVersion() {
  static const ProgramVersion own =
      MakeVersion(PANELCRAFT_TEXT(PANELCRAFT_VERSION_MAJOR), PANELCRAFT_TEXT(PANELCRAFT_VERSION_MINOR),
                  PANELCRAFT_TEXT(PANELCRAFT_VERSION_BUILD));
  return own;
}

}  // namespace panelcraft
