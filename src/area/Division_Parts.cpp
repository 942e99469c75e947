/*
 * Turns the exact cut of a parcel into coordinates that can be filed, shows it on the plan and
 * stores it. The two lists of millimetre candidates are combined into pairs, and each pair is
 * judged by its area first and by its distance from the sides second. Registration takes the
 * parcel names from shared state and hands each new point over through the CurPoint variables. The
 * points must be in the point list before the parcels are saved, because the saving looks every
 * vertex up by name.
 */
#include "area/Division_Parts.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "area/Area_State.h"
#include "area/Kakuti_File.h"
#include "area/Polygon.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

Division_Outline Policy_Outline(const Division_Outline& o) {
  Division_Outline out;
  for (int i = 1; i <= o.Count(); ++i) out.Add(Policy_Coordinate(o.x[i]), Policy_Coordinate(o.y[i]));
  return out;
}

// Vertex 1 is repeated in slot n+1 to close the ring while the count passed stays n: four corners
// fill slots 1 to 5 and are summed as 4. Slot 1 is read unconditionally, so the outline needs at
// least one vertex. The direction of the ring does not matter, as the sign is dropped.
Double Outline_Area(const Division_Outline& o) {
  Division_Outline closed = o;
  closed.Add(o.x[1], o.y[1]);
  return std::fabs(Polygon_Double_Area(o.Count(), closed.x, closed.y)) * 0.5;
}

Double Draw_Division_Part(Main_Screen& form, const Division_Outline& label_outline,
                          const Division_Outline& hatch_outline, Double raw_area) {
  // The rounding is done on the double area, as Make_Kakuti_Content does it, so the label agrees
  // with the filed area. A raw 10.12345674 doubles to 20.24691348, rounds to 20.246913 and halves
  // to 10.1234565, which is why seven decimals are shown.
  const Double area = Round_Decimals(raw_area * 2, 6) * 0.5;
  Fill_Polygon(form, 0, hatch_outline.Count(), hatch_outline.x, hatch_outline.y, FillUpwardDiagonal,
               DivisionHatchColor);
  Double sx = 0, sy = 0;
  const int n = label_outline.Count();
  for (int i = 1; i <= n; ++i) sx += label_outline.x[i], sy += label_outline.y[i];
  const Double mx = n > 0 ? sx / n : 0, my = n > 0 ? sy / n : 0;
  const Double ten = form.Plan().Ten_Pixel_Length();
  // Two points larger than the plan's font: LabelFontSize, or the program's
  // font while none is set.
  const int font = (LabelFontSize > 0 ? int(LabelFontSize) : QGuiApplication::font().pointSize()) + 2;
  // The name 20 pixels above the area text, or a line of that font and a
  // pixel above it where the line is taller, so that it never runs over it.
  QFont label = QGuiApplication::font();
  label.setPointSize(font);
  const int gap = std::max(20, QFontMetrics(label).height() + 1);
  // The gap is in pixels and ten is the plan length of 10 pixels. With a gap of 20 the name stands
  // at mx + ten and the area at mx - ten, one on either side of the mean; a larger gap moves only
  // the name.
  form.Plan().Draw_Text_At_Point(mx - ten + ten * gap / 10, my, DivisionYoutiName, ColorRed, font);
  form.Plan().Draw_Text_At_Point(mx - ten, my, Format_Decimals(Round_Decimals(area, 7), 7) + QStringLiteral("㎡"),
                                 ColorRed, font);
  return area;
}

