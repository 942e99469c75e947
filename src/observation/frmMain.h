// The observation screen frmMain: the input panel Frame8 with its nine
// fields, the function-key bar Frame10, the plan PicMain, the result grid
// Grid1, the panels the work modes show in place of the input panel, the
// hidden mode list Combo1 and the menu bar. Every control is a widget whose
// object name is its control name; the form's direct children are placed in
// pixels, the controls inside a frame in twips.
//
// The form's life cycle, the menu dispatcher, the mode entry, the layout
// engine, the relayout and the Enter framework are split over the frmMain_*
// sources by concern.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "core/Main_Screen.h"
#include "core/Types.h"
#include "core/Widget_Control_gui.h"
#include "observation/Field_Events.h"
#include "plan/PicMain_gui.h"
#include "platform/SerialPort.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace brolvex {

class Flex_Grid;
class Flex_Grid_Facet;
class Widget_Timer;
class PicMain_Plan;
class Lan_Link;
class Lan_Peer;
struct Work_Mode_Row;

class frmMain : public QMainWindow, public Main_Screen {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // ---- The screen's interface.
  SerialPort& Comm() override { return comm_; }
  Screen_Timer& Timer1() override;
  Screen_Control& Control(QStringView name) override;
  Screen_Grid& Grid1() override;
  Screen_Plan& Plan() override;
  Screen_Measurement& Measurement() override;
  QWidget* Form() override { return this; }
  void Show_Keypad(int field_code, int keypad_flag) override;
  void Set_Keypad_Shown(Byte shown) override;
  void Disp_Last_Name(int target_code) override;
  void Focus_Observation_Field() override { Focus_First_Field(); }
  void Show_List1(const QStringList& items, std::optional<QPoint> position) override;
  void Set_Combo_Drop_Height(Screen_Control& list) override;
  // The linked copy over Winsock1 (the messages both ways).
  Screen_Peer& Peer() override;

  // ---- Life cycle.
  // The load step: placement from the settings, the mode list, the set-up,
  // the floating controls and the run-time palette controls.
  void Form_Load();
  void Init_Observation_Screen();
  // The close path (close box and command 2); it is refused, in words, while
  // a routine reads the screen's port, and otherwise never cancels the close.
  void Close_Observation_Screen();
  bool Leave_Refused_While_Reading();
  void Leave_Observation_Screen();
  void Unload_Satellite_Forms();
  // The wheel handling of the window (with the wheel option on): a wheel
  // turn anywhere on the form zooms the plan about the last pointer position
  // over it, and still reaches the control under the pointer.
  void Install_Wheel_Handling();
  void Remove_Wheel_Handling();
  bool Wheel_Installed() const { return wheel_installed_; }
  // Closed and unloaded: it goes once no wait is under way.
  bool Unloaded() const { return unloaded_; }
  void Wheel_Window_Proc(int delta);
  // Timer1's tick: the instrument link's reply time-out check.
  void Timer1_Timer();

  // ---- Menus.
  void Run_Menu_Command(Integer command);
  void Quick_Sima_Save();

  // ---- Mode entry.
  void Combo1_Click();
  void Combo_Set(Integer mode) override;
  // The entry of `mode`, and after it the last one chosen while it ran.
  // From the list, an entry also turns the mode's tools off and shows its
  // caption.
  void Run_Mode_Entries(Integer mode, bool from_list);
  void Enter_Mode(Integer mode, bool from_list);
  void Enter_Work_Mode(Integer mode);
  void Ask_Save_Field_Book();

  // ---- Layout.
  void Layout_Mode_Screen(int previous_mode) override;
  void Set_Input_Labels();
  void Focus_First_Field();
  void Show_Line_Button(Integer enable_flag) override;
  void Move_Cursor_To_Register() override;
  // The field-book and inverse-radial grids of the measuring keys.
  void Write_Obs_Grid_Row(int part) override;
  void Fill_Inverse_Radial_Grid() override;
  void Insert_Grid_Row() override;

  // ---- Relayout.
  void resize_cmd();
  void Keep_Busy_Label_Clear();
  void resize_form();   // resize_cmd, then reselects the entry of WorkMode

  // ---- Enter framework.
  void Process_Field_Enter(int code) override;
  void Focus_Next_Field(int code) override;
  void Resolve_Point_Fields(int code) override;
  void Register_Current_Point(int code, Long& index) override;

  // 1 "４点", 2 "3点1方向角", 3 "2点2方向角", 4 "直線と円", 5 "1点－円", 0 other texts.
  Integer Get_Intersection_Kind() const;

