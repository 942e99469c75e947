#include "platform/Printer_gui.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

namespace brolvex {
namespace {
QString PrintFile;
Printer_Choice Choice;

QPageSize Sheet_Of(int paper_code, double width_mm, double height_mm) {
  switch (paper_code) {
    case 9: return QPageSize(QPageSize::A4);
    case 8: return QPageSize(QPageSize::A3);
    case 13: return QPageSize(QPageSize::JisB5);  // 182 by 257 mm
    case 12: return QPageSize(QPageSize::JisB4);  // 257 by 364 mm
    default:
      if (width_mm > 0 && height_mm > 0)
        return QPageSize(QSizeF(std::min(width_mm, height_mm), std::max(width_mm, height_mm)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
      return QPageSize(QPageSize::A4);
  }
}
}  // namespace

void Set_Print_To_File(const QString& pdf_path) { PrintFile = pdf_path; }
QString Print_To_File() { return PrintFile; }

void Set_Printer_Choice(const Printer_Choice& choice) { Choice = choice; }
Printer_Choice Printer_Choice_Now() { return Choice; }

QStringList Installed_Printers() { return QPrinterInfo::availablePrinterNames(); }

void Set_Printer_Sheet(QPrinter& printer, int paper_code, double width_mm, double height_mm, bool landscape) {
  printer.setPageLayout(QPageLayout(Sheet_Of(paper_code, width_mm, height_mm),
                                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
}

std::unique_ptr<QPrinter> Open_Printer(int paper_code, double width_mm, double height_mm, bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!PrintFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(PrintFile);
  } else if (!Choice.name.isEmpty()) {
    printer->setPrinterName(Choice.name);
  }
  Set_Printer_Sheet(*printer, paper_code, width_mm, height_mm, landscape);
  printer->setFullPage(false);
  return printer;
}

std::unique_ptr<QPrinter> Open_Printer(bool landscape) { return Open_Printer(9, 0, 0, landscape); }

}  // namespace brolvex
