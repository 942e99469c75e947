// The division step of the panel Frame12 and the driver that reads and checks
// the panel. Previews stop silently on an input that names nothing, and F7
// says which input is missing and asks before dividing from 測１ itself (a
// distance of 0 in mode 50); a required area of 0 or not below the
// parcel's area, a fixed point not inside its edge and coincident base points
// sound the alarm in a preview and give "計算できません。" on F7, as a
// division that cannot be found does. Parts stored whose millimetre points
// miss the required area are told with the area they hold.
#include "area/Area_State.h"
#include "area/Division.h"
#include "area/Kakuti_File.h"
#include "area/Polygon.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "plan/CadPalette.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

namespace {

const QString CannotCompute = QStringLiteral("計算できません。");
const QString ZeroDistanceQuestion = QStringLiteral("距離が 0 です。測１を通る線で分割しますか。");

// A name field: trimmed, cut to its 16 characters.
QString Fit_Name(const QString& text) { return Trim_At_Nul(text).left(16).trimmed(); }

// An input that names nothing or gives no division: a preview stops quietly
// (the user is still filling the panel, and the plan redraws it at every
// zoom), the register command says what is wrong.
void Missing(int register_flag, const QString& text) {
  if (register_flag == 1) Show_Message(text);
}

void Not_Computable(int register_flag) { Missing(register_flag, CannotCompute); }

// No millimetre points give the required area: the 用地's area as they give
// it, and its difference from the one asked.
QString Area_Missed_Text() {
  const Double stored = Round_Decimals(DivisionArea * 2, 6) * 0.5;   // as the parcel file holds it
  const Double difference = Round_Decimals(stored - DivisionTargetArea, 7);
  return QStringLiteral("ミリ単位の求点では指定の面積になりません。\r\n用地 ") + Format_Decimals(stored, 7) +
         QStringLiteral("㎡\r\n指定面積との差 ") + (difference > 0 ? QStringLiteral("+") : QString()) +
         Format_Decimals(difference, 7) + QStringLiteral("㎡");
}

void Overlay_Division(Main_Screen& form) { Calc_Kakuti_Division(form, 1, 0); }

// Every redraw of the plan previews the cut again.
constexpr Division_Mode_Handler Direction_Division = {{.plan_overlay = Overlay_Division}, 5};
constexpr Division_Mode_Handler Point_Division = {{.plan_overlay = Overlay_Division}, 4};
constexpr const Division_Mode_Handler* Division_Modes[] = {&Direction_Division, &Point_Division};

}  // namespace

void Install_Area_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeDivideDirection, &Direction_Division.screen);
  Install_Work_Mode_Handler(ModeDividePoint, &Point_Division.screen);
}

const Division_Mode_Handler* Current_Division_Mode() {
  const Work_Mode_Handler* current = Work_Mode_Handler_Of(WorkMode);
  for (const Division_Mode_Handler* mode : Division_Modes)
    if (current == &mode->screen) return mode;
  return nullptr;
}

Integer Calc_Kakuti_Division(Main_Screen& form, int no_redraw, int register_flag) {
  const Division_Mode_Handler* mode = Current_Division_Mode();
  if (!mode) return 0;
  DivisionAreaMissed = false;
  if (SelectedCount == 0) {
    const auto file = Kakuti_File_Name(form.Control(u"txtBKakuti").Text().trimmed());
    const QString path = file ? GenbaFolder + *file + QStringLiteral(".kak") : QString();
    if (!file || !File_Exists(path)) {
      Missing(register_flag, QStringLiteral("画地名を入力してください。"));
      return 0;
    }
    QString name;
    Byte closure = 0;
    Load_Kakuti_Boundary(path, name, closure);
  } else if (Drop_Selected_Repeats(1)) {
    // The lot divided is closed whatever gave its outline.
    Show_Message(Repeated_Boundary_Points_Text());
  }
  if (SelectedCount < 3) return 0;
  const Double area = Calc_Kakuti_Area(form, no_redraw);
  Screen_Control& menseki = form.Control(u"txtBMenseki");
  menseki.Set_Text(Format_Decimals(menseki.Text().isEmpty() ? area : Leading_Number(menseki.Text()), 7));
  Run_Kakuti_Division(register_flag, form, mode->division_kind, area);
  // Said when the parts are stored; a preview shows the area on the plan.
  if (DivisionAreaMissed && register_flag == 1) Show_Message(Area_Missed_Text());
  return 0;
}