// Walks a square of whole millimetres around (x, y) and keeps the points inside the band along the
// side.
std::vector<Mm_Point> Millimetre_Points_Near(Double x, Double y, const Division_Side& side, Double along,
                                             Double across) {
  const Double ax = Policy_Coordinate(side.x1), ay = Policy_Coordinate(side.y1);
  const Double bx = Policy_Coordinate(side.x2), by = Policy_Coordinate(side.y2);
  const Double len = Calc_Distance(ax, ay, bx, by);
  // A side of no length gives a zero direction; both band tests below then pass and only the
  // square limits the result.
  const Double ux = len > 0 ? (bx - ax) / len : 0, uy = len > 0 ? (by - ay) / len : 0;
  // A band turned to any angle extends at most along + across on either axis. With 0.003 and 0.001
  // around x = 10.0005, kx runs from 9996 to 10005.
  const Double reach = along + across;
  const long long kx0 = std::llround(std::floor((x - reach) * 1000)), kx1 = std::llround(std::ceil((x + reach) * 1000));
  const long long ky0 = std::llround(std::floor((y - reach) * 1000)), ky1 = std::llround(std::ceil((y + reach) * 1000));
  struct Candidate {
    Double distance;
    Mm_Point p;
  };
  std::vector<Candidate> found;
  for (long long kx = kx0; kx <= kx1; ++kx)
    for (long long ky = ky0; ky <= ky1; ++ky) {
      const Mm_Point p{Policy_Coordinate(Double(kx) / 1000), Policy_Coordinate(Double(ky) / 1000)};
      const Double dx = p.first - x, dy = p.second - y;
      // The dot product is the offset along the side, and the cross product below is the distance
      // from the side's line. The slack of 1e-9 keeps points that lie exactly on a limit from
      // being lost to floating-point error.
      if (std::fabs(dx * ux + dy * uy) > along + 1e-9) continue;
      if (std::fabs((p.first - ax) * uy - (p.second - ay) * ux) > across + 1e-9) continue;
      if (std::any_of(found.begin(), found.end(), [&](const Candidate& c) { return c.p == p; })) continue;
      found.push_back({std::hypot(dx, dy), p});
    }
  // The stable sort leaves equally distant points in scan order, so the same input gives the same
  // list.
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<Mm_Point> points;
  for (const Candidate& c : found) points.push_back(c.p);
  return points;
}

// The cross product is twice the triangle's area. For a side from (0, 0) to (20, 0) and a point at
// (5, 0.001) it is 0.02, giving 0.01 m².
Double Sliver_Area(const Mm_Point& p, const Division_Side& side) {
  const Double x1 = Policy_Coordinate(side.x1), y1 = Policy_Coordinate(side.y1);
  const Double x2 = Policy_Coordinate(side.x2), y2 = Policy_Coordinate(side.y2);
  return std::fabs((p.first - x1) * (y2 - y1) - (p.second - y1) * (x2 - x1)) * 0.5;
}

// With full digits only the tolerance counts and shown stays false.
Cut_Judgement Judge_Cut_Area(Double area, Double target, Double tolerance, bool full) {
  Cut_Judgement j;
  j.met = std::fabs(area - target) <= tolerance;
  if (full) return j;
  const Double t2 = Round_Decimals(Round_Decimals(target, 3), 2);
  j.shown = Round_Decimals(Parse_Double(Format_Decimals_Trunc(area, 2)), 2) == t2;
  // The comparison is with the target at 2 decimals. For a target of 100.23, an area of 100.232 is
  // shown and 0.002 off, so it is met; 100.237 is also shown but 0.007 off, so only the tolerance
  // could make it met.
  if (j.shown && std::fabs(t2 - Parse_Double(Format_Decimals_Trunc(area, 3))) < 0.004) j.met = true;
  return j;
}

