/*
 * Carries the printer choice between the run's current printer, the dialog and SavedPrinter.
 * Show_Printer_Setup goes through them in order: it restores the remembered printer, runs the
 * dialog, and remembers the result only when confirmed.
 */
#include "plot/Printer_Setup_gui.h"

#include <QPrinter>

#include "platform/Messages.h"
#include "platform/Printer_Dialog.h"
#include "platform/Printer_gui.h"

namespace brolvex {
namespace {

// The first installed printer of that name, ignoring case, made current.
void Make_Current(const QString& name) {
  // When no name matches, the current printer stays as it was.
  for (const QString& p : Installed_Printers())
    if (p.compare(name, Qt::CaseInsensitive) == 0) {
      Set_Current_Printer_Name(p);
      return;
    }
}

}  // namespace

void Remember_Printer() {
  const Printer_Settings s = Current_Printer_Settings();
  SavedPrinter = {s.name, s.paper_code, s.orientation, s.paper_bin};
}

bool Select_Printer(const QString& name, int paper_size, int orientation, int paper_bin) {
  Make_Current(name);
  QPrinter& printer = Current_Printer();
  // A user size keeps the sheet it has: the remembered values carry no size.
  if (paper_size != 256) Set_Printer_Paper(printer, paper_size, 0, 0);
  Set_Printer_Orientation(printer, orientation);
  Set_Printer_Source(printer, paper_bin);
  // The result speaks for the name alone; a refused paper, orientation or source does not show in
  // it.
  return Current_Printer_Name().compare(name, Qt::CaseInsensitive) == 0;
}

void Restore_Printer() {
  Select_Printer(SavedPrinter.SavedPrinterName, SavedPrinter.SavedPaperSize, SavedPrinter.SavedOrientation,
                 SavedPrinter.SavedPaperBin);
}

bool Show_Print_Dialog(QWidget* owner) {
  QPrinter& printer = Current_Printer();
  const std::optional<Printer_Settings> chosen = Printer_Dialogs().Run(Current_Printer_Settings(), owner);
  // A cancel has to leave before the first setter runs.
  if (!chosen) return false;
  Make_Current(chosen->name);
  if (!Set_Printer_Paper(printer, chosen->paper_code, chosen->width_mm, chosen->height_mm))
    Ask_Message(QStringLiteral("指定された用紙サイズが不正です"), MsgOk, QStringLiteral("プリンタの設定"));
  Set_Printer_Options(printer, *chosen);
  Set_Printer_Orientation(printer, chosen->orientation);
  Set_Current_Printer_Zoom(chosen->zoom);
  return true;
}

bool Show_Printer_Setup(QWidget* owner) {
  // The dialog starts from the remembered printer, and that printer stays selected even when the
  // dialog is cancelled.
  Restore_Printer();
  if (!Show_Print_Dialog(owner)) return false;
  Remember_Printer();
  return true;
}

}  // namespace brolvex
