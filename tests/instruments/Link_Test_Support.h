// Shared pieces of the instrument-link tests: a host screen made of plain
// controls, a scripted instrument on a pseudo-terminal as port 1, a test
// clock, scripted messages and recorded sounds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "core/Settings.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "core/Ts_Mode_Lists.h"
#include "support/Recording_Screen.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Receive.h"
#include "platform/Clock.h"
#include "support/Peer_Catch_Up.h"
#include "support/Pty_Peer.h"
#include "platform/SerialPort.h"
#include "support/Test_Doubles.h"
#include "support/Hang_Fuse.h"

namespace brolvex::test {

// The recording screen as the link's host, with short names for the
// controls the link tests look at.
struct Test_Host final : Recording_Screen {
  Plain_Control& lbl_max = C(u"LblMax");
  Plain_Control& f5 = C(u"cmdTouroku");
  Plain_Control& f7 = C(u"CmdTourokuTs");
  Plain_Control& suihei = C(u"txtSuihei");
  Plain_Control& verti = C(u"txtVerti");
  Plain_Control& kyori = C(u"txtKyori");
  Plain_Control& fh = C(u"txtFH");
  Plain_Control& ih = C(u"txtIH");
  Plain_Control& kikai = C(u"txtKikai");
  Plain_Control& bs = C(u"txtBs");
  Plain_Control& ten = C(u"txtTen");
  Plain_Control& dh = C(u"txtdh");
  Plain_Control& grl = C(u"TxtGRL");
  Plain_Control& gbf = C(u"TxtGBF");
  Plain_Control& gud = C(u"TxtGUD");
  Plain_Control& senkei = C(u"ChkSenkei");
  Plain_Control& lv_bs = C(u"CmdLvBs");
  Plain_Control& lv_fs = C(u"CmdLvFs");
  Plain_Control& dlv_bs = C(u"CmdDLVBs");
  Plain_Control& dlv_fs = C(u"CmdDLVFs");
  Plain_Control& modes = C(u"CobTSSet");
  // The host routines called, with their arguments.
  QStringList& calls = routine_calls;

