#include "platform/Sound_Service_gui.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

#include "platform/Clock.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

// How long a synchronous sound may hold the program beyond its own length,
// and the cap when its length cannot be read.
constexpr std::int64_t SyncMarginMs = 1000;
constexpr std::int64_t SyncUnknownMs = 10000;

}  // namespace

Qt_Sound_Service::~Qt_Sound_Service() { Stop_Current(); }

void Qt_Sound_Service::Stop_Current() {
  if (!current_) return;
  current_->stop();
  current_->deleteLater();
  current_ = nullptr;
}

void Qt_Sound_Service::Play(const QString& path, Sound_Mode mode) {
  Stop_Current();
  const QString file = Resolve_Path_No_Case(path);
  if (!QFileInfo(file).isFile()) return;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;

  auto* effect = new QSoundEffect(device);
  current_ = effect;
  effect->setSource(QUrl::fromLocalFile(file));
  effect->setLoopCount(mode == Sound_Mode::Loop ? QSoundEffect::Infinite : 1);
  effect->play();
  if (mode != Sound_Mode::Sync) return;

  // Wait until the sound has played and stopped, until it fails to load, or
  // until another sound replaced it (events run meanwhile, and may start one).
  const std::int64_t length = Wav_Duration_Ms(file);
  const std::int64_t end = Tick_Ms() + (length >= 0 ? length + SyncMarginMs : SyncUnknownMs);
  QPointer<QSoundEffect> mine(effect);
  bool started = false;
  for (std::int64_t now = Tick_Ms(); now < end; now = Tick_Ms()) {
    if (!mine || mine != current_ || mine->status() == QSoundEffect::Error) break;
    if (mine->isPlaying()) started = true;
    else if (started) break;
    Clock().Idle(end - now);
  }
}

}  // namespace brolvex
