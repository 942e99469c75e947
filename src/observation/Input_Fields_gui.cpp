// frmMain: the events of the nine boxes of the input panel (what each box
// does with a key, a click, a double click, the focus and a change of its
// text in the work mode, by the rules of Field_Events), the Enter of the
// keypad, and the wiring of the panel's controls to their handlers.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

#include "core/Forms_gui.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "observation/Field_Events.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"

namespace brolvex {

// The intersection kind is asked for only in the intersection mode; in the other modes the rules
// see 0.
Field_Context frmMain::Field_Rules_Context() const {
  Field_Context c;
  c.mode = WorkMode;
  c.sub_mode = widget::Text(W("CobTSSet"));
  c.intersection_kind = WorkMode == ModeIntersection ? Get_Intersection_Kind() : 0;
  c.manual_calc_distance = ManualCalcDistance;
  return c;
}

// Setting key to 0 swallows it. The order of the checks matters: swallow_all and enter_ignored
// return before ObsValueSource is touched. An accepted Enter runs Process_Field_Enter for the
// field's code and then moves the focus.
void frmMain::Field_KeyPress(Obs_Box box, int& key) {
  const Field_Context c = Field_Rules_Context();
  const Key_Rule rule = Key_Rule_Of(box, c);
  // An angle typed in the measurement between boundary points discards both
  // measured slope distances.
  if (box == Obs_Box::Verti && WorkMode == ModeBoundary) {
    // This comes before the rules are applied, so even a key that is swallowed below, or Enter
    // itself, clears both distances.
    ObsSlopeDist = 0;
    Obs2SlopeDist = 0;
  }
  if (rule.swallow_all) {
    key = 0;
    return;
  }
  if (rule.enter_ignored) {
    if (key == KeyEnter) key = 0;
    return;
  }
  // Enter marks the value as well as typed keys do, and so does a key that the filter below then
  // drops.
  if (In(Integer(box), {Integer(Obs_Box::Suihei), Integer(Obs_Box::Verti), Integer(Obs_Box::Kyori)}))
    ObsValueSource = 2;
  if (key != KeyEnter) {
    if (rule.swallow_but_enter) key = 0;
    else if (rule.key_class != 0) Filter_KeyPress(rule.key_class, key);
    return;
  }
  key = 0;
  const Integer code = rule.enter_code;
  if (box == Obs_Box::Kyori) {
    if (WorkMode == ModeRadial && RadialDisplay == 0) {
      // With a horizontal distance already held, the typed one is refused: a message, an empty box
      // and a slope distance of 0. Otherwise the text of the box becomes the slope distance.
      if (RadialHorizDist != 0) {
        Show_Message(QStringLiteral("距離を手入力する場合は、観測条件にて\r\n水平距離を表示のチェックを外してください。"));
        Caption_Of("txtKyori", QString());
        ObsSlopeDist = 0;
      } else {
        DistReadings[1] = 0;
        ObsSlopeDist = Parse_Double(widget::Text(W("txtKyori")));
      }
      // Both outcomes, the refused one too, go on with the fixed code 5, the code of the distance
      // box (box index 4 plus 1); rule.enter_code is not used on this path.
      Process_Field_Enter(5);
      Focus_Next_Field(5);
      return;
    }
    // Outside the radial case only the stored reading is cleared here; ObsSlopeDist keeps its
    // value until the field code runs.
    DistReadings[1] = 0;
  }
  Process_Field_Enter(code);
  Focus_Next_Field(code);
}

// Points the keypad at the box and opens the pad that suits it. Field_Click and Field_GotFocus
// come through here too, so an excluded box is refused whichever way the pad was asked for. The
// target is set before the pad is shown because the pad's keys go to KeypadTarget and its Enter to
// KeypadField.
void frmMain::Field_DblClick(Obs_Box box) {
  const Field_Context c = Field_Rules_Context();
  if (Keypad_Excluded(box, c)) return;
  KeypadTarget = W(Obs_Box_Name(box));
  KeypadField = Obs_Box_Keypad_Code(box);
  brolvex::Show_Keypad(this, Keypad_Numeric(box, c) ? 1 : 0);
}

void frmMain::Field_Click(Obs_Box box) {
  // In this mode a click on the backsight box ends here, so an open List1 and PickListTarget stay
  // as they are and no keypad opens.
  if (box == Obs_Box::Bs && WorkMode == ModeRenameDelete) return;
  if (box == Obs_Box::Kikai || box == Obs_Box::Bs) {
    if (QWidget* list1 = W("List1"); list1->isVisible()) list1->hide();
    PickListTarget = 0;
  }
  if (Click_Opens_Keypad(box, Field_Rules_Context())) Field_DblClick(box);
}

// An open keypad follows the focus: the double-click path gives it the new box and swaps the
// numeric and text pads if the box needs the other one. When the rules say the focus does nothing,
// the pad keeps its former box.
void frmMain::Field_GotFocus(Obs_Box box) {
  const Field_Context c = Field_Rules_Context();
  if (Focus_Does_Nothing(box, c)) return;
  PickTargetField = Focus_Pick_Target(box, c, PickTargetField);
  if (KeypadShown != 0) Field_DblClick(box);
}

// New text in the instrument or backsight box makes the finished backsight out of date, except in
// the field book mode.
void frmMain::Field_Change(Obs_Box box) {
  if (box != Obs_Box::Kikai && box != Obs_Box::Bs) return;
  if (WorkMode != ModeFieldBook) BacksightDone = 0;
}

// Field codes count from 1 and boxes from 0: code 5 gives box 4, Kyori. A code outside 1 to 9 is
// ignored.
void frmMain::Field_Got_Focus(Integer code) {
  if (code >= 1 && code <= ObsBoxCount) Field_GotFocus(Obs_Box(code - 1));
}

// ---- The keypad's Enter and the keypad by field code -----------------------------------

namespace {

// The box of a keypad code and the form it is on (nullptr: no such box).
QWidget* Keypad_Box(frmMain& s, int code) {
  // Indexed directly by the code; entry 0 only fills the place, as the codes start at 1.
  static const char* const own[] = {nullptr,     "TextBL1",   "TextBL2",    "txtBs",       "txtdh",
                                    "txtFH",     "txtIH",     "txtKikai",   "txtKyori",    "txtSuihei",
                                    "txtTen",    "txtVerti",  "txtLvBM",    "txtLvBs",     "TxtLVFs"};
  if (code >= 1 && code <= 14) return s.Find_Control(QString::fromLatin1(own[code]));
  auto on_form = [](const char* form, const char* box) {
    return Satellite_Control(QString::fromLatin1(form), QString::fromLatin1(box));
  };
  switch (code) {
    case 23: return on_form("frmLine", "txtCadKikai");
    case 24: return on_form("frmLine", "txtCadBs");
    case 25: return on_form("frmLine", "txtCadSuihei");
    case 26: return s.Find_Control(QStringLiteral("txtBLxy"));
    case 27: return on_form("frmGPS", "txtGpsname");
    case 28: return on_form("frmGPS", "txtGpsAnt");
    default: break;
  }
  static const char* const division[] = {"txtBKakuti", "txtBTen1",    "txtBTen2",  "txtBKyoukai", "txtBMenseki",
                                         "txtBKyuten1", "txtBKyuten2", "txtBYouti", "txtBZanti",   "TxtCadKyori",
                                         "txtMSize",   "ctlText"};
  // Code 29 takes entry 0 and code 40 entry 11, so a name added to the table needs the upper limit
  // raised with it.
  if (code >= 29 && code <= 40) return s.Find_Control(QString::fromLatin1(division[code - 29]));
  return nullptr;
}

}  // namespace

// The keypads call this by its name as text, so a rename must be made there as well. The box is
// found from KeypadField, not from KeypadTarget. One of the nine panel boxes gets its Enter
// straight through Field_KeyPress, without a key event.
void frmMain::SetEnter() {
  QWidget* box = Keypad_Box(*this, KeypadField);
  if (!box) return;
  for (int b = 0; b < ObsBoxCount; ++b)
    if (box == W(Obs_Box_Name(Obs_Box(b)))) {
      int key = KeyEnter;
      Field_KeyPress(Obs_Box(b), key);
      return;
    }
  // Any other box: its own key handler takes the Enter key.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // sendEvent returns only after the event has been handled, which is why an event on the stack
  // will do.
  QApplication::sendEvent(box, &enter);
}

// Opens a pad for a field code without the exclusion rules of Field_DblClick. A code with no box
// leaves KeypadTarget null, and the pad's keys then do nothing.
void frmMain::Show_Keypad(int field_code, int keypad_flag) {
  KeypadField = Byte(field_code);
  KeypadTarget = Keypad_Box(*this, field_code);
  brolvex::Show_Keypad(this, keypad_flag);
}

// Zero hides both pads, which also resets KeypadShown; another value is only recorded and opens no
// pad.
void frmMain::Set_Keypad_Shown(Byte shown) {
  if (shown == 0) Hide_Keypads(this);
  else KeypadShown = shown;
}

// ---- Wiring ----------------------------------------------------------------------------

void frmMain::Wire_Panel_Controls() {
  for (int b = 0; b < ObsBoxCount; ++b) {
    // Each handler captures its own copy of box, since the loop variable has moved on by the time
    // an event arrives.
    const Obs_Box box = Obs_Box(b);
    Text_Box_Handlers h;
    h.key_press = [this, box](int& key) { Field_KeyPress(box, key); };
    h.click = [this, box] { Field_Click(box); };
    h.dbl_click = [this, box] { Field_DblClick(box); };
    h.got_focus = [this, box] { Field_GotFocus(box); };
    h.change = [this, box] { Field_Change(box); };
    Install_Text_Box_Events(W(Obs_Box_Name(box)), std::move(h));
  }
  // The pads share these three drag variables with the floating buttons below, which works because
  // one drag runs at a time.
  Wire_Keypads(this, {&FloatDragState, &FloatPressX, &FloatPressY});

  connect(grid1_, &Flex_Grid::Mouse_Up, this, [this](int, int, int, int) { Grid1_MouseUp(); });
  connect(grid1_, &Flex_Grid::LeaveCell, this, [this] { Grid1_LeaveCell(); });
  // The check box raises its click when its value changes, by a tap or by the program.
  connect(Ctl<QCheckBox>("ChkKakuti"), &QCheckBox::toggled, this, [this](bool) { chkKakuti_Click(); });

  for (const char* label : {"Label1", "Label2", "Label4", "Label7", "Label8", "Label9", "LblYajiUP", "LblYajiDoun"}) {
    Mouse_Handlers h;
    // Capturing the bare pointer is sound because the labels are string literals, which live as
    // long as the program.
    h.click = [this, label] { Label_Click(label); };
    Install_Mouse_Events(W(label), std::move(h));
  }
  {
    Mouse_Handlers h;
    h.down = [this](int, int, int, int) { Label5_MouseDown(); };
    Install_Mouse_Events(W("Label5"), std::move(h));
  }
  auto* list1 = Ctl<QListWidget>("List1");
  connect(list1, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { List1_Click(); });
  auto* list2 = Ctl<QListWidget>("List2");
  connect(list2, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { List2_Click(); });
  connect(list2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List2_Click(); });

