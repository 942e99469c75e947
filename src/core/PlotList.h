// The plot list: the one in-memory drawing every paper output is built into
// (the drawing of the drawing dialog, the printed tables), read back by the
// printer and the CAD writers and filled by the CAD readers as their load
// buffer. Three lists of records numbered from 1 to their count, in paper
// millimetres: X the vertical axis growing upwards from the lower paper edge,
// Y the horizontal axis growing to the right.
//
// Builders fill the registers below and then add; LastPlotLine, LastPlotText
// and LastPlotMark name the record just written (0 when refused). An append
// is refused once a list holds PlotListCap records; a record with Deleted -1
// is a free slot every reader skips. Slots are freed through Free_Plot_Line,
// Free_Plot_Text and Free_Plot_Mark (a mode-0 add reuses only those), and a
// mark's place changes only through Add_Plot_Mark: the lists keep indexes of
// their free slots and of the marks' places beside the records.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

inline constexpr Integer PlotListCap = 32000;

// One straight segment (Shape 1), one arc (Shape 2: centre X1, Y1, radius
// Size, from the drawing angle X2 to Y2 counter-clockwise from +Y; equal
// angles a full circle) or a group's bounding box (Shape 3, never drawn).
struct PlotLineRec {
  Integer Deleted = 0;
  Long Color = 0;  // 0x00BBGGRR
  Integer LineType = 0;
  Integer Shape = 1;
  Integer Width = 1;
  Double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Integer StartMark = -1, EndMark = -1;
  Double Size = 0;
  Integer GroupNo = 0;
  Byte EndDecoration = 0;  // 1, 2, 3 arrowheads at the first, second, both ends; 4 dots at both
  Integer Kind = 0;
};

// One text; (X, Y) is where the printer starts it: the top of its first cell.
struct PlotTextRec {
  Integer Deleted = 0;
  Long Color = 0;
  Single Height = 0;  // mm
  Integer Angle = 0;  // tenths of a degree, counter-clockwise from +Y
  Double X = 0, Y = 0;
  QString FontName;   // at most 40 characters
  Integer GroupNo = 0;
  QString Text;       // at most 70 characters
  Integer Bold = 0, Italic = 0, Underline = 0;
  Integer Anchor = 0;
  Integer MarkLink = 0;
  Integer Kind = 0;
};

// One point mark centred at (X, Y).
struct PlotMarkRec {
  Integer Deleted = 0;
  Long Color = 0;
  Integer MarkType = 0;  // 0 no outline, 1 circle, 2/3 triangle up/down, 4 box, 8 circle
  Single Size = 0;
  Double X = 0, Y = 0;
  Single ExtentX = 0, ExtentY = 0;
  Integer PointIndex = 0;
  Integer GroupNo = 0;
  Integer Kind = 0;
};

// A stroke or arc of a figure read for the drawing (the north arrow), in
// the figure's millimetres: Shape 1 a stroke (X1, Y1)-(X2, Y2), Shape 2 an
// arc about (X1, Y1) of radius Size from the drawing angle X2 to Y2.
struct PlotFigureRec {
  Integer Shape = 1;
  Double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Double Size = 0;
  Integer Deleted = 0;
};

// The lists; element 0 is unused.
inline std::vector<PlotLineRec> PlotLine(1);
inline std::vector<PlotTextRec> PlotText(1);
inline std::vector<PlotMarkRec> PlotMark(1);
inline Integer PlotLineCount = 0, PlotTextCount = 0, PlotMarkCount = 0;
inline Integer LastPlotLine = 0, LastPlotText = 0, LastPlotMark = 0;
// Appends refused at the cap since the last Clear_Plot_List, so that a
// drawing can say once what it left out.
inline Long PlotRefusedCount = 0;
inline std::vector<PlotFigureRec> PlotFigure(1);
inline Integer PlotFigureCount = 0;

// ---- Registers ----------------------------------------------------------------
inline Double PlotX1 = 0, PlotY1 = 0, PlotX2 = 0, PlotY2 = 0;
inline Long PlotPenColor = 0;
inline Integer PlotLineType = 0, PlotLineWidth = 1;
inline Integer LineStartMark = -1, LineEndMark = -1;
inline Double PlotSize = 8.0;
inline Integer PlotGroupNo = 0;
inline Byte PlotElementKind = 0;
inline QString PlotTextValue;
inline Single PlotTextHeight = 2;
inline Integer PlotTextAngle = 0;
inline Integer PlotTextAnchorMode = 0, PlotTextAnchor = 0;
inline Integer PlotTextBold = 0, PlotTextItalic = 0, PlotTextUnderline = 0;
inline Single PlotTextLength = 0;
inline Integer TextMarkLink = 0;
inline Integer PlotMarkType = 1;
inline Double PlotMarkSize = 1;
inline Integer MarkPointIndex = 0;
// Height of line, elevation and memo labels in drawings (mm).
inline Single PlotLabelHeight = 2;
// The drawing's font face; the builders hand it to the surface a text add
// takes its font from.
inline const QString DefaultPlotFont = QStringLiteral("ＭＳ 明朝");
inline QString PlotFontName = DefaultPlotFont;
// The family a face name is drawn and printed in: the Mincho face (or none)
// in the fixed-pitch IPA Mincho, any other face as named.
inline QString Font_Face_Family(const QString& face) {
  if (face == DefaultPlotFont || face.isEmpty()) return QStringLiteral("IPAMincho");
  return face;
}

