// An observation screen for tests: every control a plain one made on first
// use and found by its name, Grid1 as a table of texts, and every plan call,
// screen routine and host routine recorded in order with its arguments. A
// test fills the fields, runs a routine with the screen (or with it
// registered as the current screen) and reads back the fields, the figure and
// the calls.
//
//   Recording_Screen screen;
//   screen.C(u"txtKikai").text = "1";
//   Main_Screen_Registration registered(screen);
//   ... routine under test ...
//   EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Plan", ...}));
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "platform/SerialPort.h"

namespace brolvex {

// One recorded call on the plan, the grid or the screen's routines.
struct Plan_Call {
  QString name;                 // the routine's name, "Draw_Line_Clipped" ...
  std::vector<Double> values;   // its numeric arguments in order (coordinates, radius, flags)
  Long colour = 0;
  int width = 0;
  int style = 0;
  QString text;                 // the text placed, or CurPointName at Draw_Current_Point
  int draw_mode = DrawModeCopyPen;  // the plan's drawing mode at the call
};

// While it lives, the screen also stands in for the area, terrain and
// record-book rows of the services table that the calculations call
// (Init_Sansya_Grid, Calc_Sansya_Table and Draw_Sansya_Division are recorded
// as calls; the flags below answer or keep the rest).
class Recording_Screen : public Main_Screen {
 public:
  Recording_Screen();
  ~Recording_Screen() override;
  Recording_Screen(const Recording_Screen&) = delete;
  Recording_Screen& operator=(const Recording_Screen&) = delete;

  // The plain control of that name (made on first use; what Control gives).
  Plain_Control& C(QStringView name) { return Spare(name); }

  // ---- The port and the timer.
  SerialPort comm;
  Plain_Timer timer;

  // ---- Grid1: cells[row][col]; its row count is cells.size().
  int grid_cols = 5;
  std::vector<std::vector<QString>> cells = std::vector<std::vector<QString>>(2, std::vector<QString>(5));
  int grid_row = 1, grid_col = 1, grid_top_row = 1;
  bool grid_redraw = true;
  std::map<int, int> row_heights;
  struct Cell_Style { int alignment; bool bold; int size; };
  std::map<std::pair<int, int>, Cell_Style> cell_style;
  std::map<std::pair<int, int>, std::pair<Long, Long>> cell_colors;
  int grid_height_pixels = 400;
  int grid_visible_rows = -1;

  // ---- Plan view state.
  Double ten_pixel_length = 1;
  Double pix_per_meter_x = 10;
  Double plan_scale_width = 800;
  int plan_tool = 0;
  Byte ts_cad_pending = 0;
  // The view: Set_View_Window makes the visible window (ViewXMin ...) the
  // requested one, as on a square plan.
  Plan_Window requested_window;
  Plan_Window previous_window;
  Byte xor_shown = 0;
  int draw_mode = DrawModeCopyPen;
  Long plan_fore_color = 0;
  // The picture's font: its size and the face last named.
  int plan_font_size = 9;
  QString plan_font_name;
  int edit_text_index = 0;
  Byte keypad_shown = 1;

  // ---- Measurement state.
  Sight_Reading sights[2];
  Double backsight_reading = -1;
  Double stake_target_h = 0;

  // ---- Rows of later subsystems the screen stands in for.
  Byte tin_hidden = 0, tin_shown = 0;
  Byte sansya_done = 1;

  // ---- Peer links.
  bool lan_connected = false, gps_socket_open = false;

  // Every plan, grid and screen-routine call, first first.
  std::vector<Plan_Call> calls;
  // The indices that Register_Current_Point gave, in order.
  std::vector<Long> registered;
  // The readings handed to Get_Rs232cTS2, and the host and peer routines the
  // link called, with their arguments ("Guide_Stake h v d 1 0").
  std::vector<std::array<QString, 3>> measurements;
  std::vector<Ts_Reading> readings;  // the same, with the numbers
  QStringList routine_calls;
  // What the measurement handler does with a reading besides recording it.
  std::function<void(const QString&, const QString&, const QString&)> on_measurement;

  // The calls of one routine, in order.
  std::vector<Plan_Call> Calls_Named(const QString& name) const;
  // The names of all calls, in order.
  QStringList Call_Names() const;

