/*
 * Finishes a levelling route: adjusts the book, writes the route file and the report, and passes
 * the heights on to the point list. Each stage waits for the user's answer, and the adjusted grid
 * feeds all of them.
 */
#include "sections/Level_Save.h"

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

// The adjustment runs before the first question, so the grid holds corrected heights even when the
// answer is no. `ran` then is true and `saved` false.
Level_Save_Outcome Run_Level_Book_Save(Text_Grid& grid, const Level_Route_Input& input, const QString& folder,
                                       const QDate& date) {
  Level_Save_Outcome outcome;
  const auto book = Calc_Level_Book(grid, input.start_height, input.closing_height, true);
  if (!book) return outcome;
  outcome.ran = true;
  const QString question = book->closes ? QStringLiteral("誤差= ") + Format_Decimals(book->misclosure, 3) +
                                              QStringLiteral("m\r\n\r\nデータを保存しますか？。")
                                        : QStringLiteral("データを保存しますか？。");
  if (Ask_Message(question, MsgYesNo) != AnsYes) return outcome;

  const QString name = Trim_Blanks(input.route_name);
  // A missing name skips only the files; the question about the point heights still follows.
  if (name.isEmpty()) {
    Show_Message(QStringLiteral("路線名を入力してください。"));
  } else {
    const QString file_name = Level_File_Name(name, input.work_mode);
    const QString safe_name = file_name.left(file_name.size() - 4);
    const QString route_path = folder + file_name;
    const QString report_path = folder + safe_name + QStringLiteral(".TXT");
    // Only the route file is asked about: the report of the name is replaced.
    const bool exists = File_Exists(route_path);
    if (!exists || Ask_Message(QStringLiteral("上書きしますか？。"), MsgYesNo) == AnsYes) {
      // An existing file of another letter case is the one replaced.
      const QString found_route = Find_File_No_Case(folder, file_name);
      const QString found_report = Find_File_No_Case(folder, safe_name + QStringLiteral(".TXT"));
      // The report is written only after the route file succeeded. If the report then fails, the
      // route file stays written but the outcome counts as failed.
      const bool ok =
          Site_Save_Lines(GenbaFolder, found_route.isEmpty() ? route_path : found_route,
                          Level_File_Lines(grid, input.start_height, input.closing_height, *book, date)) &&
          Site_Save_Lines(GenbaFolder, found_report.isEmpty() ? report_path : found_report,
                          Level_Report_Lines(grid, safe_name, input.start_height, input.closing_height, *book,
                                             input.work_mode, date));
      if (ok) outcome.saved = true;
      else if (!Tell_Refused_Site_Files()) Show_Message(LevelNotSavedMessage);
      outcome.write_failed = !ok;
    }
  }
  // Asked whether or not the files were written, also after a refused overwrite.
  if (Ask_Message(QStringLiteral("座標点の標高を書き換えますか？。"), MsgYesNo) == AnsYes)
    Rewrite_Point_Heights(grid, book->last_row);
  return outcome;
}

int Rewrite_Point_Heights(const Text_Grid& grid, int last_row) {
  int count = 0;
  for (const auto& [name, height] : Level_Heights_To_Write(grid, last_row)) {
    const Long i = Find_Point_By_Name(name, 0);
    // A row whose name is not in the point list is passed over and not counted. If a name occurs
    // twice, the later row's height stays.
    if (i <= 0) continue;
    PointH[i] = height;
    ++count;
  }
  // The site is marked as changed only when at least one height was really replaced.
  if (count > 0) GenbaChanged = true;
  Show_Message(QString::number(count) + QStringLiteral(" 点書き換えました。"));
  return count;
}

}  // namespace brolvex
