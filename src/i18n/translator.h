// The interface's language at run time, for the three programs: the
// program's own translation (translations/panelcraft_<code>.qm in the data
// folder, made from the .ts files of the repository by Qt's lrelease) for
// the windows' tr() texts and the core's Msg texts, and Qt's own
// translations (Debian's qt6-translations-l10n) for the standard buttons and
// dialogs.
//
// Threading: call on the main thread, after the application object is made
// and while no other thread looks texts up (at start-up).
#pragma once

#include <QLocale>
#include <QString>

#include "base/language.h"

class QCoreApplication;

namespace panelcraft::i18n {

// Installs everything the language needs on the application, in place of
// what an earlier call installed. Chinese, the program's own language, needs
// only Qt's Chinese texts. False when a translation is missing (its texts
// then stay as they are). Windows built before keep their texts.
bool InstallLanguage(QCoreApplication& app, Language language);

// The language InstallLanguage installed last (Chinese before any).
Language InstalledLanguage();

// Installs Qt's own translations for `locale`; false when the catalogue is
// not installed.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

// The folder and file the program's translation is read from.
QString TranslationFile(Language language);

}  // namespace panelcraft::i18n