  Test_Host() {
    QObject::connect(&comm, &SerialPort::OnComm, [this] { On_Ts_Comm(*this); });
    lbl_max.visible = false;
  }
};

// A P-in modem on the peer that answers every command of the dial.
inline void Script_Pin_Modem(Pty_Peer& peer, const QByteArray& dial_answer = "\r\nCONNECT 9600\r\n") {
  for (const char* c : {"ATQ0\r\n", "ATE0\r\n", "AT#SY1=TRS\r\n", "ATS15=5\r\n", "ATS12=5\r\n"})
    peer.On(c, {"\r\nOK\r\n"});
  peer.On("#32\r\n", {dial_answer});
}

// Every variable of the link back to its state at program start, and the
// link settings to the defaults of a fresh settings file.
inline void Reset_Link_State() {
  Link = {};
  Init_Ts_Frame_Strings();

  // Settings-file lines (core/Settings.h) as a fresh settings file gives them.
  TsModel = 0; TsCommPort = 1; TsBaudRate = QStringLiteral("9600"); TsParity = QStringLiteral("N");
  TsDataBits = QStringLiteral("8"); TsStopBits = QStringLiteral("1"); TsHandshaking = 0; TsTimeoutIndex = 0;
  TsWaitMs = 300; TsChecksumOn = 0; TsNoContinuousMeasure = 0; PinEnabled = 0; PinPartnerIsCard = 0; PinCommPort = 0;
  TsUseStakeoutOrOutput = 0; BsZeroSet = 0; NoMotorSetting = 0; SrxBsNoAutoAim = 0; TsAutoTrackModel = 0;
  SearchRangeHDeg = 10; SearchRangeVDeg = 10; TrackModeRadial = 0; TrackModeStakeout = 0; TurnWaitSeconds = 20;
  LanEnabled = 0; LanMeasureSide = 0; LanMirrorSide = 0; BtSendStakeInfo = 0; GpsReceiverKind = 0;
  DistReadingCount = 1; DistCheck5mm = 0; RadialDisplay = 0; LevelModel = 0; LevelTimeoutIndex = 0; CoordZone = 6;
  TsName.clear(); InstrumentNumber.clear(); ObsObserver.clear(); ObsWeather = 0; ObsWind = 0;
  ObsTemperature = QStringLiteral("15"); ObsPressure = QStringLiteral("1024"); ObsPpm = QStringLiteral("0");

  // The screen the link tests measure in (core/State.h): stake-out, no
  // instrument height kept.
  WorkMode = ModeStake; KeptIH = 0;
}

// The link set up against a scripted instrument on port 1, with a test
// clock (100 ms per idle pass), scripted boxes and recorded sounds.
struct Link_Fixture : ::testing::Test {
  QTemporaryDir settings_dir;
  Manual_Clock clock{100};
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  Pty_Peer peer;
  // The idle pass of Idle_Catches_Up, with a marker of its own (Sent uses
  // Peer_Catch_Up's usual one).
  Peer_Catch_Up catch_up{peer, Idle_Marker};
  Test_Host host;

  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir.path());
    ASSERT_TRUE(peer.Is_Open()) << peer.Error().toStdString();
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    Set_Clock_Service(&clock);
    Reset_Link_State();
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    Reset_Link_State();
  }
  // Opens the instrument port as the link does and marks the link online.
  void Open_Link() {
    ASSERT_EQ(Open_Ts_Serial_Port(host.comm), -1) << msgs.Texts().join(QLatin1Char('|')).toStdString();
    InstrumentOnline = 1;
  }
  // Lets events run (the receive event among them) until the condition
  // holds; bounded in real time, as the peer answers from its own thread.
  template <typename F>
  bool Pump_Until(F cond, int max_ms = Hang_Fuse_Ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < max_ms) {
      host.comm.Wait_For_Input(5);
      QCoreApplication::processEvents();
    }
    return cond();
  }
  // Everything the program sent since the last call: a marker is written
  // after the program's bytes and waited for, so nothing still in flight is missed.
  QByteArray Sent() {
    static const QByteArray marker("\xfe\xfd\xfe", 3);
    host.comm.Output(marker);
    EXPECT_TRUE(peer.Wait_For_Received(marker));
    QByteArray all = catch_up.Without_Markers(peer.Received());
    peer.Clear_Received();
    return all.left(all.indexOf(marker));
  }
  // Makes each idle pass of the test clock wait until the device has read
  // all the program sent (a marker written after it has come) and written
  // its answers, so that a wait on the test clock cannot run out before an
  // answer a loaded machine delivers late. Sent leaves the markers out.
  void Idle_Catches_Up() {
    clock.on_idle = [this] { catch_up(host.comm); };
  }
  static inline const QByteArray Idle_Marker{"\xfc\xfb\xfc", 3};
  // Waits until the device has read all the program sent and written its
  // answers, and the receive handler has taken them (a look at the port
  // finds nothing waiting). Clears what the device received.
  bool Pump_Until_Taken() {
    Sent();
    return peer.Wait_Idle() && Pump_Until([this] { return !host.comm.Wait_For_Input(0); });
  }
  // Lets the device finish: it has read all the program sent and every
  // answer has reached the port (a marker sent after them has come), and
  // then drops the waiting input, so that nothing of one step leaks into
  // the next. Receive events stay silent meanwhile.
  void Settle() {
    static const QByteArray marker("\xfd\xfe\xfd", 3);
    Sent();
    EXPECT_TRUE(peer.Wait_Idle());
    peer.Send({marker});
    SerialPort::Direct_Read hold(host.comm);
    QByteArray in;
    QElapsedTimer t;
    t.start();
    while (!in.contains(marker) && t.elapsed() < Hang_Fuse_Ms) {
      host.comm.Wait_For_Input(5);
      in += host.comm.Input();
    }
    EXPECT_TRUE(in.contains(marker));
    host.comm.Set_InBufferCount(0);
  }
  QStringList Sounds_Played() const {
    QStringList s;
    for (const auto& p : sounds.played) s << p.path.section(QLatin1Char('/'), -1);
    return s;
  }
};

inline QByteArray Ack_Frame() { return QByteArray("\x06" "006\x03\r\n"); }

// The entries of the model's measurement-mode list that start tracking.
inline std::vector<int> Tracking_Entries(int code) {
  std::vector<int> found;
  const QStringList entries = Ts_Mode_Entries(code, false);
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].startsWith(u"追尾") && entries[i] != u"追尾停止") found.push_back(i);
  return found;
}

}  // namespace brolvex::test
