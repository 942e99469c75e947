#include "core/Sound.h"

// Placeholder until the sound table and the playback service are in place.
namespace brolvex {
void PlayBeep(int) {}
void Play_Voice(const QString&, int) {}
}  // namespace brolvex
