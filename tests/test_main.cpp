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
//
// Every test starts from the program's state at start, with a HOME and a
// settings store of its own, and the program's HOME, XDG folders and
// temporary folder lie in a scratch folder of its own, which its tests must
// leave as they found it (support/Start_State).
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "support/Start_State.h"

namespace {

// Before each test the program's start state and a HOME of the test's own.
class Start_State_Listener final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    brolvex::test::Restore_Start_State();
    home_ = std::make_unique<brolvex::test::Own_Home>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { home_.reset(); }

 private:
  std::unique_ptr<brolvex::test::Own_Home> home_;
};

}  // namespace

int main(int argc, char** argv) {
  // A walk of the jobs' screens (BROLVEX_WALK_SHOTS, see the job steps) runs
  // on the X server it is given; everything else offscreen.
  if (qEnvironmentVariableIsEmpty("BROLVEX_WALK_SHOTS")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  if (settings.isValid()) {
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, settings.path());
  }
  const QString started_in = QDir::currentPath();
  QTemporaryDir work;
  const bool moved = work.isValid() && QDir::setCurrent(work.path());
  QTemporaryDir scratch;
  const bool entered = scratch.isValid() && brolvex::test::Enter_Scratch_Environment(scratch.path());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  brolvex::test::Keep_Start_State();
  ::testing::UnitTest::GetInstance()->listeners().Append(new Start_State_Listener);
  int rc = RUN_ALL_TESTS();
  if (entered) {
    const QStringList left = brolvex::test::Left_In_Scratch_Environment(scratch.path());
    if (!left.isEmpty()) {
      std::cerr << "Left outside the tests' own folders: " << left.join(QStringLiteral(", ")).toStdString() << '\n';
      rc = 1;
    }
  }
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
