// The handler records of the coordinate-geometry modes (5 to 8, 12, 13, 28,
// 29, 34, 35, 56, 66): their calculation, the figure each draws on the plan
// and the keys they answer by themselves.
#pragma once

namespace brolvex {

void Install_Cogo_Mode_Handlers();

}  // namespace brolvex
