// The stake-out guidance picture: the target at the centre of a square
// window of the scale step, the prism and the target as dots with an arrow
// between them, the scale circle, the forward/back and left/right arrows
// with their distances, the clock direction and distance, the viewpoint, and
// at the bottom the prism's coordinates or its position on the route.
//
// Drawn on a canvas in the picture's pixels (x right, y down), so that the
// figure can be checked primitive by primitive; Painter_Canvas draws it on
// an image.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>

#include "core/Types.h"

namespace brolvex {

class Guide_Canvas {
 public:
  virtual ~Guide_Canvas() = default;
  virtual void Clear() = 0;
  // Colours 0x00BBGGRR.
  virtual void Line(Double x1, Double y1, Double x2, Double y2, Long colour, int width) = 0;
  virtual void Circle(Double cx, Double cy, Double radius, Long colour, int width) = 0;
  // Text with its top-left corner at (x, y); size in points.
  virtual void Text(Double x, Double y, const QString& text, Long colour, int size, bool bold) = 0;
};

class Painter_Canvas final : public Guide_Canvas {
 public:
  explicit Painter_Canvas(QImage& image) : image_(image), painter_(&image) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }
  void Clear() override;
  void Line(Double x1, Double y1, Double x2, Double y2, Long colour, int width) override;
  void Circle(Double cx, Double cy, Double radius, Long colour, int width) override;
  void Text(Double x, Double y, const QString& text, Long colour, int size, bool bold) override;

 private:
  QImage& image_;
  QPainter painter_;
};

// The prism's position on the route, for the bottom lines.
struct Guide_Route_Lines {
  Double offset = 0;           // signed distance from the centre line
  Double foot_chainage = 0;
  QString chainage_text;       // of the foot
  Double chainage_difference = 0;   // foot minus target
  QString target_name;
};

struct Stake_Picture {
  Double width = 0, height = 0;   // the picture, pixels
  Double scale_width = 0;         // its inner width
  Double pix_per_meter = 1;       // of the square window -step..step
  Double step = 0.5;              // PlotSize
  Double f = 0, l = 0;            // the prism relative to the target
  Double distance = 0;            // plane distance prism-target
  bool mirror = true;
  int frame_dy = -10;             // the bottom lines' row offset
  Double x = 0, y = 0, h = 0;     // the prism, for the coordinate lines
  bool route = false;             // a route exists: the route lines instead
  std::optional<Guide_Route_Lines> route_lines;   // none: the prism lies beside every element
  int chainage_decimals = 0;
};

void Draw_Stake_Picture(Guide_Canvas& canvas, const Stake_Picture& p);
// Draws the arrow from (x1, y1) to (x2, y2) with two 30-pixel head strokes
// at plus and minus 30 degrees at the second end.
void Draw_Guide_Arrow(Guide_Canvas& canvas, Double x1, Double y1, Double x2, Double y2, Long colour, int width);
// The close box's area at the top-right corner.
bool Is_Guide_Close_Tap(Double x, Double y, Double width);
// The value of a bottom line: right-aligned in 10 characters, then " m".
QString Guide_Value_Text(Double value, int decimals);

}  // namespace brolvex
