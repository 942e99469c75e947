// The calculation screen: what the coordinate-geometry, BL/XY and Helmert
// mode routines read from and draw on the observation screen. The routines
// take the screen as this interface, so that they run the same under the
// observation screen (whose binding maps each control by its name) and under
// the recording stand-in of the tests.
//
// Controls are named as on the screen (txtKikai, CobTSSet, Label4 ...). Texts
// of text boxes and the combo box, and captions of labels, buttons and check
// boxes, are all read and written with Text / Set_Text.
//
// The plan primitives work in site coordinates (X north, Y east, metres) and
// take colours as 0x00BBGGRR values; they are the plan view's own routines of
// the same names. Everything else here is state of the observation screen,
// the measurement handler or the plan view that the mode routines read or set.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// Colours the calculations draw and mark with (0x00BBGGRR).
inline constexpr Long ColorBlack = 0x000000;
inline constexpr Long ColorRed = 0x0000FF;
inline constexpr Long ColorBlue = 0xFF0000;
inline constexpr Long ColorMagenta = 0xFF00FF;
inline constexpr Long ColorWhite = 0xFFFFFF;
// The system's window-text colour (a system colour index, not an RGB value).
inline constexpr Long ColorWindowText = static_cast<Long>(0x80000008u);

// Line styles of Draw_Line_Clipped.
inline constexpr int StyleSolid = 1;
inline constexpr int StyleDashed = 2;

// The controls the calculation routines touch, by their names on the screen.
enum class Control {
  // Input fields of the observation screen, top to bottom.
  txtKikai, txtBs, txtSuihei, txtVerti, txtKyori, txtIH, txtFH, txtTen, txtdh,
  // The sub-mode combo box (variants of modes 5 and 6) and the check boxes.
  CobTSSet, CheckTrv, chkKakuti,
  // Labels of the screen.
  Label4, Label5, Label7,
  // The BL/XY panel Frame11.
  Frame11, TextBL1, TextBL2, TextXY1, TextXY2, txtBLxy,
  Label19, Label29, Label30, Label31, Label33, lblm, lblr,
  // Function-key buttons.
  cmdSetuzoku, cmdTouroku, CmdTourokuTs, CmdF11,
  // The line-edit form frmLine: horizontal angle, station and backsight.
  txtCadSuihei, txtCadKikai, txtCadBs,
  // The plan, the stake-out guidance picture shown in its place, the two
  // on-screen keypads and the guidance's mirror check box.
  PicMain, picGtr, GridKeyNum, GridKeyStr, ChkMirror,
};

// The control's name as the screen's objectName carries it.
inline QString Control_Name(Control c) {
  static const char* const names[] = {
      "txtKikai", "txtBs", "txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtFH", "txtTen", "txtdh",
      "CobTSSet", "CheckTrv", "chkKakuti",
      "Label4", "Label5", "Label7",
      "Frame11", "TextBL1", "TextBL2", "TextXY1", "TextXY2", "txtBLxy",
      "Label19", "Label29", "Label30", "Label31", "Label33", "lblm", "lblr",
      "cmdSetuzoku", "cmdTouroku", "CmdTourokuTs", "CmdF11",
      "txtCadSuihei", "txtCadKikai", "txtCadBs",
      "PicMain", "picGtr", "GridKeyNum", "GridKeyStr", "ChkMirror"};
  return QString::fromLatin1(names[static_cast<int>(c)]);
}

// Drawing modes of the plan picture: the not-XOR pen (drawing a figure a
// second time erases it) and the normal copy pen.
inline constexpr int DrawModeNotXor = 10;
inline constexpr int DrawModeCopyPen = 13;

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

class CalcScreen {
 public:
  virtual ~CalcScreen() = default;

  // ---- Controls.
  virtual QString Text(Control c) const = 0;
  virtual void Set_Text(Control c, const QString& text) = 0;
  // Check box value: 1 ticked, 0 not.
  virtual int Value(Control c) const = 0;
  virtual void Set_Value(Control c, int value) = 0;
  // The chosen entry of a combo box, from 0; -1 for none.
  virtual int List_Index(Control c) const = 0;
  virtual void Set_Visible(Control c, bool visible) = 0;
  virtual void Set_Enabled(Control c, bool enabled) = 0;
  virtual void Set_Fore_Color(Control c, Long colour) = 0;
  virtual void Set_Back_Color(Control c, Long colour) = 0;
  // Whether the control is shown now.
  virtual bool Visible(Control c) const = 0;

