/*
 * Runs the panel from which the operator turns a motorised instrument and starts a search for the
 * prism. The form handles layout and input: searches, lights and absolute turns go to panel_, and
 * turning while a button or arrow key is held goes to jog_, both working on the InstrumentHost.
 * Form_Load silences the host's receive events and timer, sets the controls for the instrument
 * family and only then marks the panel as loaded. Both ways of closing pass through Form_Unload,
 * which refuses while a search is busy, stops a running jog and hands the line back.
 */
#include "instruments/frmSerch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/GeoCom.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/SerialPort.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// The two colours are also state: Jog_Lit finds a running jog by comparing a button's colour with
// JogRunning, so they must stay different.
constexpr Long JogRest = 0xC0FFC0;     // light green
constexpr Long JogRunning = 0xFFC0FF;  // light violet

// The order fixes the direction numbers used throughout: 0 left, 1 right, 2 down, 3 up. The button
// positions in the constructor and the key table in Form_KeyDown follow it.
const char* const JogCaptions[4] = {"←", "→", "↓", "↑"};


QString Jog_Name(int direction) { return QStringLiteral("CmdJog(%1)").arg(direction); }

// An option group Name(0)..Name(count - 1) as one control: its value is the
// index of the chosen option (-1: none); setting an index chooses it.
class Option_Group final : public Screen_Control {
 public:
  // Keeps the form and the group's name, not the buttons, and looks a button up at each use. The
  // form must therefore outlive this object.
  Option_Group(const QWidget* form, QString name, int count) : form_(form), name_(std::move(name)), count_(count) {}
  QString Text() const override { return {}; }
  void Set_Text(const QString&) override {}
  int Value() const override {
    for (int i = 0; i < count_; ++i)
      if (const QRadioButton* o = Option(i); o && o->isChecked()) return i;
    return -1;
  }
  void Set_Value(int value) override {
    // An index outside the group, or one without a button, changes nothing. Ticking one radio
    // button unticks its neighbours, so no other option has to be cleared.
    if (QRadioButton* o = value >= 0 && value < count_ ? Option(value) : nullptr) o->setChecked(true);
  }

 private:
  QRadioButton* Option(int i) const {
    return brolvex::Control<QRadioButton>(form_, QStringLiteral("%1(%2)").arg(name_).arg(i));
  }
  const QWidget* form_;
  QString name_;
  int count_;
};

QScrollBar* Add_Scroll(QWidget* parent, const QString& name, Qt::Orientation o, int left, int top, int width,
                       int height) {
  auto* bar = new QScrollBar(o, parent);
  bar->setObjectName(name);
  Place_Twips(bar, left, top, width, height);
  return bar;
}

// A search or a stop still runs: the panel keeps its page and stays open.
const QString SearchBusyText = QStringLiteral("サーチ中です。終わるまでお待ちください。");

}  // namespace

