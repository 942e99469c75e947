/*
 * Copies the triangle grid from the screen into a cell table and writes it as two CSV files.
 * Save_Sansya_Csv reads the grid and saves, while Build_Sansya_Csv_Lines orders the columns
 * without touching the screen.
 */
#include "exchange/Sansya_Csv.h"

#include <QFile>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// A short row gives empty text here, so the columns after it keep their places.
QString Cell(const std::vector<QString>& row, size_t col) { return col < row.size() ? Trim_Blanks(row[col]) : QString(); }

QString Fields(const std::vector<QString>& row, std::initializer_list<size_t> cols) {
  QString line;
  for (size_t c : cols) line += Cell(row, c) + u',';
  return line;
}

}  // namespace

QStringList Build_Sansya_Csv_Lines(const Sansya_Cells& rows, bool slope_only) {
  QStringList out;
  if (slope_only)
    out << QStringLiteral("NO,点A,点B,点C,斜距離 a-b,斜距離 b-c,斜距離 c-a,3Dヘロン面積,接続辺,接続番号,");
  else
    out << QStringLiteral("NO,点A,点B,点C,斜距離 a-b,斜距離 b-c,斜距離 c-a,3Dヘロン面積,平面距離 A-B,平面距離 B-C,"
                          "平面距離 C-A,ヘロン面積,接続辺,接続番号,");
  // Without both a header and a totals row there is nothing to list, and the headings stand alone.
  if (rows.size() < 2) return out;
  // Leaves out the header and the totals row. Cell 10 already holds three names with commas, so
  // the 12 cells fill the 14 headings, and the 8 cells of the slope table fill 10.
  for (size_t r = 1; r + 1 < rows.size(); ++r)
    out << (slope_only ? Fields(rows[r], {1, 10, 2, 3, 4, 5, 12, 11})
                       : Fields(rows[r], {1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 12, 11}));
  const std::vector<QString>& totals = rows.back();
  // Seven commas put the slope area under the eighth heading; in the full table four more put the
  // plan area under the twelfth.
  if (slope_only) out << QStringLiteral(",,,,,,,") + Cell(totals, 5) + QStringLiteral(",,,");
  else out << QStringLiteral(",,,,,,,") + Cell(totals, 5) + QStringLiteral(",,,,") + Cell(totals, 9);
  return out;
}

bool Save_Sansya_Csv(Main_Screen& form) {
  QString lot = form.Control(u"txtBs").Text();
  Sanitize_File_Name(lot);
  const QString full = GenbaFolder + lot + QStringLiteral(".csv");
  const QString slope = GenbaFolder + lot + QStringLiteral("_Vnas.csv");
  // The question covers the full table; the slope file is replaced along with it.
  if (QFile::exists(full) && Ask_Message(QStringLiteral("上書きしますか。"), MsgYesNo) != AnsYes) return false;
  Screen_Grid& g = form.Grid1();
  g.Set_Redraw(false);
  Sansya_Cells rows(size_t(std::max(g.Rows(), 0)));
  for (int r = 0; r < g.Rows(); ++r)
    for (int c = 0; c <= 12; ++c) rows[size_t(r)].push_back(g.Text(r, c));
  // The slope file is not attempted when the full one fails.
  const bool written = Site_Save_Lines(GenbaFolder, full, Build_Sansya_Csv_Lines(rows, false)) &&
                       Site_Save_Lines(GenbaFolder, slope, Build_Sansya_Csv_Lines(rows, true));
  g.Set_Redraw(true);
  if (!written) {
    if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("保存できませんでした。\r\n") + full);
    return false;
  }
  PlayBeep(7);
  return true;
}

}  // namespace brolvex
