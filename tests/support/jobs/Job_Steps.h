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

// A job given an installed program folder in BROLVEX_JOB_PROGRAM_FOLDER works
// on that folder instead of a copy, and in the HOME named by
// BROLVEX_JOB_HOME (kept between runs, for a restart) instead of a fresh one:
// the job of the installed program sets both for the runs it starts.
inline constexpr const char* InstalledFolderVariable = "BROLVEX_JOB_PROGRAM_FOLDER";
inline constexpr const char* KeptHomeVariable = "BROLVEX_JOB_HOME";

class Job : public ::testing::Test {
  // The TCP receiver waits on the program's event loop as the steps do.
  friend class Tcp_Receiver;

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
  // Opens the site of that name with the menu's 現場を開く: its row chosen in
  // the site list, then ＯＫ (the zone and datum as the list shows them).
  void Open_Site_From_Menu(const QString& name);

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
  // ---- Steps added by the field-book job --------------------------------------
  // The next text viewer (frmText): it must come up in front of the window
  // named `caller`, as the modal window that takes the clicks and the active
  // one; `look` reads it, then its ＯＫ closes it. `answered` tells that it
  // came up so and closed on ＯＫ.
  void When_Viewer(const QString& caller, std::function<void(QWidget&)> look, bool* answered);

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
  // The rows of the grid of that name below its heading row, as they are
  // shown: the cells of a row (its first column left out) joined by a blank.
  QStringList Grid_Rows(const QString& name) const;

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
  // ---- Steps added by the drawing-sheet job ---------------------------------
  // With the drawing dialog (図面作成) set up: 配置 pressed, the sheet placed
  // with its corner at the point of the site at (x north, y east) (the
  // pointer moved there, two clicks) and the drawing dialog active again.
  void Place_Sheet_At_Plan_Point(Double x, Double y);

  // ---- Steps added by the installed-program job -----------------------------
  // In the open symbol editor (記号編集): the name typed, ライン, one line
  // drawn on the grid with two taps, from its middle half-way to its right
  // edge, and 保存 pressed (the messages shown before are cleared first).
  void Draw_And_Save_Line_Symbol(const QString& name);
  // With the drawing dialog (図面作成) set up: 配置 pressed, the sheet placed
  // with its corner at the plan's lower left (the pointer moved there, two
  // clicks) and the drawing dialog active again.
  void Place_Sheet_At_Plan_Corner();
  // 配置, the sheet placed at the plan's pixel `at`, the dialog active again.
  void Place_Sheet_At(const QPoint& at);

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
  // The program folder, ending in "/": a copy of the built one, or the
  // installed one the job was given.
  QString Program_Folder() const { return installed_.isEmpty() ? program_.path() + QLatin1Char('/') : installed_; }
  // The file the program wrote under that name into the folder of its
  // settings, lists and symbols: the program folder, or the user's own
  // folder where the program may not write into the program folder.
  QString Written_File(const QString& name) const;

  // A scratch folder for the job's own files (fixtures written out, exports).
  QString Scratch(const QString& file = {}) const { return scratch_.path() + QLatin1Char('/') + file; }

  Scripted_Messages messages;
  Recording_Sounds sounds;
  Scripted_File_Dialogs files;
  // Every modal form shown, by object name, in order.
  QStringList forms_shown;

 private:
  QTemporaryDir program_, home_, scratch_;
  QString installed_;
  QString saved_app_;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_env_;
  Modal_Driver previous_driver_;
  std::map<QString, std::deque<std::function<void(Form_Dialog&)>>> on_form_;
  std::vector<Form_Dialog*> filling_;
  std::vector<QWidget*> filling_dialogs_;
  // The plan's pixel of the point of the site at (x, y) as the plan is shown;
  // fails the job when it lies off the plan.
  std::optional<QPoint> Plan_Pixel(Double x, Double y);
  std::size_t boxes_walked_ = 0;

 protected:
  // With BROLVEX_WALK_SHOTS naming a folder and the program on an X server,
  // every step leaves a picture of the screen there and a line in walk.txt
  // naming the job, the step and the words of the boxes answered since the
  // step before: a walk of the screens to look at afterwards. A job calls it
  // itself for a screen that came of no step (a request that ended later).
  void Walk_Shot(const QString& step);
};

}  // namespace brolvex::job
