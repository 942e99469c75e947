// The user's settings store, ~/.config/BrolvexPC/BrolvexPC.conf
// (organisation and application "BrolvexPC"): what belongs to the user and
// not to the program folder's settings file, such as the observation
// window's placement, the device of each serial port, the GSI access word,
// the GPS receiver's socket and the map service's address. Every reader and
// writer of those entries opens the store here.
#pragma once

#include <QSettings>

namespace brolvex {

QSettings User_Settings();

// Entries that an earlier version of the program kept in
// ~/.config/Unknown Organization/BrolvexPC.conf (the store Qt gives an
// application without an organisation name) are moved into the user store:
// each entry the user store does not hold yet is copied there, then that
// file is removed. Run at start, before anything reads the store.
void Move_Earlier_User_Settings();

}  // namespace brolvex
