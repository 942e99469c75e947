// Test entry point: one QApplication on the offscreen platform for every test
// program, so calculations and forms are tested alike without a display.
//
// Each test program has a settings store of its own, in a temporary folder:
// the user's store is shared by every process of the machine, and one run's
// port paths ("Ports/<n>") would send another run to a terminal that is not
// its own. (A second copy of the program that a test starts keeps the
// user's store: it stands for another machine.)
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  if (settings.isValid()) {
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, settings.path());
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
