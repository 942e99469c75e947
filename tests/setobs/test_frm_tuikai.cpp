// The set-observation dialog on the real screen: F10 in the field-book mode
// opens it; a station of three targets in two sets is typed, judged,
// registered in its route, and the route's file makes a field book and a
// radiation traverse.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <QLineEdit>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "books/Books_Install_gui.h"
#include "books/Field_Book.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "traverse/Traverse_Install_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "obsfiles/Obsfiles_Install.h"
#include "platform/Cp932.h"
#include "core/SiteFilesFormat.h"
#include "core/Kvt_Records.h"
#include "setobs/Seido_Table.h"
#include "setobs/Setobs_Install_gui.h"
#include "setobs/frmTuikai.h"
#include "support/Pty_Peer.h"
#include "../instruments/Link_Test_Support.h"
#include "../instruments/Nikon_Test_Support.h"
#include "instruments/Angle_Set.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Single_Models.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "core/State.h"
#include "support/Hang_Fuse.h"
#include "Set_Observation_Test.h"

namespace brolvex::obs_test {
namespace {

class Tuikai_Dialog : public Set_Observation_Test {
 protected:
  void SetUp() override {
    Set_Observation_Test::SetUp();
    TsModel = 23;  // no link: every reading is typed
    TuikaiAutoCircle = 0, TuikaiMeasureButton = 1, TuikaiMemoInput = 0;
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    TsModel = 0;
    ObsFileExt.clear();
    Set_Observation_Test::TearDown();
  }
  static void Type(frmTuikai& f, const char* name, const QString& text) {
    widget::Set_Text(f.findChild<QWidget*>(QLatin1String(name)), text);
  }
  static bool Shown(frmTuikai& f, const char* name) { return widget::Visible(f.findChild<QWidget*>(QLatin1String(name))); }
  // Opens the dialog and walks from its first page to the station's
  // observation page of a new radiation route `route` without an accuracy
  // table, with the set count `sets` (Option6_0 a half set, Option6_1 one
  // set); `first_page` makes further choices of the first page before its OK,
  // `seihan` ticks 正反反正観測 (a half set only).
  static void Walk_To_Observation(frmTuikai& f, const QString& route, const char* sets,
                                  const std::function<void()>& first_page = {}, bool seihan = false) {
    f.Form_Load();
    f.show();
    f.Form_Activate();
    f.findChild<QRadioButton*>("Option4_4")->setChecked(true);
    if (first_page) first_page();
    f.cmdOK1_Click();
    Type(f, "TxtRosen", route);
    f.CmdOK3_Click();
    f.findChild<QRadioButton*>("Option7_6")->setChecked(true);
    f.findChild<QRadioButton*>(sets)->setChecked(true);
    f.cmdOK_Click();
    if (seihan) widget::Set_Value(f.findChild<QWidget*>("ChkSeihan"), 1);
    f.cmdOK4_Click();
  }
  // One sight typed and registered with the register button of the measure layout.
  static void Sight(frmTuikai& f, const char* target, const char* h, const char* v = "", const char* s1 = "",
                    const char* s2 = "") {
    Type(f, "txtTen", target);
    Type(f, "txtSuihei", h);
    Type(f, "txtVerti", v);
    Type(f, "txtKyori1", s1);
    Type(f, "txtKyori2", s2);
    f.cmdKanTouroku_Click();
  }
};

TEST_F(Tuikai_Dialog, ThreeTargetsInTwoSetsFromF10ToTheFieldBook) {
  frmMain& s = Open(ModeFieldBook);
  bool ran = false;
  Set_Modal_Driver([&](Form_Dialog& form) {
    auto& f = dynamic_cast<frmTuikai&>(form);
    ran = true;
    EXPECT_EQ(WorkMode, ModeTuikai);
    EXPECT_TRUE(Shown(f, "Frame7"));
    f.findChild<QRadioButton*>("Option4_5")->setChecked(true);  // 基準点測量
    f.cmdOK1_Click();
    ASSERT_TRUE(Shown(f, "Frame13"));
    Type(f, "TxtRosen", "R1");
    f.CmdOK3_Click();
    ASSERT_TRUE(Shown(f, "Frame2"));
    f.findChild<QRadioButton*>("Option1_2")->setChecked(true);  // ３級基準点: 2 sets
    f.cmdOK_Click();
    ASSERT_TRUE(Shown(f, "Frame5"));
    EXPECT_EQ(f.State().SetProgram, 2);
    EXPECT_EQ(f.windowTitle(), "基準点測量  ３級  2対回");
    f.cmdOK4_Click();
    ASSERT_TRUE(Shown(f, "Frame1"));
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtKikai")), "301");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtTen")), "001");
    Type(f, "txtKikai", "S1");
    Type(f, "txtIH", "1.500");
    Type(f, "txtFH", "1.300");

    messages_.answers = {AnsYes};  // continue after the first set
    Sight(f, "T1", "0.0100", "90.0000", "100.000", "100.001");
    Sight(f, "T2", "60.2030", "89.3000", "50.000", "50.002");
    EXPECT_TRUE(Shown(f, "cmdTuikai"));
    Sight(f, "T3", "120.0000", "91.0000", "70.000", "70.001");
    EXPECT_EQ(f.State().DirectionCount, 3);
    // Face 反: the vertical angle shows the turn on T3.
    Sight(f, "T3", "300.0002", "269.0000", "70.000", "70.001");
    EXPECT_EQ(f.State().FaceNo, 1);
    EXPECT_EQ(f.State().DirectionCount, 3);
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtTen")), "T2");  // proposed from the directions
    Sight(f, "T2", "240.2032", "270.3000", "50.000", "50.002");
    Sight(f, "T1", "180.0102", "270.0000", "100.000", "100.001");
    EXPECT_EQ(f.State().SetNo, 2);
    EXPECT_EQ(f.State().FaceNo, 1);
    EXPECT_FALSE(Shown(f, "txtKyori1"));  // set 2 takes no distances
    Sight(f, "T1", "270.0100");
    Sight(f, "T2", "330.2032");
    Sight(f, "T3", "30.0002");
    Sight(f, "T3", "210.0000");
    Sight(f, "T2", "150.2030");
    Sight(f, "T1", "90.0101");
    ASSERT_TRUE(Shown(f, "Frame14"));

