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

void Show_Progress(const QString& text, bool now) {
  Progress_State& s = State();
  if (!s.sink) return;
  const std::int64_t tick = Tick_Ms();
  if (!now && s.last_shown && tick - *s.last_shown < Progress_Interval_Ms) return;
  s.last_shown = tick;
  s.sink(text);
}

void Show_Progress_Count(long long count) {
  if (State().sink) Show_Progress(Progress_Prefix + QLatin1Char(' ') + QString::number(count));
}

}  // namespace brolvex
