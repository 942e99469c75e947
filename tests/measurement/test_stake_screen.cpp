// Stake-out and batter boards on the real observation screen: the layouts of
// the two modes per model, targets and hand-typed readings turned into
// guidance, the targets that cannot be used, the batter-board example, and
// the guidance picture rendered offscreen.
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "measurement/Key_Map.h"
#include "core/ManagementFile.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsState.h"
#include "instruments/Gpt800.h"
#include "instruments/Link_State.h"
#include "measurement/Stake_Screen.h"
#include "observation/Guide_Picture_gui.h"
#include "plan/PlanView.h"

namespace brolvex::obs_test {
namespace {

class Stake_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    GuideMirrorOn = 1;   // directions as the prism holder sees them
    GuideDetailOn = 0;
    KeptStationIndex = KeptBacksightIndex = 0;
    TsModel = 23;   // no link
    TsUseStakeoutOrOutput = 0;
    LeicaMotorOption = 0;
    InstrumentOnline = 0;
    BatterUseRtk = 0;
    VoiceGuideOn = 0;
    StakeDetailVoice = 0;
    TsHorizontalText.clear();
  }
  void TearDown() override {
    Services().Show_Previous_View.Uninstall();
    TsModel = 0;
    Screen_Test::TearDown();
  }
  bool Played(const char* file) const {
    for (const auto& p : sounds_.played)
      if (p.path.endsWith(QLatin1String(file))) return true;
    return false;
  }
  // The stake-out set-up with both heights 1.5.
  frmMain& Stake_Setup() {
    frmMain& s = Open_Stake_Setup();
    Type_Enter(s, "txtFH", "1.5");
    Type_Enter(s, "txtIH", "1.5");
    return s;
  }
  static void Type_Reading(frmMain& s, const char* angle, const char* distance) {
    Type_Enter(s, "txtTen", angle);
    Type_Enter(s, "txtdh", distance);
  }
};

TEST_F(Stake_Screen, LayoutOfTheStakeOutModePerModel) {
  struct Case {
    Byte model, stake_option, motor_option;
    const char* angle_label;
    const char* reading_label;
    bool lp_box, turn_key;
  } cases[] = {
      {0, 1, 0, "方向", "方向", false, false},
      {0, 0, 0, "夾角", "水平", false, false},
      {1, 1, 0, "夾角", "水平", false, false},
      {6, 0, 0, "夾角", "水平", true, false},   // the box without the motor option, the turn key only with it
      {6, 0, 1, "夾角", "水平", true, true},
      {25, 0, 0, "夾角", "水平", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.model));
    TsModel = c.model;
    TsUseStakeoutOrOutput = c.stake_option;
    LeicaMotorOption = c.motor_option;
    frmMain& s = Open(ModeStake);
    EXPECT_EQ(Text(s, "Label2"), QString::fromUtf8(c.angle_label));
    EXPECT_EQ(Text(s, "Label5"), QString::fromUtf8(c.reading_label));
    EXPECT_EQ(Shown(s, "CheckLP"), c.lp_box);
    if (c.lp_box) { EXPECT_FALSE(s.Ctl<QWidget>("CheckLP")->isEnabled()); }
    EXPECT_EQ(Shown(s, "CmdMemo") && Text(s, "CmdMemo") == QStringLiteral("振向(F8)"), c.turn_key);
    EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("0.000"));
    EXPECT_EQ(Text(s, "txtFH"), QStringLiteral("0.000"));
    EXPECT_TRUE(Shown(s, "Frame1"));
    EXPECT_FALSE(Shown(s, "ChkSenkei"));   // no route
    EXPECT_FALSE(Shown(s, "TxtGH"));
    // The angle and distance to set sit in the third row under the station.
    EXPECT_EQ(s.Ctl<QWidget>("txtVerti")->x(), s.Ctl<QWidget>("txtKikai")->x());
    EXPECT_EQ(s.Ctl<QWidget>("txtVerti")->y(), s.Ctl<QWidget>("txtKyori")->y());
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Stake_Screen, TargetAndTypedReadingsGuide) {
  frmMain& s = Stake_Setup();
  Type_Enter(s, "txtSuihei", "T1");
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("0.0000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
  EXPECT_TRUE(Text(s, "TxtGBF").isEmpty());   // no reading yet
  // A level sight of 9.6 m on the line: 0.4 m short. A typed reading gives
  // no shot height, so there is no height guidance (the measured stream of
  // the instrument test gives it).
  CurPointH = NoHeight;
  Type_Reading(s, "0.0000", "9.6");
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("0.400 m"));
  EXPECT_EQ(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
  EXPECT_TRUE(Text(s, "TxtGUD").isEmpty());
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("後へ"));   // the prism holder, facing the instrument
  EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("9.600"));
  // The operator's view: the words swap, the distances stay.
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(false);
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("前へ"));
  // White words on the blue, which black would not read on.
  EXPECT_EQ(s.Ctl<QWidget>("lblGmae")->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("0.400 m"));
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(true);
  // A new target is guided at once from the last reading.
  Add_Point("T2", 9, 1, 10.25);
  Type_Enter(s, "txtSuihei", "T2");
  EXPECT_FALSE(Text(s, "TxtGBF").isEmpty());
  EXPECT_NE(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
}

