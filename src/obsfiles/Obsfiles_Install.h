// Installs what the observation files supply to the subsystems below them:
// their rows of the services table (the grid load and save of the
// observation screen, the resume of the last set-up, the file summary, the
// point export and the editor, join and record-book windows) and the
// routines the core and the instrument link call back. Called once at start.
#pragma once

namespace brolvex {

void Install_Obsfiles_Services();

}  // namespace brolvex
