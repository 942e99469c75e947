// The observation screen's mode table, menu bar, mode entry and relayout.
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/Forms_gui.h"
#include "core/ManagementFile.h"
#include "core/Services.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "observation/Menu_Table.h"
#include "platform/User_Settings.h"
#include "core/Work_Modes.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

TEST(Work_Mode_Table, SixtySixEntriesInListOrderWithTheSeparatorsTheEntryRefuses) {
  const auto table = Work_Mode_Table();
  ASSERT_EQ(table.size(), 66u);
  QList<int> separators;
  for (int i = 0; i < 66; ++i) {
    EXPECT_EQ(table[i].mode, i + 1);
    if (table[i].separator) separators << table[i].mode;
  }
  EXPECT_EQ(separators, (QList<int>{4, 11, 14, 19, 24, 27, 30, 33, 36, 38, 41, 48, 51, 55, 57}));
  EXPECT_EQ(Mode_List_Text(64), QStringLiteral("―"));   // shown as one, entered all the same
  EXPECT_FALSE(Is_Separator_Entry(64));
  EXPECT_EQ(Mode_List_Text(56), QStringLiteral("座標変換 ２点・ﾍﾙﾏｰﾄ"));
  EXPECT_EQ(Mode_List_Text(67), QString());
}

TEST(Menu_Table, CommandsSelectTheirModes) {
  const std::pair<int, int> cases[] = {{13, 1}, {17, 6}, {22, 12}, {38, 34}, {39, 35}, {55, 56},
                                       {63, 65}, {64, 66}, {47, 0}, {1, 0}, {99, 0}};
  for (auto [command, mode] : cases) EXPECT_EQ(Mode_Of_Command(command), mode) << command;
}

class Screen : public Screen_Test {};

TEST_F(Screen, TheMenuBarCarriesTheNineMenusWithTheirCaptions) {
  frmMain& s = Open(25);
  const QList<QAction*> tops = s.menuBar()->actions();
  QStringList captions;
  for (QAction* a : tops) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"ﾌｧｲﾙ(&F)", "多角(&T)", "計算(&C)", "路線（&R)", "他計(&A)", "図面(&Z)",
                                   "画面(&D)", "条件(&J)", "ﾍﾙﾌﾟ(&H)"}));
  QAction* yonten = s.findChild<QAction*>(QStringLiteral("mnuCalcYonten"));
  ASSERT_TRUE(yonten);
  EXPECT_EQ(yonten->text(), QStringLiteral("４点交点計算(&Y)"));
  yonten->trigger();
  EXPECT_EQ(WorkMode, 6);
  EXPECT_EQ(s.Combo1()->currentIndex(), 5);
}

TEST_F(Screen, OpeningEntersTheStartingModeAndCaptionsTheWindow) {
  GenbaName = QStringLiteral("現場A");
  frmMain& s = Open(6);
  EXPECT_EQ(s.Combo1()->count(), 66);
  EXPECT_EQ(s.Combo1()->currentIndex(), 5);
  EXPECT_EQ(s.windowTitle(), QStringLiteral("BrolvexPC  [現場A]     【　４点交点計算　】"));
  EXPECT_EQ(Text(s, "Label7"), QStringLiteral("点Ａ"));
}

