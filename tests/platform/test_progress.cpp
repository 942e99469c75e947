// The progress text of long data operations: shown at once at the start,
// then at most once per interval on the monotonic clock.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Progress.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

TEST(Progress, ShownAtOnceThenOncePerInterval) {
  Manual_Clock clock;
  Set_Clock_Service(&clock);
  QStringList shown;
  Set_Progress_Sink([&](const QString& t) { shown << t; });
  struct Step {
    std::int64_t advance_ms;
    const char* text;
    bool now;
    bool expect_shown;
  } steps[] = {{0, "a", false, true},    // the first showing since the reset
               {99, "b", false, false},  // within the interval
               {1, "c", false, true},    // a whole interval since "a"
               {10, "d", true, true},    // asked to show now
               {50, "e", false, false}};
  for (const Step& s : steps) {
    clock.Advance(s.advance_ms);
    const qsizetype before = shown.size();
    Show_Progress(QString::fromLatin1(s.text), s.now);
    EXPECT_EQ(shown.size() > before, s.expect_shown) << s.text;
  }
  Reset_Progress();
  Show_Progress_Count(12);
  EXPECT_EQ(shown.back(), QStringLiteral("しばらくお待ちください。 12"));
  // Without a sink nothing is shown and nothing fails.
  Set_Progress_Sink(nullptr);
  Show_Progress_Count(13);
  EXPECT_EQ(shown.size(), 4);
  Set_Clock_Service(nullptr);
}

}  // namespace
}  // namespace brolvex
