// The traverse modes' set-up taken from an observation file: its station,
// backsight (and, closing a traverse, the second sight) into the entry boxes.
#pragma once

namespace brolvex {

class Main_Screen;

// False when the file dialog was cancelled (nothing changes).
bool Open_Kvt_Setup(Main_Screen& form);

}  // namespace brolvex
