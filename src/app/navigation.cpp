/*
 * Keeps a bounded back history of the shown pages, whose entry 0 is always the start page.
 * Navigate records a page and shows it. GoBack steps back once the leave check agrees. The
 * BringToFront hook is called only for names in kChildNames.
 */
#include "app/navigation.h"

#include <algorithm>

namespace panelcraft {

bool IsChildName(std::string_view name) {
  return std::find(kChildNames.begin(), kChildNames.end(), name) != kChildNames.end();
}

Navigator::Navigator() : history_(HistorySize) { history_[0] = "start"; }

void Navigator::Navigate(const std::string& name) {
  if (name == "start") {
    NavIndex = 0;
  } else {
    BackEnabled = true;
    // When the index already sits in the last slot, the index stays put. The entries after the
    // start page shift down by one, so the new name overwrites the last slot.
    if (NavIndex + 1 >= HistorySize) {
      // A full history keeps its newest entries: the oldest after the start
      // page's entry makes room.
      history_.erase(history_.begin() + 1);
      history_.emplace_back();
    } else {
      ++NavIndex;
    }
  }
  // Going to start resets the index but keeps the later entries; the next Navigate overwrites
  // them.
  history_[static_cast<size_t>(NavIndex)] = name;
  ShowChild(name);
}

void Navigator::ShowChild(const std::string& name) {
  CurrentChild = name;
  if (IsChildName(name) && BringToFront) BringToFront(name);
}

void Navigator::GoBack() {
  // The leave check is asked even at the start page, before the index is tested.
  if (ConfirmLeave && !ConfirmLeave()) return;
  if (NavIndex <= 0) return;
  --NavIndex;
  ShowChild(history_[static_cast<size_t>(NavIndex)]);
}

void Navigator::StartShown() {
  BackEnabled = false;
  NavIndex = 0;
}

}  // namespace panelcraft
