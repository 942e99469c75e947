// The observation screen frmMain as every other part of the program sees it:
// one interface that hands out facets, found through one registry.
//
//   if (Main_Screen* s = Current_Main_Screen()) {
//     s->Control(u"txtKikai").Set_Text(name);    // any control, by its name
//     s->Grid1().Set_Text(1, 2, x);              // the grid Grid1
//     s->Plan().Draw_Plan(0);                    // the plan PicMain
//     s->Peer().Send_Lan_Message(code, text);    // the linked peer
//     s->Process_Field_Enter(8);                 // the screen's own routines
//   }
//
// A Main_Screen is the link's InstrumentHost too (Comm, Timer1, controls by
// name, the measurement routines the link calls). Routines that take the
// screen as an argument take Main_Screen&; code without one asks the registry,
// which is empty while the screen is not open.
//
// The plan primitives work in site coordinates (X north, Y east, metres) and
// take colours as 0x00BBGGRR values.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/InstrumentHost.h"
#include "core/Screen_Control.h"
#include "core/Types.h"

class QImage;
class QWidget;

namespace brolvex {

// Colours the calculations draw and mark with (0x00BBGGRR).
inline constexpr Long ColorBlack = 0x000000;
inline constexpr Long ColorRed = 0x0000FF;
inline constexpr Long ColorBlue = 0xFF0000;
inline constexpr Long ColorMagenta = 0xFF00FF;
inline constexpr Long ColorWhite = 0xFFFFFF;
// The system's window-text colour (a system colour index, not an RGB value).
inline constexpr Long ColorWindowText = static_cast<Long>(0x80000008u);
// The button face (a system colour index) and the light yellow of a key
// whose tool is on.
inline constexpr Long ColorButtonFace = static_cast<Long>(0x8000000Fu);
inline constexpr Long ColorActiveKey = 0x80FFFF;

// Line styles of Draw_Line_Clipped.
inline constexpr int StyleSolid = 1;
inline constexpr int StyleDashed = 2;

// Drawing modes of the plan picture: the not-XOR pen (drawing a figure a
// second time erases it) and the normal copy pen.
inline constexpr int DrawModeNotXor = 10;
inline constexpr int DrawModeCopyPen = 13;

// Fill styles of a plan picture's figures: solid, transparent (no fill),
// horizontal and vertical lines, upward and downward diagonals, a cross and
// a diagonal cross.
inline constexpr int FillSolid = 0;
inline constexpr int FillTransparent = 1;
inline constexpr int FillHorizontal = 2;
inline constexpr int FillVertical = 3;
inline constexpr int FillUpwardDiagonal = 4;
inline constexpr int FillDownwardDiagonal = 5;
inline constexpr int FillCross = 6;
inline constexpr int FillDiagonalCross = 7;

// A window of the plan in site coordinates: two opposite corners.
struct Plan_Window {
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Plan_Window&) const = default;
};

// One sight kept by the measurement handler: horizontal and zenith angle as
// ddd.mmss texts and the slope distance in metres.
struct Sight_Reading {
  QString horizontal_text;
  QString vertical_text;
  Double slope_distance = 0;
};

// ---- The grid Grid1 (row 0 is the heading). ------------------------------------
class Screen_Grid {
 public:
  virtual ~Screen_Grid() = default;
  virtual int Rows() const = 0;
  virtual void Set_Rows(int rows) = 0;
  // The number of columns (the traverse's route table sets 22).
  virtual int Cols() const { return 0; }
  virtual void Set_Cols(int cols) { (void)cols; }
  virtual int Row() const = 0;
  virtual int Col() const = 0;
  virtual void Set_Row(int row) = 0;
  virtual void Set_Col(int col) = 0;
  virtual void Set_Top_Row(int row) = 0;
  virtual QString Text(int row, int col) const = 0;
  virtual void Set_Text(int row, int col, const QString& text) = 0;
  // Repainting off while many cells change, on again afterwards.
  virtual void Set_Redraw(bool on) = 0;
  // Row height in twips; row -1 sets every row.
  virtual void Set_Row_Height(int row, int twips) = 0;
  // Alignment 1 = left; the font bold or not and its size in points.
  virtual void Set_Cell_Style(int row, int col, int alignment, bool bold, int size) = 0;
  virtual void Set_Cell_Colors(int row, int col, Long back, Long fore) = 0;
  virtual int Height_Pixels() const = 0;
  // How many rows the grid shows (the screen sizes it to them).
  virtual void Set_Visible_Rows(int rows) = 0;
  virtual int Visible_Rows() const { return 0; }
  // Brings the grid in front of the plan.
  virtual void Bring_To_Front() = 0;
  // Column width in twips.
  virtual void Set_Col_Width(int col, int twips) { (void)col, (void)twips; }
  // Row selection (1) or cell selection (0), and the scroll bars (0 to 3).
  virtual void Set_Selection_Mode(int mode) { (void)mode; }
  virtual void Set_Scroll_Bars(int bars) { (void)bars; }
  // The header font of the cell: its name.
  virtual void Set_Cell_Font_Name(int row, int col, const QString& name) { (void)row, (void)col, (void)name; }
  // Empties every cell (the rows stay).
  virtual void Clear() {}
};

