// Program versions as the splash, the title and the server information file
// show and compare them: major.minor.build as text, and one number
// major x 2^24 + minor x 2^16 + build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace panelcraft {

struct ProgramVersion {
  std::string Text;    // "5.0.27"
  int64_t Number = 0;  // 5 x 2^24 + 0 x 2^16 + 27
};

// The version of the three parts' digit texts; a part that does not read as
// a number counts 0 in the number and stays as written in the text.
ProgramVersion MakeVersion(std::string_view major, std::string_view minor, std::string_view build);

// This program's version, from the build: the project version
// major.minor.patch read as major.minor.build.
const ProgramVersion& OwnVersion();

}  // namespace panelcraft