// The angle to turn: an instrument that runs its own stake-out (the Sokkia
// family with the stake-out option) reads direction angles, every other one
// the angle from the backsight. The backsight lies east, the target north.
TEST_F(Stake_Screen, TurningAngleByModelAndStakeOutOption) {
  struct Case {
    Byte model, stake_option;
    const char* angle;
  } cases[] = {
      {0, 1, "0.0000"},  {14, 1, "0.0000"}, {24, 1, "0.0000"}, {25, 1, "0.0000"},
      {25, 0, "270.0000"}, {0, 0, "270.0000"}, {1, 1, "270.0000"}, {27, 1, "270.0000"},
  };
  Add_Point("S1", 0, 0, 10);
  Add_Point("B1", 0, 100, 10);
  Add_Point("T1", 10, 0, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.model) << " option " << int(c.stake_option));
    TsModel = c.model;
    TsUseStakeoutOrOutput = c.stake_option;
    frmMain& s = Open_With_Station(ModeStake);
    Type_Enter(s, "txtSuihei", "T1");
    EXPECT_EQ(Text(s, "txtVerti"), QString::fromLatin1(c.angle));
    EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

// F7 with nothing to register says why: no reading since the last one in
// the stake-out, no valid frame from the one-man instrument (whatever shot
// an earlier frame left), no board name in the batter boards.
TEST_F(Stake_Screen, RegisteringWithNothingToRegisterSaysWhy) {
  const struct {
    Integer mode;
    Byte model;
    const char* shot;   // the stake-out shot kept from an earlier reading
    const char* told;
  } rows[] = {{ModeStake, 23, "", "測定データがありません。先に測定(F5)してください。"},
              {ModeStake, 15, "F,T1,,1.5,r9000,0.0000,90.0000,10.000,", "測定データがありません。先に測定(F5)してください。"},
              {ModeBatter, 23, "", "点名を入力してください。"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    SCOPED_TRACE(int(r.model));
    TsModel = r.model;
    Gpt800ReplyValid = 0;
    frmMain& s = Stake_Setup();
    s.Combo_Set(r.mode);
    // The backsight taken: F7 registers.
    s.Ctl<QPushButton>("CmdTourokuTs")->setText(QStringLiteral("登録(F7)"));
    BacksightDone = 1;
    RawLogOpen = 1;
    KvtRecord = QString::fromLatin1(r.shot);
    s.Ctl<QLineEdit>("txtKyori")->clear();
    messages_.boxes.clear();
    const Long before = PointCount;
    CmdTourokuTs_Main(s);
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(r.told)});
    EXPECT_EQ(PointCount, before);
    BacksightDone = 0;
    RawLogOpen = 0;
  }
}

TEST_F(Stake_Screen, TargetsThatCannotBeUsed) {
  frmMain& s = Stake_Setup();
  Type_Enter(s, "txtSuihei", "T1");
  ASSERT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
  // An unknown name: emptied, no stale angle or distance, and no sound.
  sounds_.played.clear();
  Type_Enter(s, "txtSuihei", "XX");
  EXPECT_EQ(TargetIndex, 0);
  EXPECT_TRUE(Text(s, "txtSuihei").isEmpty());
  EXPECT_TRUE(Text(s, "txtKyori").isEmpty());
  EXPECT_TRUE(Text(s, "txtVerti").isEmpty());
  EXPECT_TRUE(sounds_.played.empty());
  // A target on the station's position: the distance and angle of the previous target go.
  Type_Enter(s, "txtSuihei", "T1");
  Add_Point("T0", 0, 0, 10);
  Type_Enter(s, "txtSuihei", "T0");
  EXPECT_TRUE(Text(s, "txtKyori").isEmpty());
  EXPECT_TRUE(Text(s, "txtVerti").isEmpty());
  // Both heights 0: no height guidance, the field and its label blank.
  Type_Enter(s, "txtIH", "0");
  Type_Enter(s, "txtFH", "0");
  Type_Enter(s, "txtSuihei", "T1");
  Type_Reading(s, "0.0000", "9.6");
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("0.400 m"));
  EXPECT_TRUE(Text(s, "TxtGUD").isEmpty());
  EXPECT_TRUE(Text(s, "lblGsita").isEmpty());
}

