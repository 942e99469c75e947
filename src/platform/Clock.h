// Time for waits and time-outs: a monotonic tick in milliseconds (never the
// time of day), behind a service so that tests advance it by hand and no test
// sleeps. Wait_Ms lets queued events run while it waits.
#pragma once

#include <QDateTime>
#include <cstdint>

class QObject;

namespace brolvex {

class Clock_Service {
 public:
  virtual ~Clock_Service() = default;
  // Milliseconds on a monotonic clock.
  virtual std::int64_t Tick_Ms() = 0;
  // Called on every pass of a waiting loop: handles queued events, and (for
  // a test clock) moves time on. `remaining_ms` is how long the waiter still
  // waits. The wait is under way while it runs (Waits_Under_Way).
  void Idle(std::int64_t remaining_ms);
  // The local date and time, for file names and records.
  virtual QDateTime Now() = 0;

 protected:
  // One pass of Idle.
  virtual void Idle_Pass(std::int64_t remaining_ms) = 0;
};

void Set_Clock_Service(Clock_Service* clock);
Clock_Service& Clock();

// Monotonic milliseconds.
std::int64_t Tick_Ms();
// Waits `ms` milliseconds on the tick, letting events run; 0 or less returns at once.
void Wait_Ms(int ms);
// Lets the GUI thread handle the events waiting in its queue, then returns.
void Pump_Events();

// How many waits that let events run (Idle, Wait_Ms, Pump_Events) are under
// way on the stack. An event handled within a wait may close a window whose
// routine is the one waiting.
int Waits_Under_Way();
// A window deleted on its close (or any object deleted later) is kept until
// no wait is under way: the routine of it that waits, and which let the close
// in, returns to a live object before it goes.
void Keep_While_Waits_Run(QObject* object);

}  // namespace brolvex
