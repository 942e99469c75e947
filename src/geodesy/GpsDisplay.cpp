/*
 * Carries each GPS fix from the position globals to the panel, the plan and, on request, a
 * registered point. Show_Gps_Position runs once per fix: it changes GpsX and GpsY to site
 * coordinates in place, then prints them, feeds a pending registration and draws the marks.
 * Start_Gps_Registration zeroes CurPointX, CurPointY and CurPointH, which serve as running sums
 * until the last accepted fix turns them into means. GpsRegisterRequest says whether averaging is
 * under way and GpsAverageCount how many fixes are in the sums.
 */
#include "geodesy/GpsDisplay.h"

#include <algorithm>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Main_Screen.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsPanel.h"
#include "geodesy/GpsStake.h"
#include "geodesy/GpsState.h"
#include "geodesy/Nmea.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

bool Fix_Has_Height() { return GpsFixHeight == Gps_Fix_Height::Elevation; }

// Fixes averaged for one point: the setting, at least 1.
Integer Average_Times() { return std::max<Integer>(1, GpsAverageTimes); }

void Show_Panel_Idle(Gps_Panel& panel) {
  panel.Control(u"lblmess").Set_Visible(false);
  panel.Control(u"GpsCheck").Set_Visible(true);
  panel.Control(u"chkGpsLine").Set_Visible(true);
}

// "較差 dx = 0.010 m" and so on; the dh line only when the point gets a height.
QString Spread_Question() {
  const QString crlf = QStringLiteral("\r\n");
  QString text = QStringLiteral("較差 dx = ") + Format_Decimals(GpsMaxX - GpsMinX, 3) + QStringLiteral(" m") + crlf +
                 QStringLiteral("較差 dy = ") + Format_Decimals(GpsMaxY - GpsMinY, 3) + QStringLiteral(" m") + crlf;
  // Once a fix lacked a height the dh extremes may still hold their start values, which would
  // print as -19999998.000.
  if (GpsAverageNoHeight == 0)
    text += QStringLiteral("較差 dh = ") + Format_Decimals(GpsMaxH - GpsMinH, 3) + QStringLiteral(" m") + crlf;
  return text + crlf + QStringLiteral("登録しますか。");
}

// The averaged point is complete: confirm, register, join and go idle.
void Complete_Gps_Point(Main_Screen& screen, Gps_Panel& panel) {
  const Integer times = Average_Times();
  GpsAverageCount = 0;
  // Withdrawn before the question opens, so a fix shown meanwhile does not start adding to a new
  // average.
  GpsRegisterRequest = 0;
  panel.Control(u"lblmess").Set_Text(QString());
  // The sums are kept aside: fixes shown while the question is open (the
  // guidance among them) use the current result point.
  const Double x = CurPointX / times, y = CurPointY / times;
  // One fix without height spoils the mean, because the height sum then has too few terms: two
  // heights of 48.2 divided by three fixes would give 32.133.
  const Double h = GpsAverageNoHeight == 1 ? NoHeight : CurPointH / times;
  bool take = true;
  // A single fix has no spread to judge and is registered without asking.
  if (times > 1) {
    PlayBeep(1);
    take = Ask_Message(Spread_Question(), MsgYesNo, MessageTitle) == AnsYes;
  }
  if (take) {
    CurPointName = panel.Control(u"txtGpsname").Text();
    CurPointX = x;
    CurPointY = y;
    CurPointH = h;
    if (MemoOnRegister == 1) screen.Measurement().Memo_In(QString(), CurPointName);
    Long index = 0;
    Register_Point(KindGps, index);
    // An index still 0 means no point was registered, so nothing is drawn or joined and the
    // previous point stays the start of the next line.
    if (index != 0) {
      screen.Plan().Draw_Plan(-1);
      PlayBeep(1);
      if (panel.Control(u"chkGpsLine").Value() == 1 && GpsLastPointIndex > 0) {
        const Integer line = Services().Add_Cad_Line(1, GpsLastPointIndex, index, 0, 1, 0, 0, 0);
        if (line > 0) screen.Plan().Draw_Cad_Line(line, ColorBlack, StyleSolid);
      }
      // Kept even when no line was asked for, so ticking the box later joins the next point to
      // this one.
      GpsLastPointIndex = index;
      panel.Control(u"txtGpsname").Set_Text(CurPointName);
    }
  }
  GpsBusy = 0;
  Show_Panel_Idle(panel);
  PlayBeep(1);
}

