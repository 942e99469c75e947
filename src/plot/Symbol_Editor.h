// The symbol editor's figures: a point symbol (placement kind 4) of lines
// (type 5), circles (3) and arcs (4) around the origin, in symbol units;
// element 1 is the header. Across (x) upwards, along (y) to the right.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "plot/SymbolLines.h"

namespace brolvex {

using Editor_Figures = std::vector<LineSymbolElementRec>;  // element 0 unused

// A grid position: the nearest multiple of 0.125 (halves to even).
Double Snap_Editor_Point(Double v);
// The size as the editor shows it: an even whole number (0 becomes 6).
Double Editor_Size(Double typed);
// Appends a figure; the first one brings the header (type 1, kind 4).
void Add_Editor_Figure(Editor_Figures& f, const LineSymbolElementRec& e);
// The arc through P1, P2, P3 (x across, y along): centre, radius and the
// counter-clockwise start and end drawing angles (radians) from P1's side
// to P3's through P2. False when the points lie on one line.
bool Calc_Arc_Through_Points(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3, Double& cx,
                               Double& cy, Double& r, Double& start, Double& end);
// The figure nearest to the position (lines by their foot, circles and arcs
// by their outline), 0 when none lies within 1 unit.
int Find_Editor_Figure(const Editor_Figures& f, Double x, Double y);
// The chords of an arc in the editor: 10 pi |r| rounded, at most 30.
int Editor_Arc_Chords(Double r);
// The file's lines for the figures and the size text; figures deleted (type
// 0) are written as type-0 lines.
QStringList Editor_Symbol_File_Lines(const Editor_Figures& f, const QString& size_text);
// The figures of a .pat file's lines; false with the message when refused
// (what was read before a short line is kept). A line pattern of kind 2 or
// 5 gives no figures.
bool Read_Editor_Lines(const QStringList& lines, Editor_Figures& f, QString& message);

}  // namespace brolvex
