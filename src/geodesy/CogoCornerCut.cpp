// Corner cut (mode 66): the cut line of a given length across the corner B
// between its sides towards A and C, at equal distances from the corner.
#include <cmath>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Sound.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"

namespace brolvex {

using namespace cogo;

bool Calc_Corner_Cut(Main_Screen& form, int no_redraw, bool announce_nameless, QString* why) {
  const auto refuse = [why](const QString& words) {
    if (why) *why = words;
    return false;
  };
  const QString missing_point = QStringLiteral("隅切りする角の３点を入力してください。");
  const Long ia = StationIndex, ib = BacksightIndex, ic = TargetIndex;
  if (!Has_Point(ia) || !Has_Point(ib)) return refuse(missing_point);
  Redraw_Unless(form, no_redraw);
  const Xy a = Point_At(ia), b = Point_At(ib);
  Draw_Segment(form, a, b, ColorRed);

  Double t = 0;
  Xy c;
  if (Has_Point(ic)) {
    c = Point_At(ic);
    Draw_Segment(form, b, c, ColorRed);
    t = Corner_Angle(a, b, c);
  }
  const Double cut = Field_Value(form, u"txtVerti");
  if (cut > 0) form.Control(u"txtVerti").Set_Text(Format_Decimals(cut, 3));
  if (cut <= 0) return refuse(QStringLiteral("隅切り長を入力してください。"));
  if (t <= 0) return refuse(Has_Point(ic) ? QStringLiteral("隅の角度が０のため隅切りできません。") : missing_point);

  const Double d = Corner_Cut_Distance(cut, t);
  form.Control(u"txtKyori").Set_Text(Format_Decimals(d, 3));
  const QString kept_name = CurPointName;

  // A cut point at distance d from B towards `toward`, named from a field;
  // a nameless point is not marked (and sounds 17 when announced).
  auto cut_point = [&](Xy toward, QStringView name_field) {
    const Xy p = Polar_Point(b, d, Direction_Between(b, toward));
    CurPointX = p.x;
    CurPointY = p.y;
    CurPointName = Field_Text(form, name_field);
    CurPointH = NoHeight;
    if (!CurPointName.isEmpty()) form.Plan().Draw_Current_Point(ColorRed);
    else if (announce_nameless) PlayBeep(17);
    return p;
  };
  // First cut point, on the side B->C, named from txtdh; then the second,
  // on the side B->A, named from txtTen: the current point.
  const Xy on_bc = cut_point(c, u"txtdh");
  CurPoint2X = on_bc.x;
  CurPoint2Y = on_bc.y;
  const Xy on_ba = cut_point(a, u"txtTen");

  Draw_Segment(form, on_ba, on_bc, ColorBlue);
  CurPointName = kept_name;
  return true;
}

bool Register_Corner_Cut(Main_Screen& form) {
  if (QString why; !Calc_Corner_Cut(form, 1, true, &why)) {
    Tell_Refusal(why);
    return false;
  }
  struct Cut_Point {
    QString name;
    Double x, y;
  };
  const Cut_Point points[] = {
      {Field_Text(form, u"txtTen"), CurPointX, CurPointY},
      {Field_Text(form, u"txtdh"), CurPoint2X, CurPoint2Y},
  };
  // A cut point without a name is not stored: it would enter the list
  // nameless, where no look-up finds it again.
  bool stored = false;
  for (const auto& p : points) {
    if (p.name.isEmpty()) continue;
    CurPointName = p.name;
    CurPointX = p.x;
    CurPointY = p.y;
    CurPointH = NoHeight;
    Long index = 0;
    Register_Point(KindIntersection, index);
    stored = true;
  }
  // Neither named: the calculation has sounded 17 for each; nothing is stored.
  if (!stored) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    return false;
  }
  PlayBeep(6);
  return true;
}

}  // namespace brolvex