    const QStringList texts = messages_.Texts();
    EXPECT_TRUE(texts.contains("水平角を　270-01-00　に設定してください。\r\n"));
    EXPECT_TRUE(texts.contains("対回観測が終了しました。"));
    auto* grid2 = f.findChild<Flex_Grid*>("Grid2");
    ASSERT_EQ(grid2->Rows(), 4);
    EXPECT_EQ(grid2->Text_Matrix(0, 3), "観測差");
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid2->Text_Matrix(r, 1), "○") << r;
    EXPECT_EQ(grid2->Text_Matrix(2, 2), "T2");
    EXPECT_EQ(grid2->Text_Matrix(2, 3), "3");
    EXPECT_EQ(grid2->Text_Matrix(2, 4), "1");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("Label10")), "(30) ＯＫ");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("Label23")), "0秒");
    auto* grid1 = f.findChild<Flex_Grid*>("Grid1");
    EXPECT_EQ(grid1->Rows(), 2 + 12);
    EXPECT_EQ(grid1->Text_Matrix(1, 1), "0  R 1");
    EXPECT_EQ(grid1->Text_Matrix(7, 1), "90 L 1");

    f.CmdRouroku_Click();
    EXPECT_TRUE(Shown(f, "Frame5"));
    f.CmdCancel4_Click();
    f.CmdCancel5_Click();
  });
  s.cmdF10_Click();
  ASSERT_TRUE(ran);
  EXPECT_EQ(WorkMode, ModeFieldBook);

  const QString base = GenbaFolder + "対回/R1/R1";
  const QString route = From_Cp932(Read("site/対回/R1/R1.kvt"));
  EXPECT_TRUE(route.startsWith("A,01,Z,\r\nB,R1,SET,77,OBS,"));
  EXPECT_TRUE(route.contains("D,S1,,1.500,0,2122003,"));
  EXPECT_TRUE(route.endsWith("Z,&,\r\n"));
  EXPECT_TRUE(QFile::exists(GenbaFolder + "対回/R1/S1.kvt"));
  ObsFileExt = ".kvt";
  ASSERT_TRUE(Make_Kansoku_Syubo(base)) << messages_.Texts().join(" / ").toStdString();
  const QString kek = From_Cp932(Read("site/対回/R1/R1.kek"));
  EXPECT_TRUE(kek.contains("D,S1,")) << kek.toStdString();
  for (const char* t : {"F,T1,", "F,T2,", "F,T3,"}) EXPECT_TRUE(kek.contains(t)) << t;

  // A radiation traverse from S1, oriented on T1 100 m north, computes from the route's file.
  Install_Plan_Services();
  Install_Plan_Form_Services();
  Install_Traverse_Services();
  Add_Point("S1", 1000, 1000, 10);
  Add_Point("T1", 1100, 1000, 10);
  KvtFilePath = base;
  s.findChild<QAction*>("mnuTrvH")->trigger();
  ASSERT_EQ(WorkMode, 43);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "T1");
  messages_.boxes.clear();
  messages_.answers = {AnsOk};
  EXPECT_FALSE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  s.Ctl<QAbstractButton>("cmdTouroku")->click();
  EXPECT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled()) << messages_.Texts().join(" / ").toStdString();
  KvtFilePath.clear();
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

TEST_F(Tuikai_Dialog, RefusalsOfClassesNamesAndAbandonedStations) {
  // ３級 with two vertical sets names no programme: the class OK refuses it.
  Write("txt/T_KS.txt", Join_Cp932_Lines({"heading,", "10,３級,1,2,0,20,30,2,30,2,20,20", "11,４級,1,1,0,40,60,1,60,1,20,20"}));
  frmTuikai f;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_5")->setChecked(true);
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "R2");
  f.CmdOK3_Click();
  f.findChild<QRadioButton*>("Option1_2")->setChecked(true);
  f.cmdOK_Click();
  EXPECT_TRUE(Shown(f, "Frame2"));
  EXPECT_TRUE(messages_.Texts().contains(UncoveredProgramMessage));
  EXPECT_FALSE(QFile::exists(GenbaFolder + "対回/R2/RosenKanri.txt"));
  // ２級 has no row: observed, but nothing is judged.
  f.findChild<QRadioButton*>("Option1_1")->setChecked(true);
  f.cmdOK_Click();
  EXPECT_TRUE(Shown(f, "Frame5"));
  EXPECT_TRUE(messages_.Texts().contains(NoSeidoTableMessage));
  EXPECT_FALSE(f.State().SeidoLoaded);

  f.cmdOK4_Click();
  Type(f, "txtKikai", "S1");
  messages_.boxes.clear();
  Sight(f, "T,1", "0.0100", "90.0000");  // a comma in a name
  EXPECT_EQ(messages_.Texts(), QStringList{Unsafe_Record_Text_Message});
  EXPECT_EQ(f.State().DirectionCount, 0);
  Sight(f, "T1", "0.0100", "90.0000");
  EXPECT_EQ(f.State().DirectionCount, 1);
  const QString dummy = GenbaFolder + "対回/Dummy.txt";
  EXPECT_FALSE(Read("site/対回/Dummy.txt").isEmpty());
  // Leaving the station from the conditions frame empties its pending directions only.
  messages_.answers = {AnsYes};
  f.cmdCancel9_Click();  // 終 了, Yes: nothing saved
  EXPECT_TRUE(Shown(f, "Frame5"));
  f.CmdCancel4_Click();
  EXPECT_TRUE(QFile::exists(dummy));
  EXPECT_TRUE(Read("site/対回/Dummy.txt").isEmpty());
  EXPECT_TRUE(QFile::exists(GenbaFolder + "対回/TSKanri.qvn"));
  EXPECT_TRUE(Shown(f, "Frame7"));
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

