/*
 * Checks and stores the download server's base address and builds every server URL from it.
 * FromText trims the text, rejects it through AddressFault and drops trailing slashes. Each URL
 * method appends a fixed path to that base, and DemoUrl percent-encodes the name. ChooseServer
 * takes the address from the option, the environment variable or the home's setting file, in that
 * order; SaveServerSetting writes or removes that file.
 */
#include "net/server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/files.h"
#include "base/text.h"
#include "flash/rom.h"

namespace panelcraft {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == std::tolower(static_cast<unsigned char>(t));
         });
}

// Why `url` is no server address, or empty when it is one.
std::string AddressFault(std::string_view url) {
  size_t schemeEnd = 0;
  if (StartsWithNoCase(url, "http://"))
    schemeEnd = 7;
  else if (StartsWithNoCase(url, "https://"))
    schemeEnd = 8;
  else
    return "it does not start with http:// or https://";
  const std::string_view rest = url.substr(schemeEnd);
  if (rest.empty() || rest.front() == '/') return "it names no host";
  // The scan covers the whole URL, scheme included. '?' and '#' are refused because the program
  // appends its own paths and queries to the base.
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || ch == '?' || ch == '#' || ch == '\\' || ch == '"')
      return "it holds a character that an address cannot hold here";
  }
  return {};
}

// Unreserved characters stay; every other byte is written as %XX.
std::string PercentEncoded(std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += ch;
    } else {
      out += '%';
      // The high nibble comes first, then the low one; byte 0xB2 becomes "%B2" and a space becomes
      // "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Result<ServerAddress> FromSource(std::string_view text, std::string_view source) {
  auto address = ServerAddress::FromText(text);
  if (!address)
    return Result<ServerAddress>::Failure("server address of " + std::string(source) + ": " + address.Message());
  return address;
}

}  // namespace

Result<ServerAddress> ServerAddress::FromText(std::string_view url) {
  url = TrimBlanks(url);
  const std::string fault = AddressFault(url);
  if (!fault.empty())
    return Result<ServerAddress>::Failure("\"" + std::string(url) + "\" is no server address: " + fault);
  while (url.back() == '/') url.remove_suffix(1);
  return ServerAddress(std::string(url));
}

std::string ServerAddress::Url(std::string_view path) const { return base_ + std::string(path); }
std::string ServerAddress::ServerInfoUrl() const { return Url("/pnc/getinfo.php"); }
std::string ServerAddress::BaseDataUrl() const { return Url("/pnc/default.bin"); }
std::string ServerAddress::ProgramUrl(int64_t localSeconds) const {
  // The time value counts like the ROM image's build stamp.
  return Url("/pnc/panelcraft.exe?" + std::to_string(Trom::StampFromLocalSeconds(localSeconds)));
}
std::string ServerAddress::DemoUrl(std::string_view gbkName) const {
  return Url("/pnc/lmx/" + PercentEncoded(gbkName));
}
std::string ServerAddress::SelectionGuideUrl() const { return Url("/pnc/xxsc.php"); }
std::string ServerAddress::NoticeUrl() const { return Url("/pnc/gg.html"); }
std::string ServerAddress::ManualsUrl() const { return Url("/download/"); }
std::string ServerAddress::SiteUrl() const { return Url("/"); }

Result<ServerAddress> ChooseServer(const std::optional<std::string>& option, const std::filesystem::path& home) {
  // An empty --server falls through to the next source rather than meaning offline.
  if (option && !option->empty()) return FromSource(*option, "--server");
  if (const char* env = std::getenv(kServerEnvironment); env && *env)
    return FromSource(env, std::string("$") + kServerEnvironment);
  const std::filesystem::path setting = home / kServerSettingFile;
  // A negative size means offline, not a failure; only a file that exists but cannot be read
  // fails.
  if (FileSizeOrMinusOne(setting) < 0) return ServerAddress();
  auto text = LoadFileBytes(setting);
  if (!text) return text.Outcome();
  for (const std::string& line : SplitLines(*text)) {
    const std::string_view value = TrimBlanks(line);
    // Only the first significant line is used; if it is no valid address, the result is a failure
    // and later lines are not tried.
    if (!value.empty() && value.front() != '#') return FromSource(value, TextFromPath(setting));
  }
  return ServerAddress();
}

Status SaveServerSetting(const std::filesystem::path& home, std::string_view url) {
  const std::filesystem::path setting = home / kServerSettingFile;
  if (TrimBlanks(url).empty()) {
    std::error_code ec;
    // remove reports no error for a file that is already absent, so clearing an unset setting
    // succeeds.
    std::filesystem::remove(setting, ec);
    if (ec) return Status::Failure(FileErrorText("cannot remove", setting, ec.message()));
    return Status::Success();
  }
  auto address = ServerAddress::FromText(url);
  if (!address) return address.Outcome();
  // The saved text is the trimmed base without trailing slashes, so ChooseServer reads back the
  // same address.
  return SaveFileReplacing(setting, address->Base() + "\n");
}

}  // namespace panelcraft
