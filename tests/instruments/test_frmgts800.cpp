// The tracking settings dialog: its pages per model family and its store rules.
#include <gtest/gtest.h>

#include "Dialog_Test_Support.h"
#include "core/Settings.h"
#include "instruments/frmGts800.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

// Works the tracking settings dialog through its real widgets and then compares the global
// settings it stores. SetUp gives the settings known start values, so "unchanged" is something the
// tests can check. Open sets TsModel before showing the form, because the pages depend on the
// model, and registers a callback that edits and clicks while the dialog is open. The checks on
// the globals follow Open, once the dialog has stored its controls through cmdOK or has closed
// without storing.
struct Gts800 : Dialog_Fixture {
  void SetUp() override {
    Dialog_Fixture::SetUp();
    // These values differ from the defaults for empty boxes (10, 10, 20 and 0.05), so a dialog
    // that stored nothing could not pass the test of empty boxes.
    SearchRangeHDeg = 30; SearchRangeVDeg = 20; Gpt800PrismConstant = -30; TurnWaitSeconds = 40;
    TrackModeRadial = 0; TrackModeStakeout = 0; NonPrismSearchMax = 3; NonPrismTolerance = 0.1;
    TrackingIndicatorOn = 0; StakeoutTurnHorizontalOnly = 1; KeepTrackingStakeout = 0; NoMotorSetting = 1;
    SrxBsNoAutoAim = 0; LeicaIsTps1100 = 0;
  }
  void Open(int model, std::function<void(Form_Dialog&)> drive) {
    TsModel = Byte(model);
    on_form["frmGts800"] = std::move(drive);
    Show_frmGts800();
  }
};

TEST_F(Gts800, EmptyRangesAndToleranceGetTheirDefaultsAndEmptyTurnWaitIsTwentySeconds) {
  Open(17, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("トプコン自動視準"));
    EXPECT_TRUE(Shown(f, "Frame6"));
    EXPECT_FALSE(Shown(f, "Frame7"));
    Type(f, "txtsuihei", QString());
    Type(f, "verti", QString());
    Type(f, "Text2", QString());
    Type(f, "Text3", QString());
    Click(f, "cmdOK");
  });
  EXPECT_EQ(SearchRangeHDeg, 10);
  EXPECT_EQ(SearchRangeVDeg, 10);
  EXPECT_EQ(TurnWaitSeconds, 20);
  EXPECT_DOUBLE_EQ(NonPrismTolerance, 0.05);
  // Hidden boxes keep the values they were loaded with.
  EXPECT_EQ(StakeoutTurnHorizontalOnly, 1);
  EXPECT_EQ(NoMotorSetting, 1);

  // This second dialog starts from the 0.05 stored above. A typed 0.02 is kept as it is: 0.05
  // replaces an empty box and is no lower limit.
  Open(16, [](Form_Dialog& f) {
    Type(f, "Text3", QStringLiteral("0.02"));
    Click(f, "cmdOK");
  });
  EXPECT_DOUBLE_EQ(NonPrismTolerance, 0.02);
}

