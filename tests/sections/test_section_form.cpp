// The cross-section form (mode 55) on the offscreen platform: the section
// header, rows from a total station on a pseudo-terminal and from typed level
// readings, the side switch, the pole row, the profile, the method guard, the
// section file and the keys of the levelling modes that share the form.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "../instruments/Link_Test_Support.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "observation/Observation_State.h"
#include "platform/Cp932.h"
#include "platform/File_Dialog.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/SerialPort.h"
#include "sections/Sections_Install_gui.h"
#include "sections/frmOudanMain.h"
#include "support/Pty_Peer.h"
#include "support/Level_Faults.h"
#include "support/Test_Doubles.h"
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

void Type(QWidget* form, const char* box, const QString& text) {
  QLineEdit* e = Control<QLineEdit>(form, QLatin1String(box));
  ASSERT_TRUE(e) << box;
  e->setText(text);
  emit e->returnPressed();
}
QString Text(QWidget* form, const char* name) {
  if (auto* e = Control<QLineEdit>(form, QLatin1String(name))) return e->text();
  if (auto* l = Control<QLabel>(form, QLatin1String(name))) return l->text();
  if (auto* b = Control<QPushButton>(form, QLatin1String(name))) return b->text();
  return {};
}
QPushButton* Key(QWidget* form, const char* name) { return Control<QPushButton>(form, QLatin1String(name)); }
bool Shown(QWidget* form, const char* name) { return Control<QWidget>(form, QLatin1String(name))->isVisibleTo(form); }
// The row's cells 1 to 12 joined by "|".
QString Row(Flex_Grid* g, int r) {
  QStringList cells;
  for (int c = 1; c <= 12; ++c) cells << g->Text_Matrix(r, c);
  return cells.join(QLatin1Char('|'));
}

template <class F>
bool Pump_Until(frmOudanMain& form, F cond, int max_ms = Hang_Fuse_Ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > max_ms) return false;
    form.Comm().Wait_For_Input(5);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

Long Add_Point(const char* name, int kind, Double h, Double stake, Double chainage) {
  ++PointCount;
  PointName[PointCount] = QString::fromUtf8(name);
  PointKind[PointCount] = kind;
  PointH[PointCount] = h;
  PointStakeHeight[PointCount] = stake;
  PointChainage[PointCount] = chainage;
  return PointCount;
}

class Section_Form : public ::testing::Test {
 protected:
  QTemporaryDir site;
  QTemporaryDir program;   // the program folder, with its work files
  Scripted_Messages messages;
  Integer kept_mode = WorkMode;
  Long kept_count = PointCount;
  QString kept_app = AppFolder;

  void SetUp() override {
    test::Reset_Link_State();
    GenbaFolder = site.path() + QLatin1Char('/');
    AppFolder = program.path() + QLatin1Char('/');
    Reset_Settings_Folder();
    WorkMode = ModeOudan;
    GridDataChanged = 0;
    KeptIH = 1.5;
    KeptFH = 1.5;
    Install_Sections_Services();
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    test::Reset_Link_State();
    WorkMode = kept_mode;
    PointCount = kept_count;
    GenbaFolder.clear();
    AppFolder = kept_app;
    Reset_Settings_Folder();
    GridDataChanged = 0;
  }
  // Names the section and confirms the header.
  static void Start_Section(Form_Dialog& form, const QString& name, const QString& stake) {
    Control<QComboBox>(&form, QStringLiteral("cmBName"))->setEditText(name);
    Type(&form, "txtKuitaka", stake);
    Key(&form, "cmdOK")->click();
  }
};

TEST_F(Section_Form, HeaderOffersRoutePointsWithoutSectionAndTakesTheirHeights) {
  Add_Point("NO.1", 6, 12.345, 0, 20);
  Add_Point("NO.2", 6, 8, 1.5, 40);
  Add_Point("NO.3", 5, -9999, -9999, 60);
  Add_Point("P1", 1, 5, 0, 0);
  ASSERT_TRUE(QDir().mkpath(GenbaFolder + "横断"));
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "横断/NO_2.odn", {"A,,0,0,,,,,", "B,NO.2,40,9.5,8,0.000,,0,,",
                                                                   "L,L,TS,BS,,,,,1.500,,,,,"}));
  Set_Modal_Driver([&](Form_Dialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("横断測量"));
    QComboBox* names = Control<QComboBox>(&form, QStringLiteral("cmBName"));
    ASSERT_EQ(names->count(), 2);  // NO.2 has its file already; P1 is no route point
    EXPECT_EQ(names->itemText(1), QStringLiteral("NO.3"));
    struct Case { int item; const char* chainage; const char* stake; const char* ground; };
    for (const Case c : {Case{0, "20.0000", "12.345", "12.345"}, Case{1, "60.0000", "0.000", "0.000"}}) {
      names->setCurrentIndex(c.item);
      emit names->activated(c.item);
      EXPECT_EQ(Text(&form, "txtTuika"), QLatin1String(c.chainage));
      EXPECT_EQ(Text(&form, "txtKuitaka"), QLatin1String(c.stake));
      EXPECT_EQ(Text(&form, "txtJiban"), QLatin1String(c.ground));
      EXPECT_EQ(Text(&form, "txtLnige"), QStringLiteral("0.000"));
    }
    EXPECT_TRUE(Key(&form, "cmdF7")->isEnabled());
    EXPECT_FALSE(Key(&form, "cmdF5")->isEnabled());
    // A typed name of a stored section reads that section's rows at OK.
    Start_Section(form, "NO.2", "9.5");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("横断測量　『 NO_2 』"));
    EXPECT_TRUE(Shown(&form, "Frame4"));
    EXPECT_FALSE(Shown(&form, "Frame12"));
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Text_Matrix(1, 12), QStringLiteral("9.500"));
    EXPECT_TRUE(Key(&form, "cmdF5")->isEnabled());
    EXPECT_FALSE(Key(&form, "cmdF6")->isEnabled());
    // F1 goes back to the header with the measuring keys off.
    Key(&form, "cmdZoom")->click();
    EXPECT_TRUE(Shown(&form, "Frame12"));
    EXPECT_FALSE(Key(&form, "cmdF7")->isEnabled());
    // A section chosen in the site dialog reads into both grids and sets the keys.
    Services().Load_Oudan_File(GenbaFolder + "横断/NO_2.odn");
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(Text(&form, "txtKuitaka"), QStringLiteral("9.5"));
    EXPECT_TRUE(Key(&form, "cmdF5")->isEnabled());
  });
  Services().Show_frmOudanMain();
}

