#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace brolvex {
namespace {

class System_Clock final : public Clock_Service {
 public:
  System_Clock() { timer_.start(); }
  std::int64_t Tick_Ms() override { return timer_.elapsed(); }
  // Handles what is queued, then rests a millisecond so that a wait does not
  // keep a processor busy while nothing arrives.
  void Idle(std::int64_t remaining_ms) override {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (remaining_ms > 0) QThread::msleep(1);
  }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
 private:
  QElapsedTimer timer_;
};

System_Clock& System() {
  static System_Clock c;
  return c;
}
Clock_Service* current = nullptr;

}  // namespace

void Set_Clock_Service(Clock_Service* clock) { current = clock; }
Clock_Service& Clock() { return current ? *current : System(); }

std::int64_t Tick_Ms() { return Clock().Tick_Ms(); }

void Wait_Ms(int ms) {
  if (ms <= 0) return;
  const std::int64_t end = Tick_Ms() + ms;
  for (std::int64_t now = Tick_Ms(); now < end; now = Tick_Ms()) Clock().Idle(end - now);
}

void Pump_Events() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace brolvex
