// frmMain: the screens of the coordinate-geometry modes that work on points
// already in the list: the area by coordinates, the distance and direction of
// two points, the ST calculation and the corner cut (their layouts and Enter
// cases), and the check box CheckTrv of the point-geometry and area modes.
#include <QWidget>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids_gui.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "plan/PlanRedraw.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

constexpr Long NameYellow = ColorActiveKey;
constexpr Long ReadOnlyGrey = 0xE0E0E0;

}  // namespace

// ---- Layouts ---------------------------------------------------------------------------

void frmMain::Layout_Coord_Area() {
  for (const char* l : {"Label7", "Label1", "Label3", "Label5"}) Caption_Of(l, QStringLiteral("境界"));
  Caption_Of("Label8", QStringLiteral("地番"));
  Caption_Of("Label2", QStringLiteral("面積"));
  for (const char* c : {"Label4", "Label6", "Label9", "txtIH", "txtFH", "txtdh"}) Show(c, false);
  for (const char* f : {"txtKikai", "txtSuihei", "txtKyori"}) Back(f, ReadOnlyGrey);
  QWidget* kakuti = W("ChkKakuti");
  Caption_Of("ChkKakuti", QStringLiteral("閉合型"));
  kakuti->show();
  Caption_Of("CmdF11", QStringLiteral("図心(F11)"));
  Show("CmdF11", true);
  Enable("CmdF11", true);
  // The centroid of an earlier polygon is forgotten: F11 has nothing to register.
  PointKind[0] = 0;
  Show("cmdLine", true);
  Enable("cmdLine", true);
  Caption_Of("cmdLine", QStringLiteral("土量(F9)"));
  Show("cmdF10", true);
  Enable("cmdF10", true);
  Caption_Of("cmdF10", QStringLiteral("除外(F10)"));
  widget::Set_Value(kakuti, 1);
  QWidget* trv = W("CheckTrv");
  trv->show();
  Caption_Of("CheckTrv", QStringLiteral("3Dﾍﾛﾝ"));
  widget::Set_Left(trv, widget::Left(kakuti));
  widget::Set_Width(trv, widget::Width(kakuti));
}

void frmMain::Layout_Distance_Direction() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label2", QStringLiteral("方向"));
  Caption_Of("Label3", QStringLiteral("高低"));
  Caption_Of("Label1", ShowSphericalDist == 1 ? QStringLiteral("球面") : QStringLiteral("平面"));
  for (const char* c : {"Label4", "Label6", "Label5", "Label9", "txtIH", "txtFH", "txtTen", "txtdh"}) Show(c, false);
  for (const char* f : {"txtSuihei", "txtVerti", "txtKyori"}) Back(f, ReadOnlyGrey);
}

void frmMain::Layout_St_Calc() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("点Ｃ"));
  Caption_Of("Label2", QStringLiteral("夾角"));
  Caption_Of("Label3", QStringLiteral("A-B"));
  Caption_Of("Label5", QStringLiteral("B-C"));
  // Label4 names the kind of distance; its own field stays hidden.
  Show("Label4", true);
  Caption_Of("Label4", ShowSphericalDist == 1 ? QStringLiteral("球面") : QStringLiteral("平面"));
  for (const char* c : {"Label6", "txtIH", "txtFH", "txtdh"}) Show(c, false);
  for (const char* f : {"txtVerti", "txtKyori", "txtTen"}) Back(f, ReadOnlyGrey);
}

void frmMain::Layout_Corner_Cut() {
  Caption_Of("Label7", QStringLiteral("点1"));
  Caption_Of("Label8", QStringLiteral("点2"));
  Caption_Of("Label1", QStringLiteral("点3"));
  Caption_Of("Label2", QStringLiteral("辺長"));
  Caption_Of("Label3", QStringLiteral("除長"));
  Caption_Of("Label5", QStringLiteral("求A"));
  Back("Label5", NameYellow);
  Show("Label9", true);
  Caption_Of("Label9", QStringLiteral("求B"));
  Back("Label9", NameYellow);
  Show("txtdh", true);
  for (const char* c : {"Label4", "Label6", "txtIH", "txtFH"}) Show(c, false);
  Back("txtKyori", ReadOnlyGrey);
  HeightFromPointA = HeightFromPointB = CurPointH = NoHeight;
  Suggest_Result_Name();
  Caption_Of("txtdh", Get_Next_Point_Name(CurPointName));
}

// ---- Enter cases -----------------------------------------------------------------------

