// The handler records of the modes measured with the instrument: radial
// traverse (1) and the field book (42, 58), stake-out (2), the inverse
// radial (3), the resections (9, 10), batter boards (61) and the boundary
// check (62).
#pragma once

namespace brolvex {

void Install_Field_Mode_Handlers();

}  // namespace brolvex
