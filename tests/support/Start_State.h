// The program's process-wide state as it stood when a test program started,
// before any test ran, and the test environment every test program runs in.
//
// GoogleTest runs a program's tests in one process, so a module-level
// variable one test set is still set for the next: a test that passes alone
// could fail after another, or pass only because of it. Every test program
// keeps the start state of the core's variables (every settings-file line,
// the open site, folders and point list, the link, the site's small lists,
// the plan view, the drawing lists), of the run-time state the subsystems
// keep in their state headers and of the services table's routines, and
// puts it back before each test, with a HOME and a settings store of the
// test's own; a fixture sets on top what its tests rely on, and restores
// any other global it changes.
//
// The test program's HOME and XDG folders point into a scratch folder of its
// own, and so does its temporary folder: a program whose tests leave
// anything in it fails and names what is left (as for its working folder).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <span>

namespace brolvex::test {

// Takes the start state; test_main calls it once, before the first test, and
// puts it back before each test.
void Keep_Start_State();
// Puts the start state back (every test starts with it).
void Restore_Start_State();

// A module-level variable kept by its name, and where it lies; the
// settings file's variables, kept through its lines, are not named.
struct Kept_Variable {
  QString name;
  const void* at;
  std::size_t size;
};
std::span<const Kept_Variable> Kept_Variables();
// A module-level variable of a header that is not put back, and why.
struct Left_Out_Variable {
  const char* name;
  const char* reason;
};
std::span<const Left_Out_Variable> Left_Out_Variables();

// HOME into `scratch`/home, the temporary folder into its tmp/ and the
// run-time folder into its runtime/ (made here), the other XDG folders unset
// (so they lie in that HOME); false when the folders cannot be made.
bool Enter_Scratch_Environment(const QString& scratch);
// What the tests left in the scratch folder's home and temporary folder.
QStringList Left_In_Scratch_Environment(const QString& scratch);

// A HOME of its own, with the settings store under its .config, while it
// lives (test_main gives one to every test): a window placement or a
// settings line one test stored is not found by the next.
class Own_Home {
 public:
  Own_Home();
  ~Own_Home();
  Own_Home(const Own_Home&) = delete;
  Own_Home& operator=(const Own_Home&) = delete;

 private:
  QTemporaryDir folder_;
  QByteArray home_before_;
  bool entered_ = false;
};

}  // namespace brolvex::test
