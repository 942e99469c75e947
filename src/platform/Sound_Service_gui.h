// The sound service on QtMultimedia: one QSoundEffect at a time. Files are
// found ignoring the case of their names. A missing file, a folder or a
// machine without an audio output plays nothing and reports nothing.
#pragma once

#include <QPointer>
#include <QSoundEffect>

#include "platform/Sound_Service.h"

namespace brolvex {

class Qt_Sound_Service final : public Sound_Service {
 public:
  ~Qt_Sound_Service() override;
  void Play(const QString& path, Sound_Mode mode) override;

 private:
  void Stop_Current();
  QPointer<QSoundEffect> current_;
};

}  // namespace brolvex
