// Printing the coordinate list of the points chosen in mode 59.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

// Prints the list of those points (sound 2 and nothing printed when there is
// none); false when nothing was printed.
bool Print_Point_List(const std::vector<Long>& points);
// Sets up the paper and prints every page of the list of TablePointIndex.
bool Print_Point_List_Pages();

}  // namespace brolvex
