// The dialog's plan on the program's plan view: its window sets the shared
// scale, a short left drag is a tap and a longer one pans.
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brolvex
