// The server information file "ser.ini" (fetched from "/pnc/getinfo.php"
// into the home) and the version word of the base data "default.bin".
//
// "ser.ini" is GBK text in lines (CR LF or LF). A line is recognised by its
// first two characters; the third separates, the value starts at the fourth:
//   "#V" the newest program version: three digit runs, each followed by one
//        separator ("#V 5.1.3")
//   "#F" the version of the newest base data, a decimal number
//   "#D" a demonstration project: a file name, optionally a description in
//        parentheses ("#D DEMOA(温度曲线演示)")
// Only the first "#V" and the first "#F" line count; others are ignored.
// Pure functions: nothing here downloads or shows anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "net/program_version.h"

namespace panelcraft {

struct DemoEntry {
  std::string Item;         // the line from its fourth character: what the start page lists
  std::string Name;         // the file name: Item before its first "(", blanks trimmed
  std::string Description;  // the text inside the parentheses, if any
};

struct ServerInfo {
  std::optional<ProgramVersion> Version;   // first "#V"; none: no upgrade is offered
  std::optional<int32_t> BaseDataVersion;  // first "#F"
  std::vector<DemoEntry> Demos;            // every "#D" with a non-empty item, in order
};

ServerInfo ParseServerInfo(std::string_view text);
// Reads and parses a "ser.ini"; the failure names the file.
Result<ServerInfo> ReadServerInfo(const std::filesystem::path& file);

// The value of a "#V" line (from its fourth character): a digit run for
// each of major, minor and build, one separator character skipped after
// each; a missing run reads "0".
ProgramVersion ParseVersionValue(std::string_view value);
// A start page item as a demonstration entry.
DemoEntry ParseDemoItem(std::string_view item);

// Whether a newer program than `own` is on offer.
bool UpgradeOffered(const ServerInfo& info, const ProgramVersion& own);
// "发现新版本:" + server version + "  当前版本:" + own version + "   是否升级?"
std::string UpgradeQuestion(const ProgramVersion& server, const ProgramVersion& own);

// The version word of base data bytes: 32-bit little-endian signed at
// offset 256. None when the data is too short to hold it.
std::optional<int32_t> BaseDataVersionOf(std::string_view bytes);
// The version word of a "default.bin"; none when the file is missing or
// too short to hold it.
std::optional<int32_t> BaseDataVersionOfFile(const std::filesystem::path& file);
// The base data must be fetched when there is none (or none readable), or
// its version is negative or below the server's "#F" (0 without one).
bool BaseDataNeeded(std::optional<int32_t> localVersion, const ServerInfo& info);

}  // namespace panelcraft
