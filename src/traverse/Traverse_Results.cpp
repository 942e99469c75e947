// F7 of the traverse modes and the traverse drawn over the plan, both from
// the route table as the last computation left it.
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Numbers.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Run.h"
#include "traverse/Traverse_Sheet.h"

namespace brolvex {

namespace {

// The rows at the end of the table that are no sights to draw: the summary
// row of the closing kinds and the connecting traverse's sight to its foresight.
int Rows_Left_Out(Byte kind) {
  // Draw_Traverse_From_Grid subtracts this from the data rows. With 8 grid rows, row 0 being the
  // heading, a connecting traverse keeps rows 1 to 5; row 6 is the foresight sight and row 7 the
  // summary.
  switch (kind) {
    case KindConnecting: return 2;
    case KindTwoPoint:
    case KindClosed:
    case KindThreePoint: return 1;
    default: return 0;
  }
}

// The known names of the mode, which are never registered.
QStringList Known_Names(Main_Screen& s, Byte kind) {
  // Trimmed because the names are matched against trimmed grid cells; a trailing blank would let a
  // known point through to registration.
  const QString kikai = Trim_Blanks(s.Control(u"txtKikai").Text());
  const QString bs = Trim_Blanks(s.Control(u"txtBs").Text());
  const QString suihei = Trim_Blanks(s.Control(u"txtSuihei").Text());
  const QString verti = Trim_Blanks(s.Control(u"txtVerti").Text());
  switch (kind) {
    case KindConnecting: return {kikai, bs, suihei, verti};
    // The backsight box is left out here, as Build_Traverse_Route clears the backsight for this
    // kind too, so text standing in that box does not hold back a computed point.
    case KindTwoPoint: return {kikai, suihei};
    case KindThreePoint: return {kikai, bs, suihei};
    default: return {kikai, bs};
  }
}

// The comparisons are strict: a point exactly on the edge of the view counts as outside.
bool Inside_View(Double x, Double y) { return x > ViewXMin && x < ViewXMax && y > ViewYMin && y < ViewYMax; }

}  // namespace

void Register_Traverse_Results(Main_Screen& s) {
  // Build_Traverse_Route tests the same busy flag, so no new run can replace the table while its
  // rows are being registered.
  if (TraverseBusy || !TraverseResultValid) return;
  const Byte kind = Traverse_Kind_Of_Mode(WorkMode);
  if (kind == 0) return;
  // Set by hand rather than by a guard object, so each return after this point needs the flag
  // cleared first.
  TraverseBusy = true;
  Screen_Grid& g = s.Grid1();
  const int n = g.Rows() - 1;
  if (n <= 0) {
    TraverseBusy = false;
    return;
  }
  const QStringList known = Known_Names(s, kind);
  // Answering no skips only the registration; the calculation sheet below is still written and
  // shown.
  if (Ask_Message(QStringLiteral("座標を保存しますか？。"), MsgYesNo) == AnsYes) {
    OverwriteAll = Ask_Message(QStringLiteral("同一点名を全て上書きしますか？。"), MsgYesNo) == AnsYes ? 1 : 0;
    // Switched off for the length of the loop and put back afterwards, so the user's setting
    // survives.
    const Byte kept_kirokubo = SaveKirokubo;
    SaveKirokubo = 0;
    g.Set_Redraw(false);
    for (int r = 1; r <= n; ++r) {
      if (Cell_Trim(g, r, 4).isEmpty()) continue;
      CurPointName = Cell_Trim(g, r, 2);
      if (CurPointName.isEmpty() || known.contains(CurPointName)) continue;
      // A row the computation gave no coordinates is no point.
      if (Cell_Trim(g, r, 11).isEmpty() || Cell_Trim(g, r, 12).isEmpty()) continue;
      CurPointX = Parse_Double(g.Text(r, 11));
      CurPointY = Parse_Double(g.Text(r, 12));
      // An empty height becomes the NoHeight mark, because 0 would be a real elevation.
      CurPointH = Cell_Trim(g, r, 13).isEmpty() ? NoHeight : Parse_Double(g.Text(r, 13));
      CurrentMemo = g.Text(r, 20);
      Long index = 0;
      Register_Point(KindTs, index);
    }
    // The whole batch counts towards the automatic save, skipped rows included. With AutoSaveEvery
    // 20, a counter of 15 and 8 rows, 23 reaches the limit and the counter is set to exactly 20;
    // with 3 rows it stays as it is.
    if (n + AutoSaveCounter >= AutoSaveEvery) AutoSaveCounter = AutoSaveEvery;
    Count_Auto_Save();
    g.Set_Redraw(true);
    SaveKirokubo = kept_kirokubo;
    Show_Message(QStringLiteral("座標を登録しました。"));
  }
  // The overwrite answer holds for this batch only.
  OverwriteAll = 0;
  // Must be answered before Sheet_Options_From_Settings runs, which reads this global.
  TraverseSheetHeights = Ask_Message(QStringLiteral("標高値を表示しますか。"), MsgYesNo) == AnsYes ? 1 : 0;
  const QString sheet = Traverse_Work_File(QStringLiteral("Dummy.txt"));
  const bool written = Write_Traverse_Sheet(g, Sheet_Options_From_Settings(kind, s.Control(u"txtTen").Text()), sheet);
  TraverseBusy = false;
  if (!written) {
    Show_Message(QStringLiteral("計算書を書き込めません。") + sheet);
    return;
  }
  WorkFilePath = sheet;
  Services().Show_frmText();
}

void Draw_Traverse_From_Grid(Main_Screen& s, int no_redraw) {
  // Slot 0 is no point: usable indexes run from 1 to PointSlots - 1.
  if (StationIndex <= 0 || StationIndex >= PointSlots) return;
  Screen_Plan& plan = s.Plan();
  const auto valid = [](Long i) { return i > 0 && i < PointSlots; };
  if (valid(BacksightIndex)) {
    if (no_redraw == 0) plan.Draw_Plan(0);
    plan.Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], PointX[BacksightIndex],
                           PointY[BacksightIndex], ColorRed, 2, StyleSolid);
    if (valid(TargetIndex) && valid(Target2Index))
      plan.Draw_Line_Clipped(PointX[TargetIndex], PointY[TargetIndex], PointX[Target2Index], PointY[Target2Index],
                             ColorRed, 2, StyleSolid);
  }
  const Byte kind = Traverse_Kind_Of_Mode(WorkMode);
  if (kind == 0) return;
  Screen_Grid& g = s.Grid1();
  g.Set_Redraw(false);
  const int rows = g.Rows() - 1 - Rows_Left_Out(kind);
  // Colour for the last drawn row when no following row can tell: in the closing kinds it is the
  // closing leg.
  const Long last_colour = kind == KindTwoPoint || kind == KindClosed || kind == KindThreePoint ? ColorRed : ColorBlue;
  if (rows >= 1) {
    Double sx = PointX[StationIndex], sy = PointY[StationIndex];
    if (Inside_View(sx, sy)) {
      plan.Draw_Point_Circle(sx, sy, 3, ColorRed);
      plan.Draw_Text_At_Point(sx, sy, Trim_Blanks(PointName[StationIndex]), ColorBlue);
    }
    Double tx = sx, ty = sy;
    for (int r = 1; r <= rows; ++r) {
      // A filled column 1 starts a new station, which is the target of the row before it. This has
      // to come before the skip below, or a row without coordinates would lose the move.
      if (r > 1 && !Cell_Trim(g, r, 1).isEmpty()) sx = tx, sy = ty;
      if (Cell_Trim(g, r, 4).isEmpty() || Cell_Trim(g, r, 11).isEmpty()) continue;
      const Double x = Parse_Double(g.Text(r, 11)), y = Parse_Double(g.Text(r, 12));
      const bool inside = Inside_View(x, y);
      if (inside) {
        plan.Draw_Point_Circle(x, y, 3, ColorRed);
        const QString name = Cell_Trim(g, r, 2);
        if (!name.isEmpty()) plan.Draw_Text_At_Point(x, y, name, ColorBlue);
      }
      // One end inside the view is enough for the line to be drawn.
      if (inside || Inside_View(sx, sy)) {
        Long colour = last_colour;
        // A station name in the next row means that the traverse goes on from this target, so the
        // sight is a leg. The connecting kind can look ahead even from its last drawn row, as the
        // foresight row follows it.
        if (kind == KindConnecting || r < rows) colour = Cell_Trim(g, r + 1, 1).isEmpty() ? ColorBlue : ColorRed;
        plan.Draw_Line_Clipped(sx, sy, x, y, colour, 1, StyleSolid);
      }
      // Kept for points outside the view too, since the next station may stand there.
      tx = x, ty = y;
    }
  }
  g.Set_Redraw(true);
}

}  // namespace brolvex