  // The control of that name (names compare without regard to case).
  QWidget* Find_Control(const QString& name) const;
  template <typename W>
  W* Ctl(const char* name) const {
    return qobject_cast<W*>(Find_Control(QString::fromLatin1(name)));
  }
  Flex_Grid* Grid1_Widget() const { return grid1_; }
  PicMain_View* PicMain() const { return pic_main_; }
  QComboBox* Combo1() const { return combo1_; }

  // Window placement in twips, as the settings keep it.
  int Window_Width_Twips() const;
  int Window_Height_Twips() const;

  // ---- Measuring: the link's host routines and the key bar.
  void Get_Rs232cTS2(const Ts_Reading& reading) override;
  void cmdTouroku_Click() override;
  void CmdTourokuTs_Click() override;
  void cmdSetuzoku_Click();
  // The view keys F1 to F4, F9, F10 and F11 (frmMain_Keys.cpp).
  void cmdZoom_Click();
  void cmdZentai_Click();
  void cmdIn_Click();
  void cmDout_Click();
  void cmdLine_Click();
  void cmdF10_Click();
  void CmdF11_Click();
  void Calc_Radial_Point(int flag) override;
  void Calc_Radial_Point_Gpt800() override;
  // The key-down event of a function key (112 F1 to 123 F12).
  void Function_Key(int key_code);
  // The serial receive event.
  void On_Comm();

  // ---- Stake-out and batter boards (frmMain_Stake.cpp).
  void Guide_Stake(const Ts_Reading& reading, int flag, int flag2) override;
  void Guide_Batter_Measure(const Ts_Reading& reading) override;
  void Set_Stake_Target(int no_redraw) override;
  QImage* Guide_Picture() override;
  int Guide_Picture_Frame_Pixels() const override;

  // Form-level state.
  Byte ModeClickRan = 0;
  Integer BoundaryFromMeasuring = 0;
  Byte ObsValueSource = 0;
  Byte CobTSSetBusy = 0;
  Long LineStartPoint = 0;
  Long CadLineEditIndex = 0;

  // ---- The nine boxes of the input panel: their events (Input_Fields_gui.cpp).
  void Field_KeyPress(Obs_Box box, int& key_code);
  void Field_Click(Obs_Box box);
  void Field_DblClick(Obs_Box box);
  void Field_GotFocus(Obs_Box box);
  void Field_Change(Obs_Box box);
  Field_Context Field_Rules_Context() const;
  // ---- A picked point into the fields, and the check box chkKakuti (Picked_Point_gui.cpp).
  void Put_Picked_Point() override;
  void chkKakuti_Click();
  // ---- The keypads: Enter delivered to the box KeypadField names (Keypads_gui.cpp).
  Q_INVOKABLE void SetEnter();
  // ---- Grid1's events (Result_Grid_Events_gui.cpp).
  void Grid1_MouseUp();
  void Grid1_LeaveCell();
  // ---- Labels and name lists (Name_Lists_gui.cpp), floating buttons (Floating_Buttons_gui.cpp).
  void Label_Click(const char* label);
  void Label5_MouseDown();
  void List1_Click();
  void List2_Click();
  void Floating_Click(const char* control);
  // 2: an observation in the fields waits for F7; 1: a registration did not
  // complete; 0: nothing pending.
  Byte ObsRowState = 0;
  // The drag of the keypads and the floating controls: 0 idle, 1 pressed,
  // 2 moved while pressed; the press position in twips of the control.
  Byte FloatDragState = 0;
  Single FloatPressX = 0, FloatPressY = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The window's resize: the relayout and a redraw, unless the screen is busy.
  void Form_Resize();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Build_Controls();
  void Build_Input_Panel();
  void Build_Key_Bar();
  void Build_Panels();
  void Build_Menus();
  void Create_Run_Time_Controls();
  void Wire_Fields();
  void Wire_Division_Panel();
  void Wire_Number_Boxes();
  void Wire_Point_Name_Box();
  void Validate_Floating_Positions();
  void Place_Kept(const QMargins& frame);
  void Place_Once_Framed();
  void Form_Unload();
  void Select_Mode_Entry(Integer mode);
  // Selects the current mode's entry again, as a list index set to the same
  // value: a click only when the selection was elsewhere.
  void Reselect_Mode_Entry();
  void Set_Mode_Caption();
  void Run_Menu_Action(int menu, int item);
  friend class frmMain_Test_Access;

