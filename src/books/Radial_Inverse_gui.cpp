/*
 * Checks that a station is chosen, then counts and prints the sheet's pages under the wait cursor.
 */
#include "books/Radial_Inverse_gui.h"

#include "books/Radial_Inverse.h"
#include "books/Report_Print_gui.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "platform/Messages.h"

namespace brolvex {

bool Print_Radial_Inverse() {
  if (StationIndex < 1 || StationIndex > PointCount) {
    Show_Message(QStringLiteral("器械点名を入力してください。"));
    return false;
  }
  Set_Hourglass(1);
  Count_Radial_Inverse_Pages();
  // A start number left by another report would shift the printed page numbers.
  ReportFirstPage = 1;
  const bool ok = Print_Report_Pages(Build_Radial_Inverse_Page);
  Set_Hourglass(0);
  return ok;
}

}  // namespace brolvex
