// The level panel of mode 3 against a digital level on a pseudo-terminal:
// the measure button asks for one reading, the reply fills the backsight,
// the panel computes the height at the staff; the foresight follows.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Forms_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Level_Models.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "sections/Sections_Install_gui.h"
#include "support/Level_Faults.h"
#include "support/Pty_Peer.h"
#include "test_support.h"
#include "support/Hang_Fuse.h"

namespace brolvex::obs_test {
namespace {

class Level_Panel : public Screen_Test {
 protected:
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    BigButtons = 0;
    LevelModel = 0;
    LvNextReading = 0;
    TsRequestState = 0;
    TsWaitState = 0;
    InstrumentOnline = 0;
    CommRxBuffer.clear();
    Screen_Test::TearDown();
  }
};

TEST_F(Level_Panel, MeasureButtonsFillBacksightThenForesight) {
  Install_Sections_Services();
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  SerialPort::Set_Device_Path(8, level.Slave_Path());
  LevelComPort = 8;
  LevelBaud = QStringLiteral("9600");
  LevelParity = QStringLiteral("N");
  LevelDataBits = QStringLiteral("8");
  LevelStopBits = QStringLiteral("1");
  LevelFlow = 0;
  LevelModel = 3;  // SDL30
  level.On("LM\r\n", {"LM 1.250,20.0\r\n"}, 1);
  level.On("LM\r\n", {"LM 0.750,12.0\r\n"}, 1);
  frmMain& s = Open(3);
  s.Ctl<QLineEdit>("txtLvBM")->setText(QStringLiteral("10"));
  s.Ctl<QLineEdit>("TxtLVH1")->setText(QStringLiteral("10.200"));
  const auto pump_until = [&](auto cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < Hang_Fuse_Ms) {
      s.Comm().Wait_For_Input(5);
      QCoreApplication::processEvents();
    }
    return cond();
  };
  QPushButton* bs = s.Ctl<QPushButton>("CmdLvBs");
  bs->setEnabled(true);
  bs->click();
  EXPECT_FALSE(bs->isEnabled());
  ASSERT_TRUE(pump_until([&] { return !s.Ctl<QLineEdit>("txtLvBs")->text().isEmpty(); }))
      << level.Received().toStdString();
  EXPECT_EQ(s.Ctl<QLineEdit>("txtLvBs")->text(), QStringLiteral("1.250"));
  EXPECT_TRUE(bs->isEnabled());
  EXPECT_EQ(LvNextReading, 2);
  // The foresight: 10 + 1.25 - 0.75 at the staff.
  QPushButton* fs = s.Ctl<QPushButton>("CmdLvFs");
  fs->setEnabled(true);
  fs->click();
  ASSERT_TRUE(pump_until([&] { return s.Ctl<QLineEdit>("TxtLVFs")->text() == QStringLiteral("0.750"); }));
  EXPECT_EQ(s.Ctl<QLineEdit>("TxtLVH2")->text(), QStringLiteral("10.500"));
  EXPECT_EQ(s.Ctl<QLineEdit>("TxtLvDh")->text(), QStringLiteral("0.300"));
  EXPECT_EQ(s.Ctl<QLabel>("LblLv")->text(), QStringLiteral("下へ"));
}

// The level keys act only with a level chosen, wherever they are: the level
// panel of mode 3 (F6) and the levelling form, its floating measure button
// included. "なし" and a code the level list lacks (a settings file of another
// version) leave them off, and the floating button says why.
TEST_F(Level_Panel, TheLevelKeysActOnlyWithALevelChosen) {
  Install_Sections_Services();
  struct Code {
    int code;
    bool chosen;
  };
  std::vector<Code> codes{{0, false}};
  int past_the_list = 0;
  for (const int model : test::Asked_Level_Models()) {
    codes.push_back({model, true});
    past_the_list = std::max(past_the_list, model + 1);
  }
  codes.push_back({past_the_list, false});
  frmMain& s = Open(ModeInverseRadial);
  const Integer kept_mode = WorkMode;
  BigButtons = 1;
  for (const Code& c : codes) {
    SCOPED_TRACE("level code " + std::to_string(c.code));
    LevelModel = Byte(c.code);
    // F6 shows mode 3's level panel, the next F6 hides it again.
    s.Ctl<QPushButton>("cmdSetuzoku")->click();
    ASSERT_TRUE(Shown(s, "Frame3"));
    for (const char* key : {"CmdLvBs", "CmdLvFs"}) EXPECT_EQ(s.Ctl<QPushButton>(key)->isEnabled(), c.chosen) << key;
    s.Ctl<QPushButton>("cmdSetuzoku")->click();
    ASSERT_FALSE(Shown(s, "Frame3"));

    WorkMode = ModeSuijyun;
    bool shown = false;
    Set_Modal_Driver([&](Form_Dialog& form) {
      shown = true;
      for (const char* key : {"CmdDLVBs", "CmdDLVFs", "cmdF5", "cmdF6"})
        EXPECT_EQ(Control<QPushButton>(&form, QLatin1String(key))->isEnabled(), c.chosen) << key;
      if (!c.chosen) {
        messages_.boxes.clear();
        QWidget* b = Control<QWidget>(&form, QStringLiteral("LSokutei"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("レベルの機種が設定されていません。")});
      }
      GridDataChanged = 0;
    });
    Services().Show_frmOudanMain();
    WorkMode = kept_mode;
    EXPECT_TRUE(shown);
  }
}

}  // namespace
}  // namespace brolvex::obs_test
