// The conditions dialog: its TS, GPS and level pages, the option boxes per
// model, the parameter file read on a model change and written on OK, and
// the P-in dialog opened from it.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "support/Level_Faults.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "instruments/Level_Models.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Phs_Link.h"
#include "instruments/TsPara.h"
#include "instruments/Ts_Models.h"
#include "instruments/frmDispCon.h"
#include "instruments/frmPhs.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

struct DispCon : Dialog_Fixture {
  Test_Host screen;
  void SetUp() override {
    Dialog_Fixture::SetUp();
    Reset_Link_State();
    TopconCrLf = 0;
    StakeoutTurnHorizontalOnly = 0;
    TsSetTargetOrHideErrors = 0;
    Set_Current_Main_Screen(&screen);
  }
  void TearDown() override {
    Set_Current_Main_Screen(nullptr);
    ConditionsPage = 0;
    PinDialText.clear();
    Reset_Link_State();
    Dialog_Fixture::TearDown();
  }
  void Open(int page, std::function<void(Form_Dialog&)> drive) {
    on_form["frmDispCon"] = std::move(drive);
    ConditionsPage = page;
    Show_frmDispCon();
  }
  // A parameter file for the model, with the given port and checksum values.
  void Write_Para(Byte model, Integer port, Byte checksum) {
    const Byte m = TsModel;
    const Integer p = TsCommPort;
    const Byte c = TsChecksumOn;
    TsCommPort = port;
    TsChecksumOn = checksum;
    ASSERT_EQ(Save_Ts_Para(model), -1);
    TsModel = m, TsCommPort = p, TsChecksumOn = c;
  }
  static void Choose_Model(Form_Dialog& f, int model) {
    Choose(f, "CobTS", model);
    static_cast<frmDispCon&>(f).CobTS_Click();
  }
};

TEST_F(DispCon, TsPageShowsTheParameterFileOfTheModel) {
  TsModel = 0;
  TsCommPort = 1;
  Write_Para(0, 5, 1);
  Open(6, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ＴＳ条件"));
    EXPECT_EQ(Get<QComboBox>(f, "cboPort")->currentIndex(), 4);
    EXPECT_TRUE(Get<QCheckBox>(f, "Check7")->isChecked());
    EXPECT_EQ(Get<QCheckBox>(f, "Check7")->text(), QStringLiteral("ﾁｪｯｸｻﾑ"));
    EXPECT_FALSE(Shown(f, "Frame2"));
    EXPECT_TRUE(Shown(f, "Frame9"));
  });
  // Closed by its close box: the model's settings of the opening come back.
  EXPECT_EQ(TsCommPort, 1);
}

// Every model of the list, chosen on the page of another, shows at once
// the option boxes and the button the page shows when it opens on that
// model: no box of the model before stays, none of its own is missing.
TEST_F(DispCon, AChosenModelShowsItsOwnBoxesAtOnce) {
  const auto boxes = [](Form_Dialog& f) {
    QStringList out;
    for (const char* name : {"Check7", "Check2", "Check6", "Check8"})
      out << (Shown(f, name) ? Get<QCheckBox>(f, name)->text() : QStringLiteral("-"));
    out << (Shown(f, "cmdLica") ? Get<QPushButton>(f, "cmdLica")->text() : QStringLiteral("-"));
    out << QString::number(Get<QWidget>(f, "Check4")->y());
    return out;
  };
  const int models = int(Ts_Model_Table().size());
  for (int m = 0; m < models; ++m) {
    SCOPED_TRACE(m);
    QStringList opened, chosen;
    TsModel = Byte(m);
    Open(6, [&](Form_Dialog& f) { opened = boxes(f); });
    for (const int before : {0, 25, 16, 27}) {
      if (before == m) continue;
      TsModel = Byte(before);
      Open(6, [&](Form_Dialog& f) {
        Choose_Model(f, m);
        chosen = boxes(f);
      });
      EXPECT_EQ(chosen, opened) << "after model " << before;
    }
  }
  // Model 25's own boxes: the target setting, SRX-X and its details.
  TsModel = 0;
  Open(6, [&](Form_Dialog& f) {
    Choose_Model(f, 25);
    EXPECT_EQ(boxes(f).mid(0, 5), (QStringList{QStringLiteral("ﾁｪｯｸｻﾑ"), QStringLiteral("ﾀｰｹﾞｯﾄを設定"),
                                             QStringLiteral("SRX-X 以降"), QStringLiteral("-"), QStringLiteral("詳細")}));
  });
}

