// The observation screen's peer-link socket Winsock1: a display-only copy
// listens while its screen is in use, on the address of the settings; a
// measuring copy never listens; the listener goes with the screen.
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "measurement/Lan_Link.h"
#include "measurement/frmLan.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Lan_Screen_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Set_Clock_Service(&clock_);
    Install_Lan_Services();
    Set_Lan_Port(0);   // any free port
    LanServerAddress = QStringLiteral("127.0.0.1");
    LanTimeout = 0.5f;
  }
  void TearDown() override {
    Screen_Test::TearDown();
    LanEnabled = LanMeasureSide = LanMirrorSide = 0;
    LanServerAddress.clear();
    Set_Lan_Port(LanDefaultPort);
    Set_Clock_Service(nullptr);
  }
  Manual_Clock clock_{10};
};

TEST_F(Lan_Screen_Test, DisplayOnlyCopyListensWhileTheScreenIsInUse) {
  struct Case {
    Byte enabled, measure;
    int state;
  };
  const Case cases[] = {{1, 0, 2}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    LanEnabled = c.enabled;
    LanMeasureSide = c.measure;
    frmMain& s = Open(25);
    Lan_Link* link = Winsock1_Of(&s);
    ASSERT_TRUE(link);
    s.Combo_Set(1);
    EXPECT_EQ(link->State(), c.state) << int(c.enabled) << int(c.measure);
    MainFormBusy = 0;
    s.Leave_Observation_Screen();
    EXPECT_EQ(link->State(), 0) << "no listener once the screen is left";
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  // Only the measuring copy sends (its mode changes), and no partner listens for it.
  for (const auto& box : messages_.boxes) EXPECT_EQ(box.text, QStringLiteral("手動で再接続してください。"));
}

}  // namespace
}  // namespace brolvex::obs_test
