/*
 * Turns one filled-in Stake_Picture into a fixed sequence of lines, circles and texts on a
 * Guide_Canvas. Draw_Stake_Picture works out the pixel positions and knows nothing of Qt painting;
 * Painter_Canvas passes the primitives on to a QPainter. Nothing is kept between pictures: each
 * one starts with Clear and is drawn whole, later primitives lying over earlier ones.
 */
#include "measurement/Stake_Picture.h"

#include <cmath>

#include "core/Numbers.h"
#include "measurement/Stake_Guide.h"

namespace brolvex {
namespace {

constexpr Long Black = 0x000000;
constexpr Long Red = 0x0000FF;
constexpr Long Blue = 0xFF0000;
constexpr Long RouteText = 16639;   // orange red

// Red sits in the lowest byte, the reverse of Qt's 0xRRGGBB. RouteText 16639 is 0x0040FF: red 255,
// green 64, blue 0.
QColor Bgr(Long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

void Painter_Canvas::Clear() { image_.fill(Qt::white); }

void Painter_Canvas::Line(Double x1, Double y1, Double x2, Double y2, Long colour, int width) {
  painter_.setPen(QPen(Bgr(colour), width));
  painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Painter_Canvas::Circle(Double cx, Double cy, Double radius, Long colour, int width) {
  painter_.setPen(QPen(Bgr(colour), width));
  // Outlines only: the scale circle is drawn after the prism and target dots and would cover them
  // if it were filled.
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(QPointF(cx, cy), radius, radius);
}

void Painter_Canvas::Text(Double x, Double y, const QString& text, Long colour, int size, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPointSize(size);
  font.setBold(bold);
  painter_.setFont(font);
  painter_.setPen(Bgr(colour));
  const QFontMetricsF m(font);
  // drawText takes the baseline, so the ascent is added to make y the top edge that Guide_Canvas
  // promises.
  painter_.drawText(QPointF(x, y + m.ascent()), text);
}

void Draw_Guide_Arrow(Guide_Canvas& canvas, Double x1, Double y1, Double x2, Double y2, Long colour, int width) {
  canvas.Line(x1, y1, x2, y2, colour, width);
  // The heads point back along the arrow from its end.
  const Double back = std::atan2(y1 - y2, x1 - x2);
  // From (0, 0) to (100, 0) back is 180 degrees, and the strokes end near (74, -15) and (74, 15).
  // With both ends equal atan2 gives 0, so a head is still drawn, opening to the right.
  for (Double turn : {Pi / 6, -Pi / 6}) {
    const Double a = back + turn;
    canvas.Line(x2, y2, x2 + 30 * std::cos(a), y2 + 30 * std::sin(a), colour, width);
  }
}

bool Is_Guide_Close_Tap(Double x, Double y, Double width) { return x > width - 50 && y < 50; }

QString Guide_Value_Text(Double value, int decimals) {
  // rightJustified pads but does not cut: 12.346 gets four leading spaces, and a text longer than
  // 10 characters stays whole.
  return Format_Decimals(value, decimals).rightJustified(10, QLatin1Char(' ')) + QStringLiteral(" m");
}

void Draw_Stake_Picture(Guide_Canvas& c, const Stake_Picture& p) {
  const Double w = p.width, h = p.height, s = p.step, k = p.pix_per_meter;
  c.Clear();
  // The close box.
  c.Line(w - 50, 2, w - 5, 2, Black, 2);
  c.Line(w - 5, 2, w - 5, 47, Black, 2);
  c.Line(w - 5, 47, w - 50, 47, Black, 2);
  c.Line(w - 50, 47, w - 50, 2, Black, 2);
  c.Line(w - 50, 2, w - 5, 47, Black, 2);
  c.Line(w - 5, 2, w - 50, 47, Black, 2);
  // The target at the centre of the square window -s..s; up the picture is f.
  const Double tx = w / 2, ty = h / 2;
  // Pixel y grows downwards, hence the minus for f. With a 400 x 400 picture and k = 200, l = 0.1
  // and f = 0.2 put the prism at (220, 160).
  const Double px = tx + p.l * k, py = ty - p.f * k;
  c.Circle(px, py, 5, Red, 2);
  c.Circle(tx, ty, 5, Blue, 2);
  Draw_Guide_Arrow(c, px, py, tx, ty, Blue, 1);
  const int hour = Guide_Clock_Hour(p.f, p.l);
  // The step in pixels is the circle's radius, so a prism farther from the target than s lies
  // outside it.
  const Double ks = k * s;
  c.Circle(tx, ty, ks, Black, 2);
  // Forward/back arrow in the right margin.
  const Double column = tx + ks + (p.scale_width * 0.5 - ks) * 0.5;
  const Double top = ty - ks + 30, bottom = ty + ks - 30;
  // A negative f puts the prism below the target, so the arrow points up; 0 falls to the downward
  // case. The figure beside it has no sign because the arrow carries it.
  if (p.f < 0) Draw_Guide_Arrow(c, column, bottom, column, top, Blue, 2);
  else Draw_Guide_Arrow(c, column, top, column, bottom, Blue, 2);
  c.Text(column - 80, ty - ks + 10, Format_Decimals(std::fabs(p.f), 3), Red, 14, true);
  // Left/right arrow in the left margin.
  const Double row = ty - ks * 0.5;
  if (p.l < 0) Draw_Guide_Arrow(c, 5, row, tx - ks, row, Blue, 2);
  else Draw_Guide_Arrow(c, tx - ks, row, 5, row, Blue, 2);
  c.Text((tx - ks - 5) * 0.5, row - 40, Format_Decimals(std::fabs(p.l), 3), Red, 14, true);
  // Clock direction and distance.
  c.Text(5, 40, QString::number(hour), Blue, 16, true);
  c.Text(20, 40, QStringLiteral(" 時方向へ") + Format_Decimals(p.distance, 3) + QStringLiteral("m"), Blue, 14, true);
  // The cross through the target, in world units.
  c.Line(tx, ty + s * k, tx, ty - s * k, Black, 1);
  c.Line(tx - s * k, ty, tx + s * k, ty, Black, 1);
  c.Text(0, 0, QStringLiteral("半径: ") + General_Number_Text(s) + QStringLiteral(" m"), Black, 12, false);
  c.Text(w * 0.5 - 36, 0, p.mirror ? QStringLiteral("器械方向") : QStringLiteral("目標方向"), Black, 12, false);
  // Bottom lines.
  const Double dy = p.frame_dy;
  if (!p.route) {
    c.Text(0, h - 80 + dy, QStringLiteral("Ｘ　: "), Black, 12, true);
    c.Text(50, h - 80 + dy, Guide_Value_Text(p.x, 3), Black, 12, true);
    c.Text(0, h - 60 + dy, QStringLiteral("Ｙ　: "), Black, 12, true);
    c.Text(50, h - 60 + dy, Guide_Value_Text(p.y, 3), Black, 12, true);
    c.Text(0, h - 40 + dy, QStringLiteral("Ｈ　: "), Black, 12, true);
    c.Text(50, h - 40 + dy, Guide_Value_Text(p.h, 3), Black, 12, true);
    return;
  }
  // A route without a position on it leaves the bottom empty; the coordinates are no fallback.
  if (!p.route_lines) return;
  const Guide_Route_Lines& r = *p.route_lines;
  const int cd = p.chainage_decimals + 2;
  c.Text(0, h - 100 + dy, QStringLiteral("幅　: "), Black, 12, true);
  c.Text(0, h - 80 + dy, QStringLiteral("Ｈ　: "), Black, 12, true);
  c.Text(0, h - 60 + dy, QStringLiteral("追加: "), Black, 12, true);
  c.Text(0, h - 40 + dy, QStringLiteral("ＮＯ: "), Black, 12, true);
  c.Text(50, h - 100 + dy, Guide_Value_Text(r.offset, cd), RouteText, 12, true);
  c.Text(50, h - 80 + dy, Guide_Value_Text(p.h, 3), RouteText, 12, true);
  c.Text(50, h - 60 + dy, Guide_Value_Text(r.foot_chainage, cd), RouteText, 12, true);
  c.Text(5, 20, r.target_name, RouteText, 12, true);
  // Rounded before the sign is tested, so that with three decimals 0.0004 appears without a plus.
  // A negative value brings its own minus.
  const Double diff = Round_Decimals(r.chainage_difference, cd);
  const QString diff_text = (diff > 0 ? QStringLiteral("+") : QString()) + Format_Decimals(diff, cd);
  c.Text(50, h - 40 + dy, r.chainage_text.trimmed() + QStringLiteral(" (") + diff_text + QStringLiteral(" m)"),
         RouteText, 12, true);
}

}  // namespace brolvex
