/*
 * Drives the program inside the test process as its user would: steps find widgets by object name,
 * click, type, choose or tap, and mostly let the event queue settle afterwards. SetUp gives the
 * job its folders, environment, services and modal driver; TearDown closes the windows first and
 * then takes these back. A modal form is filled by a callback that must be queued before the step
 * that opens the form, and while it runs, lookups by name try that form before other windows. A
 * failed ASSERT ends only the function or callback it stands in, so the calling step carries on.
 */
#include "support/jobs/Job_Steps.h"

#include "platform/Flex_Grid_gui.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>

#include "app/Program.h"
#include "core/Forms_gui.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "core/frmMenu.h"
#include "observation/frmMain.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "support/Start_State.h"

namespace brolvex::job {

namespace {

// Copies the built program folder (lists, tables, sounds, templates and the
// folders the program writes into, empty ones too) into `to`, leaving out the
// programs that live beside them and the settings file that running the
// program from the build folder leaves there: its data folder would send the
// job's sites into the build folder, where another run of the suite makes the
// same sites.
void Copy_Program_Folder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    // The path below `from` is joined straight onto `to`, which therefore has to end in a slash:
    // /b/Data/x.txt under /b/ becomes Data/x.txt.
    const QString relative = QDir(from).relativeFilePath(path);
    if (info.isDir()) {
      QDir().mkpath(to + relative);
      continue;
    }
    // A program is told by its executable bit together with a missing suffix; an executable file
    // named run.sh is still copied.
    if (info.isExecutable() && info.suffix().isEmpty()) continue;
    // Compares the whole relative path, so only the settings file at the top of the folder is left
    // out, in whatever case it is written.
    if (relative.compare(QStringLiteral("BrolvexCe.ini"), Qt::CaseInsensitive) == 0) continue;
    QFile::copy(path, to + relative);
  }
}

// The environment of a user who has never run the program: HOME an empty
// folder and no XDG folder set elsewhere, restored when the job ends.
constexpr const char* HomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                         "XDG_STATE_HOME"};

// findChild searches the descendants but not the widget itself, hence the separate test of the top
// widget's own name.
QWidget* Child_Named(const QWidget* top, const QString& name) {
  if (top->objectName() == name) return const_cast<QWidget*>(top);
  return top->findChild<QWidget*>(name);
}

}  // namespace

void Job::SetUp() {
  // The program as it starts, whatever ran before in this process: no data
  // folder, instrument or setting of an earlier job (test_main does this
  // before every test; a job relies on it).
  test::Restore_Start_State();
  ASSERT_TRUE(program_.isValid());
  ASSERT_TRUE(home_.isValid());
  ASSERT_TRUE(scratch_.isValid());
  // A job run on an installed program folder names it, and the HOME kept
  // between the runs of its user (see Installed_Program_Folder).
  installed_ = qEnvironmentVariable(InstalledFolderVariable);
  // File names are appended to the folder without a separator, so the slash has to be there.
  if (!installed_.isEmpty() && !installed_.endsWith(QLatin1Char('/'))) installed_ += QLatin1Char('/');
  const QString kept_home = qEnvironmentVariable(KeptHomeVariable);
  const QString home = kept_home.isEmpty() ? home_.path() : kept_home;
  // Keeps "not set" apart from "set but empty", so that TearDown can unset a variable again
  // instead of leaving it empty.
  for (const char* v : HomeVariables)
    saved_env_.emplace_back(v, qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
  // HOME is in this list too, so the job's own HOME can be set only after the loop.
  for (const char* v : HomeVariables) qunsetenv(v);
  qputenv("HOME", QFile::encodeName(home));
  // The settings store was placed when the first one was opened; a fresh
  // HOME's is under its .config.
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, home + QStringLiteral("/.config"));
  // Saved before AppFolder is pointed at the job's program folder below; TearDown puts this value
  // back.
  saved_app_ = AppFolder;
  // The data folder of a job run before in this process lay in that job's
  // HOME, which is gone: the menu chooses this user's own, as at a first start.
  DataFolder.clear();
  // Without an installed folder the job works on its own copy of the built one; an installed
  // folder is used as it stands.
  if (installed_.isEmpty()) Copy_Program_Folder(QStringLiteral(BROLVEX_BIN_DIR "/"), Program_Folder());
  AppFolder = Program_Folder();
  Reset_Settings_Folder();
  // A box without a scripted answer returns No, even one with only OK, where the double by itself
  // would take the first button and so say Yes to a question.
  messages.default_answer = AnsNo;
  // Every form the driver is called for is logged in forms_shown, but only one with a queued
  // callback is filled, and each showing uses up one callback.
  previous_driver_ = Set_Modal_Driver([this](Form_Dialog& form) {
    forms_shown << form.objectName();
    auto it = on_form_.find(form.objectName());
    if (it == on_form_.end() || it->second.empty()) return;
    // Taken off the queue before it runs, so if the callback causes the same form to be shown
    // again, that showing gets the next callback and not this one.
    auto fill = std::move(it->second.front());
    it->second.pop_front();
    // A stack, because filling one form can open another; Find_Widget looks in the innermost form,
    // and the outer one is current again after the pop.
    filling_.push_back(&form);
    fill(form);
    filling_.pop_back();
  });
  Install_Program_Services();
}