frmSerch::frmSerch(InstrumentHost& host, QWidget* parent)
    : Form_Dialog(QStringLiteral("frmSerch"), QStringLiteral("振向サーチ"), parent), host_(host) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(Twips_To_Pixels(3960), Twips_To_Pixels(4500));

  // The relative (jog) page and the absolute page share the top of the panel.
  QGroupBox* rel = Add_Frame(this, QStringLiteral("Frame3"), QString(), 0, 0, 3960, 1950);
  Add_Label(rel, QStringLiteral("Label4"), QStringLiteral(" 相　対"), 60, 120, 900, 255);
  // Left and top of each button in twips, in direction order; together they form a cross.
  const int jog_place[4][2] = {{660, 600}, {1980, 600}, {1320, 1080}, {1320, 120}};
  for (int d = 0; d < 4; ++d) {
    QPushButton* b = Add_Button(rel, Jog_Name(d), QString::fromUtf8(JogCaptions[d]), jog_place[d][0],
                                jog_place[d][1], 600, 450);
    brolvex::Set_Back_Color(b, JogRest);
    // Pressed and released are used instead of clicked, because the motor turns for as long as the
    // button is held. Each handler has its own copy of d.
    connect(b, &QPushButton::pressed, this, [this, d] {
      PlayBeep(1);
      Jog_Start(d);
    });
    // The release stops the jog also when the pointer has left the button.
    connect(b, &QPushButton::released, this, [this] {
      Jog_Stop();
      PlayBeep(1);
    });
  }
  QCheckBox* mirror = Add_Check(rel, QStringLiteral("Check3"), QStringLiteral("ミラー側"), 2700, 120, 1200, 300);
  mirror->setChecked(true);
  QCheckBox* track = Add_Check(rel, QStringLiteral("Check5"), QStringLiteral("追尾"), 2700, 450, 1200, 300);
  QCheckBox* rc = Add_Check(rel, QStringLiteral("Check6"), QStringLiteral("RC"), 2700, 780, 1200, 300);
  Add_Label(rel, QStringLiteral("lblSpeed"), QStringLiteral("速度："), 60, 1600, 1100, 255);
  QScrollBar* speed = Add_Scroll(rel, QStringLiteral("HScroll2"), Qt::Horizontal, 1200, 1580, 2640, 255);

  QGroupBox* abs = Add_Frame(this, QStringLiteral("Frame2"), QString(), 0, 0, 3960, 1950);
  // The two pages lie on the same rectangle, so one of them has to be hidden at any time;
  // Show_Absolute_Page keeps to this later.
  abs->setVisible(false);
  Add_Label(abs, QStringLiteral("Label3"), QStringLiteral(" 絶　対"), 60, 120, 900, 255);
  Add_Label(abs, QStringLiteral("Label1"), QStringLiteral("水平角："), 60, 500, 900, 255);
  Add_Label(abs, QStringLiteral("LblH"), QStringLiteral("180.0000"), 1000, 500, 1100, 255);
  QScrollBar* hbar = Add_Scroll(abs, QStringLiteral("HScroll1"), Qt::Horizontal, 60, 840, 3000, 255);
  Add_Label(abs, QStringLiteral("Label2"), QStringLiteral("鉛直角："), 60, 1260, 900, 255);
  Add_Label(abs, QStringLiteral("LblV"), QStringLiteral("90.0000"), 1000, 1260, 1100, 255);
  QScrollBar* vbar = Add_Scroll(abs, QStringLiteral("VScroll1"), Qt::Vertical, 3360, 300, 255, 1560);

  QGroupBox* f7 = Add_Frame(this, QStringLiteral("Frame7"), QStringLiteral("サーチ範囲"), 0, 1980, 1950, 900);
  Add_Label(f7, QStringLiteral("Label9"), QStringLiteral("水平　："), 60, 300, 900, 255);
  QLineEdit* h = Add_Text(f7, QStringLiteral("txtsuihei"), 4, 1000, 270, 850, 300);
  Add_Label(f7, QStringLiteral("Label10"), QStringLiteral("鉛直　："), 60, 600, 900, 255);
  QLineEdit* v = Add_Text(f7, QStringLiteral("verti"), 4, 1000, 570, 850, 300);
  QGroupBox* f4 = Add_Frame(this, QStringLiteral("Frame4"), QStringLiteral("モード"), 2010, 1980, 1950, 900);
  QRadioButton* auto_track = Add_Option(f4, QStringLiteral("Option1(0)"), QStringLiteral("自動追尾"), 120, 270, 1700, 280);
  Add_Option(f4, QStringLiteral("Option1(1)"), QStringLiteral("自動視準"), 120, 570, 1700, 280)->setChecked(true);

  QGroupBox* egl = Add_Frame(this, QStringLiteral("EGL"), QStringLiteral("EGL"), 0, 2910, 1950, 900);
  QCheckBox* lp4 = Add_Check(egl, QStringLiteral("Check4"), QStringLiteral("LP"), 120, 270, 1600, 280);
  QCheckBox* gl = Add_Check(egl, QStringLiteral("Check1"), QStringLiteral("GL"), 120, 570, 1600, 280);
  QGroupBox* f1 = Add_Frame(this, QStringLiteral("Frame1"), QStringLiteral("LP"), 2010, 2910, 1950, 900);
  f1->setVisible(false);
  QCheckBox* lp2 = Add_Check(f1, QStringLiteral("Check2"), QStringLiteral("ON"), 120, 270, 1600, 280);
  QGroupBox* f5 = Add_Frame(this, QStringLiteral("Frame5"), QStringLiteral("ガイドライト、レーザ"), 0, 2910, 3960, 900);
  f5->setVisible(false);
  const char* const guide[3] = {"PG", "LP", "OFF"};
  for (int i = 0; i < 3; ++i) {
    QRadioButton* o = Add_Option(f5, QStringLiteral("Option2(%1)").arg(i), QString::fromLatin1(guide[i]),
                                 120 + 1200 * i, 360, 1100, 280);
    if (i == 0) o->setChecked(true);
    // clicked comes from the operator alone, not from setChecked, so ticking an option in code
    // sends nothing to the instrument. The light and laser boxes below rely on the same.
    connect(o, &QRadioButton::clicked, this, [this] { panel_.Apply_Srx_Guide_Light(host_); });
  }

  QPushButton* search = Add_Button(this, QStringLiteral("CmdSerch"), QStringLiteral("サーチ"), 0, 3900, 1260, 540);
  QPushButton* stop = Add_Button(this, QStringLiteral("CmdStop"), QStringLiteral("ＳＴＯＰ"), 1350, 3900, 1260, 540);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("終了"), 2700, 3900, 1260, 540);

  connect(search, &QPushButton::clicked, this, [this] {
    // The panel searches with its own copies of the range texts and the mode, so they must be
    // refreshed before Search.
    Sync_Search_Boxes();
    panel_.Search(host_);
  });
  connect(stop, &QPushButton::clicked, this, [this] { panel_.Stop(host_); });
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // toggled, unlike clicked, also follows changes made in code, so the panel's copy keeps up when
  // the layout ticks an option.
  connect(auto_track, &QRadioButton::toggled, this, [this](bool on) { panel_.auto_track_option = on; });
  connect(gl, &QCheckBox::clicked, this, [this] { panel_.Apply_Guide_Light(host_); });
  connect(lp2, &QCheckBox::clicked, this, [this] { panel_.Apply_Laser_Pointer(host_); });
  connect(lp4, &QCheckBox::clicked, this, [this] { panel_.Apply_GeoCom_Laser_Pointer(host_); });
  connect(track, &QCheckBox::clicked, this, [this] { Check5_Click(); });
  connect(rc, &QCheckBox::clicked, this, [this] { Check6_Click(); });
  On_Click(Named("Label4"), [this] { Label4_Click(); });
  On_Click(Named("Label3"), [this] { Label3_Click(); });

  // Scroll: the thumb being dragged; Change: the final value.
  int axis = 0;
  // axis is captured by value: 0 for the horizontal bar, 1 for the vertical one.
  for (QScrollBar* bar : {hbar, vbar}) {
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, axis] {
      // Steps during a drag are passed on as provisional (false); a change by arrow, page or code
      // is final at once (true).
      if (bar->isSliderDown()) panel_.Scroll_Changed(host_, axis, false);
      else panel_.Scroll_Changed(host_, axis, true);
    });
    connect(bar, &QScrollBar::sliderPressed, this, [this, bar, axis] { scroll_press_value_[axis] = bar->value(); });
    // Letting go of the thumb changes no value, so the final call has to come from here. Dragging
    // from 180 to 200 gives provisional calls on the way and one final call at 200; a thumb put
    // back where it was pressed gives no final call.
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, axis] {
      if (bar->value() != scroll_press_value_[axis]) panel_.Scroll_Changed(host_, axis, true);
    });
    ++axis;
  }
  // Works like the angle bars: a drag only updates the caption until the thumb is released.
  connect(speed, &QScrollBar::valueChanged, this, [this, speed] { HScroll2_Change(!speed->isSliderDown()); });
  connect(speed, &QScrollBar::sliderReleased, this, [this] { HScroll2_Change(true); });

  Install_Key_Filter(h, KeyNumber, [v] {
    if (v->isVisible()) v->setFocus();
  });
  Install_Key_Filter(v, KeyDigits);

  // The three Option2 buttons are presented as one control, since Control() is asked for the group
  // by its bare name.
  option2_ = std::make_unique<Option_Group>(this, QStringLiteral("Option2"), 3);
  // The panel reaches the controls through this pointer, so it is set before anything calls the
  // panel.
  panel_.form = this;

  // The form sees every key before its controls (installed after the
  // fields' own filters, so it runs first).
  installEventFilter(this);
  // findChildren sees only the widgets that exist now. A control created after this line would
  // keep its keys from the form.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmSerch::~frmSerch() {
  // Clears the registration only if it is still this panel's, so that another panel shown since is
  // not dropped. Without this, the global pointer could outlive the form.
  if (Shown_Search_Panel() == &panel_) Set_Shown_Search_Panel(nullptr);
}

