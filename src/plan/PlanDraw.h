// The plan's drawing primitives: world geometry put on a plan canvas through
// the view's transform. Segments are clipped to the visible window and drawn
// in the plan's line styles; marks, labels, texts and arc centres are drawn
// only for positions strictly inside the visible window (an arc's visible
// part is drawn wherever its centre lies). Every primitive leaves the pen at
// width 1 and solid.
//
// Colours are 0x00BBGGRR values. Line styles: 0 and 1 solid, 2 dashed,
// 3 dotted, 4 dash-dot, 5 dash-dot-dot, 6 and above solid.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/PlotList.h"
#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

// The visible part of a segment.
struct Clipped_Segment {
  Double x1, y1, x2, y2;
};
// The part of P1-P2 inside the window [x_min, x_max] x [y_min, y_max], in
// the segment's direction; nothing when the segment misses the window or
// only touches it in one point.
std::optional<Clipped_Segment> Clip_Segment_To_View(Double x1, Double y1, Double x2, Double y2,
                                                    Double x_min, Double y_min, Double x_max,
                                                    Double y_max);

// Draws what the canvas's batch holds and ends its use: the figures after
// it are drawn at once.
void End_Raster_Batch(Plan_Canvas& c);

// The pen of a style (width in pixels).
QPen Plan_Pen(Long colour, int width, int style);

void Draw_Line_Clipped(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                       int width, int style);
void Draw_Line_Styled(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                      int width, int style);
void Draw_World_Box(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                    int width);
// The paper frame whose bottom edge runs from P1 to P2, ZuGroundHeight high,
// turned by ZuRotation.
void Draw_Paper_Frame(Plan_Canvas& c, Double x1, Double y1, Double x2, Double y2, Long colour,
                      int width);
// A circle of a pixel radius, outlined in the colour and filled by the
// canvas's fill setting.
void Draw_Point_Circle(Plan_Canvas& c, Double x, Double y, Double radius_pixels, Long colour);
// An arc counter-clockwise from the start to the end drawing angle (equal
// angles: a full circle), radius in metres.
void Draw_Arc(Plan_Canvas& c, Double cx, Double cy, Double radius, Long colour, Double start,
              Double end);
void Draw_Arc_Between_Points(Plan_Canvas& c, Double x1, Double y1, Double cx, Double cy, Double x2,
                             Double y2, Long colour, Double radius);
// An arc as clipped chords, about one per 5 pixels, at most 300. Note the
// east coordinate of the centre first.
void Draw_Arc_By_Chords(Plan_Canvas& c, Double cy, Double cx, Double radius, Double central_angle,
                        Long colour, Double start, Double end, int width);
// The number of chords Draw_Arc_By_Chords uses (0: nothing drawn).
int Arc_Chord_Count(Double radius, Double central_angle, Double pix_per_meter);
// In pixels: a line from point 1 to point 2 with a 30-pixel head at point 2.
void Draw_Arrow(Plan_Canvas& c, Double row1, Double column1, Double row2, Double column2,
                Long colour);
// The trimmed text with its top-left corner 5 pixels right of and
// LabelFontSize + 5 pixels above the point.
void Draw_Text_At_Point(Plan_Canvas& c, Double x, Double y, const QString& text, Long colour);
// The same in a font of that size (0: the picture's font).
void Draw_Text_At_Point(Plan_Canvas& c, Double x, Double y, const QString& text, Long colour, int font_points);
// The text with its top-left corner `left` pixels left of and `up` pixels
// above the point, in a font of that size (0: the picture's font).
void Draw_Text_Beside_Point(Plan_Canvas& c, Double x, Double y, Double left, Double up, const QString& text,
                            Long colour, int font_points);
// The polygon x(1..n), y(1..n) filled in the fill style (FillSolid ...
// FillDiagonalCross, another value: unfilled) and colour, outlined in the
// canvas's fore colour; the canvas's own fill is left as it was.
void Fill_Polygon(Plan_Canvas& c, const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                  Long colour);
// Name, height and memo of a site point, each when its display switch is on.
void Draw_Point_Label(Plan_Canvas& c, Long index, Long colour);
// A 5-pixel circle and the name of the current result point.
void Draw_Current_Point(Plan_Canvas& c, Long colour);
// The grid lines at multiples of GridInterval in PlotColors(12).
void Draw_Grid_Lines(Plan_Canvas& c);
// The part of the background image buffer under the visible window,
// stretched over the picture without smoothing.
void Draw_Back_Image(Plan_Canvas& c, const QImage& buffer);
// The station-to-backsight line and the lines to the picked points.
void Draw_Station_Lines_On(Plan_Canvas& c);

// Turns one item of a part being inserted (kind 1 a line; else an arc,
// whose angles turn) about the insertion point PlotX1, PlotY1.
void Transform_Part_Item(Integer kind, Double target_x, Double target_y, Double& x1, Double& y1,
                         Double& x2_or_start, Double& y2_or_end);

// Point registers of the drawing code and parts insertion, beside the plot
// list's PlotX1 to PlotY2 (core/PlotList.h).
inline Double PlotX3 = 0, PlotY3 = 0, PlotX4 = 0, PlotY4 = 0;
// Grid interval of the last redraw, metres.
inline Double GridInterval = 0;
// The paper frame of the drawing dialog: 1 moving, 2 turning, 3 placed;
// the world corners of its bottom edge; ground length of the paper's width
// and height.
inline Byte PaperFramePlacing = 0;
inline Double PaperFrameX1 = 0, PaperFrameY1 = 0, PaperFrameX2 = 0, PaperFrameY2 = 0;
inline Double ZuGroundWidth = 0, ZuGroundHeight = 0;

}  // namespace brolvex
