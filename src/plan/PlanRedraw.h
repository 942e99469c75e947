// The full redraw of the plan: Draw_Plan clears the picture's back buffer
// and draws, in a fixed order, the background map image, the DXF background,
// the grid, the triangulation, the photo markers, the site points with their
// labels, the parcels, the CAD lines and arcs, the memo marks, the symbol
// lines, the free texts, the length labels and the marked points, then (with
// the overlay flag -1) the figure of the current work mode, the route and the
// placed paper frame. Whatever is drawn after it lies on top of it until the
// next redraw; the transient figures of the overlay are cleared by it.
#pragma once

#include <QImage>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

// The plan picture of the observation screen (PicMain). The widget that
// shows it sizes it and says whether it is visible.
Plan_Picture& PicMain_Picture();

// The background image buffer (a blank or loaded map, in its own pixels).
QImage& Back_Image_Buffer();
void Resize_Back_Image_Buffer(int width, int height);
// A handwriting stroke from world P1 to P2 copied into the placed buffer.
void Copy_Stroke_To_Back_Image(Double x1, Double y1, Double x2, Double y2, Long colour, int width);

// 1 while the observation screen loads, closes or resizes: no redraw then.
inline Byte MainFormBusy = 0;
// 1 while a transient figure is on the plan; the redraw clears it.
inline Byte XorShown = 0;
// 1 when no part preview is on the plan (set by the redraw).
inline Byte PartPreviewCleared = 1;
// The point ringed by Highlight_Selected_Point; 0 none.
inline Long CurrentPointIndex = 0;

// Redraws the plan on the picture; overlay -1 adds the current work mode's
// figure. Nothing is drawn while MainFormBusy is set or the picture hidden.
void Draw_Plan(Plan_Picture& picture, Integer overlay);
// The font of the labels beside the points (point and lot names): the
// picture's face at LabelFontSize, plain.
QFont Plan_Label_Font(const Plan_Picture& picture);
// The same on PicMain.
void Draw_Plan(Integer overlay);

// The grid interval for a visible north-south span in metres.
Double Grid_Interval_For(Double span);
// "Grid: <interval>m".
QString Grid_Label(Double interval);

// Redraws PicMain without overlay and rings CurrentPointIndex.
void Highlight_Selected_Point();
// The station lines on PicMain; no_redraw 0 redraws it without overlay first.
void Draw_Station_Lines(Integer no_redraw);
// Marks the points left out of the triangulation in modes 1 and 12.
void Draw_Tin_Excluded_Marks(Plan_Canvas& c);

}  // namespace brolvex
