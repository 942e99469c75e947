// The observation file editor "KVTデータ編集": the stations of a file in
// Grid1, the chosen station's sketch in KvtPic, a click on a point of the
// sketch edits its name and height through the entry dialog frmKvtInput,
// "保存" writes the edits back, "手簿" shows the field book of the edited
// file. The chosen file changes only by saving (or Yes to the question on
// opening another file or closing). "終了" closes it; so does the close box,
// through the same question.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/Forms_gui.h"
#include "obsfiles/Kvt_Sketch.h"

namespace brolvex {

class Flex_Grid;
class frmKvtEdit;

// The sketch picture: the last drawn image, the pointer events to the form.
class Kvt_Sketch_View final : public QWidget {
 public:
  Kvt_Sketch_View(frmKvtEdit& form, QWidget* parent);
  QImage image;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  frmKvtEdit& form_;
};

class frmKvtEdit final : public Form_Dialog {
 public:
  explicit frmKvtEdit(QWidget* parent = nullptr);
  void Form_Load() override;

  void cmdFile_Click();
  void CmdSave_Click();
  void CmdSyubo_Click();
  void cmdEnd_Click();
  // A mouse release in Grid1: the station of the selected row.
  void Grid1_MouseUp();
  void Init_Station_Grid();
  void Load_Kvt_Stations();
  void Show_Station();
  void Draw_Sketch();

  // Pointer events of KvtPic (pixels of the picture; buttons as Kvt_Sketch takes them).
  void KvtPic_MouseDown(int button, int buttons, double x, double y);
  void KvtPic_MouseMove(int buttons, double x, double y);
  void KvtPic_MouseUp(double x, double y);

  // The edit of point i of the sketch (1 the station) released at (x, y).
  void Edit_Sketch_Point(int i, double x, double y);

  const Kvt_Sketch& Sketch() const { return sketch_; }
  int Edit_Row() const { return edit_row_; }
  int Edit_Line_No() const { return edit_line_no_; }
  bool Edit_Dirty() const { return edit_dirty_; }

  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks whether to save the edits when there are any; Yes copies them over the file.
  void Ask_Save_Edits();
  Flex_Grid* grid_ = nullptr;
  Kvt_Sketch_View* pic_ = nullptr;
  Kvt_Sketch sketch_;
  int edit_row_ = 0, edit_line_no_ = 0;
  bool edit_dirty_ = false;
  bool closing_ = false;
};

void Show_frmKvtEdit(QWidget* screen = nullptr);

}  // namespace brolvex