// The windows go first, while the driver, folders and environment they were opened under are still
// in place; only then is each of these put back.
void Job::TearDown() {
  // Taken before anything is closed, so the last picture shows how the job ended.
  Walk_Shot(QStringLiteral("end"));
  if (frmMain* s = Observation_Screen()) {
    MainFormBusy = 1;   // no save question, no second unload
    delete s;
  }
  MainFormBusy = 0;
  Unload_Menu();
  Settle();
  Set_Modal_Driver(previous_driver_);
  // The save service is shared by the whole process, so a failure a job switched on would
  // otherwise still be on for the next test.
  Inject_Save_Failure_After(-1);
  AppFolder = saved_app_;
  Reset_Settings_Folder();
  for (const auto& [name, value] : saved_env_) {
    if (value) qputenv(name, *value);
    else qunsetenv(name);
  }
  saved_env_.clear();
}

void Job::Start_Program_Menu() {
  The_Menu().Show_Menu();
  Settle();
}

void Job::New_Site(const QString& name, int zone) {
  // Queued before the click on cmdNew, since the driver can run only what is already waiting when
  // the form appears. The name and zone are captured by value, so the callback does not depend on
  // this function's arguments still existing.
  When_Shown(QStringLiteral("frmGenbaNew"), [this, name, zone](Form_Dialog&) {
    Type(QStringLiteral("Text1"), name);
    Choose(QStringLiteral("Combo1"), QString::number(zone));
    Click(QStringLiteral("cmdOK"));
  });
  if (!Menu_Form()) Start_Program_Menu();
  Click(QStringLiteral("cmdNew"));
  Settle();
}

void Job::Observation_Screen_From_Menu() {
  Click(QStringLiteral("CmdKansoku"));
  // Waits until the screen is visible as well as created, because lookups by name prefer the
  // active and visible windows.
  ASSERT_TRUE(Wait_Until([] { return Observation_Screen() && Observation_Screen()->isVisible(); }));
  Settle();
}

void Job::Open_Site_From_Menu(const QString& name) {
  When_Shown(QStringLiteral("frmGenba"), [this, name](Form_Dialog&) {
    auto* list = Find<QListWidget>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    // A row may hold more than the site's name, so only its start is compared and the first hit is
    // taken: with A10 listed before A1, asking for A1 opens A10.
    const auto rows = list->findItems(name, Qt::MatchStartsWith);
    ASSERT_FALSE(rows.isEmpty()) << name.toStdString();
    list->setCurrentItem(rows.front());
    Click(QStringLiteral("cmdOK"));
  });
  if (!Menu_Form()) Start_Program_Menu();
  Click(QStringLiteral("cmdOpen"));
  Settle();
}

// Callbacks queue up per form name: two calls for one form serve its first and second showing, in
// that order. One whose form is never shown simply stays in the queue.
void Job::When_Shown(const QString& form, std::function<void(Form_Dialog&)> fill) {
  on_form_[form].push_back(std::move(fill));
}

// ---- Steps added by the control-survey job --------------------------------

void Job::When_Dialog(const QString& name, std::function<void(QWidget&)> fill) {
  // Looks for the dialog every 10 ms. A modal dialog runs an event loop of its own in which timers
  // still fire, so the callback can work while the step that opened the dialog is waiting for it
  // to close.
  auto* watch = new QTimer(QCoreApplication::instance());
  watch->setInterval(10);
  QObject::connect(watch, &QTimer::timeout, watch, [this, watch, name, fill] {
    QWidget* dialog = Window(name);
    if (!dialog) return;
    // Stopped before the callback runs: the callback may process events itself, and another tick
    // would fill the same dialog a second time.
    watch->stop();
    watch->deleteLater();
    filling_dialogs_.push_back(dialog);
    fill(*dialog);
    filling_dialogs_.pop_back();
    // A dialog the callback left open is closed here, so that the step waiting behind it can go
    // on.
    if (dialog->isVisible()) dialog->close();
  });
  watch->start();
}