TEST_F(Tuikai_Dialog, SightLinesOfTheFirstHalfSetAndTheZoomBox) {
  Add_Point("S1", 0, 0);
  Add_Point("T1", 100, 0);
  TsModel = 23;
  frmTuikai f;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_5")->setChecked(true);
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "R3");
  f.CmdOK3_Click();
  f.findChild<QRadioButton*>("Option1_2")->setChecked(true);
  f.cmdOK_Click();
  f.cmdOK4_Click();
  Type(f, "txtKikai", "S1");
  Sight(f, "T1", "10.0000", "90.0000", "100.000", "100.000");
  EXPECT_EQ(f.State().StationPointNo, 1);
  EXPECT_NEAR(f.State().FirstAzimuth, 0, 1e-12);
  Sight(f, "T9", "100.0000", "90.0000", "50.000", "50.000");  // 90° right of T1
  ASSERT_EQ(f.State().SightPointCount, 1);
  EXPECT_NEAR(f.State().SightPointX[1], 0, 1e-6);
  EXPECT_NEAR(f.State().SightPointY[1], 50, 1e-6);
  EXPECT_EQ(f.State().SightPointName[1], "T9");
  // The next target proposed skips the station's own name.
  Type(f, "txtKikai", "A2");
  Sight(f, "A1", "200.0000", "90.0000", "10.000", "10.000");
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtTen")), "A3");

  // A zoom box from its second corner back to its first.
  f.cmdZoom_Click();
  EXPECT_EQ(ZoomBoxState, 10);
  f.Pick_Tuikai_Plan(100, 100, 50, 50);
  EXPECT_EQ(ZoomBoxState, 11);
  f.Pick_Tuikai_Plan(-100, -50, 10, 10);
  EXPECT_EQ(ZoomBoxState, 0);
  EXPECT_EQ(Back_Color(f.findChild<QWidget*>("cmdZoom")), ColorButtonFace);
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

TEST_F(Tuikai_Dialog, HalfSetStationsEndedWithTheEndButton) {
  frmTuikai f;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_4")->setChecked(true);  // 放射・一筆
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "H1");
  f.CmdOK3_Click();
  f.findChild<QRadioButton*>("Option7_6")->setChecked(true);  // なし
  f.Option7_Click();
  EXPECT_TRUE(Shown(f, "Frame11"));
  f.findChild<QRadioButton*>("Option6_0")->setChecked(true);  // 半対回
  f.cmdOK_Click();
  ASSERT_TRUE(Shown(f, "Frame5"));
  EXPECT_EQ(f.State().SetProgram, HalfSetProgram);
  EXPECT_TRUE(Shown(f, "ChkSeihan"));
  f.cmdOK4_Click();
  Type(f, "txtKikai", "S1");
  Sight(f, "T1", "0.0000", "90.0000", "10.000");
  Sight(f, "T2", "90.0000", "90.0000", "20.000");
  Sight(f, "T3", "180.0000", "90.0000", "30.000");
  EXPECT_FALSE(Shown(f, "cmdTuikai"));
  messages_.answers = {AnsYes};
  f.cmdCancel9_Click();
  ASSERT_TRUE(Shown(f, "Frame5"));
  const QString route = From_Cp932(Read("site/対回/H1/H1.kvt"));
  EXPECT_TRUE(route.contains("D,S1,,1.500,0,9911003,"));  // the dialog opens with IH 1.500
  EXPECT_TRUE(route.contains(",r9003,180.0000,"));
  EXPECT_TRUE(route.endsWith("Z,&,\r\n"));
  f.cmdOK4_Click();
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtKikai")), "T3");  // the third target
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtTen")), "S1");    // back to the station left

  // 正反反正: each target on both faces in turn; the end button regroups and judges.
  messages_.answers = {AnsYes};
  f.cmdCancel9_Click();  // nothing sighted: back to the conditions
  f.CmdCancel4_Click();
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "H1");
  f.CmdOK3_Click();  // an existing route goes straight to the conditions
  ASSERT_TRUE(Shown(f, "Frame5"));
  widget::Set_Value(f.findChild<QWidget*>("ChkSeihan"), 1);
  f.cmdOK4_Click();
  Type(f, "txtKikai", "S2");
  Sight(f, "U1", "0.0000", "90.0000", "10.000");
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtTen")), "U1");  // the same target again
  Sight(f, "U1", "180.0004", "270.0000", "10.002");
  Sight(f, "U2", "270.0000", "271.0000", "20.000");
  Sight(f, "U2", "90.0002", "89.0000", "20.001");
  messages_.answers = {AnsYes};
  f.cmdCancel9_Click();
  ASSERT_TRUE(Shown(f, "Frame14"));
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("CmdEnd3")), "破　棄");
  EXPECT_TRUE(QFile::exists(GenbaFolder + "対回/H1/S2_a.kvt"));
  EXPECT_FALSE(QFile::exists(GenbaFolder + "対回/H1/S2.kvt"));
  auto* grid2 = f.findChild<Flex_Grid*>("Grid2");
  ASSERT_EQ(grid2->Rows(), 3);
  EXPECT_EQ(grid2->Text_Matrix(2, 2), "U2");
  EXPECT_EQ(grid2->Text_Matrix(2, 3), "6");  // 90°00′02″ against 270° − 180°00′04″
  messages_.answers = {AnsYes};
  f.CmdEnd3_Click();
  EXPECT_FALSE(QFile::exists(GenbaFolder + "対回/H1/S2_a.kvt"));
  EXPECT_TRUE(Shown(f, "Frame5"));
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

