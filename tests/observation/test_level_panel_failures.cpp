// The observation screen's level panel asking a digital level for a reading,
// on every level model that is asked for readings, against a level that
// fails it. In every case the request ends within its deadline on the test
// clock, the surveyor is told in words, no reading is shown (not even a
// late one) and the measure keys act again.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "observation/Observation_State.h"
#include "sections/Sections_Install_gui.h"
#include "support/Level_Faults.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

using test::Level_Failure;

class Level_Panel_Failures : public Screen_Test {
 protected:
  Manual_Clock clock{20};
  frmMain* screen = nullptr;

  void SetUp() override {
    Screen_Test::SetUp();
    Install_Sections_Services();
    clock.on_idle = [this] {
      if (screen && screen->Comm().PortOpen()) screen->Comm().Wait_For_Input(2);
    };
    Set_Clock_Service(&clock);
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    screen = nullptr;
    LevelModel = 0;
    LvNextReading = 0;
    TsRequestState = 0;
    TsWaitState = 0;
    TsReplyLate = 0;
    InstrumentOnline = 0;
    CommRxBuffer.clear();
    Screen_Test::TearDown();
  }
  void Let_Events_Run() {
    for (int i = 0; i < 3; ++i) {
      if (screen->Comm().PortOpen()) screen->Comm().Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
  }
};

TEST_F(Level_Panel_Failures, EveryLevelModelEndsItsReadingInWords) {
  const std::vector<int> models = test::Asked_Level_Models();
  ASSERT_FALSE(models.empty());
  LevelModel = Byte(models.front());
  screen = &Open(3);
  QPushButton* bs = screen->Ctl<QPushButton>("CmdLvBs");
  QPushButton* fs = screen->Ctl<QPushButton>("CmdLvFs");
  QLineEdit* shown = screen->Ctl<QLineEdit>("txtLvBs");
  screen->Ctl<QLineEdit>("txtLvBM")->setText(QStringLiteral("10"));
  int cells = 0;
  for (const int model : models) {
    const test::Level_Script* script = test::Level_Script_Of(model);
    ASSERT_NE(script, nullptr) << "no simulated level for model " << model;
    const QByteArray request(Find_Level_Model(model).request);
    for (const Level_Failure f : test::Level_Failures) {
      SCOPED_TRACE(std::string("level model ") + std::to_string(model) + ", " + test::Name(f));
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(8, level.Slave_Path());
      LevelModel = Byte(model);
      LvNextReading = 0;
      test::Answer_Level_Start(level, model);
      const QByteArray answer = test::Level_Answer_Of(f, *script);
      if (!answer.isEmpty()) level.On(request, {answer}, 1);
      messages_.boxes.clear();
      shown->clear();

      bs->setEnabled(true);
      bs->click();
      ASSERT_TRUE(level.Wait_For_Received(request, 10000)) << messages_.Texts().join(u'|').toStdString();
      if (!answer.isEmpty()) {
        ASSERT_TRUE(level.Wait_Idle());
        for (int i = 0; i < 20 && screen->Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
      }
      if (f == Level_Failure::Gone) level.Unplug();
      const std::int64_t deadline = 4000 + 1000;  // LevelTimeoutIndex 0: 4 s, then the tick that sees it
      EXPECT_LE(test::Tick_Until_Ended(*screen, clock, deadline), deadline);
      EXPECT_FALSE(screen->Timer1().Enabled()) << "the request is still awaited";
      if (f != Level_Failure::Gone) {
        // A reading that comes after the end is not shown.
        level.Send({script->reading});
        ASSERT_TRUE(level.Wait_Idle());
        Let_Events_Run();
      }
      const QStringList said = messages_.Texts();
      if (f == Level_Failure::Gone) {
        EXPECT_EQ(said, QStringList{TsPortLostText});
      } else if (f == Level_Failure::Error) {
        EXPECT_EQ(said, QStringList{QString::fromUtf8(script->error_words)});
      } else {
        EXPECT_EQ(said, QStringList{test::LevelTimeoutText});
      }
      EXPECT_TRUE(shown->text().isEmpty()) << "a reading is shown: " << shown->text().toStdString();
      EXPECT_TRUE(bs->isEnabled()) << "the BS key stays disabled";
      EXPECT_TRUE(fs->isEnabled()) << "the FS key stays disabled";
      EXPECT_EQ(TsWaitState, 0);
      if (screen->Comm().PortOpen()) screen->Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
      CommRxBuffer.clear();
      ++cells;
    }
  }
  EXPECT_EQ(cells, int(models.size() * std::size(test::Level_Failures)));
}

}  // namespace
}  // namespace brolvex::obs_test
