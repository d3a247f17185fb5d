/*
 * Swaps the application's translators when the interface language changes. Each QTranslator loaded
 * here is kept in `ours`, so the next InstallLanguage call can remove and free it before loading
 * the new ones. For a non-Chinese language, Msg texts are looked up through Lookup. For Chinese,
 * Msg's lookup hook stays cleared. The language last installed sits in an atomic that
 * InstalledLanguage reads.
 */
#include "i18n/translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <atomic>
#include <filesystem>
#include <vector>

#include "base/home.h"
#include "base/msg.h"

namespace panelcraft::i18n {

namespace {

// Starts as Chinese, so InstalledLanguage reports Chinese before any InstallLanguage call.
std::atomic<Language> installed{Language::Chinese};
// The translators installed here, removed when another language is installed.
std::vector<QTranslator*> ours;

// Gives the translation of `source` as UTF-8, or an empty string when Qt handed back the source
// unchanged; Msg is given this function for every non-Chinese language.
std::string Lookup(const char* context, const char* source) {
  const QString translated = QCoreApplication::translate(context, source);
  const QByteArray utf8 = translated.toUtf8();
  // An untranslated text comes back as its source: nothing to replace.
  if (utf8 == source) return std::string();
  return utf8.toStdString();
}

// Takes ownership of `translator`. When it loaded and Qt accepted it, it stays installed and is
// listed in `ours`; otherwise it is deleted here and false is returned, so callers never free it
// themselves.
bool Install(QTranslator* translator, bool loaded) {
  if (loaded && QCoreApplication::installTranslator(translator)) {
    ours.push_back(translator);
    return true;
  }
  delete translator;
  return false;
}

// Also clears Msg's lookup hook, so Msg texts are not looked up while no translator of ours is
// installed.
void RemoveOurs() {
  for (QTranslator* translator : ours) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  ours.clear();
  Msg::Install(nullptr);
}

}  // namespace

// Callers treat an empty path as a missing translation.
QString TranslationFile(Language language) {
  const std::filesystem::path file =
      FindBundledFile(std::filesystem::path("translations") / (std::string("panelcraft_") + LanguageCode(language) + ".qm"));
  return QString::fromStdString(file.string());
}

bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
  // "qt" is the catalogue that loads Qt's module catalogues (qtbase, …).
  auto* translator = new QTranslator(&app);
  // The load result goes straight to Install, so a catalogue that did not load is deleted rather
  // than installed.
  return Install(translator, translator->load(locale, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

Language InstalledLanguage() { return installed.load(); }

bool InstallLanguage(QCoreApplication& app, Language language) {
  // Removing first keeps the previous language's translators from staying installed alongside the
  // new ones.
  RemoveOurs();
  installed.store(language);
  // Both translations are tried even when the first fails; the result is true only when both are
  // installed. Msg's hook stays cleared, so Msg texts keep their Chinese sources.
  if (language == Language::Chinese) {
    // The command-line tools' own texts are written in English.
    const QString file = TranslationFile(language);
    auto* translator = new QTranslator(&app);
    const bool tools = Install(translator, !file.isEmpty() && translator->load(file));
    const bool qt =
        InstallQtTranslations(app, QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    return tools && qt;
  }
  const QString file = TranslationFile(language);
  auto* translator = new QTranslator(&app);
  // Other languages get only the program's own translation. On failure this returns before
  // Msg::Install, leaving the hook cleared.
  if (!Install(translator, !file.isEmpty() && translator->load(file))) return false;
  Msg::Install(&Lookup);
  return true;
}

}  // namespace panelcraft::i18n
