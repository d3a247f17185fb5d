// How the core reaches the user: the window shows a message box, the CLI
// prints a line. The core itself never shows anything.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace panelcraft {

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // An information or error message (GBK text).
  virtual void Show(const std::string& text) = 0;
  // A Yes/No question titled "系统提示"; true for Yes.
  virtual bool Ask(const std::string& text) = 0;

  // Shows what an outcome has to say, if anything.
  void ShowOutcome(const Status& status) {
    if (!status.Message().empty()) Show(status.Message());
  }
  void ShowAll(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) Show(text);
  }
};

}  // namespace panelcraft
