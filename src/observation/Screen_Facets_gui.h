// The facets the observation screen hands out, over its widgets: a control
// adapter over any widget, the timer Timer1 and the grid Grid1 (the plan's
// is the plan view's own, plan/PlanFacet.h).
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/Main_Screen.h"
#include "core/Screen_Control.h"
#include "core/Widget_Control_gui.h"

namespace brolvex {

// Declared only, so users of this header do not depend on the grid widget; the facet's methods
// need the full type and are defined in the source file.
class Flex_Grid;

// Presents a QTimer as a Screen_Timer, with its active state as the on/off property.
class Widget_Timer final : public Screen_Timer {
 public:
  explicit Widget_Timer(QTimer* t) : t_(t) {}
  bool Enabled() const override { return t_->isActive(); }
  // Starting a running QTimer restarts it, so enabling it again puts off the next tick by a full
  // interval.
  void Set_Enabled(bool on) override { on ? t_->start() : t_->stop(); }
  int Interval() const override { return t_->interval(); }
  void Set_Interval(int ms) override { t_->setInterval(ms); }

 private:
  // Not owned: nothing here deletes it, and it must outlive this object.
  QTimer* t_;
};

// Holds nothing but the pointer, so it can be made on the stack for a single call, as
// Format_Grid_Row does.
class Flex_Grid_Facet final : public Screen_Grid {
 public:
  explicit Flex_Grid_Facet(Flex_Grid* g) : g_(g) {}
  int Rows() const override;
  void Set_Rows(int rows) override;
  int Cols() const override;
  void Set_Cols(int cols) override;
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
  int Visible_Rows() const override;
  void Bring_To_Front() override;
  void Set_Col_Width(int col, int twips) override;
  void Set_Selection_Mode(int mode) override;
  void Set_Scroll_Bars(int bars) override;
  void Set_Cell_Font_Name(int row, int col, const QString& name) override;
  void Clear() override;

 private:
  // Not owned and not checked; the grid must exist as long as the facet is used.
  Flex_Grid* g_;
};

}  // namespace brolvex
