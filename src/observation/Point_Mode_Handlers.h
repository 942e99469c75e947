// The handler records of the point modes of the screen itself: coordinate
// input (25) and renaming or deleting points (26).
#pragma once

namespace brolvex {

void Install_Point_Mode_Handlers();

}  // namespace brolvex