TEST_F(DispCon, TopconModelsRaiseTheNoContinuousBox) {
  Open(6, [](Form_Dialog& f) {
    const int normal = Get<QWidget>(f, "Check4")->y();
    for (int m : {16, 17}) {
      Choose_Model(f, m);
      EXPECT_TRUE(Shown(f, "Check8")) << m;
      EXPECT_LT(Get<QWidget>(f, "Check4")->y(), normal) << m;
    }
    Choose_Model(f, 2);
    EXPECT_FALSE(Shown(f, "Check8"));
    EXPECT_EQ(Get<QWidget>(f, "Check4")->y(), normal);
  });
}

TEST_F(DispCon, StoreRulesPerModel) {
  // stake_out -1: the model does not store TsUseStakeoutOrOutput.
  struct Row { int model; bool check2; int stake_out; Byte crlf; };
  const Row rows[] = {{18, true, 0, 0}, {0, true, 1, 0}, {1, false, -1, 1}, {16, false, -1, 1}, {2, false, -1, 0}};
  for (const Row& r : rows) {
    TsModel = 0;
    TopconCrLf = 0;
    TsUseStakeoutOrOutput = 0;
    Open(6, [&](Form_Dialog& f) {
      Choose_Model(f, r.model);
      Tick(f, "Check2", r.check2);
      Click(f, "cmdOK");
    });
    EXPECT_EQ(TsModel, r.model);
    if (r.stake_out >= 0) {
      EXPECT_EQ(TsUseStakeoutOrOutput, r.stake_out) << r.model;
    }
    EXPECT_EQ(TopconCrLf, r.crlf) << r.model;
  }
}

