#include "platform/Clock.h"
#include "support/Test_Doubles.h"

#include <QTimer>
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
