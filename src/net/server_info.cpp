/*
 * Parses the server information file and reads the base data version word. ParseServerInfo
 * dispatches each line on its two-character key, passing "#V" values to ParseVersionValue and "#D"
 * values to ParseDemoItem. ReadServerInfo adds loading the file. The upgrade and base data helpers
 * compare the parsed values with the local ones.
 */
#include "net/server_info.h"

#include <fstream>

#include "base/files.h"
#include "base/text.h"
#include "fonts/base_data.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of a recognised line: from its fourth character on.
std::string_view ValueOf(std::string_view line) { return line.size() > 3 ? line.substr(3) : std::string_view(); }

}  // namespace

ProgramVersion ParseVersionValue(std::string_view value) {
  std::string parts[3];
  size_t at = 0;
  // Any non-digit counts as a separator. For example, "5.1.3" reads 5, 1 and 3, while "5..3" reads
  // 5, 0 and 3 because the empty second run becomes "0".
  for (std::string& part : parts) {
    const size_t start = at;
    while (at < value.size() && IsAsciiDigit(value[at])) ++at;
    part = at > start ? std::string(value.substr(start, at - start)) : "0";
    if (at < value.size()) ++at;  // the separator
  }
  return MakeVersion(parts[0], parts[1], parts[2]);
}

DemoEntry ParseDemoItem(std::string_view item) {
  DemoEntry entry;
  entry.Item = std::string(item);
  // With no '(' open is npos, so substr takes the whole item, trimmed, as the name.
  const size_t open = item.find('(');
  entry.Name = std::string(TrimSpaces(item.substr(0, open)));
  if (open != std::string_view::npos) {
    std::string_view inside = item.substr(open + 1);
    // rfind takes the last ')', so "A(x(y))" gives the description "x(y)". With no ')' the rest of
    // the item is the description.
    if (const size_t close = inside.rfind(')'); close != std::string_view::npos) inside = inside.substr(0, close);
    entry.Description = std::string(inside);
  }
  return entry;
}

ServerInfo ParseServerInfo(std::string_view text) {
  ServerInfo info;
  for (const std::string& line : SplitLines(text)) {
    const std::string_view key = std::string_view(line).substr(0, 2);
    // The optionals mark whether a key was seen, so any later "#V" or "#F" line is skipped.
    if (key == "#V" && !info.Version) {
      info.Version = ParseVersionValue(ValueOf(line));
    } else if (key == "#F" && !info.BaseDataVersion) {
      info.BaseDataVersion = IntOrZero(ValueOf(line));
    } else if (key == "#D" && !TrimSpaces(ValueOf(line)).empty()) {
      info.Demos.push_back(ParseDemoItem(ValueOf(line)));
    }
  }
  return info;
}

Result<ServerInfo> ReadServerInfo(const std::filesystem::path& file) {
  auto text = LoadFileBytes(file);
  if (!text) return text.Outcome();
  return ParseServerInfo(*text);
}

bool UpgradeOffered(const ServerInfo& info, const ProgramVersion& own) {
  return info.Version && own.Number < info.Version->Number;
}

std::string UpgradeQuestion(const ProgramVersion& server, const ProgramVersion& own) {
  return Msg::tr("发现新版本:") + server.Text + Msg::tr("  当前版本:") + own.Text + Msg::tr("   是否升级?");
}

std::optional<int32_t> BaseDataVersionOf(std::string_view bytes) {
  if (bytes.size() < kBaseDataVersionOffset + 4) return std::nullopt;
  uint32_t word = 0;
  // The word is built from the highest byte down, which makes it little-endian: bytes 01 00 00 00
  // give 1, and FF FF FF FF give -1 after the signed cast.
  for (int i = 3; i >= 0; --i)
    word = word << 8 | static_cast<unsigned char>(bytes[kBaseDataVersionOffset + static_cast<uint32_t>(i)]);
  return static_cast<int32_t>(word);
}

std::optional<int32_t> BaseDataVersionOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(kBaseDataVersionOffset + 4, '\0');
  // A file shorter than the word's end fails the read and gives none, the same as a missing file.
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return std::nullopt;
  return BaseDataVersionOf(head);
}

bool BaseDataNeeded(std::optional<int32_t> localVersion, const ServerInfo& info) {
  // Local 7 with "#F 8" needs fetching; local 7 with no "#F" compares against 0 and does not.
  return !localVersion || *localVersion < 0 || *localVersion < info.BaseDataVersion.value_or(0);
}

}  // namespace panelcraft
