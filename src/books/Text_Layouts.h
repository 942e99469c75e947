// The printed text layouts: lines of a document placed on A4 pages at 5 mm
// a line, in millimetres from the top-left corner of the printable area. The
// layouts decide the pages and positions only; the printer renders them
// (Text_Print_gui), sizing the body font so that "平" is `char_width` wide.
//
//   plain        landscape, label at the top right of every page
//   heading 5/2  landscape, the heading repeated on every page, its first
//                line larger (16 points, first 25 characters) with the label
//   field book   portrait, one station block after another, each from a new
//                page; a set table's vertical-angle table kept on one page
//
// A page takes a line at y while y + 5 <= B, B being the printable height
// less 10 mm: with 200 mm that is 33 plain lines, 28 under a five-line and 31
// under a two-line heading; with a portrait height of 287 mm, 51 field-book lines.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Printed_Text {
  Single x = 0, y = 0;        // mm, y downwards
  QString text;
  Single char_width = 3.5;    // mm of a full-width character of the body font
  bool heading = false;       // the 16-point heading font
};
using Printed_Page = std::vector<Printed_Text>;

struct Printed_Document {
  bool landscape = true;
  std::vector<Printed_Page> pages;
};

// The page label: L + "  P= 1" on page 1, L + "  P=" + the number from page 2
// on, L being the date and the time joined by three blanks.
QString Page_Label(const QString& date_time, int page);

Printed_Document Print_Lines_Plain(const QStringList& lines, Single printable_height, const QString& date_time);
// `heading` holds the heading lines (5 or 2 of them; missing ones print empty).
Printed_Document Print_Lines_Head(const QStringList& lines, const QStringList& heading, int heading_count,
                                   Single printable_height, const QString& date_time);
// The sheets with five heading lines (the calculation modes' results) and
// with two (the centre-line sheets).
Printed_Document Print_Lines_Head5(const QStringList& lines, const QStringList& heading, Single printable_height,
                                   const QString& date_time);
Printed_Document Print_Lines_Head2(const QStringList& lines, const QStringList& heading, Single printable_height,
                                   const QString& date_time);
// Adds one field-book station block to a portrait document, from a new page.
void Print_Shubo_Block(Printed_Document& doc, const QStringList& lines, bool set_table, Single printable_height);

// The four documents of the viewer, from a file's lines.
Printed_Document Plain_Document(const QStringList& file, Single printable_height, const QString& date_time);
Printed_Document Sheet_Document(const QStringList& file, int heading_count, Single printable_height,
                                const QString& date_time);
// The field book cut into station blocks at each "観　測　手　簿" line (lines
// before the first are dropped); a block holding "盛　 鏡　号" prints large.
Printed_Document Shubo_Document(const QStringList& file, Single printable_height);

}  // namespace brolvex
