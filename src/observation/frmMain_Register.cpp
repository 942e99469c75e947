// frmMain: the register key F7 in the modes that compute on the screen:
// coordinate geometry, centre lines and transformation, the route's result
// points and entries, area division, renaming and deletion. The other
// modes' F7 is their handler record's (the measuring and field-book modes',
// the traverse's, the coordinate files').
#include <QComboBox>

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Refusal_Words.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {
// The back colour of cmdSetuzoku doubles as state: Delete_Points takes a key in this colour to
// mean that a range is chosen. Painting it otherwise would turn a range deletion into that of a
// single point.
constexpr Long RangeYellow = 0x80FFFF;
}  // namespace

// Returns true when the mode's F7 was dealt with here, a refused calculation included, and false
// for a mode the switch does not list. Cases that break have the focus put on the first field;
// those that return early keep it where their own routine left it.
bool frmMain::Register_Key_Calc() {
  const Integer m = WorkMode;
  switch (m) {
    case ModeExtensionOffset:
    case ModeIntersection:
    case ModePerpendicular: {
      CurPointName.clear();
      // The message count is taken before the calculation, so that the general refusal is held
      // back when the calculation has already shown a message of its own.
      const std::uint64_t shown = Messages_Shown();
      const bool ok = m == ModeExtensionOffset ? Calc_Extension_Offset(*this, 0, 0)
                      : m == ModeIntersection  ? Calc_Intersection(*this, 0, 0)
                                               : Calc_Perpendicular(*this, 0, 0);
      if (!ok) {
        Tell_Refusal_Unless_Told(shown, Uncomputed_Point_Text);
        break;
      }
      // Of these three modes only the offset set to ３Ｄ or 距離 keeps the height in CurPointH.
      // Otherwise it is reset, or a height left from earlier work would be registered with the
      // point.
      const QString kind = widget::Text(W("CobTSSet"));
      if (!(m == ModeExtensionOffset && (kind == QStringLiteral("３Ｄ") || kind == QStringLiteral("距離"))))
        CurPointH = NoHeight;
      Long index = 0;
      Register_Current_Point(0, index);
      break;
    }
    case ModeParallelLine: Register_Parallel_Line(); break;
    case ModeCenterIntersection: Calc_Center_Kouten(*this, 1); break;
    case ModeRosenStraight:
    case ModeRosenCurveEc:
    case ModeRosenCurveIp:
    case ModeRosenClothoid: {
      CurPointName.clear();
      const std::uint64_t shown = Messages_Shown();
      if (!Services().Calc_Route_Result(m)) {
        Tell_Refusal_Unless_Told(shown, Uncomputed_Point_Text);
        break;
      }
      CurPointH = NoHeight;
      Long index = 0;
      Register_Current_Point(3, index);
      break;
    }
    case ModeRosenInverseWidth: {
      const std::uint64_t shown = Messages_Shown();
      if (!Services().Calc_Route_Result(m)) {
        Tell_Refusal_Unless_Told(shown, Uncomputed_Point_Text);
        break;
      }
      CurPointH = NoHeight;
      CurPointName = widget::Text(W("txtTen")).trimmed();
      Long index = 0;
      Register_Current_Point(4, index);
      break;
    }
    case ModeJyudanCurve:
    case ModeOffsetCurve:
    case ModeDistanceDirection:
    case ModeStCalc: Services().Write_Kirokubo(QString(), 0, 0, 0); break;
    case ModeRenameDelete:
      Delete_Points();
      return true;   // the deletion sets its own focus
    case ModeDivideDirection:
    case ModeDividePoint:
      KirokuboCallCount = 0;
      Services().Register_Kakuti_Division();
      // The lots are loaded again before the plan is drawn, so that the drawing follows the
      // division just registered.
      if (ShowLots == 1) Services().Load_All_Kakuti();
      Plan_Draw(0);
      break;
    case ModeRosenIp:
    case ModeRosenCenterWidth: Services().Register_Route_Entry(m); break;
    case ModeHelmert: {
      Flex_Grid& g = *grid1_;
      const int row = g.Row_Sel();
      // The cell two columns on goes with the chosen one: column 1 empties 1 and 3, column 2
      // empties 2 and 4. In another column nothing is emptied.
      if (g.Col() == 1 || g.Col() == 2) {
        g.Set_Text_Matrix(row, g.Col(), QString());
        g.Set_Text_Matrix(row, g.Col() + 2, QString());
      }
      Plan_Draw(-1);
      break;
    }
    case ModeRosenBrake:
      // False means that the chainage was refused and the focus stands on it; returning here keeps
      // Focus_First_Field from moving it away.
      if (!Register_Chainage_Break()) return true;
      break;
    case ModeCornerCut:
      KirokuboCallCount = 0;
      if (Register_Corner_Cut(*this)) {
        Plan_Draw(0);
        widget::Set_Focus(W("txtKikai"));
      }
      KirokuboCallCount = 0;
      break;
    default: return false;
  }
  Focus_First_Field();
  return true;
}

