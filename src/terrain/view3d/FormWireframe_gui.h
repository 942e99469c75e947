// The 3-D wireframe view "Wireframe": the terrain model's triangle edges in
// perspective, turned by dragging with any mouse button. It reads the model
// from the two text files the last build wrote: the site's 体積 folder in the
// area mode, its TIN folder otherwise. It covers the observation screen.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/Forms_gui.h"
#include "terrain/view3d/Wireframe_Model.h"

namespace brolvex {

class FormWireframe final : public Form_Dialog {
 public:
  explicit FormWireframe(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;

  Wireframe_Model& Model() { return model_; }
  const QImage& Surface() const { return surface_; }
  QWidget* Picture1() const { return picture1_; }
  void Picture1_MouseDown();
  void Picture1_MouseMove();
  void Picture1_MouseUp();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Size_Picture();
  Wireframe_Model model_;
  QImage surface_;
  QWidget* picture1_ = nullptr;
};

// Loads and shows the view modally.
void Show_FormWireframe();

}  // namespace brolvex
