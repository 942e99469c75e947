// Test entry point: one QApplication on the offscreen platform for every test
// program, so calculations and forms are tested alike without a display.
//
// Each test program has a settings store of its own, in a temporary folder:
// the user's store is shared by every process of the machine, and one run's
// port paths ("Ports/<n>") would send another run to a terminal that is not
// its own. (A second copy of the program that a test starts keeps the
// user's store: it stands for another machine.)
//
// Each test program also works in a temporary folder of its own, so that a
// file written by a relative name never meets another run's in the build
// folder; a program whose tests leave anything there fails and names it (a
// test writes into a temporary folder of its own).
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  if (settings.isValid()) {
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, settings.path());
  }
  const QString started_in = QDir::currentPath();
  QTemporaryDir work;
  const bool moved = work.isValid() && QDir::setCurrent(work.path());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (moved) {
    const QStringList left =
        QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!left.isEmpty()) {
      std::cerr << "Left in the working folder: " << left.join(QStringLiteral(", ")).toStdString() << '\n';
      rc = 1;
    }
    QDir::setCurrent(started_in);
  }
  return rc;
}
