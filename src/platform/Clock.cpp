#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <utility>
#include <vector>

namespace brolvex {
namespace {

class System_Clock final : public Clock_Service {
 public:
  System_Clock() { timer_.start(); }
  std::int64_t Tick_Ms() override { return timer_.elapsed(); }
  // Handles what is queued, then rests a millisecond so that a wait does not
  // keep a processor busy while nothing arrives.
  void Idle_Pass(std::int64_t remaining_ms) override {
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

int waits = 0;
// The objects whose deletion came while a wait was under way.
std::vector<QPointer<QObject>>& Kept() {
  static std::vector<QPointer<QObject>> kept;
  return kept;
}

// Marks a wait under way; the last one to end lets the objects kept meanwhile
// go (deleted once the routine that waited has returned to the event loop).
class Wait_Under_Way {
 public:
  Wait_Under_Way() { ++waits; }
  ~Wait_Under_Way() {
    if (--waits > 0) return;
    for (const QPointer<QObject>& o : std::exchange(Kept(), {}))
      if (o) o->deleteLater();
  }
  Wait_Under_Way(const Wait_Under_Way&) = delete;
  Wait_Under_Way& operator=(const Wait_Under_Way&) = delete;
};

class Deletion_Keeper final : public QObject {
 public:
  explicit Deletion_Keeper(QObject* object) : QObject(object) { object->installEventFilter(this); }

 private:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::DeferredDelete || watched != parent() || waits == 0) return false;
    Kept().emplace_back(watched);
    return true;
  }
};

}  // namespace

void Clock_Service::Idle(std::int64_t remaining_ms) {
  const Wait_Under_Way wait;
  Idle_Pass(remaining_ms);
}

int Waits_Under_Way() { return waits; }

void Keep_While_Waits_Run(QObject* object) {
  if (object) new Deletion_Keeper(object);
}

void Set_Clock_Service(Clock_Service* clock) { current = clock; }
Clock_Service& Clock() { return current ? *current : System(); }

std::int64_t Tick_Ms() { return Clock().Tick_Ms(); }

void Wait_Ms(int ms) {
  if (ms <= 0) return;
  const std::int64_t end = Tick_Ms() + ms;
  for (std::int64_t now = Tick_Ms(); now < end; now = Tick_Ms()) Clock().Idle(end - now);
}

void Pump_Events() {
  const Wait_Under_Way wait;
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace brolvex
