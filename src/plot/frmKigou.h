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
  // Band figure being drawn (for the picture).
  int tool_ = 2;
  Double p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0, mx_ = 0, my_ = 0;

 protected:
  void done(int r) override;

 private:
  void Name_Changed();
  void List_Click();
  void Read_Editor_Symbol(const QString& name);
  void Redraw();
  Editor_Figures figures_;
  Kigou_Picture* picture_ = nullptr;
  QString shown_name_;
  bool quiet_ = false;
};

void Show_frmKigou();

}  // namespace brolvex
