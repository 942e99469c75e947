#include "books/Coordinate_List_gui.h"

#include <QPainter>
#include <QPrinter>

#include "books/Coordinate_List.h"
#include "core/Plot_List.h"
#include "core/Plot_Print_gui.h"
#include "core/Sound.h"
#include "platform/Messages.h"
#include "platform/Printer_gui.h"

namespace brolvex {

bool Print_Point_List(const std::vector<Long>& points) {
  if (points.empty()) {
    PlayBeep(2);
    return false;
  }
  ReportFirstPage = 1;
  PlotGroupNo = 0;
  PrintOffsetX = PrintOffsetY = -5;
  TablePointIndex = points;
  ReportPageCount = Integer((points.size() + 39) / 40);
  Set_Paper_Size(0);
  const std::unique_ptr<QPrinter> printer = Open_Printer(false);
  printer->setFullPage(true);
  QPainter painter;
  bool ok = painter.begin(printer.get());
  if (ok) {
    const double w = Measure_Digit_Width(*printer);
    for (int page = 1; ok && page <= ReportPageCount; ++page) {
      Build_Point_List_Page(page, w);
      Print_Plot_List(painter, *printer);
      if (page < ReportPageCount) ok = printer->newPage();
    }
    ok = painter.end() && ok;
  }
  Clear_Plot_List();
  PlotTextHeight = 2;
  PlotPenColor = 0;
  TablePointIndex.clear();
  if (!ok) Show_Message(QStringLiteral("印刷できません。"));
  return ok;
}

}  // namespace brolvex
