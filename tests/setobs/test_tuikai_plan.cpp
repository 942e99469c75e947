// The dialog's plan on the program's plan view: its window sets the shared
// scale, a short left drag is a tap and a longer one pans.
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanState.h"
#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "core/Services.h"
#include "plan/PlanDraw.h"
#include "plan/PlanView.h"
#include "core/PointList.h"
#include "plan/PlanRedraw.h"
#include "plan/CadStore.h"
#include "setobs/frmTuikai_Plan_gui.h"
#include "core/Work_Mode_Constants.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void Press(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(TuikaiPlan, SharedScaleTapsAndPans) {
  const Plan_View saved = PlanView;
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);  // 300 pixels inside the margins
  plan->Set_Window(0, 0, 363, 363);
  EXPECT_DOUBLE_EQ(PlanView.ViewScale, 1.3);  // 1.21 m a pixel, rounded up to a tenth
  EXPECT_DOUBLE_EQ(PlanView.PlanPicWidth, 330);

  int taps = 0;
  plan->on_tap = [&](Double, Double, int, int) { ++taps; };
  const struct {
    int dx;
    int taps;
    Double east_shift;  // of the window, metres
  } drags[] = {{5, 1, 0}, {6, 0, -6 * 1.3}};
  for (const auto& d : drags) {
    taps = 0;
    const Double y1 = PlanView.WinY1;
    Mouse(plan, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(plan, QEvent::MouseMove, {100 + d.dx, 100}, Qt::LeftButton);
    Mouse(plan, QEvent::MouseButtonRelease, {100 + d.dx, 100}, Qt::NoButton);
    EXPECT_EQ(taps, d.taps) << d.dx;
    EXPECT_NEAR(PlanView.WinY1 - y1, d.east_shift, 1e-9) << d.dx;
  }
  PlanView = saved;
}

struct Window {
  Double x1, y1, x2, y2;
};
Window Current() { return {PlanView.WinX1, PlanView.WinY1, PlanView.WinX2, PlanView.WinY2}; }
void Expect_Window(const Window& w, const Window& want) {
  EXPECT_NEAR(w.x1, want.x1, 1e-6);
  EXPECT_NEAR(w.y1, want.y1, 1e-6);
  EXPECT_NEAR(w.x2, want.x2, 1e-6);
  EXPECT_NEAR(w.y2, want.y2, 1e-6);
}

