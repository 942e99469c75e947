/*
 * Turns the observation screen's figure calls into paint jobs for the plan's free drawing
 * functions. The figure methods build a numeric key and a closure and pass both to Draw, which
 * paints at once or, in not-XOR mode, toggles the figure on the transient layer. A key starts with
 * a number for the figure's kind, so a circle and a line with equal coordinates stay apart; a new
 * kind needs an unused number. Text placing and the view calls go round Draw and work on the
 * plan's shared state.
 */
#include "plan/PlanFacet.h"

#include <QFontMetricsF>

#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"

namespace brolvex {

// The null case is looked up on each call and not stored, so such a seam follows whatever
// PicMain_Picture returns at that moment.
Plan_Picture& PicMain_Plan::Picture() const { return picture_ ? *picture_ : PicMain_Picture(); }

// Finds a figure by exact equality of all the numbers in its key. Draw_Point_Circle(10, 20, 5,
// 255) gives {3, 10, 20, 5, 255}: the first call adds the figure, the second takes it off, a third
// adds it again, while colour 254 would add another figure beside it.
void PicMain_Plan::Draw(std::vector<Double> key, std::function<void(Plan_Canvas&)> draw) {
  Plan_Picture& picture = Picture();
  if (draw_mode_ != DrawModeNotXor) {
    picture.Paint(draw);
    // The list is left alone here, so figures on the layer can still be taken off once the mode is
    // not-XOR again, provided no redraw came between.
    return;
  }
  // A redraw since the last figure emptied the layer.
  if (!picture.Has_Overlay(Overlay_Slot::ScreenFigures)) transients_.clear();
  for (auto it = transients_.begin(); it != transients_.end(); ++it) {
    if (it->key == key) {
      // Erasing invalidates the iterator, so the loop must be left here. No second match can
      // follow, since an equal key is never appended.
      transients_.erase(it);
      Show_Transients();
      return;
    }
  }
  transients_.push_back({std::move(key), std::move(draw)});
  Show_Transients();
}

// Paints the whole remaining list anew, because a figure taken off may have covered parts of
// others; this is why the figures keep their closures.
void PicMain_Plan::Show_Transients() {
  Plan_Picture& picture = Picture();
  if (transients_.empty()) {
    picture.Clear_Overlay(Overlay_Slot::ScreenFigures);
    return;
  }
  picture.Paint_Overlay(Overlay_Slot::ScreenFigures, [this](Plan_Canvas& c) {
    for (const Figure& f : transients_) f.draw(c);
  });
}

// A redraw empties the layer but not transients_, which Draw clears only at the next not-XOR
// figure. Until then the list's size would count figures no longer shown, so the layer is asked
// first.
int PicMain_Plan::Transient_Count() const {
  return Picture().Has_Overlay(Overlay_Slot::ScreenFigures) ? int(transients_.size()) : 0;
}

// The redraw empties the transient layer; the next figure finds it empty
// and starts a new list.
void PicMain_Plan::Draw_Plan(int overlay) { brolvex::Draw_Plan(Picture(), Integer(overlay)); }
void PicMain_Plan::Redraw_Plan() { Fit_Plan_View(); }

void PicMain_Plan::Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width,
                                     int style) {
  Draw({1, x1, y1, x2, y2, Double(colour), Double(width), Double(style)}, [=](Plan_Canvas& c) {
    // The qualifier is needed: inside the class the plain name finds the member function, not the
    // free one.
    brolvex::Draw_Line_Clipped(c, x1, y1, x2, y2, colour, width, style);
  });
}

void PicMain_Plan::Draw_Current_Point(Long colour) {
  Draw({2, CurPointX, CurPointY, Double(colour)}, [=](Plan_Canvas& c) { brolvex::Draw_Current_Point(c, colour); });
}

void PicMain_Plan::Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) {
  Draw({3, x, y, radius_pixels, Double(colour)},
       [=](Plan_Canvas& c) { brolvex::Draw_Point_Circle(c, x, y, radius_pixels, colour); });
}

