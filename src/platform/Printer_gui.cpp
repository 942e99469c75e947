#include "platform/Printer_gui.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/File_Dialog.h"

namespace brolvex {
namespace {
QString PrintFile;
}

void Set_Print_To_File(const QString& pdf_path) { PrintFile = pdf_path; }

bool Printer_Installed() { return !QPrinterInfo::availablePrinters().isEmpty(); }

std::unique_ptr<QPrinter> Open_Printer(bool landscape, bool to_print) {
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
  }
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
  printer->setFullPage(false);
  return printer;
}

}  // namespace brolvex
