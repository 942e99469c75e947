// The coordinate list report "座標リスト": chosen points of the site point
// list on A4 portrait pages, 40 a page, in a ruled table (number, name, X, Y,
// height, memo), built page by page into the plot list.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// The rows of the report: point indices (TablePointIndex, from 0 here).
inline std::vector<Long> TablePointIndex;

// A coordinate as the tables write it: rounded to 3 decimals and right-aligned
// in 11 characters, then trimmed. A number longer than its field is kept
// whole (the table never cuts a coordinate).
QString Table_Number_Text(Double value);

// Empties the plot list and builds page `page` (from 1) with the digit width w (mm).
void Build_Point_List_Page(int page, double digit_width);
// Rows first..last (from 1) of TablePointIndex and the page number into the plot list.
void Plot_Point_List_Page(int first, int last, int page_no, double digit_width);

// The coordinate table of a drawing: rows first..last (from 1) of
// TablePointIndex with name, X, Y and, when ZuDrawHeight is 1, the height, its
// left edge at `left` mm and its top 65 mm below the paper's top edge, added
// to the plot list without clearing it. A row whose point index is not a
// point of the list stays empty; an extent record (form 3) spans the table.
void Plot_Coord_Table(int first, int last, Single left, double digit_width);

}  // namespace brolvex
