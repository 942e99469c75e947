// The observation screen's side of the observation files: the field-book
// grid Grid1 loaded from a file (replacing or appending its rows), saved as
// a file named after the route in txtBs, and the day's last station set-up
// resumed into the screen's fields when observation starts.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"
#include "obsfiles/Kvt_Writers.h"

namespace brolvex {

class Main_Screen;

// The sighting rows of Grid1: rows 1 to Rows - 2 (row 0 holds the headings,
// the last row is the empty entry row).
std::vector<Field_Book_Row> Grid_Field_Book_Rows(Main_Screen& screen);

// Saves Grid1 as GenbaFolder + route name + ".kvt". When saved: the entry
// row becomes current with column 0, sound 7, GridDataChanged 0. The grid
// repaints again whatever the outcome. True once saved.
bool Save_Kvt_From_Grid(Main_Screen& screen);

// Kind of a grid load: 6 appends after the last sighting and empties txtBs;
// any other kind replaces the rows and puts `name` into txtBs.
inline constexpr Integer KvtLoadAppend = 6;

// Loads the file's sightings into Grid1, one row per F record, with one
// empty entry row after them. Before rows not yet saved are replaced in
// work mode 42 the user is asked to save them ("野帳データを保存しますか。");
// a save that does not happen after Yes stops the load. In work mode 42 a
// set-observation station stops the reading with "対回データは読み込めません。";
// the rows read so far stay. A file that cannot be read is reported and
// changes nothing. Loading leaves GridDataChanged as it was.
void Load_Kvt_To_Grid(Main_Screen& screen, const QString& path, const QString& name, Integer kind);

// When observation starts in work mode 1 or 2 and the day's last set-up can
// be resumed: the set-up is taken back, its names and heights go into
// txtKikai, txtBs, txtIH and txtFH, and the screen enters the current work
// mode afresh (Combo_Set). Otherwise nothing changes.
void Restore_Last_Station_Setup(Main_Screen& screen);

}  // namespace brolvex
