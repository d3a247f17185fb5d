// What the main window and the start page show, as plain data computed from
// the context: the menu items' enabling, the status strip, the start page's
// panels and buttons, and the offline design choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/link_state.h"

namespace panelcraft {

class Tglobal;

struct MenuState {
  bool Start = true, NewProject = true, OpenProject = true, CloseProject = true, SaveProject = false,
       SaveProjectAs = false, ExportProject = false, ImportProject = true, Exit = true;
  bool Connect = true, Console = false, Upload = false;           // "连接"
  bool Parameters = true, Fonts = true, Pictures = true, Pages = true, Designer = true;  // "编辑"
  bool operator==(const MenuState&) const = default;
};
// The items as the main window starts (before any update).
inline MenuState InitialMenus() { return MenuState{}; }
// The update from the open project and the link state. With no project open
// the link state counts as no display.
MenuState MenusFor(bool projectOpen, LinkState link);

struct StatusTexts {
  std::string Link;          // Label1 (GBK)
  std::string Device;        // Label2: resolution and memory
  std::string MiddleScale;   // Label4: half the memory
  std::string EndScale;      // Label5: the memory
  std::string ProjectLabel;  // gcname: name and file of the open project
};
StatusTexts StatusFor(const Tglobal& g);

struct StartPanels {
  bool ProjectPanel = false, ModePanel = false, FlowPanel = false;
  bool OpenOrCreate = false;  // A1
  bool ChooseDisplay = false;  // B1, B2
  bool DesignSteps = false;    // C1 .. C6
  bool Upload = false;         // D1
  bool operator==(const StartPanels&) const = default;
};
StartPanels StartPanelsFor(bool projectOpen, LinkState link);

// The offline design's choices.
inline const std::vector<std::string>& OfflineResolutions() {
  static const std::vector<std::string> items = {"220X176", "320X240", "400X240", "480X272", "480X320", "854X480"};
  return items;
}
inline const std::vector<std::string>& OfflineMemories() {
  static const std::vector<std::string> items = {"2M", "4M", "8M", "16M"};
  return items;
}
// Offline design: resolution from the chosen item (none chosen: 320X240),
// memory 2, 4, 8 for items 0, 1, 2 and 16 otherwise; the link state becomes
// offline design and the main window is refreshed.
void ApplyOfflineDesign(Tglobal& g, const std::optional<std::string>& resolution, int memoryItem);

}  // namespace panelcraft
