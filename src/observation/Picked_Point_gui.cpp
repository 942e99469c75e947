// frmMain: a point picked on the plan (or chosen among nearby points in
// List1) into the box PickTargetField names, then that box's Enter; the grid
// modes, the chainage breaks and the GPS stake-out target take it elsewhere.
// And the check box chkKakuti, whose meaning the modes change.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoState.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Single_Models.h"
#include "instruments/Ts_Models.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids_gui.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

namespace {

// Enter in the box of that code, as the box's key handler runs it.
void Enter_Code(frmMain& s, int code) {
  s.Process_Field_Enter(code);
  s.Focus_Next_Field(code);
}

}  // namespace

void frmMain::Put_Picked_Point() {
  const Long i = PickedPointIndex;
  if (i < 1 || i > PointCount) return;
  // 1. The grid modes.
  if (In(WorkMode, {ModeCenterIntersection, ModeCoordSend}) || (WorkMode == ModeHelmert && PickTargetField == 0)) {
    StationIndex = i;
    Put_Grid_Picked_Point(*this);
    return;
  }
  // 2. The chainage breaks take the point's chainage.
  if (WorkMode == ModeRosenBrake) {
    Caption_Of("txtKikai", QString());
    Caption_Of("txtKikai", Format_Decimals(PointChainage[i], 4));
    Enter_Code(*this, 1);
    return;
  }
  const QString name = Trim_At_Nul(PointName[i]);
  auto fill = [&](const char* box) {
    Caption_Of(box, QString());
    Caption_Of(box, name);
  };
  switch (PickTargetField) {
    case 1: fill("txtKikai"); Enter_Code(*this, 1); return;
    case 2: fill("txtBs"); Enter_Code(*this, 2); return;
    case 3: {
      fill("txtSuihei");
      NonPrismSearchOn = 0;
      const bool stake = WorkMode == ModeStake;
      if (stake) {
        // The route step: a point that is not a route point gets its chainage
        // and offset against the route before the stake-out Enter.
        if (widget::Value(W("ChkSenkei")) == 1) {
          Caption_Of("txtIH", QStringLiteral("0.000"));
          if (Services().Get_Chainage_From_Text(widget::Text(W("txtSuihei")).trimmed()) == -99999 ||
              PointChainage[i] == 0) {
            TargetIndex = i;
            Services().Calc_Inverse_Width_Of(0, 1);
          }
        }
      }
      Enter_Code(*this, 3);
      if (stake) {
        // The servo step: the instrument turns towards the stake-out point.
        if (InstrumentOnline == 1 && (Current_Ts_Model().options & Opt_Servo_5600dr) && StakeoutServo5600dr == 1)
          Send_5600dr_Command(*this, 10, widget::Text(W("txtVerti")).trimmed());
        NonPrismZenithReady = 0;
      }
      return;
    }
    case 4: fill("txtVerti"); Enter_Code(*this, 4); return;
    case 8:
    case 101:
      fill("txtTen");
      Enter_Code(*this, 8);
      if (WorkMode == ModeRadial) widget::Set_Focus(W("txtKyori"));
      return;
    case 71: Caption_Of("txtBTen1", name); Enter_Code(*this, 29); return;
    case 72: Caption_Of("txtBTen2", name); Enter_Code(*this, 30); return;
    case 73: Caption_Of("txtBKyoukai", name); Enter_Code(*this, 31); return;
    case 74:
      Caption_Of("txtKyori", name);
      Process_Field_Enter(32);
      return;
    case 80: {
      frmGPS* gps = Loaded_frmGPS();
      QWidget* mess = gps ? gps->findChild<QWidget*>(QStringLiteral("lblmess")) : nullptr;
      if (mess) widget::Set_Text(mess, name);
      GpsTargetX = PointX[i];
      GpsTargetY = PointY[i];
      GpsTargetH = PointH[i];
      GpsTargetSet = 1;
      PickTargetField = 0;
      Caption_Of("CmdTourokuTs", QStringLiteral("解除(F7)"));
      if (gps) {
        if (mess) {
          mess->show();
          widget::Set_Back_Color(mess, 0x80FFFF);
        }
        if (auto* centre = gps->findChild<QCheckBox*>(QStringLiteral("GpsCheck"))) {
          centre->setChecked(true);
          centre->hide();
        }
        if (QWidget* line = gps->findChild<QWidget*>(QStringLiteral("chkGpsLine"))) line->hide();
      }
      Plan().Draw_Line_Clipped(GpsMarkX, GpsMarkY, GpsTargetX, GpsTargetY, ColorRed, 2, StyleSolid);
      return;
    }
    case 100:
      Caption_Of("TextBL1", Format_Decimals(PointX[i], 6));
      Caption_Of("TextBL2", Format_Decimals(PointY[i], 6));
      Caption_Of("txtBLxy", name);
      Enter_Code(*this, 26);
      return;
    default: return;   // no target: the pick is ignored
  }
}

void frmMain::chkKakuti_Click() {
  const bool ticked = widget::Value(W("ChkKakuti")) == 1;
  if (const auto click = Current_Mode_Handler().chk_kakuti) {
    click(*this, ticked);
    return;
  }
  KakutiType = ticked ? 1 : 2;
  Plan_Draw(-1);
}

// Modes 25 and 26: the coordinate list in Grid1, or the plan back with the
// point of the selected row.
void frmMain::Kakuti_Point_Record(bool ticked) {
  Back("cmdSetuzoku", widget::ButtonFace);
  SelectedCount = 0;
  if (ticked) {
    Init_Zahyo_Grid(this);
    return;
  }
  const int sel = grid1_->Row_Sel();
  CurrentPointIndex = sel >= 1 ? Parse_Integer(grid1_->Text_Matrix(sel, 5)) : 0;
  grid1_->hide();
  grid1_->Clear();
  resize_cmd();
  Plan_Redraw();
  Services().Highlight_Selected_Point();
}

}  // namespace brolvex
