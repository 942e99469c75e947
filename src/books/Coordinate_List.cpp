/*
 * Lays out the ruled coordinate tables as plot-list elements, in millimetres, with the first
 * coordinate running up the paper and the second to the right. Both tables read their rows from
 * TablePointIndex, which the caller must fill first. Line width and text height are shared
 * registers that stay in force until set again, so the order of the assignments matters.
 */
#include "books/Coordinate_List.h"

#include <algorithm>

#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "core/Text.h"

namespace brolvex {

QString Table_Number_Text(Double value) { return Format_Decimals(Round_Decimals(value, 3), 3); }

void Build_Point_List_Page(int page, double digit_width) {
  const int count = int(TablePointIndex.size());
  Clear_Plot_List();
  // Page 2 takes rows 41 to 80; with 95 points page 3 ends at row 95 instead of 120. The printed
  // number starts at ReportFirstPage, so a first page of 5 numbers page 2 as 6.
  Plot_Point_List_Page(40 * page - 39, std::min(40 * page, count), page + ReportFirstPage - 1, digit_width);
}

void Plot_Point_List_Page(int first, int last, int page_no, double w) {
  const Double top = PaperHeight - 50;
  Start_Plot_Registers({.text_height = 3});
  PlotLineWidth = 3;
  // 210 mm is the 10 mm heading plus 40 rows of 5 mm; a change of the rows per page must also
  // reach the 39 row lines below and the page arithmetic in Build_Point_List_Page.
  Add_Plot_Box(top, 28, top - 210, 193);
  PlotLineWidth = 1;
  for (Double y : {43.0, 78.0, 103.0, 128.0, 153.0}) Add_Plot_Segment(top, y, top - 210, y);
  PlotLineWidth = 3;
  Add_Plot_Segment(top - 10, 28, top - 10, 193);
  PlotLineWidth = 1;
  Add_Plot_Row_Lines(top - 10, 28, 193, 1, 39, 5);
  auto centred = [](const QString& t, Double centre, Double height) {
    int n = 0;
    Trim_Right_Len(t, n);
    return centre - n * height / 2;
  };
  PlotTextHeight = 6;
  Add_Plot_Text_At(QStringLiteral("座標リスト"), PaperHeight - 40, centred(QStringLiteral("座標リスト"), PaperWidth / 2, 6));
  PlotTextHeight = 4;
  const struct { const char* head; Double centre; } heads[] = {
      {"No", 38}, {"点  名", 63}, {"Ｘ座標", 90.5}, {"Ｙ座標", 115.5}, {"標高", 140.5}, {"メ  モ", 175.5}};
  for (const auto& h : heads) Add_Plot_Text_At(QString::fromUtf8(h.head), top - 7, centred(QString::fromUtf8(h.head), h.centre, 4));
  Add_Report_Header(Integer(page_no), 28, Single(top + 1));
  PlotTextHeight = 3;
  auto number = [&](Double value, Double start, Double row_x) {
    const QString t = Table_Number_Text(value);
    // Shifts by one digit width for each character short of 11: 123.456 has 7, so it starts 4
    // widths further right and the decimals line up.
    Add_Plot_Text_At(t, row_x, start + std::max<int>(11 - int(t.size()), 0) * w);
  };
  for (int k = first; k <= last; ++k) {
    const int r = k - first + 1;
    const Long i = TablePointIndex[k - 1];
    // The row is counted from k, so a skipped index leaves its line blank and the rows after it
    // keep their places.
    if (i < 0 || i >= PointSlots) continue;
    const Double x = top - 10 - 5 * r + 1;
    Add_Plot_Text_At(QString::number(i), x, 30);
    Add_Plot_Text_At(Trim_At_Nul(PointName[i]), x, 45);
    number(PointX[i], 82, x);
    number(PointY[i], 107, x);
    if (PointH[i] != NoHeight) number(PointH[i], 130, x);
    Add_Plot_Text_At(Trim_At_Nul(PointMemo[i]), x, 155);
  }
}

void Plot_Coord_Table(int first, int last, Single left, double w) {
  const Double top = PaperHeight - 65;
  const Double l = left;
  const bool heights = ZuDrawHeight == 1;
  const Double width = heights ? 80 : 64;
  const int m = last - first + 1;
  const Double bottom = top - 7 - 5 * m;
  Start_Plot_Registers({.text_height = 3});
  PlotLineWidth = 2;
  Add_Plot_Box(top, l, bottom, l + width);
  PlotLineWidth = 1;
  // Without heights the table is 64 mm wide and the rule at 64 would fall on the frame, so just
  // those at 24 and 44 are drawn.
  for (Double y : {24.0, 44.0, 64.0})
    if (y < width) Add_Plot_Segment(top, l + y, bottom, l + y);
  PlotLineWidth = 2;
  Add_Plot_Segment(top - 7, l, top - 7, l + width);
  PlotLineWidth = 1;
  Add_Plot_Row_Lines(top - 7, l, l + width, 1, m - 1, 5);
  PlotX1 = bottom, PlotY1 = l, PlotX2 = top, PlotY2 = l + width;
  Add_Plot_Line(0, 3, 0);

  auto head = [&](const QString& t, Double centre) {
    int n = 0;
    Trim_Right_Len(t, n);
    Add_Plot_Text_At(t, top - 5, l + centre - n * 1.75);
  };
  PlotTextHeight = 3.5;
  head(QStringLiteral("点  名"), 14);
  head(QStringLiteral("Ｘ座標"), 34);
  head(QStringLiteral("Ｙ座標"), 54);
  if (heights) head(QStringLiteral("標高"), 72);
  PlotTextHeight = 3;
  auto number = [&](Double value, Double start, Double row_x) {
    const QString t = Table_Number_Text(value);
    Add_Plot_Text_At(t, row_x, l + start + std::max<int>(11 - int(t.size()), 0) * w);
  };
  for (int k = first; k <= last; ++k) {
    if (k < 1 || k > int(TablePointIndex.size())) continue;
    const Long i = TablePointIndex[k - 1];
    if (i <= 0 || i > PointCount) continue;
    const Double x = top - 7 - 5 * (k - first + 1) + 1;
    Add_Plot_Text_At(Trim_At_Nul(PointName[i]), x, l + 1);
    number(PointX[i], 25, x);
    number(PointY[i], 45, x);
    if (heights && PointH[i] != NoHeight) number(PointH[i], 61, x);
  }
}

}  // namespace brolvex