// The route box (shown when a route exists) makes txtIH the width from the
// centre line and gives the instrument height back when it is cleared; the
// result fields take no keys.
TEST_F(Stake_Screen, RouteBoxAndResultFields) {
  frmMain& s = Stake_Setup();
  Type_Enter(s, "txtIH", "1.234");
  Type_Enter(s, "txtSuihei", "T1");
  auto* route = s.Ctl<QCheckBox>("ChkSenkei");
  route->show();
  route->click();
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("追加"));
  EXPECT_EQ(Text(s, "Label4"), QStringLiteral("左"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("Label4")), 0x80FFFF);
  EXPECT_EQ(Text(s, "Label6"), QStringLiteral("FH"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("0.000"));
  EXPECT_TRUE(Text(s, "txtSuihei").isEmpty());
  EXPECT_FLOAT_EQ(KeptIH, 1.234f);
  Type_Enter(s, "txtIH", "2.5");   // a width now
  route->click();
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("視準"));
  EXPECT_EQ(Text(s, "Label4"), QStringLiteral("IH"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1.234"));
  EXPECT_TRUE(Text(s, "txtSuihei").isEmpty());
  for (const char* f : {"TxtGBF", "TxtGRL", "TxtGUD", "TxtGH"}) {
    Type_Enter(s, f, "12");
    EXPECT_TRUE(Text(s, f).isEmpty()) << f;
  }
}

TEST_F(Stake_Screen, StationWithoutHeightGivesNoHeightGuidance) {
  Add_Point("S1", 0, 0);   // no height
  Add_Point("B1", 100, 0, 10);
  Add_Point("T1", 10, 0, 10.25);
  frmMain& s = Open(ModeStake);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  Type_Enter(s, "txtFH", "1.5");
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtSuihei", "T1");
  Type_Reading(s, "0.0000", "9.6");
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("0.400 m"));
  EXPECT_TRUE(Text(s, "TxtGUD").isEmpty());
  EXPECT_TRUE(Text(s, "lblGsita").isEmpty());
}

TEST_F(Stake_Screen, GuidancePictureRenderedOffscreenAndClosed) {
  frmMain& s = Stake_Setup();
  Type_Enter(s, "txtSuihei", "T1");
  Type_Reading(s, "0.0000", "9.6");
  s.Ctl<QCheckBox>("ChkSyousai")->setChecked(true);
  auto* picture = dynamic_cast<Guide_Picture_View*>(s.Ctl<QWidget>("picGtr"));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->isVisible());
  EXPECT_FALSE(s.PicMain()->isVisible());
  EXPECT_NEAR(PlotSize, 0.5, 1e-9);   // 0.4 m from the target
  const QImage& image = picture->Image();
  // The prism is drawn 0.4 m above the target (it must go back), in red; the target in blue.
  const Double k = s.Plan().Pix_Per_Meter_X();
  const int cx = image.width() / 2, cy = image.height() / 2;
  auto near_colour = [&](int x, int y, QColor c) {
    for (int dx = -6; dx <= 6; ++dx)
      for (int dy = -6; dy <= 6; ++dy)
        if (image.rect().contains(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == c) return true;
    return false;
  };
  EXPECT_TRUE(near_colour(cx, cy, QColor(0, 0, 255)));
  EXPECT_TRUE(near_colour(cx, int(cy - 0.4 * k), QColor(255, 0, 0)));
  // The program's plan row that gives the plan its window back.
  Services().Show_Previous_View.Install([] { Show_Previous_View(); });
  // A tap beside the close box measures nothing and keeps the picture; a tap inside closes it.
  picGtr_MouseUp(s, picture->width() - 50, 49, picture->width());
  EXPECT_TRUE(picture->isVisible());
  picGtr_MouseUp(s, picture->width() - 49, 49, picture->width());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(s.PicMain()->isVisible());
}

