// The sixteen colours (0x00BBGGRR) by which CAD pen and colour numbers
// become plot colours, shared by the DXF and Jw_cad readers and writers.
#pragma once

#include <array>

#include "core/Types.h"

namespace brolvex {

inline constexpr std::array<Long, 16> Palette16{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace brolvex