// The instrument and weather frame: temperature, pressure and ppm take
// numbers only, select their text when entered and move on with Enter; the
// header boxes hold 12 characters, the weather boxes 5. What the frame's OK
// keeps goes into the station file's C record field by field.
TEST_F(Tuikai_Dialog, WeatherBoxesTakeNumbersAndTheHeaderBoxesTheirLengths) {
  frmTuikai f;
  f.Form_Load();
  f.show();
  QApplication::setActiveWindow(&f);
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_4")->setChecked(true);
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "W1");
  f.CmdOK3_Click();
  f.findChild<QRadioButton*>("Option7_6")->setChecked(true);
  f.findChild<QRadioButton*>("Option6_1")->setChecked(true);
  f.cmdOK_Click();
  ASSERT_TRUE(Shown(f, "Frame5"));
  const struct {
    const char* box;
    const char* typed;   // "\r" is Enter
    const char* text;
    const char* focus_after;
  } cases[] = {
      {"txtKion", "1a5.5\r", "15.5", "txtKiatu"},   {"txtKiatu", "10,24\r", "1024", "txtPPm"},
      {"txtPPm", "-3x\r", "-3", "txtPPm"},         {"txtKiatu", "1013.25", "1013.", "txtKiatu"},
      {"TxtTsMan", "ABCDEFGHIJKLMN", "ABCDEFGHIJKL", "TxtTsMan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box + std::string(" ") + c.typed);
    auto* box = f.findChild<QLineEdit*>(QLatin1String(c.box));
    f.findChild<QWidget*>("TxtTsNo")->setFocus();
    box->setText(QStringLiteral("12"));
    box->setFocus();
    QCoreApplication::processEvents();
    if (QString::fromLatin1(c.box).startsWith(QLatin1String("txt"))) {
      EXPECT_EQ(box->selectedText(), QStringLiteral("12")) << "the text is selected on entry";
    }
    box->selectAll();
    for (const char* k = c.typed; *k; ++k) {
      QKeyEvent key(QEvent::KeyPress, *k == '\r' ? int(Qt::Key_Return) : 0, Qt::NoModifier, QString(QChar(*k)));
      QApplication::sendEvent(f.focusWidget(), &key);
    }
    EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(f.focusWidget(), f.findChild<QWidget*>(QLatin1String(c.focus_after)));
  }
  // Pasted text keeps what the keys would have kept.
  auto* pressure = f.findChild<QLineEdit*>("txtKiatu");
  pressure->clear();
  pressure->insert(QStringLiteral("10,24"));
  EXPECT_EQ(pressure->text(), QStringLiteral("1024"));
  f.cmdOK4_Click();
  EXPECT_EQ(ObsTemperature, "15.5");
  EXPECT_EQ(ObsPressure, "1024");
  EXPECT_EQ(ObsPpm, "-3");
  const QStringList fields = Kvt_C_Line(Kvt_Conditions_From_Settings()).split(QLatin1Char(','));
  ASSERT_EQ(fields.size(), 9) << fields.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(fields.mid(3, 4), (QStringList{"15.5", "1024", "-3", "1"}));
}

// The box 音声ｶﾞｲﾄﾞを使用する starts from the voice-guide setting, and the
// prompts of the dialog follow the box: spoken with it ticked, the plain
// beep without.
TEST_F(Tuikai_Dialog, TheVoiceGuideBoxStartsFromTheSettingAndRulesThePrompts) {
  const struct {
    Byte setting;
    bool untick;   // the box unticked on the first page
    const char* played;
  } cases[] = {{1, false, "Beep_N/63.wav"}, {0, false, "Beep_N/beep.wav"}, {1, true, "Beep_N/beep.wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.setting) << " " << c.untick);
    VoiceGuideOn = c.setting;
    frmTuikai f;
    bool ticked = false;
    Walk_To_Observation(f, QStringLiteral("V%1%2").arg(c.setting).arg(c.untick), "Option6_0", [&] {
      ticked = widget::Value(f.findChild<QWidget*>("Check2")) == 1;
      if (c.untick) widget::Set_Value(f.findChild<QWidget*>("Check2"), 0);
    });
    EXPECT_EQ(ticked, c.setting == 1);
    sounds_.played.clear();
    messages_.answers = {AnsNo};
    f.cmdCancel9_Click();   // the half set's end: prompt 63 and the question
    ASSERT_FALSE(sounds_.played.empty());
    EXPECT_TRUE(sounds_.played.front().path.endsWith(QLatin1String(c.played))) << sounds_.played.front().path.toStdString();
  }
  VoiceGuideOn = 0;
}

// The first sight of a station asks for the circle 0-01-00 (the voice
// prompt 51 and the message of a circle set by hand), except on a half set
// observed without 正反反正.
TEST_F(Tuikai_Dialog, MeasuresThroughItsOwnPortOnAPseudoTerminal) {
  Pty_Peer peer;
  if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
  SerialPort::Set_Device_Path(9, peer.Slave_Path());
  const struct {
    const char* sets;
    bool seihan, circle_asked;
  } cases[] = {{"Option6_0", false, false}, {"Option6_0", true, true}, {"Option6_1", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << " " << c.seihan);
    TsCommPort = 9;
    TsBaudRate = "9600", TsParity = "N", TsDataBits = "8", TsStopBits = "1";
    TsModel = 4;  // Pentax: the request "a", replies ending in CR LF
    WorkMode = ModeTuikai;
    VoiceGuideOn = 1;
    peer.Clear_Rules();
    peer.Clear_Received();
    peer.On("a", {"HHD 0012.34.56 VVD 0090.00.10 SLM 0012.345\r\n"});
    messages_.boxes.clear();
    frmTuikai f;
    Walk_To_Observation(f, QStringLiteral("P%1%2").arg(c.sets).arg(c.seihan), c.sets, {}, c.seihan);
    sounds_.played.clear();
    Type(f, "txtKikai", "S1");
    Type(f, "txtTen", "T1");
    f.cmdKansokuTS_Click();
    for (int i = 0; i < 300 && !peer.Received().contains("a"); ++i) {
      QCoreApplication::processEvents();
      f.Comm().Wait_For_Input(10);
    }
    ASSERT_TRUE(peer.Received().contains("a")) << messages_.Texts().join(" / ").toStdString();
    for (int i = 0; i < 300 && widget::Text(f.findChild<QWidget*>("txtSuihei")).isEmpty(); ++i) {
      QCoreApplication::processEvents();
      f.Comm().Wait_For_Input(10);
    }
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtSuihei")), "12.3456");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtKyori1")), "12.345");
    EXPECT_EQ(messages_.Texts().contains("水平角を　0-01-00　に設定してください。\r\n"), c.circle_asked);
    const bool prompted = std::any_of(sounds_.played.begin(), sounds_.played.end(),
                                      [](const auto& p) { return p.path.endsWith("Beep_N/51.wav"); });
    EXPECT_EQ(prompted, c.circle_asked);
    f.cmdKanTouroku_Click();
    auto* grid1 = f.findChild<Flex_Grid*>("Grid1");
    EXPECT_EQ(grid1->Text_Matrix(1, 3), "12.3456");
    EXPECT_EQ(grid1->Text_Matrix(1, 5), "12.345");
    f.CmdCancel5_Click();
    if (f.Comm().PortOpen()) f.Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
  }
  VoiceGuideOn = 0;
  SerialPort::Set_Device_Path(9, QString());
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

