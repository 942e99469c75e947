#include "plan/PlanDraw.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/SiteFilesFormat.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "plan/PlanScreen.h"

namespace brolvex {
namespace {

constexpr Double Degree = 3.14159265358979 / 180;

// Black lines and arcs turn white on a black plan.
Long Visible_Black(Long colour) { return (colour == 0 && PlanBackColor == 0) ? 0xFFFFFF : colour; }

void Set_Pen(Plan_Canvas& c, Long colour, int width, int style) {
  // One pen object per distinct look: the redraw sets thousands of pens.
  struct Key {
    Long colour;
    int width;
    int style;
  };
  static Key last{-1, -1, -1};
  static QPen pen;
  if (last.colour != colour || last.width != width || last.style != style) {
    pen = Plan_Pen(colour, width, style);
    last = {colour, width, style};
  }
  c.painter.setPen(pen);
}

QPointF Pixel(const Plan_Canvas& c, Double x, Double y) {
  Double row, column;
  World_To_Pixel(c.view, x, y, row, column);
  return QPointF(column, row);
}

// The raster figures, into the canvas's batch when it has one.
void Raster_Line_On(Plan_Canvas& c, Double x0, Double y0, Double x1, Double y1, QRgb colour, int style) {
  if (c.batch) {
    c.batch->Line(x0, y0, x1, y1, colour, style);
  } else {
    Raster_Line(c.raster, x0, y0, x1, y1, colour, style);
  }
}

// Before the painter draws over figures a batch still holds: those drawn,
// and the painter given the pen and brush the arcs among them leave.
void Draw_Batch_First(Plan_Canvas& c) {
  if (!c.batch) return;
  c.batch->Draw();
  if (c.batch_pen >= 0) {
    Set_Pen(c, c.batch_pen, 1, 1);
    c.painter.setBrush(Qt::NoBrush);
    c.batch_pen = -1;
  }
}

// The text's top-left corner at (column, row) in the painter's font.
void Print_At(Plan_Canvas& c, Double column, Double row, const QString& text, Long colour) {
  const QRgb rgb = Plan_Rgb(colour);
  if (c.batch ? c.batch->Text(column, row, text, rgb, c.painter.font())
              : Raster_Text(c.raster, column, row, text, rgb, c.painter.font()))
    return;
  Draw_Batch_First(c);
  c.painter.setPen(Plan_Color(colour));
  const QFontMetricsF fm(c.painter.font());
  c.painter.drawText(QPointF(column, row + fm.ascent()), text);
}

// The drawing-angle intervals of the circle about (cx, cy) with radius r
// (pixels) that lie inside the rectangle [0, w] x [0, h] (pixel rows grow
// downwards, so drawing angles are measured with the row axis flipped).
std::vector<std::pair<Double, Double>> Circle_Inside_Intervals(Double cx, Double cy, Double r,
                                                               Double w, Double h) {
  std::vector<std::pair<Double, Double>> out;
  auto angle_of = [&](Double px, Double py) { return Normalize_Angle(std::atan2(cy - py, px - cx)); };
  std::vector<Double> cuts;
  // Vertical edges x = 0 and x = w, horizontal edges y = 0 and y = h.
  for (Double ex : {0.0, w}) {
    const Double d = ex - cx;
    if (std::fabs(d) > r) continue;
    const Double s = std::sqrt(r * r - d * d);
    for (Double py : {cy - s, cy + s})
      if (py >= 0 && py <= h) cuts.push_back(angle_of(ex, py));
  }
  for (Double ey : {0.0, h}) {
    const Double d = ey - cy;
    if (std::fabs(d) > r) continue;
    const Double s = std::sqrt(r * r - d * d);
    for (Double px : {cx - s, cx + s})
      if (px >= 0 && px <= w) cuts.push_back(angle_of(px, ey));
  }
  auto inside = [&](Double a) {
    const Double px = cx + r * std::cos(a), py = cy - r * std::sin(a);
    return px >= 0 && px <= w && py >= 0 && py <= h;
  };
  if (cuts.empty()) {
    if (inside(0)) out.emplace_back(0, 2 * M_PI);
    return out;
  }
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const Double a = cuts[i];
    const Double b = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 2 * M_PI;
    if (b - a < 1e-12) continue;
    if (inside((a + b) / 2)) out.emplace_back(a, b);
  }
  return out;
}

// Draws the arc about (cx, cy) with pixel radius r from drawing angle a to
// a + sweep, counter-clockwise, as the polyline of For_Arc_Vertices.
void Polyline_Arc(Plan_Canvas& c, Double cx, Double cy, Double r, Double a, Double sweep,
                  Long colour) {
  if (c.raster.bits) {
    if (c.batch) {
      c.batch->Arc(cx, cy, r, a, sweep, Plan_Rgb(colour));
    } else {
      Raster_Arc(c.raster, cx, cy, r, a, sweep, Plan_Rgb(colour));
    }
    return;
  }
  QPainterPath path;
  For_Arc_Vertices(cx, cy, r, a, sweep, [&](Double x, Double y) {
    if (path.elementCount() == 0) {
      path.moveTo(x, y);
    } else {
      path.lineTo(x, y);
    }
  });
  c.painter.drawPath(path);
}

}  // namespace