void PicMain_Plan::Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2,
                                           Long colour, Double radius) {
  Draw({4, x1, y1, x0, y0, x2, y2, Double(colour), radius}, [=](Plan_Canvas& c) {
    brolvex::Draw_Arc_Between_Points(c, x1, y1, x0, y0, x2, y2, colour, radius);
  });
}

void PicMain_Plan::Draw_Arc_By_Chords(Double cx, Double cy, Double radius, Double central_angle, Long colour,
                                      Double start, Double end, int width) {
  Draw({20, cx, cy, radius, central_angle, Double(colour), start, end, Double(width)}, [=](Plan_Canvas& c) {
    // The primitive takes the centre as cy, cx, the seam as cx, cy. All are Double, so the
    // compiler would not notice a wrong order.
    brolvex::Draw_Arc_By_Chords(c, cy, cx, radius, central_angle, colour, start, end, width);
  });
}

// The point is keyed by its index, so a second call takes the label off even if the point's name
// or height changed in between.
void PicMain_Plan::Draw_Point_Label(Long index, Long colour) {
  Draw({5, Double(index), Double(colour)}, [=](Plan_Canvas& c) { brolvex::Draw_Point_Label(c, index, colour); });
}

void PicMain_Plan::Draw_Cad_Line(Long index, Long colour, int style) {
  // Checked on the Long, before the narrowing below; an index outside the list leaves the
  // transient layer untouched.
  if (index < 1 || index > CadLineCount) return;
  const Integer i = Integer(index);
  Draw({6, Double(index), Double(colour), Double(style)},
       [=](Plan_Canvas& c) { brolvex::Draw_Cad_Line(c, i, colour, style); });
}

namespace {

// A point index of the screen as the placing routines take it; one beyond
// the point list gives -1, which they refuse.
Integer Point_Argument(Long index) { return index >= 0 && index < PointSlots ? Integer(index) : Integer(-1); }

}  // namespace

void PicMain_Plan::Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2, const QString& text,
                                         Double x, Double y) {
  // The seam's caller has no say in the size: 0 goes in and nothing is handed back. The drawing
  // mode is not consulted either.
  Single size = 0;
  brolvex::Place_Text_Along_Line(Integer(kind), colour, Point_Argument(index1), Point_Argument(index2), text, size,
                                 x, y);
}

void PicMain_Plan::Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text, Double angle) {
  Single size = 0;
  brolvex::Place_Angle_Text(colour, Point_Argument(vertex), Point_Argument(other), text, size, angle);
}

// The texts as they stand now: the working copy is set up again for the
// next text at once, and a figure on the transient layer is drawn again
// later.
void PicMain_Plan::Draw_Plan_Texts(int mode, int index) {
  std::vector<PlanTextRec> texts;
  // Modes 0 and -1 take the single text at index; other modes walk 1 to PlanTextCount.
  const Integer first = (mode == 0 || mode == -1) ? Integer(index) : 1;
  const Integer last = (mode == 0 || mode == -1) ? Integer(index) : PlanTextCount;
  for (Integer b = first; b <= last; ++b) {
    // Slot 0 lies outside the counted texts but may be asked for by index, hence the exception for
    // it.
    if (b < 0 || b >= Integer(PlanText.size()) || (b > PlanTextCount && b != 0)) continue;
    if (PlanText[b].Used != 1 || b == EditTextIndex) continue;
    texts.push_back(PlanText[b]);
  }
  // Without this an empty figure would go on the layer and toggle there.
  if (texts.empty()) return;
  // The key follows the texts' contents, six numbers each, so a text moved or recoloured since the
  // last call counts as a new figure. Two texts give 3 + 12 = 15 numbers.
  std::vector<Double> key{10, Double(mode), Double(index)};
  for (const PlanTextRec& r : texts)
    key.insert(key.end(), {r.X, r.Y, Double(r.Escapement), Double(r.Size), Double(r.Color), Double(qHash(r.Text))});
  Draw(std::move(key), [texts](Plan_Canvas& c) {
    for (const PlanTextRec& r : texts) Draw_Plan_Text(c, r);
  });
}

