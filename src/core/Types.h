// The numeric types of the program's data, named as the stored files and the
// settings know them: Byte 0-255, Integer 16-bit, Long 32-bit, Single and Double.
#pragma once

#include <cstdint>

namespace brolvex {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Double = double;

// The program's own values of pi: shorter than full double precision, and used
// as they stand everywhere so that results match files written before.
inline constexpr Double Pi = 3.14159265358979;
inline constexpr Double TwoPi = 6.28318530717958;
inline constexpr Double HalfPi = 1.570796326794895;
inline constexpr Double ThreeHalfPi = 4.712388980384685;

// A height of -9999 means "no height", for points and results alike.
inline constexpr Double NoHeight = -9999;

}  // namespace brolvex
