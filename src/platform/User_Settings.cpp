#include "platform/User_Settings.h"

#include <QFile>

namespace brolvex {

namespace {

const QString StoreName = QStringLiteral("BrolvexPC");

// The organisation name Qt puts in the path when none is set.
const QString EarlierOrganisation = QStringLiteral("Unknown Organization");

}  // namespace

QSettings User_Settings() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, StoreName, StoreName); }

void Move_Earlier_User_Settings() {
  QString earlier_file;
  QVariantMap entries;
  {
    const QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, EarlierOrganisation, StoreName);
    earlier_file = earlier.fileName();
    if (!QFile::exists(earlier_file)) return;
    for (const QString& key : earlier.allKeys()) entries.insert(key, earlier.value(key));
  }
  if (!entries.isEmpty()) {
    QSettings store = User_Settings();
    for (auto e = entries.cbegin(); e != entries.cend(); ++e)
      if (!store.contains(e.key())) store.setValue(e.key(), e.value());
    store.sync();
    if (store.status() != QSettings::NoError) return;  // the old entries stay until they are safe
  }
  QFile::remove(earlier_file);
}

}  // namespace brolvex