TEST_F(DispCon, CancelKeepsModelAndParameterFile) {
  TsModel = 0;
  TsCommPort = 1;
  Write_Para(3, 7, 0);
  const QByteArray before = [] { QFile f(Ts_Para_Path(3)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  Open(6, [](Form_Dialog& f) {
    Choose_Model(f, 3);
    EXPECT_EQ(Get<QComboBox>(f, "cboPort")->currentIndex(), 6);
    Choose(f, "cboPort", 9);
  });
  EXPECT_EQ(TsModel, 0);
  EXPECT_EQ(TsCommPort, 1);
  QFile after(Ts_Para_Path(3));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_FALSE(QFile::exists(Ts_Para_Path(0)));
  EXPECT_EQ(ConditionsPage, 0);
}

TEST_F(DispCon, OkRefillsTheModeListAndSwitchingPinOffClosesTheLink) {
  PinEnabled = 1;
  WorkMode = 1;
  Open(6, [](Form_Dialog& f) {
    Tick(f, "Check3", false);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(screen.modes.items, Ts_Mode_Entries(0, false));
  EXPECT_FALSE(screen.modes.items.isEmpty());
  EXPECT_EQ(PinEnabled, 0);
  EXPECT_EQ(InstrumentOnline, 0);

  screen.modes.items.clear();
  WorkMode = 59;
  Open(6, [](Form_Dialog& f) { Click(f, "cmdOK"); });
  EXPECT_TRUE(screen.modes.items.isEmpty());

  // Switching P-in on closes nothing.
  InstrumentOnline = 1;
  Open(6, [](Form_Dialog& f) {
    Tick(f, "Check3", true);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(PinEnabled, 1);
  EXPECT_EQ(InstrumentOnline, 1);
}

// OK writes the settings file at once, so that what was chosen outlives a
// crash: a restart reads the model and the GPS log setting back from it.
TEST_F(DispCon, OkWritesTheSettingsFileAtOnce) {
  struct Case {
    const char* page_name;
    int page;
    std::function<void(Form_Dialog&)> edit;
    std::function<void()> reset;
    std::function<bool()> stored;
  } cases[] = {
      {"TS", 6, [](Form_Dialog& f) { Choose_Model(f, 25); }, [] { TsModel = 0; }, [] { return TsModel == 25; }},
      {"GPS", 7, [](Form_Dialog& f) { Tick(f, "Check1", true); }, [] { GpsSaveLog = 0; },
       [] { return GpsSaveLog == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_name);
    c.reset();
    ASSERT_TRUE(Save_Settings_Ini());
    Open(c.page, [&c](Form_Dialog& f) {
      c.edit(f);
      Click(f, "cmdOK");
    });
    ASSERT_TRUE(c.stored());
    c.reset();
    Load_Settings_Ini();
    EXPECT_TRUE(c.stored());
  }
}

TEST_F(DispCon, GpsPageStoresAndRejectsBadOffsets) {
  GpsReplayInterval = 0;
  GpsAverageTimes = 5;
  Open(7, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ＧＰＳ条件"));
    EXPECT_FALSE(Shown(f, "cmdGts800"));
    Type(f, "txtdx", QStringLiteral("-"));
    Type(f, "txtdy", QStringLiteral("1.2.3"));
    Click(f, "cmdOK");
    EXPECT_TRUE(f.isVisible());   // still open after the message
    Type(f, "txtdx", QStringLiteral("-0.125"));
    Type(f, "txtdy", QString());
    Type(f, "txtdh", QStringLiteral("1.5"));
    Type(f, "Text1", QStringLiteral("0"));
    Get<QRadioButton>(f, "Option3")->setChecked(true);
    Get<QRadioButton>(f, "Option5(2)")->setChecked(true);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(msgs.boxes.size(), 1u);
  EXPECT_FLOAT_EQ(GpsOffsetX, -0.125f);
  EXPECT_FLOAT_EQ(GpsOffsetY, 0.0f);
  EXPECT_FLOAT_EQ(GpsOffsetH, 1.5f);
  EXPECT_EQ(GpsAverageTimes, 1);
  EXPECT_EQ(GpsQualityLimit, 2);
  EXPECT_EQ(GpsReplayInterval, 2);
  EXPECT_EQ(GpsParity + GpsDataBits + GpsStopBits, QStringLiteral("N81"));
}

TEST_F(DispCon, LevelPageStoresFsOnlyAndLeavesTheReplayInterval) {
  GpsReplayInterval = 1;
  LevelSaveBsFs = 0;
  Open(9, [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("レベル条件"));
    EXPECT_TRUE(Get<QRadioButton>(f, "Option4(0)")->isChecked());
    Get<QRadioButton>(f, "Option4(1)")->setChecked(true);
    Choose(f, "CobLevel", 3);
    Choose(f, "cobTimeLvel", 2);
    Click(f, "cmdOK");
  });
  EXPECT_EQ(LevelSaveBsFs, 1);
  EXPECT_EQ(LevelModel, 3);
  EXPECT_EQ(LevelTimeoutIndex, 2);
  EXPECT_EQ(GpsReplayInterval, 1);
}

// The level list shows the level set, each model by its own name; a code
// the list lacks (a settings file of another version) shows none, and ＯＫ
// then leaves no level chosen.
TEST_F(DispCon, LevelPageShowsTheLevelSet) {
  const Byte kept = LevelModel;
  std::vector<int> codes{0};
  for (const int model : Asked_Level_Models()) codes.push_back(model);
  const int unknown = codes.back() + 1;
  codes.push_back(unknown);
  for (const int code : codes) {
    SCOPED_TRACE("level code " + std::to_string(code));
    LevelModel = Byte(code);
    Open(9, [&](Form_Dialog& f) {
      const QComboBox* list = Get<QComboBox>(f, "CobLevel");
      if (code == unknown) EXPECT_EQ(list->currentIndex(), -1);
      else EXPECT_EQ(list->currentText(), QString::fromUtf8(Find_Level_Model(code).list_text));
      Click(f, "cmdOK");
    });
    EXPECT_EQ(LevelModel, code == unknown ? 0 : code);
  }
  LevelModel = kept;
}

TEST_F(DispCon, PinDialogKeepsTheNumberAsTyped) {
  on_form["frmPhs"] = [](Form_Dialog& f) {
    Get<QRadioButton>(f, "Option1(1)")->setChecked(true);
    Type(f, "Text1", QStringLiteral("0042"));
    Tick(f, "Check2", true);
    Click(f, "cmdOK");
  };
  Open(6, [](Form_Dialog& f) {
    Click(f, "cmdGts800");
    Click(f, "cmdOK");
  });
  EXPECT_EQ(PinDialText, QStringLiteral("0042"));
  EXPECT_EQ(PinDialNumber, 42);
  EXPECT_EQ(PinCardType, 1);
  EXPECT_EQ(PhsSendStakeInfo, 1);
  EXPECT_EQ(Pin_Dial_Command(), QByteArray("ATD0042#32"));

  // The close box of the P-in dialog stores nothing.
  on_form["frmPhs"] = [](Form_Dialog& f) { Type(f, "Text1", QStringLiteral("9")); };
  Show_frmPhs();
  EXPECT_EQ(PinDialText, QStringLiteral("0042"));
}

TEST_F(DispCon, AdapterSetupOnAPortThatDoesNotOpenReportsFailure) {
  SerialPort::Set_Device_Path(9, QStringLiteral("/nonexistent/tty"));
  TsCommPort = 9;
  on_form["frmPhs"] = [](Form_Dialog& f) { Click(f, "Command1"); };
  Show_frmPhs();
  ASSERT_EQ(msgs.Texts().size(), 2);
  EXPECT_TRUE(msgs.Texts()[0].startsWith(QStringLiteral("Open Comm: ")));
  EXPECT_EQ(msgs.Texts()[1], QStringLiteral("失敗しました。"));
  SerialPort::Set_Device_Path(9, QString());
}

}  // namespace
