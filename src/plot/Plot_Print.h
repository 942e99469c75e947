// What printing the plot list needs besides the printer: the sheet for the
// paper, pen widths by resolution, the dash patterns of the line types, the
// chords of large arcs and the advance of characters set one by one.
// Millimetres on paper unless said otherwise.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Types.h"

class QPainter;
class QPrinter;

namespace brolvex {

// The printer's paper code for a paper index: 9 A4, 8 A3, 13 B5, 12 B4,
// 256 (a sheet of its own size) for A2, A1, A0 and the user papers.
int Printer_Paper_Code(Integer paper_index);
// A sheet of its own size in twips, 56.7 a millimetre, halves to even: the
// longer side as its height, the shorter as its width.
void Printer_Sheet_Twips(Single paper_height, Single paper_width, Long& height, Long& width);
// Vertical dots per inch / 96 * 0.4, at least 1.
Single Line_Width_Factor(int dpi);
// A line of width class w in device pixels (halves to even).
int Pen_Width_Pixels(Integer width, int dpi);

// The dashes of a straight segment of line type 1 to 4 (pattern unit u):
// start and end distances from the first end, stretched so that whole
// repeats fill the segment. A segment too short for one repeat, and any
// other line type, is one solid piece.
std::vector<std::pair<Double, Double>> Styled_Line_Dashes(Integer type, Double u, Double length);

// The chords of an arc drawn as chords: one per 5 mm of its length,
// rounded (halves to even), at least 1. Equal start and end angles are a
// full circle.
int Print_Arc_Chord_Count(Double radius, Double start, Double end);
// The sweep of an arc from start to end counter-clockwise; equal angles 2 pi.
Double Arc_Sweep(Double start, Double end);

// The strokes of the point marks of plot list entry `mark`, each handed to
// `line` as two paper points in the order they are drawn.
using Mark_Line = std::function<void(Double x1, Double y1, Double x2, Double y2)>;
// Mark types 2 (apex up) and 3 (apex down): an equilateral triangle of side
// Size about the centre; apex to the left base corner, apex to the right,
// then the base.
void Draw_Triangle_Mark(Integer mark, const Mark_Line& line);
// Mark type 5: the horizontal stroke of length Size through the centre, then
// the vertical one.
void Draw_Plus_Mark(Integer mark, const Mark_Line& line);
// Mark type 6: the mark's diameters at 45 and then at 135 degrees.
void Draw_Cross_Mark(Integer mark, const Mark_Line& line);

// The plot list on the printer's current page. The painter is active on
// the printer; the sheet was set with Set_Printer_Sheet_For_Plot. Neither
// starts nor ends a page. False when the painter is not printing.
bool Print_Plot_List(QPainter& painter, QPrinter& printer);
// The sheet for PaperIndex, PaperHeight and PaperWidth (set before the
// painter begins, and again before each new page).
void Set_Printer_Sheet_For_Plot(QPrinter& printer);
// A printer opened on that sheet.
std::unique_ptr<QPrinter> Open_Plot_Printer();
// The width in mm of a digit of a 3 mm text; 1.427 when it measures more than 1.6.
Single Measure_Digit_Width();

}  // namespace brolvex