// The result arrives through `answered`, which has to stay valid until the viewer was handled. It
// is false from the start and so remains false when no viewer ever appears; it turns true only if
// the viewer came up in front, over the window named `caller`, and was gone after its OK button.
void Job::When_Viewer(const QString& caller, std::function<void(QWidget&)> look, bool* answered) {
  *answered = false;
  When_Dialog(QStringLiteral("frmText"), [this, caller, look, answered](QWidget& viewer) {
    const QWidget* opener = viewer.parentWidget() ? viewer.parentWidget()->window() : nullptr;
    // The window system activates a window after it was shown: its event may
    // still be on the way.
    const bool in_front = Wait_Until(
                              [&] {
                                return QApplication::activeModalWidget() == &viewer &&
                                       QApplication::activeWindow() == &viewer;
                              },
                              10000) &&
                          opener && opener->objectName() == caller;
    EXPECT_TRUE(in_front) << "the viewer came up behind: modal "
                          << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName()
                                                                : QStringLiteral("none")).toStdString()
                          << ", active "
                          << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                           : QStringLiteral("none")).toStdString()
                          << ", over " << (opener ? opener->objectName() : QStringLiteral("none")).toStdString();
    look(viewer);
    Click(QStringLiteral("cmdOK"));
    *answered = in_front && !viewer.isVisible();
  });
}

QWidget* Job::Find_Widget(const QString& name) const {
  // Names such as cmdOK occur in several windows, so the order of the search decides which one is
  // meant: the dialog being filled, the form being filled, the active window, the other visible
  // windows. A window without the name passes the search on to the next.
  if (!filling_dialogs_.empty()) {
    if (QWidget* w = Child_Named(filling_dialogs_.back(), name)) return w;
  }
  if (!filling_.empty()) {
    if (QWidget* w = Child_Named(filling_.back(), name)) return w;
  }
  if (QWidget* active = QApplication::activeWindow()) {
    if (QWidget* w = Child_Named(active, name)) return w;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (QWidget* w = Child_Named(top, name)) return w;
  }
  // Last of all, hidden windows are searched too, so a widget that is found need not be on the
  // screen.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (QWidget* w = Child_Named(top, name)) return w;
  }
  return nullptr;
}

// Unlike Find_Widget, this returns only a visible top-level window that itself bears the name; a
// hidden one counts as not there.
QWidget* Job::Window(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == name) return top;
  return nullptr;
}

void Job::Click(const QString& name) {
  QWidget* w = Find_Widget(name);
  ASSERT_NE(w, nullptr) << name.toStdString();
  auto* button = qobject_cast<QAbstractButton*>(w);
  ASSERT_NE(button, nullptr) << name.toStdString() << " is not a button";
  // A disabled button is reported as a failure but does not end the step; Qt's click() then does
  // nothing.
  EXPECT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
  // The connected handlers run inside click(), so a form they show modally has been filled and
  // closed by the time this returns. Events they merely posted are still waiting, which is why
  // callers settle afterwards.
  button->click();
  Walk_Shot(QStringLiteral("click ") + name);
}

void Job::Tick(const QString& name, bool on) {
  auto* box = Find<QAbstractButton>(name);
  ASSERT_NE(box, nullptr) << name.toStdString();
  // Clicks only when the state differs, so the handlers run as for a user and asking for the
  // present state changes nothing.
  if (box->isChecked() != on) box->click();
}