  // Mode entry steps.
  bool Offer_Continue(Integer old_mode, Integer new_mode, bool& resumed);
  void Run_Follow_Up(const Work_Mode_Row& row, bool resumed);
  void Give_Entry_Focus(const Work_Mode_Row& row, bool resumed);

  // Layout steps.
  void Common_Reset(Integer previous_mode);
  void Standard_Panel();
  void Instrument_Marking();
  void Apply_Mode_Keys(const Work_Mode_Row& row);
  void Mode_Step();
  void BlXy_Arrangement();
  void Gps_Arrangement();
  void Line_Edit_Arrangement();
  void Division_Arrangement();
  void Layout_Extension_Offset();
  void Layout_Intersection();
  void Layout_Parallel_Line();
  void Layout_Perpendicular();
  void Layout_Pair_Grid();
  // Grid1 emptied to the given column widths (twips), two rows, with the
  // bold heading cells of columns 1 and 2; drawing held off for the caller.
  Flex_Grid& Start_Heading_Grid(std::initializer_list<int> widths);
  void Suggest_Result_Name();

  // Measuring: wiring, reception, the layouts and Enter cases of modes 1,
  // 42, 3, 9, 10 and 62.
  void Wire_Measurement();
  void Receive_Gps_Text(const QByteArray& text) override;
  void Ts_Reply_Processed() override;
  void Layout_Radial();
  void Layout_Field_Book_Grid();
  void Restore_Kept_Setup();
  void Layout_Inverse_Radial();
  void Layout_Resection();
  void Layout_Boundary();
  void New_Radial_Setup(Integer code);
  QString Text_Of(const char* name) const;
  void Enter_Height_Field(Integer code);
  void Enter_Radial(Integer code);
  void Enter_Field_Book(Integer code);
  void Enter_Inverse_Radial(Integer code);
  void Enter_Resection(Integer code);
  void Enter_Boundary(Integer code);
  // Stake-out and batter boards: layouts, Enter cases, the guidance panel's wiring.
  void Layout_Stake();
  void Layout_Batter();
  void Enter_Stake(Integer code);
  void Enter_Batter(Integer code);
  void New_Stake_Setup(Integer code);
  void New_Stake_Target();
  void Upload_Stake_Target();
  void Wire_Stake_Panel();

  // Enter cases of the calculation modes.
  void Enter_Standard_Field(Integer code);
  void Enter_Helmert(Integer code);
  void Rewrite_Decimals(const char* field, int decimals);
  void Calc_Mode(int no_redraw, int show_given);
  void Apply_Measuring_Mode(int index);
  void CobTSSet_Click();
  void Set_Extension_Kind_Fields();
  void Set_Intersection_Kind_Fields();
  void Fill_Kinds(const QStringList& kinds);
  void Refresh_Observation_Options();
  void Reselect_Current_Entry();
  void Record_View_Range();

  // Shorthands on controls by name.
  QWidget* W(const char* name) const;
  void Show(const char* name, bool on);
  void Enable(const char* name, bool on);
  void Caption_Of(const char* name, const QString& text);
  void Back(const char* name, Long colour);
  void Fore(const char* name, Long colour);
  void Field_Got_Focus(Integer code);
  void Wire_Panel_Controls();

  // ---- Calls out of the screen: the instrument link, the other subsystems'
  // forms and routines (through the services table), the plan and the peer.
  void Close_Link();
  bool Comm_Open();
  void Close_Comm_Port();
  void Fill_Mode_List();
  void Laser_Pointer_Off();
  void Unload_Satellites();
  void Show_Menu_Again();
  void Show_Save_As();
  void Run_Dialog(int action);
  void Run_Conditions(int page);
  bool Choose_Tss_File(QString& base, QString& folder);
  void Convert_Tss(const QString& folder, const QString& base);
  bool Save_Quick_Sima(const QString& path);
  void Save_Field_Book_Grid();
  void Plan_Draw(int overlay);
  void Plan_Redraw();
  void Plan_Refresh_View();
  void Plan_Tool_Off();
  void Layout_Palette();
  void Peer_Open_Link();
  void Peer_Send(int code, const QString& text);
  void Peer_Send_Setup();
  void Measure_Keizoku(int kind, int port_flag, bool& resumed);
  void Measure_Restore_Station_Setup();
  void Measure_Calc_Radial_Point(int flag);
  void Measure_Set_Stake_Target(int flag);
  void Gps_Name_Focus();
  void Gps_Antenna_Focus();
  void Gps_Panel_Layout();
  void Gps_Name_Entered();
  void Gps_Antenna_Entered();
  void Line_Edit_Layout();
  void Line_Edit_Angle();
  void Line_Edit_Focus_Bs();
  void Resolve_Line_Edit_Field(Integer code);
  void Division_Layout();
  void Division_Step();
  void Enter_BL_XY_Layout();
  void Calc_BL_XY();
  bool BL_XY_Name_Entered();
  void Level_Stake();
  void Levelling_Book();
  void Batter_Point_Entered();
  void Helmert_Overlay();

