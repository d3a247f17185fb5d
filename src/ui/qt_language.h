// Qt's own texts — the standard buttons of message boxes, the file dialogs,
// the text fields' context menus — in the program's language, from Qt's own
// translation catalogues (Debian's qt6-translations-l10n).
#pragma once

#include <QLocale>

class QCoreApplication;

namespace panelcraft::ui {

// Installs Qt's translations for `locale` on the application (they live as
// long as it). False, and Qt's English texts stay, when the catalogue is not
// installed.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

// The program's language for Qt's texts: Simplified Chinese.
QLocale ProgramLocale();

}  // namespace panelcraft::ui
