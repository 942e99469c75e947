// Qt's own texts in Japanese.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include "platform/Translations_gui.h"

namespace brolvex {
namespace {

TEST(Qt_Translations, QuestionButtonsReadJapaneseAndAMissingCatalogueIsReported) {
  QTemporaryDir empty;
  EXPECT_FALSE(Install_Qt_Translations(*QCoreApplication::instance(), empty.path()));
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm")))
    GTEST_SKIP() << "Qt's Japanese translations are not installed (scripts/bootstrap.sh installs them)";
  ASSERT_TRUE(Install_Qt_Translations(*QCoreApplication::instance()));
  // The Yes and No of a question box.
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&No"));
  // The other tests of this program read Qt's texts as they are.
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

}  // namespace
}  // namespace brolvex
