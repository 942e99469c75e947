// BL/XY conversion panel of the observation screen.
#include "geodesy/BlXyScreen.h"

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Main_Screen.h"
#include "geodesy/PlaneRect.h"

namespace brolvex {

namespace {

// Grey of the output boxes (&HE0E0E0).
constexpr Long OutputBackColor = 0xE0E0E0;
// Radius in pixels of the mark of the converted point.
constexpr Double MarkRadius = 8;

// UTF-8 captions from top to bottom: the first two rows name the inputs TextBL1 and TextBL2, the
// last two the outputs. The input rows also name the field in the refusal text.
struct Panel_Captions {
  const char* rows[4];   // Label19, Label29, Label30, Label31
};
const Panel_Captions BlToXyCaptions = {{"緯度", "経度", "Ｘ座", "Ｙ座"}};
const Panel_Captions XyToBlCaptions = {{"Ｘ座", "Ｙ座", "緯度", "経度"}};

}  // namespace

// The work mode alone picks the direction. Every refusal returns before a control, the current
// point or the plan is touched, but `why` is filled only when an input cannot be read; a failed
// conversion leaves it as it was.
bool Calc_BL_XY_Convert(Main_Screen& screen, int no_redraw, QString* why) {
  const bool to_plane = WorkMode == ModeBlToXy;
  if (!to_plane && WorkMode != ModeXyToBl) return false;
  // The two inputs as typed coordinates: empty, unreadable or too large is
  // refused (why says which), never taken as 0.
  const Panel_Captions& c = to_plane ? BlToXyCaptions : XyToBlCaptions;
  QString reason;
  std::optional<Double> in[2];
  // The second field is read only once the first is accepted, so `reason` speaks of the first bad
  // field. The plane captions lack their last character, so "Ｘ座" becomes "Ｘ座標" in the message.
  for (int k = 0; k < 2 && (k == 0 || in[0]); ++k)
    in[k] = Read_Typed_Coordinate(screen.Control(k == 0 ? u"TextBL1" : u"TextBL2").Text(),
                                  QString::fromUtf8(c.rows[k]) + (to_plane ? QString() : QStringLiteral("標")), reason);
  if (!in[0] || !in[1]) {
    if (why) *why = reason;
    return false;
  }

  Double x = 0, y = 0, lat = 0, lon = 0, m = 0, gamma = 0;
  if (to_plane) {
    // Typed angles are ddd.mmss, so 35.4012 stands for 35°40'12" and must become radians before
    // the conversion.
    lat = Convert_Dms_To_Rad(*in[0]);
    lon = Convert_Dms_To_Rad(*in[1]);
    if (!Convert_BL_XY(0, CoordZone, lat, lon, x, y, m, gamma)) return false;
    // The zone conversion works in public coordinates, so the local grid is applied after it here
    // and undone before it in the other direction.
    if (LocalRotation > 0) {
      Double lx = 0, ly = 0;
      Convert_Public_To_Local(x, y, lx, ly);
      x = lx;
      y = ly;
    }
    screen.Control(u"TextXY1").Set_Text(Format_Decimals(x, 5));
    screen.Control(u"TextXY2").Set_Text(Format_Decimals(y, 5));
  } else {
    // Without the local grid px and py go into the conversion as typed.
    Double px = *in[0], py = *in[1];
    if (LocalRotation > 0) Convert_Local_To_Public(*in[0], *in[1], px, py);
    if (!Convert_BL_XY(1, CoordZone, lat, lon, px, py, m, gamma)) return false;
    // Four of the nine decimals are minutes and seconds; the other five are fractions of a second.
    screen.Control(u"TextXY1").Set_Text(Format_Decimals(Convert_To_Dms(1, lat), 9));
    screen.Control(u"TextXY2").Set_Text(Format_Decimals(Convert_To_Dms(1, lon), 9));
    // The mark and the current point stay in the coordinates the user typed.
    x = *in[0];
    y = *in[1];
  }

  // The redraw comes before the circle, since a full redraw afterwards would paint over the mark.
  if (no_redraw == 0) screen.Plan().Draw_Plan(0);
  CurPointX = x;
  CurPointY = y;
  screen.Plan().Draw_Point_Circle(x, y, MarkRadius, ColorRed);
  screen.Control(u"lblm").Set_Text(QStringLiteral("m=") + Format_Decimals(m, 6));
  screen.Control(u"lblr").Set_Text(QStringLiteral("r=") + Format_Decimals(Convert_To_Dms(1, gamma), 6));
  return true;
}

// Any mode other than ModeXyToBl gets the latitude/longitude captions. TextBL1 and TextBL2 keep
// their text.
void Enter_BL_XY_Panel(Main_Screen& screen, Integer mode) {
  const Panel_Captions& c = mode == ModeXyToBl ? XyToBlCaptions : BlToXyCaptions;
  const QStringView labels[4] = {u"Label19", u"Label29", u"Label30", u"Label31"};
  for (int k = 0; k < 4; ++k) screen.Control(labels[k]).Set_Text(QString::fromUtf8(c.rows[k]));
  screen.Control(u"Frame11").Set_Visible(true);
  screen.Control(u"txtBLxy").Set_Text(QString());
  screen.Control(u"TextXY1").Set_Text(QString());
  screen.Control(u"TextXY2").Set_Text(QString());
  screen.Control(u"lblm").Set_Text(QStringLiteral("m="));
  screen.Control(u"lblr").Set_Text(QStringLiteral("r="));
  screen.Control(u"cmdTouroku").Set_Visible(true);
  screen.Control(u"cmdTouroku").Set_Enabled(true);
  screen.Control(u"cmdTouroku").Set_Text(QStringLiteral("登録(F5)"));
  screen.Control(u"cmdSetuzoku").Set_Visible(false);
  screen.Control(u"CmdTourokuTs").Set_Visible(false);
  screen.Control(u"TextXY1").Set_BackColor(OutputBackColor);
  screen.Control(u"TextXY2").Set_BackColor(OutputBackColor);
}

// Valid indices run from 1 to PointCount; any other leaves the fields alone. A later conversion
// reads the six-decimal texts written here, not the stored coordinates.
void Put_BL_XY_Picked_Point(Main_Screen& screen, Long index) {
  if (index < 1 || index > PointCount) return;
  screen.Control(u"TextBL1").Set_Text(Format_Decimals(PointX[index], 6));
  screen.Control(u"TextBL2").Set_Text(Format_Decimals(PointY[index], 6));
  screen.Control(u"txtBLxy").Set_Text(Trim_At_Nul(PointName[index]));
}

bool BL_XY_Name_Enter(Main_Screen& screen) {
  // Index 0 means that no point matched, as points count from 1.
  const Long i = Find_Point_By_Name(screen.Control(u"txtBLxy").Text(), 0);
  if (i == 0) return false;
  Put_BL_XY_Picked_Point(screen, i);
  return true;
}

}  // namespace brolvex
