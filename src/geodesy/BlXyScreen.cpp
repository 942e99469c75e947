// BL/XY conversion panel of the observation screen.
#include "geodesy/BlXyScreen.h"

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CalcScreen.h"
#include "geodesy/PlaneRect.h"

namespace brolvex {

namespace {

// Grey of the output boxes (&HE0E0E0).
constexpr Long OutputBackColor = 0xE0E0E0;
// Radius in pixels of the mark of the converted point.
constexpr Double MarkRadius = 8;

struct Panel_Captions {
  const char* rows[4];   // Label19, Label29, Label30, Label31
};
const Panel_Captions BlToXyCaptions = {{"緯度", "経度", "Ｘ座", "Ｙ座"}};
const Panel_Captions XyToBlCaptions = {{"Ｘ座", "Ｙ座", "緯度", "経度"}};

}  // namespace

bool Calc_BL_XY_Convert(CalcScreen& screen, int no_redraw) {
  const QString in1 = screen.Text(Control::TextBL1);
  const QString in2 = screen.Text(Control::TextBL2);
  if (Trim_At_Nul(in1).isEmpty() || Trim_At_Nul(in2).isEmpty()) return false;

  Double x = 0, y = 0, lat = 0, lon = 0, m = 0, gamma = 0;
  if (WorkMode == ModeBlToXy) {
    lat = Convert_Dms_To_Rad(Parse_Double(in1));
    lon = Convert_Dms_To_Rad(Parse_Double(in2));
    if (!Convert_BL_XY(0, CoordZone, lat, lon, x, y, m, gamma)) return false;
    if (LocalRotation > 0) {
      Double lx = 0, ly = 0;
      Convert_Public_To_Local(x, y, lx, ly);
      x = lx;
      y = ly;
    }
    screen.Set_Text(Control::TextXY1, Format_Decimals(x, 5));
    screen.Set_Text(Control::TextXY2, Format_Decimals(y, 5));
  } else if (WorkMode == ModeXyToBl) {
    Double px = Parse_Double(in1), py = Parse_Double(in2);
    if (LocalRotation > 0) Convert_Local_To_Public(Parse_Double(in1), Parse_Double(in2), px, py);
    if (!Convert_BL_XY(1, CoordZone, lat, lon, px, py, m, gamma)) return false;
    screen.Set_Text(Control::TextXY1, Format_Decimals(Convert_To_Dms(1, lat), 9));
    screen.Set_Text(Control::TextXY2, Format_Decimals(Convert_To_Dms(1, lon), 9));
    // The mark and the current point stay in the coordinates the user typed.
    x = Parse_Double(in1);
    y = Parse_Double(in2);
  } else {
    return false;
  }

  if (no_redraw == 0) screen.Draw_Plan(0);
  CurPointX = x;
  CurPointY = y;
  screen.Draw_Point_Circle(x, y, MarkRadius, ColorRed);
  screen.Set_Text(Control::lblm, QStringLiteral("m=") + Format_Decimals(m, 6));
  screen.Set_Text(Control::lblr, QStringLiteral("r=") + Format_Decimals(Convert_To_Dms(1, gamma), 6));
  return true;
}

void Enter_BL_XY_Panel(CalcScreen& screen, Integer mode) {
  const Panel_Captions& c = mode == ModeXyToBl ? XyToBlCaptions : BlToXyCaptions;
  const Control labels[4] = {Control::Label19, Control::Label29, Control::Label30, Control::Label31};
  for (int k = 0; k < 4; ++k) screen.Set_Text(labels[k], QString::fromUtf8(c.rows[k]));
  screen.Set_Visible(Control::Frame11, true);
  screen.Set_Text(Control::txtBLxy, QString());
  screen.Set_Text(Control::TextXY1, QString());
  screen.Set_Text(Control::TextXY2, QString());
  screen.Set_Text(Control::lblm, QStringLiteral("m="));
  screen.Set_Text(Control::lblr, QStringLiteral("r="));
  screen.Set_Visible(Control::cmdTouroku, true);
  screen.Set_Enabled(Control::cmdTouroku, true);
  screen.Set_Text(Control::cmdTouroku, QStringLiteral("登録(F5)"));
  screen.Set_Visible(Control::cmdSetuzoku, false);
  screen.Set_Visible(Control::CmdTourokuTs, false);
  screen.Set_Back_Color(Control::TextXY1, OutputBackColor);
  screen.Set_Back_Color(Control::TextXY2, OutputBackColor);
}

void Put_BL_XY_Picked_Point(CalcScreen& screen, Long index) {
  if (index < 1 || index > PointCount) return;
  screen.Set_Text(Control::TextBL1, Format_Decimals(PointX[index], 6));
  screen.Set_Text(Control::TextBL2, Format_Decimals(PointY[index], 6));
  screen.Set_Text(Control::txtBLxy, Trim_At_Nul(PointName[index]));
}

bool BL_XY_Name_Enter(CalcScreen& screen) {
  const Long i = Find_Point_By_Name(screen.Text(Control::txtBLxy), 0);
  if (i == 0) return false;
  Put_BL_XY_Picked_Point(screen, i);
  return true;
}

}  // namespace brolvex