TEST_F(Section_Form, TotalStationRowsBothSidesPoleProfileAndSave) {
  Pty_Peer ts;
  ASSERT_TRUE(ts.Is_Open()) << ts.Error().toStdString();
  SerialPort::Set_Device_Path(1, ts.Slave_Path());
  TsModel = 0;
  TsCommPort = 1;
  ObsDate = QStringLiteral("24/05/01");
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.5", "10");
    Flex_Grid* left = form.Grid1();
    // TS: the backsight row needs no shot and keeps no target height.
    Key(&form, "cmdF6")->click();
    ASSERT_EQ(left->Rows(), 3);
    EXPECT_EQ(Row(left, 1), QStringLiteral("L|TS|BS|||||1.500|||0.000|10.000"));
    EXPECT_TRUE(Key(&form, "cmdF5")->isEnabled());
    // 10 m slope at a zenith angle of 90°.
    ts.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
    Key(&form, "cmdF5")->click();
    ASSERT_TRUE(Pump_Until(form, [&] { return left->Rows() == 4; })) << ts.Received().toHex().toStdString();
    EXPECT_EQ(left->Text_Matrix(2, 4), QStringLiteral("L1"));
    EXPECT_EQ(left->Text_Matrix(2, 11), QStringLiteral("10.000"));
    EXPECT_EQ(left->Text_Matrix(2, 12), QStringLiteral("10.000"));
    EXPECT_EQ(Text(&form, "lblkyori"), QStringLiteral("10.000"));
    EXPECT_EQ(Text(&form, "txtOudanTen"), QStringLiteral("L2"));
    // F8 then OK with empty boxes: a pole row of 0.000 and 0.000 after L1.
    Key(&form, "CmdF8")->click();
    EXPECT_FALSE(Key(&form, "cmdSave")->isEnabled());
    Key(&form, "cmdPolOK")->click();
    EXPECT_EQ(left->Text_Matrix(3, 3), QStringLiteral("P"));
    EXPECT_EQ(left->Text_Matrix(3, 8), QStringLiteral("0.000"));
    EXPECT_EQ(left->Text_Matrix(3, 11), QStringLiteral("10.000"));
    EXPECT_TRUE(Key(&form, "cmdSave")->isEnabled());
    // The empty right side starts from the left side's backsight.
    Key(&form, "cmDout")->click();
    Flex_Grid* right = form.Grid2();
    EXPECT_EQ(Text(&form, "cmDout"), QStringLiteral("右(F4)"));
    EXPECT_TRUE(right->isVisibleTo(&form));
    EXPECT_EQ(Row(right, 1), QStringLiteral("R|TS|BS|||||1.500|||0.000|10.000"));
    EXPECT_TRUE(Key(&form, "cmdF5")->isEnabled());
    // F3 draws the profile over the grid and F4 there returns to the grid.
    Key(&form, "cmdIn")->click();
    EXPECT_EQ(Text(&form, "cmdIn"), QStringLiteral("入力(F3)"));
    auto* pic = Control<Profile_Picture>(&form, QStringLiteral("PicMain"));
    ASSERT_TRUE(pic->isVisibleTo(&form));
    EXPECT_FALSE(right->isVisibleTo(&form));
    bool blue = false;
    for (int y = 0; y < pic->Image().height() && !blue; ++y)
      for (int x = 0; x < pic->Image().width() && !blue; ++x) blue = pic->Image().pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);  // the ground line from the centre to L1
    Key(&form, "cmDout")->click();
    EXPECT_EQ(Text(&form, "cmdIn"), QStringLiteral("ｸﾞﾗ(F3)"));
    EXPECT_TRUE(left->isVisibleTo(&form));
    EXPECT_FALSE(pic->isVisibleTo(&form));
    // F12 writes the section; the empty input rows stay out of the file.
    Key(&form, "cmdSave")->click();
    EXPECT_EQ(GridDataChanged, 0);
  });
  Services().Show_frmOudanMain();
  const auto lines = Read_Cp932_Lines(GenbaFolder + "横断/NO_5.odn");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (QStringList{"A,24/05/01,0,0,,,,,",
                                 "B,NO.5,,10.000,,0.000,,0,,",
                                 "L,L,TS,BS,,,,,1.500,,,0.000,10.000,",
                                 "L,L,TS,,L1,90.0000,90.0000,10.000,1.500,1.500,,10.000,10.000,",
                                 "L,L,TS,P,L2,,,,0.000,0.000,,10.000,10.000,",
                                 "R,R,TS,BS,,,,,1.500,,,0.000,10.000,"}));
}

TEST_F(Section_Form, TypedLevelReadingsAndTheMethodGuard) {
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.7", "10");
    // On an empty side the method may change.
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    ASSERT_EQ(form.Measure_Method(), 3);
    EXPECT_EQ(Text(&form, "Label7"), QStringLiteral("BS"));
    EXPECT_EQ(Text(&form, "cmdF5"), QStringLiteral("FS(F5)"));
    EXPECT_TRUE(Shown(&form, "txtLvlKyori"));
    Flex_Grid* g = form.Grid1();
    Type(&form, "txtIH", "1.234");
    EXPECT_EQ(Row(g, 1), QStringLiteral("L|LV|BS|||||1.234|||0.000|10.000"));
    EXPECT_EQ(Text(&form, "txtIH"), QString());
    Type(&form, "txtLvlKyori", "5");
    Type(&form, "txtFH", "0.5");
    EXPECT_EQ(Row(g, 2), QStringLiteral("L|LV||L1|||5.000||0.500||5.000|10.734"));
    // After a plain point the method stays; the refused option is put back.
    Control<QRadioButton>(&form, QStringLiteral("Option4"))->setChecked(true);
    EXPECT_EQ(form.Measure_Method(), 3);
    EXPECT_TRUE(Control<QRadioButton>(&form, QStringLiteral("Option3"))->isChecked());
    // Deleting down to the only row clears it; F6 is then the only measuring key.
    g->Set_Row(2);
    Key(&form, "CmdF9")->click();
    ASSERT_EQ(g->Rows(), 3);
    g->Set_Row(1);
    Key(&form, "CmdF9")->click();
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Text_Matrix(1, 1), QString());
    EXPECT_TRUE(Key(&form, "cmdF6")->isEnabled());
    EXPECT_FALSE(Key(&form, "cmdF5")->isEnabled());
    // Unsaved rows are asked about on close; No loses them.
    messages.answers = {AnsNo};
  });
  Services().Show_frmOudanMain();
  EXPECT_EQ(messages.Texts(), QStringList{"データを保存しますか。"});
  EXPECT_FALSE(QFile::exists(GenbaFolder + "横断/NO_7.odn"));
}

