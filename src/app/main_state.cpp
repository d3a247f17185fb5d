/*
 * Computes what the main window and the start page show, as plain values. Menu enabling comes from
 * the project and the link state. The status texts come from the image's size, memory and serial
 * number. ApplyOfflineDesign is the only function that changes the context; it sets the image's
 * screen and memory and refreshes.
 */
#include "app/main_state.h"

#include "app/global.h"
#include "base/files.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

MenuState MenusFor(bool projectOpen, LinkState link) {
  MenuState m;
  if (!projectOpen) link = LinkState::NoDisplay;
  // The project items split in two: with a project open, save, close, export and connect are on;
  // without one, new, open and import are on.
  m.Connect = m.CloseProject = m.SaveProject = m.SaveProjectAs = m.ExportProject = projectOpen;
  m.NewProject = m.OpenProject = m.ImportProject = !projectOpen;
  // Example: an open project in offline design turns editing and the console on and leaves upload
  // off.
  const bool edit = projectOpen && link != LinkState::NoDisplay;
  m.Parameters = m.Fonts = m.Pictures = m.Pages = m.Designer = edit;
  m.Console = link != LinkState::NoDisplay;
  m.Upload = link == LinkState::Connected;
  return m;
}

StatusTexts StatusFor(const Tglobal& g) {
  StatusTexts s;
  const Trom& rom = g.Rom;
  const std::string device = Msg::tr("分辨率: ") + std::to_string(rom.ScreenWidth) + "X" +
                             std::to_string(rom.ScreenHeight) + Msg::tr("   内存:") + std::to_string(rom.MemorySize) + "M";
  switch (g.LinkState) {
    case LinkState::NoDisplay:
      s.Link = Msg::tr("串口屏未连接!");
      break;
    case LinkState::Connected:
      s.Link = Msg::tr("连接: SN:") + rom.SerialNumber;
      s.Device = device;
      break;
    case LinkState::OfflineDesign:
      s.Link = Msg::tr("非连线编辑");
      s.Device = device;
      break;
  }
  // The halving is integer division: 16M gives 8M at the middle and 2M gives 1M.
  s.MiddleScale = std::to_string(rom.MemorySize / 2) + "M";
  s.EndScale = std::to_string(rom.MemorySize) + "M";
  if (g.ProjectOpen()) s.ProjectLabel = g.ProjectName + "(" + TextFromPath(g.ProjectFile) + ")";
  return s;
}

StartPanels StartPanelsFor(bool projectOpen, LinkState link) {
  StartPanels p;
  p.ProjectPanel = !projectOpen;
  p.ModePanel = link == LinkState::NoDisplay;
  p.FlowPanel = !p.ModePanel && !p.ProjectPanel;
  p.OpenOrCreate = !projectOpen;
  p.ChooseDisplay = link == LinkState::NoDisplay;
  p.DesignSteps = link != LinkState::NoDisplay;
  p.Upload = link == LinkState::Connected;
  return p;
}

void ApplyOfflineDesign(Tglobal& g, const std::optional<std::string>& resolution, int memoryItem) {
  g.LinkState = LinkState::OfflineDesign;
  const std::string text = resolution.value_or("320X240");
  auto chars = [&text](size_t from, size_t to) {
    // chars takes 1-based, inclusive positions. A start beyond the end gives an empty view, and
    // substr clips a range that runs past the end.
    return from > text.size() ? std::string_view() : std::string_view(text).substr(from - 1, to - from + 1);
  };
  // Example: "480X272" gives chars(1,3) = 480 and chars(5,7) = 272. The fixed positions read three
  // digits on each side of the X.
  g.Rom.ScreenWidth = IntOrZero(chars(1, 3));
  g.Rom.ScreenHeight = IntOrZero(chars(5, 7));
  static constexpr int kMemories[] = {2, 4, 8};
  // Item 3 (16M) and any index outside 0..2 give 16.
  g.Rom.MemorySize = memoryItem >= 0 && memoryItem < 3 ? kMemories[memoryItem] : 16;
  // RefreshMain rebuilds the image only when a project is open.
  g.RefreshMain();
}

}  // namespace panelcraft
