// The measuring keys refuse what they cannot do in words beside the alarm:
// an empty name, a point that is the station, no instrument, no log to play,
// a resection that has nothing to compute from.
#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

#include "../observation/Refusal_Checks.h"
#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"

namespace brolvex::obs_test {
namespace {

class Measure_Refusals : public Screen_Test {};

TEST_F(Measure_Refusals, EachRefusalSaysWhy) {
  const auto key_after = [](const char* field, Qt::Key key) {
    return [field, key](frmMain& s) {
      if (field) s.Ctl<QLineEdit>(field)->setText(QStringLiteral("  "));
      Press_Screen_Key(s, key);
    };
  };
  // F7 of these modes is offered only once their points or the link are
  // there; its routine is what the key runs.
  const auto f7_routine = [](frmMain& s) { CmdTourokuTs_Main(s); };
  const Refusal_Row rows[] = {
      {"coordinate input without a name", ModeCoordInput, key_after("txtKikai", Qt::Key_F5),
       QStringLiteral("点名を入力してください。")},
      {"rename without a new name", ModeRenameDelete, key_after("txtKikai", Qt::Key_F5),
       QStringLiteral("新しい点名を入力してください。")},
      {"latitude and longitude without a name", ModeBlToXy, key_after("txtBLxy", Qt::Key_F5),
       QStringLiteral("点名を入力してください。")},
      {"replay without a log", ModeGpsReplay,
       [&](frmMain& s) {
         WorkFilePath.clear();
         key_after(nullptr, Qt::Key_F6)(s);
       },
       QStringLiteral("再生するＧＰＳログのファイルがありません。")},
      {"line editing offline", ModeLineEdit, f7_routine, QStringLiteral("器械が接続されていません。")},
      {"resection without points", ModeResectionCircles, f7_routine,
       QStringLiteral("計算できません。点と数値、点名を確認してください。")},
  };
  frmMain& s = Open(ModeCoordInput);
  for (const Refusal_Row& r : rows) {
    SCOPED_TRACE(r.what);
    s.Combo_Set(ModeCoordInput);
    s.Combo_Set(r.mode);
    InstrumentOnline = 0;
    messages_.boxes.clear();
    sounds_.played.clear();
    r.act(s);
    Expect_Refusal_Told(messages_, sounds_, r.words);
  }
}

// Stake-out: a target that is the station itself gives no direction.
TEST_F(Measure_Refusals, StakeTargetAtTheStationIsTold) {
  frmMain& s = Open_Stake_Setup();
  messages_.boxes.clear();
  sounds_.played.clear();
  Type_Enter(s, "txtSuihei", QStringLiteral("S1"));  // the target field
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("測設点が器械点と同じです。別の点を指定してください。")))
      << messages_.Texts().join(QLatin1Char('|')).toStdString();
  ASSERT_FALSE(sounds_.played.empty());
  EXPECT_TRUE(sounds_.played.back().path.endsWith(QStringLiteral("Beep/Alarm.wav")));
}

// A set-up name edited without Enter to a name no point bears: the radial
// computation and the stake-out set-up look it up again and say it is none.
TEST_F(Measure_Refusals, SetupNameOfNoPointIsTold) {
  struct Case {
    const char* what;
    std::function<frmMain&()> open;
    const char* field;   // Enter here computes again
    QString typed;
  } cases[] = {
      {"radial traverse", [this]() -> frmMain& { return Open_Radial_Setup(); }, "txtVerti",
       QStringLiteral("90")},
      {"stake-out", [this]() -> frmMain& { return Open_Stake_Setup(); }, "txtSuihei",
       QStringLiteral("T1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close_Observation_Screen();
    PointCount = 0;
    Rebuild_Point_Name_Index();
    frmMain& s = c.open();
    s.Ctl<QLineEdit>("txtKikai")->setText(QStringLiteral("ZZ"));
    messages_.boxes.clear();
    sounds_.played.clear();
    Type_Enter(s, c.field, c.typed);
    Expect_Refusal_Told(messages_, sounds_, QStringLiteral("点 ZZ は登録されていません。"));
  }
}

}  // namespace
}  // namespace brolvex::obs_test