void frmSerch::showEvent(QShowEvent* event) {
  // Registered before the base class handles the event, and withdrawn in hideEvent, so a hidden
  // form is not taken for the shown panel.
  Set_Shown_Search_Panel(&panel_);
  QDialog::showEvent(event);
}

void frmSerch::hideEvent(QHideEvent* event) {
  if (Shown_Search_Panel() == &panel_) Set_Shown_Search_Panel(nullptr);
  QDialog::hideEvent(event);
}

// The qualified name is needed: the member function Control hides the free template of the same
// name inside this class.
QWidget* frmSerch::Named(const char* name) const { return brolvex::Control<QWidget>(this, QLatin1String(name)); }

void frmSerch::Show(const char* name, bool on) { Named(name)->setVisible(on); }

// Changes the height only; the control keeps its left edge within its frame.
void frmSerch::Move_Top(const char* name, int top_twips) {
  QWidget* w = Named(name);
  w->move(w->x(), Twips_To_Pixels(top_twips));
}

// Lets the panel reach controls by name without knowing the widgets. Option2 is answered by the
// group object, whatever the case of the letters, and every other name by controls_.
Screen_Control& frmSerch::Control(QStringView name) {
  if (name.compare(u"Option2", Qt::CaseInsensitive) == 0) return *option2_;
  return controls_.Get(name);
}