void Job::Type(const QString& name, const QString& text) {
  auto* field = Find<QLineEdit>(name);
  ASSERT_NE(field, nullptr) << name.toStdString();
  field->setFocus();
  field->selectAll();
  field->clear();
  // One key press and release per character, so handlers that watch single keys or each change of
  // text see the typing as it happens. The events go straight to the field, which needs no active
  // window for it; Enter is not sent.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

void Job::Type_Enter(const QString& name, const QString& text) {
  Type(name, text);
  // Looked up and checked again, because a missing field ends Type but not this function.
  auto* field = Find<QLineEdit>(name);
  ASSERT_NE(field, nullptr) << name.toStdString();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(field, &enter);
  Settle();
  Walk_Shot(QStringLiteral("enter ") + name + QLatin1Char(' ') + text);
}

void Job::Press(int key, Qt::KeyboardModifiers modifiers) {
  // The key goes to the widget with the focus, else to the active window, else to the observation
  // screen. The event carries a key code but no text, so it suits keys such as arrows or Escape;
  // Type is for characters.
  QWidget* to = QApplication::focusWidget();
  if (!to) to = QApplication::activeWindow();
  if (!to && Observation_Screen()) to = Observation_Screen();
  ASSERT_NE(to, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(to, &release);
  Settle();
  Walk_Shot(QStringLiteral("key ") + QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString());
}

void Job::Choose(const QString& name, const QString& text) {
  QWidget* w = Find_Widget(name);
  ASSERT_NE(w, nullptr) << name.toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Blanks around both texts are ignored, and the first item that matches is taken.
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemText(i).trimmed() == text.trimmed()) {
        combo->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand; this also reaches the handlers when the item was already the current one.
        combo->activated(i);
        return;
      }
    FAIL() << name.toStdString() << " has no item " << text.toStdString();
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().trimmed() == text.trimmed()) {
        list->setCurrentRow(i);
        // Setting the row does not count as a click in Qt either, so itemClicked is emitted for
        // handlers that wait for one.
        list->itemClicked(list->item(i));
        return;
      }
    FAIL() << name.toStdString() << " has no item " << text.toStdString();
  }
  FAIL() << name.toStdString() << " is not a list";
}

void Job::Menu(const QString& item) {
  frmMain* s = Observation_Screen();
  ASSERT_NE(s, nullptr) << "the observation screen is not open";
  // An action may belong to a menu or to the window itself, so the menu bar is searched first and
  // then the whole screen. The action is triggered without opening its menu, so nothing tied to
  // the menu being shown takes place.
  auto* action = s->menuBar()->findChild<QAction*>(item);
  if (!action) action = s->findChild<QAction*>(item);
  ASSERT_NE(action, nullptr) << item.toStdString();
  EXPECT_TRUE(action->isEnabled()) << item.toStdString() << " is disabled";
  action->trigger();
  Settle();
  Walk_Shot(QStringLiteral("menu ") + item);
}

QStringList Job::Grid_Rows(const QString& name) const {
  QStringList rows;
  const Flex_Grid* g = Find<Flex_Grid>(name);
  // EXPECT and not ASSERT, which GoogleTest allows only in functions returning void; the test for
  // null below does the leaving.
  EXPECT_NE(g, nullptr) << name.toStdString();
  if (!g) return rows;
  // Row 0 and column 0 are left out, so a grid of 3 rows and 3 columns gives two strings of two
  // cells each. An empty cell keeps its separator: A, nothing and B become A and B with two blanks
  // between them.
  for (int r = 1; r < g->Rows(); ++r) {
    QStringList cells;
    for (int c = 1; c < g->Cols(); ++c) cells << g->Text_Matrix(r, c);
    rows << cells.join(QLatin1Char(' '));
  }
  return rows;
}

QString Job::Text(const QString& name) const {
  QWidget* w = Find_Widget(name);
  // A missing widget gives an empty text without a failure, the same result as a blank field.
  if (!w) return {};
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  // Any other widget gives its window title, so the name of a form yields its caption.
  return w->windowTitle();
}

// ---- Data ---------------------------------------------------------------------

void Job::Load_Sima_From_Data_Panel(const QString& path) {
  if (!Menu_Form()) Start_Program_Menu();
  Click(QStringLiteral("CmdSima"));
  // The path must be in the script before the click, as the dialog double answers at once and
  // would otherwise report Cancel.
  files.answers.push_back(path);
  Click(QStringLiteral("cmdSimaLoad"));
  Settle();
  Click(QStringLiteral("cmdKanriEnd"));
  Settle();
}

void Job::Choose_Instrument_On_First_Port(const QString& model) {
  When_Shown(QStringLiteral("frmDispCon"), [this, model](Form_Dialog&) {
    Choose(QStringLiteral("CobTS"), model);
    auto* port = Find<QComboBox>(QStringLiteral("cboPort"));
    ASSERT_NE(port, nullptr);
    // The first port is picked by its text through Choose, so that the activated signal is sent
    // even though the item may already be current.
    Choose(QStringLiteral("cboPort"), port->itemText(0));
    Type(QStringLiteral("Text2"), QStringLiteral("0"));
    Click(QStringLiteral("cmdOK"));
  });
  Menu(QStringLiteral("mnuJyoukenTS"));
}

