// The maker's download server: where it is, and the addresses of what the
// program fetches from it or shows of it.
//
// The server is `--server URL` (given by the program), else
// $PANELCRAFT_SERVER, else the first line of the file "server.url" in the
// home that is neither empty nor starts with "#". With none of them the
// program is offline and downloads nothing. A URL is "http://" or
// "https://", a host and optionally a path under which "/pnc/..." lies, e.g.
// "http://127.0.0.1:8000" or "https://example.org/mirror".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace panelcraft {

inline constexpr char kServerSettingFile[] = "server.url";
inline constexpr char kServerEnvironment[] = "PANELCRAFT_SERVER";

class ServerAddress {
 public:
  ServerAddress() = default;  // offline
  // A checked address; the failure names the text and what is wrong with it.
  static Result<ServerAddress> FromText(std::string_view url);

  bool Offline() const { return base_.empty(); }
  // "http://host[:port][/path]" without a trailing "/"; empty when offline.
  const std::string& Base() const { return base_; }
  // Base() + path; `path` starts with "/".
  std::string Url(std::string_view path) const;

  std::string ServerInfoUrl() const;  // "/pnc/getinfo.php", saved as "ser.ini"
  std::string BaseDataUrl() const;    // "/pnc/default.bin"
  // "/pnc/panelcraft.exe?" + the time value of the local time `localSeconds`
  // (seconds since 1970 of the local clock read as UTC), which only makes
  // every address different.
  std::string ProgramUrl(int64_t localSeconds) const;
  // "/pnc/lmx/" + the file name of a demonstration project (GBK; bytes that
  // an address cannot hold are %-encoded).
  std::string DemoUrl(std::string_view gbkName) const;
  std::string SelectionGuideUrl() const;  // "/pnc/xxsc.php", shown in the web page window
  std::string NoticeUrl() const;          // "/pnc/gg.html", shown in the web page window
  std::string ManualsUrl() const;         // "/download/", opened in the system's browser
  std::string SiteUrl() const;            // "/", opened in the system's browser

 private:
  explicit ServerAddress(std::string base) : base_(std::move(base)) {}
  std::string base_;
};

// The server by the rule above; offline when none is configured. A
// configured text that is not a usable address, or a setting file that
// cannot be read, is a failure naming where the text came from.
Result<ServerAddress> ChooseServer(const std::optional<std::string>& option, const std::filesystem::path& home);

// Writes `url` (checked) as the home's setting; an empty text removes it.
Status SaveServerSetting(const std::filesystem::path& home, std::string_view url);

}  // namespace panelcraft
