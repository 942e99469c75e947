/*
 * Prints a report page by page: the caller's build_page prepares each page, then the plot list is
 * drawn on the printer, and the shared text settings are reset at the end.
 */
#include "books/Report_Print_gui.h"

#include <QPainter>
#include <QPrinter>

#include "core/PlotList.h"
#include "core/Services.h"
#include "platform/Messages.h"
#include "platform/Printer_gui.h"

namespace brolvex {

bool Print_Report_Pages(void (*build_page)(int page, double digit_width)) {
  PaperIndex = 0;
  Set_Paper_Size(0);
  PrintOffsetX = PrintOffsetY = -5;
  const std::unique_ptr<QPrinter> printer = Open_Printer(false);
  if (!printer) return false;   // no printer, and no PDF file chosen
  QPainter painter;
  bool ok = Begin_Print(painter, *printer);
  if (ok) {
    const double w = Services().Measure_Digit_Width();
    for (int page = 1; ok && page <= ReportPageCount; ++page) {
      build_page(page, w);
      Services().Print_Plot_List(painter, *printer);
      // A new sheet is started only between pages, so no blank one follows the last.
      if (page < ReportPageCount) ok = printer->newPage();
    }
    // end() comes first so that it runs even after a failed page.
    ok = painter.end() && ok;
  }
  const bool finished = ok && Finish_Print(*printer);
  // The text registers as later users expect them.
  PlotTextAnchorMode = 0;
  PlotTextHeight = 2;
  PlotPenColor = 0;
  if (!ok) Show_Message(QStringLiteral("印刷できません。"));
  return finished;
}

}  // namespace brolvex