// A memo chosen for a recorded row is a change of the section: the close asks to save it.
TEST_F(Section_Form, AMemoOnARecordedRowIsAskedAboutOnClose) {
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.8", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    Type(&form, "txtIH", "1.234");
    Type(&form, "txtLvlKyori", "5");
    Type(&form, "txtFH", "0.5");
    Flex_Grid* g = form.Grid1();
    ASSERT_GE(g->Rows(), 3);
    GridDataChanged = 0;   // as after a save
    QComboBox* memo = Control<QComboBox>(&form, QStringLiteral("cmbOudanMemo"));
    memo->addItem(QStringLiteral("杭"));
    memo->setCurrentIndex(memo->count() - 1);
    g->Set_Row(2);
    emit memo->activated(memo->count() - 1);
    EXPECT_EQ(GridDataChanged, 1);
    messages.answers = {AnsNo};
  });
  Services().Show_frmOudanMain();
  EXPECT_EQ(messages.Texts(), QStringList{"データを保存しますか。"});
}

TEST_F(Section_Form, SaveOverADamagedFileAsksFirst) {
  ASSERT_TRUE(QDir().mkpath(GenbaFolder + "横断"));
  // The backsight row lacks its last cells.
  const QStringList damaged = {"A,,0,0,,,,,", "B,NO.1,,10,,0.000,,0,,", "L,L,TS,BS,,,,,1.500"};
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "横断/NO_1.odn", damaged));
  Set_Modal_Driver([&](Form_Dialog& form) {
    Start_Section(form, "NO.1", "10");
    EXPECT_EQ(Control<Flex_Grid>(&form, QStringLiteral("Grid1"))->Text_Matrix(1, 8), QStringLiteral("1.500"));
    GridDataChanged = 1;
    messages.answers = {AnsNo};
    Key(&form, "cmdSave")->click();
    EXPECT_EQ(GridDataChanged, 1);
    messages.answers = {AnsNo};
  });
  Services().Show_frmOudanMain();
  EXPECT_EQ(messages.Texts(), (QStringList{"上書きしますか？。", "データを保存しますか。"}));
  EXPECT_EQ(*Read_Cp932_Lines(GenbaFolder + "横断/NO_1.odn"), damaged);
}