// The route name for prints and drawings (set with the route data).
inline QString RosenName;

// ---- Preview pictures ------------------------------------------------------------
// The scale a preview picture of a drawing has after a fit (Fit_Preview_Window
// of the plot subsystem): left and top edge, width and height (the height
// negative: up is positive), all in drawing units; `pixels` while the picture
// keeps its pixel units.
struct Preview_Scale {
  bool pixels = true;
  Double left = 0, top = 0, width = 0, height = 0;
};
// The drawing length of 10 twips after the last fit.
inline Double PreviewTolerance = 0;

// ---- Paper --------------------------------------------------------------------
// PaperIndex = paper * 2 + orientation - 1 (A4, A3, A2, A1, A0, B5, B4, then
// the user papers; 1 portrait, 2 landscape). Sizes in mm.
inline Integer PaperIndex = 0;
inline Single PaperHeight = 297, PaperWidth = 210;
// Shift of every printed element (mm; -5 for the reports).
inline Single PrintOffsetX = 0, PrintOffsetY = 0;

// The drawing switch "標高": 1 adds the height column to a drawing's coordinate table.
inline Byte ZuDrawHeight = 0;
// The page count and first page number of the table report being printed.
inline Integer ReportPageCount = 0, ReportFirstPage = 1;

// ---- Operations ---------------------------------------------------------------
// The registers a builder of a printed page or a drawing starts from, so
// that nothing the drawing before it left (a turned red free text, another
// anchor, a dashed layer, bold type) reaches its lines and texts. The
// defaults are the registers' values at the program's start; a builder
// names the ones its page starts from differently. The group number and the
// category are the caller's (a table inside a drawing carries the drawing's).
struct Plot_Register_Start {
  Long pen_color = 0;
  Integer line_type = 0, line_width = 1;
  Integer start_mark = -1, end_mark = -1;
  Double arc_size = 8.0;
  Single text_height = 2;
  Integer text_angle = 0, anchor_mode = 0, anchor = 0;
  Integer bold = 0, italic = 0, underline = 0;
  Single label_height = 2;
  Integer mark_type = 1;
  Double mark_size = 1;
};
// Sets every register of the start, and no text or mark linked to a point.
void Start_Plot_Registers(const Plot_Register_Start& start);


// Mode 0 reuses the first free slot or appends, 3 always appends, any other
// rewrites the record LastPlotLine names (mode 2 only its geometry, end
// marks and category). A straight line with identical ends is not stored.
void Add_Plot_Line(Integer mode, Integer shape, Byte decoration);
// The text PlotTextValue at the point (X, Y) (horizontal first); its font
// is the surface's. Modes as for lines; the record index in LastPlotText.
void Add_Plot_Text(Integer mode, const QString& surface_font, Single y, Single x);
void Add_Plot_Mark(Integer mode, Double x, Double y);
// Where the printer starts text `index` for the anchor code.
void Place_Plot_Text(Single y, Single x, Integer index, Integer anchor);
void Clear_Plot_List();
// Marks record `index` (1 to the count) as a free slot.
void Free_Plot_Line(Integer index);
void Free_Plot_Text(Integer index);
void Free_Plot_Mark(Integer index);
void Add_Plot_Box(Single x1, Single y1, Single x2, Single y2);
void Add_Plot_Column_Lines(Single x_top, const std::vector<Single>& column_y, Single x_bottom, Integer first,
                           Integer last);
void Add_Plot_Row_Lines(Single x0, Single y_left, Single y_right, Integer first, Integer last, Single pitch);
// The page number "- n -" near the lower edge (and the route name in mode 8).
void Add_Report_Header(Integer page, Single y, Single x);
// On entry pos1 is the point's Y and pos2 its X; the nearest mark closer
// than limit goes to LastPlotMark (0 none) and its X, Y to pos1, pos2.
void Find_Nearest_Plot_Mark(Double& pos1, Double& pos2, Double limit, Integer first);
void Next_Plot_Group();

// A segment (x1, y1)-(x2, y2) added in mode 0 with the current registers;
// LastPlotLine tells whether it was stored.
void Add_Plot_Segment(Double x1, Double y1, Double x2, Double y2);
// A text whose lower-left corner is (x, y), added in mode 0 in PlotFontName.
void Add_Plot_Text_At(const QString& text, Double x, Double y);
// A whole record as a file reader made it, appended as in mode 3.
void Append_Plot_Line(const PlotLineRec& r);
void Append_Plot_Text(const PlotTextRec& r);
void Append_Plot_Mark(const PlotMarkRec& r);

// Sets PaperHeight and PaperWidth for the paper index (14 and above: the
// user papers of Youshi.txt; sizes left as they were when there is none).
void Set_Paper_Size(Integer index);

// For the writers of the drawing (DXF, Jw_cad): true when every live mark,
// line end or arc centre and text of the plot list lies within the
// coordinate limit (Coordinate_Limit); else false, those beyond it named in
// a message (a mark by its point, a line by its number, a text by its text).
bool Plot_Within_Limit_Or_Told();

}  // namespace brolvex
