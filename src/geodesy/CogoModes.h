// The coordinate-geometry work modes of the observation screen, one routine
// per mode. Each reads the screen's fields and the points resolved from them
// (StationIndex A, BacksightIndex B, TargetIndex C, Target2Index D), computes,
// draws its figure on the plan and leaves the result in the current result
// point (CurPointName, CurPointX, CurPointY, CurPointH, and CurPoint2X/Y for a
// second point).
//
// no_redraw 0: the plan is first redrawn without a mode figure; any other
// value draws on the plan as it stands (the plan's own redraw calls with 1).
// show_given 1 shows the distance between the given points A and B when the
// observation condition ShowGivenDistance is on.
//
// The routines that return bool give true when a result point was computed
// and named; a nameless result plays sound 17 and gives false, so the
// register command refuses it.
#pragma once

#include "core/Work_Mode_Constants.h"

#include "core/Types.h"
#include "core/Main_Screen.h"

namespace brolvex {

// Mode 66. Cut line of length txtVerti across the corner B between A and C;
// the cut point on B->A (named from txtTen) becomes the current point, the
// one on B->C (named from txtdh) the second point. True once both points are
// computed, named or not; CurPointName is left as it was. A nameless cut
// point sounds 17 when `announce_nameless`; the plan's redraw draws the cut
// again without it, so a zoom or a pan does not repeat the warning. False
// with the words of what is missing in why.
bool Calc_Corner_Cut(Main_Screen& form, int no_redraw, bool announce_nameless = true, QString* why = nullptr);
// The register command of mode 66: computes the cut (no redraw) and registers
// each cut point that has a name, the point on B->A under txtTen first, both
// without height; sound 6 after a registration. False, told in words, when
// the cut cannot be computed, and, nothing registered, when neither point is
// named (the calculation sounds 17 for each nameless point).
bool Register_Corner_Cut(Main_Screen& form);

// Mode 6, by the text of CobTSSet: "４点", "3点1方向角", "2点2方向角", "直線と円",
// "1点－円". Parallel lines give no point: false, and sound 2 on a calculation
// the user started (no_redraw 0).
bool Calc_Intersection(Main_Screen& form, int no_redraw, int show_given);
// What the intersections say when their two lines are parallel or the same.
inline const QString No_Intersection_Message = QStringLiteral("２本の線が平行か同じ線のため、交点がありません。");

// Mode 5, by the text of CobTSSet: "距離", "方向", "３Ｄ", otherwise "夾角".
bool Calc_Extension_Offset(Main_Screen& form, int no_redraw, int show_given);

// Mode 7: A-B shifted left by txtIH (when above 0) or right by txtFH; the
// shifted A named from txtKyori is the current point, the shifted B named
// from txtTen the second point. True when B' is named.
bool Calc_Parallel_Line(Main_Screen& form, int no_redraw, int show_given);
// Mode 8: the foot of the perpendicular from C onto A-B, the distances A-F
// (txtVerti) and C-F (txtKyori) and the side of C in Label4.
bool Calc_Perpendicular(Main_Screen& form, int no_redraw, int show_given);

// Modes 9 (two circles) and 10 (radial), by WorkMode.
bool Calc_Resection(Main_Screen& form, int no_redraw, int show_given);
// The station heights from the two sights, once both are known.
void Show_Resection_Heights();

// Mode 62: the measured distance between boundary points A and B against
// their coordinate distance; the verdict is the colour of txtTen. Always false.
bool Calc_Boundary_Check(Main_Screen& form, int no_redraw, int ignored);

// Mode 28: distance, direction and height difference A to B.
void Calc_Distance_Direction(Main_Screen& form, int no_redraw);
// Mode 29: distances A-B and B-C and the angle at B from A to C.
void Calc_ST_Angle_Distance(Main_Screen& form, int no_redraw);

// Mode 12: area of the picked polygon SelectedPoint(1..SelectedCount) in
// txtVerti (7 decimals), its centroid as the current result point; returns
// the area in square metres.
Double Calc_Zahyo_Menseki(Main_Screen& form, int no_redraw, int no_follow_up);
// Twice the signed area of x(1..n), y(1..n); with centroid_flag 1 also the
// centroid as the current point, in slot 0 (kind 98) and on the screen's plan
// (the observation screen's when none is given).
Double Calc_Polygon_Double_Area(int centroid_flag, int n, const std::vector<Double>& x,
                                const std::vector<Double>& y, Main_Screen* screen = nullptr);
// Always 0; sets the centroid as above when there is one.
Double Calc_Polygon_Centroid(int n, const std::vector<Double>& x, const std::vector<Double>& y,
                             Main_Screen* screen = nullptr);

// The names of the last picked points into txtKikai, txtSuihei, txtKyori and
// txtTen (keep 1 leaves txtKikai alone).
void Show_Picked_Point_Names(Main_Screen& form, int keep);
// "与件間距離" with the distance of points a and b, when show_flag is 1 and
// ShowGivenDistance is on.
void Show_Given_Distance(int show_flag, Long point_a, Long point_b);
// Brings the triangle-division table up for a lot of two points or more. 0.
Double Show_Area_Table_Grid(Main_Screen& form, int unused);
// Mode 37, plan tool 27: the guide line from the station at the horizontal
// angle txtCadSuihei turned from the backsight; the far point is left in
// CurPointX/Y. True when it was drawn.
bool Calc_Line_Edit_Angle(Main_Screen& form, int no_redraw);

}  // namespace brolvex