TEST_F(Tuikai_Dialog, LongRouteNamesAndTheRouteCheck) {
  frmTuikai f;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_5")->setChecked(true);  // 基準点測量
  f.cmdOK1_Click();
  // 確認 of a route that does not exist: the alarm only.
  Type(f, "TxtRosen", "NOSUCH");
  messages_.boxes.clear();
  f.CmdKakunin2_Click();
  EXPECT_TRUE(messages_.boxes.empty());

  const QString route = "ROUTE-NAME-OVER-16-CHARACTERS";
  Type(f, "TxtRosen", route);
  f.CmdOK3_Click();
  ASSERT_TRUE(Shown(f, "Frame2"));
  f.findChild<QRadioButton*>("Option1_1")->click();  // ２級基準点 shows its TS grades
  EXPECT_TRUE(Shown(f, "Frame4"));
  f.findChild<QRadioButton*>("Option2_1")->setChecked(true);  // ２級TS
  f.cmdOK_Click();
  ASSERT_TRUE(Shown(f, "Frame5"));
  EXPECT_EQ(f.State().SetClass, 9);
  EXPECT_EQ(f.State().TsGradeChoice, 1);

  // Back to the first frame and the same route again: found by its folder
  // name although the list shows only 16 characters of it.
  f.CmdCancel4_Click();
  f.cmdOK1_Click();
  Type(f, "TxtRosen", route);
  messages_.boxes.clear();
  f.CmdKakunin2_Click();
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_TRUE(messages_.boxes.back().text.startsWith(" 水平= ")) << messages_.boxes.back().text.toStdString();
  messages_.boxes.clear();
  f.CmdOK3_Click();
  EXPECT_TRUE(messages_.boxes.empty());
  EXPECT_TRUE(Shown(f, "Frame5"));
  EXPECT_TRUE(f.findChild<QRadioButton*>("Option2_1")->isChecked());
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

TEST_F(Tuikai_Dialog, AutomaticSetsOnTheSrxFromTheFirstSightsToTheResult) {
  Pty_Peer peer;
  if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
  SerialPort::Set_Device_Path(9, peer.Slave_Path());
  TsCommPort = 9;
  TsBaudRate = "9600", TsParity = "N", TsDataBits = "8", TsStopBits = "1";
  TsModel = 25, TsWaitMs = 0, TsChecksumOn = 0;
  TuikaiMeasureButton = 0, TuikaiAutoCircle = 1;
  WorkMode = ModeTuikai;
  for (const char* c : {"*DHA", "*SJ000000", "*DHF"}) peer.On(c, {"\x06", "OK\r\n"});
  for (const char* c : {"*/PA", "/Dc", "Xa"}) peer.On(c, {"\x06\r\n"});
  peer.On("\x11\r\n", {"00123456 0901530 1234530 00\r\n"});
  peer.On(QByteArray("\0\r\n", 3), {"00000000 0901530 1234530 00\r\n"});

  frmTuikai f;
  // The waits run on a test clock that moves on while the port is quiet.
  Manual_Clock clock(100);
  clock.on_idle = [&f] {
    if (f.Comm().PortOpen()) f.Comm().Wait_For_Input(2);
  };
  Set_Clock_Service(&clock);
  struct Restore_Clock {
    ~Restore_Clock() { Set_Clock_Service(nullptr); }
  } restore_clock;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  f.findChild<QRadioButton*>("Option4_5")->setChecked(true);
  f.findChild<QRadioButton*>("Option3_0")->setChecked(true);  // 全自動対回
  f.cmdOK1_Click();
  Type(f, "TxtRosen", "A1");
  f.CmdOK3_Click();
  f.findChild<QRadioButton*>("Option1_2")->setChecked(true);  // ３級基準点: 2 sets
  f.cmdOK_Click();
  f.cmdOK4_Click();
  ASSERT_TRUE(Shown(f, "Frame1"));
  Type(f, "txtKikai", "S1");
  for (const char* t : {"T1", "T2", "T3"}) {
    Type(f, "txtTen", t);
    f.CmdTourokuTs_Click();
  }
  ASSERT_EQ(f.State().DirectionCount, 3) << messages_.Texts().join(" / ").toStdString();
  messages_.answers = {AnsYes};  // continue after set 1
  f.cmdTuikai_Click();
  EXPECT_TRUE(Shown(f, "Frame14")) << messages_.Texts().join(" / ").toStdString();
  EXPECT_TRUE(messages_.Texts().contains("対回観測が終了しました。"));
  EXPECT_TRUE(QFile::exists(GenbaFolder + "対回/A1/S1.kvt"));
  EXPECT_GT(f.findChild<Flex_Grid*>("Grid2")->Rows(), 1);
  EXPECT_EQ(peer.Received().count("*DHA"), 6);  // 2 turns in each of 1R, 2R, 2L
  EXPECT_EQ(f.State().DialogStage, 0);
  f.CmdCancel5_Click();
  if (f.Comm().PortOpen()) f.Comm().Set_PortOpen(false);
  SerialPort::Set_Device_Path(9, QString());
  InstrumentOnline = 0;
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

// One sight of a half-set station through the dialog's own port for a model
// of each reply family: the dialog opens the link with the model's start,
// sets the circle of the first sight where the link can set it (else asks
// for it to be set by hand), 測定 sends the model's request, and the
// instrument on the far end answers with the family's frames (the
// Nikon-type ones after more requests); the register button takes the
// sight into the grid, its reading checked against the preset.
TEST_F(Tuikai_Dialog, OneSightForEachReplyFamilyOnAPseudoTerminal) {
  using test::Nikon_Reply_Frame;
  const QByteArray nikon_ok("\x01" "TC\x06=\x04\r\n");
  const QByteArray topcon_ack = "\x06" "006\x03\r\n";
  struct Family_Case {
    const char* what;
    Byte model;
    std::function<void(Pty_Peer&)> script;
    const char* preset;  // what sets the circle to 0-01-00; nullptr: set by hand
  } cases[] = {
      {"Sokkia", 0,
       [](Pty_Peer& p) {
         p.On("/Dc", {"\x06"});
         p.On("\x11\r\n", {"0012345 0901530 0000100 \r\n"});
       },
       "/Dc 0.0100\r\n"},
      {"Topcon", 1,
       [&](Pty_Peer& p) {
         for (const char* c : {"Z10091\x03\r\n", "Z34093\x03\r\n", "Z32091\x03\r\n", "J074\x03\r\n", "d"})
           p.On(c, {topcon_ack});
         p.On("C067\x03\r\n", {topcon_ack, Topcon_Frame("?+00012345m0901530+0000100d")});
       },
       "J074\x03\r\n"},
      {"Nikon", 2,
       [&](Pty_Peer& p) {
         for (const char* c : {"$DON", "!AVE01", "$ADV", "!HAN"}) p.On(c, {nikon_ok});
         p.On("$MSR", {nikon_ok, Nikon_Reply_Frame("MEASURED")});
         p.On("?SDS", {Nikon_Reply_Frame(" SD 000123450")});
         p.On("?VAN", {Nikon_Reply_Frame(" VA 009015300")});
         p.On("?HAN", {Nikon_Reply_Frame(" HA 000001000")});
       },
       "!HAN0000100"},
      {"Leica GSI", 3,
       [](Pty_Peer& p) {
         for (const char* c : {"SET/160/0\r\n", "SET/161/0\r\n", "PUT/"}) p.On(c, {"?\r\n"});
         p.On("GET/M/WI21/WI22/WI31\r\n", {"21.104+00001000 22.104+09015300 31..00+00012345 \r\n"});
       },
       "PUT/21.004+00001000 \r\n"},
      {"Pentax", 4, [](Pty_Peer& p) { p.On("a", {"HHD 0000.01.00 VVD 0090.15.30 SLM 0012.345\r\n"}); }, nullptr},
      {"Wild", 5,
       [](Pty_Peer& p) {
         p.On("PUT/", {"?\r\n"});
         p.On("u\r\n", {"110001+00000012 21.004+00001000 22.004+09015300 31..00+00012345 \r\n"});
       },
       "PUT/21.004+00001000 \r\n"},
      {"FALDY radio", 7, [](Pty_Peer& p) { p.On("#G&", {Nikon_Reply_Frame("#H 000010009015300012345")}); }, nullptr},
      {"FALDY", 8,
       [](Pty_Peer& p) {
         p.On("$MSR", {Nikon_Reply_Frame(" SD 000123450")});
         p.On("D01", {Nikon_Reply_Frame("L00000100xxxxxxxx00901530")});
       },
       nullptr},
      {"Flex", 9,
       [](Pty_Peer& p) {
         p.On("$MSR", {Nikon_Reply_Frame(" SD 000123450")});
         p.On("D01", {Nikon_Reply_Frame("L00000100xxxxxxxx00901530")});
       },
       nullptr},
      {"5600DR", 10, [](Pty_Peer& p) { p.On("TG\r\nRG\r\n", {"000 7=0.0100\r\n8=90.1530\r\n9=12.345\r\n"}); }, nullptr},
  };
  Pty_Peer peer;
  if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
  Install_Leica_Target_List_Service();
  SerialPort::Set_Device_Path(9, peer.Slave_Path());
  for (const Family_Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    TsCommPort = 9;
    WorkMode = ModeTuikai;
    peer.Clear_Rules();
    peer.Clear_Received();
    c.script(peer);
    TsModel = c.model, TsWaitMs = 0, TsChecksumOn = 0;
    TuikaiAutoCircle = 1;
    frmTuikai f;
    Manual_Clock clock(20);
    clock.on_idle = [&f] {
      if (f.Comm().PortOpen()) f.Comm().Wait_For_Input(5);
    };
    Set_Clock_Service(&clock);
    // 半対回 observed 正反反正: one reading a sight, and the circle set at the first.
    Walk_To_Observation(f, QStringLiteral("F%1").arg(c.model), "Option6_0", {}, true);
    Type(f, "txtKikai", "S1");
    Type(f, "txtTen", "T1");
    f.cmdKansokuTS_Click();
    QElapsedTimer t;
    t.start();
    auto shown = [&] { return !widget::Text(f.findChild<QWidget*>("txtKyori1")).isEmpty(); };
    while (!shown() && t.elapsed() < Hang_Fuse_Ms) {
      f.Comm().Wait_For_Input(5);
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(shown()) << "sent " << peer.Received().toHex().toStdString() << " msgs "
                         << messages_.Texts().join(" / ").toStdString();
    if (c.preset) { EXPECT_TRUE(peer.Received().contains(c.preset)); }
    EXPECT_EQ(messages_.Texts().contains(QStringLiteral("水平角を　0-01-00　に設定してください。\r\n")), !c.preset);
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtSuihei")), "0.0100");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtVerti")), "90.1530");
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtKyori1")), "12.345");
    // Shown, not yet registered: the register button takes it into the grid.
    f.cmdKanTouroku_Click();
    auto* grid1 = f.findChild<Flex_Grid*>("Grid1");
    EXPECT_EQ(grid1->Text_Matrix(1, 3), "0.0100");
    EXPECT_EQ(grid1->Text_Matrix(1, 5), "12.345");
    f.CmdCancel5_Click();
    if (f.Comm().PortOpen()) f.Comm().Set_PortOpen(false);
    Set_Clock_Service(nullptr);
    InstrumentOnline = 0;
    messages_.boxes.clear();
  }
  SerialPort::Set_Device_Path(9, QString());
  test::Reset_Link_State();
}

