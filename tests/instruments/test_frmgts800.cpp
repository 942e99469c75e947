// The tracking settings dialog: its pages per model family and its store rules.
#include <gtest/gtest.h>

#include "Dialog_Test_Support.h"
#include "core/Settings.h"
#include "instruments/frmGts800.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

struct Gts800 : Dialog_Fixture {
  void SetUp() override {
    Dialog_Fixture::SetUp();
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

TEST_F(Gts800, SrxOptionsAndTheNonPrismPageRoundTrip) {
  Open(25, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ソキア　モーター機"));
    EXPECT_EQ(Get<QRadioButton>(f, "Option1(2)")->text(), QStringLiteral("RC"));
    EXPECT_FALSE(Shown(f, "Option2(2)"));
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
    Type(f, "Text2", QStringLiteral("999"));
    Choose(f, "CmbNon", 9);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(Gpt800PrismConstant, -7);
  EXPECT_EQ(TurnWaitSeconds, 255);
  EXPECT_EQ(NonPrismSearchMax, 3);
  EXPECT_EQ(TrackModeRadial, 0);
}

TEST_F(Gts800, CloseBoxStoresNothing) {
  Open(27, [](Form_Dialog& f) {
    Type(f, "txtsuihei", QStringLiteral("5"));
    Tick(f, "Check2", false);
  });
  EXPECT_EQ(SearchRangeHDeg, 30);
  EXPECT_EQ(StakeoutTurnHorizontalOnly, 1);
}

}  // namespace
