// Time for waits and time-outs: a monotonic tick in milliseconds (never the
// time of day), behind a service so that tests advance it by hand and no test
// sleeps. Wait_Ms lets queued events run while it waits.
#pragma once

#include <QDateTime>
#include <cstdint>

namespace brolvex {

class Clock_Service {
 public:
  virtual ~Clock_Service() = default;
  // Milliseconds on a monotonic clock.
  virtual std::int64_t Tick_Ms() = 0;
  // Called on every pass of a waiting loop: handle queued events, and (for a
  // test clock) move time on. `remaining_ms` is how long the waiter still waits.
  virtual void Idle(std::int64_t remaining_ms) = 0;
  // The local date and time, for file names and records.
  virtual QDateTime Now() = 0;
};

void Set_Clock_Service(Clock_Service* clock);
Clock_Service& Clock();

// Monotonic milliseconds.
std::int64_t Tick_Ms();
// Waits `ms` milliseconds on the tick, letting events run; 0 or less returns at once.
void Wait_Ms(int ms);
// Lets the GUI thread handle the events waiting in its queue, then returns.
void Pump_Events();

}  // namespace brolvex
