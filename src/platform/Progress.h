// The progress text of a long data operation (a file read or written point by
// point): the main menu's status label shows "しばらくお待ちください。 " and the
// running count while the work goes on without returning to the event loop.
//
// The readers and writers report every step; the label is repainted at most
// once per Progress_Interval_Ms on the monotonic clock, so that a file of
// thirty thousand points is not slowed down by thirty thousand repaints.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace brolvex {

inline const QString Progress_Prefix = QStringLiteral("しばらくお待ちください。");
inline constexpr std::int64_t Progress_Interval_Ms = 100;

// Where the texts go (the menu's label, repainted at once); none: nowhere.
using Progress_Sink = std::function<void(const QString&)>;
Progress_Sink Set_Progress_Sink(Progress_Sink sink);

// True when a text would be shown now: a sink is set and the last text
// shown is Progress_Interval_Ms old or older (so that a caller builds its
// text only when it will be shown).
bool Progress_Due();
// Shows the text when it is due, or when `now` is set (a step the user
// should see, such as the start).
void Show_Progress(const QString& text, bool now = false);
// "しばらくお待ちください。 " followed by the count.
void Show_Progress_Count(long long count);
// Forgets the last showing, so that the next text shows at once (the start
// of an operation).
void Reset_Progress();

}  // namespace brolvex
