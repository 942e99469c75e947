// frmMain: the Enter framework (field codes, the dispatch by work mode, the
// focus order, the point fields, the registration of the result point) and
// the Enter cases of the calculation modes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <exception>
#include <stdexcept>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Key_Filter.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {


// The number boxes of the conversion panel (modes 34 and 35) and of the
// level panel (mode 3) beside the nine of the input panel: their field code
// (Enter runs it, then the focus step of the same code) and their keypad
// code. Each takes numbers: a click or a double click opens the numeric
// keypad, a key other than Enter goes through the numeric filter, and the
// focus leaves no tap target (a point tapped on the plan fills none of them)
// and takes a keypad on screen along.
struct Number_Box {
  const char* field;
  Integer code;
  Integer keypad;
};
constexpr Number_Box NumberBoxes[] = {
    {"TextBL1", 10, 1}, {"TextBL2", 11, 2}, {"txtLvBM", 12, 12}, {"txtLvBs", 13, 13}, {"TxtLVFs", 14, 14},
};

// The boxes of the division panel (modes 49 and 50): the field code of their
// Enter (0: Enter does nothing more), the focus step after it, their keypad
// code, the plan-tap target their focus sets (0: the focus leaves it alone),
// when they take numbers only, and whether their Enter names another parcel.
// A box that takes a number takes no point from the plan: 境界 is a point
// name in mode 49 and the distance of the fixed point in mode 50.
enum class Division_Numbers : Byte { Never, Fixed_Point_Mode, Always };
struct Division_Box {
  const char* field;
  Integer code;
  Integer focus;
  Integer keypad;
  Byte pick;
  Division_Numbers numbers;
  bool parcel = false;
};
constexpr Division_Box DivisionBoxes[] = {
    {"txtBKakuti", 29, 36, 29, 70, Division_Numbers::Never, true},
    {"txtBTen1", 29, 29, 30, 71, Division_Numbers::Never},
    {"txtBTen2", 30, 30, 31, 72, Division_Numbers::Never},
    {"txtBKyoukai", 31, 31, 32, 73, Division_Numbers::Fixed_Point_Mode},
    {"txtBMenseki", 31, 32, 33, 0, Division_Numbers::Always},
    {"txtBKyuten1", 31, 33, 34, 0, Division_Numbers::Never},
    {"txtBKyuten2", 31, 34, 35, 0, Division_Numbers::Never},
    {"txtBYouti", 31, 35, 36, 0, Division_Numbers::Never},
    {"txtBZanti", 0, 0, 37, 0, Division_Numbers::Never},
};

bool Takes_Numbers(const Division_Box& b) {
  return b.numbers == Division_Numbers::Always ||
         (b.numbers == Division_Numbers::Fixed_Point_Mode && WorkMode == ModeDividePoint);
}

}  // namespace

void frmMain::Wire_Fields() {
  Wire_Number_Boxes();
  Wire_Division_Panel();
  Wire_Point_Name_Box();
  connect(Ctl<QComboBox>("CobTSSet"), &QComboBox::currentIndexChanged, this, [this](int) { CobTSSet_Click(); });
  connect(Ctl<QCheckBox>("CheckTrv"), &QCheckBox::toggled, this, [this](bool) { CheckTrv_Click(); });
  Wire_Panel_Controls();
}

void frmMain::Wire_Number_Boxes() {
  for (const Number_Box& b : NumberBoxes) {
    auto keypad = [this, b] { Show_Keypad(b.keypad, 1); };
    Text_Box_Handlers h;
    h.key_press = [this, b](int& key) {
      if (key != KeyEnter) {
        Filter_KeyPress(KeyNumber, key);
        return;
      }
      key = 0;
      Process_Field_Enter(b.code);
      Focus_Next_Field(b.code);
    };
    h.click = keypad;
    h.dbl_click = keypad;
    h.got_focus = [keypad] {
      PickTargetField = 0;
      if (KeypadShown != 0) keypad();
    };
    Install_Text_Box_Events(W(b.field), std::move(h));
  }
}

