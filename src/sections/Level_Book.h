// The levelling route of modes 21 and 22: the book by the height of
// instrument (instrument height = known height + backsight, a sighted point's
// height = instrument height - foresight), the closure distributed over the
// set-ups in whole millimetres, the route file <route>.LVL / .JVL and the
// fixed-width report <route>.TXT.
//
// The grid is Grid1 of the levelling form: 10 columns, row 0 the heading,
// row 1 the starting benchmark, the last row the empty input row.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Types.h"
#include "sections/Text_Grid.h"

namespace brolvex {

enum Level_Column : int {
  LevelColName = 1, LevelColBs = 2, LevelColFs = 3, LevelColCorrection = 4, LevelColHeight = 5,
  LevelColDistance = 6, LevelColMemo = 7, LevelColBsDistance = 8, LevelColFsDistance = 9,
  LevelCols = 10
};

// What one run of the book found. `last_row` is the route's last row: the row
// before the first row from 2 on without a foresight.
struct Level_Book_Result {
  int last_row = 1;
  int setups = 1;
  Double sum_bs = 0;
  Double sum_fs = 0;
  bool closes = false;     // a closing height takes part
  Double misclosure = 0;   // closing height - unadjusted height of the last row
};

// Heights of rows 1 to L into column 5, corrections of rows 2 to L emptied;
// with `adjust` and a closing height the misclosure is then distributed and
// the corrections written into column 4. Nothing when the grid has fewer
// than 2 rows. `start_height` and `closing_height` are the texts of the
// panel's 固 1 and 固 2 boxes (an empty 固 2 means no closing height).
std::optional<Level_Book_Result> Calc_Level_Book(Text_Grid& grid, const QString& start_height,
                                                 const QString& closing_height, bool adjust);

// The cumulative correction after k set-ups, whole millimetres, half away from zero.
int Level_Cumulative_Correction(Double misclosure, int setups, int k);

// The lines of the route file: header, totals, then grid rows 1 to Rows - 2.
QStringList Level_File_Lines(const Text_Grid& grid, const QString& start_height,
                             const QString& closing_height, const Level_Book_Result& book,
                             const QDate& date);

// A route read back from its file.
struct Level_File_Data {
  bool has_header = false;      // line 1 held a comma: the two heights below count
  QString start_height;
  QString closing_height;       // empty when the stored one reads as 0
  std::vector<QStringList> rows;  // columns 1 to 9 of each row line
};
// Nothing when the file cannot be read.
std::optional<Level_File_Data> Read_Level_File(const QString& path);
Level_File_Data Parse_Level_File(const QStringList& lines);

// "<route>.LVL" in mode 21, "<route>.JVL" otherwise, with the route name
// made safe for a file name.
QString Level_File_Name(const QString& route_name, int work_mode);

// The report "水準測量観測手簿(器高式)" (mode 21) or "縦断測量観測手簿(器高式)".
QStringList Level_Report_Lines(const Text_Grid& grid, const QString& safe_route_name,
                               const QString& start_height, const QString& closing_height,
                               const Level_Book_Result& book, int work_mode, const QDate& date);

// The date as the files carry it.
QString Level_Date_Text(const QDate& date);

// The rows 2 to L whose height cell holds a number, as (name, height): the
// heights this run of the book computed, for writing back into the point list.
std::vector<std::pair<QString, Double>> Level_Heights_To_Write(const Text_Grid& grid, int last_row);

}  // namespace brolvex
