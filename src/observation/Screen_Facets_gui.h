// The facets the observation screen hands out, over its widgets: a control
// adapter over any widget, the timer Timer1, the grid Grid1, and the plan
// seam that stands in for the plan view until one is attached.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/Main_Screen.h"
#include "core/Screen_Control.h"

namespace brolvex {

class Flex_Grid;

// Screen_Control over one widget, found by its control name.
class Widget_Control final : public Screen_Control {
 public:
  explicit Widget_Control(QWidget* w) : w_(w) {}
  QString Text() const override;
  void Set_Text(const QString& text) override;
  int Value() const override;
  void Set_Value(int value) override;
  bool Visible() const override;
  void Set_Visible(bool on) override;
  bool Enabled() const override;
  void Set_Enabled(bool on) override;
  Long ForeColor() const override;
  void Set_ForeColor(Long bgr) override;
  Long BackColor() const override;
  void Set_BackColor(Long bgr) override;
  void Set_Focus() override;
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void Set_Left(int v) override;
  void Set_Top(int v) override;
  void Set_Width(int v) override;
  void Set_Height(int v) override;
  int ListIndex() const override;
  void Set_ListIndex(int index) override;
  int ListCount() const override;
  QString List(int index) const override;
  void Clear() override;
  void AddItem(const QString& text) override;

 private:
  QPointer<QWidget> w_;
};

class Widget_Timer final : public Screen_Timer {
 public:
  explicit Widget_Timer(QTimer* t) : t_(t) {}
  bool Enabled() const override { return t_->isActive(); }
  void Set_Enabled(bool on) override { on ? t_->start() : t_->stop(); }
  int Interval() const override { return t_->interval(); }
  void Set_Interval(int ms) override { t_->setInterval(ms); }

 private:
  QTimer* t_;
};

class Flex_Grid_Facet final : public Screen_Grid {
 public:
  explicit Flex_Grid_Facet(Flex_Grid* g) : g_(g) {}
  int Rows() const override;
  void Set_Rows(int rows) override;
  int Row() const override;
  int Col() const override;
  void Set_Row(int row) override;
  void Set_Col(int col) override;
  void Set_Top_Row(int row) override;
  QString Text(int row, int col) const override;
  void Set_Text(int row, int col, const QString& text) override;
  void Set_Redraw(bool on) override;
  void Set_Row_Height(int row, int twips) override;
  void Set_Cell_Style(int row, int col, int alignment, bool bold, int size) override;
  void Set_Cell_Colors(int row, int col, Long back, Long fore) override;
  int Height_Pixels() const override;
  void Set_Visible_Rows(int rows) override;
  void Bring_To_Front() override;

 private:
  Flex_Grid* g_;
};

// The plan until the plan view is attached to PicMain: it draws nothing,
// keeps the view window and the flags the calculations set, and answers
// lengths as for one pixel per metre.
class Plain_Plan final : public Screen_Plan {
 public:
  void Draw_Plan(int) override {}
  void Redraw_Plan() override {}
  void Draw_Line_Clipped(Double, Double, Double, Double, Long, int, int) override {}
  void Draw_Current_Point(Long) override {}
  void Draw_Point_Circle(Double, Double, Double, Long) override {}
  void Draw_Arc_Between_Points(Double, Double, Double, Double, Double, Double, Long, Double) override {}
  void Draw_Point_Label(Long, Long) override {}
  void Place_Text_Along_Line(int, Long, Long, Long, const QString&, Double, Double) override {}
  void Place_Angle_Text(Long, Long, Long, const QString&, Double) override {}
  void Draw_Plan_Texts(int, int) override {}
  void Set_Edit_Text_Index(int) override {}
  void Draw_Point_Selection() override {}
  void Draw_Cad_Line(Long, Long, int) override {}
  Double Ten_Pixel_Length() const override { return 10; }
  Double Pix_Per_Meter_X() const override { return 1; }
  Double Plan_Scale_Width() const override { return 1; }
  int Plan_Tool() const override { return 0; }
  Byte Ts_Cad_Pending() const override { return pending_; }
  void Set_Ts_Cad_Pending(Byte p) override { pending_ = p; }
  void Set_View_Window(Byte, Double x1, Double y1, Double x2, Double y2) override { window_ = {x1, y1, x2, y2}; }
  Plan_Window Requested_Window() const override { return window_; }
  void Set_Previous_Window(const Plan_Window&) override {}
  Byte Xor_Shown() const override { return xor_; }
  void Set_Xor_Shown(Byte s) override { xor_ = s; }
  void Set_Draw_Mode(int) override {}
  void Set_Plan_Fore_Color(Long) override {}

 private:
  Byte pending_ = 0, xor_ = 0;
  Plan_Window window_;
};

}  // namespace brolvex