// The point name of the conversion panel: typed by hand, it marks the
// values as typed; in mode 35 Enter looks the name up and converts that
// point, and the focus makes a point tapped on the plan fill the panel
// (tap target 100); a double click opens the character keypad.
void frmMain::Wire_Point_Name_Box() {
  Text_Box_Handlers h;
  h.key_press = [this](int& key) {
    ObsValueSource = 2;
    if (key != KeyEnter) return;
    key = 0;
    if (WorkMode != ModeXyToBl) return;
    if (!BL_XY_Name_Entered()) return;
    Process_Field_Enter(26);
    Focus_Next_Field(26);
  };
  h.dbl_click = [this] { Show_Keypad(26, 0); };
  h.got_focus = [] {
    if (WorkMode == ModeXyToBl) PickTargetField = 100;
  };
  Install_Text_Box_Events(W("txtBLxy"), std::move(h));
}

// The division panel: Enter recomputes the division and moves on; a double
// click opens the keypad (numeric on the boxes that take numbers, where a
// click does the same); the focus in 画地, 測１, 測２ and 境界 makes a tap on
// the plan fill that box.
void frmMain::Wire_Division_Panel() {
  for (const Division_Box& b : DivisionBoxes) {
    auto keypad = [this, b] { Show_Keypad(b.keypad, Takes_Numbers(b) ? 1 : 0); };
    Text_Box_Handlers h;
    h.key_press = [this, b](int& key) {
      if (key != KeyEnter) {
        if (Takes_Numbers(b)) Filter_KeyPress(KeyNumber, key);
        return;
      }
      key = 0;
      if (b.code == 0) return;
      if (b.parcel) {
        // The parcel is read again from its file and its area shown.
        SelectedCount = 0;
        Caption_Of("txtBMenseki", QString());
      }
      Process_Field_Enter(b.code);
      Focus_Next_Field(b.focus);
    };
    h.dbl_click = keypad;
    h.click = [b, keypad] {
      if (Takes_Numbers(b)) keypad();
    };
    if (b.pick != 0)
      h.got_focus = [b, keypad] {
        if (!Takes_Numbers(b)) PickTargetField = b.pick;
        if (KeypadShown != 0) keypad();
      };
    Install_Text_Box_Events(W(b.field), std::move(h));
  }
  // 平行 and 直角 run the division step again.
  for (const char* option : {"Option1", "Option2"})
    connect(Ctl<QRadioButton>(option), &QRadioButton::clicked, this, [this] { Division_Step(); });
}

void frmMain::Process_Field_Enter(int code) {
  try {
    if (code >= 1 && code <= 9) {
      Enter_Standard_Field(code);
    } else {
      switch (code) {
        case 10:
        case 11:
        case 26: Calc_BL_XY(); break;
        case 12:
        case 13:
        case 14: Level_Stake(); break;
        case 19:
        case 20: Levelling_Book(); break;
        case 22:
        case 23:
          Resolve_Point_Fields(code);
          Line_Edit_Angle();
          break;
        case 27: Gps_Name_Entered(); break;
        case 28: Gps_Antenna_Entered(); break;
        case 29:
        case 30:
        case 31: Division_Step(); break;
        case 70:
          // A parcel label tapped on the plan: the parcel named in txtBKakuti
          // is loaded afresh, as Enter in that field does.
          SelectedCount = 0;
          Caption_Of("txtBMenseki", QString());
          Division_Step();
          Focus_Next_Field(36);
          break;
        case 32:
          Batter_Point_Entered();
          Enable("CmdTourokuTs", true);
          break;
        default: break;
      }
    }
  } catch (const std::exception& e) {
    PickedPointIndex = 0;
    Show_Message(QStringLiteral("LOST CALC ") + QString::fromUtf8(e.what()));
    return;
  }
  PickedPointIndex = 0;
}