void frmSerch::Resend_Laser_Pointer() { panel_.Send_Laser_Pointer_Again(host_); }

void frmSerch::Form_Load() {
  // Top right corner of the window it is opened over (the observation screen
  // or the set-observation dialog), below the screen's function keys where
  // they lie there, so that it leaves every key in sight; with no window,
  // the screen's top right corner.
  if (const QWidget* over = QApplication::activeWindow(); over && over != this)
    Keep_Top_Right_Of(this, over, over->findChild<QWidget*>(QStringLiteral("Frame10")));
  else if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().width() - width(), 0);
  // Both flags stay 0 while the code sets the controls, so that these changes can be told from the
  // operator's. HScroll2_Change, for one, moves the focus only once PanelLoaded is -1.
  panel_.PanelLoaded = 0;
  panel_.TurnOnScroll = 0;
  auto* hbar = brolvex::Control<QScrollBar>(this, QStringLiteral("HScroll1"));
  auto* vbar = brolvex::Control<QScrollBar>(this, QStringLiteral("VScroll1"));
  // The range has to come before the value: a new scroll bar ends at 99 and would cut 180 down to
  // that.
  hbar->setRange(0, 360);
  hbar->setValue(180);
  vbar->setRange(0, 180);
  vbar->setValue(90);
  // Receive events are off while the panel is open, so replies to its commands are not taken by
  // the host's handler. Form_Unload brings them back for Topcon models.
  host_.Comm().Set_RThreshold(0);
  host_.Timer1().Set_Enabled(false);
  Show("Check5", false);
  Show("Check6", false);
  // Shows or hides controls according to the family, so it must follow the hiding of Check5 and
  // Check6 above.
  Layout_For_Family();
  panel_.aim.AimLineDrawn = 0;
  panel_.Init_Panel_Instrument(host_, Motor_Is(Ts_Motor::Tps1100) ? 1 : 0);
  // Set last, after the start-up of the panel has put its values into the bars; from here on a
  // scroll counts as the operator's.
  panel_.TurnOnScroll = -1;
  panel_.PanelLoaded = -1;
}

