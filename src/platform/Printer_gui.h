// The printer documents go to. The run keeps one current printer: the
// printer set-up chooses it and its options (paper source, resolution,
// colour mode, duplex), and every document printed takes them. A document
// goes to a PDF file when one is set (the tests print there). Sheets are A4
// unless a sheet is given; 5 mm margins all round, so that the printable
// area of A4 is 200 by 287 mm (portrait) or 287 by 200 mm (landscape).
#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/Printer_Dialog.h"

class QPainter;
class QPrinter;

namespace brolvex {

// Every printer opened from now on writes this PDF file (empty: the printer).
void Set_Print_To_File(const QString& pdf_path);
QString Print_To_File();

// The run's current printer (the system's default until the set-up chose
// another; a PDF printer on a machine without one).
QPrinter& Current_Printer();
// Its device name. A PDF printer has none of its own, so the name is kept
// here too: a PDF printer made current under a name keeps it.
QString Current_Printer_Name();
void Set_Current_Printer_Name(const QString& name);
// The settings of the current printer (with its name), and of any printer.
Printer_Settings Current_Printer_Settings();
Printer_Settings Read_Printer_Settings(const QPrinter& printer);
// The sheet of a paper code (256: the size given, portrait sides); nothing
// for a code that names no sheet or a size that is none.
std::optional<QPageSize> Paper_Sheet(int paper_code, double width_mm, double height_mm);
// The printer's sheet by paper code; false when it is refused (the sheet
// stays as it was).
bool Set_Printer_Paper(QPrinter& printer, int paper_code, double width_mm, double height_mm);
void Set_Printer_Orientation(QPrinter& printer, int orientation);
void Set_Printer_Source(QPrinter& printer, int paper_bin);
// Paper source, resolution (a quality of 0 or less keeps it), colour mode and duplex.
void Set_Printer_Options(QPrinter& printer, const Printer_Settings& settings);

// The scale of every print on the current printer, in per cent. A printer
// has no such setting of its own: each print's painter is scaled by it about
// the printable area's top-left corner, so that 50 prints everything half
// size. A zoom of 0 or less keeps the one there is.
int Current_Printer_Zoom();
void Set_Current_Printer_Zoom(int percent);
// Begins painting a document on the printer at the current printer's zoom;
// false when the printer cannot be painted on. Every print begins here.
bool Begin_Print(QPainter& painter, QPrinter& printer);
// Ends a document once its painter has ended: a document for a PDF file is
// checked to be whole and written over the file named (the old file stays
// whole when that fails). False, with the failure told in words, when the
// file could not be made or written; true for a printer.
bool Finish_Print(QPrinter& printer);
// Bytes that are a PDF file from its header to its end-of-file mark.
bool Is_Whole_Pdf(const QByteArray& bytes);

// The names of the installed printers: the system's, unless a list was set
// (the tests stand a PDF printer in for an installed one); nothing sets the
// system's list back.
QStringList Installed_Printers();
void Set_Installed_Printers(const std::optional<QStringList>& names);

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

// The printer set-up on Qt's print dialog (printer, its paper and page
// set-up, colour mode and duplex), in Japanese with Qt's translations.
class Qt_Printer_Dialogs final : public Printer_Dialog_Service {
 public:
  std::optional<Printer_Settings> Run(const Printer_Settings& now, QWidget* owner) override;
};

}  // namespace brolvex
