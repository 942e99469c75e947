/*
 * Turns a placed symbol line into segments, circles and arcs and hands them one by one to a sink,
 * so the plan picture and the plotter share one geometry. Draw_Symbol_Line picks the way of
 * drawing from the header's Param: band, mitred edges with corner marks, one circle, upright
 * copies, or copies stretched along each segment. For the plotter, Plot_Symbol_Line is the sink
 * and passes each figure on through the global Plot variables, filled before Add_Plot_Line is
 * called. Upright copies change ZuRotation for a while, and it has to be put back each time.
 */
#include <array>
#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "core/Text.h"
#include "plot/Drawing.h"
#include "plot/SymbolLines.h"

namespace brolvex {
namespace {

// Two edge chains, A and B: X and Y of points 1, 2 (the first line), 3, 4 ...
using Chains = std::array<std::array<std::vector<Double>, 2>, 2>;

// Carries symbol coordinates into the world. theta runs from +y towards +x, unlike the direction
// given to Move, which starts at +x. With theta 0, along 2 and across 1 land at sx + 1, sy + 2; a
// quarter turn sends along to +x and across to -y.
struct Frame {
  Double sx = 0, sy = 0, theta = 0;
  void At(Double along, Double across, Double& x, Double& y) const {
    x = sx + along * std::sin(theta) + across * std::cos(theta);
    y = sy + along * std::cos(theta) - across * std::sin(theta);
  }
};

Symbol_Figure Segment(const Frame& f, Double a1, Double b1, Double a2, Double b2) {
  Symbol_Figure g;
  g.kind = Symbol_Figure::Segment;
  f.At(a1, b1, g.x1, g.y1);
  f.At(a2, b2, g.x2, g.y2);
  return g;
}
Symbol_Figure Circle(const Frame& f, Double a, Double b, Double r) {
  Symbol_Figure g;
  g.kind = Symbol_Figure::Circle;
  f.At(a, b, g.x1, g.y1);
  g.r = r;
  return g;
}
Symbol_Figure Arc(const Frame& f, Double a, Double b, Double r, Double start_deg, Double end_deg) {
  Symbol_Figure g;
  g.kind = Symbol_Figure::Arc;
  f.At(a, b, g.x1, g.y1);
  g.r = r;
  g.a1 = Normalize_Angle(start_deg * Pi / 180 + f.theta);
  g.a2 = Normalize_Angle(end_deg * Pi / 180 + f.theta);
  return g;
}

// False for an index out of range, a symbol without elements or a range that runs past the table:
// first 5 and count 3 need element 7. Only after true may LineSymbolElement[first], the header, be
// read.
bool Symbol_Of(Integer index, Integer& first, Integer& count) {
  if (LineSymbolElementCount == 0 || index < 1 || index > LineSymbolCount) return false;
  first = LineSymbol[index].FirstElement;
  count = LineSymbol[index].ElementCount;
  return count > 0 && first >= 1 && first + count - 1 <= LineSymbolElementCount;
}

void Move(Double& x, Double& y, Double dir, Double t) {
  x += t * std::cos(dir);
  y += t * std::sin(dir);
}

// The type-8 edge lines of a kind-1 line joined into two mitred chains,
// which go out as segments, chain A first.
void Draw_Symbol_Edge_Chains(const SymbolLineRec& r, Integer first, Integer count, Chains& chain,
                             const Symbol_Figure_Sink& sink) {
  // The turn is kept from one segment to the next: with two type-8 elements the first feeds chain
  // A and the second chain B on every segment.
  int which = 0;
  for (int j = 1; j < r.VertexCount; ++j) {
    Double x1 = r.VertexX[j], y1 = r.VertexY[j], x2 = r.VertexX[j + 1], y2 = r.VertexY[j + 1];
    const Double phi = Calc_Direction_Angle(x1, y1, x2, y2);
    if (r.Offset != 0) Move(x1, y1, phi + HalfPi, r.Offset), Move(x2, y2, phi + HalfPi, r.Offset);
    const Double theta = Calc_Draw_Angle(x1, y1, x2, y2);
    for (Integer e = first; e < first + count; ++e) {
      const LineSymbolElementRec& el = LineSymbolElement[e];
      if (el.ElementType != 8) continue;
      Frame a{x1, y1, theta}, b{x2, y2, theta};
      Double px, py, qx, qy;
      a.At(el.Y1, el.X1, px, py);
      b.At(el.Y2, el.X2, qx, qy);
      chain[which][0].insert(chain[which][0].end(), {px, qx});
      chain[which][1].insert(chain[which][1].end(), {py, qy});
      which = 1 - which;
    }
  }
  for (auto& c : chain) {
    auto& xs = c[0];
    auto& ys = c[1];
    // Each line is a pair of points. Two neighbouring lines are cut with each other, and the cut
    // replaces the end of the first and the start of the second. The moved start still lies on its
    // own line, so the next cut comes out the same. A chain of 4 points has one cut, at m = 0.
    for (std::size_t m = 0; m + 3 < xs.size(); m += 2) {
      Double x = 0, y = 0;
      Calc_Line_Intersection(0, xs[m], ys[m], xs[m + 1], ys[m + 1], xs[m + 2], ys[m + 2], xs[m + 3], ys[m + 3], x, y);
      xs[m + 1] = xs[m + 2] = x;
      ys[m + 1] = ys[m + 2] = y;
    }
  }
  for (auto& c : chain)
    for (std::size_t m = 0; m + 1 < c[0].size(); m += 2) {
      Symbol_Figure g;
      g.x1 = c[0][m], g.y1 = c[1][m], g.x2 = c[0][m + 1], g.y2 = c[1][m + 1];
      sink(g);
    }
}

// The mark of every inner corner of a kind-1 line: a bar before and after
// the corner with hatch lines meeting on the corner's bisector.
void Draw_Symbol_Corner_Marks(LineSymbolElementRec& header, Chains& chain, const Symbol_Figure_Sink& sink) {
  // Sizes of the mark: w is the length of a bar, d the distance between the two bars, taken as d /
  // 2 to each side of the corner, and h the step between hatch lines.
  const Double w = header.X1, d = header.Y1, h = header.X2;
  // A count of 0 becomes 4 and is written back into the element table, so the header cannot be
  // passed as const.
  if (header.Count == 0) header.Count = 4;
  const int n = std::min<int>(header.Count, 10);
  const auto& ax = chain[0][0];
  const auto& ay = chain[0][1];
  const auto& bx = chain[1][0];
  const auto& by = chain[1][1];
  // Both chains are read at the same points: only symbols whose edge lines
  // come in pairs get corner marks.
  if (ax.size() != bx.size()) return;
  auto seg = [&](Double x1, Double y1, Double x2, Double y2) {
    Symbol_Figure g;
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    sink(g);
  };
  for (std::size_t m = 0; m + 3 < ax.size(); m += 2) {
    // After the mitring, point m + 1 of each chain is the corner itself. The line from A's corner
    // to B's is the bisector, and its middle is the centre of the mark.
    const Double cax = ax[m + 1], cay = ay[m + 1], cbx = bx[m + 1], cby = by[m + 1];
    const Double mx = (cax + cbx) / 2, my = (cay + cby) / 2;
    const Double f1 = Calc_Direction_Angle(ax[m], ay[m], ax[m + 1], ay[m + 1]);
    const Double f2 = Calc_Direction_Angle(ax[m + 2], ay[m + 2], ax[m + 3], ay[m + 3]);
    Double b1x = mx, b1y = my;
    Move(b1x, b1y, f1 + Pi, d / 2);
    Move(b1x, b1y, f1 + HalfPi, w / 2);
    Double b2x = b1x, b2y = b1y;
    Move(b2x, b2y, f1 - HalfPi, w);
    seg(b1x, b1y, b2x, b2y);
    Double gx = mx, gy = my;
    Move(gx, gy, f1 + HalfPi, w / 2);
    Double tx[10], ty[10];
    // Hatch t starts t * h down the bar and runs parallel to the incoming line to the bisector.
    // With w = 1, h = 0.2 and n = 4 the starts are at 0.2, 0.4, 0.6 and 0.8. The cuts are kept so
    // that the hatch lines from the second bar end at the same points.
    for (int t = 1; t <= n; ++t) {
      Double atx = b1x, aty = b1y, etx = gx, ety = gy;
      Move(atx, aty, f1 - HalfPi, t * h);
      Move(etx, ety, f1 - HalfPi, t * h);
      Double x = 0, y = 0;
      Calc_Line_Intersection(0, cax, cay, cbx, cby, atx, aty, etx, ety, x, y);
      tx[t - 1] = x, ty[t - 1] = y;
      seg(atx, aty, x, y);
    }
    Double b3x = mx, b3y = my;
    Move(b3x, b3y, f2, d / 2);
    Move(b3x, b3y, f2 + HalfPi, w / 2);
    Double b4x = b3x, b4y = b3y;
    Move(b4x, b4y, f2 - HalfPi, w);
    seg(b3x, b3y, b4x, b4y);
    for (int t = 1; t <= n; ++t) {
      Double px = b3x, py = b3y;
      Move(px, py, f2 - HalfPi, t * h);
      seg(px, py, tx[t - 1], ty[t - 1]);
    }
  }
}

// A kind-5 band between the base line (vertices 1-2) and the far line (3-4).
void Draw_Band_Symbol_Line(SymbolLineRec& r, Integer first, Integer count, const Symbol_Figure_Sink& sink) {
  const bool far3 = r.VertexX[3] == 0 && r.VertexY[3] == 0, far4 = r.VertexX[4] == 0 && r.VertexY[4] == 0;
  // A band without its far line is drawn as its base line on the plan only;
  // the record itself is left as it is.
  if (far3 || far4) {
    Symbol_Figure g;
    g.x1 = r.VertexX[1], g.y1 = r.VertexY[1], g.x2 = r.VertexX[2], g.y2 = r.VertexY[2];
    // Plot_Symbol_Line passes over figures with paper false; the plan drawing does not look at the
    // flag.
    g.paper = false;
    sink(g);
    return;
  }
  // sigma is the sign of the across values below. It depends on the side of the base line on which
  // vertex 3 lies, so the band grows towards the far line.
  const Double sigma =
      Calc_Included_Angle(r.VertexX[2], r.VertexY[2], r.VertexX[1], r.VertexY[1], r.VertexX[3], r.VertexY[3]) > Pi ? 1
                                                                                                                 : -1;
  const LineSymbolElementRec& head = LineSymbolElement[first];
  const Double rep = head.Y2, w = head.X1;
  const Double phi = Calc_Direction_Angle(r.VertexX[1], r.VertexY[1], r.VertexX[2], r.VertexY[2]);
  const Double len = Calc_Distance(r.VertexX[1], r.VertexY[1], r.VertexX[2], r.VertexY[2]);
  if (!(rep > 0)) return;
  // The copies are rounded to a whole number and then stretched to fill the line: len 10.4 with
  // rep 2 gives n = 5, s = 1.04 and step 2.08. A line shorter than half a repeat gets 0 copies and
  // is not drawn.
  const int n = int(std::floor(len / rep + 0.5));
  if (n == 0) return;
  const Double s = len / (n * rep), step = rep * s;
  Frame f{r.VertexX[1], r.VertexY[1], Calc_Draw_Angle(r.VertexX[1], r.VertexY[1], r.VertexX[2], r.VertexY[2])};
  // Across factors of the current copy, set by element type 1 and read by the types after it, so
  // the header has to come first in the table.
  Double rs = 1, rl = 1;
  for (int k = 1; k <= n; ++k) {
    for (Integer e = first; e < first + count; ++e) {
      const LineSymbolElementRec& el = LineSymbolElement[e];
      switch (el.ElementType) {
        case 1: {
          Double qx = f.sx, qy = f.sy;
          Move(qx, qy, phi, step);
          // The foot comes back in the result point, which a drawing leaves
          // as the user's calculation left it.
          const Double result_x = CurPointX, result_y = CurPointY;
          Calc_Foot_Point(qx, qy, r.VertexX[3], r.VertexY[3], r.VertexX[4], r.VertexY[4]);
          const Double qf = Calc_Distance(qx, qy, CurPointX, CurPointY);
          CurPointX = result_x, CurPointY = result_y;
          const Double ratio = w != 0 ? qf / w : 1;
          // rs only shrinks, while rl also grows: with w = 4 a measured width of 6 gives rs 1 and
          // rl 1.5, and a width of 3 gives 0.75 for both.
          rs = qf > w ? 1 : ratio;
          rl = ratio;
          break;
        }
        case 2: sink(Segment(f, s * el.Y1, sigma * rs * el.X1, s * el.Y2, sigma * rs * el.X2)); break;
        case 14:
        case 15:
          // Type 14 is drawn on every copy, type 15 on the first only. In the next pair it is type
          // 17 that repeats and type 16 that comes once.
          if (el.ElementType == 14 || k == 1)
            sink(Segment(f, s * el.Y1, sigma * rs * el.X1, s * el.Y2, sigma * rl * el.X2));
          break;
        case 16:
        case 17:
          if (el.ElementType == 17 || k == 1)
            sink(Segment(f, s * el.Y1, sigma * el.X1, s * el.Y2, sigma * rl * el.X2));
          break;
        case 9: {
          Double a = el.X2, b = el.Y2;
          // On this side start and end change places, so the arc takes the other part of the
          // circle.
          if (sigma == 1) Swap_Values(a, b);
          sink(Arc(f, s * el.Y1, sigma * el.X1, s * el.Param, a, b));
          break;
        }
        default: break;
      }
    }
    Move(f.sx, f.sy, phi, step);
  }
}

// The copies of one segment P1-P2: the element table's figures at each copy.
struct Segment_Pass {
  Integer first = 0, count = 0;
  Double scale = 1;
  // The first two flags tell whether the segment begins or ends the whole line, for figures drawn
  // once per line. corners means that edge lines and corner marks are already out: type 8 is left
  // out, and types 2 and 10 skip the last copy before an inner corner.
  bool first_segment = true, last_segment = true, corners = false, band_rules = false;
  // For the rubber band, types 3 and 4 leave out scale, and types 10 and 19 are not drawn.
  bool rubber = false;
};

void Segment_Figures(const Segment_Pass& p, Double x1, Double y1, Double x2, Double y2, Double offset, bool upright,
                     const Symbol_Figure_Sink& out) {
  const LineSymbolElementRec& head = LineSymbolElement[p.first];
  // The repeat is scaled before the copies are counted, so s only takes up the remainder: Y2 = 2,
  // scale 0.5 and len 5.2 give rep 1, n = 5 and s = 1.04.
  const Double rep = head.Y2 * p.scale;
  const Double phi = Calc_Direction_Angle(x1, y1, x2, y2);
  const Double len = Calc_Distance(x1, y1, x2, y2);
  int n = 1;
  Double s = 1, step = 1;
  if (!upright) {
    if (!(rep > 0)) return;
    n = int(std::floor(len / rep + 0.5));
    if (n == 0) return;
    s = len / (n * rep);
    step = rep * s;
  }
  if (offset != 0) Move(x1, y1, phi + HalfPi, offset), Move(x2, y2, phi + HalfPi, offset);
  const Double theta = upright ? 0 : Calc_Draw_Angle(x1, y1, x2, y2);
  Frame f{x1, y1, theta};
  const Double k_scale = p.scale;
  int counter10 = 0;
  for (int k = 1; k <= n; ++k) {
    const bool skip = p.corners && k == n && !p.last_segment;
    const bool once = k == 1 && p.first_segment;
    for (Integer e = p.first; e < p.first + p.count; ++e) {
      const LineSymbolElementRec& el = LineSymbolElement[e];
      const auto sink = [&](Symbol_Figure g) {
        g.element = el.ElementType;
        out(g);
      };
      // In types 2, 10 and 17 along values take stretch and scale but across values the scale
      // alone, so their reach to the side does not change with the segment's length.
      const Double sk = s * k_scale;
      switch (el.ElementType) {
        case 2:
          if (!skip) sink(Segment(f, sk * el.Y1, k_scale * el.X1, sk * el.Y2, k_scale * el.X2));
          break;
        case 3:
        case 12:
          if (el.ElementType == 12) sink(Circle(f, el.Y1, el.X1, el.Param));
          else if (p.rubber) sink(Circle(f, s * el.Y1, el.X1, s * el.Param));
          else sink(Circle(f, sk * el.Y1, el.X1, sk * el.Param));
          break;
        case 4:
          if (p.rubber) sink(Arc(f, s * el.Y1, el.X1, s * el.Param, el.X2, el.Y2));
          else sink(Arc(f, sk * el.Y1, el.X1, sk * el.Param, el.X2, el.Y2));
          break;
        case 9: sink(Arc(f, el.Y1, el.X1, el.Param, el.X2, el.Y2)); break;
        case 18: sink(Arc(f, sk * el.Y1, k_scale * el.X1, sk * el.Param, el.X2, el.Y2)); break;
        case 19:
          if (!p.rubber) sink(Arc(f, s * el.Y1, el.X1, el.Param, el.X2, el.Y2));
          break;
        case 5:
          if (once) sink(Segment(f, el.Y1, el.X1, el.Y2, el.X2));
          break;
        case 17:
          if (once) sink(Segment(f, sk * el.Y1, k_scale * el.X1, sk * el.Y2, k_scale * el.X2));
          break;
        case 6:
          if (once) sink(Circle(f, el.Y1, el.X1, el.Param));
          break;
        case 7:
          if (once) sink(Arc(f, el.Y1, el.X1, el.Param * s, el.X2, el.Y2));
          break;
        case 11:
          if (once) sink(Arc(f, el.Y1, el.X1, el.Param, el.X2, el.Y2));
          break;
        case 8:
          if (k == 1 && !p.corners) {
            Frame a{x1, y1, theta}, b{x2, y2, theta};
            Symbol_Figure g;
            a.At(el.Y1, el.X1, g.x1, g.y1);
            b.At(el.Y2, el.X2, g.x2, g.y2);
            sink(g);
          }
          break;
        case 10: {
          if (skip || p.rubber) break;
          // The counter flips at each type-10 element, so with one such element copies 1, 3 and 5
          // carry it.
          if (counter10 == 0) {
            Symbol_Figure g = Segment(f, sk * el.Y1, k_scale * el.X1, sk * el.Y2, k_scale * el.X2);
            if (Calc_Distance(x1, y1, g.x1, g.y1) <= len) sink(g);
          }
          counter10 = 1 - counter10;
          break;
        }
        case 13:
          // The closing arc hangs on P2 itself, not on the origin of the last copy.
          if (k == n && p.last_segment) {
            Frame at_end{x2, y2, theta};
            sink(Arc(at_end, 0, el.X1, el.Param, el.X2, el.Y2));
          }
          break;
        default: break;
      }
    }
    Move(f.sx, f.sy, phi, step);
  }
}

// Whether a figure of an upright copy, placed on unturned paper, lands on
// the sheet of the drawing turned by `rotation`: each of its ends (a
// circle's centre) where it lands, and for the figures drawn at the first
// vertex only (types 5, 6 and 7) the point they are drawn from.
bool Upright_Figure_On_Paper(const Symbol_Figure& g, Double rotation) {
  // The point goes to paper as an unturned drawing places it and is read back under the real
  // rotation, which is the one Is_Outside_Paper has to be asked with. ZuRotation is left at
  // rotation.
  const auto lands = [rotation](Double x, Double y) {
    Double px, py;
    ZuRotation = HalfPi;
    World_To_Paper(x, y, px, py);
    ZuRotation = rotation;
    Paper_To_World(px, py, x, y);
    return !Is_Outside_Paper(x, y);
  };
  if (g.element == 5 || g.element == 6 || g.element == 7) return lands(g.x1, g.y1);
  switch (g.kind) {
    case Symbol_Figure::Segment: return lands(g.x1, g.y1) && lands(g.x2, g.y2);
    case Symbol_Figure::Circle: return lands(g.x1, g.y1);
    case Symbol_Figure::Arc:
      return lands(g.x1 + g.r * std::sin(g.a1), g.y1 + g.r * std::cos(g.a1)) &&
             lands(g.x1 + g.r * std::sin(g.a2), g.y1 + g.r * std::cos(g.a2));
  }
  return true;
}

}  // namespace

// Undoes World_To_Paper for the ZuRotation in force, where HalfPi means unturned, so callers set
// that first. Without a turn, at 2 mm per metre, a px 10 mm past the centre gives an x 5 m past
// PaperWorldX.
void Paper_To_World(Double px, Double py, Double& x, Double& y) {
  Double rx = 0, ry = 0;
  Rotate_Point(px, py, rx, ry, PaperCenterX, PaperCenterY, -(ZuRotation - HalfPi));
  x = (rx - PaperCenterX) / PaperMmPerMetre + PaperWorldX;
  y = (ry - PaperCenterY) / PaperMmPerMetre + PaperWorldY;
}

void Draw_Symbol_Line(Integer i, bool plot, const Symbol_Figure_Sink& sink) {
  if (i < 1 || i > SymbolLineCount) return;
  SymbolLineRec& r = SymbolLine[i];
  Integer first = 0, count = 0;
  if (!Symbol_Of(r.SymbolIndex, first, count)) return;
  LineSymbolElementRec& head = LineSymbolElement[first];
  const int vc = std::clamp<int>(r.VertexCount, 0, MaxSymbolVertices);
  if (head.Param == 5) {
    if (vc >= 4) Draw_Band_Symbol_Line(r, first, count, sink);
    return;
  }
  bool corners = false;
  // An inner corner needs three vertices. After the edges and marks the code goes on to the
  // repeated figures below, and corners keeps the edge lines from being drawn twice.
  if (head.Param == 1 && vc >= 3) {
    Chains chain;
    Draw_Symbol_Edge_Chains(r, first, count, chain, sink);
    Draw_Symbol_Corner_Marks(head, chain, sink);
    corners = true;
  }
  const Double k = r.Scale == 0 ? 1 : r.Scale;
  if (head.Param == 3) {
    if (vc < 1) return;
    Symbol_Figure g;
    g.kind = Symbol_Figure::Circle;
    // Scale is a diameter here and is used as it stands, without the change of 0 to 1 made for k.
    g.x1 = r.VertexX[1], g.y1 = r.VertexY[1], g.r = r.Scale * 0.5;
    sink(g);
    return;
  }
  const bool upright = head.Param == 4;
  // Upright symbols sit on each vertex, others between neighbours: 4 vertices give 4 copies or 3
  // segments.
  const int d = upright ? vc : vc - 1;
  const Double rotation = ZuRotation;
  for (int seg = 1; seg <= d; ++seg) {
    Double x1 = r.VertexX[seg], y1 = r.VertexY[seg];
    Double x2 = upright ? x1 : r.VertexX[seg + 1], y2 = upright ? y1 : r.VertexY[seg + 1];
    Segment_Pass p;
    p.first = first, p.count = count, p.scale = k, p.corners = corners;
    p.first_segment = seg == 1;
    p.last_segment = seg == d;
    const bool turned = upright && plot;
    if (turned) {
      // The copy stands upright on the turned paper at its vertex: its
      // figures are placed on unturned paper.
      Double px, py;
      // The paper position is taken under the real rotation and read back as unturned. This gives
      // the world point that an unturned drawing prints at the same spot, so the order of the
      // ZuRotation changes matters.
      World_To_Paper(x1, y1, px, py);
      ZuRotation = HalfPi;
      Paper_To_World(px, py, x1, y1);
      ZuRotation = rotation;
      x2 = x1, y2 = y1;
    }
    Segment_Figures(p, x1, y1, x2, y2, r.Offset, upright, [&](const Symbol_Figure& g) {
      Symbol_Figure h = g;
      if (turned) {
        // The sink's own paper test is switched off because these coordinates are shifted; the
        // check below takes its place.
        h.test = false;
        if (!Upright_Figure_On_Paper(h, rotation)) h.paper = false;
      }
      sink(h);
    });
    ZuRotation = rotation;
  }
  ZuRotation = rotation;
}

// Works on the symbol in CurLineSymbol. scale and offset come back as they were used: kind 2 keeps
// its scale and loses its offset, other kinds keep the offset and get scale 1, and kind 5 changes
// neither.
void Symbol_Segment_Figures(Double x1, Double y1, Double x2, Double y2, Double& scale, Double& offset,
                            const Symbol_Figure_Sink& sink) {
  Integer first = 0, count = 0;
  if (!Symbol_Of(CurLineSymbol, first, count)) return;
  const LineSymbolElementRec& head = LineSymbolElement[first];
  if (head.Param == 5) {
    Symbol_Figure g;
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    sink(g);
    return;
  }
  if (head.Param != 2) scale = 1;
  else offset = 0;
  if (scale == 0) scale = 1;
  Segment_Pass p;
  p.first = first, p.count = count, p.scale = scale, p.rubber = true;
  Segment_Figures(p, x1, y1, x2, y2, offset, false, sink);
}

void Add_Plot_Circle(Double x, Double y, Double r, Long colour) {
  // An arc carries its angles in PlotX2 and PlotY2, so a circle clears them.
  PlotX2 = PlotY2 = 0;
  LineStartMark = LineEndMark = -1;
  PlotSize = PaperMmPerMetre * r;
  World_To_Paper(x, y, PlotX1, PlotY1);
  PlotPenColor = colour;
  Add_Plot_Line(3, 2, 0);
}

void Plot_Symbol_Circle(bool test, Double x, Double y, Double r, Long colour, Integer line_type) {
  if (test && Is_Outside_Paper(x, y)) return;
  PlotPenColor = colour;
  PlotLineType = line_type;
  Add_Plot_Circle(x, y, r, colour);
}

void Plot_Symbol_Segment(bool test, Double x1, Double y1, Double x2, Double y2, Long colour, Integer line_type) {
  // With test on, one end off the paper drops the whole segment; it is not shortened to the edge.
  if (test && (Is_Outside_Paper(x1, y1) || Is_Outside_Paper(x2, y2))) return;
  PlotPenColor = colour;
  PlotLineType = line_type;
  Integer c = 0;
  Plot_World_Line(c, x1, y1, x2, y2, -1, 3, 1, 0);
}

void Plot_Symbol_Arc(bool test, Double x, Double y, Double r, Double a1, Double a2, Long colour, Integer line_type) {
  const Double ex1 = x + r * std::sin(a1), ey1 = y + r * std::cos(a1);
  const Double ex2 = x + r * std::sin(a2), ey2 = y + r * std::cos(a2);
  if (test && (Is_Outside_Paper(ex1, ey1) || Is_Outside_Paper(ex2, ey2))) return;
  PlotPenColor = colour;
  LineStartMark = LineEndMark = -1;
  PlotLineType = line_type;
  PlotLineWidth = 1;
  World_To_Paper(x, y, PlotX1, PlotY1);
  PlotSize = PaperMmPerMetre * r;
  PlotX2 = Normalize_Angle(ZuRotation + a1 - HalfPi);
  PlotY2 = Normalize_Angle(ZuRotation + a2 - HalfPi);
  Add_Plot_Line(0, 2, 0);
}

void Plot_Symbol_Line(Integer i) {
  if (i < 1 || i > SymbolLineCount) return;
  const SymbolLineRec& r = SymbolLine[i];
  Integer first = 0, count = 0;
  if (!Symbol_Of(r.SymbolIndex, first, count)) return;
  const bool upright = LineSymbolElement[first].Param == 4;
  const Double rotation = ZuRotation;
  const Long colour = r.Color;
  Draw_Symbol_Line(i, true, [&](const Symbol_Figure& g) {
    if (!g.paper) return;
    // Set again for each figure and cleared after the last, so that later plot lines do not
    // inherit it.
    PlotElementKind = upright ? 13 : 10;
    // Upright copies are placed on unturned paper coordinates.
    if (upright) ZuRotation = HalfPi;
    LineStartMark = LineEndMark = -1;
    switch (g.kind) {
      case Symbol_Figure::Segment: Plot_Symbol_Segment(g.test, g.x1, g.y1, g.x2, g.y2, colour, 0); break;
      case Symbol_Figure::Circle: Plot_Symbol_Circle(g.test, g.x1, g.y1, g.r, colour, 0); break;
      case Symbol_Figure::Arc: Plot_Symbol_Arc(g.test, g.x1, g.y1, g.r, g.a1, g.a2, colour, 0); break;
    }
    ZuRotation = rotation;
  });
  PlotElementKind = 0;
  ZuRotation = rotation;
}

void Plot_Symbol_Lines() {
  const Integer current = CurLineSymbol;
  for (Integer c = 1; c <= SymbolLineCount; ++c)
    if (SymbolLine[c].Used == 1) Plot_Symbol_Line(c);
  if (SymbolLineCount > 0) CurLineSymbol = current;
}

}  // namespace brolvex
