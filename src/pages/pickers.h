// What the designer's pickers choose from and return: the key codes of the
// character and page picker, and the rule every picker keeps for its result
// (Cancel unless a choice was clicked in this showing).
#pragma once

#include <cstdint>
#include <string>

namespace panelcraft {

namespace keycodes {
constexpr int32_t Backspace = 1;       // "退格(Back)"
constexpr int32_t Clear = 2;           // "清除(CE)"
constexpr int32_t InputFinished = 13;  // "输入完成(CR)"
constexpr int32_t FirstCharacter = 32;
constexpr int32_t LastCharacter = 126;
constexpr int32_t FirstPage = 129;  // page 1; page n is 128 + n
constexpr int32_t PageCode(int n) { return 128 + n; }
}  // namespace keycodes

// The result of one showing of a picker.
class PickerChoice {
 public:
  // The picker is shown: whatever was chosen before no longer counts.
  void Shown() {
    ok_ = false;
    value_ = 0;
  }
  void Choose(int32_t value) {
    ok_ = true;
    value_ = value;
  }
  bool Ok() const { return ok_; }
  int32_t Value() const { return value_; }

 private:
  bool ok_ = false;
  int32_t value_ = 0;
};

// The caption of a picture tile and the text drawn on it: n, and
// n + "(" + n + ".jpg)".
std::string PictureTileText(int32_t n);

}  // namespace panelcraft