TEST_F(Gts800, Tps1100BoxSetsBothFlags) {
  Open(6, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ライカ　サーチ"));
    EXPECT_EQ(Get<QCheckBox>(f, "Check3")->text(), QStringLiteral("TPS1100"));
    Tick(f, "Check3", true);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(LeicaIsTps1100, 1);
  EXPECT_EQ(KeepTrackingStakeout, 1);
}

// The Leica main page before and after a visit to the non-prism page: the
// third box belongs to model 27 only once the user comes back.
TEST_F(Gts800, LeicaPagesByModel) {
  struct {
    int model;
    const char* check3;
    bool check3_back;
  } cases[] = {{27, "パワーサーチ範囲は上記を使用", true}, {6, "TPS1100", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    Open(c.model, [&c](Form_Dialog& f) {
      EXPECT_EQ(Get<QCheckBox>(f, "Check3")->text(), QString::fromUtf8(c.check3));
      EXPECT_EQ(Get<QCheckBox>(f, "Check4")->text(), QStringLiteral("BS:自動視準しない"));
      for (const char* n : {"Frame4", "Frame5", "Frame7", "Check2", "Check3", "Check4", "Cmd2"})
        EXPECT_TRUE(Shown(f, n)) << n;
      for (const char* n : {"Frame2", "Frame3", "Frame6", "Check1", "Check5"}) EXPECT_FALSE(Shown(f, n)) << n;
      // Cmd2 toggles: the first click opens the non-prism page, the second returns. For model 6,
      // Check3 is visible before this round trip and hidden after it.
      Click(f, "Cmd2");
      Click(f, "Cmd2");
      EXPECT_EQ(Get<QPushButton>(f, "Cmd2")->text(), QStringLiteral("詳細"));
      EXPECT_EQ(Shown(f, "Check3"), c.check3_back);
      for (const char* n : {"Frame4", "Frame5", "Frame7", "Check2", "Check4"}) EXPECT_TRUE(Shown(f, n)) << n;
      for (const char* n : {"Frame2", "Frame3", "Frame6", "Check1", "Check5"}) EXPECT_FALSE(Shown(f, n)) << n;
    });
  }
}

TEST_F(Gts800, SrxOptionsAndTheNonPrismPageRoundTrip) {
  Open(25, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ソキア　モーター機"));
    EXPECT_EQ(Get<QRadioButton>(f, "Option1(2)")->text(), QStringLiteral("RC"));
    EXPECT_FALSE(Shown(f, "Option2(2)"));
    // This choice does not survive the page visit: TrackModeRadial is still 0, so option 0 is
    // selected on return and index 2 has to be chosen again before cmdOK.
    Get<QRadioButton>(f, "Option1(2)")->setChecked(true);
    Click(f, "Cmd2");
    EXPECT_TRUE(Shown(f, "Frame6"));
    EXPECT_EQ(Get<QPushButton>(f, "Cmd2")->text(), QStringLiteral("戻る"));
    Click(f, "Cmd2");
    // Back from the non-prism page: the options show the stored values again.
    EXPECT_TRUE(Get<QRadioButton>(f, "Option1(0)")->isChecked());
    Get<QRadioButton>(f, "Option1(2)")->setChecked(true);
    Get<QRadioButton>(f, "Option2(1)")->setChecked(true);
    Tick(f, "Check5", true);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(TrackModeRadial, 2);
  EXPECT_EQ(TrackModeStakeout, 1);
  EXPECT_EQ(SrxBsNoAutoAim, 1);
}

TEST_F(Gts800, OneManStoresNeitherOptionsNorNonPrismValues) {
  Open(15, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("GPT8000 追尾設定"));
    Type(f, "Text1", QStringLiteral("-7"));
    // 999 is stored as 255, the largest byte value; plain byte wrapping would give 231.
    Type(f, "Text2", QStringLiteral("999"));
    // The list is moved although this model does not store it, so the 3 checked below shows that
    // cmdOK skips the control.
    Choose(f, "CmbNon", 9);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(Gpt800PrismConstant, -7);
  EXPECT_EQ(TurnWaitSeconds, 255);
  EXPECT_EQ(NonPrismSearchMax, 3);
  EXPECT_EQ(TrackModeRadial, 0);
}

TEST_F(Gts800, CloseBoxStoresNothing) {
  // The callback ends without cmdOK. Had the edits been stored, the range would be 5 instead of
  // 30.
  Open(27, [](Form_Dialog& f) {
    Type(f, "txtsuihei", QStringLiteral("5"));
    Tick(f, "Check2", false);
  });
  EXPECT_EQ(SearchRangeHDeg, 30);
  EXPECT_EQ(StakeoutTurnHorizontalOnly, 1);
}

}  // namespace
