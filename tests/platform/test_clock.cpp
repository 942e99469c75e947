#include "platform/Clock.h"
#include "support/Test_Doubles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brolvex;

namespace {

struct Clock_Fixture : ::testing::Test {
  Manual_Clock clock{10};
  void SetUp() override { Set_Clock_Service(&clock); }
  void TearDown() override { Set_Clock_Service(nullptr); }
};

}  // namespace

TEST_F(Clock_Fixture, WaitOfZeroOrLessReturnsWithoutRunningEvents) {
  bool ran = false;
  int idles = 0;
  clock.on_idle = [&] { ++idles; };
  QTimer::singleShot(0, [&] { ran = true; });
  const auto before = Tick_Ms();
  Wait_Ms(0);
  Wait_Ms(-5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(idles, 0);
  EXPECT_EQ(Tick_Ms(), before);
  Pump_Events();
  EXPECT_TRUE(ran);
}

TEST_F(Clock_Fixture, WaitRunsEventsUntilItsTimeHasPassed) {
  bool ran = false;
  int idles = 0;
  clock.on_idle = [&] { ++idles; };
  QTimer::singleShot(0, [&] { ran = true; });
  const auto before = Tick_Ms();
  Wait_Ms(95);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Tick_Ms() - before, 95);  // nine steps of 10 ms and one of 5
  EXPECT_EQ(idles, 10);
}

// A window deleted on its close, closed by an event a wait let in (the
// user's leave while a routine of the window waits), lives until every wait
// under way has ended: the routine returns to it. It goes at the next
// return to the event loop after that. A window without the keep goes
// within the wait, as Qt deletes it.
TEST_F(Clock_Fixture, AWindowClosedWithinAWaitLivesUntilTheWaitsEnd) {
  struct Case {
    const char* name;
    bool kept;
    int nesting;    // waits under way when the close comes
    bool by_pump;   // the innermost of them is Pump_Events, not Wait_Ms
    bool alive_in_wait;
  };
  const Case cases[] = {
      {"one wait", true, 1, false, true},
      {"a wait within a wait", true, 2, false, true},
      {"events pumped within a wait", true, 2, true, true},
      {"not kept", false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (c.kept) Keep_While_Waits_Run(window);
    window->show();
    QPointer<QWidget> alive(window);
    bool closed = false, alive_in_wait = true;
    const auto close_soon = [&] {
      closed = true;
      QTimer::singleShot(0, window, &QWidget::close);
    };
    clock.on_idle = [&] {
      const int depth = Waits_Under_Way();
      if (closed) {
        if (!alive) alive_in_wait = false;
      } else if (depth < c.nesting - (c.by_pump ? 1 : 0)) {
        Wait_Ms(20);
      } else if (c.by_pump) {
        close_soon();
        Pump_Events();
        if (!alive) alive_in_wait = false;
      } else {
        close_soon();
      }
    };
    Wait_Ms(50);
    clock.on_idle = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_EQ(alive_in_wait && alive, c.alive_in_wait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    delete alive.data();
  }
}