TEST_F(Section_Form, LevellingRowsInsertAndCellEditor) {
  WorkMode = ModeJyudanLevel;
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    if (dialog.objectName() != QLatin1String("frmOudanMain")) return;
    EXPECT_FALSE(Key(&form, "cmdZoom")->isEnabled());
    EXPECT_FALSE(Control<QAction>(&form, QStringLiteral("mnuFileSyubo"))->isVisible());
    Flex_Grid* g = form.Grid1();
    Type(&form, "TxtDLvBm1", "10");
    Type(&form, "TxtDLvBS", "1.5");
    Type(&form, "TxtDLvName", "P2");
    Type(&form, "TxtDLvFS", "0.5");
    ASSERT_EQ(g->Rows(), 4);
    // The cell editor: the memo takes text as typed, a reading becomes 3 decimals
    // and the heights follow it; a second click writes the first edit back.
    Key(&form, "cmdF10")->click();
    QLineEdit* edit = Control<QLineEdit>(&form, QStringLiteral("edittxt"));
    g->Set_Row(2);
    g->Set_Col(1);   // the first column is a cell like the others
    emit g->Mouse_Up(1, 0, 0, 0);
    ASSERT_TRUE(edit->isVisibleTo(&form));
    EXPECT_EQ(edit->text(), QStringLiteral("P2"));
    g->Set_Row(2);
    g->Set_Col(7);
    emit g->Mouse_Up(1, 0, 0, 0);
    ASSERT_TRUE(edit->isVisibleTo(&form));
    edit->setText(QStringLiteral("杭 A"));
    g->Set_Row(2);
    g->Set_Col(3);
    emit g->Mouse_Up(1, 0, 0, 0);
    EXPECT_EQ(g->Text_Matrix(2, 7), QStringLiteral("杭 A"));
    edit->setText(QStringLiteral("0.2345"));
    emit edit->returnPressed();
    EXPECT_EQ(g->Text_Matrix(2, 3), QStringLiteral("0.235"));
    EXPECT_EQ(g->Text_Matrix(2, 5), QStringLiteral("11.265"));
    Key(&form, "cmdF10")->click();
    EXPECT_FALSE(edit->isVisibleTo(&form));
    // F8 opens an empty row above the selected one.
    g->Set_Row(2);
    Key(&form, "CmdF8")->click();
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->Text_Matrix(2, 1), QString());
    EXPECT_EQ(g->Text_Matrix(3, 1), QStringLiteral("P2"));
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The floating BS button: a drag moves it to a place kept in the settings
// without measuring; a press measures.
TEST_F(Section_Form, FloatingButtonDragsToItsKeptPlaceAndPressesWhenClicked) {
  WorkMode = ModeSuijyun;
  BigButtons = 1;
  SubMeasureButtonLeft = 100;
  SubMeasureButtonTop = 300;
  LevelModel = 1;
  // A level that stays silent: the reading asked for stays pending.
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  test::Use_Level_Port(7, level.Slave_Path());
  Set_Modal_Driver([&](Form_Dialog& form) {
    QWidget* b = Control<QWidget>(&form, QStringLiteral("LSokutei"));
    ASSERT_TRUE(b->isVisibleTo(&form));
    EXPECT_EQ(b->pos(), QPoint(100, 300));
    Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Mouse(b, QEvent::MouseMove, {25, 15}, Qt::LeftButton);
    Mouse(b, QEvent::MouseButtonRelease, {25, 15}, Qt::NoButton);
    EXPECT_EQ(b->pos(), QPoint(120, 310));
    EXPECT_EQ(SubMeasureButtonLeft, 120);
    EXPECT_TRUE(Key(&form, "CmdDLVBs")->isEnabled());
    Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Mouse(b, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_FALSE(Key(&form, "CmdDLVBs")->isEnabled());  // the reading was asked for
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  BigButtons = 0;
  LevelModel = 0;
}

// F2 lists the section files in the site dialog; the chosen one is read into
// the form, and a name with a comma is refused at OK.
TEST_F(Section_Form, FileListReadsTheChosenSection) {
  ASSERT_TRUE(QDir().mkpath(GenbaFolder + "横断"));
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "横断/No9.ODN", {"A,,0,0,,,,,", "B,No9,90,7,7,0.000,,0,,",
                                                                   "L,L,TS,BS,,,,,1.500,,,,,", "R,R,TS,BS,,,,,1.500,,,,,"}));
  Set_Modal_Driver([&](Form_Dialog& form) {
    if (form.objectName() == QLatin1String("frmGenba")) {
      QListWidget* list = Control<QListWidget>(&form, QStringLiteral("List1"));
      ASSERT_EQ(list->count(), 1);
      list->setCurrentRow(0);
      Key(&form, "cmdOK")->click();
      return;
    }
    Control<QComboBox>(&form, QStringLiteral("cmBName"))->setEditText(QStringLiteral("A,B"));
    Key(&form, "cmdOK")->click();
    EXPECT_TRUE(Shown(&form, "Frame12"));
    Start_Section(form, "NO.8", "5");
    Key(&form, "cmdZentai")->click();
    auto& oudan = static_cast<frmOudanMain&>(form);
    EXPECT_EQ(oudan.Grid1()->Rows(), 3);
    EXPECT_EQ(oudan.Grid2()->Text_Matrix(1, 1), QStringLiteral("R"));
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("txtTuika"))->text(), QStringLiteral("90"));
    EXPECT_TRUE(Key(&form, "cmdF5")->isEnabled());
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

// 対: the instrument stands free and first sights the reference point (F6),
// then each point; a point's offset is its distance from the reference,
// from the two horizontal distances and the angle between them (the same
// direction takes their difference, the opposite one their sum).
TEST_F(Section_Form, FreeStationRowsFromTheBacksightAndTheAngleBetween) {
  Pty_Peer ts;
  ASSERT_TRUE(ts.Is_Open()) << ts.Error().toStdString();
  SerialPort::Set_Device_Path(1, ts.Slave_Path());
  TsModel = 0;
  TsCommPort = 1;
  // Slope distance, zenith angle, horizontal angle, in the order asked.
  for (const char* reply : {"0010000 0900000 0000000 \r\n", "0010000 0900000 0900000 \r\n",
                            "0005000 0900000 1800000 \r\n", "0004000 0900000 0000000 \r\n",
                            "0010000 0850000 0900000 \r\n"})
    ts.On("\x11\r\n", {reply}, 1);
  ts.On("Xa", {"\x06\r\n"});  // the distance mode that the mode list starts on
  // The request's waits run on a test clock that moves on while the port is quiet.
  Manual_Clock clock(20);
  frmOudanMain* shown = nullptr;
  clock.on_idle = [&] {
    if (shown && shown->Comm().PortOpen()) shown->Comm().Wait_For_Input(2);
  };
  Set_Clock_Service(&clock);
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    shown = &form;
    Start_Section(form, "NO.8", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option5"))->setChecked(true);
    ASSERT_EQ(form.Measure_Method(), 2);
    Type(&form, "txtIH", "1.400");
    Type(&form, "txtFH", "1.600");
    Flex_Grid* g = form.Grid1();
    // The backsight waits for its shot, and keeps both heights.
    Key(&form, "cmdF6")->click();
    ASSERT_TRUE(Pump_Until(form, [&] { return g->Rows() == 3; })) << ts.Received().toHex().toStdString();
    EXPECT_EQ(Row(g, 1).toStdString(), "L|DS|BS||0.0000|90.0000|10.000|1.400|1.600||0.000|10.200");
    for (int shot = 0; shot < 4; ++shot) {
      Key(&form, "cmdF5")->click();
      ASSERT_TRUE(Pump_Until(form, [&] { return g->Rows() == 4 + shot; })) << shot;
    }
    EXPECT_EQ(g->Text_Matrix(2, 11), QStringLiteral("14.142"));  // at right angles: √(10² + 10²)
    EXPECT_EQ(g->Text_Matrix(3, 11), QStringLiteral("15.000"));  // opposite: 10 + 5
    EXPECT_EQ(g->Text_Matrix(4, 11), QStringLiteral("6.000"));   // same direction: 10 − 4
    EXPECT_EQ(g->Text_Matrix(4, 12), QStringLiteral("10.000"));
    // The reference is 10.2 (10 + FH − IH on a level backsight); the point rises 10 cos 85°.
    EXPECT_EQ(Row(g, 5).toStdString(), "L|DS||L4|90.0000|85.0000|10.000|1.400|1.600||14.115|10.872");
    EXPECT_EQ(Text(&form, "lblkyori"), QStringLiteral("15.000"));
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  Set_Clock_Service(nullptr);
}

// ﾚﾍﾞﾙ with a digital level on the instrument's port: F6 books the backsight
// on the reference, F5 a point, F7 the foresight on a turning point and the
// next F6 the backsight from the new set-up into the same row ("TB"), the
// level's own sight distances adding up on it.
TEST_F(Section_Form, LevelReadingsThroughTheInstrumentPort) {
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  test::Use_Level_Port(1, level.Slave_Path());
  TsCommPort = 1;
  LevelModel = 1;
  // Sight distance (word 32) and staff reading (word 330), millimetres.
  for (const char* reply : {"32...0+00005000 330..0+00001500", "32...0+00008000 330..0+00000500",
                            "32...0+00010000 330..0+00002000", "32...0+00006000 330..0+00001000",
                            "32...0+00004000 330..0+00000500"})
    level.On("GET/M/11/32/330\r\n", {QByteArray("110001+00000001 ") + reply + "\r\n"}, 1);
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.9", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    ASSERT_EQ(form.Measure_Method(), 3);
    Control<QCheckBox>(&form, QStringLiteral("Check1"))->setChecked(true);  // the level's distances
    Flex_Grid* g = form.Grid1();
    auto press = [&](const char* key, int rows) {
      Key(&form, key)->click();
      return Pump_Until(form, [&] { return g->Rows() == rows && !Shown(&form, "LblMax"); });
    };
    ASSERT_TRUE(press("cmdF6", 3)) << level.Received().toStdString();
    EXPECT_EQ(Row(g, 1).toStdString(), "L|LV|BS||||5.000|1.500|||5.000|10.000");
    ASSERT_TRUE(press("cmdF5", 4));
    EXPECT_EQ(Row(g, 2).toStdString(), "L|LV||L1|||8.000||0.500||13.000|11.000");
    // The turning point's foresight keeps the row open for the next backsight.
    ASSERT_TRUE(Pump_Until(form, [&] { return Key(&form, "cmdF7")->isEnabled(); }));
    Key(&form, "cmdF7")->click();
    ASSERT_TRUE(Pump_Until(form, [&] { return g->Text_Matrix(3, 9) == QStringLiteral("2.000"); }));
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Text_Matrix(3, 3), QStringLiteral("TP"));
    EXPECT_TRUE(Key(&form, "cmdF6")->isEnabled());
    EXPECT_FALSE(Key(&form, "cmdF5")->isEnabled());
    ASSERT_TRUE(press("cmdF6", 5));
    EXPECT_EQ(Row(g, 3).toStdString(), "L|LV|TB||||16.000|1.000|2.000||16.000|9.500");
    ASSERT_TRUE(press("cmdF5", 6));
    EXPECT_EQ(Row(g, 4).toStdString(), "L|LV||L2|||4.000||0.500||25.000|10.000");
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  LevelModel = 0;
}

// ﾚﾍﾞﾙ with a level that stays silent: the section's reading ends at its
// time in words, and nothing is booked.
TEST_F(Section_Form, ASilentLevelEndsTheSectionsReadingAtItsTime) {
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  test::Use_Level_Port(1, level.Slave_Path());
  TsCommPort = 1;
  LevelModel = 1;
  Manual_Clock clock{20};
  Set_Clock_Service(&clock);
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.9", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    const int rows = form.Grid1()->Rows();
    messages.boxes.clear();
    Key(&form, "cmdF6")->click();
    ASSERT_TRUE(level.Wait_For_Received("GET/M/11/32/330\r\n", 10000)) << level.Received().toStdString();
    EXPECT_LE(test::Tick_Until_Ended(form, clock, 5000), 5000);
    EXPECT_FALSE(form.Timer1().Enabled()) << "the reading is still awaited";
    EXPECT_EQ(messages.Texts(), QStringList{test::LevelTimeoutText});
    EXPECT_EQ(form.Grid1()->Rows(), rows);
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  Set_Clock_Service(nullptr);
  LevelModel = 0;
}

// How a section's level reading ends, per row of the table below.
enum class Section_Level_Case { Answered, Start_Unanswered, Silent, Error_Reply, Garbage, Pty_Closed };
const char* Name(Section_Level_Case c) {
  switch (c) {
    case Section_Level_Case::Answered: return "answered";
    case Section_Level_Case::Start_Unanswered: return "start unanswered";
    case Section_Level_Case::Silent: return "silent";
    case Section_Level_Case::Error_Reply: return "error reply";
    case Section_Level_Case::Garbage: return "garbage";
    case Section_Level_Case::Pty_Closed: return "pty closed";
  }
  return "";
}

// The level's rows: every level model the table asks for readings, against
// each way its reading ends; a start left unanswered only where the model
// answers its start.
struct Section_Level_Row {
  int model;
  Section_Level_Case how;
};
std::vector<Section_Level_Row> Section_Level_Rows() {
  std::vector<Section_Level_Row> rows;
  for (const int model : test::Asked_Level_Models())
    for (const Section_Level_Case how :
         {Section_Level_Case::Answered, Section_Level_Case::Start_Unanswered, Section_Level_Case::Silent,
          Section_Level_Case::Error_Reply, Section_Level_Case::Garbage, Section_Level_Case::Pty_Closed})
      if (how != Section_Level_Case::Start_Unanswered || Find_Level_Model(model).start_answered)
        rows.push_back({model, how});
  return rows;
}

QStringList Grid_Rows(Flex_Grid* g) {
  QStringList rows;
  for (int r = 1; r < g->Rows(); ++r) rows << Row(g, r);
  return rows;
}

// ﾚﾍﾞﾙ in a section, the level on a port and settings of its own (the total
// station on another, silent): FS(F5) after a typed backsight, for every row
// of the table. The level is opened on its port with its settings and
// started where its model has a start; an answered reading books its row;
// any other end is told in words once within its time, books nothing and
// leaves the rows as they were; the next F5 then reads, from a port opened
// again where the fault closed it.
TEST_F(Section_Form, TheSectionsLevelIsStartedOnItsOwnPortAndEndsEachFaultInWords) {
  const std::vector<Section_Level_Row> rows = Section_Level_Rows();
  ASSERT_GT(rows.size(), test::Asked_Level_Models().size() * 5);
  Pty_Peer station;
  ASSERT_TRUE(station.Is_Open()) << station.Error().toStdString();
  SerialPort::Set_Device_Path(1, station.Slave_Path());
  TsCommPort = 1;
  TsBaudRate = QStringLiteral("1200");
  frmOudanMain* shown = nullptr;
  Manual_Clock clock{20};
  // The waits of the level's opening move on while the port is quiet.
  clock.on_idle = [&] {
    if (shown && shown->Comm().PortOpen()) shown->Comm().Wait_For_Input(2);
  };
  Set_Clock_Service(&clock);
  int ran = 0;
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    shown = &form;
    Start_Section(form, "NO.9", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    ASSERT_EQ(form.Measure_Method(), 3);
    Control<QCheckBox>(&form, QStringLiteral("Check1"))->setChecked(true);  // the level's distances
    Type(&form, "txtIH", "1.500");
    Flex_Grid* g = form.Grid1();
    ASSERT_EQ(g->Text_Matrix(1, OudanColKind), QStringLiteral("BS"));
    ASSERT_TRUE(Key(&form, "cmdF5")->isEnabled());
    // F5 with the level answering the reading: its row booked, nothing said.
    const auto read = [&](Pty_Peer& level, int model) {
      const test::Level_Script& script = *test::Level_Script_Of(model);
      level.Clear_Rules();
      test::Answer_Level_Start(level, model);
      level.On(Find_Level_Model(model).request, {script.reading}, 1);
      messages.boxes.clear();
      const int before = g->Rows();
      Key(&form, "cmdF5")->click();
      ASSERT_TRUE(Pump_Until(form, [&] { return g->Rows() == before + 1 && !form.Timer1().Enabled(); }))
          << "no reading: told " << messages.Texts().join(u'|').toStdString() << ", sent "
          << level.Received().toHex(' ').toStdString();
      EXPECT_EQ(messages.Texts(), QStringList());
      const Level_Line parsed = Find_Level_Model(model).parse(script.reading.chopped(2));
      EXPECT_EQ(g->Text_Matrix(before - 1, OudanColFh), Format_Decimals(parsed.reading, 3));
      EXPECT_EQ(g->Text_Matrix(before - 1, OudanColSlope), Format_Decimals(parsed.distance, 3));
      EXPECT_EQ(form.Comm().CommPort(), 7);
      EXPECT_EQ(form.Comm().Settings(), QStringLiteral("9600,N,8,1"));
    };
    for (const Section_Level_Row& row : rows) {
      SCOPED_TRACE("level model " + std::to_string(row.model) + ", " + Name(row.how));
      const Level_Model_Row& model = Find_Level_Model(row.model);
      const test::Level_Script* script = test::Level_Script_Of(row.model);
      ASSERT_NE(script, nullptr) << "no simulated level for the model";
      const QByteArray request(model.request);
      // A new level on the cable, on a port closed before it.
      if (form.Comm().PortOpen()) form.Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(7, level.Slave_Path());
      LevelModel = Byte(row.model);
      if (row.how == Section_Level_Case::Answered) {
        read(level, row.model);
        if (HasFatalFailure()) return;
        // The level is started before it is asked, on a port opened for it.
        if (*model.start != '\0') {
          const qsizetype start = level.Received().indexOf(model.start);
          EXPECT_TRUE(start >= 0 && start < level.Received().indexOf(request))
              << "no start before the request: " << level.Received().toHex(' ').toStdString();
        }
      } else {
        if (row.how != Section_Level_Case::Start_Unanswered) test::Answer_Level_Start(level, row.model);
        QByteArray answer;
        if (row.how == Section_Level_Case::Error_Reply) answer = script->error;
        if (row.how == Section_Level_Case::Garbage) answer = test::Level_Answer_Of(test::Level_Failure::Garbage, *script);
        if (!answer.isEmpty()) level.On(request, {answer}, 1);
        const QStringList booked = Grid_Rows(g);
        messages.boxes.clear();
        Key(&form, "cmdF5")->click();
        QString words = LevelStartUnansweredText;
        if (row.how == Section_Level_Case::Start_Unanswered) {
          EXPECT_TRUE(level.Received().contains(model.start)) << level.Received().toHex(' ').toStdString();
          EXPECT_FALSE(level.Received().contains(request)) << "a reading was asked of a level that did not start";
        } else {
          ASSERT_TRUE(level.Wait_For_Received(request, 10000))
              << "no request: told " << messages.Texts().join(u'|').toStdString();
          // The level is started before it is asked, on a port opened for it.
          if (*model.start != '\0') {
            const qsizetype start = level.Received().indexOf(model.start);
            EXPECT_TRUE(start >= 0 && start < level.Received().indexOf(request))
                << "no start before the request: " << level.Received().toHex(' ').toStdString();
          }
          if (row.how == Section_Level_Case::Pty_Closed) level.Unplug();
          if (!answer.isEmpty()) {
            // What the level answers is taken before the reply timer ticks.
            ASSERT_TRUE(level.Wait_Idle());
            for (int i = 0; i < 20 && form.Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
            QCoreApplication::processEvents();
          }
          const std::int64_t deadline = 4000 + 1000;  // LevelTimeoutIndex 0: 4 s, then the tick that sees it
          const std::int64_t took = test::Tick_Until_Ended(form, clock, deadline);
          EXPECT_LE(took, deadline);
          // A level that says nothing is given its whole wait, from this request.
          if (row.how == Section_Level_Case::Silent || row.how == Section_Level_Case::Garbage) {
            EXPECT_GE(took, 4000);
          }
          words = row.how == Section_Level_Case::Error_Reply ? QString::fromUtf8(script->error_words)
                  : row.how == Section_Level_Case::Pty_Closed ? TsPortLostText
                                                              : test::LevelTimeoutText;
        }
        EXPECT_EQ(messages.Texts(), QStringList{words});
        EXPECT_FALSE(form.Timer1().Enabled()) << "the reading is still awaited";
        EXPECT_EQ(TsWaitState, 0);
        EXPECT_EQ(Grid_Rows(g), booked) << "the fault changed the rows";
        EXPECT_FALSE(Shown(&form, "LblMax"));
        // The next key reads again, on the level plugged in again where it went.
        Pty_Peer again;
        Pty_Peer* next = &level;
        if (row.how == Section_Level_Case::Pty_Closed) {
          test::Use_Level_Port(7, again.Slave_Path());
          next = &again;
        }
        next->Clear_Received();
        read(*next, row.model);
        if (HasFatalFailure()) return;
        if (*model.start != '\0' &&
            (row.how == Section_Level_Case::Start_Unanswered || row.how == Section_Level_Case::Pty_Closed)) {
          const qsizetype start = next->Received().indexOf(model.start);
          EXPECT_TRUE(start >= 0 && start < next->Received().indexOf(request))
              << "the level was not started again: " << next->Received().toHex(' ').toStdString();
        }
      }
      ++ran;
    }
    if (form.Comm().PortOpen()) form.Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  Set_Clock_Service(nullptr);
  SerialPort::Set_Device_Path(1, QString());
  SerialPort::Set_Device_Path(7, QString());
  LevelModel = 0;
  EXPECT_EQ(ran, int(rows.size()));
  EXPECT_EQ(station.Received(), QByteArray()) << "the level's reading went to the instrument's port";
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

// The File menu of the section header: the field book of the site's sections
// goes to the per-user work file and into the viewer; the SIMA export goes
// where the save dialog says, nothing on Cancel, and a file that cannot be
// written is reported.
TEST_F(Section_Form, FileMenuFieldBookAndSimaExport) {
  ASSERT_TRUE(QDir().mkpath(GenbaFolder + "横断"));
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "横断/NO_2.odn",
                               {"A,24/05/01,0,0,,,,,", "B,NO.2,40,9.5,8,0.000,,0,,",
                                "L,L,TS,BS,,,,,1.500,,,0.000,8.000,", "L,L,TS,,L1,90.0000,90.0000,5.000,1.500,1.500,,5.000,8.000,"}));
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "横断/NO_1.odn",
                               {"A,24/05/01,0,0,,,,,", "B,NO.1,20,10,10,0.000,,0,,", "L,L,TS,BS,,,,,1.500,,,0.000,10.000,"}));
  GenbaName = QStringLiteral("SITE");
  Scripted_File_Dialogs dialogs;
  int viewer = 0;
  QString viewed;
  auto kept_viewer = Services().Show_frmText.Take();
  Services().Show_frmText.Install([&] {
    ++viewer;
    viewed = WorkFilePath;
  });
  const QString sima = GenbaFolder + "out.sim";
  const QString unwritable = GenbaFolder + "横断/NO_1.odn/out.sim";  // under a file
  dialogs.answers = {sima, std::nullopt, unwritable};
  Set_Modal_Driver([&](Form_Dialog& form) {
    auto trigger = [&](const char* item) { Control<QAction>(&form, QLatin1String(item))->trigger(); };
    trigger("mnuFileSyubo");
    trigger("mnuFileSima");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].action, DialogSave);
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("*.sim|*.SIM"));
    trigger("mnuFileSima");  // cancelled
    trigger("mnuFileSima");  // cannot be written
  });
  Services().Show_frmOudanMain();
  Services().Show_frmText.Install(std::move(kept_viewer));
  GenbaName.clear();

  EXPECT_EQ(viewer, 1);
  EXPECT_EQ(viewed, Settings_File(QStringLiteral("Dummy.txt")));
  const auto book = Read_Cp932_Lines(viewed);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->filter(QRegularExpression("^断面名")).size(), 2);
  EXPECT_TRUE(book->filter(QRegularExpression("^断面名")).first().startsWith(QStringLiteral("断面名： NO.1")));
  const auto lines = Read_Cp932_Lines(sima);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->value(0), QStringLiteral("G00,01,SITE:,"));
  EXPECT_EQ(lines->filter(QRegularExpression("^I01,")),
            (QStringList{"I01,NO.1,20,10,10,", "I01,NO.2,40,8,9.5,"}));
  EXPECT_EQ(lines->last(), QStringLiteral("I99,"));
  EXPECT_EQ(dialogs.requests.size(), 3u);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("保存できませんでした。\r\n") + unwritable});
}