  // The screens of the area, distance, ST and corner-cut modes (frmMain_Cogo.cpp).
  void Layout_Coord_Area();
  void Layout_Distance_Direction();
  void Layout_St_Calc();
  void Layout_Corner_Cut();
  // Modes 52 and 63: the IP or break entry panel, opened on the last entry.
  void Enter_Coord_Area(Integer code);
  void Enter_Distance_St(Integer code);
  void Enter_Corner_Cut(Integer code);
  void CheckTrv_Click();
  // Point record, traverse and transfer modes: layouts and Enter cases.
  void Layout_Point_Record();
  void Show_Point_Record(Long index);
  void Enter_Point_Record(Integer code);
  void Layout_Traverse();
  void Clear_Result_Grid();
  void Enter_Traverse(Integer code);
  void Layout_Syubo_Print();
  void Layout_Transfer();
  // The keys: wiring, F7 of the calculation and file modes (true when the
  // mode's branch ran), and their steps.
  void Wire_Keys();
  bool Register_Key_Calc();
  void Register_Parallel_Line();
  void Delete_Points();
  bool Register_Chainage_Break();
  bool Guidance_Shown() const;
  void Earthwork_Volume();
  void F9_Radial();
  void F9_Stake();
  void F9_Rosen_Inverse_Width();
  void F9_Field_Book();
  bool Ask_Print();
  void F11_Radial();
  void F11_Stake();
  void F11_Coord_Area();
  void F11_Rosen_Inverse_Width();
  // The check boxes and Grid1 in the modes that use them.
  void Show_Side_Grid();
  void Hide_Side_Grid();
  void Trv_Coord_Area(bool ticked);
  void Trv_Rosen_Inverse_Width(bool ticked);
  void Trv_Boundary(bool ticked);
  void Kakuti_Point_Record(bool ticked);
  bool Grid_Row_Taken(int row) const;
  void Grid_Up_Inverse_Radial(int row);
  void Grid_Up_Highlight(int row);
  void Grid_Leave_Highlight();
  void Grid_Up_Field_Book(int row);
  void Grid_Up_Point_Record(int row);
  // The screen's own routines of the modes go onto their records there.
  friend struct Screen_Mode_Slots;

  Flex_Grid* grid1_ = nullptr;
  PicMain_View* pic_main_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool first_resize_done_ = false;
  bool unloaded_ = false;
  // The outer place kept from the last session (frame included), and
  // whether the window has been placed there within its real frame.
  QRect kept_place_;
  bool place_framed_ = false;
  SerialPort comm_;
  std::unique_ptr<Widget_Timer> timer_facet_;
  std::unique_ptr<Flex_Grid_Facet> grid_facet_;
  std::unique_ptr<PicMain_Plan> plan_;
  std::unique_ptr<Screen_Measurement> measurement_facet_;
  bool receiving_ = false;
  int receiving_waits_ = 0;   // the waits for the user open when the processing began
  QByteArray held_text_;
  Widget_Controls controls_{this};
  std::unique_ptr<Main_Screen_Registration> registration_;
  bool in_click_ = false;
  bool entering_ = false;    // a mode entry runs
  Integer queued_mode_ = 0;  // the mode chosen while it runs (0: none)
  bool queue_holds_link_ = false;  // the partner's messages wait behind it
  bool wheel_installed_ = false;
  // The peer-link socket control Winsock1 (a child of the form).
  Lan_Link* winsock1_ = nullptr;
  std::unique_ptr<Lan_Peer> lan_peer_;
};

// The six traverse modes (radial, open, link, two-point, closed, three-point).
bool Is_Traverse_Mode(Integer mode);

// The one observation screen while it is loaded (nullptr otherwise).
frmMain* Observation_Screen();
// Open_Observation_Screen's show step: makes and loads the form when it is
// not loaded and shows it; the first resize enters WorkMode.
void Show_frmMain();

}  // namespace brolvex
