/*
 * Carries one traverse run from the field book to a computed route table. Build_Traverse_Route
 * gathers the book and the point names into a request, builds the route from it, lays the route
 * out in Grid1 and hands that grid to the calculation of the kind. Each stage needs the result of
 * the one before, and a failure at any of them returns false with TraverseResultValid still false.
 * Registration and drawing later read the same grid, so it has to stay as the calculation left it.
 */
#include "traverse/Traverse_Run.h"

#include <QFile>

#include "core/Main_Screen.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "traverse/Route_Builder.h"
#include "traverse/Route_Table.h"
#include "traverse/Sight_Reduction.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"
#include "platform/Read_Limits.h"

namespace brolvex {

namespace {

// Keeps TraverseBusy set for the length of a run or a registration.
class Busy_Guard {
 public:
  // The caller tests the flag before making the guard, so the guard never clears a flag that
  // someone else set. The destructor releases it on the many early returns.
  Busy_Guard() { TraverseBusy = true; }
  ~Busy_Guard() { TraverseBusy = false; }
  // A copy would clear the flag when it was destroyed, while the run was still going on.
  Busy_Guard(const Busy_Guard&) = delete;
  Busy_Guard& operator=(const Busy_Guard&) = delete;
};

// The closed kind does not come through here: its calculation also needs the angle from
// Read_Closed_Start_Angles and the route lines, so the caller calls it directly.
bool Run_Computation(Screen_Grid& g, const Route_Request& q, const QStringList& route) {
  switch (q.kind) {
    case KindRadiation: return Calc_Radiation_Traverse(g, q.kind, q.start, q.backsight);
    case KindOpen: return Calc_Open_Traverse(g, q.kind, q.start, q.backsight);
    case KindConnecting: return Calc_Connecting_Traverse(g, q.start, q.backsight, q.end, q.foresight);
    case KindTwoPoint: return Calc_Two_Point_Traverse(g, q.start, q.end);
    case KindThreePoint: return Calc_Three_Point_Traverse(g, q.start, q.end, q.backsight);
    default: (void)route; return false;
  }
}

}  // namespace

bool Build_Traverse_Route(Main_Screen& s, const QString& kek_path) {
  if (TraverseBusy) return false;
  Busy_Guard busy;
  // Cleared ahead of the first check, so that a failed run cannot leave the results of an earlier
  // one open to registration.
  TraverseResultValid = false;
  s.CmdTourokuTs().Set_Enabled(false);
  if (!File_Exists(kek_path)) {
    Show_Message(Missing_File_Text(kek_path, Read_Kind::Text, QStringLiteral("ファイルがありません。")));
    return false;
  }
  // Read before the points are looked at: a file there that does not read
  // (a link, too large) is told by the read, not passed over.
  const auto book = Read_Field_Book(kek_path);
  if (!book) return false;
  Route_Request q;
  q.kind = Traverse_Kind_Of_Mode(WorkMode);
  if (q.kind == 0) return false;
  q.start = Trim_Blanks(s.Control(u"txtKikai").Text());
  q.backsight = Trim_Blanks(s.Control(u"txtBs").Text());
  q.end = Trim_Blanks(s.Control(u"txtSuihei").Text());
  q.foresight = Trim_Blanks(s.Control(u"txtVerti").Text());
  // Radiation is always radial; the other kinds follow the check box.
  q.radial = q.kind == KindRadiation ? 1 : static_cast<Byte>(s.Control(u"chkKakuti").Value() == 1 ? 1 : 0);
  QFile::remove(Traverse_Work_File(QStringLiteral("Dummy.txt")));
  // Names the kind does not use are emptied before the check, so text left in their boxes has no
  // effect. A two-point run, for example, keeps only start and end.
  if (q.kind == KindRadiation || q.kind == KindOpen) q.end.clear(), q.foresight.clear();
  if (q.kind == KindTwoPoint) q.backsight.clear(), q.foresight.clear();
  if (q.kind == KindClosed || q.kind == KindThreePoint) q.foresight.clear();
  if (!Check_Known_Points(q.kind, q.start, q.backsight, q.end, q.foresight)) return false;

  Set_Hourglass(11);
  const Route_Result route = Build_Route(*book, q);
  if (!route.built) {
    QFile::remove(Traverse_Work_File(QStringLiteral("Dummy2.txt")));
    return false;
  }
  Set_Hourglass(11);
  QString second;
  Double backsight_to_end = 0, end_to_second = 0;
  if (q.kind == KindClosed) Read_Closed_Start_Angles(route.lines, q.end, second, backsight_to_end, end_to_second);
  Make_Sight_Table(route.lines);
  Screen_Grid& g = s.Grid1();
  Make_Traverse_Grid(g, q.kind, route.lines, q.end, second, end_to_second);
  const bool computed = q.kind == KindClosed
                            ? Calc_Closed_Traverse(g, q.start, q.backsight, q.end, backsight_to_end, route.lines)
                            : Run_Computation(g, q, route.lines);
  Set_Hourglass(0);
  // Removed before the result is tested, so the file goes whether or not the computation
  // succeeded.
  QFile::remove(Traverse_Work_File(QStringLiteral("Dummy2.txt")));
  if (!computed) return false;   // the computation has shown why
  // Relies on the order of the kind constants: those from KindConnecting upwards end with a
  // summary row, whose columns 6, 10 and 12 are reported here.
  if (q.kind >= KindConnecting) {
    const int last = g.Rows() - 1;
    g.Set_Row(last);
    g.Set_Col(10);
    const QString accuracy = QStringLiteral(" 実測精度= ") + g.Text(last, 12) + QStringLiteral("\r\n\r\n") +
                             QStringLiteral(" 閉合差Ｈ= ") + g.Text(last, 10) + QStringLiteral("m");
    PlayBeep(1);
    // Only these two kinds have an angular closure to report.
    if (q.kind == KindConnecting || q.kind == KindClosed)
      Show_Message(QStringLiteral(" 測角誤差= ") + g.Text(last, 6) + QStringLiteral("秒\r\n\r\n") + accuracy);
    else
      Show_Message(accuracy);
  } else {
    PlayBeep(1);
    Show_Message(QStringLiteral("路線の作成を完了しました。"));
  }
  TraverseResultValid = true;
  s.Plan().Draw_Plan(-1);
  return true;
}

}  // namespace brolvex
