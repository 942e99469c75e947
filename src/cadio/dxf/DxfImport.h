// The DXF import: a drawing brought into the open site, as the DXF background
// (DxfBackground.h) or as line data (the plan's CAD lines, arcs and points,
// the drawing's POINTs optionally registered as survey points). Coordinates
// are multiplied by DxfUnitFactor (1 metres, 0.001 millimetres) and either
// taken as they are or through the two-point fit of TwoPointFit[1]: its
// slots 0 to 3 two DXF points (X1, Y1, X2, Y2), slot 5 the scale, slots 16
// to 19 the same two points on the site.
//
// In the background, a segment that starts where the one before ended
// continues that polyline record; any other opens a new record. Circles and
// arcs become chords (about one per 3 m of arc, 12 for small ones, at most 50).
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// Set by the DXF load dialog before each import.
inline Byte DxfImportToBackground = 1;     // 1 background, 0 line data
inline Byte DxfPointsAsSurveyPoints = 0;   // line data: POINTs registered as site points
inline Integer DxfEntitySwitches[6] = {0, 1, 1, 0, 1, 1};   // entries 1 to 5
inline Integer DxfLineWidth = 1;

// The background's size limit, in vertices and points; what lies beyond is lost.
inline constexpr Long MaxDxfBackgroundVertices = 4000000;

// Cut: the file ends inside a section; what was whole before the cut is imported.
// Empty: the file is empty or holds no element the reader takes.
enum class Dxf_Import_Status { Done, Missing, Unreadable, Binary, Cut, Empty };

struct Dxf_Import_Result {
  Dxf_Import_Status status = Dxf_Import_Status::Done;
  bool capped = false;   // the file held more than the reader takes
  bool damaged = false;  // lines of the file are damaged (a NUL in them)
  Long lost = 0;         // elements the full CAD, point or background lists refused
  // INSERTs beyond the work of placing blocks a read may do: those left out
  // whole, those stopped part way and the elements these placed.
  Long inserts_left_out = 0;
  Long inserts_cut = 0;
  std::size_t inserts_cut_elements = 0;
  QString refused;       // Unreadable: the words why the file was not read
  QString path;          // the file read, named in the message (empty for bytes)
};

// Switches: entry 2 = 1 reads circles and arcs, entry 5 = 1 gives new
// background records the line width. Fit mode 1 fits, any other takes the
// file's coordinates (and sets the scale slot to 1).
Dxf_Import_Result Import_Dxf_File(const QString& path, Integer fit_mode, const Integer switches[6],
                                  Integer line_width);
// The same on a drawing's bytes.
Dxf_Import_Result Import_Dxf_Bytes(const QByteArray& bytes, Integer fit_mode, const Integer switches[6],
                                   Integer line_width);

inline const QString Dxf_Empty_Message = QStringLiteral("DXFファイルに読み込める図形がありません。");
// The message for what an import could not do, naming the file on a line of
// its own; empty when it did it all.
QString Dxf_Import_Message(const Dxf_Import_Result& r);

// The adders, with site coordinates after the unit factor; rotation is the
// fit's turn in radians (used with fit mode 1). Into the background they
// grow its lists in blocks, past their counts: Import_Dxf_Bytes puts the
// lists back to the counts once it has read the drawing.
void Add_Dxf_Segment(Integer fit_mode, Double x1, Double y1, Double x2, Double y2, Long colour, Double rotation);
void Add_Dxf_Arc(Double cy, Double cx, Double radius, Long colour, Double start, Double end, Integer fit_mode,
                 Double rotation);
void Add_Dxf_Cad_Arc(Double cy, Double cx, Double radius, Long colour, Double start, Double end, Integer fit_mode,
                     Double rotation);
void Add_Dxf_Point(Integer fit_mode, Double x, Double y, Double rotation);

// The fit's turn: the site pair's direction less the DXF pair's, in [0, 2*pi).
Double Dxf_Fit_Rotation();

}  // namespace brolvex
