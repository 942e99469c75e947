// CAD construction: snapping a tapped position, lines parallel to a line,
// a line at a right angle (or straight on) from a line's end, extending or
// trimming a line to meet another, moving a line end, a square on its
// diagonal, a parallelogram on three corners and the 5 m sight mark of line
// editing with the instrument; and the insertion of a drawing part from the
// plot list with its moving preview.
//
// Only straight lines take part: an arc given to the parallel, right-angle
// or extend operations is refused.
#pragma once

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

// Snap_Cad_Position's answer while the candidate list is waiting for a click.
inline constexpr Long SnapPending = -1;

// Snaps (x, y) by the palette's option: the point index (point option), the
// end code (line end), 1 (free, or a middle found) or 0 (nothing). With
// several points in the pick radius the candidates are listed in List1 and
// SnapPending returned: the tap is then finished by Continue_Point_Snap when
// a candidate is clicked (a mode change or closing the list drops it).
Long Snap_Cad_Position(Double& x, Double& y);
// The list click of a waiting point snap (PickListTarget 6): runs the
// waiting tap again with the chosen point.
void Continue_Point_Snap(Long point_index);
// True while a point snap waits for its list.
bool Point_Snap_Waiting();

// The nearest end of any live straight line (ties keep the earlier end, no
// limit): its code, x, y becoming its position; 0 when there is none.
Integer Nearest_Cad_Line_End(Double& x, Double& y);
// The palette's line-end snap: as above with sound 1; no straight line sets x, y to 0.
Integer Snap_To_Line_End_Code(Double& x, Double& y);
// The middle of the line whose segment's foot is nearest; sound 1 either way.
bool Snap_To_Line_Middle(Double& x, Double& y);

// The distance of a parallel: the typed one (OptCad4), else that of the
// snapped tap from the line. False for 0 or no snap (or a waiting snap).
// The words of a refusal go to why (empty when already told, as by the point
// snap's pick, or when a candidate list waits).
bool Get_Parallel_Distance(Integer line, Double x, Double y, Double& distance, QString* why = nullptr);
// Why Snap_Cad_Position placed the tap nowhere (its answer 0 or SnapPending);
// empty when there is nothing more to say.
QString No_Snap_Words(Long snapped);
// A line parallel to `line` at the distance on the tap's side; its index or 0.
Integer Add_Offset_Cad_Line(Integer line, Double x, Double y, Double distance, Long colour, Byte style);
// The right-angle tool's line from the end of `line` nearer the anchor
// towards the second tap; its index or 0. CurPointX/Y become the new end.
Integer Add_Cad_Line_From_End(Integer line, Double ax, Double ay, Double sx, Double sy, Double length,
                              Long colour, Byte style);
// Moves the end of line A nearer the tap (use_tap) or the intersection onto
// the intersection with line B; false for parallels or a crossing outside the view.
bool Extend_Cad_Line_To_Line(bool use_tap, Integer a, Integer b, Double x, Double y);
// Moves the first (which 1) or second end of a line to (x, y).
void Move_Cad_Line_End(int which, Integer line, Double x, Double y);
// The square whose diagonal is the line A-B just drawn (its index `diagonal`).
void Make_Cad_Square(Integer a, Integer b, Integer diagonal);
// The parallelogram on the corners A, B, C (lines A-B and B-C drawn).
void Make_Cad_Parallelogram(Integer a, Integer b, Integer c);
// The 5 m sight mark centred on the tap's foot on the sight line from the
// station to CurPointX/Y.
void Add_TsCad_Line(Double x, Double y, Long colour, Byte style);

// ---- Drawing parts (the plot list, base point PlotX3/Y3, second reference PlotX4/Y4).
// Adds the part at PlotX1/Y1 turned towards PlotX2/Y2 to the CAD layer.
void Insert_Part();
// The part's preview at the mouse for tools 44 (following) and 45 (turning);
// nothing for other tools.
void Draw_Part_Preview(Plan_Picture& picture, Double mouse_x, Double mouse_y);

}  // namespace brolvex