// One calculation gives both ends, in CurPointX/Y and CurPoint2X/Y. They are registered one after
// the other through the same CurPoint variables; a failed calculation registers neither.
void frmMain::Register_Parallel_Line() {
  CurPointName.clear();
  const std::uint64_t shown = Messages_Shown();
  if (!Calc_Parallel_Line(*this, 0, 0)) {
    Tell_Refusal_Unless_Told(shown, Uncomputed_Point_Text);
    return;
  }
  Long index = 0;
  // The first end under the name of txtKyori, fields and plan left alone.
  CurPointName = widget::Text(W("txtKyori"));
  CurPointH = NoHeight;
  Register_Current_Point(9, index);
  // CurPointName is compared as the registration left it. If txtTen already holds that name,
  // txtKyori takes the one after it, so that the two boxes do not offer the same name.
  if (widget::Text(W("txtTen")).trimmed() == CurPointName.trimmed())
    Caption_Of("txtKyori", Get_Next_Point_Name(CurPointName));
  // The second end under the name of txtTen.
  CurPointName = widget::Text(W("txtTen"));
  // The second end may be copied over the first only now that the first is registered.
  CurPointX = CurPoint2X;
  CurPointY = CurPoint2Y;
  CurPointH = NoHeight;
  Register_Current_Point(2, index);
  if (widget::Text(W("txtKyori")).trimmed() == CurPointName.trimmed())
    Caption_Of("txtTen", Get_Next_Point_Name(CurPointName));
}

// A visible grid decides first, then a chosen range, then the current point. Deleting only marks
// the point with kind 99: its slot and PointCount stay, so the indices of the other points do not
// shift.
void frmMain::Delete_Points() {
  auto empty_fields = [this] {
    for (const char* f : {"txtKikai", "txtSuihei", "txtKyori", "txtTen"}) Caption_Of(f, QString());
  };
  Flex_Grid& g = *grid1_;
  if (g.isVisible()) {
    g.Set_Redraw(false);
    // Text() reads the current cell, so the selected row and column 5, which holds the point's
    // index, are made current first.
    g.Set_Row(g.Row_Sel());
    g.Set_Col(5);
    CurrentPointIndex = Parse_Integer(g.Text());
    if (CurrentPointIndex >= 1 && CurrentPointIndex <= PointCount) {
      PointKind[CurrentPointIndex] = 99;
      g.Set_Text_Matrix(g.Row(), 1, QString());
      GenbaChanged = 1;
    } else {
      Tell_Refusal(NoPointRowText);
    }
    g.Set_Col(0);
    g.Set_Redraw(true);
    empty_fields();
  } else if (widget::Back_Color(W("cmdSetuzoku")) == RangeYellow) {
    if (!Ask_Go_On(QStringLiteral("範囲内の座標を削除しますか。"), AnsYes)) {
      widget::Set_Focus(W("txtKikai"));
      return;
    }
    const std::vector<Long> inside = Services().Get_Selected_Points();
    if (inside.empty()) {
      Tell_Refusal(QStringLiteral("範囲内に座標がありません。"));
      return;
    }
    // Points are numbered from 1, so both 0 and anything above PointCount are skipped before the
    // array is written.
    for (Long i : inside)
      if (i >= 1 && i <= PointCount) PointKind[i] = 99;
    GenbaChanged = 1;
    SelectedCount = 0;
    Plan_Draw(0);
  } else if (CurrentPointIndex < 1 || CurrentPointIndex > PointCount) {
    Tell_Refusal(QStringLiteral("削除する点を指示してください。"));
  } else {
    PointKind[CurrentPointIndex] = 99;
    PlayBeep(1);
    GenbaChanged = 1;
    Plan_Draw(-1);
    empty_fields();
    g.Clear();
    g.Set_Rows(1);
  }
  widget::Set_Focus(W("txtKikai"));
}

// Returns false only for a chainage that cannot be read. With either field empty nothing is
// stored, yet the key counts as handled.
bool frmMain::Register_Chainage_Break() {
  const QString position = widget::Text(W("txtKikai")).trimmed();
  const QString chainage = widget::Text(W("txtSuihei")).trimmed();
  if (position.isEmpty() || chainage.isEmpty()) return true;
  // A chainage that cannot be read would store a break at a made-up
  // distance and shift every chainage after it.
  Double value = 0;
  // The parsed value serves only as a test; Register_Route_Entry is given nothing but the mode.
  if (!Services().Parse_Chainage_Text(chainage, value)) {
    Tell_Refusal(QStringLiteral("追加距離を読み取れません。\r\n") + chainage);
    widget::Set_Focus(W("txtSuihei"));
    return false;
  }
  Services().Register_Route_Entry(WorkMode);
  widget::Set_Focus(W("txtKikai"));
  return true;
}

}  // namespace brolvex