// The field-book row format of any Grid1: columns 1 and 2 left-aligned,
// 3 to 7 right-aligned (both bold when asked), 8 left-aligned and never
// bold, all 10 points; every row 300 twips high; the current cell becomes
// (row, 8). Columns from 9 on keep their format.
void Format_Grid_Row(Screen_Grid& grid, int row, bool bold);

// ---- The plan PicMain. ---------------------------------------------------------
class Screen_Plan {
 public:
  virtual ~Screen_Plan() = default;
  // Redraws the whole plan; overlay -1 also draws the current mode's figure,
  // 0 (what the mode routines give) draws none.
  virtual void Draw_Plan(int overlay) = 0;
  // Redraws the plan on the recorded view range when one is kept, else on
  // the extents of all data (under the hourglass).
  virtual void Redraw_Plan() = 0;
  virtual void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour,
                                 int width, int style) = 0;
  // Marks CurPointX, CurPointY with a small circle and writes CurPointName beside it.
  virtual void Draw_Current_Point(Long colour) = 0;
  virtual void Draw_Point_Circle(Double x, Double y, Double radius_pixels, Long colour) = 0;
  // The arc about (x0, y0) from the direction of (x1, y1) to that of (x2, y2).
  virtual void Draw_Arc_Between_Points(Double x1, Double y1, Double x0, Double y0, Double x2,
                                       Double y2, Long colour, Double radius) = 0;
  // The label of point `index` (slot 0 included): name, height, code.
  virtual void Draw_Point_Label(Long index, Long colour) = 0;
  // Fills the scratch free text with `text` along the segment from point
  // index1 to point index2 (kind 2: to the position x, y); kinds 0 and 2 set
  // it close to the line, other kinds farther out.
  virtual void Place_Text_Along_Line(int kind, Long colour, Long index1, Long index2,
                                     const QString& text, Double x, Double y) = 0;
  // Fills the scratch free text with `text` at the vertex, along the bisector.
  virtual void Place_Angle_Text(Long colour, Long vertex, Long other, const QString& text,
                                Double angle) = 0;
  virtual void Draw_Plan_Texts(int mode, int index) = 0;
  virtual void Set_Edit_Text_Index(int index) = 0;
  // Marks the point selection SelectedPoint(1..SelectedCount).
  virtual void Draw_Point_Selection() = 0;
  // Draws CAD line `index` between its two ends.
  virtual void Draw_Cad_Line(Long index, Long colour, int style) = 0;
  // World length of 10 pixels, pixels per metre and the picture's width in pixels.
  virtual Double Ten_Pixel_Length() const = 0;
  virtual Double Pix_Per_Meter_X() const = 0;
  virtual Double Plan_Scale_Width() const = 0;
  // The plan tool in use (27: the line editor's total-station tool) and the
  // flag that its guide point waits to become a CAD line.
  virtual int Plan_Tool() const = 0;
  virtual Byte Ts_Cad_Pending() const = 0;
  virtual void Set_Ts_Cad_Pending(Byte pending) = 0;
  // The view: Set_View_Window(keep flag, corners) sets the requested window
  // (WinX1 ... WinY2) and from it the visible one (ViewXMin ... ViewYMax);
  // unless the flag is 1 the window shown until then is kept for the
  // previous-view command, and a shown guidance picture gives way to the plan.
  virtual void Set_View_Window(Byte keep, Double x1, Double y1, Double x2, Double y2) = 0;
  virtual Plan_Window Requested_Window() const = 0;
  // Sets the previous window PrevWinX1 ... PrevWinY2 of the previous-view command.
  virtual void Set_Previous_Window(const Plan_Window& window) = 0;
  // XorShown: 1 while a transient figure is on the plan; Draw_Plan clears it.
  virtual Byte Xor_Shown() const = 0;
  virtual void Set_Xor_Shown(Byte shown) = 0;
  // The plan picture's drawing mode (DrawModeNotXor, DrawModeCopyPen) and fore colour.
  virtual void Set_Draw_Mode(int mode) = 0;
  virtual void Set_Plan_Fore_Color(Long colour) = 0;
  // The trimmed text 5 pixels right of and (font size + 5) pixels above a
  // point strictly inside the visible window; font_points 0 keeps the
  // picture's font size, others use that size for this text.
  virtual void Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour, int font_points = 0) {
    (void)x, (void)y, (void)text, (void)colour, (void)font_points;
  }
  // The text with its top-left corner `left` pixels left of and `up` pixels
  // above a point strictly inside the visible window, in that font size.
  virtual void Draw_Text_Beside_Point(Double x, Double y, Double left, Double up, const QString& text,
                                      Long colour, int font_points) {
    (void)x, (void)y, (void)left, (void)up, (void)text, (void)colour, (void)font_points;
  }
  // The polygon x(1..n), y(1..n) filled in the fill style (FillSolid ...
  // FillDiagonalCross) and colour and outlined in the picture's fore colour
  // (a part marked on the plan); later figures stay unfilled.
  virtual void Fill_Polygon(const std::vector<Double>& x, const std::vector<Double>& y, int n, int fill_style,
                            Long colour) {
    (void)x, (void)y, (void)n, (void)fill_style, (void)colour;
  }
  // The arc about (cx, cy) of that radius and central angle as clipped
  // chords (about one per 5 pixels), counter-clockwise from the drawing
  // angle `start` to `end`, in the pen width.
  virtual void Draw_Arc_By_Chords(Double cx, Double cy, Double radius, Double central_angle, Long colour,
                                  Double start, Double end, int width) {
    (void)cx, (void)cy, (void)radius, (void)central_angle, (void)colour, (void)start, (void)end, (void)width;
  }
  // The picture's font size in points, and its face by name ("ＭＳ 明朝" is
  // drawn in IPA Mincho); both stay for the later texts until set again.
  virtual int Font_Size() const { return 0; }
  // The height in pixels of one line of the labels the plan puts beside its
  // points (point and lot names, LabelFontSize); 0 where nothing is drawn.
  virtual Double Label_Line_Height() const { return 0; }
  virtual void Set_Font_Size(int points) { (void)points; }
  virtual void Set_Font_Name(const QString& face) { (void)face; }
};