void frmMain::Rewrite_Decimals(const char* field, int decimals) {
  QWidget* w = W(field);
  widget::Set_Text(w, Format_Decimals(Parse_Double(widget::Text(w)), decimals));
}

// Mode 56: Enter in txtTen adds a point to the list to transform.
void frmMain::Enter_Helmert(Integer code) {
  if (code != 8) return;
  if (PickedPointIndex <= 0) PickedPointIndex = Find_Point_By_Name(widget::Text(W("txtTen")), 0);
  if (PickedPointIndex > 0) {
    ++SelectedCount;
    if (SelectedCount >= Long(SelectedPoint.size())) SelectedPoint.resize(SelectedCount + 1);
    SelectedPoint[SelectedCount] = PickedPointIndex;
    Helmert_Overlay();
  }
}

// ---- The sub-mode combo of modes 5 and 6 -------------------------------------------------

Integer frmMain::Get_Intersection_Kind() const {
  const QString kind = widget::Text(W("CobTSSet"));
  const char* const kinds[] = {"４点", "3点1方向角", "2点2方向角", "直線と円", "1点－円"};
  for (int i = 0; i < 5; ++i)
    if (kind == QString::fromUtf8(kinds[i])) return Integer(i + 1);
  return 0;
}

void frmMain::CobTSSet_Click() {
  if (WorkMode == ModeExtensionOffset) {
    Set_Extension_Kind_Fields();
    Calc_Mode(1, 0);
    return;
  }
  if (WorkMode == ModeIntersection) {
    Set_Intersection_Kind_Fields();
    Calc_Mode(1, 0);
    return;
  }
  if (CobTSSetBusy == 1 || WorkMode == ModeCoordSend || WorkMode == ModeCoordReceive) return;
  CobTSSetBusy = 1;
  Apply_Measuring_Mode(widget::List_Index(W("CobTSSet")));
  CobTSSetBusy = 0;
}

void frmMain::Set_Extension_Kind_Fields() {
  const QString kind = widget::Text(W("CobTSSet"));
  Show("txtVerti", false);
  Show("Label2", false);
  Enable("txtKyori", false);
  Caption_Of("txtKyori", QString());
  Back("txtKyori", 0xE0E0E0);
  if (kind == QStringLiteral("距離")) {
    Enable("txtKyori", true);
    Back("txtKyori", widget::WindowBack);
    Caption_Of("Label8", QStringLiteral("点Ｂ"));
  } else if (kind == QStringLiteral("方向")) {
    Caption_Of("Label8", QStringLiteral("方向"));
    Caption_Of("txtBs", QString());
    return;
  } else if (kind == QStringLiteral("３Ｄ")) {
    Caption_Of("Label8", QStringLiteral("点Ｂ"));
  } else {
    Caption_Of("Label8", QStringLiteral("点Ｂ"));
    Show("txtVerti", true);
    Show("Label2", true);
  }
  Resolve_Point_Fields(2);
}

void frmMain::Set_Intersection_Kind_Fields() {
  for (const char* f : {"txtKikai", "txtBs", "txtVerti", "txtSuihei"}) Caption_Of(f, QString());
  StationIndex = BacksightIndex = TargetIndex = Target2Index = 0;
  Plan_Draw(0);
  struct Kind_Labels {
    const char *l8, *l1, *l2;
  };
  static const Kind_Labels labels[] = {{"点Ｂ", "点Ｃ", "点Ｄ"}, {"点Ｂ", "点Ｃ", "方向"}, {"方向", "点Ｂ", "方向"},
                                       {"点Ｂ", "点Ｃ", "半径"}, {"方向", "点Ｂ", "半径"}};
  if (const Integer kind = Get_Intersection_Kind(); kind > 0) {
    const Kind_Labels& l = labels[kind - 1];
    Caption_Of("Label8", QString::fromUtf8(l.l8));
    Caption_Of("Label1", QString::fromUtf8(l.l1));
    Caption_Of("Label2", QString::fromUtf8(l.l2));
    for (const char* c : {"Label4", "Label6", "txtIH", "txtFH"}) Show(c, kind == 1);
  }
  widget::Set_Focus(W("txtKikai"));
}

