// Triangle division (三斜) of a parcel: the automatic division of the picked
// parcel into triangles, its drawing on the plan with numbered triangles, and
// the triangle area table of Grid1 (plan and slope sides, Heron areas, the
// triangle each one is attached to, the totals) for the automatic division
// and for the terrain model's triangles over the parcel.
//
// The division keeps the order of its steps, as the numbers and letters it
// prints depend on it: candidate diagonals (midpoint inside) tried from the
// shortest, taken unless they cross a side or an earlier diagonal; sweeps
// that choose the diagonal of each pair of triangles anew away from the
// flattest triangle; triangles numbered by their vertices' positions along
// the parcel; each delivered with the vertex opposite its longest side first.
#pragma once

#include <QString>
#include <vector>

#include "core/Main_Screen.h"
#include "core/Types.h"

namespace brolvex {

// A triangle of site point indices.
struct Sansya_Triangle {
  Long first = 0, second = 0, third = 0;
  bool operator==(const Sansya_Triangle&) const = default;
};
// An edge between two site points.
struct Sansya_Edge {
  Long start = 0, end = 0;
};

// ---- The division (the triangle state of Area_State.h).
// Request 1 divides SelectedPoint(1..SelectedCount); any other request, and a
// parcel of fewer than 3 points, only sets SansyaOutlineCount to 0.
void Divide_Parcel_Sansya(int request);
// Stage 1 on the parcel P(1..n) (slot 0 unused): the triangles read off the
// sides and the accepted diagonals; also the outline of the triangle state.
std::vector<Sansya_Triangle> Triangulate_Parcel(const std::vector<Long>& parcel);
// Whether the midpoint of p-q lies outside the polygon of the sides (on the
// boundary counts as outside).
bool Is_Midpoint_Outside(const std::vector<Sansya_Edge>& sides, Long p, Long q);
// Whether the segment p-q crosses an edge other than at a shared end point
// (ends compared by their coordinates to 3 decimals).
bool Crosses_Any_Edge(const std::vector<Sansya_Edge>& edges, Long p, Long q);
// The triangles closed by the edges (1..count, slot 0 unused), each found
// from its lowest-numbered edge.
std::vector<Sansya_Triangle> Build_Triangles_From_Edges(const std::vector<Sansya_Edge>& edges);
// One improvement sweep over triangles 1..m; true when some triangle changed.
bool Improve_Sansya_Sweep(std::vector<Sansya_Triangle>& triangles);
// How many triangles Is_Not_Triangle rejects (sides rounded to 3 decimals).
int Count_Bad_Triangles(const std::vector<Sansya_Triangle>& triangles);
// -1 when the three lengths make no proper triangle, 0 otherwise; `longest`
// gets the greatest.
int Is_Not_Triangle(Double a, Double b, Double c, Double& longest);
// The vertex opposite the longest side of p, q, r; the other two, in their
// given order, into second and third.
Long Order_By_Longest_Side(Long p, Long q, Long r, Long& second, Long& third);
// Renumbers the triangles along the parcel P(1..n).
void Number_Sansya_Triangles(const std::vector<Long>& parcel, std::vector<Sansya_Triangle>& triangles);

// ---- The drawing.
void Draw_Sansya_Division(Main_Screen& form);
// -1 when p and q are the ends of one side of the outline, in either order.
int Is_Parcel_Side(Long p, Long q);
void Calc_Triangle_Centroid(Long p, Long q, Long r, Double& x, Double& y);
// The number over the world point, circled (7, 8 and 12 pixels for one to
// three digits at 10 points).
void Draw_Triangle_Number(Main_Screen& form, Double x, Double y, const QString& text);
// The centre of the inscribed circle; the vertex mean for three coincident points.
void Calc_Triangle_Incentre(Long p, Long q, Long r, Double& x, Double& y);

// ---- The tables.
// The automatic table: the division made when SansyaDone is 0, then tabled;
// every call labels the slope total at the outline (unless the last table
// stopped at a missing height) and draws the division. The label and the
// numbers are in Mincho, which the plan keeps; its font size is the one
// before the call again when the call ends.
void Calc_Sansya_Table(Main_Screen& form);
// The table of the terrain model's undeleted triangles over the parcel,
// ordered by the distance of their incentres from the first picked point;
// a complete table redraws the plan in Mincho. The font size as in
// Calc_Sansya_Table.
void Calc_Tin_Sansya_Table(Main_Screen& form, const std::vector<Sansya_Triangle>& tin);
// Whether triangles `first` and `second` of the triangle state share a side:
// the second's side (1 a: A-B, 2 b: B-C, 3 c: C-A), the first's into first_side; 0 none.
int Find_Shared_Side(Long first, Long second, int& first_side);
// Sorts keys 1..count ascending (bubble sort, equal keys keep their order),
// moving the positions along.
void Sort_Keys_With_Index(int count, std::vector<Long>& positions, std::vector<Double>& keys);
// True while the last automatic table stopped at a vertex without a height.
bool Sansya_Table_Incomplete();

}  // namespace brolvex
