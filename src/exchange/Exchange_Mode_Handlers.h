// The coordinate modes 59 (send, save) and 60 (receive, read) on the
// observation screen, one handler record each, and the observation file's
// set-up that F6 of the traverse modes opens.
#pragma once

#include <span>

#include "core/Types.h"

namespace brolvex {

// The areas' even-odd test on a closed ring given by its vertices (0-based):
// true when the position lies outside.
bool Outside_Ring(Double x, Double y, std::span<const Double> px, std::span<const Double> py);

void Install_Exchange_Mode_Handlers();

}  // namespace brolvex
