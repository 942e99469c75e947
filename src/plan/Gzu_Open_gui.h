// The drawing-parts dialog "部品読込" (gzu_open): finds a part's DXF file in
// the drive, folder and file lists, shows the part in a preview and takes two
// base points picked on segment ends: base point 1 goes onto the plan point
// tapped next, base point 2 gives the part's direction. The part stays in the
// plot list, the base points in PlotX3/Y3 and PlotX4/Y4.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "core/Forms_gui.h"
#include "core/PlotList.h"
#include "core/Types.h"

namespace brolvex {

// Said when the chosen file is no drawing the readers take (a binary DXF, a
// file that is no Jw_cad drawing); the preview and the plot list stay empty.
inline const QString PartFileRefusedMessage = QStringLiteral("図面ファイルを読み込めません。");

// The part file chosen last; the folder the next opening starts in.
inline QString PartFilePath;

class Part_Preview;

class gzu_open final : public Form_Dialog {
 public:
  explicit gzu_open(QWidget* parent = nullptr);
  void Form_Load() override;
  void Drive1_Change();
  void Dir1_Change(const QString& folder);
  void File1_Click();
  void File1_DblClick();
  // A release on the preview at its world position (X up, Y across).
  void Picture1_MouseUp(Double x, Double y);
  void Command1_Click();
  void Command2_Click();

  // The folder the lists show, ending with "/".
  QString Folder() const { return folder_; }
  // The world position of a preview pixel, and back.
  QPointF Preview_To_World(QPointF pixel) const;
  QPointF World_To_Preview(Double x, Double y) const;
  void Draw_Part_Preview();

  Integer PartFileRead = 0, PartPickCount = 0, PartBase1Set = 0, PartBase2Set = 0;

  // Keeps the chosen part's folder for the next opening; runs once.
  void Form_Unload();
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The segment whose end lies nearest within factor x PreviewTolerance; x, y become that end.
  Integer Find_Part_Endpoint(Double& x, Double& y, Double factor) const;
  void Set_Path_From_List();
  // A drawing length in preview pixels.
  Double Preview_Length(Double d) const;
  Part_Preview* preview_ = nullptr;
  QImage drawing_;          // the drawing as the reader drew it, without the base points
  QString folder_;
  Preview_Scale view_;      // the picture's scale: the last fit, or pixels before any
  bool unloaded_ = false;
};

// The dialog modally; true when a part was accepted (CancelFlag 0).
bool Open_Drawing_Part();

}  // namespace brolvex
