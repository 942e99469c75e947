/*
 * Computes points on the route from chainages and widths and stores them in the site point list
 * with their kind and chainage. The target functions read the screen fields and leave their result
 * in the CurPoint variables, from which Register_Rosen_Point overwrites a namesake or appends a
 * new point. The two bulk runs share one pattern: SaveKirokubo is set to 0, a single
 * Route_Registration_Run carries the user's answer and the counts from point to point, and
 * Finish_Run reports and restores. Route_Ready rebuilds the main points before their count is
 * tested.
 */
#include "route/Route_Registration.h"

#include <cmath>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Upload.h"
#include "platform/Messages.h"
#include "route/Chainage_Text.h"
#include "route/Main_Points.h"
#include "route/Route_Drawing.h"
#include "route/Route_Stakes.h"
#include "route/Route_State.h"
#include "route/Stake_Names.h"

namespace brolvex {
namespace {

// Relies on the route kinds being numbered without a gap from KindMainPoint to KindRightWidth.
bool Is_Route_Kind(Integer kind) { return kind >= KindMainPoint && kind <= KindRightWidth; }

bool Route_Ready() {
  Calc_Main_Points();
  return RosenStationPitch != 0 && MainPointCount > 1;
}

void Redraw_With_Route(Main_Screen& form, int no_redraw) {
  if (no_redraw != 0) return;
  form.Plan().Draw_Plan(0);
  Services().Draw_Rosen_Plan(form.Plan(), 1);
}

// A BC that follows its KE-1, an EC followed by its KE-2: points that
// coincide with their neighbours.
bool Doubles_A_Neighbour(Integer k) {
  const MainPointRec& m = MainPoint[std::size_t(k)];
  // The index tests come first, so a neighbour is read only inside 1 to MainPointCount.
  if (m.Kind == MpBc && k > 1 && MainPoint[std::size_t(k - 1)].Kind == MpKe1) return true;
  if (m.Kind == MpEc && k < MainPointCount && MainPoint[std::size_t(k + 1)].Kind == MpKe2) return true;
  return false;
}

// The end of a bulk run: its refusals told once, the automatic save when the
// run added enough points.
void Finish_Run(const Route_Registration_Run& run, Long count_before, Byte kept_kirokubo) {
  if (run.full) Show_Max_Points_Msg();
  if (run.skipped > 0) Show_Message(OtherPointsSkippedMessage + QString::number(run.skipped));
  // Overwriting leaves PointCount unchanged, so only appended points count: with AutoSaveEvery at
  // 10, a run that appends 12 gets here, one that appends 9 and replaces 30 does not. The second
  // test keeps a run that added nothing out even if AutoSaveEvery is 0.
  if (PointCount - count_before >= AutoSaveEvery && PointCount > count_before) {
    AutoSaveCounter = AutoSaveEvery;
    Count_Auto_Save();
  }
  // Reached after a declined question too, because both bulk runs call Finish_Run unconditionally;
  // an early return added to them would leave SaveKirokubo at 0.
  SaveKirokubo = kept_kirokubo;
}

}  // namespace

// The same run object must be passed for a whole bulk run: it remembers that the question was
// asked and how it was answered, so later clashes follow the first reply. Once the list is full,
// each further call returns at once.
bool Register_Rosen_Point(Integer kind, Double chainage, Route_Registration_Run& run) {
  if (run.full) return false;
  const Long i = Find_Point_By_Name(CurPointName, 0);
  if (i > 0 && !Is_Route_Kind(PointKind[std::size_t(i)])) {
    if (!run.asked) {
      run.asked = true;
      run.replace_others = Ask_Choice(OtherPointsMessage + QStringLiteral("\r\n") + CurPointName.trimmed(), MsgYesNo) == AnsYes;
    }
    if (!run.replace_others) {
      ++run.skipped;
      return false;
    }
  }
  if (i > 0) {
    Overwrite_Point(i, CurPointName, CurPointX, CurPointY, CurPointH, 0, chainage);
    // Overwrite_Point is not given the kind, so it is set here; a replaced point of another kind
    // thereby becomes a route point.
    PointKind[std::size_t(i)] = kind;
  } else if (!Append_Point(kind, CurPointName, CurPointX, CurPointY, CurPointH, 0, chainage)) {
    // A refused append is taken to mean a full list and ends the run for the caller's loop.
    run.full = true;
    return false;
  }
  GenbaChanged = true;
  ++run.registered;
  return true;
}

bool Calc_Rosen_Stake_Target(Main_Screen& form, int no_redraw) {
  // The route goes over the plan whether or not it was redrawn first: this
  // screen's overlay draws the route itself.
  if (no_redraw == 0) form.Plan().Draw_Plan(0);
  Draw_Rosen_Plan(form, 1);
  if (!Route_Ready()) return false;
  const Double d = Parse_Double(form.txtKikai().Text());
  // Only the field is reformatted; the calculation below goes on with d as it was parsed.
  form.txtKikai().Set_Text(Format_Decimals(d, 4));
  const Stake_Width w = Choose_Stake_Width(Parse_Double(form.txtIH().Text()), Parse_Double(form.txtFH().Text()));
  const QString name = Format_Break_Chainage(d) + w.suffix;
  if (!Calc_Stake_Point(&form, d, w.left, w.right, w.width)) return false;
  form.txtTen().Set_Text(name);
  CurPointName = name;
  form.Plan().Draw_Current_Point(ColorRed);
  return true;
}

bool Calc_Rosen_Stake_Target_Side(Main_Screen& form, int no_redraw) {
  Redraw_With_Route(form, no_redraw);
  if (!Route_Ready()) return false;
  const Double d = Get_Chainage_From_Text(form.txtSuihei().Text().trimmed());
  if (d == NoChainage) {
    // An unreadable chainage empties the field, so that no text stays beside a target that was not
    // computed.
    form.txtSuihei().Set_Text(QString());
    return false;
  }
  const Double width = Parse_Double(form.txtIH().Text());
  const bool left = form.Control(u"Label4").Text() == QStringLiteral("左");
  // One field serves both sides: with 左 in Label4 the width goes to the left and the right gets 0;
  // with any other text it is the reverse.
  const Stake_Width w = Choose_Stake_Width(left ? width : 0, left ? 0 : width);
  if (!Calc_Stake_Point(&form, d, w.left, w.right, w.width)) return false;
  CurPointName = Format_Break_Chainage(d) + w.suffix;
  form.Plan().Draw_Current_Point(ColorRed);
  // Copied only after success, so a failed calculation leaves the previous stake-out target in
  // place.
  StakeTargetX = CurPointX;
  StakeTargetY = CurPointY;
  return true;
}

bool Register_Rosen_Target(Main_Screen& form) {
  if (!Calc_Rosen_Stake_Target(form, 1)) {
    // The calculation returns one false for two causes; asking Route_Ready again tells a missing
    // route from a chainage without a stake.
    Tell_Refusal(Route_Ready() ? NoStakeAtChainageMessage : NoRouteMessage);
    return false;
  }
  const Stake_Width w = Choose_Stake_Width(Parse_Double(form.txtIH().Text()), Parse_Double(form.txtFH().Text()));
  const QString height = form.txtKyori().Text().trimmed();
  // An empty field means no height, which is kept apart from a height of 0.
  CurPointH = height.isEmpty() ? NoHeight : Parse_Double(height);
  CurPointName = form.txtTen().Text().trimmed();
  // Read after the calculation reformatted the field, so the stored chainage is the one shown, to
  // 4 decimals.
  const Double chainage = Parse_Double(form.txtKikai().Text());
  if (w.width == 0) {
    // A centre point replaces its namesake without a question.
    Route_Registration_Run run;
    const bool ok = Register_Rosen_Point(w.kind, chainage, run);
    if (run.full) Show_Max_Points_Msg();
    if (ok) PlayBeep(6);
    return ok;
  }
  // A width stake is registered as any other result point: a point of the
  // same name is replaced only when the user says so.
  Long index = 0;
  form.Register_Current_Point(4, index);
  // An index still at 0 means that no point was stored, and there is nothing to mark with kind and
  // chainage.
  if (index <= 0) return false;
  PointKind[std::size_t(index)] = w.kind;
  PointChainage[std::size_t(index)] = chainage;
  return true;
}

void Register_Rosen_Stakes(Main_Screen& form) {
  const Long count_before = PointCount;
  const Stake_Width w = Choose_Stake_Width(Parse_Double(form.txtIH().Text()), Parse_Double(form.txtFH().Text()));
  const QString question = w.width > 0 ? QStringLiteral("幅杭点を座標登録します。") : QStringLiteral("中心点を座標登録します。");
  const Byte kept_kirokubo = SaveKirokubo;
  SaveKirokubo = 0;
  Route_Registration_Run run;
  if (Ask_Go_On(question, AnsYes) && Route_Ready()) {
    const Double end = MainPoint[std::size_t(MainPointCount)].Chainage;
    const Double step = Bulk_Stake_Step(RosenStationPitch, RosenPlusPitch);
    for (const Bulk_Station& st : Bulk_Stake_Stations(RosenStartChainage, end, step)) {
      if (run.full) break;
      // A copy, because Format_Chainage_Text rounds its argument in place. The value names the
      // stake, while st.distance is what the position is computed from and what is stored.
      Double v = st.value;
      const QString name = Format_Chainage_Text(v) + w.suffix;
      // A station that yields no stake is passed over and does not enter the skipped count, which
      // is kept for name clashes.
      if (!Calc_Stake_Point(&form, st.distance, w.left, w.right, w.width)) continue;
      CurPointName = name;
      Register_Rosen_Point(w.kind, st.distance, run);
    }
    // Without a width the main points are left to Register_Main_Points. The loop leaves out the
    // first and the last record of the table.
    if (w.width > 0)
      for (Integer k = 2; k <= MainPointCount - 1 && !run.full; ++k) {
        if (Doubles_A_Neighbour(k)) continue;
        MainPointRec& m = MainPoint[std::size_t(k)];
        // m is a reference, so the name is trimmed in the main-point table itself.
        m.Name = m.Name.trimmed();
        if (!Calc_Stake_Point(&form, m.Chainage, w.left, w.right, w.width)) continue;
        CurPointName = m.Name + w.suffix;
        Register_Rosen_Point(w.kind, m.Chainage, run);
      }
  }
  Finish_Run(run, count_before, kept_kirokubo);
  form.Plan().Draw_Plan(-1);
}

void Register_Main_Points() {
  const Byte kept_kirokubo = SaveKirokubo;
  SaveKirokubo = 0;
  const Long count_before = PointCount;
  Route_Registration_Run run;
  if (Ask_Go_On(QStringLiteral("主要点を座標登録します。"), AnsYes) && Route_Ready()) {
    for (Integer k = 1; k <= MainPointCount && !run.full; ++k) {
      if (Doubles_A_Neighbour(k)) continue;
      const MainPointRec& m = MainPoint[std::size_t(k)];
      CurPointName = m.Name.trimmed();
      // The coordinates come straight from the table; no stake calculation is involved.
      CurPointX = m.X;
      CurPointY = m.Y;
      // Set for each point, otherwise the height of an earlier result would be stored with it.
      CurPointH = NoHeight;
      Register_Rosen_Point(KindMainPoint, m.Chainage, run);
    }
  }
  Finish_Run(run, count_before, kept_kirokubo);
}

}  // namespace brolvex
