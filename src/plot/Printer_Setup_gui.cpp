#include "plot/Printer_Setup_gui.h"

#include "core/Forms_gui.h"
#include "platform/Printer_gui.h"

namespace brolvex {
namespace {

// Paper codes offered, as the printing knows them.
const struct { int code; const char* name; } Papers[] = {{9, "A4"}, {8, "A3"}, {13, "B5 (JIS)"}, {12, "B4 (JIS)"}};

class Printer_Setup_Dialog final : public Form_Dialog {
 public:
  explicit Printer_Setup_Dialog(QWidget* parent)
      : Form_Dialog(QStringLiteral("frmPrinterSetup"), QStringLiteral("プリンタの設定"), parent) {
    setFixedSize(360, 200);
    Add_Label(this, QStringLiteral("Label1"), QStringLiteral("プリンタ："), 120, 180, 1000, 255);
    QComboBox* printers = Add_Combo(this, QStringLiteral("cmbPrinter"), 1140, 120, 3900, 330);
    printers->addItems(Installed_Printers());
    Add_Label(this, QStringLiteral("Label2"), QStringLiteral("用紙："), 120, 660, 1000, 255);
    QComboBox* paper = Add_Combo(this, QStringLiteral("cmbPaper"), 1140, 600, 2000, 330);
    for (const auto& p : Papers) paper->addItem(QString::fromLatin1(p.name), p.code);
    Add_Option(this, QStringLiteral("optPortrait"), QStringLiteral("縦"), 1140, 1080, 900, 300);
    Add_Option(this, QStringLiteral("optLandscape"), QStringLiteral("横"), 2100, 1080, 900, 300);
    QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 2400, 1980, 1200, 420);
    QPushButton* cancel = Add_Button(this, QStringLiteral("cmdCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 3840, 1980, 1200, 420);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    const Printer_Choice now = Printer_Choice_Now();
    const int at = printers->findText(now.name, Qt::MatchFixedString);
    if (at >= 0) printers->setCurrentIndex(at);
    const int p = paper->findData(now.paper_code);
    paper->setCurrentIndex(p >= 0 ? p : 0);
    Control<QRadioButton>(this, now.orientation == 2 ? QStringLiteral("optLandscape") : QStringLiteral("optPortrait"))
        ->setChecked(true);
  }
  Printer_Choice Choice() const {
    Printer_Choice c = Printer_Choice_Now();
    c.name = Control<QComboBox>(this, QStringLiteral("cmbPrinter"))->currentText();
    c.paper_code = Control<QComboBox>(this, QStringLiteral("cmbPaper"))->currentData().toInt();
    c.orientation = Control<QRadioButton>(this, QStringLiteral("optLandscape"))->isChecked() ? 2 : 1;
    return c;
  }
};

}  // namespace

void Remember_Printer() {
  const Printer_Choice c = Printer_Choice_Now();
  SavedPrinter = {c.name, c.paper_code, c.orientation, c.paper_bin};
}

bool Select_Printer(const QString& name, int paper_size, int orientation, int paper_bin) {
  Printer_Choice c = Printer_Choice_Now();
  for (const QString& p : Installed_Printers())
    if (p.compare(name, Qt::CaseInsensitive) == 0) {
      c.name = p;
      break;
    }
  c.paper_code = paper_size;
  c.orientation = orientation;
  c.paper_bin = paper_bin;
  Set_Printer_Choice(c);
  return c.name.compare(name, Qt::CaseInsensitive) == 0;
}

void Restore_Printer() {
  Select_Printer(SavedPrinter.SavedPrinterName, SavedPrinter.SavedPaperSize, SavedPrinter.SavedOrientation,
                 SavedPrinter.SavedPaperBin);
}

bool Show_Printer_Setup(QWidget* owner) {
  Restore_Printer();
  Printer_Setup_Dialog dialog(owner);
  if (Run_Modal(dialog) != QDialog::Accepted) return false;
  Set_Printer_Choice(dialog.Choice());
  Remember_Printer();
  return true;
}

}  // namespace brolvex