// ---- Windows and the pointer -------------------------------------------------

void Job::Activate_Window(const QString& name) {
  QWidget* w = Window(name);
  ASSERT_NE(w, nullptr) << name.toStdString() << " is not shown";
  w->raise();
  w->activateWindow();
  // activateWindow is only a request to the window system. Find_Widget and Press go by the active
  // window, so the step waits up to 10 seconds for the change.
  ASSERT_TRUE(Wait_Until([w] { return QApplication::activeWindow() == w; }, 10000)) << name.toStdString();
  Settle();
}

void Job::Mouse_Move(const QString& name, QPoint at) {
  QWidget* w = Find_Widget(name);
  ASSERT_NE(w, nullptr) << name.toStdString();
  // A move with no button held, at a position counted from the widget's top left corner. It is
  // sent to the widget directly, so the real pointer stays where it is.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  Settle();
}

void Job::Mouse_Click(const QString& name, QPoint at) {
  QWidget* w = Find_Widget(name);
  ASSERT_NE(w, nullptr) << name.toStdString();
  // QTest takes a null point to mean the middle of the widget, so a tap at (0, 0) lands in the
  // centre and not in the corner.
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
  Settle();
  Walk_Shot(QStringLiteral("tap %1 %2,%3").arg(name).arg(at.x()).arg(at.y()));
}

void Job::Tap(const QString& name) {
  QWidget* w = Find_Widget(name);
  ASSERT_NE(w, nullptr) << name.toStdString();
  Mouse_Click(name, w->rect().center());
}

std::optional<QPoint> Job::Plan_Pixel(Double x, Double y) {
  QWidget* plan = Find_Widget(QStringLiteral("PicMain"));
  EXPECT_NE(plan, nullptr);
  if (!plan) return std::nullopt;
  EXPECT_TRUE(plan->isVisible());
  Double row, column;
  // Uses the plan view as it is now, so a pixel worked out before a pan or zoom no longer fits.
  // The row comes first here but second in QPoint: row 119.6 and column 40.4 give the point (40,
  // 120).
  World_To_Pixel(PlanView, x, y, row, column);
  const QPoint at(int(std::lround(column)), int(std::lround(row)));
  EXPECT_TRUE(plan->rect().contains(at)) << "(" << x << ", " << y << ") is off the plan, at pixel " << at.x()
                                         << ", " << at.y();
  // The failed EXPECT above does not stop the function, so the test is repeated to hand back
  // nothing; Tap_Plan then taps nowhere.
  if (!plan->rect().contains(at)) return std::nullopt;
  return at;
}

void Job::Tap_Plan(Double x, Double y) {
  const std::optional<QPoint> at = Plan_Pixel(x, y);
  ASSERT_TRUE(at.has_value());
  Mouse_Click(QStringLiteral("PicMain"), *at);
}

void Job::Place_Sheet_At_Plan_Point(Double x, Double y) {
  const std::optional<QPoint> at = Plan_Pixel(x, y);
  ASSERT_TRUE(at.has_value());
  Place_Sheet_At(*at);
}