// ---- What the calculations and the GPS path ask of the measurement handler. ----
class Screen_Measurement {
 public:
  virtual ~Screen_Measurement() = default;
  // The sight to the first (1) or second (2) point of a pair.
  virtual Sight_Reading Sight(int which) const { (void)which; return {}; }
  // Horizontal-circle reading on the backsight in radians; -1 when none.
  virtual Double Backsight_Reading() const { return -1; }
  // Height carried from the previous boundary pair.
  virtual Double Stake_Target_H() const { return 0; }
  // Memo_In(memo, point name): keeps the memo for the next registered point
  // and, with the memo option on, opens the memo window.
  virtual void Memo_In(const QString& memo, const QString& name) { (void)memo, (void)name; }
  // Draw_Stake_Guide(picGtr, front/back, left/right): clears the guidance
  // picture and draws the stake-out guidance at the step PlotSize. Front/back
  // below 0: move forward; left/right above 0: move left.
  virtual void Draw_Stake_Guide(Double front_back, Double left_right) { (void)front_back, (void)left_right; }
};

// ---- The screen. -----------------------------------------------------------------
class Main_Screen : public InstrumentHost {
 public:
  // ---- Facets (controls, Comm, Timer1 and Peer come with InstrumentHost).
  virtual Screen_Grid& Grid1() = 0;
  virtual Screen_Plan& Plan() = 0;
  virtual Screen_Measurement& Measurement() = 0;
  // The form itself, for dialogs centred on it; null where there is no window.
  virtual QWidget* Form() { return nullptr; }

