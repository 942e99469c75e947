// Printing the radial inverse calculation sheet of mode 3.
#pragma once

namespace brolvex {

// Prints the sheet of the station StationIndex, the backsight BacksightIndex
// and the picked targets. Without a station there is nothing to compute
// from: "器械点名を入力してください。" and nothing is printed. False when
// nothing was printed.
bool Print_Radial_Inverse();

}  // namespace brolvex