// One fix for a pending registration: counted when its quality is accepted.
void Register_Gps_Fix(Main_Screen& screen, Gps_Panel& panel) {
  const Integer times = Average_Times();
  // A fix of refused quality is neither counted nor added; averaging simply waits for the next
  // one.
  if (GpsAverageCount >= times || Check_Gps_Fix_Quality() == -1) return;
  panel.Control(u"lblmess").Set_Text(QString::number(GpsAverageCount + 1) + QStringLiteral("／") +
                                           QString::number(times));
  GpsAverageCount += 1;
  if (GpsAverageCount == 1) GpsAverageNoHeight = 0;
  // Must follow the count's increase, since a count of 1 is what makes the spread start afresh.
  if (times > 1) Update_Gps_Spread();
  CurPointX += GpsX;
  CurPointY += GpsY;
  if (Fix_Has_Height())
    CurPointH += GpsH;
  else
    GpsAverageNoHeight = 1;
  if (GpsAverageCount == times) Complete_Gps_Point(screen, panel);
}

}  // namespace

void Convert_Gps_To_Site_Grid() {
  // Converts in place, so a second call for the same fix would transform local coordinates again.
  if (LocalRotation <= 0) return;
  Double x = 0, y = 0;
  Convert_Public_To_Local(GpsX, GpsY, x, y);
  GpsX = x;
  GpsY = y;
}

QString Gps_Status_Line() {
  QString line = GpsTimeText + QStringLiteral("  ") + Gps_Quality_Text(GpsQuality) + QStringLiteral(" N") + GpsSatText +
                 QStringLiteral(" D") + GpsDopText + QStringLiteral(" T") + QString::number(Parse_Integer(GpsDiffAge));
  if (GeoidState == 2) line += QStringLiteral(" (ジオ)");
  return line;
}

// The label follows GeoidState but the value follows the fix, so "H=" can stand before the
// no-value text.
QString Gps_Position_Line() {
  return QStringLiteral("X=") + Format_Decimals(GpsX, 3) + QStringLiteral(" Y=") + Format_Decimals(GpsY, 3) +
         (GeoidState == 2 ? QStringLiteral(" H=") : QStringLiteral(" D=")) +
         (Fix_Has_Height() ? Format_Decimals(GpsH, 3) : GpsNoGeoidValueText);
}

void Show_Gps_Position(Main_Screen& screen, Gps_Panel& panel) {
  // The label's colour doubles as a state flag. It is read before the registration step, which may
  // open a question and let other events run.
  const bool guidance = panel.Control(u"lblmess").BackColor() == GpsGuideShownColor;
  panel.Print_Status(u"PictureStatus1", Gps_Status_Line());
  // Has to come before the position line, the averaging and the marks, so that all three work in
  // site coordinates.
  Convert_Gps_To_Site_Grid();
  if (GpsTargetSet != 1) panel.Print_Status(u"PictureStatus2", Gps_Position_Line());
  if (GpsRegisterRequest == 1)
    Register_Gps_Fix(screen, panel);
  else
    GpsAverageCount = 0;
  Show_Gps_Marks(screen, panel, guidance);
  screen.Plan().Set_Draw_Mode(DrawModeCopyPen);
  screen.Plan().Set_Plan_Fore_Color(ColorBlack);
}

// Compares with single quality codes because their order is no ranking: in NMEA 4 is fixed and 5
// is float. Under limit 2 a quality of 5 is therefore refused.
Integer Check_Gps_Fix_Quality() {
  bool accepted = true;
  switch (GpsQualityLimit) {
    case 1: accepted = GpsQuality == 2 || GpsQuality == 4 || GpsQuality == 5; break;
    case 2: accepted = GpsQuality == 4; break;
    default: break;
  }
  return accepted ? 0 : -1;
}