// The circle preset of a station's first sight, on every model whose
// instrument the dialog presets, against an instrument that is silent,
// answers garbage or a NAK with an error code, or cuts its answer short:
// none of them takes the preset. It is told in words, the sight is not
// measured on the unset circle (no request, no reply awaited, the measure
// keys given back) and the next key presets it again.
TEST_F(Tuikai_Dialog, ACirclePresetTheInstrumentDidNotTakeIsToldAndNothingIsMeasured) {
  const QByteArray answers[] = {{}, "\x7f#GARBAGE?GARBAGE?GARBAGE%\r\n", "\x15" "E104\r\n", "0012345 0901"};
  const char* kinds[] = {"silent", "garbage", "NAK", "cut"};
  Pty_Peer peer;
  if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
  SerialPort::Set_Device_Path(9, peer.Slave_Path());
  int cells = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    // The models the dialog measures with, whose circle it sets.
    if (row.set_request().empty() || !row.family->set_angle || (row.groups & Group_Hand_Set_Circle) != 0) continue;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + kinds[k]);
      test::Reset_Link_State();
      TsCommPort = 9;
      WorkMode = ModeTuikai;
      peer.Clear_Rules();
      peer.Clear_Received();
      if (!answers[k].isEmpty()) peer.On("\n", {answers[k]});
      TsModel = row.code, TsWaitMs = 0, TsChecksumOn = 0;
      TuikaiAutoCircle = 1;
      frmTuikai f;
      Manual_Clock clock(50);
      clock.on_idle = [&f] {
        if (f.Comm().PortOpen()) f.Comm().Wait_For_Input(2);
      };
      Set_Clock_Service(&clock);
      Walk_To_Observation(f, QStringLiteral("F%1").arg(row.code), "Option6_0", {}, true);
      Type(f, "txtKikai", "S1");
      Type(f, "txtTen", "T1");
      messages_.boxes.clear();
      const std::int64_t started = clock.Tick_Ms();
      f.cmdKansokuTS_Click();
      // The longest of the presets' waits: the Topcon frames' retries, the
      // motorised Sokkia's set and its stop.
      EXPECT_LE(clock.Tick_Ms() - started, 15000);
      const QStringList said = messages_.Texts();
      const bool told = said.contains(AngleSetUnacknowledgedText) ||
                        !said.filter(QStringLiteral("ゼロセットを器械が拒否しました。")).isEmpty();
      EXPECT_TRUE(told) << said.join(u'|').toStdString();
      EXPECT_FALSE(f.Timer1().Enabled()) << "a reading is awaited";
      EXPECT_EQ(f.State().ReplyWaiting, 0);
      EXPECT_EQ(f.State().SetCircle, -1);
      EXPECT_TRUE(f.findChild<QWidget*>("cmdKansokuTS")->isEnabled());
      EXPECT_TRUE(widget::Text(f.findChild<QWidget*>("txtSuihei")).isEmpty());
      ++cells;
      f.CmdCancel5_Click();
      if (f.Comm().PortOpen()) f.Comm().Set_PortOpen(false);
      Set_Clock_Service(nullptr);
      InstrumentOnline = 0;
      messages_.boxes.clear();
    }
  }
  EXPECT_EQ(cells, 13 * 4);
  SerialPort::Set_Device_Path(9, QString());
  test::Reset_Link_State();
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

