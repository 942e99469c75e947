#include "books/Coordinate_List.h"

#include <algorithm>

#include "core/Numbers.h"
#include "core/Plot_List.h"
#include "core/State.h"
#include "core/Text.h"

namespace brolvex {

QString Table_Number_Text(Double value) { return Format_Decimals(Round_Decimals(value, 3), 3); }

void Build_Point_List_Page(int page, double digit_width) {
  const int count = int(TablePointIndex.size());
  Clear_Plot_List();
  Plot_Point_List_Page(40 * page - 39, std::min(40 * page, count), page + ReportFirstPage - 1, digit_width);
}

void Plot_Point_List_Page(int first, int last, int page_no, double w) {
  const Double top = PaperHeight - 50;
  PlotLineWidth = 3;
  Add_Plot_Box(top, 28, top - 210, 193);
  PlotLineWidth = 1;
  for (Double y : {43.0, 78.0, 103.0, 128.0, 153.0}) Add_Plot_Line(top, y, top - 210, y);
  PlotLineWidth = 3;
  Add_Plot_Line(top - 10, 28, top - 10, 193);
  PlotLineWidth = 1;
  Add_Plot_Row_Lines(top - 10, 28, 193, 1, 39, 5);
  auto centred = [](const QString& t, Double centre, Double height) {
    int n = 0;
    Trim_Right_Len(t, n);
    return centre - n * height / 2;
  };
  PlotTextHeight = 6;
  Add_Plot_Text(QStringLiteral("座標リスト"), PaperHeight - 40, centred(QStringLiteral("座標リスト"), PaperWidth / 2, 6));
  PlotTextHeight = 4;
  const struct { const char* head; Double centre; } heads[] = {
      {"No", 38}, {"点  名", 63}, {"Ｘ座標", 90.5}, {"Ｙ座標", 115.5}, {"標高", 140.5}, {"メ  モ", 175.5}};
  for (const auto& h : heads) Add_Plot_Text(QString::fromUtf8(h.head), top - 7, centred(QString::fromUtf8(h.head), h.centre, 4));
  Add_Report_Header(page_no);
  PlotTextHeight = 3;
  auto number = [&](Double value, Double start, Double row_x) {
    const QString t = Table_Number_Text(value);
    Add_Plot_Text(t, row_x, start + std::max<int>(11 - int(t.size()), 0) * w);
  };
  for (int k = first; k <= last; ++k) {
    const int r = k - first + 1;
    const Long i = TablePointIndex[k - 1];
    if (i < 0 || i >= PointSlots) continue;
    const Double x = top - 10 - 5 * r + 1;
    Add_Plot_Text(QString::number(i), x, 30);
    Add_Plot_Text(Trim_At_Nul(PointName[i]), x, 45);
    number(PointX[i], 82, x);
    number(PointY[i], 107, x);
    if (PointH[i] != NoHeight) number(PointH[i], 130, x);
    Add_Plot_Text(Trim_At_Nul(PointMemo[i]), x, 155);
  }
}

}  // namespace brolvex
