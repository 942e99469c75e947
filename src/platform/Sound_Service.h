// Playback of wave files behind one service, so that the sound rules can be
// tested by recording what was asked. The program installs the QtMultimedia
// service at start; without one every sound is silent.
//
// Starting a sound ends the one still playing. A path that names no file (a
// missing file, or a folder) plays nothing; there is no fallback sound. A
// synchronous sound returns when it has ended, waiting through the clock's
// waiting loop so that queued events keep running meanwhile.
#pragma once

#include <QString>
#include <cstdint>

namespace brolvex {

enum class Sound_Mode { Async, Sync, Loop };

class Sound_Service {
 public:
  virtual ~Sound_Service() = default;
  virtual void Play(const QString& path, Sound_Mode mode) = 0;
};

void Set_Sound_Service(Sound_Service* service);
Sound_Service& Sounds();

// Length of a PCM wave file in milliseconds, from its "fmt " and "data"
// chunks; -1 when the file cannot be read or is no wave file. Bounds the wait
// of a synchronous sound, so that a sound device that never reports the end
// cannot hold the program.
std::int64_t Wav_Duration_Ms(const QString& path);

}  // namespace brolvex