void frmMain::Resolve_Point_Fields(int code) {
  const char* field = nullptr;
  Long* index = nullptr;
  switch (code) {
    case 1: field = "txtKikai"; index = &StationIndex; break;
    case 2: field = "txtBs"; index = &BacksightIndex; break;
    case 3: field = "txtSuihei"; index = &TargetIndex; break;
    case 4: field = "txtVerti"; index = &Target2Index; break;
    case 22:
    case 23: Resolve_Line_Edit_Field(code); return;
    default: return;
  }
  QWidget* w = W(field);
  *index = PickedPointIndex > 0 ? PickedPointIndex : Find_Point_By_Name(widget::Text(w), 0);
  if (*index == 0 && !(code == 1 && In(WorkMode, {ModeCoordInput, ModeRenameDelete})))
    widget::Set_Text(w, QString());
}

void frmMain::Register_Current_Point(int code, Long& index) {
  if (CurPointName.trimmed().isEmpty()) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    return;
  }
  Register_Point(3, index);
  if (In(code, {0, 2, 3})) Caption_Of("txtTen", CurPointName);
  if (code != 9) Plan_Draw(0);
  switch (code) {
    case 0: widget::Set_Focus(W("txtSuihei")); break;
    case 2: widget::Set_Focus(W("txtTen")); break;
    case 3: widget::Set_Focus(W("txtKyori")); break;
    case 4: widget::Set_Focus(W("txtKikai")); break;
    default: break;
  }
}