  for (const char* control : {"LSokutei", "LTouroku", "LLine", "LblXY"}) {
    QWidget* w = W(control);
    // A completed drag only moves the control; it does not also click it.
    auto dragged = std::make_shared<bool>(false);
    // The handlers of one control share the dragged flag through the shared pointer, which keeps
    // it alive after the loop. A press clears it, a completed drag sets it and the click reads it,
    // so the release has to be handled before the click.
    Mouse_Handlers h;
    h.down = [this, dragged](int, int, int x, int y) {
      *dragged = false;
      FloatDragState = 1;
      FloatPressX = Single(x);
      FloatPressY = Single(y);
    };
    // State 1 means pressed and 2 means moved while pressed; a move without a press leaves the
    // state alone.
    h.move = [this](int, int, int, int) {
      if (FloatDragState == 1) FloatDragState = 2;
    };
    h.up = [this, control, w, dragged](int, int, int x, int y) {
      // A press without movement is still in state 1 here and is left to the click handler, which
      // sets it back to 0.
      if (FloatDragState != 2) return;
      FloatDragState = 0;
      *dragged = true;
      // The mouse positions are in twips and the control's place in pixels. If a pixel is 15
      // twips, a press at 150 and a release at 450 give 20 pixels, so a control at 100 goes to
      // 120.
      const Single left = (x - FloatPressX) / TwipsPerPixel + w->x();
      const Single top = (y - FloatPressY) / TwipsPerPixel + w->y();
      Single* place[2] = {nullptr, nullptr};
      // The second letter of the name tells the controls apart: S, T, L, and b of LblXY in the
      // default. Another control in the list needs a letter and a case of its own, or it would
      // overwrite the place of LblXY.
      switch (control[1]) {
        case 'S': place[0] = &MeasureButtonLeft, place[1] = &MeasureButtonTop; break;
        case 'T': place[0] = &RegisterButtonLeft, place[1] = &RegisterButtonTop; break;
        case 'L': place[0] = &LineButtonLeft, place[1] = &LineButtonTop; break;
        default: place[0] = &LblXYLeft, place[1] = &LblXYTop; break;
      }
      *place[0] = left;
      *place[1] = top;
      w->move(int(left), int(top));
    };
    h.click = [this, control, dragged] {
      FloatDragState = 0;
      if (*dragged) return;
      Floating_Click(control);
    };
    Install_Mouse_Events(w, std::move(h));
  }
}

}  // namespace brolvex
