// Modes 52 and 63 on the real observation screen: F7 stores the boxes, F6
// deletes the entry shown, the arrows step, and the route comes back whole
// with a reopened site.
#include <QDir>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "observation/test_support.h"
#include "route/Ip_File.h"
#include "route/Route_Entry.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"

namespace brolvex::test {
namespace {

class Route_Screen : public obs_test::Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    StationPrefix = QStringLiteral("NO.");
    StationPitch = 20;
    BreakCount = 0;
    Clear_Rosen_Data();
    Install_Route_Services();
    Add_Point("P1", 0, 0);
    Add_Point("P2", 300, 0);
    Add_Point("P3", 500, 200);
    Rebuild_Point_Name_Index();
  }
  void TearDown() override {
    Clear_Rosen_Data();
    Clear_Point_List();
    Uninstall_All_Services();
    GenbaOpen = 0;
    GenbaFolder.clear();
    StationPitch = 0;
    Screen_Test::TearDown();
  }
  static void Put(frmMain& s, const char* name, const QString& text) { widget::Set_Text(s.Ctl<QWidget>(name), text); }
  static void Store_Ip(frmMain& s, const char* point, const char* r) {
    Put(s, "txtKikai", QString::fromLatin1(point));
    Put(s, "txtSuihei", QString::fromLatin1(r));
    s.CmdTourokuTs_Click();
  }
  QTemporaryDir site_;
};

TEST_F(Route_Screen, IpEntryStoresStepsDeletesAndSurvivesTheSave) {
  frmMain& s = Open(ModeRosenIp);
  EXPECT_TRUE(Shown(s, "LblYajiUP"));
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("Ｒ"));
  EXPECT_EQ(Text(s, "Label3"), QStringLiteral("Ａ１"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1"));
  Store_Ip(s, "P1", "");
  s.Ctl<QWidget>("txtSuihei")->setFocus();
  Store_Ip(s, "P2", "-150");   // stored as its magnitude
  EXPECT_EQ(s.focusWidget(), s.Ctl<QWidget>("txtKikai"));   // the next IP is typed there
  Store_Ip(s, "P3", "");
  ASSERT_EQ(IpCount, 3);
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("4"));
  EXPECT_EQ(Text(s, "txtKikai"), QString());
  EXPECT_EQ(IpPoint[2].R, 150);
  EXPECT_EQ(IpPoint[2].Kind, 2);
  EXPECT_EQ(MainPointCount, 0);   // stale until the next route calculation
  EXPECT_TRUE(GenbaChanged);
  // An unknown point stores nothing; nor does a point whose name would break
  // the route file's record.
  Store_Ip(s, "NONE", "");
  Add_Point("A,B", 1, 1);
  Rebuild_Point_Name_Index();
  Store_Ip(s, "A,B", "");
  EXPECT_EQ(IpCount, 3);
  EXPECT_EQ(messages_.Texts(), (QStringList{UnknownIpPointMessage + QStringLiteral("NONE"), Unsafe_Record_Text_Message}));

  // The arrows: back to IP 2, forward stops at the new-entry position.
  s.Label_Click("LblYajiDoun");
  s.Label_Click("LblYajiDoun");
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P2"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("150.0000"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("2"));

  // Saved and read again: the same route.
  GenbaOpen = -1;
  ASSERT_TRUE(Save_Genba_Data(1));
  Clear_Site_Data(Site_Data::Route);
  EXPECT_EQ(IpCount, 0);
  Load_Site_Data(Site_Data::Route);
  ASSERT_EQ(IpCount, 3);
  EXPECT_EQ(IpPoint[2].Name.trimmed(), QStringLiteral("P2"));
  EXPECT_EQ(IpPoint[2].R, 150);
  EXPECT_GT(MainPointCount, 0);
  EXPECT_TRUE(Services().Route_Computed());

  // F6 on IP 2: it goes, IP 3 moves up and is shown.
  s.Combo_Set(ModeRosenIp);
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P3"));   // the panel opens on the last IP
  s.Label_Click("LblYajiDoun");
  s.cmdSetuzoku_Click();
  ASSERT_EQ(IpCount, 2);
  EXPECT_EQ(IpPoint[2].Name.trimmed(), QStringLiteral("P3"));
  EXPECT_EQ(IpPoint[2].Kind, IpEp);
  EXPECT_EQ(MainPointCount, 0);
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("3"));
}

TEST_F(Route_Screen, BreakEntryRefusesUnsafeTextsAndAFullTable) {
  frmMain& s = Open(ModeRosenBrake);
  EXPECT_EQ(Text(s, "Label7"), QStringLiteral("追加"));
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("ＮＯ"));
  Put(s, "txtKikai", QStringLiteral("105"));
  Put(s, "txtSuihei", QStringLiteral("NO.5"));
  s.CmdTourokuTs_Click();
  ASSERT_EQ(BreakCount, 1);
  EXPECT_EQ(BreakChainage[1], 100);
  EXPECT_EQ(BreakShift[1], 5);
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("2"));
  // A control character inside the text is refused with its message.
  Put(s, "txtKikai", QStringLiteral("205"));
  Put(s, "txtSuihei", QStringLiteral("NO.\t9"));
  s.CmdTourokuTs_Click();
  EXPECT_EQ(BreakCount, 1);
  EXPECT_TRUE(messages_.Texts().contains(Unsafe_Record_Text_Message));
  // A station text that does not read is refused with its words.
  Put(s, "txtSuihei", QStringLiteral("X"));
  s.CmdTourokuTs_Click();
  EXPECT_EQ(BreakCount, 1);
  EXPECT_EQ(messages_.Texts().last(), BadChainageMessage + QStringLiteral("X"));
  // A 256th break is refused.
  BreakCount = MaxBreaks;
  BreakEditIndex = MaxBreaks + 1;
  Put(s, "txtKikai", QStringLiteral("205"));
  Put(s, "txtSuihei", QStringLiteral("NO.9"));
  s.CmdTourokuTs_Click();
  EXPECT_EQ(BreakCount, MaxBreaks);
  EXPECT_TRUE(messages_.Texts().contains(BreaksFullMessage));
  BreakCount = 1;
  // The arrows and F6: back to the break, delete it, the panel cleared.
  BreakEditIndex = 2;
  s.Label_Click("LblYajiDoun");
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("105.0000"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("NO.5"));
  s.cmdSetuzoku_Click();
  EXPECT_EQ(BreakCount, 0);
  EXPECT_EQ(Text(s, "txtKikai"), QString());
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1"));
  // Delete on the new-entry position changes nothing.
  s.cmdSetuzoku_Click();
  EXPECT_EQ(BreakCount, 0);
}

}  // namespace
}  // namespace brolvex::test
