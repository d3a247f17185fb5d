/*
 * Decides the interface language and keeps it in the home's settings.ini. ChooseLanguage tries the
 * explicit option, then the saved setting from LanguageSetting, then SystemLanguage, which reads
 * environment variables through an injectable reader. SaveLanguageSetting rewrites the file with
 * the language line moved to the end.
 */
#include "base/language.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/files.h"

namespace panelcraft {

namespace {

constexpr char kSettingsFile[] = "settings.ini";
constexpr std::string_view kLanguageKey = "language=";

// The language a locale or LANGUAGE entry names: nothing for C, POSIX or
// an empty text.
std::optional<Language> NamedLanguage(std::string_view value) {
  // The language is what precedes the first '_', '.' or '@': "en_US.UTF-8" gives "en", "zh_CN"
  // gives "zh".
  const std::string_view name = value.substr(0, value.find_first_of("_.@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  return name == "zh" ? Language::Chinese : Language::English;
}

}  // namespace

std::optional<Language> LanguageFromCode(std::string_view code) {
  if (code == "zh") return Language::Chinese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

const char* LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

Language SystemLanguage(const std::function<const char*(const char*)>& env) {
  const auto read = [&](const char* name) -> std::string_view {
    // A given reader replaces getenv, so tests can supply their own environment; unset reads as
    // empty.
    const char* value = env ? env(name) : std::getenv(name);
    return value ? value : "";
  };
  // LANGUAGE lists languages in order of preference, separated by ":".
  const std::string_view list = read("LANGUAGE");
  for (size_t at = 0; at < list.size();) {
    // With no ':' left, find gives npos and min clamps it, so the last entry runs to the end; an
    // empty entry names nothing and is skipped.
    const size_t end = std::min(list.find(':', at), list.size());
    if (const auto named = NamedLanguage(list.substr(at, end - at))) return *named;
    at = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const auto named = NamedLanguage(read(name))) return *named;
  // Nothing set anywhere, or only C and POSIX, gives Chinese.
  return Language::Chinese;
}

std::optional<Language> LanguageSetting(const std::filesystem::path& home) {
  std::ifstream in(home / kSettingsFile);
  std::string line;
  std::optional<Language> found;
  while (std::getline(in, line)) {
    // Strips the '\r' of a CRLF file so the code compares clean.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Every matching line overwrites found, so the last one decides, and an unknown code there
    // leaves nothing.
    if (line.starts_with(kLanguageKey)) found = LanguageFromCode(std::string_view(line).substr(kLanguageKey.size()));
  }
  return found;
}

bool SaveLanguageSetting(const std::filesystem::path& home, Language language) {
  std::vector<std::string> lines;
  {
    // A missing file yields no lines, so the new file holds only the setting.
    std::ifstream in(home / kSettingsFile);
    std::string line;
    while (std::getline(in, line))
      if (!line.starts_with(kLanguageKey)) lines.push_back(line);
  }
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  // Old language lines were dropped above, so exactly one remains, last.
  out << kLanguageKey << LanguageCode(language) << "\n";
  return SaveFileReplacing(home / kSettingsFile, out.str()).Ok();
}

Language ChooseLanguage(std::optional<Language> option, std::optional<Language> setting,
                        const std::function<const char*(const char*)>& env) {
  if (option) return *option;
  if (setting) return *setting;
  return SystemLanguage(env);
}

}  // namespace panelcraft