// Starts from the constructor's layout and changes what the family needs. The speed bar is set
// first, by jog family; the frames and boxes follow by model, and an instrument that fits no
// branch keeps the layout as built.
void frmSerch::Layout_For_Family() {
  auto* speed = brolvex::Control<QScrollBar>(this, QStringLiteral("HScroll2"));
  auto* h = brolvex::Control<QLineEdit>(this, QStringLiteral("txtsuihei"));
  auto* v = brolvex::Control<QLineEdit>(this, QStringLiteral("verti"));
  auto* egl = brolvex::Control<QGroupBox>(this, QStringLiteral("EGL"));
  auto check = [this](const char* n) { return brolvex::Control<QCheckBox>(this, QLatin1String(n)); };
  const Jog_Family family = Current_Jog_Family();
  if (family != Jog_Family::None) {
    const Jog_Speed_Bar bar = Jog_Speed_Bar_Of(family, TurnSpeed);
    // Limits first, then the value, which the bar would otherwise cut to its old limits.
    speed->setRange(bar.min, bar.max);
    speed->setPageStep(bar.large_change);
    speed->setValue(bar.value);
  } else {
    // No jog: the bar holds the kept speed, so closing leaves it as it was.
    speed->setRange(0, 255);
    speed->setValue(TurnSpeed);
  }
  // Called by hand because the bar sends no signal when its value happens to stay the same, and
  // the caption would then lack the number.
  HScroll2_Change(true);
  auto ranges_and_mode = [&] {
    h->setText(QString::number(SearchRangeHDeg));
    v->setText(QString::number(SearchRangeVDeg));
    // Stakeout work starts from its own stored mode and every other kind of work from the radial
    // one.
    const Byte mode = Current_Work_Mode().Has(Mode_Trait::Stakeout) ? TrackModeStakeout : TrackModeRadial;
    // Two buttons stand for three stored values: 0 ticks automatic tracking, while 1 and 2 both
    // tick automatic aiming.
    brolvex::Control<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(mode != 0 ? 1 : 0))->setChecked(true);
  };
  if (Is_Topcon_Model()) {
    egl->setTitle(QStringLiteral("PG"));
    check("Check1")->setText(QStringLiteral("ON"));
    Move_Top("Check1", 270);
    Show("Check4", false);
    Show("Frame4", false);
    Show("Frame1", true);
    brolvex::Control<QGroupBox>(this, QStringLiteral("Frame7"))->setTitle(QStringLiteral("設定値"));
    brolvex::Control<QLabel>(this, QStringLiteral("Label9"))->setText(QStringLiteral("ﾌﾟﾘｽﾞﾑ定数"));
    // On Topcon models the two range boxes hold other things: this one the prism constant, the one
    // below the turn wait. It starts empty, and Form_Unload writes no constant unless one has been
    // typed.
    h->clear();
    brolvex::Control<QLabel>(this, QStringLiteral("Label10"))->setText(QStringLiteral("待ち時間"));
    v->setText(QString::number(TurnWaitSeconds));
    Show("Check5", true);
    Set_Check_Value(check("Check5"), SearchTrackOn);
  } else if (Motor_Is(Ts_Motor::Srx)) {
    h->setText(QString::number(SearchRangeHDeg));
    v->setText(QString::number(SearchRangeVDeg));
    // With the tracking option hidden, the aiming option ticked in the constructor stays chosen,
    // so auto_track_option ends up false for this family.
    Show("Option1(0)", false);
    Show("Frame4", false);
    Show("Frame1", false);
    Show("EGL", false);
    Show("Frame5", true);
    Show("Check5", true);
    Show("Check6", true);
    Set_Check_Value(check("Check5"), SearchTrackOn);
    Set_Check_Value(check("Check6"), SearchRcOn);
  } else if (Motor_Is(Ts_Motor::Tps1200)) {
    ranges_and_mode();
    // This model opens on the absolute page, and its label Label3 stays visible as the way to the
    // jog page.
    Show_Absolute_Page(true);
    Show("Label3", true);
    Show("EGL", true);
    egl->setTitle(QString());
    Show("Check4", true);
    Show("Frame5", false);
    Show("Check5", false);
    Show("Check6", false);
  } else if (Motor_Is(Ts_Motor::Tps1100)) {
    ranges_and_mode();
    Show_Absolute_Page(true);
    Show("Label3", false);  // no jog for this model
    egl->setTitle(QStringLiteral("EGL"));
    Show("Check4", false);
    Move_Top("Check1", 270);
  }
  // toggled reports changes only, so the state the options start with is copied once here.
  panel_.auto_track_option = brolvex::Control<QRadioButton>(this, QStringLiteral("Option1(0)"))->isChecked();
}

