/*
 * Formats a picture tile's text: tile 7 gives "7(7.jpg)".
 */
#include "pages/pickers.h"

namespace panelcraft {

std::string PictureTileText(int32_t n) {
  const std::string number = std::to_string(n);
  return number + "(" + number + ".jpg)";
}

}  // namespace panelcraft
