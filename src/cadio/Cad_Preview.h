// The parts dialog's preview picture as the CAD readers draw on it: a white
// image with the user scale of a fit (Fit_Preview_Window), horizontal and
// vertical drawing coordinates to pixels with the vertical axis up, or pixel
// units while the picture keeps them; and the outline box a text is shown as.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include "core/PlotList.h"
#include "core/Types.h"

namespace brolvex {

class Preview_Picture {
 public:
  // Clears the image to white.
  Preview_Picture(QImage& image, const Preview_Scale& scale);
  QPointF At(Double h, Double v) const;
  Double Length(Double d) const;
  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; others solid.
  void Set_Style(Integer line_type);
  void Set_Color(Long bgr);
  void Line(Double h1, Double v1, Double h2, Double v2);
  // Counter-clockwise from `start` to `end` (radians); 0 and 0 a full circle.
  void Arc(Double h, Double v, Double r, Double start, Double end);

 private:
  // Figures this far off the picture are left out rather than handed to the
  // rasteriser (a preview of outside numbers may hold any of them).
  static constexpr Double FarPixels = 1e7;
  static bool On_Canvas(QPointF p);

  QImage& image_;
  QPainter painter_;
  Preview_Scale scale_;
  Qt::PenStyle style_ = Qt::SolidLine;
  QColor color_ = Qt::white;
  bool pen_set_ = false;   // the painter holds the pen of color_ and style_
};

// The outline box of a text at the point (h, v) on the preview, in the pen's
// colour: box kind 2 (a one-line text) and 4 (upright characters along the
// angle, not for angles 900 to 2700) are moved one height across the
// baseline, kind 3 (vertical) is not; the box runs height x length factor
// along the angle (tenths of a degree) and 0.9 height across it. The far end
// of the baseline goes to (end_h, end_v).
void Calc_Text_Box(Preview_Picture& pic, Integer kind, Double h, Double v, Integer angle, Single height,
                   Single length_factor, Double& end_h, Double& end_v);

// A text of `length` characters shown as the readers show it: an angled text
// (or one of another kind than 0) as its box, a level one of kind 0 as the
// rectangle from its upper left corner (h, v), round(0.7 length) heights long
// and one height deep.
void Draw_Text_Outline(Preview_Picture& pic, Integer kind, Double h, Double v, Integer angle, Single height,
                       int length);

}  // namespace brolvex