void End_Raster_Batch(Plan_Canvas& c) {
  Draw_Batch_First(c);
  c.batch = nullptr;
}

std::optional<Clipped_Segment> Clip_Segment_To_View(Double x1, Double y1, Double x2, Double y2,
                                                    Double x_min, Double y_min, Double x_max,
                                                    Double y_max) {
  // Parametric clipping against the four half-planes: every direction,
  // axis-parallel ones included, keeps its visible part.
  Double t0 = 0, t1 = 1;
  const Double dx = x2 - x1, dy = y2 - y1;
  auto clip = [&](Double p, Double q) {
    if (p == 0) return q >= 0;
    const Double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
    return true;
  };
  if (!clip(-dx, x1 - x_min) || !clip(dx, x_max - x1) || !clip(-dy, y1 - y_min) ||
      !clip(dy, y_max - y1))
    return std::nullopt;
  if (t1 <= t0) return std::nullopt;
  return Clipped_Segment{x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy};
}

QPen Plan_Pen(Long colour, int width, int style) {
  QPen pen(Plan_Color(colour));
  pen.setWidth(std::max(width, 1));
  switch (style) {
    case 2: pen.setStyle(Qt::DashLine); break;
    case 3: pen.setStyle(Qt::DotLine); break;
    case 4: pen.setStyle(Qt::DashDotLine); break;
    case 5: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

void Draw_Line_Styled(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                      int width, int style) {
  if (c.raster.bits && width <= 1) {
    const QPointF a = Pixel(c, x1, y1), b = Pixel(c, x2, y2);
    Raster_Line_On(c, a.x(), a.y(), b.x(), b.y(), Plan_Rgb(colour), style);
    return;
  }
  Draw_Batch_First(c);
  Set_Pen(c, colour, width, style);
  c.painter.drawLine(Pixel(c, x1, y1), Pixel(c, x2, y2));
}

void Draw_Line_Clipped(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                       int width, int style) {
  const Plan_View& v = c.view;
  const auto s = Clip_Segment_To_View(x1, y1, x2, y2, v.ViewXMin, v.ViewYMin, v.ViewXMax, v.ViewYMax);
  if (!s) return;
  Draw_Line_Styled(c, s->x1, s->y1, s->x2, s->y2, Visible_Black(colour), width, style);
}

void Draw_World_Box(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                    int width) {
  Draw_Batch_First(c);
  Set_Pen(c, colour, width, 1);
  c.painter.setBrush(Qt::NoBrush);
  c.painter.drawRect(QRectF(Pixel(c, x1, y1), Pixel(c, x2, y2)).normalized());
}

void Draw_Paper_Frame(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                      int width) {
  Draw_Batch_First(c);
  const Double t = ZuRotation - HalfPi;
  const Double h = ZuGroundHeight;
  const Double x3 = x1 + h * std::cos(t), y3 = y1 + h * std::sin(t);
  const Double x4 = x2 + h * std::cos(t), y4 = y2 + h * std::sin(t);
  Set_Pen(c, colour, width, 1);
  const QPointF p1 = Pixel(c, x1, y1), p2 = Pixel(c, x2, y2), p3 = Pixel(c, x3, y3),
                p4 = Pixel(c, x4, y4);
  c.painter.drawLine(p1, p2);
  c.painter.drawLine(p1, p3);
  c.painter.drawLine(p3, p4);
  c.painter.drawLine(p4, p2);
}

void Draw_Point_Circle(Plan_Canvas& c, Double x, Double y, Double radius_pixels, Long colour) {
  if (!Is_Inside_View(c.view, x, y)) return;
  c.fore_color = colour;
  if (c.raster.bits) {
    const QPointF p = Pixel(c, x, y);
    if (c.batch) {
      c.batch->Circle(p.x(), p.y(), radius_pixels, Plan_Rgb(colour), c.fill_solid, Plan_Rgb(c.fill_color));
    } else {
      Raster_Circle(c.raster, p.x(), p.y(), radius_pixels, Plan_Rgb(colour), c.fill_solid,
                    Plan_Rgb(c.fill_color));
    }
    return;
  }
  Set_Pen(c, colour, 1, 1);
  if (c.fill_solid) {
    c.painter.setBrush(Plan_Color(c.fill_color));
  } else {
    c.painter.setBrush(Qt::NoBrush);
  }
  c.painter.drawEllipse(Pixel(c, x, y), radius_pixels, radius_pixels);
}

void Draw_Arc(Plan_Canvas& c, Double cx, Double cy, Double radius, Long colour, Double start,
              Double end) {
  const Plan_View& v = c.view;
  Double row, column;
  World_To_Pixel(v, cx, cy, row, column);
  const Double r = std::fabs(radius * v.PixPerMeterY);
  if (!(r > 0) || !std::isfinite(r)) return;
  start = Normalize_Angle(start);
  end = Normalize_Angle(end);
  Double sweep = end - start;
  if (sweep <= 0) sweep += 2 * M_PI;   // equal angles: the full circle
  if (c.batch) {
    c.batch_pen = Visible_Black(colour);
  } else {
    Set_Pen(c, Visible_Black(colour), 1, 1);
    c.painter.setBrush(Qt::NoBrush);
  }
  const Double w = c.width, h = c.height;
  // A circle wholly on the picture is drawn by the painter's arc.
  const Long shown = Visible_Black(colour);
  if (column - r >= 0 && column + r <= w && row - r >= 0 && row + r <= h) {
    if (c.raster.bits) {
      Polyline_Arc(c, column, row, r, start, sweep, shown);
      return;
    }
    const QRectF box(column - r, row - r, 2 * r, 2 * r);
    const int a16 = int(std::lround(start / Degree * 16));
    const int s16 = int(std::lround(sweep / Degree * 16));
    if (s16 >= 360 * 16) {
      c.painter.drawEllipse(box);
    } else {
      c.painter.drawArc(box, a16, s16);
    }
    return;
  }
  // Otherwise only the parts of the arc that lie on the picture are drawn,
  // wherever the centre is.
  for (const auto& [a, b] : Circle_Inside_Intervals(column, row, r, w, h)) {
    // Intersect [a, b] with [start, start + sweep] on the circle.
    for (int k = -1; k <= 1; ++k) {
      const Double lo = std::max(a, start + k * 2 * M_PI);
      const Double hi = std::min(b, start + sweep + k * 2 * M_PI);
      if (hi > lo) Polyline_Arc(c, column, row, r, lo, hi - lo, shown);
    }
  }
}

void Draw_Arc_Between_Points(Plan_Canvas& c, Double x1, Double y1, Double cx, Double cy, Double x2,
                             Double y2, Long colour, Double radius) {
  const Double start = Calc_Draw_Angle(cx, cy, x1, y1);
  const Double end = Calc_Draw_Angle(cx, cy, x2, y2);
  Draw_Arc(c, cx, cy, radius, colour, start, end);
}

int Arc_Chord_Count(Double radius, Double central_angle, Double pix_per_meter) {
  const Double length = std::fabs(central_angle * radius);
  const Double n = std::nearbyint(length * pix_per_meter);
  int count = int(std::fabs(std::nearbyint(n / 5)));
  if (count > 300) {
    count = 300;
  } else if (count > 100) {
    count = 100;
  } else if (count > 30) {
    count = 30;
  }
  return count;
}

void Draw_Arc_By_Chords(Plan_Canvas& c, Double cy, Double cx, Double radius, Double central_angle,
                        Long colour, Double start, Double end, int width) {
  const Double r = std::fabs(radius);
  const int count = Arc_Chord_Count(radius, central_angle, c.view.PixPerMeterX);
  if (count == 0) return;
  const Double sweep = end > start ? end - start : end + TwoPi - start;
  const Double step = sweep / count;
  Double px = 0, py = 0;
  for (int i = 0; i <= count; ++i) {
    const Double t = start + i * step;
    const Double u = Normalize_Angle(HalfPi - t);
    const Double x = cx + r * std::cos(u), y = cy + r * std::sin(u);
    if (i > 0) Draw_Line_Clipped(c, px, py, x, y, colour, width, 1);
    px = x;
    py = y;
  }
}

void Draw_Arrow(Plan_Canvas& c, Double row1, Double column1, Double row2, Double column2,
                Long colour) {
  Draw_Batch_First(c);
  Set_Pen(c, colour, 1, 1);
  c.painter.drawLine(QPointF(column1, row1), QPointF(column2, row2));
  const Double a = Calc_Direction_Angle(row2, column2, row1, column1);
  for (Double d : {a - 30 / 180.0 * Pi, a + 30 / 180.0 * Pi})
    c.painter.drawLine(QPointF(column2, row2),
                       QPointF(column2 + 30 * std::sin(d), row2 + 30 * std::cos(d)));
}

void Draw_Text_At_Point(Plan_Canvas& c, Double x, Double y, const QString& text, Long colour) {
  if (!Is_Inside_View(c.view, x, y)) return;
  c.fore_color = colour;
  Double row, column;
  World_To_Pixel(c.view, x, y, row, column);
  Print_At(c, column + 5, row - LabelFontSize - 5, Trim_Blanks(text), colour);
}

void Draw_Text_At_Point(Plan_Canvas& c, Double x, Double y, const QString& text, Long colour, int font_points) {
  if (font_points <= 0) {
    Draw_Text_At_Point(c, x, y, text, colour);
    return;
  }
  if (!Is_Inside_View(c.view, x, y)) return;
  c.fore_color = colour;
  const QFont kept = c.painter.font();
  QFont font = kept;
  font.setPointSize(font_points);
  c.painter.setFont(font);
  Double row, column;
  World_To_Pixel(c.view, x, y, row, column);
  Print_At(c, column + 5, row - font_points - 5, Trim_Blanks(text), colour);
  c.painter.setFont(kept);
}

void Draw_Text_Beside_Point(Plan_Canvas& c, Double x, Double y, Double left, Double up, const QString& text,
                            Long colour, int font_points) {
  if (!Is_Inside_View(c.view, x, y)) return;
  c.fore_color = colour;
  const QFont kept = c.painter.font();
  QFont font = kept;
  if (font_points > 0) font.setPointSize(font_points);
  c.painter.setFont(font);
  Double row, column;
  World_To_Pixel(c.view, x, y, row, column);
  Print_At(c, column - left, row - up, text, colour);
  c.painter.setFont(kept);
}

namespace {

// The brush of each fill style, FillSolid to FillDiagonalCross; the upward
// diagonal runs from lower left to upper right.
constexpr Qt::BrushStyle FillBrushes[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                          Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

}  // namespace

void Fill_Polygon(Plan_Canvas& c, const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                  Long colour) {
  QPolygonF shape;
  for (int i = 1; i <= n && i < int(x.size()) && i < int(y.size()); ++i) {
    Double row, column;
    World_To_Pixel(c.view, x[i], y[i], row, column);
    shape << QPointF(std::round(column), std::round(row));
  }
  if (shape.size() < 2) return;
  Draw_Batch_First(c);
  c.painter.save();
  c.painter.setPen(QPen(Plan_Color(c.fore_color), 1));
  const bool known = fill_style >= FillSolid && fill_style <= FillDiagonalCross;
  c.painter.setBrush(QBrush(Plan_Color(colour), known ? FillBrushes[fill_style] : Qt::NoBrush));
  c.painter.drawPolygon(shape);
  c.painter.restore();
}

void Draw_Point_Label(Plan_Canvas& c, Long i, Long colour) {
  if (i < 0 || i >= PointSlots) return;
  if (!Is_Inside_View(c.view, PointX[i], PointY[i])) return;
  c.fore_color = colour;
  Double row, column;
  World_To_Pixel(c.view, PointX[i], PointY[i], row, column);
  const Double x = column + 5;
  Double y = row - LabelFontSize - 5;
  auto print = [&](const QString& t) { Print_At(c, x, y, t, colour); };
  if (ShowPointName == 1) {
    // Most names have no blanks to trim: those are printed as they are.
    const QString& name = PointName[i];
    if (!name.isEmpty() && name.front() != u' ' && name.back() != u' ') {
      print(name);
    } else {
      const QString trimmed = Trim_Blanks(name);
      if (!trimmed.isEmpty()) print(trimmed);
    }
  }
  if (ShowPointHeight == 1 && PointH[i] != NoHeight) {
    y += LabelFontSize + 5;
    print(Format_Decimals(PointH[i], 3));
  }
  if (ShowPointMemo == 1) {
    const QString memo = Trim_Blanks(PointMemo[i]);
    if (!memo.isEmpty()) {
      y += LabelFontSize + 5;
      print(memo);
    }
  }
}

void Draw_Current_Point(Plan_Canvas& c, Long colour) {
  if (!Is_Inside_View(c.view, CurPointX, CurPointY)) return;
  Draw_Batch_First(c);
  const Long fore = ColorDisplay == 1 ? colour : 0;
  c.fore_color = fore;
  QFont f = c.painter.font();
  if (LabelFontSize > 0) f.setPointSize(LabelFontSize);
  c.painter.setFont(f);
  Set_Pen(c, fore, 1, 1);
  c.painter.setBrush(c.fill_solid ? QBrush(Plan_Color(c.fill_color)) : QBrush(Qt::NoBrush));
  const QPointF p = Pixel(c, CurPointX, CurPointY);
  c.painter.drawEllipse(p, 5, 5);
  if (!Plan_Current_Name_Shown()) return;
  const QString name = Trim_At_Nul(CurPointName);
  if (!name.isEmpty()) Print_At(c, p.x(), p.y(), name, fore);
}

void Draw_Grid_Lines(Plan_Canvas& c) {
  const Plan_View& v = c.view;
  const Double g = GridInterval;
  if (!(g != 0) || !std::isfinite(g)) return;
  Draw_Batch_First(c);
  Set_Pen(c, PlotColors[12], 1, 1);
  auto count_of = [&](Double span) {
    const Double n = std::nearbyint(span / g);
    if (!std::isfinite(n) || n > 32767 || n < -32768) return -1.0;
    return std::fabs(n) + 1;
  };
  const Double nx = count_of(v.ViewXMax - v.ViewXMin);
  if (nx > 0) {
    Double x = std::trunc(v.ViewXMax / g) * g;
    const Double right = (v.ViewYMax - v.ViewYMin) * v.PixPerMeterY;
    for (int k = 0; k < int(nx); ++k) {
      const Double row = (v.ViewXMax - x) * v.PixPerMeterX;
      c.painter.drawLine(QPointF(0, row), QPointF(right, row));
      x -= g;
    }
  }
  const Double ny = count_of(v.ViewYMax - v.ViewYMin);
  if (ny > 0) {
    Double y = std::trunc(v.ViewYMin / g) * g;
    const Double bottom = (v.ViewXMax - v.ViewXMin) * v.PixPerMeterX;
    for (int k = 0; k < int(ny); ++k) {
      const Double column = (y - v.ViewYMin) * v.PixPerMeterY;
      c.painter.drawLine(QPointF(column, 0), QPointF(column, bottom));
      y += g;
    }
  }
}

void Draw_Back_Image(Plan_Canvas& c, const QImage& buffer) {
  Draw_Batch_First(c);
  if (BackImagePlacing == 1) {
    Plan_Draw_Placing_Image(c);
    return;
  }
  if (buffer.isNull() || BackImageUnitX == 0 || BackImageUnitY == 0) return;
  const Plan_View& v = c.view;
  const Double sx = (v.ViewYMin - BackImageLeftY) / BackImageUnitY;
  const Double sy = (BackImageTopX - v.ViewXMax) / BackImageUnitX;
  const Double sw = (v.ViewYMax - BackImageLeftY) / BackImageUnitY - sx;
  const Double sh = (BackImageTopX - v.ViewXMin) / BackImageUnitX - sy;
  if (!(sw > 0 && sh > 0)) return;
  c.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  c.painter.drawImage(QRectF(0, 0, c.width, c.height), buffer, QRectF(sx, sy, sw, sh));
}

void Draw_Station_Lines_On(Plan_Canvas& c) {
  if (!(StationIndex > 0 && BacksightIndex > 0)) return;
  if (StationIndex >= PointSlots || BacksightIndex >= PointSlots) return;
  const Double sx = PointX[StationIndex], sy = PointY[StationIndex];
  Draw_Line_Clipped(c, sx, sy, PointX[BacksightIndex], PointY[BacksightIndex], 255, 2, 1);
  const Long colour = ColorDisplay == 1 ? 0xFF00FF : 0;
  for (Long k = 1; k <= SelectedCount && k < PointSlots; ++k) {
    const Long p = SelectedPoint[k];
    if (p < 0 || p >= PointSlots) continue;
    Draw_Line_Clipped(c, sx, sy, PointX[p], PointY[p], colour, 1, 1);
  }
}

void Transform_Part_Item(Integer kind, Double target_x, Double target_y, Double& x1, Double& y1,
                         Double& x2_or_start, Double& y2_or_end) {
  const Double theta = TwoPi - Calc_Direction_Angle(PlotX1, PlotY1, target_x, target_y) +
                       Calc_Direction_Angle(PlotX3, PlotY3, PlotX4, PlotY4);
  auto rotate = [&](Double& x, Double& y) {
    const Double nx = (y - PlotY1) * std::sin(theta) + PlotX1 + (x - PlotX1) * std::cos(theta);
    const Double ny = (y - PlotY1) * std::cos(theta) + PlotY1 - (x - PlotX1) * std::sin(theta);
    x = nx;
    y = ny;
  };
  rotate(x1, y1);
  if (kind == 1) {
    rotate(x2_or_start, y2_or_end);
  } else if (x2_or_start != 0 || y2_or_end != 0) {
    x2_or_start = Normalize_Angle(theta + x2_or_start);
    y2_or_end = Normalize_Angle(theta + y2_or_end);
  }
}

}  // namespace brolvex
