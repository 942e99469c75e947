// The plot list: the lines and texts of one printed page, in millimetres on
// the paper (X upward from the bottom edge, Y rightward from the left edge; a
// text placed by the lower-left corner of its box). The table reports build
// it page by page and Print_Plot_List (Plot_Print_gui) renders it; the
// drawing output grows its elements and registers from here.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Plot_Line_Rec {
  Integer form = 1;          // 1 segment, 2 arc, 3 extent record (not drawn)
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Integer width = 1;
  Long colour = 0;
  Integer group = 0;
};

struct Plot_Text_Rec {
  QString text;
  Double x = 0, y = 0;       // lower-left corner
  Single height = 2;         // mm
  Integer group = 0;
};

inline constexpr int MaxPlotElements = 31999;
inline std::vector<Plot_Line_Rec> PlotLine;
inline std::vector<Plot_Text_Rec> PlotText;

// Paper and print offsets (mm).
inline Single PaperHeight = 297, PaperWidth = 210;
inline Integer PaperIndex = 0;
inline Single PrintOffsetX = 0, PrintOffsetY = 0;
// Registers read when an element is added.
inline Integer PlotLineWidth = 1;
inline Long PlotPenColor = 0;
inline Single PlotTextHeight = 2;
inline Integer PlotGroupNo = 0;

// The drawing switch "標高": 1 adds the height column to a drawing's coordinate table.
inline Byte ZuDrawHeight = 0;

// The page count and first page number of the table report being printed.
inline Integer ReportPageCount = 0, ReportFirstPage = 1;

void Clear_Plot_List();
// Index 0 (A4 portrait): 297 by 210 mm; 1 (A4 landscape): 210 by 297.
void Set_Paper_Size(Integer index);
// A straight line (zero length is not added) or an extent record (form 3).
void Add_Plot_Line(Double x1, Double y1, Double x2, Double y2, Integer form = 1);
void Add_Plot_Box(Double x1, Double y1, Double x2, Double y2);
// Lines at X = x0 - k * pitch from y_left to y_right for k = first .. last.
void Add_Plot_Row_Lines(Double x0, Double y_left, Double y_right, int first, int last, Double pitch);
// A text (nothing when it is empty after trimming) at its lower-left corner.
void Add_Plot_Text(const QString& text, Double x, Double y);
// The page-number footer "- n -", 3 mm high, centred, its lower edge at X = 18.
void Add_Report_Header(Integer page);

}  // namespace brolvex
