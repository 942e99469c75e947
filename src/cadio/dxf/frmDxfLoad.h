// The DXF load dialog "DXF": a DXF file into the open site as the plan's DXF
// background or as CAD line data, in metres or millimetres, added to the
// background or replacing it. Two steps: ＯＫ reads the file into the
// background as a preview at its own coordinates; then two DXF positions
// and the two site points they belong to are tapped on the plan (tools 32
// to 35, snapped to the preview's vertices and to site points), and 確定 fits
// the drawing through them, 無変換 keeps the file's coordinates, ｷｬﾝｾﾙ drops
// the preview and leaves the background as it was. Modeless and topmost.
#pragma once

#include <QPointer>
#include <QWidget>

#include "cadio/dxf/DxfBackground.h"
#include "core/Types.h"

class QLineEdit;

namespace brolvex {

class frmDxfLoad final : public QWidget {
 public:
  explicit frmDxfLoad(QWidget* main_form = nullptr);
  void Form_Load();
  void cmdLoad_Click();
  void CmdDxfDel_Click();
  void CmdLineDEL_Click();
  void cmdOK1_Click();
  void cmdOk2_Click();
  void CmdOK3_Click();
  void cmdOK_Click();
  // A tap on the plan while a reference box is armed (PlanTool 32 to 35).
  void Pick_Dxf_Ref_Point(Byte tool, Double x, Double y);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Unload();
  void Box_Focus(int box);
  // The background cut back to what it held before the preview.
  void Restore_Kept_Counts();
  void Keep_Counts();
  void Set_Targets();
  // Imports Text1 and shows what the import could not do; with
  // `tell_hidden` also that a drawing loaded into the background does not
  // show while the background display is switched off. Whether it added
  // anything to the background.
  bool Import(Integer fit_mode, bool tell_hidden = false);
  QLineEdit* Box(int i) const;
  Long kept_lines_ = 0, kept_vertices_ = 0, kept_points_ = 0;
  // The entries just past the kept counts, as they were.
  DxfLineRec kept_line_tail_;
  DxfXYRec kept_vertex_tail_, kept_point_tail_;
  bool unloaded_ = false;
};

frmDxfLoad* Loaded_frmDxfLoad();
void Show_frmDxfLoad(QWidget* main_form);
void Unload_frmDxfLoad();
// The plan's tap for a DXF reference: to the open dialog, nothing without one.
void Pick_Dxf_Ref_Point(Byte tool, Double x, Double y);

}  // namespace brolvex
