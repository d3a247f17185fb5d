#include "base/msg.h"

#include <atomic>

#include "base/text.h"

namespace panelcraft {

namespace {

std::atomic<Msg::Lookup> lookup{nullptr};

std::string Find(const char* context, const char* source) {
  const Msg::Lookup find = lookup.load(std::memory_order_acquire);
  return find ? find(context, source) : std::string();
}

}  // namespace

std::string Msg::tr(const char* source) {
  // lupdate files a text under "Msg" where it cannot place the call in its
  // namespace (a free function returning std::string, say).
  std::string translated = Find(Context, source);
  if (translated.empty()) translated = Find("Msg", source);
  return translated.empty() ? Gbk(source) : Utf8ToGbk(translated);
}

std::string Msg::Translate(const char* source) {
  const std::string translated = Find(TableContext, source);
  return translated.empty() ? Gbk(source) : Utf8ToGbk(translated);
}

std::string Msg::Fill(std::string text, std::initializer_list<std::string_view> args) {
  int n = 1;
  for (const std::string_view arg : args) text = ReplaceAll(text, "%" + std::to_string(n++), arg);
  return text;
}

void Msg::Install(Lookup find) { lookup.store(find, std::memory_order_release); }

bool Msg::Translating() { return lookup.load(std::memory_order_acquire) != nullptr; }

}  // namespace panelcraft
