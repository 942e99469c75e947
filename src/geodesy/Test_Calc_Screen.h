// A calculation screen for tests: control texts, values and colours held in
// maps, Grid1 as a table of texts, and every plan call recorded in order with
// its arguments, so a test fills the fields, runs a mode routine and reads
// back the fields, the figure and the current result point.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "geodesy/CalcScreen.h"

namespace brolvex {

// One recorded call on the plan or the grid services.
struct Plan_Call {
  QString name;                 // the primitive's name, "Draw_Line_Clipped" ...
  std::vector<Double> values;   // its numeric arguments in order (coordinates, radius, flags)
  Long colour = 0;
  int width = 0;
  int style = 0;
  QString text;                 // the text placed, or CurPointName at Draw_Current_Point
  int draw_mode = DrawModeCopyPen;  // the plan's drawing mode at the call
};

class Test_Calc_Screen : public CalcScreen {
 public:
  // ---- What the controls hold.
  std::map<Control, QString> texts;
  std::map<Control, int> values;
  std::map<Control, int> list_index;
  std::map<Control, bool> visible;
  std::map<Control, bool> enabled;
  std::map<Control, Long> fore_color;
  std::map<Control, Long> back_color;

  // ---- Grid1: cells[row][col]; Grid_Rows() is cells.size().
  int grid_cols = 5;
  std::vector<std::vector<QString>> cells = std::vector<std::vector<QString>>(2, std::vector<QString>(5));
  int grid_row = 1, grid_col = 1, grid_top_row = 1;
  bool grid_redraw = true;
  std::map<int, int> row_heights;
  struct Cell_Style { int alignment; bool bold; int size; };
  std::map<std::pair<int, int>, Cell_Style> cell_style;
  std::map<std::pair<int, int>, std::pair<Long, Long>> cell_colors;
  int grid_height_pixels = 400;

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
  Byte keypad_shown = 1;

  // ---- Measurement and screen state.
  Sight_Reading sights[2];
  Double backsight_reading = -1;
  Double stake_target_h = 0;
  Byte tin_hidden = 0, tin_shown = 0;
  Byte sansya_done = 1;
  int grid_visible_rows = -1;
  int kirokubo_call_count = -1;
  int edit_text_index = 0;

  // Every plan and grid service call, first first.
  std::vector<Plan_Call> calls;
  // The indices that Register_Current_Point gave, in order.
  std::vector<Long> registered;

  // The calls of one primitive, in order.
  std::vector<Plan_Call> Calls_Named(const QString& name) const;
  // The names of all calls, in order.
  QStringList Call_Names() const;

  QString Text(Control c) const override;
  void Set_Text(Control c, const QString& text) override { texts[c] = text; }
  int Value(Control c) const override;
  void Set_Value(Control c, int value) override { values[c] = value; }
  int List_Index(Control c) const override;
  void Set_Visible(Control c, bool on) override { visible[c] = on; }
  void Set_Enabled(Control c, bool on) override { enabled[c] = on; }
  void Set_Fore_Color(Control c, Long colour) override { fore_color[c] = colour; }
  void Set_Back_Color(Control c, Long colour) override { back_color[c] = colour; }
  // A control never set is taken as hidden.
  bool Visible(Control c) const override;

  int Grid_Rows() const override { return static_cast<int>(cells.size()); }
  void Set_Grid_Rows(int rows) override;
  int Grid_Row() const override { return grid_row; }
  int Grid_Col() const override { return grid_col; }
  void Set_Grid_Row(int row) override { grid_row = row; }
  void Set_Grid_Col(int col) override { grid_col = col; }
  void Set_Grid_Top_Row(int row) override { grid_top_row = row; }
  QString Grid_Text(int row, int col) const override;
  void Set_Grid_Text(int row, int col, const QString& text) override;
  void Set_Grid_Redraw(bool on) override { grid_redraw = on; }
  void Set_Grid_Row_Height(int row, int twips) override { row_heights[row] = twips; }
  void Set_Grid_Cell_Style(int row, int col, int alignment, bool bold, int size) override {
    cell_style[{row, col}] = {alignment, bold, size};
  }
  void Set_Grid_Cell_Colors(int row, int col, Long back, Long fore) override {
    cell_colors[{row, col}] = {back, fore};
  }
  int Grid_Height_Pixels() const override { return grid_height_pixels; }
  void Bring_Grid_To_Front() override;
  void Init_Sansya_Grid(int flag) override;

  void Draw_Plan(int overlay) override;
  void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width,
                         int style) override;
  void Draw_Current_Point(Long colour) override;
  void Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) override;
  void Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2,
                               Long colour, Double radius) override;
  void Draw_Point_Label(Long index, Long colour) override;
  void Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2, const QString& text,
                             Double x, Double y) override;
  void Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                        Double angle) override;
  void Draw_Plan_Texts(int mode, int index) override;
  void Set_Edit_Text_Index(int index) override { edit_text_index = index; }
  void Draw_Point_Selection() override;
  void Calc_Sansya_Table(int flag) override;
  void Draw_Sansya_Division(int first_flag, int second_flag) override;
  Double Ten_Pixel_Length() const override { return ten_pixel_length; }
  Double Pix_Per_Meter_X() const override { return pix_per_meter_x; }
  Double Plan_Scale_Width() const override { return plan_scale_width; }
  int Plan_Tool() const override { return plan_tool; }
  Byte Ts_Cad_Pending() const override { return ts_cad_pending; }
  void Set_Ts_Cad_Pending(Byte pending) override { ts_cad_pending = pending; }
  // Recorded as "Set_View_Window" (keep, x1, y1, x2, y2); sets ViewXMin ... ViewYMax.
  void Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) override;
  Plan_Window Requested_Window() const override { return requested_window; }
  void Set_Previous_Window(const Plan_Window& window) override { previous_window = window; }
  Byte Xor_Shown() const override { return xor_shown; }
  void Set_Xor_Shown(Byte shown) override { xor_shown = shown; }
  // Every recorded call carries the mode in force (Plan_Call::draw_mode).
  void Set_Draw_Mode(int mode) override { draw_mode = mode; }
  void Set_Plan_Fore_Color(Long colour) override { plan_fore_color = colour; }
  // Recorded as "Draw_Cad_Line" (index).
  void Draw_Cad_Line(Long index, Long colour, int style) override;
  void Set_Keypad_Shown(Byte shown) override { keypad_shown = shown; }

  Sight_Reading Sight(int which) const override { return sights[which == 2 ? 1 : 0]; }
  Double Backsight_Reading() const override { return backsight_reading; }
  Double Stake_Target_H() const override { return stake_target_h; }
  Byte Tin_Hidden() const override { return tin_hidden; }
  Byte Tin_Shown() const override { return tin_shown; }
  void Set_Sansya_Done(Byte done) override { sansya_done = done; }
  void Set_Grid_Visible_Rows(int rows) override { grid_visible_rows = rows; }
  void Set_Kirokubo_Call_Count(int count) override { kirokubo_call_count = count; }
  // As the observation screen does with display code 9: an empty name plays
  // sound 2 and shows "点名を入力してください。"; otherwise Register_Point(3).
  void Register_Current_Point(int display_code, Long& index) override;

 private:
  void Record(const QString& name, std::vector<Double> values, Long colour = 0, int width = 0,
              int style = 0, const QString& text = QString());
};

}  // namespace brolvex
