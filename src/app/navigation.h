// The main window's navigation without its widgets: which child window is in
// front (by short name), the history the back button walks, and the back
// button's state.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace panelcraft {

// The child windows' short names.
inline constexpr std::array<std::string_view, 14> kChildNames = {
    "start", "prjini", "commcon", "pjm", "editcmd", "fontedit", "pic",
    "sync",  "sdstart", "sdpic",  "sdio", "pymb",   "gif",      "ie"};
bool IsChildName(std::string_view name);

class Navigator {
 public:
  static constexpr int HistorySize = 257;

  Navigator();

  std::string CurrentChild = "start";
  int NavIndex = 0;
  bool BackEnabled = false;
  const std::vector<std::string>& History() const { return history_; }

  // Brings the named child to the front (a known short name only).
  std::function<void(const std::string& name)> BringToFront;
  // Asked before the back button goes back: false (the designer holds
  // chosen statements and the user keeps them) keeps the child in front.
  std::function<bool()> ConfirmLeave;

  // Shows a child and records it in the history; "start" starts a new one.
  void Navigate(const std::string& name);
  // Shows a child without touching the history.
  void ShowChild(const std::string& name);
  // The back button.
  void GoBack();
  // The start page was shown: back disabled, the history starts again.
  void StartShown();

 private:
  std::vector<std::string> history_;
};

}  // namespace panelcraft
