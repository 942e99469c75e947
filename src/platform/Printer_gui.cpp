#include "platform/Printer_gui.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QFormLayout>
#include <QPrintDialog>
#include <QSpinBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/File_Dialog.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

QString PrintFile;

// A printer whose PDF file is made in a folder of its own first: the file the
// user named is written only once the document is whole (Finish_Print), so a
// print that fails half-way (a full disk) leaves no cut file in its place and
// the old one whole.
class Staged_Pdf_Printer final : public QPrinter {
 public:
  explicit Staged_Pdf_Printer(const QString& target) : QPrinter(QPrinter::HighResolution), target_(target) {
    setOutputFormat(QPrinter::PdfFormat);
    setOutputFileName(Staged_Path());
  }
  bool Ready() const { return folder_.isValid(); }
  QString Staged_Path() const { return folder_.path() + QStringLiteral("/print.pdf"); }
  const QString& Target() const { return target_; }

 private:
  QTemporaryDir folder_;
  QString target_;
};
QString CurrentName;
int CurrentZoom = 100;
std::optional<QStringList> InstalledNames;

// The paper codes of the sheets the program prints on, and the JIS B sizes
// their codes stand for (Qt's own table reads 12 and 13 as ISO B).
const struct {
  int code;
  QPageSize::PageSizeId id;
} Known_Papers[] = {{9, QPageSize::A4}, {8, QPageSize::A3}, {13, QPageSize::JisB5}, {12, QPageSize::JisB4}};

int Paper_Code_Of(const QPageSize& size) {
  for (const auto& p : Known_Papers)
    if (size.id() == p.id) return p.code;
  if (size.id() != QPageSize::Custom && size.windowsId() > 0 && size.windowsId() < 256) return size.windowsId();
  return 256;
}

}  // namespace

void Set_Print_To_File(const QString& pdf_path) { PrintFile = pdf_path; }
QString Print_To_File() { return PrintFile; }

QPrinter& Current_Printer() {
  static QPrinter* const printer = [] {
    auto* p = new QPrinter(QPrinter::HighResolution);
    CurrentName = p->printerName();
    return p;
  }();
  return *printer;
}

QString Current_Printer_Name() {
  Current_Printer();
  return CurrentName;
}

void Set_Current_Printer_Name(const QString& name) {
  QPrinter& printer = Current_Printer();
  if (QPrinterInfo::availablePrinterNames().contains(name)) printer.setPrinterName(name);
  CurrentName = name;
}

Printer_Settings Current_Printer_Settings() {
  Printer_Settings s = Read_Printer_Settings(Current_Printer());
  s.name = Current_Printer_Name();
  s.zoom = CurrentZoom;
  return s;
}

int Current_Printer_Zoom() { return CurrentZoom; }

void Set_Current_Printer_Zoom(int percent) {
  if (percent > 0) CurrentZoom = percent;
}

bool Begin_Print(QPainter& painter, QPrinter& printer) {
  if (!painter.begin(&printer)) return false;
  // The painter's origin is the printable area's top-left corner (the
  // printer is not full-page); the scale stays over the new pages.
  const qreal scale = CurrentZoom / 100.0;
  painter.scale(scale, scale);
  return true;
}

std::optional<QPageSize> Paper_Sheet(int paper_code, double width_mm, double height_mm) {
  for (const auto& p : Known_Papers)
    if (p.code == paper_code) return QPageSize(p.id);
  if (paper_code == 256) {
    if (!(width_mm > 0 && height_mm > 0)) return std::nullopt;
    return QPageSize(QSizeF(std::min(width_mm, height_mm), std::max(width_mm, height_mm)), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
  }
  const QPageSize::PageSizeId id = QPageSize::id(paper_code);
  if (id == QPageSize::Custom) return std::nullopt;
  return QPageSize(id);
}

Printer_Settings Read_Printer_Settings(const QPrinter& printer) {
  Printer_Settings s;
  s.name = printer.printerName();
  const QPageLayout layout = printer.pageLayout();
  const QPageSize size = layout.pageSize();
  s.paper_code = Paper_Code_Of(size);
  if (s.paper_code == 256) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    s.width_mm = std::min(mm.width(), mm.height());
    s.height_mm = std::max(mm.width(), mm.height());
  }
  s.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  s.paper_bin = int(printer.paperSource());
  s.quality = printer.resolution();
  s.color_mode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: s.duplex = 2; break;
    case QPrinter::DuplexShortSide: s.duplex = 3; break;
    default: s.duplex = 1; break;
  }
  return s;
}

bool Set_Printer_Paper(QPrinter& printer, int paper_code, double width_mm, double height_mm) {
  const std::optional<QPageSize> sheet = Paper_Sheet(paper_code, width_mm, height_mm);
  return sheet && sheet->isValid() && printer.setPageSize(*sheet);
}