void frmMain::Enter_Coord_Area(Integer code) {
  // The boundary fields above txtTen hand their Enter on as code 8.
  if (code != 8) return;
  const Long index = PickedPointIndex > 0 ? PickedPointIndex : Find_Point_By_Name(widget::Text(W("txtTen")), 0);
  if (index <= 0) return;
  // The same point twice in a row is no side of the outline: the lot, its
  // area, its triangles and the volume boundary would all take an edge of
  // no length. A closed outline's closing edge joins the first point to the
  // last, so the first again is such a repeat too.
  if (Repeats_A_Neighbour(std::span<const Long>(SelectedPoint).subspan(1, std::size_t(SelectedCount)), index,
                          KakutiType)) {
    Tell_Refusal(QStringLiteral("同じ点 ") + Trim_At_Nul(PointName[index]) +
                 QStringLiteral(" が続けて指示されました。境界点には加えません。"));
    return;
  }
  ++SelectedCount;
  if (SelectedCount >= Long(SelectedPoint.size())) SelectedPoint.resize(SelectedCount + 1);
  SelectedPoint[SelectedCount] = index;
  Show_Picked_Point_Names(*this, 0);
  Calc_Zahyo_Menseki(*this, 0, 0);
}

void frmMain::Enter_Distance_St(Integer code) {
  const bool st = WorkMode == ModeStCalc;
  if (!(code == 1 || code == 2 || (st && code == 3))) return;
  Resolve_Point_Fields(code);
  if (st) Calc_ST_Angle_Distance(*this, 0);
  else Calc_Distance_Direction(*this, 0);
}

void frmMain::Enter_Corner_Cut(Integer code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
      Resolve_Point_Fields(code);
      Calc_Corner_Cut(*this, 0);
      break;
    case 4: Calc_Corner_Cut(*this, 0); break;
    case 8:
    case 9: Calc_Corner_Cut(*this, 1); break;   // the names again, without a redraw
    default: break;
  }
}

// ---- CheckTrv --------------------------------------------------------------------------

void frmMain::CheckTrv_Click() {
  // The layouts untick it while it is hidden: no click then.
  if (!widget::Visible(W("CheckTrv"))) return;
  if (const auto click = Current_Mode_Handler().check_trv) click(*this, widget::Value(W("CheckTrv")) == 1);
}

// Grid1 as a list beside the plan, or hidden and emptied with the plan back.
void frmMain::Show_Side_Grid() {
  GridVisibleRows = Grid_Visible_Rows(grid1_);
  grid1_->raise();
}

void frmMain::Hide_Side_Grid() {
  CurrentPointIndex = 0;
  grid1_->hide();
  grid1_->Clear();
  resize_cmd();
  Plan().Redraw_Plan();
}

// Mode 12, "3Dﾍﾛﾝ": the triangle table of the parcel in place of the centroid.
void frmMain::Trv_Coord_Area(bool ticked) {
  if (ticked) {
    Caption_Of("CmdF11", QStringLiteral("CSV"));
    Enable("CmdF11", true);
    Caption_Of("cmdLine", QStringLiteral("TIN面積(F9)"));
    Init_Sansya_Grid(this, 1);
    Show_Side_Grid();
    Services().Set_Sansya_Done(0);
    Services().Set_Tin_Hidden();
    Services().Hide_Tin();
    Services().Calc_Sansya_Table(0);
  } else {
    Services().Unhide_Tin();
    Services().Hide_Tin();
    Caption_Of("CmdF11", QStringLiteral("図心(F11)"));
    Enable("CmdF11", true);
    Hide_Side_Grid();
    Caption_Of("cmdLine", QStringLiteral("土量(F9)"));
  }
}

// The route's inverse width, "断面": the cross-section list of the route stations.
void frmMain::Trv_Rosen_Inverse_Width(bool ticked) {
  for (const char* f : {"txtKikai", "txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtTen"}) Caption_Of(f, QString());
  StationIndex = 0;
  Target2Index = 0;
  if (ticked) {
    Init_Rosen_Grid(this);
    Enable("CmdF11", true);
    Enable("cmdLine", true);
    Show_Side_Grid();
  } else {
    Hide_Side_Grid();
    Enable("CmdF11", false);
    Enable("cmdLine", false);
  }
}

// The boundary mode, "直接": the instrument stands on A and measures B directly.
void frmMain::Trv_Boundary(bool ticked) {
  for (const char* f : {"txtVerti", "txtKyori", "txtTen"}) Caption_Of(f, QString());
  ObsSlopeDist = 0;
  Obs2SlopeDist = 0;
  Enable("cmdTouroku", !ticked);
  Enable("cmdSetuzoku", ticked);
  Caption_Of("Label4", ticked ? QStringLiteral("IH") : QStringLiteral("FH"));
  if (ticked) BoundaryKeepsSetup = 0;
}

}  // namespace brolvex
