// The DXF background of the open site: polylines and points of a CAD drawing
// laid under the plan, in site coordinates (X north, Y east, metres). Each
// list holds its used entries 1..count and two more, entry 0 and entry
// count+1, that carry no meaning; every change of a count resizes the list
// to exactly 0..count+1, keeping what stays and filling new entries with zeros.
//
// Stored in the site folder as three little-endian files without header:
//   dxf_kanri.qvn  Long N, then entries 0..N+1 of 17 bytes: Color (Long),
//                  Style (Integer), Width (Integer), FirstVertex (Long),
//                  LastVertex (Long), Hidden (Byte)
//   dxf_dat.qvn    Long M, then entries 0..M+1 of two Doubles, X then Y
//   dxf_datP.qvn   Long P, then entries 0..P+1 the same way
// A file whose list is empty is not written (and an old one is removed).
#pragma once

#include <QByteArray>
#include <vector>

#include "core/Types.h"

namespace brolvex {

class Site_Digest;

class Plan_Picture;

struct DxfLineRec {
  Long Color = 0;          // 0x00BBGGRR
  Integer Style = 0;       // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid
  Integer Width = 1;       // pixels
  Long FirstVertex = 0, LastVertex = 0;   // the run of DxfVertices
  Byte Hidden = 0;         // not 0: not drawn
};

struct DxfXYRec {
  Double X = 0, Y = 0;
};

inline std::vector<DxfLineRec> DxfLines(2);
inline std::vector<DxfXYRec> DxfVertices(2), DxfPoints(2);
inline Long DxfLineCount = 0, DxfVertexCount = 0, DxfPointCount = 0;

// Notes a change of the lists made in place (a record's field written):
// the routines here that change them note it themselves.
void Dxf_Background_Changed();
// The three counts set (each list resized to 0..count+1).
void Set_Dxf_Counts(Long lines, Long vertices, Long points);
// Every count 0 and every list 0..1.
void Clear_Dxf_Background();

// The bytes of the three files for the lists as they are.
QByteArray Build_Dxf_Kanri_Bytes();
QByteArray Build_Dxf_Vertex_Bytes(const std::vector<DxfXYRec>& list, Long count);

// The lists from the three files' bytes (an absent file: nothing). False,
// with the background empty, when a count is negative, a file is shorter
// than its count asks, or a polyline names vertices the vertex file lacks.
bool Parse_Dxf_Background(const QByteArray* kanri, const QByteArray* vertices, const QByteArray* points);

// The site's files: the save reports a failure (false; each file written is
// whole, an old one kept when its write failed); the load says "DXF背景の
// ファイルが壊れているため、読み込みませんでした。" for files it refuses.
bool Save_Dxf_Background();
// Feeds what Save_Dxf_Background writes into a digest (core/Genba.h).
void Digest_Dxf_Background(Site_Digest& d);
void Load_Dxf_Background();

// The box of every vertex 1..DxfVertexCount and every point, from the
// background's index (built after a change of the lists when first asked
// for, and at the load); false when there is none.
bool Dxf_Background_Extent(Double& min_x, Double& min_y, Double& max_x, Double& max_y);
// The bytes the index takes beside the lists.
std::size_t Dxf_Background_Index_Bytes();

// Draws the background on a plan picture (PicMain, or the set-observation
// form's plan, which shares its view), behind what the redraw draws after
// it, from the picture's own drawing of it (plan/PlanLineLayer.h): the
// shown polylines grouped by pen, in their own colours when
// DxfOriginalColors is 1, else in DxfBackColor; each point as a small
// circle over them. Nothing while ShowDxfBackground is 0.
void Draw_Dxf_Background(Plan_Picture& picture);

// Puts the background into the plot list for the drawing on paper: every
// segment of a polyline with both ends inside the paper range, in the
// polyline's colour (15 for none) and line style, and every point inside as
// a black 1 mm point mark without a name.
void Plot_Dxf_Background();

}  // namespace brolvex
