// Calls that go up: routines of subsystems built on top of the one that calls
// them (the site storage asking the plan view for its extents, the GPS path
// asking the observation files to open the raw log, ...). Each such routine
// is one row of one table, Services(): the row carries the routine's name,
// the subsystem that supplies it and, once that subsystem has installed it,
// the routine itself.
//
// A row not installed does nothing, or gives the neutral answer written
// beside it, so that a subsystem links and is tested without the ones above
// it. Missing_Services() names the rows still empty; the program's start
// installs every row whose subsystem is built (Install_Program_Services in
// app), and a test of the whole program checks that none is left.
//
//   Services().Calc_Data_Extents(0);                                   // a call
//   Services().Calc_Data_Extents.Install([](Integer f) { ... });      // its supplier
//
// Calls into the observation screen itself go through Main_Screen
// (core/Main_Screen.h), not through this table.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Types.h"

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace brolvex {

// The subsystems in building order, by their folders under src/.
enum class Subsystem : int {
  core = 1, geodesy, instruments, observation, measurement, plan, obsfiles, books, traverse,
  setobs, route, sections, area, exchange, plot, cadio, terrain
};
// The folder name of a subsystem ("plan").
const char* Subsystem_Folder(Subsystem s);

class Service_Table;
struct Preview_Scale;   // core/PlotList.h
class Plan_Picture;     // plan/PlanPicture.h
class Screen_Plan;      // core/Main_Screen.h

// One triangle of a terrain model: Deleted (non-zero: not part of the model),
// its three vertices (numbers in the vertex list of its build, ascending),
// its plan area in square metres (set by the volume calculation) and the
// point-list indices of its three vertices.
struct TinTriangleRec {
  Integer Deleted = 0;
  Long VertexA = 0, VertexB = 0, VertexC = 0;
  Double Area = 0;
  Long PointA = 0, PointB = 0, PointC = 0;
};
// What building the terrain model of the site's points gives: its live
// triangles, the points left out for want of a height, and whether its
// files were written.
struct Tin_Build_Result {
  Long triangles = 0;
  Long left_out = 0;
  bool files_written = true;
};
// What one volume calculation gives: the volume against the reference
// elevation, the plan area and count of the triangles inside the boundary,
// the triangles themselves, and the reason when it was refused (empty when
// computed); whether its files were written.
struct Tin_Volume_Result {
  Double volume = 0;
  Double area = 0;
  Long count = 0;
  std::vector<TinTriangleRec> triangles;
  QString refusal;
  bool files_written = true;
};

// What the table knows of a row besides its routine.
class Service_Row_Base {
 public:
  Service_Row_Base(Service_Table* table, const char* name, Subsystem supplier);
  Service_Row_Base(const Service_Row_Base&) = delete;
  Service_Row_Base& operator=(const Service_Row_Base&) = delete;
  virtual ~Service_Row_Base() = default;
  const char* Name() const { return name_; }
  Subsystem Supplier() const { return supplier_; }
  virtual bool Installed() const = 0;
  virtual void Uninstall() = 0;
  // Puts back, when called, what is installed now (nothing, if nothing is).
  virtual std::function<void()> Restorer() = 0;

 private:
  const char* name_;
  Subsystem supplier_;
};

template <class Signature>
class Service_Row;

// One row: a routine of that signature, or nothing until it is installed.
// Calling an empty row does nothing and gives R's neutral value (0, false,
// an empty text or list) unless the row names another.
template <class R, class... Args>
class Service_Row<R(Args...)> final : public Service_Row_Base {
  struct None {};
  using Neutral = std::conditional_t<std::is_void_v<R>, None, R>;

 public:
  template <class N = Neutral>
    requires(!std::is_void_v<R>)
  Service_Row(Service_Table* table, const char* name, Subsystem supplier, N neutral = N{})
      : Service_Row_Base(table, name, supplier), neutral_(std::move(neutral)) {}
  Service_Row(Service_Table* table, const char* name, Subsystem supplier)
    requires std::is_void_v<R>
      : Service_Row_Base(table, name, supplier) {}

  void Install(std::function<R(Args...)> routine) { routine_ = std::move(routine); }
  // Empties the row and gives what was installed, for a caller that must run
  // without the routine for a while and installs it again afterwards.
  std::function<R(Args...)> Take() { return std::exchange(routine_, nullptr); }
  bool Installed() const override { return static_cast<bool>(routine_); }
  void Uninstall() override { routine_ = nullptr; }
  std::function<void()> Restorer() override {
    return [this, kept = routine_] { routine_ = kept; };
  }

  R operator()(Args... args) const {
    if constexpr (std::is_void_v<R>) {
      if (routine_) routine_(std::forward<Args>(args)...);
    } else {
      return routine_ ? routine_(std::forward<Args>(args)...) : neutral_;
    }
  }

 private:
  std::function<R(Args...)> routine_;
  [[no_unique_address]] Neutral neutral_{};
};

class Service_Table {
  // Filled by the rows as they are made, in their order below.
  std::vector<Service_Row_Base*> rows_;
  friend class Service_Row_Base;

 public:
  Service_Table() = default;
  Service_Table(const Service_Table&) = delete;
  Service_Table& operator=(const Service_Table&) = delete;

  const std::vector<Service_Row_Base*>& Rows() const { return rows_; }

  // ---- Forms of the core (1) that its computation calls.
  // Enables the main menu's CmdKansoku and CmdSima buttons once a site is open.
  Service_Row<void()> Enable_Menu_Buttons{this, "Enable_Menu_Buttons", Subsystem::core};
  // Data exchange (14): builds the option and file panels on the new main
  // menu and wires the buttons of its data panels.
  Service_Row<void(QWidget* menu)> Attach_Data_Panels{this, "Attach_Data_Panels", Subsystem::exchange};

  // ---- Coordinate geometry and geodesy (2).
  // Local coordinate system: frmNini, modally, centred on `genba` (the site
  // dialog), on the site whose management file has just been read.
  Service_Row<void(QWidget* genba)> Show_frmNini{this, "Show_frmNini", Subsystem::geodesy};
  // Centre-line intersection: Load_Center_Kouten_File(path).
  Service_Row<void(const QString& path)> Load_Center_Kouten_File{this, "Load_Center_Kouten_File",
                                                                 Subsystem::geodesy};

  // ---- Instrument link (3).
  // Load_Ts_Para(model) reads the model's parameter file into the sixteen
  // link settings it holds (-1 when the file exists). The settings load calls
  // it with TsModel; not installed, the settings keep what the file gave.
  Service_Row<Integer(Byte model)> Load_Ts_Para{this, "Load_Ts_Para", Subsystem::instruments};
  // The transfer settings dialog frmSystem2, modally.
  Service_Row<void()> Show_frmSystem2{this, "Show_frmSystem2", Subsystem::instruments};
  // The items Load_Leica_Target_List and Load_Tps1200_Prism_List add to a
  // measuring-mode list (none without the file).
  Service_Row<QStringList()> Load_Leica_Target_List{this, "Load_Leica_Target_List", Subsystem::instruments};
  Service_Row<QStringList()> Load_Tps1200_Prism_List{this, "Load_Tps1200_Prism_List", Subsystem::instruments};
  // Closes the main menu's data-transfer port CommM when it is open.
  Service_Row<void()> Close_CommM{this, "Close_CommM", Subsystem::instruments};

  // ---- Observation screen (4).
  // Resets the screen's entry state (PickTargetField, ZoomBoxState,
  // PickedPointIndex 0, BacksightReading -1, PixPerMeterX and PixPerMeterY 1,
  // MainFormBusy 0) and shows frmMain modelessly (its load lays out WorkMode
  // and installs its mouse-wheel handling).
  Service_Row<void()> Show_frmMain{this, "Show_frmMain", Subsystem::observation};

  // ---- Measurement and remote link (5).
  // The wireless LAN dialog frmLan, modally.
  Service_Row<void()> Show_frmLan{this, "Show_frmLan", Subsystem::measurement};

  // ---- Plan view (6).
  // Calc_Data_Extents(flag) sets DataMinX ... DataMaxY.
  Service_Row<void(Integer flag)> Calc_Data_Extents{this, "Calc_Data_Extents", Subsystem::plan};
  // Add_Cad_Line(kind, from, to, colour, line type, radius, angle 1, angle 2)
  // gives the new line's index; 0 (refused) when not installed.
  Service_Row<Integer(Integer kind, Long from, Long to, Long colour, Integer line_type, Double radius,
                      Double angle1, Double angle2)>
      Add_Cad_Line{this, "Add_Cad_Line", Subsystem::plan};
  // Every CAD line, deleted ones included, gets the colour.
  Service_Row<void(Long color)> Recolor_Cad_Lines{this, "Recolor_Cad_Lines", Subsystem::plan};
  // Shows the handwritten memo pad frmMemo (first = true) or initialises the
  // shown pad again for MemoTarget, and keeps it above the other windows.
  Service_Row<void(bool first)> Show_Memo_Pad{this, "Show_Memo_Pad", Subsystem::plan};

  // ---- Observation files (7).
  Service_Row<void()> Restore_Last_Station_Setup{this, "Restore_Last_Station_Setup", Subsystem::obsfiles};
  // Read_Kvt_Summary(path) gives the date and the station record's time.
  Service_Row<void(const QString& path, QString& date, QString& time)> Read_Kvt_Summary{
      this, "Read_Kvt_Summary", Subsystem::obsfiles};
  Service_Row<void(const QString& path, const QString& name, Integer mode)> Load_Kvt_To_Grid{
      this, "Load_Kvt_To_Grid", Subsystem::obsfiles};
  // Finish_Kvt_Log: the closing link's observation log gets its D records
  // rewritten and its closing "Z,&," line.
  Service_Row<void()> Finish_Kvt_Log{this, "Finish_Kvt_Log", Subsystem::obsfiles};

  // ---- Field books and record books (8).
  // Write_Kirokubo(frmMain, name, X, Y, H) after every append and overwrite of a point.
  Service_Row<void(const QString& name, Double x, Double y, Double h)> Write_Kirokubo{
      this, "Write_Kirokubo", Subsystem::books};
  // Write_Kirokubo_Station(frmMain): the kind-999 entry of the station, after
  // the backsight check let the user rewrite the station elevation.
  Service_Row<void()> Write_Kirokubo_Station{this, "Write_Kirokubo_Station", Subsystem::books};
  // The kind-996 (Leica target), 997 (TPS1200 prism) or 998 (SRX target)
  // entry of an instrument's message text.
  Service_Row<void(Integer kind, const QString& text)> Write_Kirokubo_Note{this, "Write_Kirokubo_Note",
                                                                         Subsystem::books};
  // Write_Day_Log(frmMain, text, flag): flag 0 the header and status lines of
  // a registration, else the observation record and the closing line.
  Service_Row<void(const QString& text, Integer flag)> Write_Day_Log{this, "Write_Day_Log", Subsystem::books};
  // Make_Kansoku_Syubo(base, report_short): the field book text and data file
  // of the observation file base + ObsFileExt; false after its message. With
  // report_short false the short records the book leaves out are not
  // reported (the caller has named them in the file they were copied from).
  Service_Row<bool(const QString& base, bool report_short)> Make_Kansoku_Syubo{this, "Make_Kansoku_Syubo",
                                                                              Subsystem::books};
  // The text viewer frmText, modally, on the document of the current WorkMode
  // (58: KvtFilePath + "_Note.txt", else WorkFilePath).
  Service_Row<void()> Show_frmText{this, "Show_frmText", Subsystem::books};

  // What the record book reads of later subsystems: the area of the last
  // division (13), the route's IP count and the inverse-width record 1 of the
  // staked point (11; false when there is none).
  Service_Row<Double()> Division_Area{this, "Division_Area", Subsystem::area};
  Service_Row<Integer()> Route_Ip_Count{this, "Route_Ip_Count", Subsystem::route};
  Service_Row<bool(QString& chainage_text, Double& offset, Double& foot_chainage, Double& foot_x,
                   Double& foot_y)>
      Route_Inverse_Width{this, "Route_Inverse_Width", Subsystem::route};

  // ---- Route (11): true when a route is computed (IpCount > 1 and MainPointCount > 0).
  Service_Row<bool()> Route_Computed{this, "Route_Computed", Subsystem::route};
  // ---- Route (11): MainPointCount = 0 and Calc_Main_Points, after the
  // route conditions changed.
  Service_Row<void()> Recalc_Route_Main_Points{this, "Recalc_Route_Main_Points", Subsystem::route};
  // Route (11): Load_Stake_Setup(path, file name) of the set-up files of modes 15-18.
  Service_Row<void(const QString& path, const QString& file)> Load_Stake_Setup{this, "Load_Stake_Setup",
                                                                               Subsystem::route};

  // ---- Cross sections and levelling (12): Load_Suijyun_File(path, name), and
  // Load_Oudan_File followed by oudan_addset.
  Service_Row<void(const QString& path, const QString& name)> Load_Suijyun_File{this, "Load_Suijyun_File",
                                                                                Subsystem::sections};
  Service_Row<void(const QString& path)> Load_Oudan_File{this, "Load_Oudan_File", Subsystem::sections};
  // Set_Level_Reading(text): a digital level's reply for the level panel of mode 3.
  Service_Row<void(const QString& text)> Set_Level_Reading{this, "Set_Level_Reading", Subsystem::sections};

  // ---- Areas and parcels (13).
  Service_Row<void()> Load_All_Kakuti{this, "Load_All_Kakuti", Subsystem::area};
  // Save_Kakuti_File(name, flag): the lot file of the picked boundary points
  // SelectedPoint(1..SelectedCount) under the file-safe name; true when written.
  Service_Row<bool(const QString& name, int flag)> Save_Kakuti_File{this, "Save_Kakuti_File", Subsystem::area};
  Service_Row<void(const QString& path)> Open_Kakuti{this, "Open_Kakuti", Subsystem::area};
  Service_Row<void(const QString& file, QString& area, QString& height)> Read_Kakuti_Area{
      this, "Read_Kakuti_Area", Subsystem::area};
  // Sets Grid1 up as the triangle table of the triangle division, lays the
  // screen out again and redraws.
  Service_Row<void(int flag)> Init_Sansya_Grid{this, "Init_Sansya_Grid", Subsystem::area};
  // Redraws the triangle-division table of the user's triangles, and the
  // figure of the last automatic triangle division.
  Service_Row<void(int flag)> Calc_Sansya_Table{this, "Calc_Sansya_Table", Subsystem::area};
  Service_Row<void(int first_flag, int second_flag)> Draw_Sansya_Division{this, "Draw_Sansya_Division",
                                                                         Subsystem::area};
  // SansyaDone: the triangle table is in use with the area.
  Service_Row<void(Byte done)> Set_Sansya_Done{this, "Set_Sansya_Done", Subsystem::area};

  // ---- Data exchange (14): the points chosen for sending in mode 59 (all,
  // those inside the range polygon, or the picked ones), as point indices.
  Service_Row<std::vector<Long>()> Get_Selected_Points{this, "Get_Selected_Points", Subsystem::exchange};
  // ---- Data exchange (14): GpsLogPath = "".
  Service_Row<void()> Forget_Gps_Log_Path{this, "Forget_Gps_Log_Path", Subsystem::exchange};

  // ---- Drawing output (15).
  // The symbol lines in use whose line symbol is a symbol (first element's
  // sixth field 4; `symbols` true) or an enclosure get the colour.
  Service_Row<void(Long color, bool symbols)> Recolor_Symbol_Lines{this, "Recolor_Symbol_Lines",
                                                                  Subsystem::plot};
  Service_Row<void()> Remember_Printer{this, "Remember_Printer", Subsystem::plot};
  // Load_Line_Symbols("PAT", "pat").
  Service_Row<void()> Load_Line_Symbols{this, "Load_Line_Symbols", Subsystem::plot};

  // ---- Terrain (17): TinShown = 0; the terrain model hidden or shown (0 when not installed).
  Service_Row<void()> Hide_Tin{this, "Hide_Tin", Subsystem::terrain};
  Service_Row<Byte()> Tin_Hidden{this, "Tin_Hidden", Subsystem::terrain};
  Service_Row<Byte()> Tin_Shown{this, "Tin_Shown", Subsystem::terrain};

  // ---- What the plan view's redraw, mouse and taps call of later subsystems.
  // Each drawing row draws on the plan picture PicMain (those given a picture
  // on the plan being redrawn, PicMain's or the set-observation form's); a
  // no_redraw of 1 draws on the plan as it stands (the redraw's mode figure).
  // Measurement (5): turning the instrument to a tapped position (tool 31).
  Service_Row<void(Double x, Double y)> Turn_Ts_To_Point{this, "Turn_Ts_To_Point", Subsystem::measurement};
  // Route (11): the route on a plan (the observation screen's, or the
  // picture a redraw is drawing); no_redraw 0 redraws that plan first. The
  // route modes draw their own figures through their handler records.
  Service_Row<void(Screen_Plan& plan, int no_redraw)> Draw_Rosen_Plan{this, "Draw_Rosen_Plan", Subsystem::route};
  // Areas (13): the division figure of modes 49 and 50; the parcel whose
  // label lies within 20 pixels of a position (0 none).
  Service_Row<void(int no_redraw)> Calc_Kakuti_Division{this, "Calc_Kakuti_Division", Subsystem::area};
  Service_Row<Integer(Double x, Double y)> Find_Kakuti_Label{this, "Find_Kakuti_Label", Subsystem::area};
  // Drawing output (15): the symbol lines, a segment of the current line
  // symbol (the rubber band), the symbol line within 10 pixels (0 none) and
  // deleting it when it is of the category, the end of a symbol line by a
  // right click, the plot list, and the turn shown in the drawing dialog.
  Service_Row<void(Plan_Picture& picture)> Draw_Symbol_Lines{this, "Draw_Symbol_Lines", Subsystem::plot};
  Service_Row<void(Double x1, Double y1, Double x2, Double y2, Long colour, Double size1, Double size2)>
      Draw_Symbol_Segment{this, "Draw_Symbol_Segment", Subsystem::plot};
  Service_Row<Long(Double x, Double y)> Find_Symbol_Line_At{this, "Find_Symbol_Line_At", Subsystem::plot};
  Service_Row<bool(Long index, Byte category)> Delete_Symbol_Line{this, "Delete_Symbol_Line",
                                                                  Subsystem::plot};
  Service_Row<void()> End_Symbol_Line{this, "End_Symbol_Line", Subsystem::plot};
  Service_Row<void()> Clear_Plot_List{this, "Clear_Plot_List", Subsystem::plot};
  // The names of the line symbols, in list order: those of category 4
  // (symbols: true) or all the others. Find_Line_Symbol(name, type, size)
  // makes the symbol current and gives its first element's type and size;
  // false when there is no such symbol.
  Service_Row<QStringList(bool symbols)> Line_Symbol_Names{this, "Line_Symbol_Names", Subsystem::plot};
  Service_Row<bool(const QString& name, Integer& type, Double& size)> Find_Line_Symbol{
      this, "Find_Line_Symbol", Subsystem::plot};
  // Add_Symbol_Line_Vertex(flag, symbol name, x, y, colour, size 1, size 2):
  // flag 0 starts a new symbol line, 1 continues the current one; the
  // record's index, 0 when refused. Symbol_Placement_Kind: the fifth number
  // of the current symbol's first element (3, 4 one symbol per tap; 5 a
  // four-point figure; else a polyline).
  Service_Row<Long(Integer flag, const QString& name, Double x, Double y, Long colour, Double size1,
                   Double size2)>
      Add_Symbol_Line_Vertex{this, "Add_Symbol_Line_Vertex", Subsystem::plot};
  Service_Row<Integer()> Symbol_Placement_Kind{this, "Symbol_Placement_Kind", Subsystem::plot};
  Service_Row<void(const QString& ddd_mmss)> Show_Zu_Rotation{this, "Show_Zu_Rotation", Subsystem::plot};
  // CAD exchange (16): the DXF background, the box of its vertices and
  // points for the data extents (false when it has none), and the
  // reference-point picks of tools 32 to 35.
  Service_Row<void(Plan_Picture& picture)> Draw_Dxf_Background{this, "Draw_Dxf_Background", Subsystem::cadio};
  Service_Row<bool(Double& min_x, Double& min_y, Double& max_x, Double& max_y)> Dxf_Background_Extent{
      this, "Dxf_Background_Extent", Subsystem::cadio};
  Service_Row<void(Byte tool, Double x, Double y)> Pick_Dxf_Ref_Point{this, "Pick_Dxf_Ref_Point",
                                                                      Subsystem::cadio};
  // Terrain (17): the triangulation, and its height at a position (-9999 outside).
  Service_Row<void()> Draw_Tin{this, "Draw_Tin", Subsystem::terrain};
  Service_Row<Double(Double x, Double y)> Get_Tin_Height{this, "Get_Tin_Height", Subsystem::terrain,
                                                        Double(-9999)};

  // ---- Calls of the observation screen's menus, mode entry and fields
  // into the subsystems that own them.
  // Measurement and remote link (5).
  // Open_Lan_Link on Winsock1, and Send_Lan_Setup to the partner.
  Service_Row<void()> Open_Lan_Link{this, "Open_Lan_Link", Subsystem::measurement};
  Service_Row<void()> Send_Lan_Setup{this, "Send_Lan_Setup", Subsystem::measurement};
  // What the measuring flow calls of the peer link and of later subsystems.
  // Disable_Lan_Display_Buttons: the keys a display-only copy may not use.
  Service_Row<void()> Disable_Lan_Display_Buttons{this, "Disable_Lan_Display_Buttons", Subsystem::measurement};
  // Plan view (6): the memo-phrase dialog frmMemo2 and the handwritten pad
  // frmMemo, modally; Open_Hand_Memo(-index) after a registration; the view
  // recentred on CurPointX, CurPointY; true unless a palette tool is on;
  // the colour and line kind of the palette; Extend_Cad_Line_To_Line(a, b):
  // true when the end of line a could be brought onto line b (and b's end onto a).
  // Draw_Station_Lines(no_redraw): the lines from the station to the
  // backsight and to every picked point (the overlay of mode 3).
  Service_Row<void(Integer no_redraw)> Draw_Station_Lines{this, "Draw_Station_Lines", Subsystem::plan};
  // Add_Length_Label(a, b): a two-point length label on the plan.
  Service_Row<void(Long a, Long b)> Add_Length_Label{this, "Add_Length_Label", Subsystem::plan};
  Service_Row<void()> Show_frmMemo2{this, "Show_frmMemo2", Subsystem::plan};
  Service_Row<void()> Show_frmMemo{this, "Show_frmMemo", Subsystem::plan};
  Service_Row<void(Long signed_index)> Open_Hand_Memo{this, "Open_Hand_Memo", Subsystem::plan};
  Service_Row<void()> Center_View_On_Point{this, "Center_View_On_Point", Subsystem::plan};
  Service_Row<bool()> Is_Cad_Tool_Off{this, "Is_Cad_Tool_Off", Subsystem::plan, true};
  Service_Row<void(Long& colour, Integer& line_kind)> Get_Cad_Line_Attr{this, "Get_Cad_Line_Attr", Subsystem::plan};
  Service_Row<bool(Long line, Long onto)> Extend_Cad_Line_To_Line{this, "Extend_Cad_Line_To_Line", Subsystem::plan};
  // Drawing output (15): Add_Parallel_Cad_Line(line, offset, colour, kind)
  // gives the new line's index (0 none); positive offsets lie to the right.
  Service_Row<Long(Long line, Double offset, Long colour, Integer kind)> Add_Parallel_Cad_Line{
      this, "Add_Parallel_Cad_Line", Subsystem::plot};
  // Plan view (6).
  // Toggle_Cad_Tool(-1): no tool on, the palette refreshed and the plan redrawn.
  Service_Row<void(int tool)> Toggle_Cad_Tool{this, "Toggle_Cad_Tool", Subsystem::plan};
  Service_Row<void()> Refresh_View{this, "Refresh_View", Subsystem::plan};
  // Layout_Cad_Palette: the palette Frame6 at the plan's right edge when its
  // option is on and the plan is shown (PicMain narrower by its width), else hidden.
  Service_Row<void()> Layout_Cad_Palette{this, "Layout_Cad_Palette", Subsystem::plan};
  Service_Row<void()> Show_Previous_View{this, "Show_Previous_View", Subsystem::plan};
  // gzu_open, modally: true unless it was cancelled.
  Service_Row<bool()> Open_Drawing_Part{this, "Open_Drawing_Part", Subsystem::plan};
  Service_Row<void()> Make_Android_Background{this, "Make_Android_Background", Subsystem::plan};
  Service_Row<void()> Place_Map_Background{this, "Place_Map_Background", Subsystem::plan};
  Service_Row<void()> Unload_frmMapZahyo{this, "Unload_frmMapZahyo", Subsystem::plan};
  // Take_Map_Ref_Point(tool 53 or 54, x, y): a tap on the plan gives the
  // geo-reference dialog's first or second point the nearest registered point.
  Service_Row<void(Byte tool, Double x, Double y)> Take_Map_Ref_Point{this, "Take_Map_Ref_Point",
                                                                      Subsystem::plan};
  // The line-editing panel frmLine of mode 37: loaded, shown without blocking
  // and kept above the screen without taking the focus, then set up for the
  // current plan tool (Update_Line_Panel).
  Service_Row<void()> Show_Line_Panel{this, "Show_Line_Panel", Subsystem::plan};
  // Observation files (7).
  Service_Row<void()> Show_frmKvtEdit{this, "Show_frmKvtEdit", Subsystem::obsfiles};
  Service_Row<void()> Show_frmKVTList{this, "Show_frmKVTList", Subsystem::obsfiles};
  // Save_Kvt_From_Grid: the field-book grid as an observation file named after txtBs.
  Service_Row<void()> Save_Kvt_From_Grid{this, "Save_Kvt_From_Grid", Subsystem::obsfiles};
  // The record-book conversion window frmkirokuKVT, modally.
  Service_Row<void()> Show_frmkirokuKVT{this, "Show_frmkirokuKVT", Subsystem::obsfiles};
  // The data panel's "ＫＶＴ座標保存": the live points of the kinds the filter
  // selects (entries 1 to 6) as G records at the path; false when not written.
  Service_Row<bool(const QString& path, const QString& job_name, const std::vector<Integer>& kinds)>
      Save_Points_As_Kvt{this, "Save_Points_As_Kvt", Subsystem::obsfiles};
  // Field books and record books (8).
  Service_Row<void()> Show_frmKirokubo{this, "Show_frmKirokubo", Subsystem::books};
  Service_Row<void()> Unload_frmKirokubo{this, "Unload_frmKirokubo", Subsystem::books};
  // F11 of mode 59 after "印刷しますか。": the coordinate list of the chosen points.
  Service_Row<void()> Print_Point_List{this, "Print_Point_List", Subsystem::books};
  // F11 of mode 3 after "印刷しますか。": the radial inverse calculation sheet
  // of the station, the backsight and the picked targets.
  Service_Row<void()> Print_Radial_Inverse{this, "Print_Radial_Inverse", Subsystem::books};
  // Set observation (10): Convert_Tss_To_Kvt(folder, base name).
  Service_Row<void(const QString& folder, const QString& base)> Convert_Tss_To_Kvt{this, "Convert_Tss_To_Kvt",
                                                                                   Subsystem::setobs};
  // Cross sections and levelling (12): the levelling form, modally; the level
  // panel's height staking; the levelling book of frmOudanMain.
  Service_Row<void()> Show_frmOudanMain{this, "Show_frmOudanMain", Subsystem::sections};
  Service_Row<void()> Calc_Level_Stake{this, "Calc_Level_Stake", Subsystem::sections};
  Service_Row<void()> Calc_Suijyun_Syubo{this, "Calc_Suijyun_Syubo", Subsystem::sections};
  // The levelling route dialog frmLevel, modally; gives CancelFlag (0 finished).
  Service_Row<Integer()> Show_frmLevel{this, "Show_frmLevel", Subsystem::sections};
  // Areas and parcels (13): one area-division step of modes 49 and 50 is
  // Calc_Kakuti_Division above.
  // Data exchange (14): the quick SIMA file of every point and group at the
  // path; true when the file was written.
  Service_Row<bool(const QString& path)> Save_Quick_Sima{this, "Save_Quick_Sima", Subsystem::exchange};
  // Draw_Point_Selection: the marks of the point selection (or the range
  // polygon being drawn) on the plan picture PicMain.
  Service_Row<void()> Draw_Point_Selection{this, "Draw_Point_Selection", Subsystem::exchange};
  // Drawing output (15).
  Service_Row<void()> Show_frmKigou{this, "Show_frmKigou", Subsystem::plot};
  Service_Row<void()> Show_frmYoushi{this, "Show_frmYoushi", Subsystem::plot};
  // frmZu loaded and shown above all windows; Unload_frmZu closes it.
  Service_Row<void()> Show_frmZu{this, "Show_frmZu", Subsystem::plot};
  Service_Row<void()> Unload_frmZu{this, "Unload_frmZu", Subsystem::plot};
  Service_Row<void()> Show_Printer_Setup{this, "Show_Printer_Setup", Subsystem::plot};
  // Print_Plot_List(painter, printer): the plot list on the printer's current
  // page (false when nothing could be printed); Measure_Digit_Width: the
  // width in mm of a digit of 3 mm text in the printed face.
  Service_Row<bool(QPainter& painter, QPrinter& printer)> Print_Plot_List{this, "Print_Plot_List",
                                                                         Subsystem::plot};
  Service_Row<Single()> Measure_Digit_Width{this, "Measure_Digit_Width", Subsystem::plot, Single(1.427)};
  // CAD file exchange (16): the DXF loading dialog, modeless, and its unloading.
  Service_Row<void()> Show_frmDxfLoad{this, "Show_frmDxfLoad", Subsystem::cadio};
  Service_Row<void()> Unload_frmDxfLoad{this, "Unload_frmDxfLoad", Subsystem::cadio};
  // Read_Dxf_File(picture, path, scale): the plot list emptied and filled with
  // the drawing part's elements, and the whole drawing (texts as boxes, points
  // as rings) drawn on the picture fitted to it; `scale` gives the picture's
  // scale and receives the fit (kept when the fit gives up). False (CancelFlag
  // -1, the picture untouched) when the file is missing or unreadable.
  Service_Row<bool(QImage* picture, const QString& path, Preview_Scale& scale)> Read_Dxf_File{
      this, "Read_Dxf_File", Subsystem::cadio};
  // Read_Houi_Jwk(path): PlotFigure filled with the strokes and arcs of a
  // north-arrow figure file (its millimetres); false when the file does not exist.
  Service_Row<bool(const QString& path)> Read_Houi_Jwk{this, "Read_Houi_Jwk", Subsystem::cadio};
  // The plot list as a Jw_cad drawing or a DXF file (mode 1: the drawing
  // dialog's); false when nothing was written.
  Service_Row<bool(const QString& path)> Write_Jwc_File{this, "Write_Jwc_File", Subsystem::cadio};
  Service_Row<bool(const QString& path, int mode)> Write_Dxf_File{this, "Write_Dxf_File", Subsystem::cadio};
  // Read_Jwc_File(picture, mode): the Jw_cad drawing PartFilePath names drawn
  // on the picture (mode 0, the plot list left empty) or read into the plot
  // list (mode 1); false when it is missing or no drawing.
  Service_Row<bool(QImage* picture, int mode)> Read_Jwc_File{this, "Read_Jwc_File", Subsystem::cadio};
  // Plot_Dxf_Background: the DXF background's polylines and points put into
  // the plot list where they lie inside the drawing's paper range.
  Service_Row<void()> Plot_Dxf_Background{this, "Plot_Dxf_Background", Subsystem::cadio};
  // Terrain (17): TinHidden = 0, the plan draws a built triangulation again.
  Service_Row<void()> Unhide_Tin{this, "Unhide_Tin", Subsystem::terrain};

  // ---- Calls of the observation screen's panel controls (picked points,
  // the coordinate list, the route arrows).
  // Plan view (6): redraws the plan and rings the point CurrentPointIndex.
  Service_Row<void()> Highlight_Selected_Point{this, "Highlight_Selected_Point", Subsystem::plan};
  // Route (11): the distance of a route point's name, a chainage text or a
  // number; -99999 when the text is none of these.
  Service_Row<Double(const QString& text)> Get_Chainage_From_Text{this, "Get_Chainage_From_Text",
                                                                  Subsystem::route, Double(-99999)};
  // Calc_Inverse_Width(no_redraw, point selector 0 StationIndex / 1 TargetIndex):
  // the point's chainage and offset against the route into the fields.
  Service_Row<bool(int no_redraw, int point_selector)> Calc_Inverse_Width_Of{this, "Calc_Inverse_Width_Of",
                                                                             Subsystem::route};
  // Show_Break_Entry / Show_Ip_Entry(direction 1 next, else previous).
  Service_Row<void(int direction)> Show_Break_Entry{this, "Show_Break_Entry", Subsystem::route};
  Service_Row<void(int direction)> Show_Ip_Entry{this, "Show_Ip_Entry", Subsystem::route};
  // Route (11), for stake-out: Calc_Rosen_Stake_Target_Side(no_redraw) reads the
  // chainage in txtSuihei and the width in txtIH on the side Label4 shows,
  // sets StakeTargetX/Y and the target's name in CurPointName; false when
  // no target could be computed. Format_Break_Chainage: a chainage as its text.
  Service_Row<bool(int no_redraw)> Calc_Rosen_Stake_Target_Side{this, "Calc_Rosen_Stake_Target_Side",
                                                                Subsystem::route};
  Service_Row<QString(Double chainage)> Format_Break_Chainage{this, "Format_Break_Chainage", Subsystem::route};

  // ---- What the measure and connect keys F5 and F6 call of later subsystems.
  // Route (11): Save_Stake_Setup(file name) keeps the single-element set-up
  // of modes 15 to 18.
  Service_Row<void(const QString& file)> Save_Stake_Setup{this, "Save_Stake_Setup", Subsystem::route};

  // ---- Calls of the observation screen's keys F1 to F11 into the subsystems
  // that own what the keys reach.
  // Set observation (10): the set-observation form frmTuikai, modally (F10 of mode 42).
  Service_Row<void()> Show_frmTuikai{this, "Show_frmTuikai", Subsystem::setobs};
  // Route (11): the result point of modes 15 to 18 (the line, curve and
  // clothoid stakes) and 54 (the inverse width, registering form) into
  // CurPointX, CurPointY; false when it could not be computed.
  Service_Row<bool(Integer mode)> Calc_Route_Result{this, "Calc_Route_Result", Subsystem::route};
  // Route (11): F7 of modes 52 (the IP typed in the entry boxes), 53 (the
  // centre or width stake) and 63 (the chainage break typed in the entry
  // boxes, its chainage text readable).
  Service_Row<void(Integer mode)> Register_Route_Entry{this, "Register_Route_Entry", Subsystem::route};
  // Route (11): a chainage text ("No.3+5.000", a number) as a distance;
  // false when the text cannot be read.
  Service_Row<bool(const QString& text, Double& chainage)> Parse_Chainage_Text{this, "Parse_Chainage_Text",
                                                                              Subsystem::route};
  // Route (11): F11 of mode 52, the main-point sheet in the text viewer; of
  // mode 53, StakeResultCount = 0, Calc_Main_Points and the centre-point sheet.
  Service_Row<void()> Write_Main_Point_Sheet{this, "Write_Main_Point_Sheet", Subsystem::route};
  Service_Row<void()> Write_Center_Sheet{this, "Write_Center_Sheet", Subsystem::route};
  // Areas (13): Calc_Kakuti_Division(form, 1, 1), the division of modes 49
  // and 50 computed and registered; Calc_Auto_Sansya(0, form, PicMain), the
  // automatic triangle division of the picked parcel.
  Service_Row<void()> Register_Kakuti_Division{this, "Register_Kakuti_Division", Subsystem::area};
  Service_Row<void()> Calc_Auto_Sansya{this, "Calc_Auto_Sansya", Subsystem::area};
  // Data exchange (14): Save_Tin_Csv, the parcel's triangle list with slope
  // distances and 3-D areas (F11 of mode 12, written by Save_Sansya_Csv);
  // Save_Oudan_Data, the section data of mode 54 to KvtFilePath as SIMA or
  // CSV by its extension.
  Service_Row<void()> Save_Tin_Csv{this, "Save_Tin_Csv", Subsystem::exchange};
  Service_Row<void()> Save_Oudan_Data{this, "Save_Oudan_Data", Subsystem::exchange};
  // Terrain (17): Calc_Tin_Volume(reference, flag 1 outer boundary / 0 the
  // boundary with the points inside) builds the model of the parcel
  // SelectedPoint(1..SelectedCount) and gives its volume against the
  // reference elevation.
  Service_Row<Tin_Volume_Result(Double reference, Integer flag)> Calc_Tin_Volume{this, "Calc_Tin_Volume",
                                                                                 Subsystem::terrain};
  // Terrain (17): Make_Tin, the model of the site's points; the 3-D
  // wireframe view FormWireframe, modally.
  Service_Row<Tin_Build_Result()> Make_Tin{this, "Make_Tin", Subsystem::terrain};
  // Terrain (17): TinHidden = 1, the plan redraw leaves the model out.
  Service_Row<void()> Set_Tin_Hidden{this, "Set_Tin_Hidden", Subsystem::terrain};
  Service_Row<void()> Show_FormWireframe{this, "Show_FormWireframe", Subsystem::terrain};
};

// The program's one table.
Service_Table& Services();

// "name (folder)" of every row not installed whose supplier is among
// `built` (every row when `built` is empty).
QStringList Missing_Services(const std::vector<Subsystem>& built = {});
// Empties every row (tests start from a table without routines).
void Uninstall_All_Services();

}  // namespace brolvex
