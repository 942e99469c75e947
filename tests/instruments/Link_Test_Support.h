// Shared pieces of the instrument-link tests: a host screen made of plain
// controls, a scripted instrument on a pseudo-terminal as port 1, a test
// clock, scripted messages and recorded sounds, and a recorder of the
// command builders the cycle names by code.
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
#include "instruments/InstrumentHost.h"
#include "instruments/Link_Hooks.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Receive.h"
#include "platform/Clock.h"
#include "platform/Pty_Peer.h"
#include "platform/SerialPort.h"
#include "platform/Test_Doubles.h"

namespace brolvex::test {

// A host whose controls only hold their state, and which records what the
// link hands to its own routines.
struct Test_Host final : InstrumentHost {
  SerialPort comm;
  Plain_Timer timer;
  Plain_Control lbl_max, f5, f7, suihei, verti, kyori, fh, ih, kikai, bs, ten, dh, grl, gbf, gud, senkei;
  Plain_Control lv_bs, lv_fs, dlv_bs, dlv_fs;
  Plain_List modes;
  std::vector<std::array<QString, 3>> measurements;
  QStringList calls;    // the host routines called, with their arguments
  // What the measurement handler does with a reading (the observation
  // screen hands it to the repeated-distance logic); records it by default.
  std::function<void(const QString&, const QString&, const QString&)> on_measurement;
  bool lan_connected = false, gps_socket_open = false;

  Test_Host() {
    QObject::connect(&comm, &SerialPort::OnComm, [this] { On_Ts_Comm(*this); });
    lbl_max.visible = false;
  }
  SerialPort& Comm() override { return comm; }
  Host_Timer& Timer1() override { return timer; }
  Host_Control& LblMax() override { return lbl_max; }
  Host_Control& cmdTouroku() override { return f5; }
  Host_Control& CmdTourokuTs() override { return f7; }
  Host_List& CobTSSet() override { return modes; }
  Host_Control& txtSuihei() override { return suihei; }
  Host_Control& txtVerti() override { return verti; }
  Host_Control& txtKyori() override { return kyori; }
  Host_Control& txtFH() override { return fh; }
  Host_Control& txtIH() override { return ih; }
  Host_Control& txtKikai() override { return kikai; }
  Host_Control& txtBs() override { return bs; }
  Host_Control& txtTen() override { return ten; }
  Host_Control& txtdh() override { return dh; }
  Host_Control& TxtGRL() override { return grl; }
  Host_Control& TxtGBF() override { return gbf; }
  Host_Control& TxtGUD() override { return gud; }
  Host_Control& ChkSenkei() override { return senkei; }
  Host_Control& CmdLvBs() override { return lv_bs; }
  Host_Control& CmdLvFs() override { return lv_fs; }
  Host_Control& CmdDLVBs() override { return dlv_bs; }
  Host_Control& CmdDLVFs() override { return dlv_fs; }

