// The dialog's plan on the program's plan view: its window sets the shared
// scale, a short left drag is a tap and a longer one pans.
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "plan/PlanDraw.h"
#include "plan/PlanView.h"
#include "setobs/frmTuikai_Plan_gui.h"

namespace brolvex {
namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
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

}  // namespace
}  // namespace brolvex