// Every mode entered from the menu list: the keys and the panels its layout
// leaves, as the table says.
TEST_F(Screen, EveryModeLaysOutItsKeysAndPanels) {
  frmMain& s = Open(25);
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    SCOPED_TRACE(row.mode);
    s.Combo_Set(25);
    s.Combo_Set(row.mode);
    if (row.separator || row.mode == ModeViewRangeSave || row.mode == ModeViewRangeClear) {
      EXPECT_EQ(WorkMode, 25);
      EXPECT_EQ(s.Combo1()->currentIndex(), 24);
      continue;
    }
    EXPECT_EQ(WorkMode, row.mode);
    // The radial traverse, field-book, stake-out and batter-board layouts set
    // their own keys, grid and guidance panel; the measurement tests check them.
    const bool guidance = row.mode == ModeStake || row.mode == ModeBatter;
    const bool own_keys = row.mode == ModeRadial || row.mode == ModeFieldBook || guidance;
    const std::pair<const char*, const char*> keys[] = {
        {"cmdTouroku", row.f5}, {"cmdSetuzoku", row.f6}, {"CmdTourokuTs", row.f7}};
    for (auto [name, caption] : keys) {
      if (!caption || own_keys) continue;
      if (*caption == '\0') {
        EXPECT_FALSE(Shown(s, name)) << name;
      } else if (!(QByteArray(name) == "CmdTourokuTs" && (row.mode == 28 || row.mode == 29))) {
        EXPECT_TRUE(Shown(s, name)) << name;
        EXPECT_EQ(Text(s, name), QString::fromUtf8(caption)) << name;
      }
    }
    if (!own_keys) {
      EXPECT_EQ(Text(s, "CmdMemo"), row.mode == 13 ? QStringLiteral("ﾘｽﾄ(F8)") : QStringLiteral("ﾒﾓ(F8)"));
      EXPECT_EQ(Text(s, "CmdF11"), row.mode == ModeCoordArea   ? QStringLiteral("図心(F11)")
                                   : row.mode == ModeCoordSend ? QStringLiteral("印刷(F11)")
                                                               : QStringLiteral("(F11)"));
    }
    EXPECT_TRUE(Shown(s, "Frame10"));
    const bool standard = row.arrangement == Mode_Arrangement::Standard;
    EXPECT_EQ(Shown(s, "Frame8"), standard);
    EXPECT_EQ(Shown(s, "Frame11"), row.arrangement == Mode_Arrangement::BlXy);
    EXPECT_EQ(Shown(s, "Frame12"), row.arrangement == Mode_Arrangement::Division);
    const bool grid_modes = In(row.mode, {ModeCenterIntersection, ModeHelmert, ModeFieldBook, ModeSyuboPrint,
                                          ModeCoordSend, ModeCoordReceive});
    EXPECT_EQ(Shown(s, "Grid1"), grid_modes);
    EXPECT_EQ(Shown(s, "PicMain"), row.mode != ModeFieldBook && row.mode != ModeSyuboPrint);
    if (standard) {
      EXPECT_EQ(Shown(s, "Frame1"), guidance);
      EXPECT_FALSE(Shown(s, "Frame3"));
      // The station labels of the instrument modes, and the name label of
      // coordinate input (a list button there), are yellow.
      const bool yellow = row.instrument_mode || row.mode == ModeCoordInput;
      EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("Label7")) == 0x80FFFF, yellow);
      const QColor painted = s.Ctl<QWidget>("Label7")->palette().color(QPalette::Window);
      EXPECT_EQ(painted == QColor(0xFF, 0xFF, 0x80), yellow) << "painted as it is marked";
    }
  }
}

// A separator, the view-range entries and a number outside the list leave
// the mode and its fields as they were: nothing of the old mode is torn down.
TEST_F(Screen, RefusedEntriesChangeNothingButTheRecordedRange) {
  frmMain& s = Open(6);
  widget::Set_Text(s.Ctl<QWidget>("txtKikai"), QStringLiteral("P1"));
  for (Integer m : {4, 41, 39, 40, 99, 0}) {
    SCOPED_TRACE(m);
    RecordedViewOn = 0;
    s.Combo_Set(m);
    EXPECT_EQ(WorkMode, 6);
    EXPECT_EQ(s.Combo1()->currentIndex(), 5);
    EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P1"));
    EXPECT_EQ(RecordedViewOn, m == 39 ? 1 : 0);
  }
  // Through the list itself, as the peer link selects: the same.
  s.Combo1()->setCurrentIndex(3);
  EXPECT_EQ(WorkMode, 6);
  EXPECT_EQ(s.Combo1()->currentIndex(), 5);
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P1"));
  EXPECT_EQ(s.windowTitle().contains(QStringLiteral("４点交点計算")), GenbaName.trimmed().size() > 0);
}

TEST_F(Screen, ChoosingTheCurrentModeAgainEntersItAgain) {
  frmMain& s = Open(6);
  widget::Set_Text(s.Ctl<QWidget>("txtKikai"), QStringLiteral("P1"));
  s.Run_Menu_Command(17);
  EXPECT_EQ(WorkMode, 6);
  EXPECT_EQ(Text(s, "txtKikai"), QString());
}

