#include <algorithm>
#include <cmath>

#include "area/Area_State.h"
#include "area/Sansya.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"
#include "plan/PlanState.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

constexpr Long LabelBlue = 0xFF0000;   // RGB(0, 0, 255)

// Set when the last automatic table stopped at a vertex without a height.
bool TableIncomplete = false;

struct Table_Totals {
  Double slope = 0, plan = 0;
  bool heights_missing = false;
};

QString Total_Text(Double total) { return Format_Decimals(Round_Decimals(total, 6), 6) + QStringLiteral("㎡"); }

// A side cut to k decimals: rounded, or with SansyaSideTruncate truncated.
Double Cut_Side(Double v, int k) {
  return SansyaSideTruncate == 0 ? Round_Decimals(v, k) : Parse_Double(Format_Decimals_Trunc(v, k));
}

Double Heron(Double a, Double b, Double c) {
  Double longest = 0;
  if (Is_Not_Triangle(a, b, c, longest) == -1) return 0;
  const Double s = (a + b + c) * 0.5;
  return std::sqrt(std::fabs(s * (s - a) * (s - b) * (s - c)));
}

// Common step 1: every triangle turned clockwise.
void Make_Clockwise() {
  for (Long t = 1; t <= SansyaCount; ++t) {
    const Long p[3] = {SansyaPointA[t], SansyaPointB[t], SansyaPointC[t]};
    std::vector<Double> x{0, PointX[p[0]], PointX[p[1]], PointX[p[2]], PointX[p[0]]};
    std::vector<Double> y{0, PointY[p[0]], PointY[p[1]], PointY[p[2]], PointY[p[0]]};
    if (Polygon_Double_Area(3, x, y) > 0) std::swap(SansyaPointB[t], SansyaPointC[t]);
  }
}

QString Side_Letter(int side) { return side == 1 ? QStringLiteral("a") : side == 2 ? QStringLiteral("b") : QStringLiteral("c"); }

// Common step 3: the triangles chained by shared sides and renumbered in
// chain order, each turned so that its side a is the one it shares. A sweep
// that chains nothing more ends the chaining (at most max_sweeps); triangles
// left loose follow in their order.
void Chain_Triangles(int max_sweeps) {
  const Long n = SansyaCount;
  std::vector<Long> chain;
  std::vector<bool> in_chain(n + 1, false);
  for (int sweep = 0; Long(chain.size()) < n && sweep < max_sweeps; ++sweep) {
    const std::size_t before = chain.size();
    for (Long t = 1; t <= n; ++t) {
      if (in_chain[t]) continue;
      int shared = 0;
      if (t == 1) {
        shared = 1;
      } else {
        for (std::size_t k = 0; k < chain.size() && shared == 0; ++k) {
          int first_side = 0;
          if (chain[k] != t) shared = Find_Shared_Side(chain[k], t, first_side);
        }
      }
      if (shared == 0) continue;
      chain.push_back(t);
      in_chain[t] = true;
      const Long a = SansyaPointA[t], b = SansyaPointB[t], c = SansyaPointC[t];
      if (shared == 2) SansyaPointA[t] = b, SansyaPointB[t] = c, SansyaPointC[t] = a;
      if (shared == 3) SansyaPointA[t] = c, SansyaPointB[t] = a, SansyaPointC[t] = b;
    }
    if (chain.size() == before) break;
  }
  for (Long t = 1; t <= n; ++t)
    if (!in_chain[t]) chain.push_back(t);
  std::vector<Long> a(n + 2, 0), b(n + 2, 0), c(n + 2, 0);
  for (Long k = 0; k < n; ++k) a[k + 1] = SansyaPointA[chain[k]], b[k + 1] = SansyaPointB[chain[k]], c[k + 1] = SansyaPointC[chain[k]];
  SansyaPointA = a, SansyaPointB = b, SansyaPointC = c;
}