  // ---- Main_Screen.
  SerialPort& Comm() override { return comm; }
  Screen_Timer& Timer1() override { return timer; }
  Screen_Peer& Peer() override { return peer_; }
  Screen_Grid& Grid1() override { return grid_; }
  Screen_Plan& Plan() override { return plan_; }
  Screen_Measurement& Measurement() override { return measurement_; }

  void Process_Field_Enter(int field_code) override;
  void Layout_Mode_Screen(int flag) override;
  void Focus_Next_Field(int field_code) override;
  void Show_Keypad(int field_code, int keypad_flag) override;
  void Set_Keypad_Shown(Byte shown) override { keypad_shown = shown; }
  void Disp_Last_Name(int target_code) override;
  // As the observation screen does with display code 9: an empty name plays
  // sound 2 and shows "点名を入力してください。"; otherwise Register_Point(3).
  void Register_Current_Point(int display_code, Long& index) override;
  void Focus_Observation_Field() override;
  // The point named in field 1 to 4 (no pick on this screen) into its index;
  // an unknown name empties the field.
  void Resolve_Point_Fields(int field_code) override;
  // Recorded as "Combo_Set" (mode).
  void Combo_Set(Integer mode) override;
  // Fills List1 with the items and shows it (the position is recorded).
  void Show_List1(const QStringList& items, std::optional<QPoint> position) override;

  // ---- InstrumentHost: recorded in routine_calls (readings in measurements).
  void Get_Rs232cTS2(const Ts_Reading& reading) override;
  void cmdTouroku_Click() override;
  void CmdTourokuTs_Click() override;
  void Guide_Stake(const Ts_Reading& reading, int flag, int flag2) override;
  void Guide_Batter_Measure(const Ts_Reading& reading) override;
  void Set_Stake_Target(int no_redraw) override;
  void Calc_Radial_Point(int flag) override;
  void Calc_Radial_Point_Gpt800() override;

  void Record(const QString& name, std::vector<Double> values, Long colour = 0, int width = 0,
              int style = 0, const QString& text = QString());

 private:
  struct Grid final : Screen_Grid {
    explicit Grid(Recording_Screen& s) : s(s) {}
    Recording_Screen& s;
    int Rows() const override { return static_cast<int>(s.cells.size()); }
    void Set_Rows(int rows) override;
    int Cols() const override { return s.grid_cols; }
    void Set_Cols(int cols) override;
    int Row() const override { return s.grid_row; }
    int Col() const override { return s.grid_col; }
    void Set_Row(int row) override { s.grid_row = row; }
    void Set_Col(int col) override { s.grid_col = col; }
    void Set_Top_Row(int row) override { s.grid_top_row = row; }
    QString Text(int row, int col) const override;
    void Set_Text(int row, int col, const QString& text) override;
    void Set_Redraw(bool on) override { s.grid_redraw = on; }
    void Set_Row_Height(int row, int twips) override { s.row_heights[row] = twips; }
    void Set_Cell_Style(int row, int col, int alignment, bool bold, int size) override {
      s.cell_style[{row, col}] = {alignment, bold, size};
    }
    void Set_Cell_Colors(int row, int col, Long back, Long fore) override {
      s.cell_colors[{row, col}] = {back, fore};
    }
    int Height_Pixels() const override { return s.grid_height_pixels; }
    void Set_Visible_Rows(int rows) override { s.grid_visible_rows = rows; }
    int Visible_Rows() const override { return s.grid_visible_rows; }
    void Bring_To_Front() override { s.Record(QStringLiteral("Bring_Grid_To_Front"), {}); }
  };

