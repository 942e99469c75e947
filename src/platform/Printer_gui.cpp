#include "platform/Printer_gui.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/File_Dialog.h"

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

bool Printer_Installed() { return !QPrinterInfo::availablePrinters().isEmpty(); }

std::unique_ptr<QPrinter> Open_Printer(int paper_code, double width_mm, double height_mm, bool landscape,
                                       bool to_print) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!PrintFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(PrintFile);
  } else if (!Printer_Installed()) {
    // No printer on this machine: the document becomes a PDF file the user
    // names (a printer opened only to measure the paper asks nothing).
    printer->setOutputFormat(QPrinter::PdfFormat);
    if (to_print) {
      File_Dialog_Request r;
      r.action = DialogSave;
      r.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
      r.name_filters = Qt_Name_Filters(r.filter);
      r.initial_name = QStringLiteral("print.pdf");
      const std::optional<QString> path = File_Dialogs().Run(r);
      if (!path) return nullptr;
      printer->setOutputFileName(*path);
    }
  } else if (!Choice.name.isEmpty()) {
    printer->setPrinterName(Choice.name);
  }
  Set_Printer_Sheet(*printer, paper_code, width_mm, height_mm, landscape);
  printer->setFullPage(false);
  return printer;
}

std::unique_ptr<QPrinter> Open_Printer(bool landscape, bool to_print) {
  return Open_Printer(9, 0, 0, landscape, to_print);
}

}  // namespace brolvex
