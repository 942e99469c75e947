#include "platform/Printer_gui.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace brolvex {
namespace {
QString PrintFile;
}

void Set_Print_To_File(const QString& pdf_path) { PrintFile = pdf_path; }

std::unique_ptr<QPrinter> Open_Printer(bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!PrintFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(PrintFile);
  }
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
  printer->setFullPage(false);
  return printer;
}

}  // namespace brolvex
