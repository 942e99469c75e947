// The radial inverse calculation sheet "放射逆計算 計算書": for one station,
// the chosen target points with their coordinates, distance, direction angle
// and the angle turned from the backsight, on A4 portrait pages of 38
// targets, built page by page into the plot list. The station is the point
// StationIndex, the backsight BacksightIndex (0 none), the targets
// SelectedPoint(1..SelectedCount) in the order picked.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

inline constexpr int RadialInverseRowsPerPage = 38;
// The number of targets of the sheet being printed (taken from SelectedCount).
inline Integer RadialInverseRowCount = 0;

// RadialInverseRowCount = SelectedCount; ReportPageCount = its pages (at least 1).
void Count_Radial_Inverse_Pages();
// Empties the plot list and builds page `page` (from 1) with the digit width w (mm).
void Build_Radial_Inverse_Page(int page, double digit_width);
// The page with target rows first..last (from 1) and the page number.
void Plot_Radial_Inverse_Rows(int first, int last, int page_no, double digit_width);
// The fixed part of a page: title, distance reduction line, station block with
// its heads, station and backsight rows, the empty target table, page number.
void Plot_Radial_Inverse_Frame(const QString& title, int page_no, double digit_width);

// A direction or included angle in radians as the sheet writes it: rounded to
// the angle display unit (or to whole seconds), as degrees, minutes and seconds.
QString Radial_Inverse_Angle_Text(Double radians, bool whole_seconds);

}  // namespace brolvex
