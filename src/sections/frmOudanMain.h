// The cross-section and levelling form. In modes 21 and 22 it keeps the
// levelling book: the levelling panel Frame6, the function keys Frame10 and
// the levelling grid Grid1; the readings typed in TxtDLvBS / TxtDLvFS become
// rows, the book computes the heights after each one, and F7 (or F12) runs
// the full book with its save. In mode 55 it keeps one cross section: the
// section header Frame12, then the measuring panel Frame4 over the side
// grids Grid1 (left) and Grid2 (right) or the profile PicMain; every shot of
// the total station or the level becomes a row computed into offset and
// elevation, and F12 writes the section's file.
#pragma once
#include <QImage>
#include <QString>
#include <QTimer>
#include <array>

#include "core/Forms_gui.h"
#include "core/InstrumentHost.h"
#include "core/Widget_Control_gui.h"
#include "observation/Screen_Facets_gui.h"
#include "platform/SerialPort.h"
#include "sections/Oudan_Points.h"
#include "sections/Text_Grid.h"

class QAction;
class QLabel;

namespace brolvex {

class Flex_Grid;

// The profile picture: the drawing is kept in an image and painted from it.
class Profile_Picture final : public QWidget {
 public:
  Profile_Picture(QWidget* parent, const QString& name);
  QImage& Image() { return image_; }
  // A white image of the widget's size.
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

class frmOudanMain final : public Form_Dialog, public InstrumentHost {
  Q_OBJECT
 public:
  explicit frmOudanMain(QWidget* parent = nullptr);
  ~frmOudanMain() override;
  void Form_Load() override;

  // ---- InstrumentHost: its own port and reply timer.
  SerialPort& Comm() override { return comm_; }
  Screen_Timer& Timer1() override { return timer_facet_; }
  Screen_Control& Control(QStringView name) override { return controls_.Get(name); }

  // The reply timer's tick: a reading not answered within its time ends.
  void Timer1_Timer();
  // A digital-level reading for the panel: step 3 BS, 4 FS.
  void Request_Level_Reading(int step);
  // The receive event in modes 21 and 22.
  void Take_Level_Reading(const QByteArray& received);

  // Sets up the levelling grid and panel for a new route.
  void Init_Level_Grid();
  // Fills the grid and panel from a stored route.
  void Load_Suijyun_File(const QString& path, const QString& route_name);
  // flag 1: the full book with its save; otherwise the heights only.
  void Calc_Suijyun_Syubo(int flag);
  void Oudan_Enter_Next(int field);
  // The on-screen keypad's Enter: Enter in the box numbered FocusField.
  Q_INVOKABLE void SetEnterOudan();
  // The pick list of the levelling panel for PickListTarget 1, 2 or 3.
  void List_disp_Suijyun();

  // ---- Cross sections (mode 55).
  // Reads a section file into both grids (flag 0: only prepares the grids).
  void Load_Oudan_File(int flag, const QString& path);
  // Writes the section file from both grids; false when it was not written.
  bool Save_Oudan_File();
  // After a grid was filled from a file: keys, computation, method option.
  void oudan_addset(Flex_Grid* grid, int flag);
  // Kind 1 point, 2 TP, 3 pole, 4 BS.
  void Compute_Section_Row(int kind, Double& distance, Double reading);
  void Apply_Ts_Shot();
  void Apply_Section_Level_Reading(Double distance, Double reading);
  // The receive events of mode 55.
  bool Take_Section_Ts_Reply(const QByteArray& received);
  void Take_Section_Level_Reply(const QByteArray& received);
  void Draw_Oudan_Profile();

  Flex_Grid* Grid1() const { return grid_; }
  Flex_Grid* Grid2() const { return grid2_; }
  const Oudan_Calc_State& Calc_State() const { return calc_; }
  int Measure_Method() const { return measure_method_; }

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Text(const char* name) const;
  void Set_Text(const char* name, const QString& text);
  void Focus(const char* name);
  QPushButton* Button(const char* name) const;
  void Enable(std::initializer_list<const char*> keys, bool on);
  bool Checked(const char* option) const;
  void Build_Section_Controls(QWidget* client);
  void Wire_Boxes();
  void Reading_Enter(int column);
  // Writes what the user entered (a memo, a name, a distance, a slope) into
  // a cell of a recorded row: the book then holds a change that the close
  // asks to save, as every other writing of a recorded row does.
  void Enter_Cell(Flex_Grid* g, int row, int col, const QString& text);
  void Delete_Level_Row();
  void Insert_Level_Row();
  Text_Grid Grid_Texts() const;
  void Put_Grid_Texts(const Text_Grid& texts);

