// The printer set-up: the run's current printer, its paper and its options,
// chosen in the printer dialog; every print of the run takes them. The
// main menu remembers the printer that is current when it loads, and every
// confirmed set-up becomes the remembered one.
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

// The current printer's name, paper code, orientation and paper source
// become the remembered ones.
void Remember_Printer();
// Makes the first installed printer of that name (compared without regard
// to case) current, then sets its paper, orientation and paper source, each
// on its own (a refused one is let be); true when the current printer now
// has that name.
bool Select_Printer(const QString& name, int paper_size, int orientation, int paper_bin);
void Restore_Printer();
// The printer dialog over the current printer; a confirmed choice is applied
// to it ("指定された用紙サイズが不正です" when its paper is refused, the rest
// applied even so). True when confirmed; a cancel changes nothing.
bool Show_Print_Dialog(QWidget* owner);
// The remembered printer re-selected, the dialog, and a confirmed choice
// remembered. True when confirmed.
bool Show_Printer_Setup(QWidget* owner);

}  // namespace brolvex
