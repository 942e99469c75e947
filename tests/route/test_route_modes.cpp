// Every route mode entered from the menu of the real observation screen puts
// up its own panel; the Enter chains of the modes reach their calculations.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "exchange/Exchange_Install_gui.h"
#include "exchange/Sima_File.h"
#include "observation/Menu_Table.h"
#include "platform/Cp932.h"
#include "observation/test_support.h"
#include "route/Curve_Formulas.h"
#include "route/Element_Stakes.h"
#include "route/Inverse_Width.h"
#include "route/Ip_File.h"
#include "route/Main_Points.h"
#include "route/Route_Entry.h"
#include "route/Route_Registration.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"

namespace brolvex::test {
namespace {

// Drives the observation screen through its route modes by menu actions, typed Enter keys and
// button clicks, and compares labels, boxes, grids, files, messages and sounds with worked
// results. Route data, points and settings are globals, so SetUp gives each test the same start
// and TearDown clears up after it. A test opens the screen, enters a mode from the menu, then
// types or presses keys. Tests that need a route build it from the first three points of the point
// list. Answers to message boxes must be queued before the click that raises them.
class Route_Modes : public obs_test::Screen_Test {
 protected:
  // The base set-up runs first, then the globals a previous test may have changed are put back.
  // The three points make a first leg of 300 along X and a second turning 45 degrees to the right.
  // The name index is rebuilt after the last point so that names typed later can be looked up.
  void SetUp() override {
    Screen_Test::SetUp();
    StationPrefix = QStringLiteral("NO.");
    StationPitch = 20;
    PlusStakePitch = 20;
    BreakCount = 0;
    ChainageDecimals = 0;
    WidthDecimals = 0;
    Clear_Rosen_Data();
    LineStakeFromIndex = LineStakeToIndex = 0;
    LineStakeFromChainage = 0;
    LineStakeLeftWidth = LineStakeRightWidth = 0;
    Install_Route_Services();
    Add_Point("P1", 0, 0);
    Add_Point("P2", 300, 0);
    Add_Point("P3", 500, 200);
    Rebuild_Point_Name_Index();
  }
  // Route data, points and services go before the base class takes its part down, the reverse of
  // the order in SetUp.
  void TearDown() override {
    Clear_Rosen_Data();
    Clear_Point_List();
    Uninstall_All_Services();
    StationPitch = 0;
    LineStakeFromIndex = LineStakeToIndex = 0;
    Screen_Test::TearDown();
  }
  // Triggers the menu item that selects the mode.
  static void Enter_From_Menu(frmMain& s, Integer mode) {
    // The first command item whose command maps to the mode is triggered, and the search ends
    // there. A failed ASSERT leaves this helper but not the calling test, so a caller that depends
    // on the mode has to check WorkMode itself.
    for (const Menu_Row& menu : Menu_Bar_Table())
      for (const Menu_Item_Row& item : menu.items)
        if (item.action == Menu_Action::Command && Mode_Of_Command(item.command) == mode) {
          QAction* a = s.findChild<QAction*>(QString::fromLatin1(item.name));
          ASSERT_TRUE(a) << item.name;
          a->trigger();
          return;
        }
    ADD_FAILURE() << "no menu item for mode " << mode;
  }
  // A file that cannot be opened gives the same empty array as an empty file, so a comparison with
  // expected content fails for both.
  static QByteArray File_Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Takes points 1 to 3 of the list, so a test may add its own points only behind them. With R =
  // 150 at P2 and a 45 degree turn the tangent length is about 62.13: the arc runs from about
  // chainage 237.87 to 355.68 and the route ends near 576.39.
  static void Route_Of_Three() {
    Clear_Rosen_Data();
    for (Long i = 1; i <= 3; ++i) {
      IpPointRec p;
      p.Name = Fixed_Text(PointName[i], IpNameLength);
      p.X = PointX[i];
      p.Y = PointY[i];
      // Only the middle point carries a curve; the two ends have no second leg to round off.
      p.R = i == 2 ? 150 : 0;
      IpPoint.push_back(p);
      ++IpCount;
    }
  }
};

TEST_F(Route_Modes, EveryRouteModeFromTheMenuPutsUpItsPanel) {
  struct Row {
    Integer mode;
    const char *label7, *label8, *label1, *label5;
    bool grid;
    const char *f5, *f6, *f11;
  };
  // nullptr: hidden.
  const Row rows[] = {
      {ModeRosenStraight, "始点", "終点", "始追", "求点", false, "区登(F5)", "ﾘｽﾄ(F6)", nullptr},
      {ModeRosenCurveEc, "ＢＣ", "ＥＣ", "半径", "求点", false, "区登(F5)", "ﾘｽﾄ(F6)", nullptr},
      {ModeRosenCurveIp, "ＢＣ", "ＩＰ", "半径", "求点", false, "区登(F5)", "ﾘｽﾄ(F6)", nullptr},
      {ModeRosenClothoid, "ＫＡ", "ＩＰ", "Ａ", "求点", false, "区登(F5)", "ﾘｽﾄ(F6)", nullptr},
      {ModeJyudanCurve, "計高", "Ｉ１", "Ｉ２", "追距", true, nullptr, nullptr, nullptr},
      {ModeOffsetCurve, "長弦", nullptr, "縦距", "距離", true, nullptr, nullptr, nullptr},
      {ModeRosenIp, "点名", nullptr, "Ｒ", "Ａ２", false, nullptr, "削除(F6)", "印刷(F11)"},
      {ModeRosenCenterWidth, "追加", "NO", nullptr, "求点", false, "主要(F5)", "一括(F6)", "印刷(F11)"},
      {ModeRosenInverseWidth, "測点", nullptr, "Ｘ座", "NO", false, nullptr, nullptr, "断面(F11)"},
      {ModeRosenBrake, "追加", nullptr, "ＮＯ", nullptr, false, nullptr, "削除(F6)", nullptr},
  };
  frmMain& s = Open(25);
  // One screen goes through all the rows in turn, so a control left visible by the previous mode
  // shows up as a failure in the next. The grid modes, for instance, are followed by modes that
  // must show the picture again.
  for (const Row& r : rows) {
    Enter_From_Menu(s, r.mode);
    // Fatal, because the checks below would otherwise compare this row with another mode's panel.
    ASSERT_EQ(WorkMode, r.mode);
    const std::pair<const char*, const char*> labels[] = {
        {"Label7", r.label7}, {"Label8", r.label8}, {"Label1", r.label1}, {"Label5", r.label5}};
    for (const auto& [name, text] : labels) {
      if (!text) {
        EXPECT_FALSE(Shown(s, name)) << r.mode << name;
        continue;
      }
      EXPECT_TRUE(Shown(s, name)) << r.mode << name;
      EXPECT_EQ(Text(s, name), QString::fromUtf8(text)) << r.mode << name;
    }
    EXPECT_EQ(Shown(s, "Grid1"), r.grid) << r.mode;
    EXPECT_EQ(Shown(s, "PicMain"), !r.grid) << r.mode;
    EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)")) << r.mode;
    // For F5 and F6 a nullptr means the button must be hidden. For F11 below it means only that
    // nothing is checked.
    for (const auto& [key, caption] : {std::pair{"cmdTouroku", r.f5}, std::pair{"cmdSetuzoku", r.f6}}) {
      EXPECT_EQ(Shown(s, key), caption != nullptr) << r.mode << key;
      if (caption) { EXPECT_EQ(Text(s, key), QString::fromUtf8(caption)) << r.mode; }
    }
    if (r.f11) { EXPECT_EQ(Text(s, "CmdF11"), QString::fromUtf8(r.f11)) << r.mode; }
    if (r.mode == ModeRosenIp || r.mode == ModeRosenBrake) {
      for (const char* f : {"txtBs", "txtVerti", "txtFH"}) EXPECT_FALSE(Shown(s, f)) << r.mode << f;
    }
  }
}

TEST_F(Route_Modes, EnterChainsReachTheirCalculations) {
  frmMain& s = Open(25);
  // Mode 53: a distance shows its station without the prefix, the stake is named.
  Route_Of_Three();
  Enter_From_Menu(s, ModeRosenCenterWidth);
  // With a pitch of 20, 245 = 12 x 20 + 5, hence 12+5. The other way round, NO.3 gives 3 x 20 =
  // 60.
  Type_Enter(s, "txtKikai", QStringLiteral("245"));
  EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("12+5"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("12+5"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("245.0000"));
  Type_Enter(s, "txtBs", QStringLiteral("NO.3"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("60.0000"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("NO.3"));
  // A left width of 5 adds the side and the width to the stake's name.
  Type_Enter(s, "txtIH", QStringLiteral("5"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("NO.3L5.00"));

  // Mode 54: the foot of a point.
  Enter_From_Menu(s, ModeRosenInverseWidth);
  // Q lies beside the first leg, which runs along X from the origin, so its foot is at chainage
  // 100 and its offset is Y = 10, positive to the right. The route built for mode 53 is still in
  // force.
  Add_Point("Q", 100, 10);
  Rebuild_Point_Name_Index();
  Type_Enter(s, "txtKikai", QStringLiteral("Q"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("100.00"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("10.00"));

  // Mode 15 keeps its element and draws it again on entry.
  Enter_From_Menu(s, ModeRosenStraight);
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  // 45 m from P1 towards P2 is 2 x 20 + 5, and since that line runs along X the point's X is 45 as
  // well.
  Type_Enter(s, "txtKyori", QStringLiteral("45"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("2+5.00"));
  EXPECT_EQ(CurPointX, 45);
  Enter_From_Menu(s, ModeRosenIp);
  Enter_From_Menu(s, ModeRosenStraight);
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P1"));
  EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("P2"));
  // The index must come back with the text: P1 is point 1 of the list.
  EXPECT_EQ(StationIndex, 1);

  // Mode 20: the inputs, then a negative pitch lists the whole curve.
  Enter_From_Menu(s, ModeJyudanCurve);
  // A curve of length 100 centred on 500 runs from 450 to 550. Steps of 20 from its start give
  // 450, 470, 490, 510, 530 and 550: six rows under the heading, seven in all.
  for (const auto& [field, text] : {std::pair{"txtKikai", "50"}, std::pair{"txtBs", "2"}, std::pair{"txtSuihei", "-3"},
                                    std::pair{"txtVerti", "100"}, std::pair{"txtKyori", "500"}})
    Type_Enter(s, field, QString::fromLatin1(text));
  Type_Enter(s, "txtTen", QStringLiteral("-20"));
  Flex_Grid& g = *s.findChild<Flex_Grid*>(QStringLiteral("Grid1"));
  ASSERT_EQ(g.Rows(), 7);
  EXPECT_EQ(g.Text_Matrix(1, 1), QStringLiteral("450.000"));
  EXPECT_EQ(g.Text_Matrix(6, 1), QStringLiteral("550.000"));

  // Mode 23: the chord in four parts.
  Enter_From_Menu(s, ModeOffsetCurve);
  // Four parts of a chord of 40 have five division points, 0, 10, 20, 30 and 40, so the grid has
  // six rows with its heading and the last one reads 40. The radius of 100 is well above half the
  // chord.
  Type_Enter(s, "txtKikai", QStringLiteral("40"));
  Type_Enter(s, "txtVerti", QStringLiteral("100"));
  Type_Enter(s, "txtdh", QStringLiteral("4"));
  EXPECT_EQ(g.Rows(), 6);
  EXPECT_EQ(g.Text_Matrix(5, 1), QStringLiteral("40.000"));
}

// The list keys of the route modes: F6 deletes the IP or break being edited,
// F5 of the centre-and-width screen registers the main points.
TEST_F(Route_Modes, ListKeysEditTheRouteLists) {
  frmMain& s = Open(25);
  Route_Of_Three();
  Enter_From_Menu(s, ModeRosenIp);
  // Set directly, in place of whichever entry the panel selected on opening. Deleting entry 2
  // moves P3 from slot 3 into slot 2.
  IpEditIndex = 2;
  s.cmdSetuzoku_Click();
  EXPECT_EQ(IpCount, 2);
  // Stored names have been through Fixed_Text, so the expected name must be brought to the same
  // form before comparing.
  EXPECT_EQ(Fixed_Text(QString::fromLatin1("P3"), IpNameLength), IpPoint[2].Name);

  Enter_From_Menu(s, ModeRosenBrake);
  // The table, its count and the edit index are filled by hand and must agree, since F6 acts on
  // the entry at the index.
  BreakCount = 1;
  BreakChainageText[1] = QStringLiteral("NO.5");
  BreakEditIndex = 1;
  s.cmdSetuzoku_Click();
  EXPECT_EQ(BreakCount, 0);

  // The deletion above left two IPs, so the route is built again before its main points are
  // registered.
  Route_Of_Three();
  Enter_From_Menu(s, ModeRosenCenterWidth);
  messages_.answers = {AnsYes};
  // The list already holds P1 to P3, so the test looks for growth and not for a fixed count.
  const Long before = PointCount;
  s.cmdTouroku_Click();
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("主要点を座標登録します。")));
  EXPECT_GT(PointCount, before);
}

// F5 of the single-element modes: the 'saved' sound for a set-up written,
// none after a refused overwrite or a failed write.
TEST_F(Route_Modes, SetUpKeySoundsOnlyWhenTheSetUpWasWritten) {
  QTemporaryDir site;
  ASSERT_TRUE(site.isValid());
  // The folder needs its closing slash because file names are appended to it directly.
  GenbaFolder = site.path() + QLatin1Char('/');
  frmMain& s = Open(25);
  Enter_From_Menu(s, ModeRosenStraight);
  struct Row { const char* what; std::deque<int> answers; qint64 fail_after; std::size_t sounds; bool kept; };
  // The sound count includes the alarm of the overwrite question, so a successful overwrite gives
  // two and a refused or failed one gives one. The last member tells whether the file must still
  // hold its old content, which a failed write has to leave intact.
  const Row rows[] = {{"new file", {}, -1, 1, false},
                      {"overwrite refused", {AnsNo}, -1, 1, true},   // the question's alarm only
                      {"write failed", {AnsYes, AnsOk}, 0, 1, true},
                      {"overwritten", {AnsYes}, -1, 2, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The first row needs a folder without S.lin; the others start from a file with known content.
    // The inner scope closes the file, and so flushes it, before the button is clicked.
    if (std::string(r.what) != "new file") {
      QFile f(GenbaFolder + QStringLiteral("S.lin"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    Type_Enter(s, "txtdh", QStringLiteral("S"));
    // Cleared after the typing, so that only sounds from the click are counted.
    sounds_.played.clear();
    messages_.answers = r.answers;
    Inject_Save_Failure_After(r.fail_after);
    s.Ctl<QAbstractButton>("cmdTouroku")->click();
    // The injected failure is a global setting and is switched off straight after the click, or it
    // would reach later writes too.
    Inject_Save_Failure_After(-1);
    EXPECT_EQ(sounds_.played.size(), r.sounds);
    EXPECT_EQ(File_Bytes(GenbaFolder + QStringLiteral("S.lin")) == "old", r.kept);
  }
  // The temporary folder is deleted when the test ends, so the global path must not go on naming
  // it.
  GenbaFolder.clear();
}

// Mode 54 with "断面": a centre point and two side points listed, then F11
// saves the list as a SIMA cross section and as CSV, byte for byte; a file
// that cannot be written is reported.
TEST_F(Route_Modes, CrossSectionListSavedAsSimaAndCsv) {
  QTemporaryDir site;
  ASSERT_TRUE(site.isValid());
  GenbaFolder = site.path() + QLatin1Char('/');
  GenbaName = QStringLiteral("site");
  Install_Exchange_Services();
  frmMain& s = Open(25);
  Route_Of_Three();
  // All three points have their foot at chainage 100: C on the centre line, L 5 to its left and R
  // 7.25 to its right.
  Add_Point("C", 100, 0, 10);
  Add_Point("L", 100, -5, 9.5);
  Add_Point("R", 100, 7.25, 10.25);
  Rebuild_Point_Name_Index();
  Enter_From_Menu(s, ModeRosenInverseWidth);
  s.Ctl<QAbstractButton>("CheckTrv")->click();
  ASSERT_TRUE(Shown(s, "Grid1"));
  // Fewer than four rows: nothing to save.
  sounds_.played.clear();
  s.Ctl<QAbstractButton>("CmdF11")->click();
  EXPECT_EQ(sounds_.played.size(), 1u);
  // Three points and the heading make the four rows that saving needs. The files must keep this
  // typing order, C, R, L, and not sort by offset.
  for (const char* name : {"C", "R", "L"}) Type_Enter(s, "txtKikai", QString::fromLatin1(name));
  Scripted_File_Dialogs dialogs;
  const QString sim = GenbaFolder + QStringLiteral("cs.SIM"), csv = GenbaFolder + QStringLiteral("cs.csv");
  // The two answers are used in turn, one per F11, and the extension of each selects the format
  // written.
  dialogs.answers = {sim, csv};
  s.Ctl<QAbstractButton>("CmdF11")->click();
  s.Ctl<QAbstractButton>("CmdF11")->click();
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("SIMA|*.SIM|CSV|*.CSV"));
  // The centre record carries the chainage, 100.00, while the side records carry signed offsets,
  // negative on the left. The CSV gives the centre an offset of 0.00 and names its station NO.5,
  // as 100 / 20 = 5.
  const QStringList rows_sima = {"I00,", "I01,C,100.00,10.000,,", "I02,R,7.25,10.250,", "I02,L,-5.00,9.500,", "I99,"};
  EXPECT_EQ(File_Bytes(sim), Join_Cp932_Lines(Sima_Header_Lines(false) << QStringLiteral("Z00,横断データ,") << rows_sima));
  EXPECT_EQ(File_Bytes(csv), QByteArray("C,NO.5,0.00,10.000,\r\nR,,7.25,10.250,\r\nL,,-5.00,9.500,\r\n"));
  // A folder in the way: the message, no file.
  const QString blocked = GenbaFolder + QStringLiteral("dir.csv");
  // A directory cannot be opened as a file for writing, so the save fails without any injected
  // error.
  ASSERT_TRUE(QDir().mkdir(blocked));
  dialogs.answers = {blocked};
  s.Ctl<QAbstractButton>("CmdF11")->click();
  EXPECT_EQ(messages_.Texts().filter(QStringLiteral("保存できませんでした。")).size(), 1);
  // A new list after "断面" is ticked again takes the point listed last first.
  s.Ctl<QAbstractButton>("CheckTrv")->click();
  s.Ctl<QAbstractButton>("CheckTrv")->click();
  Type_Enter(s, "txtKikai", QStringLiteral("L"));
  Flex_Grid& g = *s.findChild<Flex_Grid*>(QStringLiteral("Grid1"));
  EXPECT_EQ(g.Text_Matrix(1, 1), QStringLiteral("L"));
  GenbaFolder.clear();
  GenbaName.clear();
}


// What the route modes refuse is said in words with the alarm, each through
// the screen's own keys.
TEST_F(Route_Modes, RefusalsSayWhy) {
  frmMain& s = Open(25);
  auto key = [&s](const char* name) { s.Ctl<QAbstractButton>(name)->click(); };
  struct Row {
    const char* what;
    Integer mode;
    bool route;
    // Kept apart from the refused step because the recorded boxes and sounds are cleared between
    // the two.
    std::function<void()> set_up;  // entries made before the refused one
    std::function<void()> act;
    QString words;
  };
  const Row rows[] = {
      {"IP without a name", ModeRosenIp, false, [] {}, [&] {
         s.Ctl<QLineEdit>("txtKikai")->clear();
         key("CmdTourokuTs");
       }, NoIpNameMessage},
      {"IP of an unknown point", ModeRosenIp, false, [] {}, [&] {
         // Set without Enter, so the name is first examined when the registration key is pressed.
         widget::Set_Text(s.Ctl<QWidget>("txtKikai"), QStringLiteral("NONE"));
         key("CmdTourokuTs");
       }, UnknownIpPointMessage + QStringLiteral("NONE")},
      {"main-point sheet without a route", ModeRosenIp, false, [] {}, [&] { key("CmdF11"); }, NoRouteMessage},
      {"centre sheet without a route", ModeRosenCenterWidth, false, [] {}, [&] {
         // This sheet puts a question first; without a Yes the run would not get as far as the
         // refusal.
         messages_.answers = {AnsYes};
         key("CmdF11");
       }, NoRouteMessage},
      {"stake registered without a route", ModeRosenCenterWidth, false, [] {}, [&] { key("CmdTourokuTs"); },
       NoRouteMessage},
      {"stake beyond the route", ModeRosenCenterWidth, true,
       [&] { Type_Enter(s, "txtKikai", QStringLiteral("5000")); }, [&] { key("CmdTourokuTs"); },
       NoStakeAtChainageMessage},
      {"point without a foot on the route", ModeRosenInverseWidth, true, [] {},
       [&] { Type_Enter(s, "txtKikai", QStringLiteral("Z")); }, NoRouteFootMessage},
      {"offset curve radius below half the chord", ModeOffsetCurve, false,
       [&] { Type_Enter(s, "txtKikai", QStringLiteral("40")); },
       [&] { Type_Enter(s, "txtVerti", QStringLiteral("10")); }, RadiusBelowHalfChordMessage},
      {"curve through EC on a chord beyond the diameter", ModeRosenCurveEc, false,
       [&] {
         // P1 and P2 are 300 apart, so the radius must be at least 150; the 100 typed next is too
         // small.
         Type_Enter(s, "txtKikai", QStringLiteral("P1"));
         Type_Enter(s, "txtBs", QStringLiteral("P2"));
       },
       [&] { Type_Enter(s, "txtSuihei", QStringLiteral("100")); }, RadiusBelowHalfChordMessage},
      {"clothoid past a tangent angle of pi", ModeRosenClothoid, false,
       [&] {
         Type_Enter(s, "txtKikai", QStringLiteral("P1"));
         Type_Enter(s, "txtBs", QStringLiteral("P2"));
         // With A = 10 the tangent angle at length L is L² / (2A²). It reaches pi at about L =
         // 25.07, and the 100 typed next would give 50 radians.
         Type_Enter(s, "txtSuihei", QStringLiteral("10"));
         Type_Enter(s, "txtVerti", QStringLiteral("0"));
       },
       [&] { Type_Enter(s, "txtKyori", QStringLiteral("100")); }, ClothoidPastHalfTurnMessage},
  };
  // Added as the fourth point, so the route is still built from P1 to P3.
  Add_Point("Z", -100, -100);   // behind BP and off every element
  Rebuild_Point_Name_Index();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Both branches start from cleared route data, so the rows that expect the no-route message do
    // not find the route of an earlier row.
    if (r.route) Route_Of_Three();
    else Clear_Rosen_Data();
    Enter_From_Menu(s, r.mode);
    r.set_up();
    messages_.boxes.clear();
    sounds_.played.clear();
    r.act();
    // value() returns an empty string when no box was shown, so the row fails in the comparison
    // and does not read outside the list.
    EXPECT_EQ(messages_.Texts().value(messages_.Texts().size() - 1), r.words);   // the last box shown
    EXPECT_EQ(std::count_if(sounds_.played.begin(), sounds_.played.end(),
                            [](const Recording_Sounds::Played& p) { return p.path.endsWith(QLatin1String("Beep/Alarm.wav")); }),
              1);
    // An answer that was not used must not reply to a box of the next row.
    messages_.answers.clear();
  }
}

}  // namespace
}  // namespace brolvex::test
