/*
 * Stands in for the observation screen in tests: nothing is drawn, and what a routine does to the
 * screen is left behind as data to compare. Plan and screen calls pass through Record into calls,
 * host and peer-link routines leave text in routine_calls, and instrument readings have lists of
 * their own, so the order between these lists is not kept. The nested grid, plan, measurement and
 * peer objects hold no state themselves and reach the screen through s. A few calls act on program
 * state as well: points are looked up and registered, and the view limits move.
 */
#include "support/Recording_Screen.h"

#include <algorithm>

#include "core/PointList.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Messages.h"

namespace brolvex {

// The routines installed here capture this, so the code under test has to run while the screen
// lives.
Recording_Screen::Recording_Screen() {
  // As on the screen at load: the guidance picture, the keypads and the
  // BL/XY panel are hidden until a mode shows them.
  for (const char16_t* name : {u"picGtr", u"GridKeyNum", u"GridKeyStr", u"Frame11"}) C(name).visible = false;
  Service_Table& up = Services();
  up.Init_Sansya_Grid.Install([this](int flag) { Record(QStringLiteral("Init_Sansya_Grid"), {Double(flag)}); });
  up.Calc_Sansya_Table.Install([this](int flag) { Record(QStringLiteral("Calc_Sansya_Table"), {Double(flag)}); });
  up.Draw_Sansya_Division.Install([this](int first, int second) {
    Record(QStringLiteral("Draw_Sansya_Division"), {Double(first), Double(second)});
  });
  // Kept as a flag only, so it leaves no entry in calls, unlike the three routines above.
  up.Set_Sansya_Done.Install([this](Byte done) { sansya_done = done; });
  // Both flags are read when the service is called, so a test may change them after the screen is
  // made.
  up.Tin_Hidden.Install([this] { return tin_hidden; });
  up.Tin_Shown.Install([this] { return tin_shown; });
}

// Takes out each of the six routines the constructor installed; one left behind would use a
// destroyed screen at its next call. A service added to the constructor needs its line here too.
Recording_Screen::~Recording_Screen() {
  Service_Table& up = Services();
  up.Init_Sansya_Grid.Uninstall();
  up.Calc_Sansya_Table.Uninstall();
  up.Draw_Sansya_Division.Uninstall();
  up.Set_Sansya_Done.Uninstall();
  up.Tin_Hidden.Uninstall();
  up.Tin_Shown.Uninstall();
}

// The drawing mode is copied at the moment of the call, so a later Set_Draw_Mode does not alter
// entries already made.
void Recording_Screen::Record(const QString& name, std::vector<Double> numbers, Long colour, int width,
                              int style, const QString& text) {
  calls.push_back({name, std::move(numbers), colour, width, style, text, draw_mode});
}

std::vector<Plan_Call> Recording_Screen::Calls_Named(const QString& name) const {
  std::vector<Plan_Call> out;
  for (const auto& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

QStringList Recording_Screen::Call_Names() const {
  QStringList out;
  for (const auto& c : calls) out << c.name;
  return out;
}

// ---- Screen routines.

void Recording_Screen::Process_Field_Enter(int field_code) {
  Record(QStringLiteral("Process_Field_Enter"), {Double(field_code)});
}
void Recording_Screen::Layout_Mode_Screen(int flag) {
  Record(QStringLiteral("Layout_Mode_Screen"), {Double(flag)});
}
void Recording_Screen::Focus_Next_Field(int field_code) {
  Record(QStringLiteral("Focus_Next_Field"), {Double(field_code)});
}
void Recording_Screen::Show_Keypad(int field_code, int keypad_flag) {
  Record(QStringLiteral("Show_Keypad"), {Double(field_code), Double(keypad_flag)});
}
void Recording_Screen::Disp_Last_Name(int target_code) {
  Record(QStringLiteral("Disp_Last_Name"), {Double(target_code)});
}
void Recording_Screen::Focus_Observation_Field() { Record(QStringLiteral("Focus_Observation_Field"), {}); }
// Leaves no entry in calls; its effect shows only in the index and the field. A code outside 1 to
// 4 changes nothing.
void Recording_Screen::Resolve_Point_Fields(int code) {
  // The two tables run in parallel and must keep the same order: code 3 takes element 2 of both,
  // so the name in txtSuihei sets TargetIndex.
  static const char16_t* const fields[] = {u"txtKikai", u"txtBs", u"txtSuihei", u"txtVerti"};
  Long* const indices[] = {&StationIndex, &BacksightIndex, &TargetIndex, &Target2Index};
  if (code < 1 || code > 4) return;
  Plain_Control& field = C(QStringView(fields[code - 1]));
  *indices[code - 1] = Find_Point_By_Name(field.text, 0);
  // Index 0 means no such point. It has already replaced the earlier index, so a failed lookup
  // also loses the point chosen before.
  if (*indices[code - 1] == 0) field.text.clear();
}
void Recording_Screen::Combo_Set(Integer mode) { Record(QStringLiteral("Combo_Set"), {Double(mode)}); }

void Recording_Screen::Show_List1(const QStringList& items, std::optional<QPoint> position) {
  Plain_Control& list = C(u"List1");
  list.Clear();
  for (const QString& item : items) list.AddItem(item);
  // Without a position the list stays where it last was, and the entry in calls has no numbers.
  if (position) {
    list.left = position->x();
    list.top = position->y();
  }
  list.visible = true;
  // The items are kept as one text: "A" and "B" are recorded as "A|B".
  Record(QStringLiteral("Show_List1"), position ? std::vector<Double>{Double(position->x()), Double(position->y())}
                                                : std::vector<Double>{},
         0, 0, 0, items.join(QLatin1Char('|')));
}

// Recorded before the name is checked, so a refused call appears in calls too; registered grows
// only when the name passes. The display code is recorded but chooses nothing here.
void Recording_Screen::Register_Current_Point(int display_code, Long& index) {
  Record(QStringLiteral("Register_Current_Point"), {Double(display_code)}, 0, 0, 0, CurPointName);
  if (Trim_At_Nul(CurPointName).isEmpty()) {
    PlayBeep(2);
    Show_Message(QStringLiteral("点名を入力してください。"));
    return;
  }
  // The caller's index is written only after Register_Point, so a refused name leaves it as it
  // was.
  Long i = 0;
  Register_Point(KindIntersection, i);
  index = i;
  registered.push_back(i);
}

// ---- Host routines.

void Recording_Screen::Get_Rs232cTS2(const Ts_Reading& reading) {
  measurements.push_back({reading.horizontal_text, reading.vertical_text, reading.distance_text});
  readings.push_back(reading);
  // Runs after both lists have the reading, so a handler that looks at them finds its own reading
  // last. With no handler set the reading is just kept.
  if (on_measurement) on_measurement(reading.horizontal_text, reading.vertical_text, reading.distance_text);
}
void Recording_Screen::cmdTouroku_Click() { routine_calls << QStringLiteral("cmdTouroku_Click"); }
void Recording_Screen::CmdTourokuTs_Click() { routine_calls << QStringLiteral("CmdTourokuTs_Click"); }
void Recording_Screen::Guide_Stake(const Ts_Reading& r, int flag, int flag2) {
  // The three texts fill %1 to %3 in one step; each later arg takes the lowest place still open,
  // so flag must come before flag2.
  routine_calls << QStringLiteral("Guide_Stake %1 %2 %3 %4 %5")
                       .arg(r.horizontal_text, r.vertical_text, r.distance_text)
                       .arg(flag)
                       .arg(flag2);
}
void Recording_Screen::Guide_Batter_Measure(const Ts_Reading& r) {
  routine_calls << QStringLiteral("Guide_Batter_Measure %1 %2 %3").arg(r.horizontal_text, r.vertical_text, r.distance_text);
}
void Recording_Screen::Set_Stake_Target(int no_redraw) {
  routine_calls << QStringLiteral("Set_Stake_Target %1").arg(no_redraw);
}
void Recording_Screen::Calc_Radial_Point(int flag) {
  routine_calls << QStringLiteral("Calc_Radial_Point %1").arg(flag);
}
void Recording_Screen::Calc_Radial_Point_Gpt800() { routine_calls << QStringLiteral("Calc_Radial_Point_Gpt800"); }

void Recording_Screen::Peer_Links::Send_Lan_Message(Byte code, const QString& text) {
  s.routine_calls << QStringLiteral("Send_Lan_Message %1 %2").arg(code).arg(text);
}

void Recording_Screen::Measuring::Memo_In(const QString& memo, const QString& name) {
  // Memo first, then name: memo "M" for point "P1" is recorded as "M|P1".
  s.Record(QStringLiteral("Memo_In"), {}, 0, 0, 0, memo + QLatin1Char('|') + name);
}
void Recording_Screen::Measuring::Draw_Stake_Guide(Double front_back, Double left_right) {
  s.Record(QStringLiteral("Draw_Stake_Guide"), {front_back, left_right});
}

// ---- Grid1.

void Recording_Screen::Grid::Set_Rows(int rows) {
  // New rows get grid_cols empty texts and rows that remain keep theirs; a negative count empties
  // the grid.
  s.cells.resize(rows < 0 ? 0 : rows, std::vector<QString>(s.grid_cols));
}

// Resizes the existing rows together with grid_cols, because Text and Set_Text check a column
// against grid_cols and not against the row's own length. Going from 5 columns to 3 drops the
// texts of columns 3 and 4, and widening again brings back empty ones.
void Recording_Screen::Grid::Set_Cols(int cols) {
  s.grid_cols = cols < 0 ? 0 : cols;
  for (auto& row : s.cells) row.resize(s.grid_cols);
}

QString Recording_Screen::Grid::Text(int row, int col) const {
  // Row and column count from 0, so 2 rows of 5 columns allow 0 to 1 and 0 to 4; anything else
  // reads as an empty text.
  if (row < 0 || row >= Rows() || col < 0 || col >= s.grid_cols) return {};
  return s.cells[row][col];
}

void Recording_Screen::Grid::Set_Text(int row, int col, const QString& text) {
  // A write outside the table is dropped and does not make the grid grow.
  if (row < 0 || row >= Rows() || col < 0 || col >= s.grid_cols) return;
  s.cells[row][col] = text;
}

// ---- The plan.

void Recording_Screen::Plan_View::Draw_Plan(int overlay) {
  s.Record(QStringLiteral("Draw_Plan"), {Double(overlay)});
  s.xor_shown = 0;   // a full redraw removes every transient figure
}

void Recording_Screen::Plan_View::Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) {
  s.Record(QStringLiteral("Set_View_Window"), {Double(keep), x1, y1, x2, y2});
  // The requested window keeps the corners in the order given, while the view limits are sorted:
  // x1 = 50 and x2 = 10 give ViewXMin 10 and ViewXMax 50. The destructor does not put the limits
  // back.
  s.requested_window = {x1, y1, x2, y2};
  ViewXMin = std::min(x1, x2);
  ViewXMax = std::max(x1, x2);
  ViewYMin = std::min(y1, y2);
  ViewYMax = std::max(y1, y2);
}

void Recording_Screen::Plan_View::Draw_Cad_Line(Long index, Long colour, int style) {
  s.Record(QStringLiteral("Draw_Cad_Line"), {Double(index)}, colour, 0, style);
}

void Recording_Screen::Plan_View::Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour,
                                                    int width, int style) {
  s.Record(QStringLiteral("Draw_Line_Clipped"), {x1, y1, x2, y2}, colour, width, style);
}

void Recording_Screen::Plan_View::Draw_Current_Point(Long colour) {
  // The caller passes only the colour; position and name are those of the current point at this
  // moment, so later changes to it do not show in the entry.
  s.Record(QStringLiteral("Draw_Current_Point"), {CurPointX, CurPointY}, colour, 0, 0, CurPointName);
}

void Recording_Screen::Plan_View::Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) {
  s.Record(QStringLiteral("Draw_Point_Circle"), {x, y, radius_pixels}, colour);
}

