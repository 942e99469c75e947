// Qt's own texts (the buttons of questions, file dialogs, context menus) in
// Japanese, as the rest of the program.
#pragma once

#include <QString>

class QCoreApplication;

namespace brolvex {

// Loads Qt's Japanese translations from `folder` (Qt's translations folder
// unless given) into the application; false when none could be loaded (the
// texts stay English).
bool Install_Qt_Translations(QCoreApplication& app, const QString& folder = QString());

}  // namespace brolvex
