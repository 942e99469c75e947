// The printer documents go to: the system's printer, or a PDF file when one
// is set (the tests print there). A4 with 5 mm margins all round, so that the
// printable area is 200 by 287 mm (portrait) or 287 by 200 mm (landscape).
#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace brolvex {

// Every printer opened from now on writes this PDF file (empty: the printer).
void Set_Print_To_File(const QString& pdf_path);

// A printer for one document in that orientation. Without a printer on the
// machine the document goes to a PDF file the user chooses in a save dialog
// (nothing when the dialog is cancelled); `to_print` false opens one only to
// measure the paper and asks nothing.
std::unique_ptr<QPrinter> Open_Printer(bool landscape, bool to_print = true);
// True when the system has a printer.
bool Printer_Installed();

}  // namespace brolvex
