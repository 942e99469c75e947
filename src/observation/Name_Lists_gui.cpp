// frmMain: the captions of the input panel that act as buttons (display
// options of the batter board and the route, the name lists), the route
// arrows, the pop-up list List1 with what a pick fills, the branch list List2
// and the point-name series list Disp_Last_Name.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Stake_Screen.h"
#include "plan/CadConstruct.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "geodesy/frmGPS.h"

namespace brolvex {

namespace {

constexpr Long ChosenLabel = 0x80C0FF;

}  // namespace

// Offers the non-blank recent names and, as the last entry, the next free number: with 12 points
// stored that is "13". The list therefore has at least one entry even when there are no recent
// names.
void frmMain::Disp_Last_Name(int target) {
  auto* list = Ctl<QListWidget>("List1");
  list->clear();
  list->setGeometry(10, 160, 220, 280);
  list->show();
  list->raise();
  for (int i = 1; i <= LastNameCount; ++i)
    if (!LastNames[i].trimmed().isEmpty()) list->addItem(LastNames[i]);
  list->addItem(QString::number(PointCount + 1));
  // List1_Click reads this code to decide which box gets the pick; the calls in this file pass 7
  // (txtTen), 8 (txtKikai) and 12 (txtdh).
  PickListTarget = Byte(target);
}

// The batter-board guidance again after a change of its display option.
static void Batter_Recompute(frmMain& s) {
  // Guidance that came from a point is worked out from the point again. Otherwise the last
  // instrument reading is reused, and without a reading nothing happens.
  if (BatterFromPoint == 1) Guide_Batter_Point(s);
  else if (!TsHorizontalText.isEmpty()) s.Guide_Batter_Measure(Last_Ts_Reading());
}

void frmMain::Label_Click(const char* label) {
  const QString l = QString::fromLatin1(label);
  auto caption = [&](const char* name) { return widget::Text(W(name)); };
  if (l == QLatin1String("Label1") || l == QLatin1String("Label2")) {
    if (WorkMode != ModeBatter) return;
    const bool horizontal = l == QLatin1String("Label1");
    Back(horizontal ? "Label1" : "Label2", ChosenLabel);
    Back(horizontal ? "Label2" : "Label1", widget::ButtonFace);
    // Must be set before the recompute below, so that the guidance is worked out with the new
    // choice.
    BatterHorizontal = horizontal ? -1 : 0;
    Batter_Recompute(*this);
  } else if (l == QLatin1String("Label4")) {
    // The caption itself holds the side. The click flips it between left and right, any other text
    // becomes left, and the Enter of code 6 then processes the new side.
    if (WorkMode != ModeStake || widget::Value(W("ChkSenkei")) != 1) return;
    Caption_Of("Label4", caption("Label4") == QStringLiteral("左") ? QStringLiteral("右") : QStringLiteral("左"));
    Process_Field_Enter(6);
  } else if (l == QLatin1String("Label7")) {
    if (WorkMode == ModeCoordInput) {
      Disp_Last_Name(8);
    } else if (KikaiNameCount > 0) {
      // Target 1 sends the pick to txtKikai and target 2, set for Label8, sends it to txtBs.
      PickListTarget = 1;
      Show_Kikai_List(1);
    }
  } else if (l == QLatin1String("Label8")) {
    if (KikaiNameCount > 0) {
      PickListTarget = 2;
      Show_Kikai_List(2);
    } else {
      Tell_Refusal(QStringLiteral("器械点名の履歴がありません。"));
    }
  } else if (l == QLatin1String("Label9")) {
    if (WorkMode == ModeBatter) {
      // The caption is the stored option here too. A text other than these two stays as it is, but
      // the guidance is still recomputed.
      const QString c = caption("Label9");
      if (c == QStringLiteral("法長")) Caption_Of("Label9", QStringLiteral("水AP"));
      else if (c == QStringLiteral("水AP")) Caption_Of("Label9", QStringLiteral("法長"));
      Batter_Recompute(*this);
    } else if (WorkMode == ModeCornerCut) {
      if (QWidget* list = W("List1"); list->isVisible()) list->hide();
      else Disp_Last_Name(12);
    }
  } else if (l == QLatin1String("LblYajiUP") || l == QLatin1String("LblYajiDoun")) {
    const int direction = l == QLatin1String("LblYajiUP") ? 1 : 0;
    if (WorkMode == ModeRosenBrake) Services().Show_Break_Entry(direction);
    else Services().Show_Ip_Entry(direction);
  }
}

// In the batter mode the click only swaps the slope notation and redraws the line, then returns.
// Elsewhere it opens or closes the name list, if the caption or the mode allows it.
void frmMain::Label5_MouseDown() {
  const QString c = widget::Text(W("Label5"));
  if (WorkMode == ModeBatter) {
    if (c == QStringLiteral("勾配")) Caption_Of("Label5", QStringLiteral("1:N"));
    else if (c == QStringLiteral("1:N")) Caption_Of("Label5", QStringLiteral("勾配"));
    Show_Batter_Line(*this, 1);
    return;
  }
  if (c == QStringLiteral("求点") || In(WorkMode, {ModeRadial, ModeFieldBook, ModeCornerCut})) {
    if (QWidget* list = W("List1"); list->isVisible()) list->hide();
    else Disp_Last_Name(7);
  }
}

void frmMain::List1_Click() {
  // Target 9 marks a list that takes no pick: it stays open with its entries and its target.
  if (PickListTarget == 9) return;
  auto* list = Ctl<QListWidget>("List1");
  const int i = list->currentRow();
  // A click on the empty area below the entries picks nothing.
  if (i < 0 || i >= list->count()) return;
  const QString t = list->item(i)->text();
  list->hide();
  // The switch and the clearing below work on this copy, so they keep to the clicked list even if
  // an Enter run in between changes PickListTarget.
  const Byte target = PickListTarget;
  // Key 13 is Enter, so a picked name goes through the same key handling as a typed one. The box
  // must be filled before this runs.
  auto enter_in = [this](Obs_Box box) {
    int key = 13;
    Field_KeyPress(box, key);
  };
  // Rows count from 0 and KikaiNames from 1, so row 0 takes KikaiNames[1]. A row past the stored
  // names falls back to the text shown.
  auto kikai_name = [&] { return i + 1 <= KikaiNameCount ? KikaiNames[i + 1] : t; };
  switch (target) {
    case 1: Caption_Of("txtKikai", kikai_name()); enter_in(Obs_Box::Kikai); break;
    case 2: Caption_Of("txtBs", kikai_name()); enter_in(Obs_Box::Bs); break;
    case 4:
      // Put_Picked_Point chooses the box by PickTargetField, so the saved target has to be
      // restored first. A row outside PickPoint gives index 0, which that method ignores.
      PickTargetField = PickTargetSaved;
      PickedPointIndex = i + 1 < int(std::size(PickPoint)) ? PickPoint[i + 1] : 0;
      Put_Picked_Point();
      break;
    case 5:
      CurrentMemo = t;
      // Set to 1 whichever row was clicked: it only signals that a choice was made, and the text
      // itself is in CurrentMemo.
      ListPickIndex = 1;
      break;
    case 6:
      PickedPointIndex = i + 1 < int(std::size(PickPoint)) ? PickPoint[i + 1] : 0;
      // A point snap of the CAD tools waits for this choice.
      if (Point_Snap_Waiting()) Continue_Point_Snap(PickedPointIndex);
      break;
    case 7:
      Caption_Of("txtTen", t);
      Move_Last_Name_Top(t, i + 1);
      enter_in(Obs_Box::Ten);
      break;
    case 8:
      Move_Last_Name_Top(t, i + 1);
      // No Enter follows here, unlike the other name boxes: the name is only placed in txtKikai.
      Caption_Of("txtKikai", t);
      break;
    case 10:
      Move_Last_Name_Top(t, i + 1);
      if (frmGPS* gps = Loaded_frmGPS())
        if (QWidget* name = gps->findChild<QWidget*>(QStringLiteral("txtGpsname"))) widget::Set_Text(name, t);
      break;
    case 11: Caption_Of("txtSuihei", kikai_name()); enter_in(Obs_Box::Suihei); break;
    case 12:
      Caption_Of("txtdh", t);
      Move_Last_Name_Top(t, i + 1);
      enter_in(Obs_Box::Dh);
      break;
    default: break;
  }
  // The entries of a memo list (target 5) are kept; the others are emptied.
  if (target != 5) list->clear();
  PickListTarget = 0;
}

// With no row selected currentRow is -1, which gives 0, the value for no pick.
void frmMain::List2_Click() { ListPickIndex = Integer(Ctl<QListWidget>("List2")->currentRow() + 1); }

void frmMain::Floating_Click(const char* control) {
  const QString c = QString::fromLatin1(control);
  auto enabled = [this](const char* key) { return W(key)->isEnabled(); };
  // The field book of mode 42 is written by hand as well: there the two
  // buttons run F5 and F7 at once, link or no link. Elsewhere they act only
  // through an enabled key of an open link.
  if (c == QLatin1String("LSokutei")) {
    if (WorkMode == ModeFieldBook) cmdTouroku_Click();
    else if (InstrumentOnline == 1 && enabled("cmdTouroku")) cmdTouroku_Click();
  } else if (c == QLatin1String("LTouroku")) {
    // In the GPS modes this button runs cmdTouroku and asks for no instrument link, only for the
    // key to be enabled.
    if (In(WorkMode, {ModeGpsMeasure, ModeGpsReplay})) {
      if (enabled("cmdTouroku")) cmdTouroku_Click();
    } else if (WorkMode == ModeFieldBook) {
      CmdTourokuTs_Click();
    } else if (InstrumentOnline == 1 && enabled("CmdTourokuTs")) {
      CmdTourokuTs_Click();
    }
  } else if (c == QLatin1String("LLine")) {
    // Stays null in other modes or when the GPS form is not loaded, and the click then does
    // nothing.
    QCheckBox* box = nullptr;
    if (WorkMode == ModeRadial) box = Ctl<QCheckBox>("CheckTrv");
    else if (In(WorkMode, {ModeGpsMeasure, ModeGpsReplay}))
      if (frmGPS* gps = Loaded_frmGPS()) box = gps->findChild<QCheckBox*>(QStringLiteral("chkGpsLine"));
    if (box) box->setChecked(!box->isChecked());
  }
}

}  // namespace brolvex
