// A scripted printer set-up dialog: it records the settings each set-up
// showed and answers from a script, so no test opens the printer dialog.
//   Scripted_Printer_Dialogs dialogs;  dialogs.answers = {chosen, std::nullopt};
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/Printer_Dialog.h"

namespace brolvex {

class Scripted_Printer_Dialogs final : public Printer_Dialog_Service {
 public:
  Scripted_Printer_Dialogs();
  ~Scripted_Printer_Dialogs() override;
  Scripted_Printer_Dialogs(const Scripted_Printer_Dialogs&) = delete;
  Scripted_Printer_Dialogs& operator=(const Scripted_Printer_Dialogs&) = delete;

  // The settings confirmed, first first (nothing = Cancel); when none is left, Cancel.
  std::deque<std::optional<Printer_Settings>> answers;
  std::vector<Printer_Settings> shown;

  std::optional<Printer_Settings> Run(const Printer_Settings& now, QWidget* owner) override;

 private:
  Printer_Dialog_Service* previous_;
};

}  // namespace brolvex