// The measuring buttons of a station lie side by side whatever the mode, so
// that the half-set end never covers the register button and the register
// button never covers the measure or backsight button.
TEST_F(Tuikai_Dialog, MeasuringButtonsDoNotCoverEachOther) {
  const struct {
    Byte model;
    const char* mode_option;
    Byte measure_button;
  } cases[] = {{23, "Option3_1", 0}, {23, "Option3_1", 1}, {25, "Option3_0", 0}, {25, "Option3_0", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.model) << " " << int(c.measure_button));
    TsModel = c.model;
    frmTuikai f;
    Walk_To_Observation(f, QStringLiteral("B%1%2").arg(c.model).arg(c.measure_button), "Option6_1", [&] {  // １対回
      f.findChild<QRadioButton*>(c.mode_option)->setChecked(true);
      f.findChild<QCheckBox*>("CheckSokTou")->setChecked(c.measure_button == 1);
    });
    ASSERT_TRUE(Shown(f, "Frame1"));
    const QRect end = f.findChild<QWidget*>("cmdTuikai")->geometry();
    const QRect reg = f.findChild<QWidget*>("cmdKanTouroku")->geometry();
    for (const char* first : {"cmdBS", "cmdKansokuTS", "CmdTourokuTs"}) {
      const QRect r = f.findChild<QWidget*>(first)->geometry();
      EXPECT_FALSE(r.intersects(end)) << first;
      EXPECT_FALSE(r.intersects(reg)) << first;
    }
    EXPECT_FALSE(reg.intersects(end));
    const QRect close = f.findChild<QWidget*>("cmdCancel9")->geometry();
    EXPECT_FALSE(end.intersects(close));
    // All within the frame, in one row left of the close button.
    const QRect frame = f.findChild<QWidget*>("Frame1")->rect();
    for (const QRect& r : {reg, end, close}) EXPECT_TRUE(frame.contains(r)) << r.x();
    EXPECT_LT(end.right(), close.left());
    f.CmdCancel5_Click();
  }
}

}  // namespace
}  // namespace brolvex::obs_test

