#include "books/Text_Print_gui.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <optional>

#include "books/Record_Book.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Printer_gui.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// The Mincho face of the printouts ("ＭＳ 明朝"): a fixed-pitch one, as the
// field book lines up its columns with blanks (a half-width character is
// half as wide as a full-width one).
QFont Print_Font() {
  QFont f;
  f.setFamilies({QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"), QStringLiteral("Noto Serif CJK JP")});
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

// The printable height in mm of a printer in that orientation.
Single Printable_Height(bool landscape) {
  const std::unique_ptr<QPrinter> p = Open_Printer(landscape, false);
  return Single(p->pageLayout().paintRect(QPageLayout::Millimeter).height());
}

// The body font is set at this many device pixels and scaled on drawing so
// that "平" is the character width exactly: fonts come in whole pixels, and a
// size worked out for the width would be cut to one (3.4925 mm for 3.5 at
// 1200 dpi), the lines' far columns drifting by the lost fraction.
constexpr int BodyReferencePixels = 1000;

QFont Body_Font() {
  QFont f = Print_Font();
  f.setPixelSize(BodyReferencePixels);
  return f;
}

// Device pixels per pixel of the body font for a "平" of `width_mm` (1 when
// the measure fails).
qreal Body_Scale(const QFont& body, QPaintDevice* device, Single width_mm) {
  const qreal measured = QFontMetricsF(body, device).horizontalAdvance(QStringLiteral("平"));
  return measured > 0 ? width_mm * device->logicalDpiX() / 25.4 / measured : 1;
}

std::optional<QStringList> Read_For_Print(const QString& path) {
  if (!File_Exists(path)) {
    Show_Message(Missing_File_Text(path, Read_Kind::Text, QStringLiteral("ファイルがありません。")));
    return std::nullopt;
  }
  Set_Hourglass(11);
  Pump_Events();
  std::optional<QStringList> lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  Set_Hourglass(0);
  if (!lines) Show_Message(QStringLiteral("ファイルを読み込めません。") + path);
  return lines;
}

QString Label_Time() { return Short_Date_Text() + QStringLiteral("   ") + Long_Time_Text(); }

}  // namespace

bool Print_Document(const Printed_Document& doc) {
  if (doc.pages.empty()) return false;
  const std::unique_ptr<QPrinter> printer = Open_Printer(doc.landscape);
  if (!printer) return false;   // no printer, and no PDF file chosen
  QPainter painter;
  if (!Begin_Print(painter, *printer)) {
    Show_Message(QStringLiteral("印刷できません。"));
    return false;
  }
  const qreal px_per_mm = printer->logicalDpiY() / 25.4;
  QFont heading = Print_Font();
  heading.setPointSizeF(16);
  const QFont body = Body_Font();
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    if (p > 0 && !printer->newPage()) {
      painter.end();
      Show_Message(QStringLiteral("印刷できません。"));
      return false;
    }
    for (const Printed_Text& t : doc.pages[p]) {
      const QFont& font = t.heading ? heading : body;
      const qreal scale = t.heading ? 1 : Body_Scale(body, printer.get(), t.char_width);
      painter.setFont(font);
      // The line's y is the top of its text.
      const qreal ascent = QFontMetricsF(font, printer.get()).ascent();
      painter.save();
      painter.translate(t.x * px_per_mm, t.y * px_per_mm);
      painter.scale(scale, scale);
      painter.drawText(QPointF(0, ascent), t.text);
      painter.restore();
    }
  }
  if (!painter.end()) {
    Show_Message(QStringLiteral("印刷できません。"));
    return false;
  }
  return Finish_Print(*printer);
}

bool Print_Shubo_File(const QString& path) {
  const std::optional<QStringList> lines = Read_For_Print(path);
  return lines && Print_Document(Shubo_Document(*lines, Printable_Height(false)));
}

bool Print_Sheet_File(const QString& path) {
  const std::optional<QStringList> lines = Read_For_Print(path);
  return lines && Print_Document(Sheet_Document(*lines, 5, Printable_Height(true), Label_Time()));
}

bool Print_Center_Sheet_File(const QString& path) {
  const std::optional<QStringList> lines = Read_For_Print(path);
  return lines && Print_Document(Sheet_Document(*lines, 2, Printable_Height(true), Label_Time()));
}

bool Print_Plain_File(const QString& path) {
  const std::optional<QStringList> lines = Read_For_Print(path);
  return lines && Print_Document(Plain_Document(*lines, Printable_Height(true), Label_Time()));
}

}  // namespace brolvex
