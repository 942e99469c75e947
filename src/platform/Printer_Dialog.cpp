/*
 * Holds the printer dialog service in use, falling back to one that reports every set-up as
 * cancelled.
 */
#include "platform/Printer_Dialog.h"

namespace brolvex {
namespace {

class Cancelled_Printer_Dialogs final : public Printer_Dialog_Service {
 public:
  std::optional<Printer_Settings> Run(const Printer_Settings&, QWidget*) override { return std::nullopt; }
};

Cancelled_Printer_Dialogs cancelled;
Printer_Dialog_Service* current = &cancelled;

}  // namespace

// The service is not owned; null restores the fallback.
void Set_Printer_Dialog_Service(Printer_Dialog_Service* service) { current = service ? service : &cancelled; }
Printer_Dialog_Service& Printer_Dialogs() { return *current; }

}  // namespace brolvex
