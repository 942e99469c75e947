// The observation screen against a scripted instrument on a pseudo-terminal:
// the instrument port 1 is the terminal's far end, the link state is reset,
// the model is Sokkia (0) and the mode the radial traverse.
#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>

#include "../instruments/Link_Test_Support.h"
#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "support/Pty_Peer.h"
#include "support/Hang_Fuse.h"

namespace brolvex::obs_test {

// Lets the screen's port and the events run until the condition holds (a
// loaded machine may take seconds to answer); false when it never did.
template <typename F>
bool Pump_Screen_Until(frmMain& s, F cond, int max_ms) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < max_ms) {
    s.Comm().Wait_For_Input(5);
    QCoreApplication::processEvents();
  }
  return cond();
}

class Pty_Screen_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    ASSERT_TRUE(peer.Is_Open());
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    test::Reset_Link_State();
    TsModel = 0;
    TsCommPort = 1;
    WorkMode = ModeRadial;
    // The measured logs go to the site folder: the test's own program folder,
    // never the working folder another run may share.
    GenbaFolder = AppFolder;
  }
  void TearDown() override {
    test::Reset_Link_State();
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
  template <typename F>
  bool Pump_Until(frmMain& s, F cond, int max_ms = Hang_Fuse_Ms) {
    return Pump_Screen_Until(s, cond, max_ms);
  }
  static void Click(frmMain& s, const char* name) { s.Ctl<QAbstractButton>(name)->click(); }
  Pty_Peer peer;
};

}  // namespace brolvex::obs_test