// Common steps 2 to 5 for the triangles 1..SansyaCount: the grid rows, the
// chaining, the attach triangles and each row. The automatic table stops at
// the first triangle with a vertex without a height; the terrain table goes
// on and leaves that triangle's slope cells empty.
Table_Totals Write_Rows(Main_Screen& form, int max_sweeps, bool stop_at_missing_height) {
  Screen_Grid& grid = form.Grid1();
  const Long n = SansyaCount;
  grid.Set_Rows(int(n) + 2);
  grid.Set_Redraw(false);
  Chain_Triangles(max_sweeps);
  std::vector<int> attach(n + 1, 0);
  std::vector<QString> letter(n + 1);
  for (Long t = 2; t <= n; ++t) {
    for (Long p = 1; p < t; ++p) {
      int first_side = 0;
      if (Find_Shared_Side(p, t, first_side) != 0) {
        attach[t] = int(p);
        letter[t] = Side_Letter(first_side);
        break;
      }
    }
  }
  const int k = SansyaSideDecimals + 2;
  Table_Totals totals;
  SansyaSlopeAreaTotal = 0;
  for (Long t = 1; t <= n; ++t) {
    const Long v[3] = {SansyaPointA[t], SansyaPointB[t], SansyaPointC[t]};
    bool missing = false;
    for (Long p : v) {
      if (PointH[p] != NoHeight) continue;
      Show_Message(QStringLiteral("標高値が不正です。") + PointName[p]);
      missing = true;
    }
    if (missing) {
      totals.heights_missing = true;
      if (stop_at_missing_height) return totals;
    }
    Double slope[3], plan_side[3];
    for (int i = 0; i < 3; ++i) {
      const Long p = v[i], q = v[(i + 1) % 3];
      const Double d = Calc_Distance_Rounded(PointX[p], PointY[p], PointX[q], PointY[q]);
      const Double h = Calc_Diff_Rounded(PointH[p], PointH[q]);
      slope[i] = Cut_Side(std::sqrt(h * h + d * d), k);
      plan_side[i] = Cut_Side(d, k);
    }
    const Double slope_area = Heron(slope[0], slope[1], slope[2]);
    const Double plan_area = Heron(plan_side[0], plan_side[1], plan_side[2]);
    if (!missing) SansyaSlopeAreaTotal += slope_area;
    totals.plan += plan_area;
    const int row = int(t);
    grid.Set_Text(row, 1, QString::number(t));
    for (int i = 0; i < 3; ++i) {
      grid.Set_Text(row, 2 + i, missing ? QString() : Format_Decimals(slope[i], k));
      grid.Set_Text(row, 6 + i, Format_Decimals(plan_side[i], k));
    }
    grid.Set_Text(row, 5, missing ? QString() : Format_Decimals(slope_area, 6));
    grid.Set_Text(row, 9, Format_Decimals(plan_area, 6));
    grid.Set_Text(row, 10, PointName[v[0]].trimmed() + QLatin1Char(',') + PointName[v[1]].trimmed() +
                               QLatin1Char(',') + PointName[v[2]].trimmed());
    grid.Set_Text(row, 11, attach[t] > 0 ? QString::number(attach[t]) : QString());
    grid.Set_Text(row, 12, letter[t]);
  }
  totals.slope = SansyaSlopeAreaTotal;
  return totals;
}

void Write_Totals(Main_Screen& form, const Table_Totals& totals) {
  const int row = int(SansyaCount) + 1;
  form.Grid1().Set_Text(row, 5, Total_Text(totals.slope));
  form.Grid1().Set_Text(row, 9, Total_Text(totals.plan));
}

}  // namespace

int Find_Shared_Side(Long first, Long second, int& first_side) {
  auto side = [](Long t, int s) {
    const Long a = SansyaPointA[t], b = SansyaPointB[t], c = SansyaPointC[t];
    return s == 1 ? std::pair{a, b} : s == 2 ? std::pair{b, c} : std::pair{c, a};
  };
  for (int i = 1; i <= 3; ++i) {
    const auto [p, q] = side(first, i);
    for (int j = 1; j <= 3; ++j) {
      const auto [r, s] = side(second, j);
      if ((p == r && q == s) || (p == s && q == r)) {
        first_side = i;
        return j;
      }
    }
  }
  return 0;
}

void Sort_Keys_With_Index(int count, std::vector<Long>& positions, std::vector<Double>& keys) {
  if (count < 2) return;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i < count; ++i) {
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(positions[i], positions[i + 1]);
        swapped = true;
      }
    }
  }
}

