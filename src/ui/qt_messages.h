// The core's messages as the windows show them: an information box, and a
// Yes/No question titled "系统提示" with the information icon.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/messages.h"

namespace panelcraft::ui {

class QtMessages : public UserMessages {
 public:
  void Show(const std::string& text) override;
  bool Ask(const std::string& text) override;
  // The window the boxes belong to (the main window once it exists).
  QPointer<QWidget> Parent;
  // Tests answer instead of the user: Show records, Ask returns the answer.
  std::function<bool(const std::string& text, bool question)> Answer;
};

// The title of the program's message boxes.
QString MessageTitle();

}  // namespace panelcraft::ui
