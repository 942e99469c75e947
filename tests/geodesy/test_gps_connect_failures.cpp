// Connecting a GPS receiver on the serial port when the receiver fails:
// every serial receiver kind against a receiver that is silent, answers
// garbage, breaks off its answer, answers too late or is unplugged while it
// is asked. The connect ends within its wait on the test clock, says in
// words what failed, keeps no fix from before the connect and takes no
// answer that comes after it gave up.
#include <memory>

#include "geodesy/GpsLink.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

enum class Receiver_Fault { Silent, Garbage, Cut, Late, Gone };

const Receiver_Fault Receiver_Faults[] = {Receiver_Fault::Silent, Receiver_Fault::Garbage, Receiver_Fault::Cut,
                                          Receiver_Fault::Late, Receiver_Fault::Gone};

const char* Name(Receiver_Fault f) {
  switch (f) {
    case Receiver_Fault::Silent: return "silent";
    case Receiver_Fault::Garbage: return "garbage";
    case Receiver_Fault::Cut: return "cut mid-answer";
    case Receiver_Fault::Late: return "answer after the wait";
    case Receiver_Fault::Gone: return "unplugged";
  }
  return "";
}

// What the failing receiver sends once it is asked, or at once for a kind
// that is asked nothing: never a line end, so nothing of it answers.
QByteArray Fault_Bytes(Receiver_Fault f) {
  switch (f) {
    case Receiver_Fault::Garbage: return "\x7f#GARBAGE?GARBAGE?%";
    case Receiver_Fault::Cut: return Gga().toLatin1().left(30);
    default: return {};
  }
}

// The serial receiver kinds, as the link knows them.
std::vector<Byte> Serial_Receiver_Kinds() {
  std::vector<Byte> kinds;
  for (Byte kind = 0; kind < GpsReceiverKindCount; ++kind)
    if (!Gps_Receiver_On_Socket(kind)) kinds.push_back(kind);
  return kinds;
}

class Gps_Connect_Failures : public Gps_Test {
 protected:
  void SetUp() override {
    Gps_Test::SetUp();
    QObject::connect(&comm_, &SerialPort::OnComm, [this] {
      if (comm_.PortOpen()) Receive_Nmea_Data(screen_, panel_, comm_.Input());
    });
    Set_Clock_Service(&clock_);
  }
  void TearDown() override {
    clock_.on_idle = nullptr;
    if (comm_.PortOpen()) comm_.Set_PortOpen(false);
    socket_.Close();
    SerialPort::Set_Device_Path(1, QString());
    peer_.reset();
    Gps_Test::TearDown();
  }
  Manual_Clock clock_{50};
  // A receiver of its own for each case: an unplugged one stays so.
  Pty_Peer& New_Receiver() {
    peer_ = std::make_unique<Pty_Peer>();
    SerialPort::Set_Device_Path(1, peer_->Slave_Path());
    return *peer_;
  }
  std::unique_ptr<Pty_Peer> peer_;
  SerialPort comm_;
  Gps_Socket socket_;
};

TEST_F(Gps_Connect_Failures, EveryKindEndsInWordsWithNothingStale) {
  const std::vector<Byte> kinds = Serial_Receiver_Kinds();
  ASSERT_FALSE(kinds.empty());
  for (const Byte kind : kinds) {
    const QByteArray setup = Gps_Setup_Command(kind);
    for (const Receiver_Fault fault : Receiver_Faults) {
      // A kind asked nothing has no answer to be late with or to lose.
      if (setup.isEmpty() && (fault == Receiver_Fault::Late || fault == Receiver_Fault::Gone)) continue;
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << Name(fault));
      Pty_Peer& peer = New_Receiver();
      ASSERT_TRUE(peer.Is_Open()) << peer.Error().toStdString();
      msgs_.boxes.clear();
      CommRxBuffer.clear();
      GpsReceiverKind = kind;
      // A fix of the link before.
      GpsTimeText = QStringLiteral("01:23:45");
      GpsStationText = QStringLiteral("2");
      const QByteArray bytes = Fault_Bytes(fault);
      if (!setup.isEmpty() && !bytes.isEmpty()) peer.On(setup, {bytes}, 1);
      bool unplugged = false;
      clock_.on_idle = [&, fault] {
        if (fault != Receiver_Fault::Gone || unplugged || peer.Received().isEmpty()) return;
        peer.Unplug();
        unplugged = true;
      };
      const std::int64_t start = clock_.Tick_Ms();
      Connect_Gps(comm_, socket_);
      const std::int64_t took = clock_.Tick_Ms() - start;
      clock_.on_idle = nullptr;

      EXPECT_TRUE(GpsTimeText.isEmpty()) << "the fix from before the connect is not shown as current";
      EXPECT_TRUE(GpsStationText.isEmpty());
      if (setup.isEmpty()) {
        // Nothing is asked: the link is open and waits for the first fix,
        // which the fault's bytes are not.
        EXPECT_EQ(InstrumentOnline, 1);
        // The site has no geoid file, which the first connect may say; of
        // the receiver nothing is told.
        QStringList told = msgs_.Texts();
        told.removeAll(QStringLiteral("ジオイド ファイルがありません。"));
        EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
        if (!bytes.isEmpty()) peer.Send({bytes});
        ASSERT_TRUE(peer.Wait_Idle());
        Pump_Until([] { return false; }, 30);
        EXPECT_EQ(Gps_Fix_Missing(), "GPSの位置をまだ受信していません。");
        comm_.Set_PortOpen(false);
        continue;
      }
      EXPECT_TRUE(peer.Received().startsWith(setup));
      EXPECT_EQ(InstrumentOnline, 0);
      EXPECT_FALSE(comm_.PortOpen()) << "the port is closed, the next connect opens it again";
      EXPECT_LE(took, GpsSetupReplyMs + 50) << "ended within its wait";
      const QString words = fault == Receiver_Fault::Gone ? GpsReceiverLostText
                                                          : QStringLiteral("ソニー GU-BT1 設定に失敗しました。");
      EXPECT_EQ(msgs_.Texts(), QStringList{words});
      if (fault == Receiver_Fault::Gone) {
        EXPECT_LT(took, GpsSetupReplyMs) << "a receiver gone is not waited for";
        continue;
      }
      if (fault == Receiver_Fault::Late) {
        // The answer the receiver gives now is taken by no one.
        peer.Send({"@SKA,WGS84\r\n", Gga().toLatin1() + "\r\n"});
        ASSERT_TRUE(peer.Wait_Idle());
        Pump_Until([] { return false; }, 30);
        EXPECT_EQ(InstrumentOnline, 0);
        EXPECT_TRUE(GpsTimeText.isEmpty());
        EXPECT_EQ(Gps_Fix_Missing(), "GPSが接続されていません。接続(F6)してください。");
      }
    }
  }
}

}  // namespace
}  // namespace brolvex::gps_test