bool Sansya_Table_Incomplete() { return TableIncomplete; }

void Calc_Sansya_Table(Main_Screen& form) {
  const int font_size = form.Plan().Font_Size();
  bool made = false;
  if (SansyaDone == 0) {
    Divide_Parcel_Sansya(1);
    made = true;
  }
  if (SansyaOutlineCount < 3 || SansyaCount < 1) return;
  Table_Totals totals;
  if (made) {
    Make_Clockwise();
    totals = Write_Rows(form, int(SansyaCount) + 1, true);
    TableIncomplete = totals.heights_missing;
    if (TableIncomplete) {
      form.Grid1().Set_Redraw(true);
      form.Plan().Set_Font_Size(font_size);
      return;
    }
  }
  form.Grid1().Set_Redraw(true);
  // The label and the numbers in Mincho; the face stays for later texts.
  form.Plan().Set_Font_Name(DefaultPlotFont);
  if (made) Write_Totals(form, totals);
  // The slope total labelled 20 pixels south of the outline's vertex mean,
  // where the plan puts the lot's name above and right of the same point:
  // further south when a label line is taller than 20 pixels (2 pixels
  // between them), so the total never covers the name.
  if (!TableIncomplete) {
    Double sx = 0, sy = 0;
    for (Long k = 1; k <= SansyaOutlineCount; ++k) sx += PointX[SansyaOutlinePoint[k]], sy += PointY[SansyaOutlinePoint[k]];
    const Double south_px = std::max<Double>(20, std::ceil(form.Plan().Label_Line_Height()) + 2);
    const Double x = sx / SansyaOutlineCount - south_px / 10 * form.Plan().Ten_Pixel_Length();
    form.Plan().Draw_Text_At_Point(x, sy / SansyaOutlineCount, Total_Text(SansyaSlopeAreaTotal), LabelBlue);
  }
  Draw_Sansya_Division(form);
  form.Plan().Set_Font_Size(font_size);
}

void Calc_Tin_Sansya_Table(Main_Screen& form, const std::vector<Sansya_Triangle>& tin) {
  const int font_size = form.Plan().Font_Size();
  const Long n = Long(tin.size());
  SansyaCount = n;
  SansyaPointA.assign(n + 2, 0);
  SansyaPointB.assign(n + 2, 0);
  SansyaPointC.assign(n + 2, 0);
  for (Long t = 1; t <= n; ++t)
    SansyaPointA[t] = tin[t - 1].first, SansyaPointB[t] = tin[t - 1].second, SansyaPointC[t] = tin[t - 1].third;
  Make_Clockwise();
  // Entered nearest first: by the distance of the incentre from the first picked point.
  const Long ref = SelectedCount > 0 ? SelectedPoint[1] : 0;
  std::vector<Long> positions(n + 2, 0);
  std::vector<Double> keys(n + 2, 0);
  for (Long t = 1; t <= n; ++t) {
    Double x = 0, y = 0;
    Calc_Triangle_Incentre(SansyaPointA[t], SansyaPointB[t], SansyaPointC[t], x, y);
    keys[t] = Calc_Distance(PointX[ref], PointY[ref], x, y);
    positions[t] = t;
  }
  Sort_Keys_With_Index(int(n), positions, keys);
  const std::vector<Long> a = SansyaPointA, b = SansyaPointB, c = SansyaPointC;
  for (Long t = 1; t <= n; ++t)
    SansyaPointA[t] = a[positions[t]], SansyaPointB[t] = b[positions[t]], SansyaPointC[t] = c[positions[t]];
  const Table_Totals totals = Write_Rows(form, int(n) + 1, false);
  form.Grid1().Set_Redraw(true);
  if (totals.heights_missing) {
    // No totals of a table with unknown slopes, nor those of an earlier table.
    form.Grid1().Set_Text(int(n) + 1, 5, QString());
    form.Grid1().Set_Text(int(n) + 1, 9, QString());
    form.Plan().Set_Font_Size(font_size);
    return;
  }
  form.Plan().Set_Font_Name(DefaultPlotFont);
  Write_Totals(form, totals);
  form.Plan().Draw_Plan(-1);
  form.Plan().Set_Font_Size(font_size);
}

}  // namespace brolvex
