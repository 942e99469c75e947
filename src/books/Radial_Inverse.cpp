/*
 * Draws the sheet into the plot list in paper coordinates where x runs up the page and y runs
 * across it, so rows further down have a smaller x. Count_Radial_Inverse_Pages fixes the number of
 * rows and pages from SelectedCount and has to run before Build_Radial_Inverse_Page, which clips
 * its slice of targets to that number. The build step empties the plot list and hands the slice to
 * Plot_Radial_Inverse_Rows, which draws the frame first and then the targets. Station, backsight
 * and targets are read from shared state, and one set of cell helpers writes them, so their
 * columns line up.
 */
#include "books/Radial_Inverse.h"

#include <algorithm>

#include "books/Coordinate_List.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Reductions.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"

namespace brolvex {
namespace {

constexpr Double Left = 25, Right = 190;
constexpr Double ColumnRules[] = {55, 80, 105, 130, 160};

// Upper edge of the station block; the frame and the target rows are measured down from here, so
// both move together when it changes.
Double Top() { return PaperHeight - 50; }

int Text_Length(const QString& text) {
  int n = 0;
  Trim_Right_Len(text, n);
  return n;
}

// A text right-aligned in a field of `field` characters of digit width w
// starting at `start`; a text longer than its field is kept whole.
void Right_Aligned(const QString& text, Double x, Double start, int field, double w) {
  // With field 13, a text of 10 characters starts 3 digit widths after `start`. The floor of 0
  // keeps a longer text from starting left of its column.
  Add_Plot_Text_At(text, x, start + std::max(field - int(text.size()), 0) * w);
}

Double Ground_Distance(Long from, Long to) {
  Double ih = 0, fh = 0;
  return Round_Decimals(
      Calc_Ground_Distance(PointX[from], PointY[from], PointH[from], PointX[to], PointY[to], PointH[to], ih, fh), 3);
}

// Name, X and Y of point p on the row whose lower edge is at x.
void Point_Cells(Long p, Double x, double w, bool with_name) {
  if (with_name) Add_Plot_Text_At(Trim_At_Nul(PointName[p]).trimmed(), x, 26 + w);
  Right_Aligned(Table_Number_Text(PointX[p]), x, 57, 13, w);
  Right_Aligned(Table_Number_Text(PointY[p]), x, 82, 13, w);
}

void Distance_Cell(Long p, Double x, double w) {
  Right_Aligned(Format_Decimals(Ground_Distance(StationIndex, p), 3), x, 109, 11, w);
}

Double Direction(Long p) {
  return Calc_Direction_Angle(PointX[StationIndex], PointY[StationIndex], PointX[p], PointY[p]);
}

}  // namespace

// Round_Angle_Setting changes its argument in place, which is why `degrees` starts as a copy of
// the radians; the value becomes degrees only in Convert_To_Dms.
QString Radial_Inverse_Angle_Text(Double radians, bool whole_seconds) {
  Double degrees = radians;
  if (whole_seconds) degrees = Round_Angle_Unit(radians, 1);
  else Round_Angle_Setting(degrees);
  return Format_Angle_Dms(Convert_To_Dms(0, degrees), 0);
}

void Count_Radial_Inverse_Pages() {
  RadialInverseRowCount = Integer(std::max<Long>(SelectedCount, 0));
  // Rounds up: 38 targets give 1 page and 39 give 2. No targets would give 0, so the floor of 1
  // still yields a page with the station block.
  ReportPageCount = Integer(std::max(1, (RadialInverseRowCount + RadialInverseRowsPerPage - 1) / RadialInverseRowsPerPage));
}

void Build_Radial_Inverse_Page(int page, double w) {
  const int first = RadialInverseRowsPerPage * page - (RadialInverseRowsPerPage - 1);
  // With 50 targets, page 2 takes rows 39 to 50 instead of 39 to 76.
  const int last = std::min<int>(RadialInverseRowsPerPage * page, RadialInverseRowCount);
  if (ReportFirstPage == 0) ReportFirstPage = 1;
  Clear_Plot_List();
  Plot_Radial_Inverse_Rows(first, last, page + ReportFirstPage - 1, w);
}

void Plot_Radial_Inverse_Frame(const QString& title, int page_no, double w) {
  const Double t = Top();
  Start_Plot_Registers({.text_height = 3});
  PlotLineWidth = 3;
  Add_Plot_Box(t, Left, t - 20, Right);
  PlotLineWidth = 1;
  for (Double y : ColumnRules) Add_Plot_Segment(t, y, t - 20, y);
  PlotLineWidth = 3;
  Add_Plot_Segment(t - 10, Left, t - 10, Right);
  PlotLineWidth = 1;
  Add_Plot_Segment(t - 15, Left, t - 15, Right);

  PlotTextHeight = 6;
  // Centres the title by stepping back half the text height (3 of 6) per unit of length; the heads
  // below use 2 of 4 in the same way.
  Add_Plot_Text_At(title, PaperHeight - 40, PaperWidth / 2 - Text_Length(title) * 3 + 5);
  PlotTextHeight = 4;
  const QString reduction = StakeDistCorrect == 1 ? QStringLiteral("距離補正計算 有り　　現地水平距離")
                                                  : QStringLiteral("距離補正計算 無し　　平面距離");
  Add_Plot_Text_At(reduction, t + 1, 155 - 2 * Text_Length(reduction));
  const QString distance_head = StakeDistCorrect == 1 ? QStringLiteral("水平距離") : QStringLiteral("平面距離");
  const struct { QString head; Double centre; } heads[] = {
      {QStringLiteral("点  名"), 42},   {QStringLiteral("Ｘ座標"), 67.5}, {QStringLiteral("Ｙ座標"), 92.5},
      {distance_head, 117.5},           {QStringLiteral("方向角"), 145},  {QStringLiteral("夾  角"), 177}};
  for (const auto& h : heads) Add_Plot_Text_At(h.head, t - 7, h.centre - 2 * Text_Length(h.head));

  Add_Report_Header(Integer(page_no), Single(Left), Single(t + 6));

  PlotTextHeight = 3;
  // Slot 0 stands for no station, so its name is left out while its coordinates are still written.
  Point_Cells(StationIndex, t - 14, w, StationIndex != 0);
  if (BacksightIndex > 0) {
    const Double x = t - 19;
    Point_Cells(BacksightIndex, x, w, true);
    Distance_Cell(BacksightIndex, x, w);
    Right_Aligned(Radial_Inverse_Angle_Text(Direction(BacksightIndex), true), x, 131, 15, w);
  }

  PlotLineWidth = 3;
  Add_Plot_Box(t - 25, Left, t - 215, Right);
  PlotLineWidth = 1;
  for (Double y : ColumnRules) Add_Plot_Segment(t - 25, y, t - 215, y);
  // The table is 190 high, which is 38 rows of 5, so 37 inner lines divide it; a change to
  // RadialInverseRowsPerPage needs a new box height too.
  Add_Plot_Row_Lines(t - 25, Left, Right, 1, RadialInverseRowsPerPage - 1, 5);
}

void Plot_Radial_Inverse_Rows(int first, int last, int page_no, double w) {
  Start_Plot_Registers({.text_height = 3});
  Plot_Radial_Inverse_Frame(QStringLiteral("放射逆計算 計算書"), page_no, w);
  PlotTextHeight = 3;
  const Double t = Top();
  const Long s = StationIndex, b = BacksightIndex;
  for (int k = first; k <= last; ++k) {
    if (k < 1 || k >= Long(SelectedPoint.size())) continue;
    const Long p = SelectedPoint[k];
    if (p < 0 || p >= PointSlots) continue;
    // The first row spans t - 25 to t - 30 and its text stands at t - 29, 1 above the lower line.
    // The position comes from k, so a skipped target leaves its row empty and the later ones stay
    // in place.
    const Double x = t - 25 - 5 * (k - first + 1) + 1;
    Point_Cells(p, x, w, true);
    Distance_Cell(p, x, w);
    Right_Aligned(Radial_Inverse_Angle_Text(Direction(p), false), x, 131, 15, w);
    if (b > 0)
      Right_Aligned(Radial_Inverse_Angle_Text(
                        Calc_Included_Angle(PointX[b], PointY[b], PointX[s], PointY[s], PointX[p], PointY[p]), false),
                    x, 161, 15, w);
  }
}

}  // namespace brolvex
