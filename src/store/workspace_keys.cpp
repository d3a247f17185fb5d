#include "store/workspace_keys.h"

#include <algorithm>
#include <cctype>

#include "base/files.h"
#include "base/text.h"

namespace panelcraft {

namespace {

constexpr std::string_view kAddressPrefix = "file://";

bool StartsWithAddressPrefix(std::string_view text) {
  if (text.size() < kAddressPrefix.size()) return false;
  for (size_t i = 0; i < kAddressPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kAddressPrefix[i]) return false;
  return true;
}

bool KeptAsIs(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string AddressOf(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address(kAddressPrefix);
  for (const char ch : fs::absolute(path).generic_string()) {
    const auto c = static_cast<unsigned char>(ch);
    // The ASCII check stops a locale in which isalnum accepts high bytes from letting UTF-8 bytes
    // through unencoded.
    if (KeptAsIs(c) && c < 0x80) {
      address += ch;
    } else {
      address += '%';
      // A space, 0x20, becomes "%20": high nibble first, then low nibble, in upper-case hex.
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

fs::path PathOfAddress(std::string_view address) {
  std::string bytes;
  for (size_t i = kAddressPrefix.size(); i < address.size(); ++i) {
    // A '%' decodes only when two valid hex digits follow it; a "%4" at the end or a "%G1" stays
    // as literal text.
    const int high = address[i] == '%' && i + 2 < address.size() ? HexDigit(address[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(address[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += address[i];
    }
  }
  return fs::path(bytes);
}

}  // namespace

bool IsWorkspaceStateKey(std::string_view key) {
  return std::find(kWorkspaceStateKeys.begin(), kWorkspaceStateKeys.end(), key) != kWorkspaceStateKeys.end();
}

std::string StoredPathText(const fs::path& path) {
  if (path.empty()) return {};
  const auto gbk = TryUtf8ToGbk(path.generic_string());
  // A GBK text that would read as an address is written as one too, so every
  // stored text reads back to its own path.
  if (gbk && !StartsWithAddressPrefix(*gbk)) return *gbk;
  return AddressOf(path);
}

fs::path PathFromStoredText(std::string_view text) {
  return StartsWithAddressPrefix(text) ? PathOfAddress(text) : PathFromText(text);
}

}  // namespace panelcraft