  void Get_Rs232cTS2(const QString& h, const QString& v, const QString& d) override {
    measurements.push_back({h, v, d});
    if (on_measurement) on_measurement(h, v, d);
  }
  void cmdTouroku_Click() override { calls.push_back(QStringLiteral("cmdTouroku_Click")); }
  void CmdTourokuTs_Click() override { calls.push_back(QStringLiteral("CmdTourokuTs_Click")); }
  void Guide_Stake(const QString& h, const QString& v, const QString& d, int flag, int flag2) override {
    calls.push_back(QStringLiteral("Guide_Stake %1 %2 %3 %4 %5").arg(h, v, d).arg(flag).arg(flag2));
  }
  void Guide_Batter_Measure(const QString& h, const QString& v, const QString& d) override {
    calls.push_back(QStringLiteral("Guide_Batter_Measure %1 %2 %3").arg(h, v, d));
  }
  void Set_Stake_Target(int no_redraw) override { calls.push_back(QStringLiteral("Set_Stake_Target %1").arg(no_redraw)); }
  void Calc_Radial_Point(int flag) override { calls.push_back(QStringLiteral("Calc_Radial_Point %1").arg(flag)); }
  void Calc_Radial_Point_Gpt800() override { calls.push_back(QStringLiteral("Calc_Radial_Point_Gpt800")); }
  void Send_Lan_Message(Byte code, const QString& text) override {
    calls.push_back(QStringLiteral("Send_Lan_Message %1 %2").arg(code).arg(text));
  }
  bool Winsock1_Connected() const override { return lan_connected; }
  void Close_Lan_Link() override { calls.push_back(QStringLiteral("Close_Lan_Link")); }
  bool Gps_Socket_Open() const override { return gps_socket_open; }
  void Close_Gps_Socket() override { calls.push_back(QStringLiteral("Close_Gps_Socket")); }
};

// Every variable of the link back to its state at program start, and the
// link settings to the defaults of a fresh settings file.
inline void Reset_Link_State() {
  InstrumentOnline = 0; CommLinkKind = 0; PinCarrierLost = 0; DataReceiveMode = 0;
  RawLogOpen = 0; RawLogFileNo = 0; WorkFilePath.clear(); KvtSightNumber = 0; KvtRecord.clear(); KvtRecord2.clear();
  TsWaitState = 0; TsMeasureRequested = 0; TsWaitRetries = 0; TsTimeoutSeconds = 4; TopconTimerInterval = 300;
  TsMaxRetries = 10; TopconLastRequest.clear(); TsSendTime = 0; TsPendingCommand = 0; TsResendCount = 0;
  TsRequestState = 0; Gpt9000AimDone = 0; TsReplyCount = 0;
  TsHorizontalText.clear(); TsVerticalText.clear(); TsSlopeDistText.clear();
  BacksightDone = 0; BacksightReading = 0; TsMeasurePhase = 0; TrackingSelected = 0; CancelFlag = 0; StakeActive = 0;
  LatestHorizontalText.clear(); LatestVerticalText.clear(); LatestSlopeDistText.clear();
  for (double& r : DistReadings) r = 0;
  DistReadingsTaken = 0; ObsSlopeDist = 0; ObsHorizontalText.clear(); ObsVerticalText.clear();
  TsTrackMode = 0; TrackingPaused = -1; NonPrismSearchOn = 0; NonPrismSearchTries = 0; SearchStopRequest = 0;
  CommRxBuffer.clear();
  Init_Ts_Frame_Strings();

  TsModel = 0; TsCommPort = 1; TsBaudRate = QStringLiteral("9600"); TsParity = QStringLiteral("N");
  TsDataBits = QStringLiteral("8"); TsStopBits = QStringLiteral("1"); TsHandshaking = 0; TsTimeoutIndex = 0;
  TsWaitMs = 300; TsChecksumOn = 0; TsNoContinuousMeasure = 0; PinEnabled = 0; PinPartnerIsCard = 0;
  TsUseStakeoutOrOutput = 0; NoMotorSetting = 0; SrxBsNoAutoAim = 0; TsAutoTrackModel = 0;
  SearchRangeHDeg = 10; SearchRangeVDeg = 10; TrackModeRadial = 0; TrackModeStakeout = 0; TurnWaitSeconds = 20;
  LanEnabled = 0; LanMeasureSide = 0; LanMirrorSide = 0; BtSendStakeInfo = 0; GpsReceiverKind = 0;
  DistReadingCount = 1; DistCheck5mm = 0; RadialDisplay = 0; LevelModel = 0; LevelTimeoutIndex = 0;
  WorkMode = 2; KeptIH = 0; CoordZone = 6;
  TsName.clear(); InstrumentNumber.clear(); ObsObserver.clear(); ObsWeather = 0; ObsWind = 0;
  ObsTemperature = QStringLiteral("15"); ObsPressure = QStringLiteral("1024"); ObsPpm = QStringLiteral("0");

  hooks::Open_Raw_Log_File = nullptr; hooks::Finish_Kvt_Log = nullptr; hooks::Dial_Pin_Link = nullptr;
  hooks::Close_Data_Port = nullptr; hooks::Set_Tps1100_Mode = nullptr; hooks::Set_Tps1200_Tracking_Mode = nullptr;
  hooks::Receive_Gpt800_Data = nullptr; hooks::Read_Gsi_Target_Height = nullptr;
  hooks::Send_Nikon_Command = nullptr; hooks::Send_Leica_Gsi_Command = nullptr; hooks::Send_GeoCom_Command = nullptr;
  hooks::Send_Faldy_Command = nullptr; hooks::Send_Faldy_Radio_Command = nullptr; hooks::Send_5600dr_Command = nullptr;
  hooks::Send_Lts300_Command = nullptr; hooks::Send_Teore_Command = nullptr;
}

// Records every call of the family command builders as "<family> <code>[ <value>]".
struct Builder_Recorder {
  QStringList calls;
  Builder_Recorder() { Install(); }
  Builder_Recorder(const Builder_Recorder&) = delete;
  Builder_Recorder& operator=(const Builder_Recorder&) = delete;
  // Puts the recorders into the builder hooks (again after a reset).
  void Install() {
    auto rec = [this](const char* family) {
      return [this, family](InstrumentHost&, Byte code) {
        calls << QStringLiteral("%1 %2").arg(QLatin1String(family)).arg(code);
      };
    };
    auto rec_value = [this](const char* family) {
      return [this, family](InstrumentHost&, Byte code, const QString& value) {
        calls << (value.isEmpty() ? QStringLiteral("%1 %2").arg(QLatin1String(family)).arg(code)
                                  : QStringLiteral("%1 %2 %3").arg(QLatin1String(family)).arg(code).arg(value));
      };
    };
    hooks::Send_Nikon_Command = rec("Nikon");
    hooks::Send_Faldy_Command = rec("FALDY");
    hooks::Send_Faldy_Radio_Command = rec("FALDY radio");
    hooks::Send_Lts300_Command = rec("LTS-300");
    hooks::Send_Teore_Command = rec("Theo-Re");
    hooks::Send_Leica_Gsi_Command = rec_value("GSI");
    hooks::Send_GeoCom_Command = rec_value("GeoCOM");
    hooks::Send_5600dr_Command = rec_value("5600DR");
  }
  QStringList Take() {
    QStringList c = calls;
    calls.clear();
    return c;
  }
};

// The link set up against a scripted instrument on port 1, with a test
// clock (100 ms per idle pass), scripted boxes and recorded sounds.
struct Link_Fixture : ::testing::Test {
  QTemporaryDir settings_dir;
  Manual_Clock clock{100};
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  Pty_Peer peer;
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
  bool Pump_Until(F cond, int max_ms = 3000) {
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
    QByteArray all = peer.Received();
    peer.Clear_Received();
    return all.left(all.indexOf(marker));
  }
  QStringList Sounds_Played() const {
    QStringList s;
    for (const auto& p : sounds.played) s << p.path.section(QLatin1Char('/'), -1);
    return s;
  }
};

inline QByteArray Ack_Frame() { return QByteArray("\x06" "006\x03\r\n"); }

}  // namespace brolvex::test
