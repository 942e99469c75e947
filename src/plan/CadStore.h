// The CAD layer: the site's free drawing of straight lines and arcs over the
// plan, whose ends are site points or free CAD points. Stored with the site
// in Fcad.qvn (CAD points: kind, X, Y) and FreeLine.qvn (CAD lines: from, to,
// colour, style, kind, radius, angle 1, angle 2 and seven empty fields), text
// in code page 932, each record ended by a comma and CR LF.
//
// End codes: above 0 a point of the site point list, below 0 minus a CAD
// point, 0 nothing (only the second end of an arc). Arc angles are drawing
// angles (counter-clockwise from east), the arc running counter-clockwise
// from angle 1 to angle 2; both 0 is a full circle. Nothing is removed while
// a site is open: deleting sets the kind to 0, so indices stay valid.
#pragma once

#include <QByteArray>
#include <vector>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

inline constexpr int MaxCadItems = 31999;

// CAD points 1 to CadPointCount.
inline Integer CadPointCount = 0;
inline std::vector<Double> CadPointX(1), CadPointY(1);
inline std::vector<Byte> CadPointKind(1);   // 1 in use, 0 deleted

// CAD lines 1 to CadLineCount.
inline Integer CadLineCount = 0;
inline std::vector<Byte> CadLineKind(1);     // 0 deleted, 1 straight, 2 arc
inline std::vector<Integer> CadLineFrom(1);  // for an arc its centre
inline std::vector<Integer> CadLineTo(1);    // 0 for an arc
inline std::vector<Long> CadLineColor(1);
inline std::vector<Byte> CadLineStyle(1);
inline std::vector<Double> CadLineRadius(1), CadLineAngle1(1), CadLineAngle2(1);

// The palette's category: 1 line, 2 text, 3 enclosure, 4 symbol.
inline Byte CadCategory = 1;

// The seven palette colours by index (0 black ... 6 brown).
inline constexpr Long CadPalette[7] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00,
                                       0xFFFF00, 0xFF00FF, 0x404080};

// Appends a CAD point of kind 1; 0 when the table is full.
Integer Add_Cad_Point(Double x, Double y);
// Appends a line; 0 when refused: a straight line without both ends, an end
// naming no site point (1 to PointCount) or no CAD point, an arc without a
// valid centre, or a full table.
Integer Add_Cad_Line(Integer kind, Integer from, Integer to, Long colour, Byte style, Double radius,
                     Double angle1, Double angle2);
// True when the end code names a site point or an existing CAD point.
bool Is_Valid_Cad_End(Integer end);
// The position of an end code; false for a code naming nothing.
bool Cad_End_Position(Integer end, Double& x, Double& y);

// A live CAD point at (x, y) compared at 4 decimals, other than `excluded`;
// x, y become its exact position. 0 when none.
Integer Find_Cad_Point_At(Integer excluded, Double& x, Double& y);
// The first live straight line other than `excluded` with that end; 0 when none.
Integer Find_Line_Using_End(Integer end, Integer excluded);
// The hit test: mode 0 delete, 1 and 3 select (under 10 pixels), 2 select
// and snap x, y to the nearer end (no pixel limit).
Integer Find_Cad_Line_At(Byte mode, Double& x, Double& y);

// A palette colour as written, or in opaque ARGB form; anything else is black.
Long Normalize_Cad_Color(Long colour);

// The two files' bytes, and reading them back into the tables (the point
// table is emptied first; the line table is appended to, as a site opening
// has cleared it).
QByteArray Build_Fcad_Bytes();
QByteArray Build_FreeLine_Bytes();
void Parse_Fcad_Bytes(const QByteArray& bytes);
void Parse_FreeLine_Bytes(const QByteArray& bytes);

// Reads both files of the open site; a missing file leaves its table empty.
void Load_Cad_Lines();
// Writes both files of the open site; false when either could not be written
// (each written file is complete: the save is atomic).
bool Save_Cad_Lines();
// Empties both tables.
void Clear_Cad_Lines();

// Draws the straight segment between a line's two ends, clipped.
void Draw_Cad_Line(Plan_Canvas& c, Integer index, Long colour, int style);
// Draws every live line and arc of the layer (the redraw's CAD layer).
void Draw_Cad_Layer(Plan_Canvas& c);

}  // namespace brolvex