  // ---- The screen's routines that other subsystems call.
  // Enter in the input field of that code for the current work mode.
  virtual void Process_Field_Enter(int field_code) = 0;
  // Lays the screen out for the current work mode.
  virtual void Layout_Mode_Screen(int flag) = 0;
  // The point of input field 1 to 4 (txtKikai, txtBs, txtSuihei, txtVerti):
  // the picked point or else the point named there becomes StationIndex,
  // BacksightIndex, TargetIndex or Target2Index; a name not in the list
  // empties the field and gives 0.
  virtual void Resolve_Point_Fields(int field_code) { (void)field_code; }
  // Moves the focus on from the field of that code (after 28: the plan).
  virtual void Focus_Next_Field(int field_code) = 0;
  // The on-screen keypad for the field of that code: numeric (flag 1) or
  // character (flag 0); the screen sets KeypadTarget and KeypadField from the code.
  virtual void Show_Keypad(int field_code, int keypad_flag) = 0;
  // KeypadShown of the screen.
  virtual void Set_Keypad_Shown(Byte shown) = 0;
  // The recent point-name list in List1; code 10 fills txtGpsname of the GPS panel.
  virtual void Disp_Last_Name(int target_code) = 0;
  // Registers the current result point as kind 3 (refusing an empty name
  // with its message) and gives its index; display code 9 leaves fields,
  // plan and focus alone.
  virtual void Register_Current_Point(int display_code, Long& index) = 0;
  // The focus on the field where the next observation is typed.
  virtual void Focus_Observation_Field() = 0;
  // Clears the pop-up list List1, brings it to the front, fills it with the
  // items, moves it to the position in pixels of the form (nothing: it stays
  // where it is) and shows it.
  virtual void Show_List1(const QStringList& items, std::optional<QPoint> position) = 0;
  // Put_Picked_Point: the point PickedPointIndex into the field PickTargetField
  // names (then that field's processing and the focus), or in modes 13, 59
  // and 56 without a waiting field into the current cell of Grid1.
  virtual void Put_Picked_Point() {}
  // The F9 button of modes 1 and 2 shown with its caption (flag 0 disabled,
  // 2 enabling unchanged, else enabled).
  virtual void Show_Line_Button(Integer enable_flag) { (void)enable_flag; }
  // With its option on, the mouse cursor onto the floating register button.
  virtual void Move_Cursor_To_Register() {}
  // Write_Obs_Grid_Row(part): the current observation of the input fields into
  // the selected row of the field book Grid1 (0 the whole row).
  virtual void Write_Obs_Grid_Row(int part) { (void)part; }
  // Grid1 filled with the sights of the inverse radial traverse.
  virtual void Fill_Inverse_Radial_Grid() {}
  // An empty row inserted into Grid1 at the selected row.
  virtual void Insert_Grid_Row() {}
  // Combo_Set: enters the work mode afresh (the layout, the question whether
  // to continue the previous observation, the focus).
  virtual void Combo_Set(Integer mode) { (void)mode; }
  // The image of the guidance picture picGtr, sized to it, which the
  // stake-out guidance draws on (null where there is none); handing it out
  // schedules its repaint. The height of the window's frame and menu bar
  // in pixels (the picture's bottom lines keep clear of it).
  virtual QImage* Guide_Picture() { return nullptr; }
  virtual int Guide_Picture_Frame_Pixels() const { return 0; }
};

// ---- The registry. ---------------------------------------------------------------
// The open observation screen; null while none is open.
Main_Screen* Current_Main_Screen();
// The screen registers itself when it loads and unregisters (null) when it
// unloads; gives the screen registered until then.
Main_Screen* Set_Current_Main_Screen(Main_Screen* screen);

// Registers a screen for its lifetime and puts the previous one back after.
class Main_Screen_Registration {
 public:
  explicit Main_Screen_Registration(Main_Screen& screen) : previous_(Set_Current_Main_Screen(&screen)) {}
  ~Main_Screen_Registration() { Set_Current_Main_Screen(previous_); }
  Main_Screen_Registration(const Main_Screen_Registration&) = delete;
  Main_Screen_Registration& operator=(const Main_Screen_Registration&) = delete;

 private:
  Main_Screen* previous_;
};

}  // namespace brolvex
