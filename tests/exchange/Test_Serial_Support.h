// The exchange site with an observation screen whose port is a scripted
// peer on a pseudo-terminal (total-station port 1), a test clock and the
// screen's point selection given by the test.
#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "core/Services.h"
#include "core/Settings.h"
#include "exchange/Exchange_Test_Support.h"
#include "instruments/Link_Test_Support.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {

struct Serial_Transfer_Test : Exchange_Test {
  QTemporaryDir settings_dir;
  Manual_Clock clock{100};
  Recording_Sounds sounds;
  Pty_Peer peer;
  Recording_Screen screen;
  Plain_Control& modes = screen.C(u"CobTSSet");
  std::vector<Long> selection;
  std::int64_t start_tick = 0;

  void SetUp() override {
    Exchange_Test::SetUp();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir.path());
    ASSERT_TRUE(peer.Is_Open()) << peer.Error().toStdString();
    Reset_Link_State();
    TsCommPort = 1;
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    Set_Clock_Service(&clock);
    start_tick = clock.Tick_Ms();
    TransferWaitMs = 0;
    TransferAckNak = 0;
    modes.index = 0;
    Services().Get_Selected_Points.Install([this] { return selection; });
  }
  void TearDown() override {
    clock.on_idle = nullptr;
    Services().Get_Selected_Points.Uninstall();
    if (screen.comm.PortOpen()) screen.comm.Set_PortOpen(false);
    Set_Clock_Service(nullptr);
    SerialPort::Set_Device_Path(1, QString());
    Reset_Link_State();
    Exchange_Test::TearDown();
  }
  QStringList Shown() const { return messages_.Texts(); }
  // The peer sends the bytes once the program waits on its open port (an
  // opening empties the port, so bytes sent before would be lost).
  void Send_Once_Listening(const QByteArray& bytes) {
    clock.on_idle = [this, bytes, sent = false]() mutable {
      if (sent) return;
      sent = true;
      peer.Send({bytes});
    };
  }
};

}  // namespace brolvex::test