// What the cross-section form refuses is said in words with the alarm, each
// through the form's own boxes, keys and menu.
TEST_F(Section_Form, RefusalsSayWhy) {
  Scripted_File_Dialogs dialogs;
  const auto level_row = [](frmOudanMain& form) {
    Start_Section(form, "NO.1", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    Type(&form, "txtIH", "1.234");
  };
  const auto tap = [](frmOudanMain& form, int row, int col) {
    Key(&form, "cmdF10")->click();
    form.Grid1()->Set_Row(row);
    form.Grid1()->Set_Col(col);
    emit form.Grid1()->Mouse_Up(1, 0, 0, 0);
  };
  const auto menu = [](frmOudanMain& form, const char* item) { Control<QAction>(&form, QLatin1String(item))->trigger(); };
  struct Row {
    const char* what;
    std::function<void(frmOudanMain&)> set_up, act;
    const char* words;
  };
  const Row rows[] = {
      {"OK without a name", [](frmOudanMain&) {},
       [](frmOudanMain& form) { Start_Section(form, "", "10"); }, "測点名を入力してください。"},
      {"OK with a comma in the name", [](frmOudanMain&) {},
       [](frmOudanMain& form) { Start_Section(form, "A,B", "10"); }, "測点に「,」や制御文字は使えません。"},
      {"save asked on close with the name emptied",
       [&](frmOudanMain& form) {
         level_row(form);
         Control<QComboBox>(&form, QStringLiteral("cmBName"))->setEditText(QString());
       },
       [&](frmOudanMain& form) {
         messages.answers = {AnsYes};
         Key(&form, "Cmdcancel")->click();
       },
       "測点名を入力してください。"},
      {"a row's point named with a comma",
       [](frmOudanMain& form) {
         Start_Section(form, "NO.1", "10");
         Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
         Control<QLineEdit>(&form, QStringLiteral("txtOudanTen"))->setText(QStringLiteral("L,1"));
       },
       [](frmOudanMain& form) { Type(&form, "txtIH", "1.234"); }, "測点に「,」や制御文字は使えません。"},
      {"a row's memo with a comma",
       [](frmOudanMain& form) {
         Start_Section(form, "NO.1", "10");
         Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
         QComboBox* memo = Control<QComboBox>(&form, QStringLiteral("cmbOudanMemo"));
         memo->addItem(QStringLiteral("杭,1"));
         memo->setCurrentIndex(memo->count() - 1);
       },
       [](frmOudanMain& form) { Type(&form, "txtIH", "1.234"); }, "メモに「,」や制御文字は使えません。"},
      {"a tap on a computed cell", level_row, [&](frmOudanMain& form) { tap(form, 1, 11); },
       "追加距離と標高は計算で求めるため、入力できません。"},
      {"a tap on the heading", level_row, [&](frmOudanMain& form) { tap(form, 0, 4); }, "入力するセルを選んでください。"},
      {"a cell edited with a comma", [&](frmOudanMain& form) {
         level_row(form);
         tap(form, 1, 4);
       },
       [](frmOudanMain& form) {
         QLineEdit* edit = Control<QLineEdit>(&form, QStringLiteral("edittxt"));
         edit->setText(QStringLiteral("L,1"));
         emit edit->returnPressed();
       },
       "測点に「,」や制御文字は使えません。"},
      {"field book of a site without sections", [](frmOudanMain&) {},
       [&](frmOudanMain& form) { menu(form, "mnuFileSyubo"); }, "この現場には横断データがありません。"},
      {"SIMA export of a site without sections", [](frmOudanMain&) {},
       [&](frmOudanMain& form) {
         dialogs.answers = {GenbaFolder + "out.sim"};
         menu(form, "mnuFileSima");
       },
       "この現場には横断データがありません。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Recording_Sounds sounds;
    bool acted = false;
    Set_Modal_Driver([&](Form_Dialog& dialog) {
      auto& form = static_cast<frmOudanMain&>(dialog);
      r.set_up(form);
      messages.boxes.clear();
      sounds.played.clear();
      r.act(form);
      acted = true;
      EXPECT_EQ(messages.Texts().value(messages.Texts().size() - 1), QString::fromUtf8(r.words));   // the last box shown
      EXPECT_EQ(std::count_if(sounds.played.begin(), sounds.played.end(),
                              [](const Recording_Sounds::Played& p) { return p.path.endsWith(QLatin1String("Beep/Alarm.wav")); }),
                1);
      messages.answers.clear();
      GridDataChanged = 0;
    });
    Services().Show_frmOudanMain();
    EXPECT_TRUE(acted);
    QDir(GenbaFolder + "横断").removeRecursively();
  }
}

// ﾚﾍﾞﾙ's F6 on a level whose port does not open: told, nothing asked, and
// the section not taken as changed (closing it asks nothing); with the
// level there the backsight is read and the section is changed.
TEST_F(Section_Form, ALevelBacksightThatCannotBeAskedLeavesTheSectionUnchanged) {
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open());
  test::Use_Level_Port(7, QStringLiteral("/nonexistent/tty"));
  LevelModel = 5;
  level.On(Find_Level_Model(5).request, {test::Level_Script_Of(5)->reading}, 1);
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.9", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    GridDataChanged = 0;
    messages.boxes.clear();
    Key(&form, "cmdF6")->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("Open Comm: "))) << messages.Texts()[0].toStdString();
    EXPECT_FALSE(form.Timer1().Enabled()) << "a reading is awaited that was never asked";
    EXPECT_EQ(GridDataChanged, 0) << "a request that never went out changed the section";
    test::Use_Level_Port(7, level.Slave_Path());
    messages.boxes.clear();
    Key(&form, "cmdF6")->click();
    EXPECT_EQ(GridDataChanged, 1);
    ASSERT_TRUE(Pump_Until(form, [&] { return form.Grid1()->Rows() == 3 && !form.Timer1().Enabled(); }))
        << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts(), QStringList());
    if (form.Comm().PortOpen()) form.Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  SerialPort::Set_Device_Path(7, QString());
  LevelModel = 0;
}

