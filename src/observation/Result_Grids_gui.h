// The table set-ups, row formats and row writers of the result grids. Every
// routine takes the form and works on its control named Grid1, so the same
// routine serves the grids of several forms; each runs with the grid's
// repaint held and resumes it once at the end.
#pragma once

#include <QWidget>

namespace brolvex {

class Flex_Grid;
class frmMain;

// The form's Grid1 (nullptr when it has none).
Flex_Grid* Form_Grid1(QWidget* form);
// The data rows a grid shows at its height (rows of 300 twips, less the
// heading and a partial row), as GridVisibleRows keeps it.
int Grid_Visible_Rows(const QWidget* grid);

// The route station list (7 columns, one blank data row), then relayout and redraw.
void Init_Rosen_Grid(frmMain* form);
// The triangle table (13 columns); finish 1: relayout and redraw; else the
// plan redrawn with its overlay only.
void Init_Sansya_Grid(frmMain* form, int finish);
// The row Init_Sansya_Grid of the services table: the triangle table on the
// open observation screen.
void Install_Sansya_Grid_Service();
// The coordinate list of the live points (name, X, Y, H, hidden index),
// brought to the front, then relayout and redraw.
void Init_Zahyo_Grid(frmMain* form);

// The field-book row format of `row`: columns 1, 2 left, 3 to 7 right (bold
// by the flag), 8 left, all 10 point; every row 300 twips; current cell (row, 8).
void Format_Grid_Row(QWidget* form, int row, bool bold);
// An empty row above the selected one of frmMain's field-book grid; the rows
// below move down with their memos.
void Insert_Grid_Row(QWidget* form);

// The observation of the input fields into the selected row of the
// field-book grid, with the station tag and the next row opened.
void Write_Obs_Row(frmMain* form);
// A BS (column 2) or FS (column 3) reading of the levelling form into its
// levelling grid, the next row opened with the next point name.
void Write_Level_Row(QWidget* form, int column);
// The inverse radial table of the picked points, and the level panel prepared.
void Fill_Inverse_Radial_Grid(frmMain* form);

}  // namespace brolvex
