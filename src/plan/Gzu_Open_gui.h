// The drawing-parts dialog "部品読込" (gzu_open): finds a part's DXF file in
// the drive, folder and file lists, shows the part in a preview and takes two
// base points picked on segment ends: base point 1 goes onto the plan point
// tapped next, base point 2 gives the part's direction. The part stays in the
// plot list, the base points in PlotX3/Y3 and PlotX4/Y4.
#pragma once

#include <QPointF>
#include <QWidget>

#include "core/Forms_gui.h"
#include "core/Types.h"

namespace brolvex {

// The part file chosen last; the folder the next opening starts in.
inline QString PartFilePath;
// World length of 10 twips in the preview.
inline Double PreviewTolerance = 0;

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
  void Fit_Preview();
  Part_Preview* preview_ = nullptr;
  QString folder_;
  Double scale_ = 1, origin_x_ = 0, origin_y_ = 0;   // pixels per unit; world at the preview's bottom-left
  bool unloaded_ = false;
};

// The dialog modally; true when a part was accepted (CancelFlag 0).
bool Open_Drawing_Part();

}  // namespace brolvex
