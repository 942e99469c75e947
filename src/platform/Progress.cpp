/*
 * Passes progress texts to one process-wide sink and drops those that come too soon after the
 * last. The sink and that time are shared without a lock.
 */
#include "platform/Progress.h"

#include <optional>
#include <utility>

#include "platform/Clock.h"

namespace brolvex {
namespace {

struct Progress_State {
  Progress_Sink sink;
  std::optional<std::int64_t> last_shown;
};

Progress_State& State() {
  static Progress_State s;
  return s;
}

}  // namespace

Progress_Sink Set_Progress_Sink(Progress_Sink sink) {
  Reset_Progress();
  return std::exchange(State().sink, std::move(sink));
}

void Reset_Progress() { State().last_shown.reset(); }

bool Progress_Due() {
  const Progress_State& s = State();
  return s.sink && (!s.last_shown || Tick_Ms() - *s.last_shown >= Progress_Interval_Ms);
}

void Show_Progress(const QString& text, bool now) {
  Progress_State& s = State();
  if (!s.sink || (!now && !Progress_Due())) return;
  // Set before the sink runs, so a call from inside it without `now` waits its turn.
  s.last_shown = Tick_Ms();
  s.sink(text);
}

void Show_Progress_Count(long long count) {
  // Already found due, so `now` skips a second check.
  if (Progress_Due()) Show_Progress(Progress_Prefix + QLatin1Char(' ') + QString::number(count), true);
}

}  // namespace brolvex
