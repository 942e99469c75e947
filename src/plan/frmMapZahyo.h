// The geo-reference dialog "地図座標指示": ties the picture being placed on
// the plan to site coordinates by two reference points. Each point is tapped
// where it shows in the picture (画像１点目指示, 画像２点目指示) and given its
// true coordinates, typed as plane coordinates or latitude and longitude, or
// taken from a registered point tapped on the plan (tools 53 and 54). ＯＫ
// places the picture north up, saves it with its mapinfo.dat in the site
// folder and reloads the background. Modeless, above the other windows.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Types.h"

namespace brolvex {

class frmMapZahyo final : public QWidget {
 public:
  explicit frmMapZahyo(QWidget* main_form = nullptr);
  void Form_Load();
  void cmd1Ten_Click();
  void cmd2Ten_Click();
  void cmdOK_Click();
  void Cmdcancel_Click();
  // The input option: 0 plane, 1 latitude and longitude ddd.mmss, 2 decimal degrees.
  void Option1_Click(int index);
  // A registered point (or the tapped place) into the boxes of the first
  // (tool 53) or second (54) point.
  void Take_Point(Byte tool, Double x, Double y);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Unload();
  void Box_Focus(int which);
  // The four boxes' texts as site plane coordinates.
  // False, told, when a box does not hold a number the coordinate may be.
  bool Read_Points(Double& x1, Double& y1, Double& x2, Double& y2);
  int option_ = 0;
  bool unloaded_ = false;
};

// The dialog while it is open.
frmMapZahyo* Loaded_frmMapZahyo();
// Opens the dialog modeless and topmost beside the main form.
void Show_frmMapZahyo(QWidget* main_form);
void Unload_frmMapZahyo();

// The menu command "地図画像を背景に配置(R)...": asks for a picture; a JPEG
// with a world file is placed at once, any other picture is laid over the
// view and the geo-reference dialog opened. A picture that cannot be read
// ends the command with the old background in place.
void Place_Map_Background();

}  // namespace brolvex
