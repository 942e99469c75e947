#include "books/Report_Print_gui.h"

#include <QPainter>
#include <QPrinter>

#include "core/Plot_List.h"
#include "core/Plot_Print_gui.h"
#include "platform/Messages.h"
#include "platform/Printer_gui.h"

namespace brolvex {

bool Print_Report_Pages(void (*build_page)(int page, double digit_width)) {
  Set_Paper_Size(0);
  PrintOffsetX = PrintOffsetY = -5;
  const std::unique_ptr<QPrinter> printer = Open_Printer(false);
  if (!printer) return false;   // no printer, and no PDF file chosen
  printer->setFullPage(true);
  QPainter painter;
  bool ok = painter.begin(printer.get());
  if (ok) {
    const double w = Measure_Digit_Width(*printer);
    for (int page = 1; ok && page <= ReportPageCount; ++page) {
      build_page(page, w);
      Print_Plot_List(painter, *printer);
      if (page < ReportPageCount) ok = printer->newPage();
    }
    ok = painter.end() && ok;
  }
  // The text registers as later users expect them.
  PlotTextHeight = 2;
  PlotPenColor = 0;
  if (!ok) Show_Message(QStringLiteral("印刷できません。"));
  return ok;
}

}  // namespace brolvex