  // ---- The grid Grid1 (row 0 is the heading).
  virtual int Grid_Rows() const = 0;
  virtual void Set_Grid_Rows(int rows) = 0;
  virtual int Grid_Row() const = 0;
  virtual int Grid_Col() const = 0;
  virtual void Set_Grid_Row(int row) = 0;
  virtual void Set_Grid_Col(int col) = 0;
  virtual void Set_Grid_Top_Row(int row) = 0;
  virtual QString Grid_Text(int row, int col) const = 0;
  virtual void Set_Grid_Text(int row, int col, const QString& text) = 0;
  // Repainting off while many cells change, on again afterwards.
  virtual void Set_Grid_Redraw(bool on) = 0;
  // Row height in twips; row -1 sets every row.
  virtual void Set_Grid_Row_Height(int row, int twips) = 0;
  // Alignment 1 = left; the font bold or not and its size in points.
  virtual void Set_Grid_Cell_Style(int row, int col, int alignment, bool bold, int size) = 0;
  virtual void Set_Grid_Cell_Colors(int row, int col, Long back, Long fore) = 0;
  virtual int Grid_Height_Pixels() const = 0;
  // Brings the grid in front of the plan.
  virtual void Bring_Grid_To_Front() = 0;
  // Sets Grid1 up as the triangle table of the triangle division, lays the
  // screen out again and redraws.
  virtual void Init_Sansya_Grid(int flag) = 0;

  // ---- The plan PicMain.
  // Redraws the whole plan; overlay -1 also draws the current mode's figure,
  // 0 (what the mode routines give) draws none.
  virtual void Draw_Plan(int overlay) = 0;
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
  // Redraws the triangle-division table of the user's triangles, and the
  // figure of the last automatic triangle division.
  virtual void Calc_Sansya_Table(int flag) = 0;
  virtual void Draw_Sansya_Division(int first_flag, int second_flag) = 0;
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
  // XorShown: 1 while a not-XOR figure is on the plan; Draw_Plan clears it.
  virtual Byte Xor_Shown() const = 0;
  virtual void Set_Xor_Shown(Byte shown) = 0;
  // The plan picture's drawing mode (DrawModeNotXor, DrawModeCopyPen) and fore colour.
  virtual void Set_Draw_Mode(int mode) = 0;
  virtual void Set_Plan_Fore_Color(Long colour) = 0;
  // Draws CAD line `index` between its two ends.
  virtual void Draw_Cad_Line(Long index, Long colour, int style) = 0;
  // KeypadShown of the observation screen.
  virtual void Set_Keypad_Shown(Byte shown) = 0;

  // ---- State of the observation screen and its measurement handler.
  // The sight to the first (1) or second (2) point of a pair.
  virtual Sight_Reading Sight(int which) const = 0;
  // Horizontal-circle reading on the backsight in radians; -1 when none.
  virtual Double Backsight_Reading() const = 0;
  // Height carried from the previous boundary pair.
  virtual Double Stake_Target_H() const = 0;
  // Triangle division: table in use with the area, terrain model built.
  virtual Byte Tin_Hidden() const = 0;
  virtual Byte Tin_Shown() const = 0;
  virtual void Set_Sansya_Done(Byte done) = 0;
  virtual void Set_Grid_Visible_Rows(int rows) = 0;
  // The record book's per-command entry counter.
  virtual void Set_Kirokubo_Call_Count(int count) = 0;
  // Registers the current result point as kind 3 (refusing an empty name
  // with its message) and gives its index; display code 9 leaves fields,
  // plan and focus alone.
  virtual void Register_Current_Point(int display_code, Long& index) = 0;
};

// The observation screen's binding, installed when the screen loads, for the
// shared routines that other subsystems call without a screen of their own
// (the centroid of Calc_Polygon_Double_Area). Null until then.
inline CalcScreen* MainCalcScreen = nullptr;

}  // namespace brolvex