void frmMain::Focus_Next_Field(int code) {
  const Integer m = WorkMode;
  const bool radial_obs = m == ModeRadial && RadialDisplay == 0;
  auto go = [this](const char* field, Byte pick = 0) {
    widget::Set_Focus(W(field));
    if (pick) PickTargetField = pick;
  };
  switch (code) {
    case 1:
      if (In(m, {ModeRadial, ModeStake, ModeBatter})) go("txtBs", 2);
      else if (In(m, {ModeInverseRadial, ModeExtensionOffset, ModeIntersection, ModeParallelLine,
                      ModePerpendicular, ModeResectionCircles, ModeResectionRadial, ModeRosenStraight,
                      ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid, ModeJyudanCurve,
                      ModeDistanceDirection, ModeStCalc, ModeFieldBook, ModeTraverseRadial, ModeTraverseOpen,
                      ModeTraverseLink, ModeTraverseClosed, ModeBoundary, ModeCornerCut}))
        go("txtBs");
      else if (In(m, {ModeCoordArea, ModeOffsetCurve, ModeCoordInput, ModeTraverseTwoPoint, ModeRosenIp,
                      ModeRosenBrake, ModeTraverseThreePoint}))
        go("txtSuihei");
      else if (m == ModeRenameDelete) go("txtKikai");
      else if (m == ModeRosenCenterWidth) go("txtTen");
      return;
    case 2:
      if (radial_obs || In(m, {ModeExtensionOffset, ModeIntersection, ModePerpendicular, ModeResectionCircles,
                               ModeResectionRadial, ModeRosenStraight, ModeRosenCurveEc, ModeRosenCurveIp,
                               ModeRosenClothoid, ModeJyudanCurve, ModeStCalc, ModeFieldBook, ModeTraverseLink,
                               ModeTraverseClosed, ModeCornerCut}))
        go("txtSuihei");
      else if (In(m, {ModeStake, ModeBatter})) go("txtSuihei", 3);
      else if (m == ModeInverseRadial) go("txtTen");
      else if (m == ModeParallelLine) go("txtKyori");
      else if (m == ModeDistanceDirection) go("txtBs");
      else if (m == ModeBoundary) {
        if (ManualCalcDistance == 1) go("txtSuihei");
        Caption_Of("txtVerti", QString());
        Caption_Of("txtKyori", QString());
      }
      return;
    case 3:
      if (radial_obs || In(m, {ModeIntersection, ModeResectionCircles, ModeResectionRadial, ModeRosenCurveEc,
                               ModeRosenCurveIp, ModeRosenClothoid, ModeJyudanCurve, ModeFieldBook,
                               ModeTraverseLink, ModeCornerCut}))
        go("txtVerti");
      else if (m == ModeBatter) go("txtVerti", 4);
      else if (m == ModeStake) go("txtIH");
      else if (In(m, {ModeExtensionOffset, ModePerpendicular, ModeOffsetCurve})) go("txtTen");
      else if (In(m, {ModeCoordArea, ModeRosenStraight, ModeCoordInput, ModeRosenIp})) go("txtKyori");
      else if (m == ModeStCalc) go("txtSuihei");
      else if (m == ModeBoundary && ManualCalcDistance == 1) {
        Rewrite_Decimals("txtSuihei", 3);
        go("txtVerti");
      }
      return;
    case 4:
      if (radial_obs || In(m, {ModeResectionCircles, ModeResectionRadial, ModeRosenCurveEc, ModeRosenCurveIp,
                               ModeRosenClothoid, ModeJyudanCurve, ModeFieldBook, ModeBatter}))
        go("txtKyori");
      else if (m == ModeIntersection && widget::Text(W("CobTSSet")) == QStringLiteral("４点")) go("txtIH");
      else if (m == ModeOffsetCurve) go("txtTen");
      return;
    case 5:
      if (In(m, {ModeRadial, ModeParallelLine, ModeResectionCircles, ModeResectionRadial, ModeCoordArea,
                 ModeRosenStraight, ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid, ModeJyudanCurve,
                 ModeCoordInput, ModeFieldBook, ModeRosenIp}))
        go("txtTen");
      return;
    case 6:
      if (In(m, {ModeRadial, ModeStake, ModeIntersection, ModeFieldBook})) go("txtFH");
      else if (In(m, {ModeExtensionOffset, ModeParallelLine, ModeRosenStraight, ModeRosenCurveEc,
                      ModeRosenCurveIp}))
        go("txtTen");
      return;
    case 7:
      if (In(m, {ModeRadial, ModeExtensionOffset, ModeIntersection, ModeParallelLine, ModeRosenStraight,
                 ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid, ModeFieldBook}))
        go("txtTen");
      else if (m == ModeStake) go("txtSuihei");
      return;
    case 8:
      if (radial_obs) go("txtKyori");
      else if (In(m, {ModeStake, ModeCornerCut})) go("txtdh");
      else if (In(m, {ModeJyudanCurve, ModeOffsetCurve})) go("txtTen");
      else if (m == ModeFieldBook) go("txtSuihei");
      return;
    case 9:
      if (m == ModeStake) go("txtTen");
      return;
    case 10: go("TextBL2"); return;
    case 11: go("txtBLxy"); return;
    case 12: go("txtLvBs"); return;
    case 13:
    case 14: go("TxtLVFs"); return;
    case 22: Line_Edit_Focus_Bs(); return;
    case 27: Gps_Antenna_Focus(); return;
    case 28:
      // The plan takes the keys: the screen becomes the active window again,
      // not only the focus of its own (the panel would keep the keys).
      activateWindow();
      widget::Set_Focus(pic_main_);
      return;
    case 29: go("txtBTen2"); return;
    case 30: go("txtBKyoukai"); return;
    case 31: go("txtBMenseki"); return;
    case 32: go("txtBKyuten1"); return;
    case 33: go("txtBKyuten2"); return;
    case 34: go("txtBYouti"); return;
    case 35: go("txtBZanti"); return;
    case 36: go("txtBTen1"); return;
    default: return;
  }
}

}  // namespace brolvex