// The total station after the level in the same form: the next section's
// backsight with TS opens the instrument's port again with the
// instrument's settings.
TEST_F(Section_Form, TheTotalStationAfterTheLevelOpensItsOwnPort) {
  Pty_Peer station, level;
  ASSERT_TRUE(station.Is_Open() && level.Is_Open());
  SerialPort::Set_Device_Path(1, station.Slave_Path());
  TsCommPort = 1;
  TsBaudRate = QStringLiteral("1200");
  test::Use_Level_Port(7, level.Slave_Path());
  LevelModel = 5;  // no start
  level.On(Find_Level_Model(5).request, {test::Level_Script_Of(5)->reading}, 1);
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    auto& form = static_cast<frmOudanMain&>(dialog);
    Start_Section(form, "NO.9", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option3"))->setChecked(true);
    Flex_Grid* g = form.Grid1();
    Key(&form, "cmdF6")->click();
    ASSERT_TRUE(Pump_Until(form, [&] { return g->Rows() == 3 && !form.Timer1().Enabled(); }))
        << messages.Texts().join(u'|').toStdString();
    ASSERT_EQ(form.Comm().CommPort(), 7);
    // The next section, not saved, measured with the total station.
    messages.answers = {AnsNo};
    Key(&form, "cmdZoom")->click();
    Start_Section(form, "NO.10", "10");
    Control<QRadioButton>(&form, QStringLiteral("Option4"))->setChecked(true);  // TS
    ASSERT_EQ(form.Measure_Method(), 1);
    messages.boxes.clear();
    Key(&form, "cmdF6")->click();
    EXPECT_EQ(form.Comm().CommPort(), 1);
    EXPECT_EQ(form.Comm().Settings(), QStringLiteral("1200,N,8,1"));
    EXPECT_EQ(g->Text_Matrix(1, OudanColKind), QStringLiteral("BS"));
    EXPECT_EQ(g->Text_Matrix(1, OudanColMethod), QStringLiteral("TS"));
    EXPECT_EQ(messages.Texts(), QStringList());
    if (form.Comm().PortOpen()) form.Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  SerialPort::Set_Device_Path(1, QString());
  SerialPort::Set_Device_Path(7, QString());
  LevelModel = 0;
}

// A cable pulled while the section's link is open and nothing is asked, so
// no event has seen it go: the next measuring key finds the device gone and
// says so in words at once, asks nothing, leaves no reading awaited and the
// rows as they were, and the keys stay there for when the cable is back.
// For the total station and for the level, each on its own port, and each
// of the keys that open the link.
TEST_F(Section_Form, ACablePulledBeforeAKeyIsToldAtTheKey) {
  enum class Method { Ts, Level };
  const struct {
    Method method;
    const char* key;
  } rows[] = {
      {Method::Ts, "cmdF5"},    {Method::Ts, "cmdF6"},    {Method::Ts, "cmdF7"},
      {Method::Level, "cmdF5"}, {Method::Level, "cmdF6"}, {Method::Level, "cmdF7"},
  };
  const QByteArray level_request(Find_Level_Model(5).request);
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.method == Method::Ts ? "TS, " : "level, ") + r.key);
    test::Reset_Link_State();
    WorkMode = ModeOudan;
    LevelModel = 5;  // no start
    Pty_Peer device;
    ASSERT_TRUE(device.Is_Open()) << device.Error().toStdString();
    if (r.method == Method::Ts) {
      SerialPort::Set_Device_Path(1, device.Slave_Path());
      TsCommPort = 1;
    } else {
      test::Use_Level_Port(7, device.Slave_Path());
      device.On(level_request, {test::Level_Script_Of(5)->reading}, 1);
    }
    bool ran = false;
    Set_Modal_Driver([&](Form_Dialog& dialog) {
      auto& form = static_cast<frmOudanMain&>(dialog);
      Start_Section(form, "NO.9", "10");
      Control<QRadioButton>(&form, QLatin1String(r.method == Method::Ts ? "Option4" : "Option3"))->setChecked(true);
      Flex_Grid* g = form.Grid1();
      // The backsight opens the link (the level's reading is taken).
      Key(&form, "cmdF6")->click();
      ASSERT_TRUE(Pump_Until(form, [&] { return g->Rows() == 3 && !form.Timer1().Enabled(); }))
          << messages.Texts().join(u'|').toStdString();
      ASSERT_EQ(InstrumentOnline, 1);
      ASSERT_TRUE(form.Comm().PortOpen());
      ASSERT_TRUE(device.Wait_Idle());
      if (r.key == std::string("cmdF6")) {
        // The backsight key of the next section, the link still open.
        messages.answers = {AnsNo};
        Key(&form, "cmdZoom")->click();
        Start_Section(form, "NO.10", "10");
        Control<QRadioButton>(&form, QLatin1String(r.method == Method::Ts ? "Option4" : "Option3"))->setChecked(true);
        ASSERT_EQ(InstrumentOnline, 1);
      }
      ASSERT_TRUE(Key(&form, r.key)->isEnabled());
      const QStringList booked = Grid_Rows(g);
      const char* const keys[] = {"cmdF5", "cmdF6", "cmdF7", "CmdDLVBs", "CmdDLVFs"};
      std::vector<bool> usable;
      for (const char* key : keys) usable.push_back(Key(&form, key)->isEnabled());
      device.Unplug();
      messages.boxes.clear();
      const qsizetype sent = device.Received().size();
      Key(&form, r.key)->click();
      const QStringList said = messages.Texts();
      // Told as every opening of a port that is not there is told.
      ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
      EXPECT_TRUE(said[0].startsWith(QStringLiteral("Open Comm: "))) << said[0].toStdString();
      EXPECT_EQ(device.Received().size(), sent) << "something was asked of the gone device";
      EXPECT_FALSE(form.Timer1().Enabled()) << "a reading is awaited from the gone device";
      EXPECT_EQ(TsWaitState, 0);
      EXPECT_EQ(TsRequestState, 0);
      EXPECT_EQ(InstrumentOnline, 0);
      EXPECT_EQ(Grid_Rows(g), booked);
      for (size_t k = 0; k < usable.size(); ++k) EXPECT_EQ(Key(&form, keys[k])->isEnabled(), usable[k]) << keys[k];
      // Nothing more is told later.
      QCoreApplication::processEvents();
      EXPECT_EQ(messages.Texts(), said);
      ran = true;
      GridDataChanged = 0;
    });
    Services().Show_frmOudanMain();
    EXPECT_TRUE(ran);
    InstrumentOnline = 0;
    GridDataChanged = 0;
    SerialPort::Set_Device_Path(1, QString());
    SerialPort::Set_Device_Path(7, QString());
  }
  LevelModel = 0;
}

}  // namespace
}  // namespace brolvex
