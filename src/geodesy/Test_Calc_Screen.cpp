/*
 * Stands in for the calculation screen without drawing anything: each plan or grid service call is
 * turned into a Plan_Call and appended to one list through Record. Control and grid reads answer
 * from plain containers that a test fills beforehand, with a fixed default where nothing was set.
 * Some calls also change state, as the routine under test may read it back: a redraw clears the
 * not-XOR flag, a new window moves the shared view limits, and registering a point goes on to the
 * real point list. Since those limits and the current point live outside the object, a test has to
 * set them itself before each run.
 */
#include "geodesy/Test_Calc_Screen.h"

#include <algorithm>

#include "core/PointList.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Messages.h"

namespace brolvex {

void Test_Calc_Screen::Record(const QString& name, std::vector<Double> numbers, Long colour,
                              int width, int style, const QString& text) {
  // The drawing mode is copied at this moment, so a later Set_Draw_Mode leaves earlier entries as
  // they were.
  calls.push_back({name, std::move(numbers), colour, width, style, text, draw_mode});
}

std::vector<Plan_Call> Test_Calc_Screen::Calls_Named(const QString& name) const {
  std::vector<Plan_Call> out;
  for (const auto& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

QStringList Test_Calc_Screen::Call_Names() const {
  QStringList out;
  for (const auto& c : calls) out << c.name;
  return out;
}

QString Test_Calc_Screen::Text(Control c) const {
  const auto it = texts.find(c);
  return it == texts.end() ? QString() : it->second;
}

// Uses find because operator[] would add an entry and cannot be called in a const method; a
// control never set reads as 0.
int Test_Calc_Screen::Value(Control c) const {
  const auto it = values.find(c);
  return it == values.end() ? 0 : it->second;
}

// -1 stands for no selection; a test writes the list_index map directly to choose an entry.
int Test_Calc_Screen::List_Index(Control c) const {
  const auto it = list_index.find(c);
  return it == list_index.end() ? -1 : it->second;
}

void Test_Calc_Screen::Set_Grid_Rows(int rows) {
  // Rows that remain keep their texts, and added ones start blank: going from 5 rows to 2 and back
  // to 5 leaves rows 2 to 4 empty. A negative count gives no rows.
  cells.resize(rows < 0 ? 0 : rows, std::vector<QString>(grid_cols));
}

QString Test_Calc_Screen::Grid_Text(int row, int col) const {
  if (row < 0 || row >= Grid_Rows() || col < 0 || col >= grid_cols) return {};
  return cells[row][col];
}

void Test_Calc_Screen::Set_Grid_Text(int row, int col, const QString& text) {
  // A write outside the table is dropped and does not enlarge it, so rows must be added with
  // Set_Grid_Rows first.
  if (row < 0 || row >= Grid_Rows() || col < 0 || col >= grid_cols) return;
  cells[row][col] = text;
}

void Test_Calc_Screen::Bring_Grid_To_Front() { Record(QStringLiteral("Bring_Grid_To_Front"), {}); }

void Test_Calc_Screen::Init_Sansya_Grid(int flag) {
  Record(QStringLiteral("Init_Sansya_Grid"), {Double(flag)});
}

void Test_Calc_Screen::Draw_Plan(int overlay) {
  Record(QStringLiteral("Draw_Plan"), {Double(overlay)});
  xor_shown = 0;   // a full redraw removes every not-XOR figure
}

bool Test_Calc_Screen::Visible(Control c) const {
  const auto it = visible.find(c);
  return it != visible.end() && it->second;
}

void Test_Calc_Screen::Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) {
  Record(QStringLiteral("Set_View_Window"), {Double(keep), x1, y1, x2, y2});
  // The corners are kept in the order given, while the view limits below are sorted: x1 = 30 and
  // x2 = 10 give ViewXMin 10 and ViewXMax 30.
  requested_window = {x1, y1, x2, y2};
  ViewXMin = std::min(x1, x2);
  ViewXMax = std::max(x1, x2);
  ViewYMin = std::min(y1, y2);
  ViewYMax = std::max(y1, y2);
}

void Test_Calc_Screen::Draw_Cad_Line(Long index, Long colour, int style) {
  Record(QStringLiteral("Draw_Cad_Line"), {Double(index)}, colour, 0, style);
}

void Test_Calc_Screen::Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour,
                                         int width, int style) {
  Record(QStringLiteral("Draw_Line_Clipped"), {x1, y1, x2, y2}, colour, width, style);
}

void Test_Calc_Screen::Draw_Current_Point(Long colour) {
  // Position and name are copied from the current point now, so the entry still shows them after
  // the next result overwrites that point.
  Record(QStringLiteral("Draw_Current_Point"), {CurPointX, CurPointY}, colour, 0, 0, CurPointName);
}

void Test_Calc_Screen::Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) {
  Record(QStringLiteral("Draw_Point_Circle"), {x, y, radius_pixels}, colour);
}

void Test_Calc_Screen::Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0,
                                               Double x2, Double y2, Long colour, Double radius) {
  // The radius comes last in the values, after the three coordinate pairs, unlike in the parameter
  // list, where the colour precedes it.
  Record(QStringLiteral("Draw_Arc_Between_Points"), {x1, y1, x0, y0, x2, y2, radius}, colour);
}

void Test_Calc_Screen::Draw_Point_Label(Long index, Long colour) {
  // An index outside the point slots is still recorded, with an empty text, and never reaches
  // PointName.
  Record(QStringLiteral("Draw_Point_Label"), {Double(index)}, colour, 0, 0,
         index >= 0 && index < PointSlots ? PointName[index] : QString());
}

void Test_Calc_Screen::Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2,
                                             const QString& text, Double x, Double y) {
  Record(QStringLiteral("Place_Text_Along_Line"), {Double(kind), Double(index1), Double(index2), x, y},
         colour, 0, 0, text);
}

void Test_Calc_Screen::Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                                        Double angle) {
  Record(QStringLiteral("Place_Angle_Text"), {Double(vertex), Double(other), angle}, colour, 0, 0, text);
}

void Test_Calc_Screen::Draw_Plan_Texts(int mode, int index) {
  // The edit index at the time of drawing decides what is skipped.
  Record(QStringLiteral("Draw_Plan_Texts"), {Double(mode), Double(index), Double(edit_text_index)});
}

void Test_Calc_Screen::Draw_Point_Selection() { Record(QStringLiteral("Draw_Point_Selection"), {}); }

// Only records the request; the grid cells and sansya_done stay as they are.
void Test_Calc_Screen::Calc_Sansya_Table(int flag) {
  Record(QStringLiteral("Calc_Sansya_Table"), {Double(flag)});
}

void Test_Calc_Screen::Draw_Sansya_Division(int first_flag, int second_flag) {
  Record(QStringLiteral("Draw_Sansya_Division"), {Double(first_flag), Double(second_flag)});
}

void Test_Calc_Screen::Register_Current_Point(int display_code, Long& index) {
  // Recorded before the name is checked, so a refused attempt also appears in calls, while index
  // and registered stay unchanged.
  Record(QStringLiteral("Register_Current_Point"), {Double(display_code)}, 0, 0, 0, CurPointName);
  if (Trim_At_Nul(CurPointName).isEmpty()) {
    PlayBeep(2);
    Show_Message(QStringLiteral("点名を入力してください。"));
    return;
  }
  Long i = 0;
  Register_Point(KindIntersection, i);
  index = i;
  registered.push_back(i);
}

}  // namespace brolvex
