// The set-observation dialog's plan: the redraw with the sight lines, the
// zoom buttons, the picks of a station or target and the line of each
// registered sight of the first half-set.

#include "setobs/frmTuikai.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "instruments/Link_State.h"
#include "instruments/frmSerch.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/Tuikai_Files.h"
#include "setobs/Tuikai_Flow.h"
#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/frmTuikai_Plan_gui.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "platform/Key_Filter.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"


namespace brolvex {

// ---- Plan.

void frmTuikai::Draw_Plan_Tuikai(int redraw) {
  (void)redraw;
  // The argument has no effect: each call redraws the whole plan.
  PicMain->Redraw();
}

// Draws the sights kept in st from the station. Index 0 of the arrays is unused and index 1 is the
// backsight, a thick red line without a mark; from 2 on come the registered sights with circle and
// name. Nothing is drawn until both a station and a sight are known.
void frmTuikai::Draw_Sight_Lines() {
  if (st.StationPointNo > 0 && st.SightPointCount > 0) {
    const Double sx = PointX[st.StationPointNo], sy = PointY[st.StationPointNo];
    PicMain->Draw_Line_Clipped(sx, sy, st.SightPointX[1], st.SightPointY[1], ColorRed, 2, StyleSolid);
    for (int i = 2; i <= st.SightPointCount; ++i) {
      PicMain->Draw_Line_Clipped(sx, sy, st.SightPointX[i], st.SightPointY[i], ColorMagenta, 1, StyleSolid);
      PicMain->Draw_Point_Circle(st.SightPointX[i], st.SightPointY[i], ColorMagenta);
      PicMain->Draw_Text_At_Point(st.SightPointX[i], st.SightPointY[i], st.SightPointName[i], ColorBlue);
    }
  }
}

void frmTuikai::Zoom_Previous_Tuikai() { PicMain->Zoom_Previous(); }

void frmTuikai::Zoom_All_Tuikai() {
  PicMain->Zoom_All();
}

// Handles a tap according to ZoomBoxState: 10 waits for the first corner of a zoom box, 11 for the
// second, and 0 picks a point. World coordinates fix the window, while the pixel position serves
// as the start of the rubber band.
void frmTuikai::Pick_Tuikai_Plan(Double x, Double y, int px, int py) {
  if (ZoomBoxState == 10) {
    DragX1 = DragX2 = x, DragY1 = DragY2 = y;
    ZoomBoxState = 11;
    st.ZoomStartPx = px, st.ZoomStartPy = py;
    PicMain->Set_Down(px, py);
    return;
  }
  if (ZoomBoxState == 11) {
    DragX2 = x, DragY2 = y;
    PicMain->Set_Window(DragX1, DragY1, DragX2, DragY2);
    // The button colour must go back together with the state, because cmdZoom_Click reads the
    // colour to decide whether a click starts or cancels the zoom.
    Set_Back_Color(W("cmdZoom"), ColorButtonFace);
    ZoomBoxState = 0;
    return;
  }
  if (ZoomBoxState != 0) return;
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex <= 0) return;
  // A single candidate is taken at once; with two or more the user chooses from List1.
  if (PickCount < 2) return Set_Tuikai_Pick();
  auto* list = findChild<QListWidget*>(QStringLiteral("List1"));
  list->clear();
  for (int i = 1; i <= PickCount; ++i) list->addItem(PointName[PickPoint[i]]);
  list->setVisible(true);
  list->raise();
  PickListTarget = 4;
}

// Puts the picked point into the field being filled. As station it is also remembered by number,
// because the line for a later target starts there; a target picked without a known station only
// fills in its name.
void frmTuikai::Put_Picked_Point_Tuikai() {
  if (PickedPointIndex <= 0 || PickedPointIndex > PointCount) return;
  const QString name = Trim_At_Nul(PointName[PickedPointIndex]);
  if (PickTargetField == 1) {
    Set_T("txtKikai", name);
    st.StationPointNo = Integer(PickedPointIndex);
    widget::Set_Focus(W("txtTen"));
  } else if (PickTargetField == 2) {
    Set_T("txtTen", name);
    if (st.StationPointNo <= 0) return;
    const Double sx = PointX[st.StationPointNo], sy = PointY[st.StationPointNo];
    const Double px = PointX[PickedPointIndex], py = PointY[PickedPointIndex];
    // With two grid rows no sight has been registered yet, so this target is the backsight. It
    // restarts the sight arrays at index 1, and a repeated pick replaces the earlier one.
    if (Grid1->Rows() == 2) {
      PicMain->Draw_Line_Clipped(sx, sy, px, py, ColorRed, 2, StyleSolid);
      st.SightPointCount = 1;
      st.SightPointX = {0, px, 0}, st.SightPointY = {0, py, 0}, st.SightPointName = {QString(), name, QString()};
    } else {
      // Not stored in the sight arrays, so this dashed line is gone after the next redraw.
      PicMain->Draw_Line_Clipped(sx, sy, px, py, ColorBlue, 1, StyleDashed);
    }
  }
}

