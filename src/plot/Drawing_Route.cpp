// The route in the drawing: the IP polygon, the straights between the main
// points, each simple curve's arc and each clothoid as chords of about one
// paper millimetre, from the main-point table of the route subsystem. Every
// segment goes on paper only with both of its ends inside the paper range.
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "plot/Drawing.h"
#include "route/Clothoid.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

const MainPointRec& Mp(Integer i) { return MainPoint[std::size_t(i)]; }

void Plot_Route_Segment(Double x1, Double y1, Double x2, Double y2, Long colour) {
  if (Is_Outside_Paper(x1, y1) || Is_Outside_Paper(x2, y2)) return;
  Integer line_class = 0;
  Plot_World_Line(line_class, x1, y1, x2, y2, colour, 3, 1, 0);
}

void Load_Clothoid_From(const MainPointRec& m) {
  CurClothoid.L = m.Length;
  CurClothoid.StartX = m.X;
  CurClothoid.StartY = m.Y;
  CurClothoid.A = m.Parameter;
  CurClothoid.Turn = m.Turn;
  CurClothoid.StartDirection = m.Direction;
}

}  // namespace

void Plot_Route_Straight(Integer i) {
  if (i < 1 || i >= MainPointCount) return;
  Plot_Route_Segment(Mp(i).X, Mp(i).Y, Mp(i + 1).X, Mp(i + 1).Y, RouteStraightColor);
}

void Plot_Route_Arc(Double cy, Double cx, Double r, Long colour, Double from, Double to) {
  const Double n = std::nearbyint(PaperMmPerMetre * ArcLength);
  if (!(n > 0) || !std::isfinite(n) || !std::isfinite(r)) return;
  const Double sweep = to > from ? to - from : to + TwoPi - from;
  const Double step = sweep / n;
  Double px = 0, py = 0;
  for (long k = 0; k <= long(n); ++k) {
    const Double d = Normalize_Angle(HalfPi - (from + Double(k) * step));
    const Double x = cx + std::fabs(r) * std::cos(d), y = cy + std::fabs(r) * std::sin(d);
    if (k > 0) Plot_Route_Segment(px, py, x, y, colour);
    px = x, py = y;
  }
}

void Plot_Route_Clothoid(Long colour) {
  const ClothoidRec& k = CurClothoid;
  if (!(k.L > 0) || !std::isfinite(k.L)) return;
  const Double n = std::nearbyint(k.L * PaperMmPerMetre);
  if (!std::isfinite(n)) return;
  const Double step = n > 0 ? k.L / n : k.L;
  Double px = k.StartX, py = k.StartY, s = 0;
  for (long j = 0; j <= long(n); ++j) {
    s = std::min(s + step, k.L);
    Double x = 0, y = 0;
    // Stops where the tangent angle passes pi.
    if (!Calc_Clothoid_Point(s, k.StartX, k.StartY, x, y, k.StartDirection, k.A, k.Turn)) break;
    if (x != px || y != py) {
      Plot_Route_Segment(px, py, x, y, colour);
      px = x, py = y;
    }
  }
}

void Plot_Route() {
  // The table follows the IP list; a stale one is built again first.
  Calc_Main_Points();
  // Route chords are solid, whatever an earlier layer left in the register.
  PlotLineType = 0;
  for (Integer d = 1; d <= IpCount - 1; ++d) {
    const IpPointRec &a = IpPoint[std::size_t(d)], &b = IpPoint[std::size_t(d + 1)];
    Plot_Route_Segment(a.X, a.Y, b.X, b.Y, RouteIpColor);
  }
  Double mx = 0, my = 0, bx = 0, by = 0;
  Integer bc_turn = 1;
  auto next_chainage = [](Integer i) { return i < MainPointCount ? Mp(i + 1).Chainage : Mp(i).Chainage; };
  for (Integer i = 1; i <= MainPointCount; ++i) {
    const MainPointRec& m = Mp(i);
    switch (m.Kind) {
      case MpBp: Plot_Route_Straight(i); break;
      case MpBc:
        bx = m.X, by = m.Y;
        bc_turn = m.Turn;
        mx = m.X + m.Radius * std::cos(m.Direction);
        my = m.Y + m.Radius * std::sin(m.Direction);
        break;
      case MpEc: {
        if (i < 2) break;
        const MainPointRec& sp = Mp(i - 1);
        ArcLength = sp.Length;
        ArcStartAngle = Calc_Draw_Angle(mx, my, bx, by);
        ArcEndAngle = Calc_Draw_Angle(mx, my, m.X, m.Y);
        if (bc_turn != 1) std::swap(ArcStartAngle, ArcEndAngle);
        Plot_Route_Arc(my, mx, sp.Radius, RouteStraightColor, ArcEndAngle, ArcStartAngle);
        if (Round_Decimals(m.Chainage, 6) < Round_Decimals(next_chainage(i), 6)) Plot_Route_Straight(i);
        break;
      }
      case MpKa1:
        Load_Clothoid_From(m);
        Plot_Route_Clothoid(RouteClothoidColor);
        break;
      case MpKa2:
        Load_Clothoid_From(m);
        Plot_Route_Clothoid(RouteClothoidColor);
        if (m.Chainage < next_chainage(i)) Plot_Route_Straight(i);
        break;
      case MpKe1:
      case MpBend:
        if (m.Chainage < next_chainage(i)) Plot_Route_Straight(i);
        break;
      default: break;
    }
  }
}

}  // namespace brolvex