  struct Plan_View final : Screen_Plan {
    explicit Plan_View(Recording_Screen& s) : s(s) {}
    Recording_Screen& s;
    void Draw_Plan(int overlay) override;
    void Redraw_Plan() override { s.Record(QStringLiteral("Redraw_Plan"), {}); }
    void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width,
                           int style) override;
    void Draw_Current_Point(Long colour) override;
    void Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) override;
    // Recorded with the text.
    void Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2,
                                 Long colour, Double radius) override;
    void Draw_Point_Label(Long index, Long colour) override;
    void Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2, const QString& text,
                               Double x, Double y) override;
    void Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                          Double angle) override;
    void Draw_Plan_Texts(int mode, int index) override;
    void Set_Edit_Text_Index(int index) override { s.edit_text_index = index; }
    void Draw_Point_Selection() override { s.Record(QStringLiteral("Draw_Point_Selection"), {}); }
    // Recorded as "Draw_Cad_Line" (index).
    void Draw_Cad_Line(Long index, Long colour, int style) override;
    Double Ten_Pixel_Length() const override { return s.ten_pixel_length; }
    Double Pix_Per_Meter_X() const override { return s.pix_per_meter_x; }
    Double Plan_Scale_Width() const override { return s.plan_scale_width; }
    int Plan_Tool() const override { return s.plan_tool; }
    Byte Ts_Cad_Pending() const override { return s.ts_cad_pending; }
    void Set_Ts_Cad_Pending(Byte pending) override { s.ts_cad_pending = pending; }
    // Recorded as "Set_View_Window" (keep, x1, y1, x2, y2); sets ViewXMin ... ViewYMax.
    void Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) override;
    Plan_Window Requested_Window() const override { return s.requested_window; }
    void Set_Previous_Window(const Plan_Window& window) override { s.previous_window = window; }
    Byte Xor_Shown() const override { return s.xor_shown; }
    void Set_Xor_Shown(Byte shown) override { s.xor_shown = shown; }
    // Every recorded call carries the mode in force (Plan_Call::draw_mode).
    void Set_Draw_Mode(int mode) override { s.draw_mode = mode; }
    void Set_Plan_Fore_Color(Long colour) override { s.plan_fore_color = colour; }
    // Recorded as "Draw_Text_At_Point" (x, y, font size), "Draw_Text_Beside_Point"
    // (x, y, left, up, font size), "Fill_Polygon" (x1, y1, x2, y2, ...; the
    // fill style as the style), "Set_Font_Size" (points) and "Set_Font_Name"
    // (the face as the text).
    void Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour, int font_points) override {
      s.Record(QStringLiteral("Draw_Text_At_Point"), {x, y, Double(font_points)}, colour, 0, 0, text);
    }
    void Draw_Text_Beside_Point(Double x, Double y, Double left, Double up, const QString& text, Long colour,
                                int font_points) override {
      s.Record(QStringLiteral("Draw_Text_Beside_Point"), {x, y, left, up, Double(font_points)}, colour, 0, 0, text);
    }
    // Recorded as "Draw_Arc_By_Chords" (cx, cy, radius, central angle, start, end).
    void Draw_Arc_By_Chords(Double cx, Double cy, Double radius, Double central_angle, Long colour, Double start,
                            Double end, int width) override {
      s.Record(QStringLiteral("Draw_Arc_By_Chords"), {cx, cy, radius, central_angle, start, end}, colour, width);
    }
    void Fill_Polygon(const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                      Long colour) override {
      std::vector<Double> v;
      for (int i = 1; i <= n && i < int(x.size()) && i < int(y.size()); ++i) v.insert(v.end(), {x[i], y[i]});
      s.Record(QStringLiteral("Fill_Polygon"), v, colour, 0, fill_style);
    }
    int Font_Size() const override { return s.plan_font_size; }
    void Set_Font_Size(int points) override {
      s.plan_font_size = points;
      s.Record(QStringLiteral("Set_Font_Size"), {Double(points)});
    }
    void Set_Font_Name(const QString& face) override {
      s.plan_font_name = face;
      s.Record(QStringLiteral("Set_Font_Name"), {}, 0, 0, 0, face);
    }
  };

  struct Measuring final : Screen_Measurement {
    explicit Measuring(Recording_Screen& s) : s(s) {}
    Recording_Screen& s;
    Sight_Reading Sight(int which) const override { return s.sights[which == 2 ? 1 : 0]; }
    Double Backsight_Reading() const override { return s.backsight_reading; }
    Double Stake_Target_H() const override { return s.stake_target_h; }
    void Memo_In(const QString& memo, const QString& name) override;
    void Draw_Stake_Guide(Double front_back, Double left_right) override;
  };

  struct Peer_Links final : Screen_Peer {
    explicit Peer_Links(Recording_Screen& s) : s(s) {}
    Recording_Screen& s;
    void Send_Lan_Message(Byte code, const QString& text) override;
    bool Winsock1_Connected() const override { return s.lan_connected; }
    void Close_Lan_Link() override { s.routine_calls << QStringLiteral("Close_Lan_Link"); }
    bool Gps_Socket_Open() const override { return s.gps_socket_open; }
    void Close_Gps_Socket() override { s.routine_calls << QStringLiteral("Close_Gps_Socket"); }
  };

  Grid grid_{*this};
  Plan_View plan_{*this};
  Measuring measurement_{*this};
  Peer_Links peer_{*this};
};

}  // namespace brolvex
