/*
 * Moves sightings between the field-book grid and observation files, and puts the last station
 * set-up back on the screen. Loading reads and converts the whole file before the grid is touched,
 * then fills it row by row with repainting off. Saving collects the grid's rows and hands them to
 * the writer. Both depend on the last grid row being the empty entry row, and GridDataChanged
 * links them: a save clears it, and a replacing load asks about saving while it is 1.
 */
#include "obsfiles/Kvt_Grid.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Sound.h"
#include "core/State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Readers.h"
#include "obsfiles/Observation_Log.h"
#include "platform/Read_Limits.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

constexpr int GridRowTwips = 300;

// Scrolls the grid so that its last rows are in view.
void Scroll_To_End(Screen_Grid& grid) {
  // Two rows are taken off the number that fit. A grid 3000 twips high gives 3000 / 300 - 2 = 8,
  // so with 20 rows the top row becomes 12.
  GridVisibleRows = Integer(std::lround(double(grid.Height_Pixels()) * TwipsPerPixel / GridRowTwips - 2));
  if (grid.Rows() > GridVisibleRows) grid.Set_Top_Row(grid.Rows() - GridVisibleRows);
}

}  // namespace

std::vector<Field_Book_Row> Grid_Field_Book_Rows(Main_Screen& screen) {
  Screen_Grid& grid = screen.Grid1();
  std::vector<Field_Book_Row> rows;
  for (int r = 1; r <= grid.Rows() - 2; ++r) {
    Field_Book_Row row;
    for (int c = 1; c <= 13; ++c) row.col[size_t(c)] = grid.Text(r, c);
    rows.push_back(row);
  }
  return rows;
}

bool Save_Kvt_From_Grid(Main_Screen& screen) {
  Screen_Grid& grid = screen.Grid1();
  grid.Set_Redraw(false);
  const bool saved = Save_Kvt_From_Rows(screen.txtBs().Text(), Grid_Field_Book_Rows(screen));
  // Repainting is turned on again before the result is looked at, so that a failed save does not
  // leave the grid frozen.
  grid.Set_Redraw(true);
  if (!saved) return false;
  grid.Set_Row(grid.Rows() - 1);
  grid.Set_Col(0);
  PlayBeep(7);
  GridDataChanged = 0;
  return true;
}

void Load_Kvt_To_Grid(Main_Screen& screen, const QString& path, const QString& name, Integer kind) {
  const bool append = kind == KvtLoadAppend;
  // Replacing rows that were never saved loses them: the user may save first.
  if (!append && GridDataChanged == 1 && WorkMode == ModeFieldBook &&
      Ask_Message(QStringLiteral("野帳データを保存しますか。"), MsgYesNo) == AnsYes && !Save_Kvt_From_Grid(screen))
    return;
  const auto lines = Read_Kvt_Lines(path);
  if (!lines) {
    // A missing file is said so; anything else in its place, with why.
    const QString why = Take_Read_Refusal();
    Show_Message(Path_Taken(path) ? QStringLiteral("ファイルを読み込めません。\r\n") + why
                                  : QStringLiteral("ファイルがありません。\r\n") + path);
    return;
  }
  const Kvt_Grid_Load load = Kvt_Grid_Rows(*lines, WorkMode);

  Set_Hourglass(1);
  Screen_Grid& grid = screen.Grid1();
  grid.Set_Redraw(false);
  int row = 1;
  if (append) {
    // Appending starts on the entry row itself, so no gap is left. With 5 rows, two new sightings
    // go into rows 4 and 5, and row 6 becomes the new entry row.
    row = grid.Rows() - 1;
    screen.txtBs().Set_Text(QString());
  } else {
    grid.Set_Rows(1);
    screen.txtBs().Set_Text(name);
  }
  for (const Field_Book_Row& r : load.rows) {
    grid.Set_Rows(row + 1);
    Format_Grid_Row(grid, row, false);
    for (int c = 1; c <= 13; ++c) grid.Set_Text(row, c, r.col[size_t(c)]);
    // When several rows carry the mark, the last one sets ObsGridRow.
    if (r.col[8].startsWith(QLatin1Char('*'))) ObsGridRow = Integer(row);
    ++row;
  }
  grid.Set_Rows(row + 1);
  Format_Grid_Row(grid, grid.Rows() - 1, false);
  grid.Set_Row(grid.Rows() - 1);
  grid.Set_Col(0);
  grid.Set_Redraw(true);
  Scroll_To_End(grid);
  Set_Hourglass(0);

  if (load.set_observation_stop) Show_Message(QStringLiteral("対回データは読み込めません。"));
  Warn_Short_Records(path, load.short_records);
}

void Restore_Last_Station_Setup(Main_Screen& screen) {
  const auto setup = Read_Last_Station_Setup(Clock().Now().date());
  // Resume_Station_Setup must accept the set-up before any field is filled, so a refusal leaves
  // the screen as it was.
  if (!setup || !Resume_Station_Setup(*setup)) return;
  screen.txtKikai().Set_Text(setup->station);
  screen.txtBs().Set_Text(setup->backsight);
  screen.txtIH().Set_Text(setup->instrument_height);
  screen.txtFH().Set_Text(setup->target_height);
  screen.Combo_Set(WorkMode);
}

}  // namespace brolvex