bool Job::Wait_Until(const std::function<bool()>& done, int fuse_ms) {
  QElapsedTimer fuse;
  fuse.start();
  // The condition is asked before the first pass and again after each one, ahead of the fuse, so
  // it may be called many times and one that comes true in the last pass still counts.
  while (!done()) {
    if (fuse.elapsed() > fuse_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

void Job::Settle() {
  // Handling one event can post others, so the queue is worked through three times. Timers due
  // later are not waited for; that takes Wait_Until.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

Job::Reader_Result Job::Run_Reader(const QString& program, const QStringList& args, const QByteArray& input) {
  QProcess p;
  p.start(program, args);
  Reader_Result r;
  // A program that cannot be started gives the result as it was initialised, with nothing read
  // into it.
  if (!p.waitForStarted(-1)) return r;
  if (!input.isEmpty()) p.write(input);
  // Closing the channel gives the reader its end of input; one that reads until then would
  // otherwise never finish, and the wait below has no time limit.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  // A reader that crashed has no exit code of its own and is reported as -1.
  r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

// Python puts "-c" in sys.argv[0], so the script finds the first of `args` in sys.argv[1].
Job::Reader_Result Job::Run_Python(const QString& script, const QStringList& args) {
  // The system's Python, where the set-up installs ezdxf (a python3 earlier on
  // the PATH may be another installation without it).
  return Run_Reader(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
}

// ---- Steps added by the installed-program job -------------------------------

void Job::Draw_And_Save_Line_Symbol(const QString& name) {
  Type(QStringLiteral("txtName"), name);
  Click(QStringLiteral("cmdLine309"));
  QWidget* drawing = Find_Widget(QStringLiteral("PicKigou"));
  ASSERT_NE(drawing, nullptr);
  // Both taps are at half the height, which gives a level line from the middle to three quarters
  // of the width: in a drawing of 200 by 100, from (100, 50) to (150, 50).
  const int y = drawing->height() / 2;
  Mouse_Click(QStringLiteral("PicKigou"), QPoint(drawing->width() / 2, y));
  Mouse_Click(QStringLiteral("PicKigou"), QPoint(int(0.75 * drawing->width()), y));
  // Emptied just before saving, so that the boxes a job finds afterwards come from the save alone;
  // boxes_ever goes on counting.
  messages.boxes.clear();
  Click(QStringLiteral("cmdSave309"));
}

void Job::Place_Sheet_At_Plan_Corner() {
  QWidget* plan = Find_Widget(QStringLiteral("PicMain"));
  ASSERT_NE(plan, nullptr);
  // Eight pixels in from the left and bottom edges, so the point is still on the plan: a height of
  // 400 gives (8, 392).
  Place_Sheet_At(QPoint(8, plan->height() - 8));
}

void Job::Place_Sheet_At(const QPoint& at) {
  Click(QStringLiteral("Command1"));
  Activate_Window(QStringLiteral("frmMain"));
  Mouse_Move(QStringLiteral("PicMain"), at);
  Mouse_Click(QStringLiteral("PicMain"), at);
  Mouse_Click(QStringLiteral("PicMain"), at);
  // Brought back to the front, so that the names used in the next steps are looked for in this
  // window before the observation screen.
  Activate_Window(QStringLiteral("frmZu"));
}

// Prefers the copy in the program folder and otherwise names the place in the user's data folder,
// without checking that the file is there. That folder follows the HOME set in SetUp, as
// XDG_DATA_HOME is unset.
QString Job::Written_File(const QString& name) const {
  const QString in_program = Program_Folder() + name;
  if (QFileInfo::exists(in_program)) return in_program;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + name;
}

QString Job::Site_Folder() {
  QString f = GenbaFolder;
  // /a/b becomes /a/b/, while an empty folder stays empty, since a lone slash would mean the root
  // of the disk.
  if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  return f;
}

}  // namespace brolvex::job

namespace brolvex::job {

// Saves a picture of the whole screen after a step and logs the step with the boxes shown since
// the last picture. It does nothing unless the folder is named in the environment and Qt runs on
// xcb, so ordinary runs do not pay for the wait.
void Job::Walk_Shot(const QString& step) {
  static const QString folder = qEnvironmentVariable("BROLVEX_WALK_SHOTS");
  // Counts through all jobs of the process, so the numbers in the picture names follow the order
  // of the steps.
  static int taken = 0;
  if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The window manager maps and frames what the step showed.
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString job = test ? QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') +
                                 QString::fromUtf8(test->name())
                           : QStringLiteral("job");
  const QSize size = screen->size();
  // A job of a table is named "Table/Job/Row": its picture stays in the folder.
  const QString picture = QStringLiteral("%1x%2-%3-%4.png")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(++taken, 4, 10, QLatin1Char('0'))
                              .arg(QString(job).replace(QLatin1Char('/'), QLatin1Char('_')));
  screen->grabWindow(0).save(folder + QLatin1Char('/') + picture);
  QString line = picture + QLatin1Char('\t') + step;
  // A job may have cleared `boxes` since the last picture, so the count is capped at what is left:
  // with 5 boxes ever, 3 already logged and 1 still held, only that one is written. The cap also
  // keeps the start index below from going under zero.
  const std::size_t fresh = std::min(messages.boxes_ever - boxes_walked_, messages.boxes.size());
  for (std::size_t i = messages.boxes.size() - fresh; i < messages.boxes.size(); ++i)
    line += QStringLiteral("\t[") + messages.boxes[i].text.simplified() + QLatin1Char(']');
  boxes_walked_ = messages.boxes_ever;
  QFile log(folder + QStringLiteral("/walk.txt"));
  // Appended, so the steps of all jobs gather in one file, one line each: picture, step and box
  // texts, separated by tabs.
  if (log.open(QIODevice::Append)) log.write(line.toUtf8() + '\n');
}

}  // namespace brolvex::job