void Update_Gps_Spread() {
  if (GpsAverageCount == 1) {
    // Start values outside any real coordinate, so the first fix replaces both ends and its spread
    // is 0.
    GpsMaxX = GpsMaxY = GpsMaxH = -9999999;
    GpsMinX = GpsMinY = GpsMinH = 9999999;
  }
  GpsMaxX = std::max(GpsMaxX, GpsX);
  GpsMinX = std::min(GpsMinX, GpsX);
  GpsMaxY = std::max(GpsMaxY, GpsY);
  GpsMinY = std::min(GpsMinY, GpsY);
  // Keeps the NoHeight value out of the extremes; -9999 beside 48.2 would show a dh of 10047.2.
  if (!Fix_Has_Height()) return;
  GpsMaxH = std::max(GpsMaxH, GpsH);
  GpsMinH = std::min(GpsMinH, GpsH);
}

void Start_Gps_Registration(Gps_Panel& panel) {
  GpsAverageCount = 0;
  // These are the sums of the averaging, so anything left from an earlier point would shift the
  // mean.
  CurPointX = CurPointY = CurPointH = 0;
  GpsAverageNoHeight = 0;
  // Gps_Fix_To_Plane subtracts this height from each later fix, so it is set before the request
  // lets fixes count.
  AntennaHeight = Parse_Double(panel.Control(u"txtGpsAnt").Text());
  GpsRegisterRequest = 1;
  panel.Control(u"lblmess").Set_Visible(true);
  panel.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
  panel.Control(u"GpsCheck").Set_Visible(false);
  panel.Control(u"chkGpsLine").Set_Visible(false);
}

void Stop_Gps_Registration(Gps_Panel* panel) {
  const bool running = GpsRegisterRequest == 1;
  GpsRegisterRequest = 0;
  // The request is already withdrawn, so averaging ends even with no panel. The idle layout is
  // restored only if a registration was running.
  if (!running || !panel) return;
  panel->Control(u"lblmess").Set_Text(QString());
  Show_Panel_Idle(*panel);
}

void Take_Gps_Name_Field(Gps_Panel& panel) { CurPointName = panel.Control(u"txtGpsname").Text(); }

void Take_Gps_Antenna_Field(Gps_Panel& panel) {
  AntennaHeight = Parse_Double(panel.Control(u"txtGpsAnt").Text());
  // Rewritten from the parsed number, so the box shows the height actually in use: 2 becomes
  // 2.000.
  panel.Control(u"txtGpsAnt").Set_Text(Format_Decimals(AntennaHeight, 3));
}

void Load_Gps_Panel(Gps_Panel& panel) {
  panel.Control(u"txtGpsAnt").Set_Text(Format_Decimals(AntennaHeight, 3));
  panel.Print_Status(u"PictureStatus1", QString());
  panel.Print_Status(u"PictureStatus2", QString());
  panel.Control(u"lblmess").Set_Text(QString());
  panel.Control(u"GpsCheck").Set_Visible(true);
  panel.Control(u"GpsCheck").Set_Value(1);
  panel.Control(u"GpsCheck").Set_Text(QStringLiteral("中心"));
  panel.Control(u"chkGpsLine").Set_Visible(true);
  panel.Control(u"chkGpsLine").Set_Value(0);
  panel.Control(u"chkGpsLine").Set_Text(QStringLiteral("結線"));
  // A name already chosen is kept; one made only of spaces counts as blank. Get_Next_Point_Name
  // works from CurPointName, so the search for the greatest name has to run first.
  if (CurPointName.trimmed().isEmpty()) {
    Find_Greatest_Point_Name();
    CurPointName = Get_Next_Point_Name(CurPointName);
  }
  panel.Control(u"txtGpsname").Set_Text(CurPointName);
}

}  // namespace brolvex