void PicMain_Plan::Set_Edit_Text_Index(int index) { EditTextIndex = index; }

void PicMain_Plan::Draw_Point_Selection() { Services().Draw_Point_Selection(); }

Double PicMain_Plan::Ten_Pixel_Length() const { return PlanView.TenPixelLength; }
Double PicMain_Plan::Pix_Per_Meter_X() const { return PlanView.PixPerMeterX; }
Double PicMain_Plan::Plan_Scale_Width() const { return PlanView.PlanPicWidth; }
int PicMain_Plan::Plan_Tool() const { return PlanTool; }
// The guide line waits in the plan's own state, where the tap takes it.
Byte PicMain_Plan::Ts_Cad_Pending() const { return TsCadPending; }
void PicMain_Plan::Set_Ts_Cad_Pending(Byte pending) { TsCadPending = pending; }

void PicMain_Plan::Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) {
  brolvex::Set_View_Window(keep, x1, y1, x2, y2);
}

Plan_Window PicMain_Plan::Requested_Window() const {
  return {PlanView.WinX1, PlanView.WinY1, PlanView.WinX2, PlanView.WinY2};
}

void PicMain_Plan::Set_Previous_Window(const Plan_Window& w) {
  PlanView.PrevWinX1 = w.x1;
  PlanView.PrevWinY1 = w.y1;
  PlanView.PrevWinX2 = w.x2;
  PlanView.PrevWinY2 = w.y2;
}

// The flag belongs to the plan's state and is shared by all seams, unlike draw_mode_, which each
// seam holds for itself. Draw does not look at it.
Byte PicMain_Plan::Xor_Shown() const { return XorShown; }
void PicMain_Plan::Set_Xor_Shown(Byte shown) { XorShown = shown; }
void PicMain_Plan::Set_Plan_Fore_Color(Long colour) { Picture().fore_color = colour; }

void PicMain_Plan::Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour, int font_points) {
  // A key holds only numbers, so the text enters as its hash; the closure keeps a copy of the
  // string for later repaints.
  Draw({7, x, y, Double(qHash(text)), Double(colour), Double(font_points)}, [=](Plan_Canvas& c) {
    brolvex::Draw_Text_At_Point(c, x, y, text, colour, font_points);
  });
}

void PicMain_Plan::Draw_Text_Beside_Point(Double x, Double y, Double left, Double up, const QString& text,
                                          Long colour, int font_points) {
  Draw({8, x, y, left, up, Double(colour), Double(font_points)}, [=](Plan_Canvas& c) {
    brolvex::Draw_Text_Beside_Point(c, x, y, left, up, text, colour, font_points);
  });
}

void PicMain_Plan::Fill_Polygon(const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                                Long colour) {
  std::vector<Double> key{9, Double(n), Double(fill_style), Double(colour)};
  // Vertices count from 1, so a triangle comes in vectors of four elements and gives a key of 4 +
  // 6 = 10 numbers.
  for (int i = 1; i <= n && i < int(x.size()) && i < int(y.size()); ++i) key.insert(key.end(), {x[i], y[i]});
  // Both vectors are captured by value, since the figure may be painted again after the caller's
  // vectors are gone.
  Draw(std::move(key), [=](Plan_Canvas& c) { brolvex::Fill_Polygon(c, x, y, n, fill_style, colour); });
}

int PicMain_Plan::Font_Size() const { return Picture().Font_Points(); }

Double PicMain_Plan::Label_Line_Height() const {
  // With the buffer as paint device Qt measures at that image's resolution, not the screen's, so
  // the height fits text painted there.
  return QFontMetricsF(Plan_Label_Font(Picture()), &Picture().Buffer()).height();
}
void PicMain_Plan::Set_Font_Size(int points) { Picture().Set_Font_Points(points); }
void PicMain_Plan::Set_Font_Name(const QString& face) { Picture().Set_Font_Family(Font_Face_Family(face)); }

}  // namespace brolvex