// The GPS and level conditions reselect the current mode's entry, which
// raises no click: the mode is not entered again, so an open link and the
// fields stay as they are while the dialog is open.
TEST_F(Screen, ConditionDialogsLeaveTheCurrentModeAsItIs) {
  struct Case { Integer mode; int command; };
  const Case cases[] = {{ModeGpsMeasure, 6}, {ModeInverseRadial, 7}, {ModeSuijyun, 7}, {ModeJyudanLevel, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    frmMain& s = Open(c.mode);
    int entries = 0;
    Services().Hide_Tin.Install([&] { ++entries; });
    InstrumentOnline = 1;
    bool shown = false;
    Byte online_in_dialog = 0;
    const Modal_Driver old = Set_Modal_Driver([&](Form_Dialog&) {
      shown = true;
      online_in_dialog = InstrumentOnline;
    });
    s.Run_Menu_Command(c.command);
    Set_Modal_Driver(old);
    EXPECT_TRUE(shown);
    EXPECT_EQ(online_in_dialog, 1);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(WorkMode, c.mode);
    Services().Hide_Tin.Uninstall();
    InstrumentOnline = 0;
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Screen, TheStandardLayoutPutsMovedFieldsBackAndTheDefaultHeights) {
  frmMain& s = Open(25);
  QWidget* kyori = s.Ctl<QWidget>("txtKyori");
  const int left = widget::Left(kyori);
  widget::Set_Left(kyori, widget::Left(s.Ctl<QWidget>("txtBs")));
  DefaultHeight = 1.25;
  s.Layout_Mode_Screen(1);
  EXPECT_EQ(widget::Left(kyori), left);
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1.250"));
  EXPECT_EQ(Text(s, "txtFH"), QStringLiteral("1.250"));
  DefaultHeight = 1.5;
}

TEST_F(Screen, ObservationLabelsFollowTheRadialInputKind) {
  frmMain& s = Open(25);
  struct Case {
    Byte kind;
    const char *l1, *l2, *l3;
    bool blue;
  } cases[] = {{0, "水平", "鉛直", "斜距", false}, {1, "Ｘ", "Ｙ", "Ｈ", true}, {2, "ＮＯ", "幅", "Ｈ", true}};
  for (const Case& c : cases) {
    RadialDisplay = c.kind;
    s.Set_Input_Labels();
    EXPECT_EQ(Text(s, "Label1"), QString::fromUtf8(c.l1));
    EXPECT_EQ(Text(s, "Label2"), QString::fromUtf8(c.l2));
    EXPECT_EQ(Text(s, "Label3"), QString::fromUtf8(c.l3));
    EXPECT_EQ(widget::Fore_Color(s.Ctl<QWidget>("txtKyori")) == 0xFF0000, c.blue);
  }
  RadialDisplay = 7;   // unknown: captions kept, text blue
  s.Set_Input_Labels();
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("ＮＯ"));
  RadialDisplay = 0;
}

// The relayout at the two screen sizes: key bar under the input area, plan
// below it to the window's edges, the grid over the input panel or beside
// the plan.
TEST_F(Screen, RelayoutGivesThePerModeGeometry) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1024, 768}, Size{1920, 1080}}) {
    SCOPED_TRACE(size.w);
    frmMain& s = Open(6, size.w, size.h);
    QWidget* f8 = s.Ctl<QWidget>("Frame8");
    QWidget* f10 = s.Ctl<QWidget>("Frame10");
    QWidget* pic = s.PicMain();
    const int win_w = s.frameGeometry().width(), win_h = s.frameGeometry().height();
    EXPECT_EQ(f10->y(), f8->y() + f8->height() + 2);
    EXPECT_EQ(pic->geometry(), QRect(0, f10->y() + f10->height(), win_w - 8, win_h - (f10->y() + f10->height()) - 50));
    EXPECT_EQ(PlanPicWidth, pic->width());

    s.Run_Menu_Command(40);   // line editing: no input area
    EXPECT_EQ(f10->y(), f10->height() + 2);

    s.Run_Menu_Command(55);   // Helmert: the pair grid over the input panel, its last row left free
    Flex_Grid* g = s.Grid1_Widget();
    EXPECT_EQ(g->geometry(), QRect(1, f8->y(), f8->width() + 8, s.Ctl<QWidget>("txtTen")->y()));

    s.Run_Menu_Command(32);   // coordinate input: with its list shown, the plan beside it
    g->show();
    s.resize_cmd();
    EXPECT_EQ(g->width(), 6120 / 15 + 25);
    EXPECT_EQ(pic->x(), g->x() + g->width() + 2);
    EXPECT_EQ(GridVisibleRows, int(std::lround(g->height() * 15 / 300.0 - 2)));
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Screen, GridVisibleRowsOfAFourHundredPixelList) {
  frmMain& s = Open(25);
  s.Grid1_Widget()->show();
  s.resize_cmd();
  s.resize(1024, s.height() + 400 - s.Grid1_Widget()->height());
  QCoreApplication::processEvents();
  s.Grid1_Widget()->show();
  s.resize_cmd();
  EXPECT_EQ(s.Grid1_Widget()->height(), 400);
  EXPECT_EQ(GridVisibleRows, 18);
}