// Called after a sight is registered. At three grid rows, the first sight, it fixes the
// orientation from the known station and backsight; after that it computes a position for each new
// sight and adds it to the plan.
void frmTuikai::Add_Sight_Line() {
  if (Grid1->Rows() == 3) {
    st.StationPointNo = Integer(Find_Point_By_Name(T("txtKikai"), 0));
    if (st.StationPointNo == 0) return;
    const Long target = Find_Point_By_Name(T("txtTen"), 0);
    if (target == 0) {
      // Zero marks the station as unusable for drawing: without a known backsight there is no
      // orientation, and the later calls stop at the test below.
      st.StationPointNo = 0;
      return;
    }
    Draw_Plan_Tuikai(0);
    st.FirstAzimuth = Calc_Direction_Angle(PointX[st.StationPointNo], PointY[st.StationPointNo], PointX[target],
                                           PointY[target]);
    BacksightReading = Convert_Dms_To_Rad(Parse_Double(T("txtSuihei")));
    return;
  }
  if (st.StationPointNo == 0 || st.SetNo != 1 || st.FaceNo != 0 || st.SetCircle > 0) return;
  const Double h = Parse_Double(T("txtSuihei")), v = Parse_Double(T("txtVerti")), s = Parse_Double(T("txtKyori1"));
  // Turns the circle reading into an azimuth. With a backsight azimuth of 30 degrees, a backsight
  // reading of 10 and a reading of 100, the sight points to 120.
  const Double a = Normalize_Angle(Convert_Dms_To_Rad(h) - BacksightReading + st.FirstAzimuth);
  // Reduces the slope distance to the horizontal with the zenith angle: 100 at 60 degrees gives
  // about 86.60. The absolute value gives the same result for a reading of 300 degrees, where the
  // sine is negative.
  const Double d = std::fabs(std::sin(Convert_Dms_To_Rad(v)) * s);
  CurPointX = PointX[st.StationPointNo] + std::cos(a) * d;
  CurPointY = PointY[st.StationPointNo] + std::sin(a) * d;
  ++st.SightPointCount;
  // Indexes start at 1, so the arrays need at least count + 1 elements; one more is kept spare.
  st.SightPointX.resize(st.SightPointCount + 2);
  st.SightPointY.resize(st.SightPointCount + 2);
  st.SightPointName.resize(st.SightPointCount + 2);
  st.SightPointX[st.SightPointCount] = CurPointX;
  st.SightPointY[st.SightPointCount] = CurPointY;
  st.SightPointName[st.SightPointCount] = T("txtTen");
  Draw_Plan_Tuikai(0);
}

// The button colour doubles as the on/off state. A second click cancels the zoom box, even when
// its first corner is already set.
void frmTuikai::cmdZoom_Click() {
  QWidget* b = W("cmdZoom");
  if (Back_Color(b) == ColorButtonFace) {
    Set_Back_Color(b, ColorActiveKey);
    PlayBeep_Note(1, 0);
    ZoomBoxState = 10;
  } else {
    Set_Back_Color(b, ColorButtonFace);
    ZoomBoxState = 0;
  }
}
void frmTuikai::cmdZentai_Click() {
  Zoom_All_Tuikai();
  PlayBeep_Note(1, 0);
}
void frmTuikai::cmdIn_Click() {
  PicMain->Zoom_Step_Tuikai(1);
}
void frmTuikai::cmDout_Click() {
  PicMain->Zoom_Step_Tuikai(2);
}

}  // namespace brolvex
