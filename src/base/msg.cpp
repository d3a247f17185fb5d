#include "base/msg.h"

#include <atomic>

#include "base/text.h"

namespace panelcraft {

namespace {

std::atomic<Msg::Lookup> lookup{nullptr};

std::string Lookup(const char* context, const char* source) {
  const Msg::Lookup find = lookup.load(std::memory_order_acquire);
  return find ? find(context, source) : std::string();
}

}  // namespace

std::string Msg::tr(const char* source) {
  const std::string translated = Lookup(Context, source);
  return translated.empty() ? Gbk(source) : Utf8ToGbk(translated);
}

std::string Msg::Translate(const char* source) {
  const std::string translated = Lookup(TableContext, source);
  return translated.empty() ? Gbk(source) : Utf8ToGbk(translated);
}

std::string Msg::TranslateGbk(std::string_view gbk) {
  if (!Translating() || gbk.empty()) return std::string(gbk);
  const std::string translated = Lookup(TableContext, GbkToUtf8(gbk).c_str());
  return translated.empty() ? std::string(gbk) : Utf8ToGbk(translated);
}

void Msg::Install(Lookup find) { lookup.store(find, std::memory_order_release); }

bool Msg::Translating() { return lookup.load(std::memory_order_acquire) != nullptr; }

}  // namespace panelcraft
