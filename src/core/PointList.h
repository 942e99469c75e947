// The site point list: registering, appending and overwriting points, the
// look-ups by name, the greatest name, the nearest point to a tap on the plan
// and the kind filter of the exports. The arrays themselves are in State.h.
//
// Names are compared after Trim_At_Nul on both sides, exactly (letter case
// counts). Look-ups go through a name index kept beside the arrays, so a
// registration costs the same with 30 points as with 29,999. Every routine
// here keeps the index in step; code elsewhere that writes PointName directly,
// or sets PointCount other than through these routines, calls
// Point_Name_Changed or Rebuild_Point_Name_Index afterwards. Kinds may be
// written directly (deletion is kind 99): the look-ups read them as they are.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/Plan_View.h"
#include "core/State.h"

namespace brolvex {

// ---- State of registrations besides the arrays.
inline QString CurrentMemo;     // memo kept for the next registered point
inline Byte OverwriteAll = 0;   // 1 while a batch registration overwrites every existing name unasked

// ---- The visible plan window (names of PlanView's members, core/Plan_View.h)
// and the pick results of Find_Nearest_Point.
inline Double& ViewXMin = PlanView.ViewXMin;
inline Double& ViewXMax = PlanView.ViewXMax;
inline Double& ViewYMin = PlanView.ViewYMin;
inline Double& ViewYMax = PlanView.ViewYMax;
inline Double& ViewScale = PlanView.ViewScale;   // metres per pixel
inline Byte PickCount = 0;
inline Integer PickPoint[11] = {};   // entries 1 to PickCount

// Registers the current result point under CurPointName with the duplicate
// check; index gets the point's index, or 0 when nothing was stored.
void Register_Point(Integer kind, Long& index);
// Whether the point of that name, which the list holds, may be replaced:
// yes at once when the user chose to overwrite all, else the question
// "同一点名があります。…上書きしますか｡" is asked.
bool Ask_Overwrite_Point(const QString& name);
// Appends a point; false when the list is full (PointCount + 1 >= MaxPoints).
bool Append_Point(Integer kind, const QString& name, Double x, Double y, Double h,
                  Double stake_height, Double chainage);
// Replaces the point at index (1 to PointCount), keeping its kind.
void Overwrite_Point(Long index, const QString& name, Double x, Double y, Double h,
                     Double stake_height, Double chainage);
// Records CurrentMemo as the memo of a point just stored, in the modes that take memos.
void Store_Point_Memo(Long index);
// "読み込み可能点数；30000点を超えました。"
void Show_Max_Points_Msg();

// The first live point of that name, leaving out one index (0: none); 0 when none.
Long Find_Point_By_Name(const QString& name, Long leave_out);
// The first point of that name among 1 to n, deleted ones included; a deleted
// point found is revived with kind 0.
Long Find_Point_By_Name_Upto(const QString& name, Long n);
// CurPointName = the greatest live name in character-code order.
void Find_Greatest_Point_Name();
// The live point nearest to (x, y) within PickRadius pixels of the visible
// window; fills PickCount and PickPoint. 0 when none is near: a tool that
// needs a point refuses the tap in words (Tell); one that then takes the tap
// itself (a snap that may miss) says nothing (Quiet).
enum class Pick_Miss { Tell, Quiet };
Long Find_Nearest_Point(Double x, Double y, Pick_Miss miss = Pick_Miss::Tell);
// 1 when the point's kind is chosen in the export filter (entries 1 to 6), else 0.
int Is_Point_Kind_Selected(Long index, std::span<const Integer> filter);

// Empties the point list: every array, slot 0 included, memos, stake heights
// and chainages too, so nothing of one site reaches a point of the next.
void Clear_Point_List();

// Every outline of points, however it comes (picked on the screen, a lot
// file, a SIMA lot), keeps no immediate repeat: a point twice in a row is an
// edge of no length, a triangle of no area in the area's table. True when
// `next` would repeat the outline's last point.
bool Repeats_Last_Point(std::span<const Long> outline, Long next);
// The same for a pick, which a closed outline (closure 1) also joins to its
// first point: true when `next` is the last point, or closed, the first.
bool Repeats_A_Neighbour(std::span<const Long> outline, Long next, Byte closure);
// Drops the immediate repeats of the outline (and, closed (closure 1), a
// last point that is its first again, as the closing edge adds it); gives
// its new length.
std::size_t Drop_Immediate_Repeats(std::span<Long> outline, Byte closure);
// The same for the selection, SelectedPoint[1..SelectedCount], however it
// was filled (picks, a lot file, a SIMA lot): true when points were dropped.
bool Drop_Selected_Repeats(Byte closure);
// The words for an outline picked or kept on the screen that gave a point
// twice in a row.
QString Repeated_Boundary_Points_Text();

// The words that name the points beyond the limit (up to ten names, then
// the count), for a writer that refuses them before its caller tells that
// the file was not written.
QString Points_Beyond_Limit_Text(const QStringList& names);
// The one check of every writer of coordinates: each thing it is about to
// write (a point, a CAD point, a vertex, a mark of the drawing) is checked,
// and the names of those beyond MaxCoordinate are told together.
class Coordinate_Limit {
 public:
  // Notes `name` as beyond the limit when one of `values` is (not finite, or
  // farther than MaxCoordinate from the origin).
  void Check(const QString& name, std::initializer_list<Double> values);
  // The same for the points of the list (X, Y, height) at `points` (indices
  // outside the list are passed over).
  void Check_Points(std::span<const Long> points);
  // True when nothing was beyond; else false, the names told in one message.
  bool Passed_Or_Told() const;

 private:
  QStringList far_;
};
// For the writers of coordinate files: true when every point of `points`
// (indices outside the list are passed over) lies within the limit; else
// false, the points beyond it named in a message.
bool Points_Within_Limit_Or_Told(std::span<const Long> points);
// The live points the export filter chooses (Is_Point_Kind_Selected), in order.
std::vector<Long> Points_Chosen_By_Kind(std::span<const Integer> filter);

// Keeps the name index in step after PointName(index) was written directly.
void Point_Name_Changed(Long index);
// Builds the name index again from the arrays, at its next use.
void Rebuild_Point_Name_Index();

}  // namespace brolvex
