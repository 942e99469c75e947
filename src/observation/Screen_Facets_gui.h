// The facets the observation screen hands out, over its widgets: a control
// adapter over any widget, the timer Timer1 and the grid Grid1 (the plan's
// is the plan view's own, plan/PlanFacet.h).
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

  // The widget itself, for the screen's own routines on it.
  QWidget* Widget() const { return w_; }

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

}  // namespace brolvex
