// How long a test waits for an event before it takes the wait for a hang:
// far beyond what the work behind any wait takes on a machine with every
// core busy, so that only a hang trips it.
#pragma once

namespace brolvex {

inline constexpr int Hang_Fuse_Ms = 120000;

}  // namespace brolvex