// Tries every combination, so area_of runs once for each pair. If either list is empty, the result
// keeps its defaults, with meets false.
Millimetre_Pair Choose_Millimetre_Pair(const std::vector<Mm_Point>& near1, const Division_Side& side1,
                                       const Mm_Point& exact1, const std::vector<Mm_Point>& near2,
                                       const Division_Side& side2, const Mm_Point& exact2,
                                       const std::function<Double(const Mm_Point&, const Mm_Point&)>& area_of,
                                       Double target, Double tolerance) {
  Millimetre_Pair best;
  bool found = false;
  Double best_sliver = 0, best_key = 0;
  // The key is a distance in metres for pairs that meet the target and an area difference for the
  // others. The two kinds are never compared, because a difference in meets decides first. Slivers
  // of 0.0100000 and 0.0100005 count as equal, so the smaller move wins; on a full tie the earlier
  // pair stays.
  auto better = [&](bool meets, Double sliver, Double key) {
    if (!found) return true;
    if (meets != best.meets) return meets;
    if (!meets) return key < best_key;
    // Slivers within a square micrometre of each other count as equal.
    if (std::fabs(sliver - best_sliver) > 1e-6) return sliver < best_sliver;
    return key < best_key;
  };
  for (const Mm_Point& a : near1)
    for (const Mm_Point& b : near2) {
      const Double area = area_of(a, b);
      const Cut_Judgement j = Judge_Cut_Area(area, target, tolerance, false);
      // An area that merely shows as the target is enough here, even when it is not met.
      const bool meets = j.met || j.shown;
      const Double sliver = Sliver_Area(a, side1) + Sliver_Area(b, side2);
      const Double key = meets ? Calc_Distance(a.first, a.second, exact1.first, exact1.second) +
                                     Calc_Distance(b.first, b.second, exact2.first, exact2.second)
                               : std::fabs(area - target);
      if (better(meets, sliver, key)) {
        found = true;
        best = {a, b, area, meets};
        best_sliver = sliver, best_key = key;
      }
    }
  return best;
}

void Mark_New_Point(Main_Screen& form, Double x, Double y, const QString& name) {
  form.Plan().Draw_Point_Circle(x, y, 5, ColorRed);
  if (!name.isEmpty()) form.Plan().Draw_Text_At_Point(x, y, name, ColorRed);
}

namespace {

bool Agree_To_Overwrite(const QString& file) {
  if (!File_Exists(GenbaFolder + file + QStringLiteral(".kak"))) return true;
  const QString text = QStringLiteral("同じ名前の画地があります。\r\n[ ") + file + QStringLiteral(" ]\r\n上書きしますか｡ ");
  return Ask_Message(text, MsgYesNo + MsgIconQuestion) == AnsYes;
}

}  // namespace

bool Register_Division(const std::vector<New_Point>& points, const QStringList& youti, const QStringList& zanti) {
  const auto youti_file = Kakuti_File_Name(DivisionYoutiName);
  const auto zanti_file = Kakuti_File_Name(DivisionZantiName);
  // The names are compared as file names and without regard to case, since two names that end up
  // as one file would let the second parcel overwrite the first.
  if (!youti_file || !zanti_file || youti_file->compare(*zanti_file, Qt::CaseInsensitive) == 0) {
    Tell_Refusal(QStringLiteral("用地と残地に別々の画地名を入力してください。"));
    return false;
  }
  // All names are checked before the first point is registered, so an empty one stops the division
  // with the point list unchanged.
  for (const New_Point& p : points) {
    if (p.name.isEmpty()) {
      Tell_Refusal(QStringLiteral("求点名を入力してください。"));
      return false;
    }
  }
  if (!Agree_To_Overwrite(*youti_file) || !Agree_To_Overwrite(*zanti_file)) return false;
  for (const New_Point& p : points) {
    // Register_Point takes its input from these variables. An index still 0 afterwards means the
    // point was not registered, and no parcel file has been written by then.
    CurPointName = p.name;
    CurPointX = p.x;
    CurPointY = p.y;
    CurPointH = NoHeight;
    Long index = 0;
    Register_Point(KindIntersection, index);
    if (index == 0) {
      Tell_Refusal(QStringLiteral("求点が登録されていないため、画地を保存しません。"));
      return false;
    }
  }
  Double area = 0, rest = 0;
  const bool youti_saved = Save_Division_Kakuti(youti, *youti_file, area);
  if (youti_saved) DivisionArea = area;
  // The second parcel is not attempted when the first failed. DivisionArea is already set if only
  // the second fails.
  if (!youti_saved || !Save_Division_Kakuti(zanti, *zanti_file, rest)) {
    Tell_Refusal(QStringLiteral("画地ファイルを保存できませんでした。"));
    return false;
  }
  PlayBeep(6);
  return true;
}

}  // namespace brolvex
