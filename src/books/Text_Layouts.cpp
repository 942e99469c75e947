/*
 * Turns lines of text into pages of positioned texts, stepping y down one pitch per line and
 * opening a new page just before a line that would pass the bottom limit. The document functions
 * split a file into heading and body, or into station blocks, and hand the parts to the line
 * layouts, which append to the pages of one Printed_Document. No state is kept between calls.
 */
#include "books/Text_Layouts.h"

namespace brolvex {
namespace {

constexpr Single Pitch = 5;
constexpr Single LabelX = 205, LeftX = 30;

// The page-break rule, in single precision as the layouts compare.
bool Full(Single y, Single bottom) { return Single(y + Pitch) > bottom; }
// The sign of the height is ignored: -200 and 200 both give 190.
Single Bottom(Single printable_height) { return (printable_height < 0 ? -printable_height : printable_height) - 10; }

}  // namespace

// Page 1 alone has a blank before its number, so page 2 ends in "P=2".
QString Page_Label(const QString& date_time, int page) {
  return date_time + (page == 1 ? QStringLiteral("  P= 1") : QStringLiteral("  P=") + QString::number(page));
}

Printed_Document Print_Lines_Plain(const QStringList& lines, Single printable_height, const QString& date_time) {
  Printed_Document doc;
  const Single bottom = Bottom(printable_height);
  // Page 1 exists before the loop, so an empty list still yields one page with its label.
  doc.pages.emplace_back();
  doc.pages.back().push_back({LabelX, 20, Page_Label(date_time, 1)});
  Single y = 25;
  for (const QString& line : lines) {
    if (Full(y, bottom)) {
      doc.pages.emplace_back();
      doc.pages.back().push_back({LabelX, 20, Page_Label(date_time, int(doc.pages.size()))});
      y = 25;
    }
    doc.pages.back().push_back({LeftX, y, line});
    y += Pitch;
  }
  return doc;
}

Printed_Document Print_Lines_Head(const QStringList& lines, const QStringList& heading, int heading_count,
                                   Single printable_height, const QString& date_time) {
  Printed_Document doc;
  const Single bottom = Bottom(printable_height);
  Single y = 20;
  // Advances the shared y past the heading, so y must be back at 20 before each call. The first
  // heading line takes two pitches: five lines from 20 leave the body at 50, two leave it at 35.
  auto head = [&] {
    doc.pages.emplace_back();
    Printed_Page& p = doc.pages.back();
    for (int h = 0; h < heading_count; ++h) {
      const QString text = h < heading.size() ? heading[h] : QString();
      if (h == 0) {
        Printed_Text t{LeftX, y, text.left(25)};
        t.heading = true;
        p.push_back(t);
        p.push_back({LabelX, y, Page_Label(date_time, int(doc.pages.size()))});
        y += Pitch;
      } else {
        p.push_back({LeftX, y, text});
      }
      y += Pitch;
    }
  };
  head();
  for (const QString& line : lines) {
    if (Full(y, bottom)) {
      y = 20;
      head();
    }
    doc.pages.back().push_back({LeftX, y, line});
    y += Pitch;
  }
  return doc;
}

void Print_Shubo_Block(Printed_Document& doc, const QStringList& lines, bool set_table, Single printable_height) {
  doc.landscape = false;
  const Single bottom = Bottom(printable_height);
  const Single c = set_table ? 3.5f : 3.0f;
  const Single left = set_table ? 30 : 15;
  const QString vertical = QStringLiteral("望　　視");
  int k = 0;  // the last line holding the vertical-angle heading (from 1)
  if (set_table)
    for (int i = 0; i < lines.size(); ++i)
      if (lines[i].contains(vertical)) k = i + 1;
  const int count = int(lines.size());
  doc.pages.emplace_back();
  Single y = 20;
  for (int i = 0; i < count; ++i) {
    if (Full(y, bottom)) {
      doc.pages.emplace_back();
      y = 20;
    }
    if (set_table && lines[i].contains(vertical) && Single(y + Pitch * Single(count - k - 1)) > bottom) {
      doc.pages.emplace_back();
      y = 20;
    }
    doc.pages.back().push_back({left, y, lines[i], c});
    y += Pitch;
  }
}

Printed_Document Plain_Document(const QStringList& file, Single printable_height, const QString& date_time) {
  return Print_Lines_Plain(file, printable_height, date_time);
}

Printed_Document Print_Lines_Head5(const QStringList& lines, const QStringList& heading, Single printable_height,
                                   const QString& date_time) {
  return Print_Lines_Head(lines, heading, 5, printable_height, date_time);
}

Printed_Document Print_Lines_Head2(const QStringList& lines, const QStringList& heading, Single printable_height,
                                   const QString& date_time) {
  return Print_Lines_Head(lines, heading, 2, printable_height, date_time);
}

Printed_Document Sheet_Document(const QStringList& file, int heading_count, Single printable_height,
                                const QString& date_time) {
  // A file shorter than the heading leaves no body and a short heading, whose gaps
  // Print_Lines_Head fills with empty texts.
  const QStringList lines = file.mid(heading_count), heading = file.mid(0, heading_count);
  if (heading_count == 5) return Print_Lines_Head5(lines, heading, printable_height, date_time);
  if (heading_count == 2) return Print_Lines_Head2(lines, heading, printable_height, date_time);
  return Print_Lines_Head(lines, heading, heading_count, printable_height, date_time);
}

Printed_Document Shubo_Document(const QStringList& file, Single printable_height) {
  Printed_Document doc;
  doc.landscape = false;
  // No pages at all, which Print_Document answers with false before opening a printer.
  if (file.isEmpty()) return doc;
  QStringList block;
  bool set_table = false;
  int titles = 0;
  for (const QString& line : file) {
    if (line.contains(QStringLiteral("観　測　手　簿"))) {
      // A title closes the block before it, so the first title prints nothing and just replaces
      // what was gathered. set_table is cleared after the print, as until then it describes the
      // old block.
      if (++titles > 1) Print_Shubo_Block(doc, block, set_table, printable_height);
      set_table = false;
      block = {line};
    } else {
      block << line;
      if (line.contains(QStringLiteral("盛　 鏡　号"))) set_table = true;
    }
  }
  // The last block has no title after it to close it; a file without a title line is printed here
  // as one block.
  Print_Shubo_Block(doc, block, set_table, printable_height);
  return doc;
}

}  // namespace brolvex
