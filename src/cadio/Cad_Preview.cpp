/*
 * Paints lines, arcs and text outlines on an image, mapping drawing coordinates to pixels by the
 * scale given at construction. Figures are mapped first and tested against the far limit before
 * the painter gets them. Style and colour stay in force until changed, so they are set before
 * drawing. The two text functions draw through Line and so share its mapping and limit.
 */
#include "cadio/Cad_Preview.h"

#include <cmath>

namespace brolvex {

Preview_Picture::Preview_Picture(QImage& image, const Preview_Scale& scale)
    : image_(image), painter_(&image), scale_(scale) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  image_.fill(Qt::white);
}

QPointF Preview_Picture::At(Double h, Double v) const {
  if (scale_.pixels) return QPointF(h, v);
  // With top 100, height -100 and an image 300 high, v 75 gives -25 / -100 * 300 = 75; the
  // negative height turns the axis up.
  return QPointF((h - scale_.left) / scale_.width * image_.width(), (v - scale_.top) / scale_.height * image_.height());
}

// Only the horizontal scale counts, so a radius fits both axes only when they share one pixel
// size.
Double Preview_Picture::Length(Double d) const { return scale_.pixels ? d : d / scale_.width * image_.width(); }

void Preview_Picture::Set_Style(Integer line_type) {
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
  const Qt::PenStyle style = line_type >= 0 && line_type <= 4 ? styles[line_type] : Qt::SolidLine;
  // A drawing sets both for every element: the pen is made again only when one changes.
  if (style == style_ && pen_set_) return;
  style_ = style;
  painter_.setPen(QPen(color_, 0, style_));
  // The painter starts with a black pen while color_ starts white, so the first call must set a
  // pen even for a solid line.
  pen_set_ = true;
}

void Preview_Picture::Set_Color(Long bgr) {
  const auto c = static_cast<quint32>(bgr);
  const QColor color(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  if (color == color_ && pen_set_) return;
  color_ = color;
  painter_.setPen(QPen(color_, 0, style_));
  pen_set_ = true;
}

// NaN fails the comparison and so counts as off the canvas.
bool Preview_Picture::On_Canvas(QPointF p) { return std::fabs(p.x()) < FarPixels && std::fabs(p.y()) < FarPixels; }

void Preview_Picture::Line(Double h1, Double v1, Double h2, Double v2) {
  const QPointF a = At(h1, v1), b = At(h2, v2);
  if (On_Canvas(a) && On_Canvas(b)) painter_.drawLine(a, b);
}

void Preview_Picture::Arc(Double h, Double v, Double r, Double start, Double end) {
  const QPointF c = At(h, v);
  const Double pr = Length(r);
  if (!On_Canvas(c) || !(std::fabs(pr) < FarPixels)) return;
  const QRectF box(c.x() - pr, c.y() - pr, 2 * pr, 2 * pr);
  if (start == 0 && end == 0) {
    painter_.drawEllipse(box);
    return;
  }
  Double sweep = end - start;
  // Equal non-zero angles become a full turn. From 270 to 90 degrees the sweep is -180 + 360 =
  // 180, passed on as 2880 sixteenths.
  if (sweep <= 0) sweep += TwoPi;
  painter_.drawArc(box, static_cast<int>(std::lround(start * 180 / Pi * 16)),
                   static_cast<int>(std::lround(sweep * 180 / Pi * 16)));
}

void Calc_Text_Box(Preview_Picture& pic, Integer kind, Double h, Double v, Integer angle, Single height,
                   Single length_factor, Double& end_h, Double& end_v) {
  const Double t = angle / 1800.0 * Pi, ct = std::cos(t), st = std::sin(t);
  // A level text of height 10 at v 100 gets its baseline at 90 and its top edge at 99.
  if (kind == 2 || (kind == 4 && (angle < 900 || angle > 2700))) {
    h += height * std::cos(t - HalfPi);
    v += height * std::sin(t - HalfPi);
  }
  end_h = h + Double(height) * length_factor * ct;
  end_v = v + Double(height) * length_factor * st;
  const Double uh = 0.9 * height * std::cos(t + HalfPi), uv = 0.9 * height * std::sin(t + HalfPi);
  pic.Line(h, v, end_h, end_v);
  pic.Line(h, v, h + uh, v + uv);
  pic.Line(end_h, end_v, end_h + uh, end_v + uv);
  pic.Line(h + uh, v + uv, end_h + uh, end_v + uv);
}

void Draw_Text_Outline(Preview_Picture& pic, Integer kind, Double h, Double v, Integer angle, Single height,
                       int length) {
  if (angle != 0 || kind != 0) {
    Double eh = 0, ev = 0;
    Calc_Text_Box(pic, Integer(kind + 2), h, v, angle, height, Single(0.7 * length), eh, ev);
    return;
  }
  // Length 5 gives 3.5, rounded to 4 heights; the box of an angled text keeps 3.5.
  const Double c = std::nearbyint(0.7 * length);
  pic.Line(h, v, h + c * height, v);
  pic.Line(h + c * height, v, h + c * height, v - height);
  pic.Line(h + c * height, v - height, h, v - height);
  pic.Line(h, v - height, h, v);
}

}  // namespace brolvex
