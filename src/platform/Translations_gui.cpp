/*
 * Tries Qt's Japanese catalogues one by one and installs those that load; a single success gives
 * true, so one missing catalogue goes unreported.
 */
#include "platform/Translations_gui.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace brolvex {

bool Install_Qt_Translations(QCoreApplication& app, const QString& folder) {
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  bool any = false;
  // qtbase: the message boxes and file dialogs; qtserialport: the port errors.
  for (const char* catalogue : {"qtbase", "qtserialport"}) {
    auto* t = new QTranslator(&app);
    if (t->load(QLocale(QLocale::Japanese, QLocale::Japan), QLatin1String(catalogue), QStringLiteral("_"), from)) {
      app.installTranslator(t);
      any = true;
    } else {
      // Its parent, the application, would otherwise keep the empty translator until exit.
      delete t;
    }
  }
  return any;
}

}  // namespace brolvex