// Shows exactly one of the two pages and sets both at the left edge, keeping their heights.
void frmSerch::Show_Absolute_Page(bool absolute) {
  QWidget* abs = Named("Frame2");
  QWidget* rel = Named("Frame3");
  abs->move(0, abs->y());
  rel->move(0, rel->y());
  abs->setVisible(absolute);
  rel->setVisible(!absolute);
}

void frmSerch::Label4_Click() {
  // Refused during a search, because the page change below starts the panel's instrument work
  // anew.
  if (panel_.PanelBusy == 1) {
    Tell_Refusal(SearchBusyText);
    return;
  }
  Show_Absolute_Page(true);
  panel_.aim.AimLineDrawn = 0;  // a line on the plan is forgotten, not erased
  // Off while Init_Panel_Instrument runs and back on afterwards, so that a bar it moves is not
  // taken for a turn asked for by the operator.
  panel_.TurnOnScroll = 0;
  panel_.Init_Panel_Instrument(host_, 1);
  panel_.TurnOnScroll = -1;
}

void frmSerch::Label3_Click() { Show_Absolute_Page(false); }

void frmSerch::Set_Jog_Colour(int direction, bool running) {
  // -1 stands for no jog, and callers pass ActiveJogIndex() on without testing it; such a value is
  // ignored here.
  if (direction < 0 || direction > 3) return;
  brolvex::Set_Back_Color(Named(Jog_Name(direction).toLatin1().constData()), running ? JogRunning : JogRest);
}

// Reads the state from the button colours and not from jog_, so it tells what the operator sees.
bool frmSerch::Jog_Lit() const {
  for (int d = 0; d < 4; ++d)
    if (Back_Color(brolvex::Control<QWidget>(this, Jog_Name(d))) == JogRunning) return true;
  return false;
}

