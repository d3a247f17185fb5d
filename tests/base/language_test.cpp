/*
 * Tests how the interface language is chosen. SystemLanguage reads locale variables through a
 * lookup passed in place of the environment. ChooseLanguage ranks an option over the saved setting
 * over the system, and settings.ini keeps its language line among other lines. Msg's tr and
 * Translate go through an installed lookup and fall back to the GBK form of the source, and Fill
 * places %n arguments in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/files.h"
#include "base/language.h"
#include "base/msg.h"
#include "base/text.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

struct EnvCase {
  std::map<std::string, std::string> env;
  Language expected;
};

TEST(LanguageTest, TheSystemsLanguageInTheUsualOrder) {
  // From these cases: no variables, C or POSIX give Chinese or pass on to the next source. LC_ALL
  // beats LC_MESSAGES, LC_MESSAGES beats LANG, and a non-empty LANGUAGE beats LC_ALL, where a C
  // entry is passed over for the next one.
  const EnvCase cases[] = {
      {{}, Language::Chinese},
      {{{"LANG", "C.UTF-8"}}, Language::Chinese},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
      {{{"LANG", "de_DE.UTF-8"}}, Language::English},  // the one other language spoken
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, Language::Chinese},
      {{{"LC_MESSAGES", "zh_CN"}, {"LC_ALL", "en_US"}}, Language::English},
      {{{"LANGUAGE", "zh_CN:en"}, {"LC_ALL", "en_US"}}, Language::Chinese},
      {{{"LANGUAGE", ""}, {"LC_ALL", "POSIX"}, {"LANG", "en_US"}}, Language::English},
      {{{"LANGUAGE", "C:en_US"}}, Language::English},
  };
  for (const EnvCase& c : cases) {
    // This stands in for getenv: nullptr for a variable the case leaves unset.
    const auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    // Lists the case's variables for the failure message.
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(SystemLanguage(env), c.expected) << shown;
  }
  // The option wins over the setting, the setting over the system.
  const auto english = [](const char*) -> const char* { return "en_US"; };
  // The option wins although both the setting and the environment say English.
  EXPECT_EQ(ChooseLanguage(Language::Chinese, Language::English, english), Language::Chinese);
  EXPECT_EQ(ChooseLanguage(std::nullopt, Language::Chinese, english), Language::Chinese);
  EXPECT_EQ(ChooseLanguage(std::nullopt, std::nullopt, english), Language::English);
}

TEST(LanguageTest, TheSettingKeepsTheFilesOtherLines) {
  test::TempDir home;
  EXPECT_EQ(LanguageSetting(home.path()), std::nullopt);
  ASSERT_TRUE(SaveFileReplacing(home.path() / "settings.ini", "colour=blue\nlanguage=xx\n").Ok());
  // An unknown value such as xx reads as no setting.
  EXPECT_EQ(LanguageSetting(home.path()), std::nullopt);
  ASSERT_TRUE(SaveLanguageSetting(home.path(), Language::English));
  EXPECT_EQ(LanguageSetting(home.path()), Language::English);
  ASSERT_TRUE(SaveLanguageSetting(home.path(), Language::Chinese));
  EXPECT_EQ(LanguageSetting(home.path()), Language::Chinese);
  // The colour line survives, and the language line is rewritten in place as zh.
  EXPECT_EQ(*LoadFileBytes(home.path() / "settings.ini"), "colour=blue\nlanguage=zh\n");
}

TEST(MsgTest, TranslatedOnlyWhileALookupIsInstalled) {
  // With no lookup installed, tr returns the source converted to GBK.
  EXPECT_EQ(Msg::tr("保存成功!"), Gbk("保存成功!"));
  Msg::Install([](const char* context, const char* source) -> std::string {
    // tr asks with Msg::Context and Translate with Msg::TableContext. An empty string means no
    // translation.
    if (std::string(context) == Msg::Context && std::string(source) == "保存成功!") return "Saved.";
    if (std::string(context) == Msg::TableContext && std::string(source) == "基本绘图指令") return "Drawing";
    return {};
  });
  EXPECT_EQ(Msg::tr("保存成功!"), "Saved.");
  EXPECT_EQ(Msg::tr("工程名为空"), Gbk("工程名为空"));  // no translation: the source
  EXPECT_EQ(Msg::Translate("基本绘图指令"), "Drawing");
  // Installing nullptr removes the lookup again.
  Msg::Install(nullptr);
  EXPECT_EQ(Msg::tr("保存成功!"), Gbk("保存成功!"));
  // A translation may place the numbers elsewhere.
  EXPECT_EQ(Msg::Fill("page %2 of %1", {"9", "3"}), "page 3 of 9");
}

}  // namespace
}  // namespace panelcraft
