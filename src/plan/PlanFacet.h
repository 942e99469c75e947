// The plan seam of the observation screen over the plan picture PicMain:
// every call draws with the plan's primitives on the picture's back buffer
// (on top of the last full redraw) and reads or sets the plan view. The same
// seam over another picture drawn with the plan view (the set-observation
// dialog's) lets the layers other subsystems draw through it go on that
// picture; the view commands stay those of PicMain.
//
// The not-XOR pen of the callers (a figure drawn a second time disappears)
// is kept without pixel XOR: while the drawing mode is DrawModeNotXor each
// figure goes on a transient layer over the buffer, and drawing the same
// figure again takes it off. The next full redraw clears the layer.
#pragma once

#include <functional>
#include <vector>

#include "core/Main_Screen.h"
#include "plan/PlanPicture.h"

namespace brolvex {

struct Plan_Canvas;

class PicMain_Plan final : public Screen_Plan {
 public:
  // The seam over PicMain (null) or over that picture.
  explicit PicMain_Plan(Plan_Picture* picture = nullptr) : picture_(picture) {}
  void Draw_Plan(int overlay) override;
  void Redraw_Plan() override;
  void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width,
                         int style) override;
  void Draw_Current_Point(Long colour) override;
  void Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) override;
  void Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2,
                               Long colour, Double radius) override;
  void Draw_Point_Label(Long index, Long colour) override;
  void Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2, const QString& text,
                             Double x, Double y) override;
  void Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                        Double angle) override;
  void Draw_Plan_Texts(int mode, int index) override;
  void Set_Edit_Text_Index(int index) override;
  void Draw_Point_Selection() override;
  void Draw_Cad_Line(Long index, Long colour, int style) override;
  Double Ten_Pixel_Length() const override;
  Double Pix_Per_Meter_X() const override;
  Double Plan_Scale_Width() const override;
  int Plan_Tool() const override;
  Byte Ts_Cad_Pending() const override;
  void Set_Ts_Cad_Pending(Byte pending) override;
  void Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) override;
  Plan_Window Requested_Window() const override;
  void Set_Previous_Window(const Plan_Window& window) override;
  Byte Xor_Shown() const override;
  void Set_Xor_Shown(Byte shown) override;
  void Set_Draw_Mode(int mode) override { draw_mode_ = mode; }
  void Set_Plan_Fore_Color(Long colour) override;
  void Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour, int font_points) override;
  void Draw_Text_Beside_Point(Double x, Double y, Double left, Double up, const QString& text, Long colour,
                              int font_points) override;
  void Fill_Polygon(const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                    Long colour) override;
  int Font_Size() const override;
  Double Label_Line_Height() const override;
  void Set_Font_Size(int points) override;
  void Set_Font_Name(const QString& face) override;
  void Draw_Arc_By_Chords(Double cx, Double cy, Double radius, Double central_angle, Long colour, Double start,
                          Double end, int width) override;

  int Draw_Mode() const { return draw_mode_; }
  // The figures on the transient layer now.
  int Transient_Count() const;

 private:
  // One figure: what identifies it (a second equal one takes it off) and how it is drawn.
  struct Figure {
    std::vector<Double> key;
    std::function<void(Plan_Canvas&)> draw;
  };
  Plan_Picture& Picture() const;
  void Draw(std::vector<Double> key, std::function<void(Plan_Canvas&)> draw);
  void Show_Transients();

  Plan_Picture* picture_;
  std::vector<Figure> transients_;
  int draw_mode_ = DrawModeCopyPen;
};

}  // namespace brolvex
