// The printer set-up dialog behind one service: the program installs the one
// on Qt's print dialog, tests a scripted one. The dialog is shown the current
// printer's settings and answers with the settings the user confirmed.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace brolvex {

// A printer's settings as the set-up exchanges them.
struct Printer_Settings {
  QString name;            // device name
  int paper_code = 9;      // paper code: 9 A4, 8 A3, 13 B5, 12 B4, other known codes; 256 a size of its own
  double width_mm = 0;     // the size of code 256, portrait sides
  double height_mm = 0;
  int orientation = 1;     // 1 portrait, 2 landscape
  int paper_bin = 0;       // paper source, as QPrinter::PaperSource numbers them (6 automatic)
  int quality = 0;         // print resolution in dots per inch (0: the printer's own)
  int color_mode = 2;      // 1 monochrome, 2 colour
  int duplex = 1;          // 1 one-sided, 2 turned on the long side, 3 on the short side
  int zoom = 100;          // the print's scale in per cent (50: everything half size)
};

class Printer_Dialog_Service {
 public:
  virtual ~Printer_Dialog_Service() = default;
  // The confirmed settings, or nothing when the user cancelled.
  virtual std::optional<Printer_Settings> Run(const Printer_Settings& now, QWidget* owner) = 0;
};

// The service in use; without one every set-up is cancelled.
void Set_Printer_Dialog_Service(Printer_Dialog_Service* service);
Printer_Dialog_Service& Printer_Dialogs();

}  // namespace brolvex
