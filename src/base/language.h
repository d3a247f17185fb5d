// The interface's language: Chinese, the program's own, or English. Chosen
// by `--lang zh|en`, else by the setting kept in the home (the help menu's
// language item writes it), else by the system's language: LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, the first that names a language deciding ("C" and
// "POSIX" name none). Chinese ("zh…") and no language at all give Chinese;
// any other language gives English, the one other language the program
// speaks.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace panelcraft {

enum class Language { Chinese, English };

// "zh" or "en"; nothing for anything else.
std::optional<Language> LanguageFromCode(std::string_view code);
const char* LanguageCode(Language language);

// `env` reads an environment variable (nullptr when unset); by default the
// process's.
Language SystemLanguage(const std::function<const char*(const char*)>& env = nullptr);

// The setting in `home` ("settings.ini", the line "language=zh|en"); nothing
// when there is none or it names no language.
std::optional<Language> LanguageSetting(const std::filesystem::path& home);
// Writes the setting, keeping the file's other lines. False when it cannot
// be written.
bool SaveLanguageSetting(const std::filesystem::path& home, Language language);

Language ChooseLanguage(std::optional<Language> option, std::optional<Language> setting,
                        const std::function<const char*(const char*)>& env = nullptr);

}  // namespace panelcraft
