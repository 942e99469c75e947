// The printer set-up: the printer, paper and orientation every print uses
// until the next set-up, remembered for the run.
#pragma once

#include <QString>

class QWidget;

namespace brolvex {

struct Remembered_Printer {
  QString SavedPrinterName;
  int SavedPaperSize = 9;
  int SavedOrientation = 1;
  int SavedPaperBin = 0;
};
inline Remembered_Printer SavedPrinter;

// The current printer's choice becomes the remembered one.
void Remember_Printer();
// Makes the installed printer of that name (compared without regard to
// case) current with the paper, orientation and bin; true when it is.
bool Select_Printer(const QString& name, int paper_size, int orientation, int paper_bin);
void Restore_Printer();
// The set-up dialog; a confirmed choice is remembered. True when confirmed.
bool Show_Printer_Setup(QWidget* owner);

}  // namespace brolvex
