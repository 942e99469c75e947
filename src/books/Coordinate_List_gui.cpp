/*
 * Prints the chosen points by lending them to TablePointIndex while Print_Report_Pages works with
 * Build_Point_List_Page, then empties the rows and the plot list whatever the outcome.
 */
#include "books/Coordinate_List_gui.h"

#include "books/Coordinate_List.h"
#include "books/Report_Print_gui.h"
#include "core/PlotList.h"
#include "core/Sound.h"

namespace brolvex {

bool Print_Point_List_Pages() { return Print_Report_Pages(Build_Point_List_Page); }

bool Print_Point_List(const std::vector<Long>& points) {
  if (points.empty()) {
    Tell_Refusal(QStringLiteral("印刷する点が選択されていません。"));
    return false;
  }
  ReportFirstPage = 1;
  PlotGroupNo = 0;
  PlotElementKind = 4;
  TablePointIndex = points;
  // Rounds up: 40 points fill one page, 41 need two.
  ReportPageCount = Integer((points.size() + 39) / 40);
  const bool ok = Print_Point_List_Pages();
  Clear_Plot_List();
  TablePointIndex.clear();
  return ok;
}

}  // namespace brolvex
