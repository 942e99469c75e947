// The whole program as a surveyor meets it, for the whole-job tests in
// tests/jobs: a copy of the program folder as the build leaves it, a fresh
// HOME, nothing made for the program beyond them, the program's services
// installed as main() installs them, the menu shown as the splash shows it,
// and steps that work the screens the way a user does: buttons clicked and
// fields typed by their object names, keys pressed into the focused control,
// points tapped on the plan, menu items chosen, modal forms filled when they
// are shown, questions answered through the message seam and files
// chosen through the file-dialog seam. A job never calls the routines under
// the screens; what it checks are the registered points and the delivered
// files, read with the outside readers (pdftotext, ezdxf, ogrinfo, xmllint).
//
//   TEST_F(Job, Parcel) {
//     New_Site("区画");
//     Observation_Screen_From_Menu();
//     Menu("mnuCalcBunkatu1");
//     Type_Enter("txtBKakuti", "L1");
//     Press(Qt::Key_F7);
//     ...
//   }
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/Forms_gui.h"
#include "core/Types.h"
#include "support/Test_Doubles.h"

namespace brolvex::job {

class Job : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ---- The program ----------------------------------------------------------
  // Shows the main menu as the program does after its splash.
  void Start_Program_Menu();
  // Makes a new site with the menu's 新規現場 (the zone as its list shows it,
  // the datum list left as it opens).
  void New_Site(const QString& name, int zone = 9);
  // Enters the observation screen from the menu (観測・計算).
  void Observation_Screen_From_Menu();

  // ---- Steps ----------------------------------------------------------------
  // The next showing of the modal form of that object name is worked by
  // `fill` instead of the user; a form `fill` leaves open is closed as by its
  // close box. Handlers of one form are used first given, first used.
  void When_Shown(const QString& form, std::function<void(Form_Dialog&)> fill);
  // ---- Steps added by the control-survey job ------------------------------
  // The next showing of a dialog of that object name that runs its own loop
  // (exec(), past the modal-form driver) is worked by `fill`; the dialog is
  // then closed as by its close box unless `fill` closed it.
  void When_Dialog(const QString& name, std::function<void(QWidget&)> fill);

  // The control of that object name: on the modal form being filled when
  // there is one, else on the active window, else on any shown window.
  QWidget* Find_Widget(const QString& name) const;
  template <typename W>
  W* Find(const QString& name) const {
    return qobject_cast<W*>(Find_Widget(name));
  }
  // The shown top-level window of that object name, or nullptr.
  static QWidget* Window(const QString& name);

  // Clicks the button (or ticks the check box, chooses the option).
  void Click(const QString& name);
  void Tick(const QString& name, bool on);
  // Empties the field and types the text into it as keys; Type_Enter then
  // presses Enter in it.
  void Type(const QString& name, const QString& text);
  void Type_Enter(const QString& name, const QString& text);
  // Presses a key into the focused control (or the active window).
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Chooses the list's or combo box's item that reads `text` (trimmed); a
  // list's Click follows, as on the old platform.
  void Choose(const QString& name, const QString& text);
  // Triggers the menu item of that object name on the observation screen.
  void Menu(const QString& item);
  // The text the control shows (a field, a label, a combo box, a button).
  QString Text(const QString& name) const;

  // Runs the event loop until `done` holds; false when it did not within the
  // fuse, which only a hang reaches.
  static bool Wait_Until(const std::function<bool()>& done, int fuse_ms = 120000);
  // Lets queued events run (timers already due, posted events).
  static void Settle();

  // ---- Data -------------------------------------------------------------------
  // データ管理 > SIMA読込 from the menu with the file chosen in its dialog, then
  // 終了 back to the menu.
  void Load_Sima_From_Data_Panel(const QString& path);
  // ---- Steps added by the linked-copies job ---------------------------------
  // TS条件 from the observation screen's menu: the model as its list shows it,
  // on the first port, no wait between commands.
  void Choose_Instrument_On_First_Port(const QString& model);

  // ---- Windows and the pointer -----------------------------------------------
  // Brings the shown top-level window of that object name to the front and
  // makes it the active window, as a click on it does; its controls are then
  // found first.
  void Activate_Window(const QString& name);
  // The pointer moved to `at` (pixels of the control) with no button down,
  // and a left click there (press and release).
  void Mouse_Move(const QString& name, QPoint at);
  void Mouse_Click(const QString& name, QPoint at);
  // A tap (a left click) in the middle of the control.
  void Tap(const QString& name);
  // A tap on the observation screen's plan at the point of the site at
  // (x north, y east): the mouse at that point's pixel of the plan as it is
  // shown, a press and a release there.
  void Tap_Plan(Double x, Double y);

  // ---- Outside readers ------------------------------------------------------
  struct Reader_Result {
    int exit_code = -1;
    QByteArray out, err;
  };
  // Runs an outside program (pdftotext, ogrinfo, xmllint, python3 ...) and
  // waits for it to end.
  static Reader_Result Run_Reader(const QString& program, const QStringList& args,
                                  const QByteArray& input = {});
  // A Python program run with python3 (for ezdxf): its standard output.
  static Reader_Result Run_Python(const QString& script, const QStringList& args = {});

  // The folder of the open site, ending in "/".
  static QString Site_Folder();
  // The program folder, ending in "/".
  QString Program_Folder() const { return program_.path() + QLatin1Char('/'); }
  // A scratch folder for the job's own files (fixtures written out, exports).
  QString Scratch(const QString& file = {}) const { return scratch_.path() + QLatin1Char('/') + file; }

  Scripted_Messages messages;
  Recording_Sounds sounds;
  Scripted_File_Dialogs files;
  // Every modal form shown, by object name, in order.
  QStringList forms_shown;

 private:
  QTemporaryDir program_, home_, scratch_;
  QString saved_app_;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_env_;
  Modal_Driver previous_driver_;
  std::map<QString, std::deque<std::function<void(Form_Dialog&)>>> on_form_;
  std::vector<Form_Dialog*> filling_;
  std::vector<QWidget*> filling_dialogs_;
};

}  // namespace brolvex::job
