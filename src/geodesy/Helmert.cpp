// Helmert transformation: the fit, its summary and the mode's registration.
#include "geodesy/Helmert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "geodesy/GeodesyState.h"
#include "platform/Messages.h"

namespace brolvex {

// The means become the origins of both systems, so the fit needs to find only rotation and scale.
// The division needs at least one pair; Fit_Helmert lets through no fewer than two.
void Calc_Helmert_Centroids(std::span<const Helmert_Pair> pairs, Helmert_Fit& fit) {
  Double sx = 0, sy = 0, tx = 0, ty = 0;
  for (const auto& p : pairs) {
    sx += p.src_x;
    sy += p.src_y;
    tx += p.dst_x;
    ty += p.dst_y;
  }
  const Double n = static_cast<Double>(pairs.size());
  fit.mean_src_x = sx / n;
  fit.mean_src_y = sy / n;
  fit.mean_dst_x = tx / n;
  fit.mean_dst_y = ty / n;
}

// Least-squares fit on coordinates reduced to the centroids, which must already be in the fit. It
// solves for a = scale * cos and b = scale * sin, then splits them into scale and angle. False
// leaves rotation and scale unset.
bool Calc_Helmert_Parameters(std::span<const Helmert_Pair> pairs, Helmert_Fit& fit) {
  Double sum_ys2 = 0, sum_xs2 = 0, sum_yt_ys = 0, sum_xt_xs = 0, sum_yt_xs = 0, sum_xt_ys = 0;
  for (const auto& p : pairs) {
    const Double dxs = p.src_x - fit.mean_src_x, dys = p.src_y - fit.mean_src_y;
    const Double dxt = p.dst_x - fit.mean_dst_x, dyt = p.dst_y - fit.mean_dst_y;
    sum_ys2 += dys * dys;
    sum_xs2 += dxs * dxs;
    sum_yt_ys += dyt * dys;
    sum_xt_xs += dxt * dxs;
    sum_yt_xs += dyt * dxs;
    sum_xt_ys += dxt * dys;
  }
  const Double q = sum_ys2 + sum_xs2;
  // All source points on one spot: neither scale nor rotation is defined.
  if (q == 0 || !std::isfinite(q)) return false;
  const Double a = (sum_yt_ys + sum_xt_xs) / q;
  const Double b = (sum_yt_xs - sum_xt_ys) / q;
  Double theta, s;
  // The quotient b / a needs a nonzero a. For a quarter turn, (1,0) to (0,2) and (-1,0) to (0,-2),
  // a is 0 and b is 2, which gives the angle Pi/2 and the scale 2.
  if (a != 0) {
    theta = std::atan(b / a);
    s = a / std::cos(theta);
  } else {
    theta = HalfPi;
    s = b;
  }
  // atan yields only angles between -Pi/2 and Pi/2, so a negative a shows up as a negative scale.
  // For a half turn, a = -1 and b = 0 give angle 0 and scale -1, turned here into scale 1 and
  // angle Pi.
  if (s < 0) {
    s = std::fabs(s);
    theta = theta + Pi;
  }
  fit.rotation = Normalize_Angle(theta);
  fit.scale = s;
  return true;
}

void Calc_Helmert_Residuals(std::span<const Helmert_Pair> pairs, int scale_fixed, Helmert_Fit& fit) {
  // With a fixed scale the coefficients are the bare cosine and sine, while fit.scale keeps the
  // fitted value for display. They must be set before the loop, as Apply_Helmert works with them.
  if (scale_fixed == 1) {
    fit.coef_a = std::cos(fit.rotation);
    fit.coef_b = std::sin(fit.rotation);
  } else {
    fit.coef_a = fit.scale * std::cos(fit.rotation);
    fit.coef_b = fit.scale * std::sin(fit.rotation);
  }
  Double sum_vx2 = 0, sum_vy2 = 0;
  for (const auto& p : pairs) {
    Double x = 0, y = 0;
    Apply_Helmert(fit, p.src_x, p.src_y, x, y);
    sum_vx2 += (x - p.dst_x) * (x - p.dst_x);
    sum_vy2 += (y - p.dst_y) * (y - p.dst_y);
  }
  const Double n = static_cast<Double>(pairs.size());
  const Double weights = n;   // every residual has the weight 1
  // The divisor is n squared: four pairs with a square sum of 0.0016 give the root of 0.0016 / 16,
  // which is 0.01.
  fit.rms_x = std::sqrt(sum_vx2 / (n * weights));
  fit.rms_y = std::sqrt(sum_vy2 / (n * weights));
  // Each pair gives two equations for four unknowns, hence 2n - 4. Two pairs would divide by zero,
  // so sigma needs at least three.
  fit.has_sigma = pairs.size() > 2;
  if (fit.has_sigma) fit.sigma = std::sqrt((sum_vx2 + sum_vy2) / (2 * n - 4));
}

// The order is fixed: the parameters need the centroids, and the residuals need rotation and
// scale. Fewer than two pairs, or source points all on one spot, give no fit.
std::optional<Helmert_Fit> Fit_Helmert(std::span<const Helmert_Pair> pairs, int scale_fixed) {
  if (pairs.size() < 2) return std::nullopt;
  Helmert_Fit fit;
  Calc_Helmert_Centroids(pairs, fit);
  if (!Calc_Helmert_Parameters(pairs, fit)) return std::nullopt;
  Calc_Helmert_Residuals(pairs, scale_fixed, fit);
  return fit;
}

// Reduces the point to the source centroid, turns and scales it, then shifts it to the target
// centroid. With centroids (10,10) and (100,200), coef_a 0 and coef_b 1, the point (12,10) becomes
// (100,202).
void Apply_Helmert(const Helmert_Fit& fit, Double x, Double y, Double& out_x, Double& out_y) {
  const Double dx = x - fit.mean_src_x, dy = y - fit.mean_src_y;
  out_x = dx * fit.coef_a + fit.mean_dst_x - dy * fit.coef_b;
  out_y = dx * fit.coef_b + fit.mean_dst_y + dy * fit.coef_a;
}

bool Helmert_Transform_Points(int scale_fixed, std::span<const Helmert_Pair> pairs,
                              std::span<const Double> x, std::span<const Double> y,
                              std::span<Double> out_x, std::span<Double> out_y) {
  // The shared Helmert values change only after a successful fit; a failed one leaves those of the
  // run before.
  const auto fit = Fit_Helmert(pairs, scale_fixed);
  if (!fit) return false;
  HelmertMeanSrcX = fit->mean_src_x;
  HelmertMeanSrcY = fit->mean_src_y;
  HelmertMeanDstX = fit->mean_dst_x;
  HelmertMeanDstY = fit->mean_dst_y;
  HelmertScale = fit->scale;
  HelmertRotation = fit->rotation;
  HelmertCoefA = fit->coef_a;
  HelmertCoefB = fit->coef_b;
  HelmertRmsX = fit->rms_x;
  HelmertRmsY = fit->rms_y;
  // With two pairs HelmertSigma keeps its earlier value, which Helmert_Summary_Text does not print
  // for so few pairs.
  if (fit->has_sigma) HelmertSigma = fit->sigma;
  // Stops at the shortest of the four spans, so a short output array is not overrun.
  for (size_t k = 0; k < x.size() && k < y.size() && k < out_x.size() && k < out_y.size(); ++k)
    Apply_Helmert(*fit, x[k], y[k], out_x[k], out_y[k]);
  return true;
}

QString Helmert_Summary_Text(const Helmert_Fit& fit, int pair_count, int scale_fixed) {
  const QString crlf = QStringLiteral("\r\n");
  QString t;
  if (pair_count > 2) {
    t += QStringLiteral("標準偏差") + QString(10, u' ') + QStringLiteral("= ") + Format_Decimals(fit.sigma, 3) +
         QStringLiteral("m") + crlf;
    t += QStringLiteral("平均二乗誤差 Ｘ = ") + Format_Decimals(fit.rms_x, 3) + QStringLiteral("m") + crlf;
    t += QStringLiteral("平均二乗誤差 Ｙ = ") + Format_Decimals(fit.rms_y, 3) + QStringLiteral("m") + crlf;
  }
  t += QStringLiteral("距離比率") + QString(10, u' ') + QStringLiteral("= ") + Format_Decimals(fit.scale, 6) + crlf;
  const Double degrees = Round_Angle_Unit(fit.rotation, 1);
  t += QStringLiteral("回転角") + QString(13, u' ') + QStringLiteral("= ") +
       Format_Decimals(Convert_To_Dms(0, degrees), 4) + crlf;
  // The ratio printed above is the fitted one even when the scale is fixed, so this line tells the
  // user that 1.0 is used instead.
  if (scale_fixed == 1) t += QStringLiteral("計算に使用する距離比率は 1.0 です。") + crlf;
  return t;
}

QString Helmert_Question_Text(const QString& summary, int existing_targets) {
  QString t = summary + QStringLiteral("\r\n");
  if (existing_targets > 0)
    t += QStringLiteral("同名の点が ") + QString::number(existing_targets) +
         QStringLiteral(" 点あり、上書きされます。\r\n");
  return t + QStringLiteral("登録しますか。");
}

namespace {

bool Is_Point_Index(Long i) { return i >= 1 && i <= PointCount; }

// Stores the current result point under its name: a live point of that name
// is overwritten and becomes kind 3, otherwise the point is appended as kind 3.
// False when the list is full.
bool Register_Transformed_Point() {
  // The stake height of an overwritten point is kept, while an appended point starts with 0.
  const Long i = Find_Point_By_Name(CurPointName, 0);
  if (i > 0) {
    Overwrite_Point(i, CurPointName, CurPointX, CurPointY, CurPointH, PointStakeHeight[i], 0);
    PointKind[i] = KindIntersection;
    return true;
  }
  if (Append_Point(KindIntersection, CurPointName, CurPointX, CurPointY, CurPointH, 0, 0)) return true;
  Show_Max_Points_Msg();
  return false;
}

// The number of pairs: the rows before the first row whose column is empty;
// 0 when no row is empty.
int Count_Grid_Pairs(Main_Screen& screen, int col) {
  for (int r = 1; r <= screen.Grid1().Rows() - 1; ++r)
    if (Trim_At_Nul(screen.Grid1().Text(r, col)).isEmpty()) return r - 1;
  return 0;
}

}  // namespace

// Reads the pairs from the grid, fits them, transforms the chosen points and registers them after
// a question. Answering no still returns true, with the results left in the shared Helmert values;
// false means the calculation was refused.
bool Calc_Helmert_Transform(Main_Screen& screen, int scale_fixed) {
  HelmertPairCount = 0;
  HelmertTargetCount = 0;
  screen.Grid1().Set_Redraw(false);
  // Grid redraw is off from here on, so an early exit goes through this helper to turn it on again
  // before the message.
  auto refuse = [&screen](const QString& why) {
    screen.Grid1().Set_Redraw(true);
    Tell_Refusal(why);
    return false;
  };

  // Column 3 holds the point number in the source system, column 4 the one in the target system.
  // Both must be filled down to the same row.
  const int n = Count_Grid_Pairs(screen, 3);
  const int d = Count_Grid_Pairs(screen, 4);
  const bool all = screen.Control(u"CheckTrv").Value() == 1;
  if (d != n || n < 2 || d < 2) return refuse(QStringLiteral("基準点の組を２組以上入力してください。"));
  if (!all && SelectedCount == 0) return refuse(QStringLiteral("変換する点を選択してください。"));

  std::vector<Helmert_Pair> pairs(n);
  std::vector<Long> pair_points;
  for (int i = 0; i < n; ++i) {
    const Long s = Parse_Integer(screen.Grid1().Text(i + 1, 3));
    const Long t = Parse_Integer(screen.Grid1().Text(i + 1, 4));
    if (!Is_Point_Index(s) || !Is_Point_Index(t)) return refuse(QStringLiteral("基準点の組に登録されていない点があります。"));
    pairs[i] = {PointX[s], PointY[s], PointX[t], PointY[t]};
    pair_points.push_back(s);
    pair_points.push_back(t);
  }

  // Builds the selection anew from the live points, leaving out both points of each pair.
  // SelectedPoint is filled from entry 1, and the user's earlier selection is lost.
  if (all) {
    SelectedCount = 0;
    for (Long i = 1; i <= PointCount; ++i) {
      if (PointKind[i] == KindDeleted) continue;
      if (std::find(pair_points.begin(), pair_points.end(), i) != pair_points.end()) continue;
      SelectedPoint[++SelectedCount] = i;
    }
  }
  const Long m = SelectedCount;
  // Pairs and coordinates are copied out of the point list, so overwriting points during
  // registration cannot change the input of the calculation.
  std::vector<Double> xs(m), ys(m), out_x(m), out_y(m);
  for (Long k = 0; k < m; ++k) {
    const Long i = SelectedPoint[k + 1];
    if (!Is_Point_Index(i)) return refuse(QStringLiteral("変換する点に登録されていない点があります。"));
    xs[k] = PointX[i];
    ys[k] = PointY[i];
  }

  HelmertPairCount = static_cast<Integer>(n);
  HelmertTargetCount = static_cast<Integer>(m);
  if (!Helmert_Transform_Points(scale_fixed, pairs, xs, ys, out_x, out_y))
    return refuse(QStringLiteral("変換係数を計算できません。基準点の組を確認してください。"));

  Helmert_Fit shown;
  shown.sigma = HelmertSigma;
  shown.rms_x = HelmertRmsX;
  shown.rms_y = HelmertRmsY;
  shown.scale = HelmertScale;
  shown.rotation = HelmertRotation;
  const QString summary = Helmert_Summary_Text(shown, n, scale_fixed);

  // The names the transformed points take, with the name affix. Names that
  // some point already bears are counted in the question, as those points
  // are overwritten: without an affix every transformed point replaces the
  // point it was computed from, which moves the site into the new system.
  std::vector<QString> names(m);
  int existing = 0;
  // The names are settled once, before anything is registered, so the count in the question and
  // the registration work from the same names.
  for (Long k = 0; k < m; ++k) {
    names[k] = Add_Name_Affix(Trim_At_Nul(PointName[SelectedPoint[k + 1]]));
    if (Find_Point_By_Name(names[k], 0) > 0) ++existing;
  }
  const bool register_points = Ask_Message(Helmert_Question_Text(summary, existing), MsgYesNo) == AnsYes;
  KirokuboCallCount = 0;

  if (register_points) {
    const Long start_count = PointCount;
    for (Long k = 0; k < m; ++k) {
      const Long i = SelectedPoint[k + 1];
      CurPointName = names[k];
      CurPointX = out_x[k];
      CurPointY = out_y[k];
      // The transformation is plane only; the height is carried over from the source point.
      CurPointH = PointH[i];
      // When the list is full the loop ends, and the points registered up to then stay.
      if (!Register_Transformed_Point()) break;
    }
    // Only appended points raise PointCount, so a run that just overwrites points does not trigger
    // this save step.
    if (PointCount >= start_count + AutoSaveEvery) {
      AutoSaveCounter = AutoSaveEvery;
      Count_Auto_Save();
    }
  }

  screen.Grid1().Set_Redraw(true);
  screen.Control(u"CheckTrv").Set_Value(0);
  return true;
}

// Each complete pair gets a blue line from source to target, and the selected points are drawn in
// red. Rows with a missing or unknown point number are skipped.
void Draw_Helmert_Pairs(Main_Screen& screen, int no_redraw) {
  if (no_redraw == 0) screen.Plan().Draw_Plan(0);
  screen.Grid1().Set_Redraw(false);
  for (int r = 1; r <= screen.Grid1().Rows() - 1; ++r) {
    const Long s = Parse_Integer(screen.Grid1().Text(r, 3));
    const Long t = Parse_Integer(screen.Grid1().Text(r, 4));
    if (s > 0 && t > 0 && s <= PointCount && t <= PointCount)
      screen.Plan().Draw_Line_Clipped(PointX[s], PointY[s], PointX[t], PointY[t], ColorBlue, 1, StyleSolid);
  }
  screen.Grid1().Set_Redraw(true);
  for (Long k = 1; k <= SelectedCount; ++k) {
    const Long i = SelectedPoint[k];
    if (!Is_Point_Index(i)) continue;
    // Draw_Current_Point takes its point from the shared current point, which is left at the last
    // selected point drawn.
    CurPointX = PointX[i];
    CurPointY = PointY[i];
    CurPointName = Trim_At_Nul(PointName[i]);
    screen.Plan().Draw_Current_Point(ColorRed);
  }
}

}  // namespace brolvex