void Set_Printer_Orientation(QPrinter& printer, int orientation) {
  printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void Set_Printer_Source(QPrinter& printer, int paper_bin) {
  printer.setPaperSource(QPrinter::PaperSource(std::clamp(paper_bin, 0, int(QPrinter::LastPaperSource))));
}

void Set_Printer_Options(QPrinter& printer, const Printer_Settings& s) {
  Set_Printer_Source(printer, s.paper_bin);
  if (s.quality > 0) printer.setResolution(s.quality);
  printer.setColorMode(s.color_mode == 1 ? QPrinter::GrayScale : QPrinter::Color);
  printer.setDuplex(s.duplex == 2   ? QPrinter::DuplexLongSide
                    : s.duplex == 3 ? QPrinter::DuplexShortSide
                                    : QPrinter::DuplexNone);
}

QStringList Installed_Printers() {
  return InstalledNames ? *InstalledNames : QPrinterInfo::availablePrinterNames();
}
void Set_Installed_Printers(const std::optional<QStringList>& names) { InstalledNames = names; }

void Set_Printer_Sheet(QPrinter& printer, int paper_code, double width_mm, double height_mm, bool landscape) {
  printer.setPageLayout(QPageLayout(Paper_Sheet(paper_code, width_mm, height_mm).value_or(QPageSize(QPageSize::A4)),
                                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
}

bool Printer_Installed() { return !QPrinterInfo::availablePrinters().isEmpty(); }

std::unique_ptr<QPrinter> Open_Printer(int paper_code, double width_mm, double height_mm, bool landscape,
                                       bool to_print) {
  // The PDF file a document goes to, when it goes to one.
  QString pdf = PrintFile;
  if (pdf.isEmpty() && !Printer_Installed() && to_print) {
    // No printer on this machine: the document becomes a PDF file the user
    // names (a printer opened only to measure the paper asks nothing).
    File_Dialog_Request r;
    r.action = DialogSave;
    r.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    r.name_filters = Qt_Name_Filters(r.filter);
    r.initial_name = QStringLiteral("print.pdf");
    const std::optional<QString> path = File_Dialogs().Run(r);
    if (!path) return nullptr;
    pdf = *path;
  }
  std::unique_ptr<QPrinter> printer;
  if (!pdf.isEmpty() && to_print) {
    auto staged = std::make_unique<Staged_Pdf_Printer>(pdf);
    if (staged->Ready()) printer = std::move(staged);
  }
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdf.isEmpty()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(pdf);
    } else if (!Printer_Installed()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
    } else if (!Current_Printer_Name().isEmpty()) {
      printer->setPrinterName(Current_Printer_Name());
    }
  }
  const QPrinter& current = Current_Printer();
  // The options the set-up chose; the resolution only on the printer itself
  // (a PDF file keeps its own).
  Printer_Settings options = Read_Printer_Settings(current);
  if (printer->outputFormat() == QPrinter::PdfFormat || current.outputFormat() == QPrinter::PdfFormat)
    options.quality = 0;
  Set_Printer_Options(*printer, options);
  Set_Printer_Sheet(*printer, paper_code, width_mm, height_mm, landscape);
  printer->setFullPage(false);
  return printer;
}

bool Is_Whole_Pdf(const QByteArray& bytes) {
  return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

bool Finish_Print(QPrinter& printer) {
  auto* staged = dynamic_cast<Staged_Pdf_Printer*>(&printer);
  if (!staged) return true;
  const std::optional<QByteArray> bytes = Read_File_Bytes(staged->Staged_Path());
  if (!bytes || !Is_Whole_Pdf(*bytes)) {
    Show_Message(QStringLiteral("PDFファイルを作れませんでした。\r\n") + staged->Target());
    return false;
  }
  if (!Save_File_Atomic(staged->Target(), *bytes)) {
    Show_Message(QStringLiteral("PDFファイルを保存できませんでした。\r\n") + staged->Target());
    return false;
  }
  return true;
}

std::unique_ptr<QPrinter> Open_Printer(bool landscape, bool to_print) {
  return Open_Printer(9, 0, 0, landscape, to_print);
}

std::optional<Printer_Settings> Qt_Printer_Dialogs::Run(const Printer_Settings& now, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  if (QPrinterInfo::availablePrinterNames().contains(now.name)) printer.setPrinterName(now.name);
  Set_Printer_Paper(printer, now.paper_code, now.width_mm, now.height_mm);
  Set_Printer_Orientation(printer, now.orientation);
  Set_Printer_Options(printer, now);
  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  // The set-up chooses the printer and its paper only: no page range or copies.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  // The zoom, which Qt's dialog lacks, on a page of its own (the dialog's
  // tabs hold it while it is shown; it goes before the dialog).
  const auto page = std::make_unique<QWidget>();
  page->setWindowTitle(QStringLiteral("拡大縮小"));
  auto* form = new QFormLayout(page.get());
  auto* zoom = new QSpinBox;
  zoom->setObjectName(QStringLiteral("Zoom"));
  zoom->setRange(10, 400);
  zoom->setSuffix(QStringLiteral(" %"));
  zoom->setValue(now.zoom);
  form->addRow(QStringLiteral("倍率"), zoom);
  dialog.setOptionTabs({page.get()});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  Printer_Settings chosen = Read_Printer_Settings(printer);
  chosen.zoom = zoom->value();
  return chosen;
}

}  // namespace brolvex