void Recording_Screen::Plan_View::Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0,
                                                          Double x2, Double y2, Long colour, Double radius) {
  // The colour has its own field, so the radius follows the six coordinates directly, as
  // values[6].
  s.Record(QStringLiteral("Draw_Arc_Between_Points"), {x1, y1, x0, y0, x2, y2, radius}, colour);
}

void Recording_Screen::Plan_View::Draw_Point_Label(Long index, Long colour) {
  // The range check keeps a bad index from reading outside PointName; the call is still recorded,
  // with an empty text.
  s.Record(QStringLiteral("Draw_Point_Label"), {Double(index)}, colour, 0, 0,
           index >= 0 && index < PointSlots ? PointName[index] : QString());
}

void Recording_Screen::Plan_View::Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2,
                                                        const QString& text, Double x, Double y) {
  // The numbers skip the colour, so index1 is values[1] and x is values[3].
  s.Record(QStringLiteral("Place_Text_Along_Line"), {Double(kind), Double(index1), Double(index2), x, y},
           colour, 0, 0, text);
}

void Recording_Screen::Plan_View::Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                                                   Double angle) {
  s.Record(QStringLiteral("Place_Angle_Text"), {Double(vertex), Double(other), angle}, colour, 0, 0, text);
}

// Set_Edit_Text_Index makes no entry of its own; its value shows up here as values[2].
void Recording_Screen::Plan_View::Draw_Plan_Texts(int mode, int index) {
  // The edit index at the time of drawing decides what is skipped.
  s.Record(QStringLiteral("Draw_Plan_Texts"), {Double(mode), Double(index), Double(s.edit_text_index)});
}

}  // namespace brolvex
