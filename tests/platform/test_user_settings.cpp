#include "platform/User_Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brolvex {
namespace {

// An empty store folder of the test's own, in place of ~/.config (the next
// test starts with a store path of its own), and the application named as
// the program names itself.
struct User_Settings_Test : ::testing::Test {
  QTemporaryDir config;
  QString app_name = QCoreApplication::applicationName();
  void SetUp() override {
    ASSERT_TRUE(config.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QCoreApplication::setApplicationName(QStringLiteral("BrolvexPC"));
  }
  void TearDown() override { QCoreApplication::setApplicationName(app_name); }
  QString Path(const char* relative) const { return config.path() + QLatin1Char('/') + QLatin1String(relative); }
};

TEST_F(User_Settings_Test, TheStoreIsTheOneUnderTheProgramsOwnName) {
  User_Settings().setValue(QStringLiteral("Ports/1"), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(User_Settings().fileName(), Path("BrolvexPC/BrolvexPC.conf"));
  EXPECT_TRUE(QFile::exists(Path("BrolvexPC/BrolvexPC.conf")));
  EXPECT_FALSE(QFile::exists(Path("Unknown Organization/BrolvexPC.conf")));
}

// What an earlier version wrote through the default store (no organisation
// name) moves once; an entry the user store already holds stays as it is.
TEST_F(User_Settings_Test, EarlierEntriesMoveOnceAndDoNotOverwrite) {
  {
    QSettings earlier;
    ASSERT_EQ(earlier.fileName(), Path("Unknown Organization/BrolvexPC.conf"));
    earlier.setValue(QStringLiteral("Settings/MainLeft"), QStringLiteral("1500"));
    earlier.setValue(QStringLiteral("Leica/AccessWord"), QStringLiteral("word"));
    earlier.setValue(QStringLiteral("Ports/2"), QStringLiteral("/dev/old"));
  }
  User_Settings().setValue(QStringLiteral("Ports/2"), QStringLiteral("/dev/new"));
  Move_Earlier_User_Settings();
  {
    const QSettings store = User_Settings();
    EXPECT_EQ(store.value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("1500"));
    EXPECT_EQ(store.value(QStringLiteral("Leica/AccessWord")).toString(), QStringLiteral("word"));
    EXPECT_EQ(store.value(QStringLiteral("Ports/2")).toString(), QStringLiteral("/dev/new"));
  }
  EXPECT_FALSE(QFile::exists(Path("Unknown Organization/BrolvexPC.conf")));
  // A second start finds nothing to move and changes nothing.
  User_Settings().setValue(QStringLiteral("Settings/MainLeft"), QStringLiteral("3000"));
  Move_Earlier_User_Settings();
  EXPECT_EQ(User_Settings().value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("3000"));
  EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

}  // namespace
}  // namespace brolvex