  // ---- The levelling and cross-section commands.
  void F1_Click();
  void F2_Click();
  void F3_Click();
  void F4_Click();
  void F5_Click();
  void F6_Click();
  void F7_Click();
  void F8_Click();
  void F9_Click();
  void F10_Click();
  void F12_Click();
  void cmdPolOK_Click();
  // The first step of F5, F6 and F7 in a section: the instrument's link
  // open for a total-station method (false: it was not, and it said why).
  // With ﾚﾍﾞﾙ the level's own request opens and starts the level.
  bool Open_Section_Link();
  // The level's reading for a row: `step` 1 the backsight, 2 a point, 3 a
  // turning point. False when it could not be asked (it said why).
  bool Request_Section_Level(int step);
  void Request_Ts_Shot();

  // ---- The section header and the side grids.
  void Layout_Section_Form();
  void Fill_Section_List();
  void cmBName_Click();
  void cmdOK_Click();
  void cmdList_Click();
  void Setup_Oudan_Grid(Flex_Grid* grid, int side, bool visible);
  void Format_Oudan_Row(Flex_Grid* grid, int row, int alignment);
  void Setup_Side_Grid(int side);
  void Show_Side(int flag, Flex_Grid* grid, Flex_Grid* other);
  void Copy_First_Row(int flag, Flex_Grid* grid, Flex_Grid* other);
  void Delete_Section_Row(Flex_Grid* grid);
  Flex_Grid* Side_Grid(int side) const { return side == 0 ? grid_ : grid2_; }
  Text_Grid Side_Texts(const Flex_Grid* grid) const;
  Oudan_Reference_Input Reference_Input() const;
  // Computes one side from `start_row` into its columns 11 and 12.
  void Calc_Side(int side, int start_row);
  void Show_Max_Offset(int side);
  void Set_Method_Labels(int method);
  bool Allow_Method_Change();
  void Method_Option_Click(int method);
  void Select_Method_Option(int method);
  bool Profile_Showing() const;
  void Show_Field_Book();
  void Save_Sima_File();

  // ---- The cell editor (F10) and the keypads.
  void Grid_Mouse_Up(Flex_Grid* grid, int button);
  void Write_Back_Cell();
  bool Is_Text_Column(int col) const;
  bool Is_Computed_Column(int col) const;
  void Keypad_Box(QWidget* box, int field, bool numeric);

  Flex_Grid* grid_ = nullptr;
  Flex_Grid* grid2_ = nullptr;
  Profile_Picture* pic_ = nullptr;
  QWidget* client_ = nullptr;
  QAction* mnu_syubo_ = nullptr;
  QAction* mnu_sima_ = nullptr;
  QAction* bar1_ = nullptr;
  QMenu* mnu_file_ = nullptr;
  SerialPort comm_;
  QTimer timer_;
  Widget_Timer timer_facet_{&timer_};
  Widget_Controls controls_{this};
  bool sections_ = false;  // WorkMode 55
  bool write_failed_ = false;  // the last save could not write its files (reported)

  // Form variables of the cross-section form.
  Oudan_Calc_State calc_;
  int focus_field_ = 0;
  int level_step_ = 3;
  int shot_kind_ = 1;
  int measure_method_ = 1;
  int current_side_ = 0;
  std::array<bool, 8> pole_saved_keys_{};
  bool option_set_by_code_ = false;
  bool option_reverting_ = false;
  int edit_mode_ = 0;
  bool edit_cell_open_ = false;
  Flex_Grid* edit_grid_ = nullptr;
  int edit_row_ = 0, edit_col_ = 0;
  Byte press_state_ = 0;
  Single press_x_ = 0, press_y_ = 0;
  bool dropped_ = false;  // a floating button was just dragged
  // The section whose file the last pick read into the grids.
  QString picked_section_;
};

// The open cross-section or levelling form, or nullptr.
frmOudanMain* Open_Oudan_Form();

// Opens the form modally in the current WorkMode (21, 22 or 55).
void Show_frmOudanMain(QWidget* parent);

// The section header's name box (測点) left empty at OK or at a save.
inline const QString NoSectionNameMessage = QStringLiteral("測点名を入力してください。");

}  // namespace brolvex
