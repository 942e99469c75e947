// Printing a table report of the plot list: A4 portrait, the print offsets
// of the reports, one plot-list page per printer page.
#pragma once

namespace brolvex {

// Builds page 1 .. ReportPageCount with `build_page` (page, digit width in mm)
// and prints each; false, after "印刷できません。", when the printer failed.
// The last page built stays in the plot list.
bool Print_Report_Pages(void (*build_page)(int page, double digit_width));

}  // namespace brolvex