// Leaving keeps the window's place in the settings, by the menu command and
// by the window's close box (the window system's close request); the next
// opening takes it.
TEST_F(Screen, PlacementIsKeptAcrossClosing) {
  const struct {
    const char* how;
    void (*close)(frmMain&);
  } ways[] = {
      {"menu command", [](frmMain& s) { s.Run_Menu_Command(2); }},
      {"close box", [](frmMain& s) {
         QCloseEvent close;   // as the window system sends it
         QCoreApplication::sendEvent(s.windowHandle(), &close);
       }},
  };
  int left = 30;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    User_Settings().remove(QStringLiteral("Settings"));
    frmMain& s = Open(25, 700, 500);   // on the test screen (800 x 600)
    s.move(left, 40);
    left += 20;
    const QRect outer = s.frameGeometry();
    way.close(s);
    QCoreApplication::processEvents();
    EXPECT_EQ(Observation_Screen(), nullptr);
    QSettings settings = User_Settings();
    EXPECT_EQ(settings.value(QStringLiteral("Settings/MainWidth")).toString(), QString::number(outer.width() * 15));
    EXPECT_EQ(settings.value(QStringLiteral("Settings/MainLeft")).toString(), QString::number(outer.x() * 15));
    WorkMode = 25;
    MainFormBusy = 0;
    Show_frmMain();
    QCoreApplication::processEvents();
    frmMain& again = *Observation_Screen();
    EXPECT_EQ(again.frameGeometry(), outer);
    MainFormBusy = 1;
    delete &again;
    MainFormBusy = 0;
  }
}

// A placement kept from a maximised window, larger than the screen, opens
// on the screen; one off its edge is moved onto it.
TEST_F(Screen, KeptPlacementLargerThanTheScreenOpensOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case { int left, top, width, height; };
  const Case cases[] = {{-15, -15, (screen.width() + 2) * 15, (screen.height() + 25) * 15},
                        {(screen.width() - 100) * 15, 0, 600 * 15, 400 * 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    {
      QSettings settings = User_Settings();
      settings.setValue(QStringLiteral("Settings/MainLeft"), c.left);
      settings.setValue(QStringLiteral("Settings/MainTop"), c.top);
      settings.setValue(QStringLiteral("Settings/MainWidth"), c.width);
      settings.setValue(QStringLiteral("Settings/MainHeight"), c.height);
    }
    WorkMode = 25;
    Show_frmMain();
    QCoreApplication::processEvents();
    frmMain& s = *Observation_Screen();
    EXPECT_TRUE(screen.contains(s.frameGeometry())) << s.frameGeometry().width() << "x" << s.frameGeometry().height();
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Screen, FloatingControlsOffTheFormGoBackToTheirDefaults) {
  LblXYLeft = 100;   // left of 250: the read-out goes back even inside the form
  LblXYTop = 10;
  MeasureButtonLeft = 5000;
  MeasureButtonTop = 10;
  SubMeasureButtonLeft = 7;
  RegisterButtonLeft = 300;
  RegisterButtonTop = 20;
  SubRegisterButtonLeft = 9;
  LineButtonLeft = 580;
  LineButtonTop = 10;
  frmMain& s = Open(25);
  EXPECT_EQ(LblXYLeft, 280);
  EXPECT_EQ(MeasureButtonLeft, 380);
  EXPECT_EQ(SubMeasureButtonLeft, 380);
  EXPECT_EQ(RegisterButtonLeft, 300);
  EXPECT_EQ(SubRegisterButtonLeft, 9);
  EXPECT_EQ(s.Ctl<QWidget>("LSokutei")->pos(), QPoint(380, 10));
}

}  // namespace
}  // namespace brolvex::obs_test
