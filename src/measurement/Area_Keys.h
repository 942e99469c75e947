// The register key F7 of the area by coordinates (mode 12): the lot of the
// picked boundary points stored under the lot name.
#pragma once

namespace brolvex {

class Main_Screen;

// The lot of SelectedPoint(1..SelectedCount) stored under the name in txtBs
// made file-safe. Only a lot file that was written empties the boundary list
// and the fields (sound 6); fewer than two points or a failed write keep
// them, with sound 2 and a message. No name: "地番名を入力してください。".
void F7_Save_Lot(Main_Screen& s);

}  // namespace brolvex
