// The levelling route dialog: its three pages, the way back with ｷｬﾝｾﾙ, and
// what it stores when it ends on the last page.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "sections/frmLevel.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Runs the dialog inside Show_frmLevel through a modal driver, a lambda that types, clicks and
// checks the page while the call is still in progress. When it returns, the result and the globals
// the dialog filled are checked. The driver therefore has to be set before the call. The site
// folder holds a single route file, so one name is known and others are new.
class Level_Route : public ::testing::Test {
 protected:
  QTemporaryDir site;
  // Read when the fixture is constructed, before SetUp changes WorkMode, so TearDown can put the
  // old mode back.
  Integer kept_mode = WorkMode;
  void SetUp() override {
    GenbaFolder = site.path() + QLatin1Char('/');
    WorkMode = ModeJyudanLevel;
    ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "Route1.JVL", {"0,0,,,"}));
  }
  void TearDown() override {
    // The drivers capture locals of the test body by reference, so none may stay installed after
    // the test.
    Set_Modal_Driver(nullptr);
    WorkMode = kept_mode;
    GenbaFolder.clear();
  }
  static void Set(Form_Dialog& f, const char* box, const char* text) {
    Control<QLineEdit>(&f, QLatin1String(box))->setText(QString::fromUtf8(text));
  }
  static void Click(Form_Dialog& f, const char* button) { Control<QPushButton>(&f, QLatin1String(button))->click(); }
  static int Page(Form_Dialog& f) { return static_cast<frmLevel&>(f).Page(); }
};

TEST_F(Level_Route, ListedRouteSkipsTheOptionsAndCancelStepsBack) {
  Scripted_Messages messages;
  Set_Modal_Driver([&](Form_Dialog& f) {
    ASSERT_EQ(Control<QListWidget>(&f, QStringLiteral("List2"))->count(), 1);
    // Blanks and case do not matter: " route1 " finds Route1.JVL, so OK jumps from page 1 to page
    // 3.
    Set(f, "txtRosen", " route1 ");
    Click(f, "cmdOK");
    EXPECT_EQ(Page(f), 3);
    EXPECT_TRUE(Control<QWidget>(&f, QStringLiteral("Frame3"))->isVisibleTo(&f));
    // Going back does pass page 2, although the way forward skipped it.
    Click(f, "cmdCancel");
    EXPECT_EQ(Page(f), 2);
    Click(f, "cmdCancel");
    EXPECT_EQ(Page(f), 1);
    Click(f, "cmdCancel");
  });
  EXPECT_EQ(Show_frmLevel(nullptr), -1);
  // The name was taken by the first OK, trimmed and in capitals, and the cancel does not undo it.
  EXPECT_EQ(LevelRouteName, QStringLiteral("ROUTE1"));
  // The close box cancels too.
  CancelFlag = 0;
  // A driver that does nothing returns with the dialog unanswered, which counts as closing it.
  Set_Modal_Driver([](Form_Dialog&) {});
  EXPECT_EQ(Show_frmLevel(nullptr), -1);
}

TEST_F(Level_Route, LastPageStoresTheHeaderAndChecksTheStaffNumber) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  // These two settings must stand before the dialog opens, as it shows them: 7 in txthyou and
  // OptTani1 checked.
  LevelUnit = 1;
  LevelStaffNo = 7;
  Set_Modal_Driver([&](Form_Dialog& f) {
    EXPECT_EQ(Control<QLineEdit>(&f, QStringLiteral("txthyou"))->text(), QStringLiteral("7"));
    // NEW is not in the site folder, so the options on page 2 come first.
    Set(f, "txtRosen", "NEW");
    Click(f, "cmdOK");
    ASSERT_EQ(Page(f), 2);
    EXPECT_TRUE(Control<QRadioButton>(&f, QStringLiteral("OptTani1"))->isChecked());
    Control<QRadioButton>(&f, QStringLiteral("OptKyori1"))->setChecked(true);
    Click(f, "cmdOK");
    ASSERT_EQ(Page(f), 3);
    Set(f, "txtji", "BM1");
    Set(f, "txth1", "abc");
    Set(f, "txtnenn", "2024/05/01");
    Control<QComboBox>(&f, QStringLiteral("cmbkaze"))->setCurrentIndex(2);
    Set(f, "txthyou", "300");
    Click(f, "cmdOK");
    EXPECT_EQ(Page(f), 3);  // a staff number beyond one byte is refused, in words
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("標尺の番号は0～255の数字で入力してください。")});
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_TRUE(sounds.played[0].path.endsWith(QLatin1String("Beep/Alarm.wav")));
    Set(f, "txthyou", "12");
    Click(f, "cmdOK");
  });
  EXPECT_EQ(Show_frmLevel(nullptr), 0);
  EXPECT_EQ(LevelUnit, 1);
  EXPECT_EQ(LevelDistanceOption, 1);
  EXPECT_EQ(LevelFromName, QStringLiteral("BM1"));
  EXPECT_EQ(LevelFromHeight, 0);  // not a number
  EXPECT_EQ(ObsDate, QStringLiteral("2024/05/01"));
  EXPECT_EQ(ObsWind, 2);
  EXPECT_EQ(LevelStaffNo, 12);
}

}  // namespace
}  // namespace brolvex
