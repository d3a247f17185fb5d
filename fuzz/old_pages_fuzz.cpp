// Page files of the old format ("Page" + n + ".str": a line, the page's name,
// its statements with "|R" and "|A" for line breaks) imported by the page
// console from a folder. The input holds the files one after the other,
// separated by 0x00 bytes: the first is Page1.str, the next Page2.str and so
// on. Each imported page must fit its slot whole.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/receive_buffer.h"
#include "flash/rom.h"
#include "fuzz_support.h"
#include "pages/page_console.h"
#include "pages/page_list.h"
#include "pages/statement_lines.h"
#include "store/hash_table.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = fuzz::ScratchRoot() / "pages";
  static Trom* rom = new Trom;
  fuzz::EmptyFolder(folder);

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const int32_t baudIndex = rest.empty() ? 6 : static_cast<uint8_t>(rest[0]) % 8;
  for (int n = 1; n < PageList::PageCount && !rest.empty(); ++n) {
    const size_t end = rest.find('\0');
    fuzz::WriteBytes(folder / ("Page" + std::to_string(n) + ".str"), rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  THashTable store;
  store.Folder = folder;
  PageList pages;
  ReceiveBuffer received;
  std::atomic<ReceiveTarget> route{ReceiveTarget::BufferOnly};
  const LinkState link = LinkState::NoDisplay;
  PageConsole console({store, pages, *rom, received, route, baudIndex, link, {}, {}});
  const PageConsole::ImportReport report = console.ImportOldPages(folder / "Page1.str");
  for (const int n : report.Imported) {
    const std::string content = pages.PageContent(n);
    // The store gives back what it was given, unless that held its escapes' texts.
    if (content.find("#~@") == std::string::npos && store.Get(PageContentKey(n)) != content) abort();
    if (static_cast<int64_t>(WithoutLineBreaks(content).size()) > PageByteLimit(n, baudIndex)) abort();
    const uint8_t* slot = rom->Image.data() + Trom::PageSlots + Trom::PageSlotSize * static_cast<uint32_t>(n - 1);
    if (std::find(slot, slot + Trom::PageSlotSize, 0) == slot + Trom::PageSlotSize) abort();
  }
  return 0;
}