namespace brolvex::obs_test {
namespace {

// The shipped tables against the class frame: every class the frame offers,
// with every angle grade or instrument grade it lets the user pick, finds a
// row and a programme the observation can follow; the instrument grade is
// offered for ２級基準点 alone.
TEST_F(Tuikai_Dialog, EveryOfferedClassFindsItsShippedTableRow) {
  for (const char* t : {"T_S1.txt", "T_ZT.txt", "T_TS.txt", "T_SZ.txt", "T_HI.txt", "T_KS.txt"}) {
    QFile table(QStringLiteral(BROLVEX_FIXTURES "/../../resources/txt/") + QLatin1String(t));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << t;
    Write(QStringLiteral("txt/") + QLatin1String(t), table.readAll());
  }
  int checked = 0;
  auto check = [&](frmTuikai& f, const QString& what) {
    messages_.boxes.clear();
    f.cmdKakunin_Click();
    EXPECT_TRUE(f.State().SeidoLoaded) << what.toStdString();
    EXPECT_LE(f.State().SetProgram, 6) << what.toStdString();
    EXPECT_FALSE(messages_.Texts().contains(NoSeidoTableMessage)) << what.toStdString();
    EXPECT_FALSE(messages_.Texts().contains(UncoveredProgramMessage)) << what.toStdString();
    ++checked;
  };
  for (int type = 0; type < 6; ++type) {
    frmTuikai f;
    f.Form_Load();
    f.show();
    f.Form_Activate();
    f.findChild<QRadioButton*>(QStringLiteral("Option4_%1").arg(type))->setChecked(true);
    f.cmdOK1_Click();
    Type(f, "TxtRosen", QStringLiteral("C%1").arg(type));
    f.CmdOK3_Click();
    ASSERT_TRUE(Shown(f, "Frame2"));
    EXPECT_FALSE(Shown(f, "Frame4")) << type;  // the instrument grade only for ２級基準点
    if (type == 0) {  // 図根三角測量: its one class
      check(f, "type 3");
    } else if (type == 5) {  // 基準点測量: four grades, the second with either instrument
      for (int cls = 0; cls < 4; ++cls) {
        f.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(cls))->click();
        EXPECT_EQ(Shown(f, "Frame4"), cls == 1);
        for (int grade = 0; grade < (cls == 1 ? 2 : 1); ++grade) {
          f.findChild<QRadioButton*>(QStringLiteral("Option2_%1").arg(grade))->click();
          check(f, QStringLiteral("type 8 class %1 grade %2").arg(cls + 8).arg(grade));
        }
      }
    } else {
      for (int cls = 0; cls < 6; ++cls) {
        f.findChild<QRadioButton*>(QStringLiteral("Option7_%1").arg(cls))->click();
        for (int angle = 0; angle < 2; ++angle) {
          auto* option = f.findChild<QRadioButton*>(QStringLiteral("Option5_%1").arg(angle));
          if (!option->isVisible()) continue;
          option->click();
          check(f, QStringLiteral("type %1 class %2 angle %3").arg(type + 3).arg(cls + 1).arg(angle));
        }
      }
    }
    f.CmdCancel5_Click();
  }
  EXPECT_GE(checked, 30);
}

TEST_F(Tuikai_Dialog, OpensWithTheStationAndHeightsOfTheScreen) {
  frmMain& s = Open(ModeFieldBook);
  const struct {
    const char *kikai, *ih, *fh, *ten;
    const char *dialog_kikai, *dialog_ih, *dialog_fh, *screen_ten;
  } cases[] = {
      {"K9", "1.62", "0.8", "P4", "K9", "1.62", "0.8", "P4"},
      {"  ", "0", "abc", "", "301", "1.500", "1.500", "T1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog_kikai);
    s.txtKikai().Set_Text(c.kikai), s.txtIH().Set_Text(c.ih), s.txtFH().Set_Text(c.fh), s.txtTen().Set_Text(c.ten);
    frmTuikai f;
    f.Form_Load();
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtKikai")), c.dialog_kikai);
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtIH")), c.dialog_ih);
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("txtFH")), c.dialog_fh);
    EXPECT_EQ(s.txtTen().Text(), c.screen_ten);
    // The observation page proposes the same station for the first one.
    frmTuikai g;
    Walk_To_Observation(g, QStringLiteral("W") + c.dialog_kikai, "Option6_1");
    ASSERT_TRUE(Shown(g, "Frame1"));
    EXPECT_EQ(widget::Text(g.findChild<QWidget*>("txtKikai")), c.dialog_kikai);
  }
}

TEST_F(Tuikai_Dialog, HalfSetEndButtonLeavesTheMeasureButtonsFree) {
  TuikaiMeasureButton = 1;
  frmTuikai f;
  Walk_To_Observation(f, "B1", "Option6_1");
  const QRect end = f.findChild<QWidget*>("cmdTuikai")->geometry();
  for (const char* b : {"cmdKansokuTS", "cmdKanTouroku", "cmdCancel9"})
    EXPECT_FALSE(end.intersects(f.findChild<QWidget*>(b)->geometry())) << b;
}

}  // namespace
}  // namespace brolvex::obs_test
