/*
 * Takes over as the printer dialog service while it lives, then puts the previous one back, so
 * nested instances must end in reverse order.
 */
#include "support/Printer_Doubles.h"

namespace brolvex {

Scripted_Printer_Dialogs::Scripted_Printer_Dialogs() : previous_(&Printer_Dialogs()) {
  Set_Printer_Dialog_Service(this);
}
Scripted_Printer_Dialogs::~Scripted_Printer_Dialogs() { Set_Printer_Dialog_Service(previous_); }

std::optional<Printer_Settings> Scripted_Printer_Dialogs::Run(const Printer_Settings& now, QWidget*) {
  shown.push_back(now);
  if (answers.empty()) return std::nullopt;
  const bool cancelled = !answers.front();
  const Printer_Settings chosen = answers.front().value_or(now);
  // A Cancel entry is used up too, so the next set-up gets the answer after it.
  answers.pop_front();
  if (cancelled) return std::nullopt;
  return chosen;
}

}  // namespace brolvex