void Run_Kakuti_Division(int register_flag, Main_Screen& form, int kind, Double parcel_area) {
  DivisionTen1Index = Find_Point_By_Name(Trim_At_Nul(form.Control(u"txtBTen1").Text()), 0);
  if (DivisionTen1Index == 0) return Missing(register_flag, QStringLiteral("測１の点名を入力してください。"));
  DivisionTen2Index = Find_Point_By_Name(Trim_At_Nul(form.Control(u"txtBTen2").Text()), 0);
  if (DivisionTen2Index == 0) return Missing(register_flag, QStringLiteral("測２の点名を入力してください。"));
  Integer order = 0;
  if (kind == 4 && !Find_Kakuti_Edge(DivisionTen1Index, DivisionTen2Index, order))
    return Missing(register_flag, QStringLiteral("測１と測２には画地の隣り合う点を入力してください。"));
  const Double x1 = PointX[DivisionTen1Index], y1 = PointY[DivisionTen1Index];
  const Double x2 = PointX[DivisionTen2Index], y2 = PointY[DivisionTen2Index];
  const Double base = Calc_Distance(x1, y1, x2, y2);

  if (kind == 4) {
    DivisionKyoukaiDistance = std::fabs(Leading_Number(form.Control(u"txtBKyoukai").Text()));
    form.Control(u"txtBKyoukai").Set_Text(Format_Decimals(DivisionKyoukaiDistance, 3));
  } else {
    DivisionAngle = Calc_Direction_Angle(x1, y1, x2, y2);
    if (form.Control(u"Option1").Value() != 1) DivisionAngle = Normalize_Angle(DivisionAngle + HalfPi);
    DivisionKyoukaiIndex = Find_Point_By_Name(Trim_At_Nul(form.Control(u"txtBKyoukai").Text()), 0);
    if (DivisionKyoukaiIndex == 0) return Missing(register_flag, QStringLiteral("境界の点名を入力してください。"));
  }

  // The required area, cut to 2 decimals through the field.
  const Double t = std::fabs(Leading_Number(form.Control(u"txtBMenseki").Text()));
  if (t == 0) {
    Not_Computable(register_flag);
    return;
  }
  form.Control(u"txtBMenseki").Set_Text(Format_Decimals_Trunc(t, 2));
  DivisionTargetArea = std::fabs(Parse_Double(form.Control(u"txtBMenseki").Text()));
  // The parcel's area carries 7 decimals; the target at most 2.
  if (DivisionTargetArea <= 0 || DivisionTargetArea > parcel_area - 0.00000005 || !(base > 0) ||
      (kind == 4 && DivisionKyoukaiDistance >= base)) {
    Not_Computable(register_flag);
    return;
  }
  DivisionKyuten1Name = Fit_Name(form.Control(u"txtBKyuten1").Text());
  DivisionKyuten2Name = Fit_Name(form.Control(u"txtBKyuten2").Text());
  DivisionYoutiName = Fit_Name(form.Control(u"txtBYouti").Text());
  DivisionZantiName = Fit_Name(form.Control(u"txtBZanti").Text());
  if (kind == 4 && DivisionKyoukaiDistance == 0) {
    // A distance of 0 fixes the line at 測１ itself; the register command
    // asks first, as an empty or mistyped distance also reads 0.
    if (register_flag == 1 && Ask_Message(ZeroDistanceQuestion, MsgYesNo) != AnsYes) return;
    DivisionKyuten1Name.clear();
  }

  const bool found = kind == 4 ? Divide_Kakuti_Point(register_flag, form) : Divide_Kakuti_Direction(register_flag, form);
  if (!found) Show_Message(CannotCompute);
}

}  // namespace brolvex
