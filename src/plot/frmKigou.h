// The symbol editor "記号の作成": draws a point symbol of lines, circles
// and arcs on a grid and saves it as Pat/<name>.pat.
#pragma once

#include <QWidget>

#include "core/Forms_gui.h"
#include "plot/Symbol_Editor.h"

namespace brolvex {

class Kigou_Picture;

class frmKigou final : public Form_Dialog {
 public:
  explicit frmKigou(QWidget* parent = nullptr);
  void Form_Load() override;
  // A click on the drawing at symbol position (x across, y along); left or right button.
  void Picture_Click(Double x, Double y, bool left);
  void Picture_Move(Double x, Double y);
  void Set_Tool(int tool);
  void cmdSave309_Click();
  void CmdClear309_Click();
  const Editor_Figures& Figures() const { return figures_; }
  Double Half_Span() const;
  // The rubber band that follows the pointer while a figure is drawn, in
  // symbol units (x across, y along); arcs run counter-clockwise from start
  // to end (drawing angles, radians).
  struct Rubber_Band {
    enum Kind { None, Line, Circle, Arc } kind = None;
    Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends; the centre in x1, y1
    Double r = 0, start = 0, end = 0;
  };
  Rubber_Band Band() const;
  // Normalises the size, then paints grid, axes, figures and the origin
  // mark into the kept drawing; the band goes over it at the next repaint.
  void Redraw_Symbol_Editor();
  int tool_ = 2;
  // The pending points of the figure being drawn, and the pointer.
  Double p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0, mx_ = 0, my_ = 0;
  Double band_radius_ = 0.5;

 protected:
  void done(int r) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Name_Changed();
  void List_Click();
  void Read_Editor_Symbol(const QString& name);
  Editor_Figures figures_;
  Kigou_Picture* picture_ = nullptr;
  QString shown_name_;
  bool quiet_ = false;
};

void Show_frmKigou();

}  // namespace brolvex
