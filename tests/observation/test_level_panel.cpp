// The level panel of mode 3 against a digital level on a pseudo-terminal:
// the measure button asks for one reading, the reply fills the backsight,
// the panel computes the height at the staff; the foresight follows.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "sections/Sections_Install_gui.h"
#include "support/Pty_Peer.h"
#include "test_support.h"
#include "support/Hang_Fuse.h"

namespace brolvex::obs_test {
namespace {

class Level_Panel : public Screen_Test {
 protected:
  void TearDown() override {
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

}  // namespace
}  // namespace brolvex::obs_test
