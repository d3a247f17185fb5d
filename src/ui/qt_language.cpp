#include "ui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace panelcraft::ui {

bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
  // "qt" is the catalogue that loads Qt's module catalogues (qtbase, …).
  auto* translator = new QTranslator(&app);
  if (!translator->load(locale, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QLocale ProgramLocale() { return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China); }

}  // namespace panelcraft::ui