TEST(TuikaiPlan, TwoButtonGesturesAndThePreviousWindow) {
  const Plan_View saved = PlanView;
  RecordedViewOn = 0;
  DataMinX = 0, DataMinY = 0, DataMaxX = 363, DataMaxY = 363;
  ZoomFactor = 2;
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);
  int taps = 0;
  plan->on_tap = [&](Double, Double, int, int) { ++taps; };
  const Window whole{0, 0, 363, 363}, middle{100, 100, 200, 200};
  struct Case {
    const char* name;
    QPoint to;  // the drag from (165, 165), in pixels
    std::function<Window()> expected;
  } cases[] = {
      // Right and down: the dragged box.
      {"box", {225, 225}, [] { return Window{DragX1, DragY1, DragX2, DragY2}; }},
      {"previous", {105, 225}, [&] { return whole; }},
      {"out", {105, 105}, [&] { return Window{150 - 100, 150 - 100, 150 + 100, 150 + 100}; }},
      {"whole", {225, 105}, [&] { return whole; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plan->Set_Window(whole.x1, whole.y1, whole.x2, whole.y2);
    plan->Set_Window(middle.x1, middle.y1, middle.x2, middle.y2);
    taps = 0;
    // Hold the right button, press the left, drag, let the left go.
    const QPoint from(165, 165);
    Press(plan, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    Press(plan, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    Press(plan, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    Press(plan, QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::RightButton);
    const Window expected = c.expected();
    Press(plan, QEvent::MouseButtonRelease, c.to, Qt::RightButton, Qt::NoButton);
    Expect_Window(Current(), expected);
    EXPECT_EQ(taps, 0);
  }

  // The right button alone, dragged and let go, changes nothing.
  plan->Set_Window(middle.x1, middle.y1, middle.x2, middle.y2);
  Press(plan, QEvent::MouseButtonPress, {165, 165}, Qt::RightButton, Qt::RightButton);
  Press(plan, QEvent::MouseMove, {225, 225}, Qt::NoButton, Qt::RightButton);
  Press(plan, QEvent::MouseButtonRelease, {225, 225}, Qt::RightButton, Qt::NoButton);
  Expect_Window(Current(), middle);

  // Back and forth between the last two windows.
  plan->Set_Window(whole.x1, whole.y1, whole.x2, whole.y2);
  plan->Zoom_Previous();
  Expect_Window(Current(), middle);
  plan->Zoom_Previous();
  Expect_Window(Current(), whole);
  PlanView = saved;
}

TEST(TuikaiPlan, RubberBandOfTheZoomBoxOnTheOverlay) {
  const Plan_View saved = PlanView;
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);
  parent.show();
  plan->Set_Window(0, 0, 363, 363);
  int redraws = 0;
  plan->on_redraw = [&] { ++redraws; };
  ZoomBoxState = 11;
  plan->World_From_Pixel(100, 100, DragX1, DragY1);
  plan->Set_Down(100, 100);
  // Under 3 pixels in either direction the band waits.
  Press(plan, QEvent::MouseMove, {110, 102}, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(plan->Picture().Has_Overlay(Overlay_Slot::ZoomBox));
  Press(plan, QEvent::MouseMove, {140, 150}, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(plan->Picture().Has_Overlay(Overlay_Slot::ZoomBox));
  Double x = 0, y = 0;
  plan->World_From_Pixel(140, 150, x, y);
  EXPECT_DOUBLE_EQ(DragX2, x);
  EXPECT_DOUBLE_EQ(DragY2, y);
  EXPECT_EQ(redraws, 0);  // the plan itself is not redrawn
  plan->Redraw();
  EXPECT_FALSE(plan->Picture().Has_Overlay(Overlay_Slot::ZoomBox));
  ZoomBoxState = 0;
  PlanView = saved;
}

int Non_Blank_Pixels(const QImage& image, QRgb blank) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != blank;
  return n;
}

TEST(TuikaiPlan, CadArcsAreNotDrawnOnTheDialogsPlan) {
  const Plan_View saved = PlanView;
  Clear_Point_List();
  Clear_Cad_Lines();
  PointX[1] = 50, PointY[1] = 50, PointKind[1] = KindDeleted, PointCount = 1;  // an arc's centre only
  Add_Cad_Line(2, 1, 0, 0, 1, 20, 0, 3);
  ShowLineData = 1, PlanBackColor = 0xFFFFFF;
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(200, 200);
  parent.show();
  plan->Set_Window(0, 0, 100, 100);
  EXPECT_EQ(Non_Blank_Pixels(plan->Picture().Buffer(), qRgb(255, 255, 255)), 0);
  // The observation screen's redraw of the same view draws the arc.
  Plan_Picture main;
  main.Resize(plan->Picture().Width(), plan->Picture().Height());
  Draw_Plan(main, 0);
  EXPECT_GT(Non_Blank_Pixels(main.Buffer(), qRgb(255, 255, 255)), 20);
  Clear_Cad_Lines();
  Clear_Point_List();
  PlanView = saved;
}

// The site's redraw on the dialog's plan lays the DXF background and the
// symbol lines on that plan, as on the program's.
TEST(TuikaiPlan, DxfBackgroundAndSymbolLinesOnTheDialogsPlan) {
  const Plan_View saved = PlanView;
  Install_Cadio_Services();
  const Plan_Picture* symbols_on = nullptr;
  Services().Draw_Symbol_Lines.Install([&](Plan_Picture& p) { symbols_on = &p; });
  ShowDxfBackground = 1, DxfOriginalColors = 1;
  Clear_Dxf_Background();
  Set_Dxf_Counts(1, 2, 0);
  DxfVertices[1] = {180, 20}, DxfVertices[2] = {180, 340};
  DxfLines[1] = {0xFF0000, 0, 1, 1, 2, 0};
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);
  parent.show();
  plan->Set_Window(0, 0, 363, 363);
  EXPECT_EQ(symbols_on, &plan->Picture());
  Double row = 0, col = 0;
  World_To_Pixel(PlanView, 180, 180, row, col);
  const QRgb blue = qRgb(0, 0, 255);
  bool found = false;
  for (int dr = -1; dr <= 1; ++dr)
    found = found || (plan->Picture().Buffer().pixel(int(col), int(row) + dr) & 0xFFFFFF) == (blue & 0xFFFFFF);
  EXPECT_TRUE(found);
  Clear_Dxf_Background();
  ShowDxfBackground = 0, DxfOriginalColors = 0;
  Uninstall_All_Services();
  PlanView = saved;
}

// The route is drawn by the redraw of the dialog's plan on that plan, not on
// the observation screen's picture.
TEST(TuikaiPlan, TheRouteIsDrawnOnTheDialogsPlan) {
  const Plan_View saved = PlanView;
  const Integer saved_mode = WorkMode;
  Install_Route_Services();
  Clear_Point_List();
  IpPoint.assign(3, IpPointRec{});
  IpPoint[1].X = 180, IpPoint[1].Y = 20;
  IpPoint[2].X = 180, IpPoint[2].Y = 340;
  IpCount = 2;
  ShowRouteData = 1, RosenColors[0] = 0x00FF00, PlanBackColor = 0xFFFFFF;
  WorkMode = ModeTuikai;
  const QImage main_before = PicMain_Picture().Buffer();
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);
  parent.show();
  plan->Set_Window(0, 0, 363, 363);
  Double row = 0, col = 0;
  World_To_Pixel(PlanView, 180, 180, row, col);
  bool found = false;
  for (int dr = -2; dr <= 2; ++dr)
    found = found || (plan->Picture().Buffer().pixel(int(col), int(row) + dr) & 0xFFFFFF) == 0x00FF00;
  EXPECT_TRUE(found) << "no IP line on the dialog's plan";
  EXPECT_EQ(PicMain_Picture().Buffer(), main_before) << "the screen's plan is left alone";
  IpPoint.assign(1, IpPointRec{});
  IpCount = 0;
  ShowRouteData = 0, RosenColors[0] = 0;
  WorkMode = saved_mode;
  Uninstall_All_Services();
  PlanView = saved;
}

// A tap on the dialog's plan picks within the dialog's window and scale, not
// within the window the observation screen showed last.
TEST(TuikaiPlan, PicksSearchTheDialogsWindow) {
  const Plan_View saved = PlanView;
  const Integer saved_radius = PickRadius;
  PlanView.ViewXMin = 0, PlanView.ViewXMax = 5, PlanView.ViewYMin = 0, PlanView.ViewYMax = 5;
  PlanView.ViewScale = 0.01;   // the observation screen's last window
  PickRadius = 20;
  PointX[1] = 100, PointY[1] = 100, PointKind[1] = KindTs, PointName[1] = QStringLiteral("P1"), PointCount = 1;
  QWidget parent;
  auto* plan = new Tuikai_Plan(&parent);
  plan->resize(330, 330);
  plan->Set_Window(0, 0, 363, 363);   // 1.3 m a pixel
  EXPECT_EQ(Find_Nearest_Point(110, 110), 1);   // 14 m off: 11 pixels
  EXPECT_EQ(Find_Nearest_Point(150, 150), 0);   // 71 m off: 54 pixels
  PointCount = 0, PointKind[1] = 0, PointName[1].clear();
  PickRadius = saved_radius;
  PlanView = saved;
}

}  // namespace
}  // namespace brolvex