TEST_F(Stake_Screen, BatterBoardExample) {
  // A at 10.000, B 20 m east at 12.000; the point P 5 m from A on the line at 10.300.
  // The design points are typed by names with letters.
  Add_Point("91", 90, 100, 10);
  Add_Point("92", 200, 100, 10);
  Add_Point("K1", 100, 100, 10);
  Add_Point("K2", 100, 120, 12);
  Add_Point("3", 100, 105, 10.3);
  frmMain& s = Open(ModeBatter);
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("点Ａ"));
  EXPECT_EQ(Text(s, "lblGhh"), QStringLiteral("標高"));
  EXPECT_TRUE(Shown(s, "TxtGH"));
  EXPECT_FALSE(Shown(s, "ChkMirror"));
  Type_Enter(s, "txtKikai", "91");
  Type_Enter(s, "txtBs", "92");
  Type_Enter(s, "txtSuihei", "K1");
  Type_Enter(s, "txtVerti", "K2");
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("K1"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("K2"));
  EXPECT_EQ(TargetIndex, 3);
  EXPECT_EQ(Target2Index, 4);
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("10.00 %"));
  EXPECT_TRUE(Text(s, "TxtGBF").isEmpty());   // no position yet
  PickedPointIndex = 5;
  s.Process_Field_Enter(32);
  EXPECT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
  EXPECT_EQ(Text(s, "TxtGUD"), QStringLiteral("0.200 m"));
  EXPECT_EQ(Text(s, "lblGsita"), QStringLiteral("上へ"));
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("前へ"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("lblGmae")), ColorBlue);
  EXPECT_EQ(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
  EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("5.000"));
  EXPECT_EQ(Text(s, "TxtGH"), QStringLiteral("10.300"));
  // The display switches: ratio, slope length, height above A.
  s.Label5_MouseDown();
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("1: 10.00"));
  s.Label_Click("Label9");
  EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("3.015"));
  lblGhh_Click(s);
  EXPECT_EQ(Text(s, "TxtGH"), QStringLiteral("0.300"));
  // The vertical wording swaps forward and back, the colour follows the geometry.
  s.Label_Click("Label2");
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("後へ"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("lblGmae")), ColorBlue);
}

// The same design line guided from a total-station reading, the station
// 10 m south of the position on a level sight; a new height typed in a
// field guides the same reading again with the renewed shot height.
TEST_F(Stake_Screen, BatterBoardFromAReadingAndItsHeights) {
  Add_Point("91", 90, 105, 10.3);    // station, level with the position
  Add_Point("92", 200, 105, 10.3);   // backsight due north
  Add_Point("1", 100, 100, 10);
  Add_Point("2", 100, 120, 12);
  frmMain& s = Open(ModeBatter);
  Type_Enter(s, "txtKikai", "91");
  Type_Enter(s, "txtBs", "92");
  Type_Enter(s, "txtSuihei", "1");
  Type_Enter(s, "txtVerti", "2");
  // A reading 10 m due north on a level sight: the position 5 m from A on the line at 10.300.
  BacksightReading = 0;
  TsHorizontalText = QStringLiteral("0.0000");
  TsVerticalText = QStringLiteral("90.0000");
  TsSlopeDistText = QStringLiteral("10.000");
  struct Case {
    const char* ih;
    const char* along;
    const char* up_down;
    const char* height;
  } cases[] = {
      {"0", "2.000 m", "0.200 m", "10.300"},
      {"0.1", "1.000 m", "0.100 m", "10.400"},   // the prism 0.1 m higher: the slope meets it 1 m nearer A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ih);
    Type_Enter(s, "txtIH", QString::fromUtf8(c.ih));
    EXPECT_EQ(Text(s, "TxtGBF"), QString::fromUtf8(c.along));
    EXPECT_EQ(Text(s, "TxtGUD"), QString::fromUtf8(c.up_down));
    EXPECT_EQ(Text(s, "lblGsita"), QStringLiteral("上へ"));
    EXPECT_EQ(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
    EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("5.000"));
    EXPECT_EQ(Text(s, "TxtGH"), QString::fromUtf8(c.height));
    EXPECT_NEAR(CurPointX, 100, 1e-9);
    EXPECT_NEAR(CurPointY, 105, 1e-9);
    EXPECT_EQ(BatterFromPoint, 0);
  }
  EXPECT_FLOAT_EQ(KeptIH, 0.1f);
  // No zenith: the reading guides nothing and the panel stays.
  TsVerticalText = QStringLiteral("0");
  Type_Enter(s, "txtFH", "0.2");
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("1.000 m"));
  TsHorizontalText.clear();
}

TEST_F(Stake_Screen, BatterBoardsNeedTheHeightsOfAAndB) {
  Add_Point("91", 90, 100, 10);
  Add_Point("92", 200, 100, 10);
  Add_Point("1", 100, 100);   // no height
  Add_Point("2", 100, 120, 12);
  Add_Point("3", 100, 105, 10.3);
  frmMain& s = Open(ModeBatter);
  Type_Enter(s, "txtKikai", "91");
  Type_Enter(s, "txtBs", "92");
  Type_Enter(s, "txtSuihei", "1");
  Type_Enter(s, "txtVerti", "2");
  EXPECT_TRUE(Text(s, "txtTen").isEmpty());
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("点Ａと点Ｂには標高が必要です。")));
  PickedPointIndex = 5;
  s.Process_Field_Enter(32);
  EXPECT_TRUE(Text(s, "TxtGBF").isEmpty());
  EXPECT_TRUE(Text(s, "TxtGUD").isEmpty());
}

}  // namespace
}  // namespace brolvex::obs_test
