// The printer documents go to: the system's printer (the one chosen in the
// printer set-up, else the default), or a PDF file when one is set (the
// tests print there). Sheets are A4 unless a sheet is given; 5 mm margins
// all round, so that the printable area of A4 is 200 by 287 mm (portrait)
// or 287 by 200 mm (landscape).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace brolvex {

// Every printer opened from now on writes this PDF file (empty: the printer).
void Set_Print_To_File(const QString& pdf_path);
QString Print_To_File();

// The printer a document goes to, as the set-up left it: its name (empty:
// the system's default), paper code (9 A4, 8 A3, 13 B5, 12 B4, 256 a sheet
// of width_mm by height_mm), orientation (1 portrait, 2 landscape) and
// paper source.
struct Printer_Choice {
  QString name;
  int paper_code = 9;
  int orientation = 1;
  int paper_bin = 0;
  double width_mm = 0, height_mm = 0;
};
void Set_Printer_Choice(const Printer_Choice& choice);
Printer_Choice Printer_Choice_Now();
// The names of the installed printers.
QStringList Installed_Printers();

// Without a printer on the machine (and no PDF file set above) a document
// goes to a PDF file the user chooses in a save dialog, nothing when the
// dialog is cancelled; `to_print` false opens a printer only to measure the
// paper and asks nothing.
// A printer for one document in that orientation, on A4.
std::unique_ptr<QPrinter> Open_Printer(bool landscape, bool to_print = true);
// A printer for one document on a sheet: a paper code as above (256 with
// its size in mm, portrait sides) and the orientation.
std::unique_ptr<QPrinter> Open_Printer(int paper_code, double width_mm, double height_mm, bool landscape,
                                       bool to_print = true);
// The sheet of a paper code (256: the size given), for a printer already open.
void Set_Printer_Sheet(QPrinter& printer, int paper_code, double width_mm, double height_mm, bool landscape);
// True when the system has a printer.
bool Printer_Installed();

}  // namespace brolvex