void frmSerch::Jog_Start(int direction) {
  // Events can arrive while a start is still going out; a second start in that time is dropped.
  if (Current_Jog_Family() == Jog_Family::None || jog_.Starting()) return;
  const int previous = jog_.ActiveJogIndex();
  // A change of direction puts the old button back to its resting colour first. Starting the same
  // direction again leaves it lit, as happens when the speed changes during a jog.
  if (previous != direction) Set_Jog_Colour(previous, false);
  Set_Jog_Colour(direction, true);
  // Taken from the bar as it stands, not from TurnSpeed, which keeps the old speed until the panel
  // is closed with OK.
  const int speed = brolvex::Control<QScrollBar>(this, QStringLiteral("HScroll2"))->value();
  jog_.Start(host_, direction, speed, Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check3"))) == 1);
  // A release that came while the start was going out has stopped it.
  if (jog_.ActiveJogIndex() == -1) Set_Jog_Colour(direction, false);
}

void frmSerch::Jog_Stop() {
  if (Current_Jog_Family() == Jog_Family::None) return;
  // During a start the colour is left alone: Jog_Start resets it once the start has returned and
  // the held stop has taken effect.
  if (jog_.Starting()) {
    jog_.Stop(host_);  // held until the start has gone out
    return;
  }
  // The index is read before the stop, since afterwards it no longer tells which button has to
  // lose its colour.
  const int running = jog_.ActiveJogIndex();
  jog_.Stop(host_);
  Set_Jog_Colour(running, false);
}

// Starts a jog for an arrow key; true means the key is used up and must not reach the focused
// control.
bool frmSerch::Form_KeyDown(int key) {
  int direction = -1;
  switch (key) {
    case Qt::Key_Left: direction = 0; break;
    case Qt::Key_Up: direction = 3; break;
    case Qt::Key_Right: direction = 1; break;
    case Qt::Key_Down: direction = 2; break;
    default: return false;
  }
  // While one arrow is held, a second arrow ends here as well, so the direction does not change
  // until the first jog is over.
  if (ArrowKeyHeld == -1) return false;  // key repeat
  PlayBeep(1);
  // Without a jog family the key is still used up, but not marked as held, so its release has
  // nothing to stop.
  if (Current_Jog_Family() != Jog_Family::None) {
    Jog_Start(direction);
    ArrowKeyHeld = -1;
  }
  return true;
}

bool frmSerch::Form_KeyUp() {
  // The key itself is not examined: while an arrow is held, the release of any key ends the jog.
  if (ArrowKeyHeld != -1) return false;
  ArrowKeyHeld = 0;
  Jog_Stop();
  PlayBeep(1);
  return true;
}

bool frmSerch::eventFilter(QObject* watched, QEvent* event) {
  // The speed bar never receives a key. Otherwise an arrow, or its repeat, would change the speed
  // as well as turn the instrument.
  const bool swallow_all = watched == Named("HScroll2");
  // Every mouse button drives a jog button; the push button itself follows
  // only the left one, so the others are taken here, press and release.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(event);
    // The button test stands in the loop condition, so a left click skips the loop and reaches the
    // push button, whose own signals drive the jog.
    for (int d = 0; d < 4 && m->button() != Qt::LeftButton; ++d) {
      if (watched != Named(Jog_Name(d).toLatin1().constData())) continue;
      if (event->type() == QEvent::MouseButtonPress) {
        PlayBeep(1);
        Jog_Start(d);
      } else {
        Jog_Stop();
        PlayBeep(1);
      }
      // Used up here, so the push button does not handle the same press or release again.
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (Form_KeyDown(k->key())) return true;
    return swallow_all;
  }
  if (event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    // The repeat of a held key sends releases too; only the real one stops.
    if (k->isAutoRepeat()) return ArrowKeyHeld == -1 || swallow_all;
    if (Form_KeyUp()) return true;
    return swallow_all;
  }
  return Form_Dialog::eventFilter(watched, event);
}

// Keeps the caption in step with the thumb and acts on the instrument only for a committed value,
// so a drag does not send a new start at every step.
void frmSerch::HScroll2_Change(bool committed) {
  const int value = brolvex::Control<QScrollBar>(this, QStringLiteral("HScroll2"))->value();
  brolvex::Control<QLabel>(this, QStringLiteral("lblSpeed"))->setText(QStringLiteral("速度： ") + QString::number(value));
  if (!committed) return;
  // A jog under way is started again in its own direction, which makes it take the new speed; with
  // no jog the index is -1 and nothing is sent.
  const int running = jog_.ActiveJogIndex();
  if (running >= 0 && running <= 3) {
    PlayBeep(1);
    Jog_Start(running);
  }
  if (Is_Topcon_Model() && panel_.PanelLoaded == -1) Named("txtsuihei")->setFocus();
}

void frmSerch::Check5_Click() {
  // The setting is stored first, since it is what the calls below send. An instrument of neither
  // kind just keeps the flag.
  SearchTrackOn = Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check5")));
  if (Motor_Is(Ts_Motor::Topcon_Tracking)) panel_.Apply_Topcon_Tracking(host_, SearchTrackOn);
  else if (Motor_Is(Ts_Motor::Srx)) panel_.Apply_Srx_Tracking(host_, SearchTrackOn, SearchRcOn);
}

void frmSerch::Check6_Click() {
  SearchRcOn = Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check6")));
  // Tracking and RC go out together, so a change of either one sends both current values.
  panel_.Apply_Srx_Tracking(host_, SearchTrackOn, SearchRcOn);
}

// The panel works on copies of these boxes, not on the widgets, so text typed since the last call
// is unknown to it until this runs.
void frmSerch::Sync_Search_Boxes() {
  panel_.range_h = controls_.Get(u"txtsuihei").Text();
  panel_.range_v = controls_.Get(u"verti").Text();
  panel_.auto_track_option = brolvex::Control<QRadioButton>(this, QStringLiteral("Option1(0)"))->isChecked();
}

// Does the closing work for both ways out; false means that the form has to stay open. The busy
// test comes first, so a refused closing has changed nothing here.
bool frmSerch::Form_Unload() {
  if (panel_.PanelBusy == 1) {
    Tell_Refusal(SearchBusyText);
    return false;
  }
  // A jog still running as the panel goes (the close box or Esc while an
  // arrow key is held) is stopped first: the motor must not keep turning.
  if (jog_.ActiveJogIndex() >= 0 || jog_.Starting()) {
    // The held mark is cleared too, so the key's release, which may come after the panel has
    // closed, is not waited for.
    ArrowKeyHeld = 0;
    Jog_Stop();
  }
  // For these models the boxes hold the turn wait and the prism constant, so they are stored here
  // and not as search ranges.
  if (Is_Topcon_Model()) {
    // A wait the setting cannot hold is refused with its message; the old value stays.
    if (const auto wait = Turn_Wait_To_Store(controls_.Get(u"verti").Text())) TurnWaitSeconds = *wait;
    // With no constant to write, receive events come back on as the command
    // would have left them.
    if (const auto constant = Typed_Prism_Constant(controls_.Get(u"txtsuihei").Text()))
      Set_Topcon_Prism_Constant(host_, *constant);
    else
      host_.Comm().Set_RThreshold(1);
  }
  // The host's large label gets its measuring caption back and is hidden, whatever a search left
  // in it.
  host_.LblMax().Set_Text(QStringLiteral("　測　定　中"));
  host_.LblMax().Set_Visible(false);
  // A stop request left from this panel must not carry over to the next search.
  SearchStopRequest = 0;
  if (Is_Topcon_Model() || Motor_Is(Ts_Motor::Srx)) {
    // The screen's mirror box follows the panel's.
    host_.ChkMirror().Set_Value(Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check3"))));
  }
  return true;
}

void frmSerch::cmdOK_Click() {
  // Tested here as well as in Form_Unload, because the speed is stored in between: a refused OK
  // must not change TurnSpeed.
  if (panel_.PanelBusy == 1) {
    Tell_Refusal(SearchBusyText);
    return;
  }
  // Only OK keeps the speed; closing by Esc or the close box leaves the stored one.
  TurnSpeed = Turn_Speed_To_Store(brolvex::Control<QScrollBar>(this, QStringLiteral("HScroll2"))->value());
  if (Form_Unload()) QDialog::accept();
}

// QDialog brings both Esc and the close box here, so neither can skip Form_Unload. When that
// refuses, the base reject is not called and the panel stays open.
void frmSerch::reject() {
  if (Form_Unload()) QDialog::reject();
}

void Show_frmSerch(InstrumentHost& host) {
  // The form lives for this one call, and its destructor withdraws the panel if it is still
  // registered.
  frmSerch form(host);
  Run_Modal(form);
}

}  // namespace brolvex
