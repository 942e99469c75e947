// The field-book branches of the observation screen's keys: in mode 42
// ("野帳観測・入力") F1 saves the field-book grid, F3 opens an observation
// file into it and F4 lists the site's observation files; in mode 58
// ("多角・手簿") F4 opens an observation file into the grid and F7 makes its
// field book and shows it; in the traverse modes F5 makes the field book of
// the chosen file and computes the traverse from it.
#pragma once

namespace brolvex {

class Main_Screen;

// F1, F3 and F4 (key 1, 3, 4) in modes 42 and 58. True when the key has done
// all it does here, so that its plan view step must not follow; false in
// other modes and keys, and after F3 of mode 42 has loaded a file (the plan
// then zooms in as usual). The caller still moves the focus after F1.
bool Field_Book_View_Key(Main_Screen& s, int key);

// F7 of mode 58: the field book of KvtFilePath, shown in the text viewer when made.
void Syubo_Print_Key(Main_Screen& s);

}  // namespace brolvex
