// The store's two files ("<stem>.key" and "<stem>.val") as any editor or
// program may have left them: loaded, read the way the program reads the
// project store (values, numbers, the page list), written back and loaded
// again, which must give the same store. The input is the key file, a 0x00
// byte, the value file, a 0x00 byte and a value to put (each part may be
// missing).

#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "pages/page_list.h"
#include "store/hash_table.h"

using namespace panelcraft;

namespace {
void Check(bool ok) {
  if (!ok) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path f = fuzz::ScratchRoot() / "store";
    fuzz::EmptyFolder(f);
    return f;
  }();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  auto next = [&rest] {
    const size_t end = rest.find('\0');
    const std::string part(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
  };
  const std::string keys = next();
  const std::string values = next();
  const std::string value = next();
  fuzz::WriteBytes(folder / "prj.ini.key", keys);
  fuzz::WriteBytes(folder / "prj.ini.val", values);

  THashTable store;
  store.Folder = folder;
  Check(static_cast<bool>(store.LoadFrom("prj.ini")));
  Check(store.Keys.size() == store.Values.size());
  for (const std::string& key : store.Keys) {
    (void)store.Get(key);
    (void)store.IntValue(key);
  }
  PageList pages;
  pages.RebuildPageList(store);

  // A value put in comes back unless it holds the escapes' own texts.
  const std::string key = store.Keys.empty() ? std::string("PrjName") : store.Keys.front();
  if (THashTable::CheckKey(key)) {
    store.Put(key, value);
    if (value.find("#~@") == std::string::npos) Check(store.Get(key) == value);
  }

  Check(static_cast<bool>(store.SaveTo("copy")));
  THashTable again;
  again.Folder = folder;
  Check(static_cast<bool>(again.LoadFrom("copy")));
  Check(again.Keys == store.Keys);
  Check(again.Values == store.Values);
  return 0;
}
