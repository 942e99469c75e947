// The motorised families' own reads, which send a request and read its
// reply in a loop of their own rather than through the measurement cycle:
// the read of the present angles before a GeoCOM turn (to a point, and the
// stake-out turn), the SRX's elevation read before its turn, the Topcon
// turn with its angle mode first, and the GSI search's wait for the lock
// after a turn. Against an instrument that is silent, answers only once the
// read is over, answers garbage, refuses, breaks off in the middle of its
// reply, or has its cable pulled, each ends within its deadline on the test
// clock, says why once, turns nothing and takes no lock on a failed or late
// reply, and leaves nothing of it to be shown later.
#include <functional>

#include "instruments/GeoCom.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "Link_Test_Support.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

// Late: silent while the read waits, its good reply come once the read
// has ended; the same request is then made again against a silent
// instrument.
enum class Own_Fault { Silent, Late, Garbage, Refused, Cut, Gone };

const char* Own_Fault_Name(Own_Fault f) {
  switch (f) {
    case Own_Fault::Silent: return "silent";
    case Own_Fault::Late: return "answers after the wait";
    case Own_Fault::Garbage: return "garbage";
    case Own_Fault::Refused: return "error answer";
    case Own_Fault::Cut: return "reply cut in the middle";
    case Own_Fault::Gone: return "unplugged";
  }
  return "";
}

// A line the instrument answers well, however the request under test fails.
struct Good_Rule {
  QByteArray trigger;
  std::vector<QByteArray> answer;
};

struct Own_Read_Member {
  const char* what;
  int model;
  Byte tps1100;
  std::function<void(InstrumentHost&)> run;
  QByteArray refused;    // the family's error answer
  QByteArray cut;        // the start of a good reply whose end never comes
  QByteArray late;       // the good reply of the failing request
  QByteArray used;       // what goes out only once the reply was taken; empty: none
  const char* words;     // how a failure is told
  const char* or_words;  // the start of the instrument's own error text, where it has one
  int deadline_ms;       // on the test clock
  // The failing request, by a text of its line; the lines before it are
  // answered well. "\n": the first request fails, and every one after it.
  QByteArray fails_at = "\n";
  std::vector<Good_Rule> good = {};
};

const QByteArray Garbage_Line = "\x7f#GARBAGE?GARBAGE%\r\n";
const QString Search_Question = QStringLiteral("サーチを実行しますか。");

const QByteArray GeoCom_Angles = "%R1P,0,0:0,1.5707963,1.5707963\r\n";
const QByteArray Srx_Reading = "0012345 0901530 1234500 80\r\n";

void Turn_Leica_East(InstrumentHost& h) { Turn_Leica_To_Point(h, 0, 20); }
void Turn_Topcon_East(InstrumentHost& h) { Turn_Topcon_To_Point(h, 0, 0, 20, NoHeight, 30, 0); }
void Turn_Srx_East(InstrumentHost& h) { Turn_Srx_To_Point(h, 0, 0, 20, NoHeight, 0); }
void Turn_GeoCom_To_Stake(InstrumentHost& h) {
  StakeoutTurnHorizontalOnly = 1;
  Send_GeoCom_Command(h, 11, QStringLiteral("90.0000"));
}

const Own_Read_Member Own_Read_Members[] = {
    {"GeoCOM turn to a point: its angle read", 27, 0, Turn_Leica_East, "%R1P,0,0:1283\r\n", "%R1P,0,0:0,1.5707963",
     GeoCom_Angles, "%R1Q,9027:", "通信エラーです。", "TPS1200 ", 8000},
    {"GeoCOM stake-out turn: its angle read", 27, 0, Turn_GeoCom_To_Stake, "%R1P,0,0:1283\r\n",
     "%R1P,0,0:0,1.5707963", GeoCom_Angles, "%R1Q,9027:", "通信エラーです。", "TPS1200 ", 8000},
    {"GeoCOM turn to a point: the turn", 27, 0, Turn_Leica_East, "%R1P,0,0:8710\r\n", "%R1P,0,0:", "%R1P,0,0:0\r\n",
     "%R1Q,9037:", "旋回観測エラー", "TPS1200 ", 20000, "9027:", {{"2107:1\r\n", {GeoCom_Angles}}}},
    {"Topcon turn, aiming model: its angle mode", 16, 0, Turn_Topcon_East, "\x15\x03\r\n", "\x06" "00", Ack_Frame(),
     "TLA", "旋回 エラー GPT", nullptr, 14000},
    {"Topcon turn, tracking model: its angle mode", 17, 0, Turn_Topcon_East, "\x15\x03\r\n", "\x06" "00", Ack_Frame(),
     "TCA", "旋回 エラー GPT", nullptr, 14000},
    {"Topcon turn, aiming model: the turn", 16, 0, Turn_Topcon_East, "\x15\x03\r\n", "\x06" "00",
     Ack_Frame() + Topcon_Frame("TMS0000") + "\r\n", "", "旋回 エラー GPT", nullptr, 14000, "TLA",
     {{"Z10", {Ack_Frame()}}}},
    {"SRX turn: its elevation read", 25, 0, Turn_Srx_East, "\x15", "0012345 0901530", Srx_Reading, "*DHA",
     "通信エラーです。", nullptr, 10000},
    {"SRX turn: the turn", 25, 0, Turn_Srx_East, "\x05", "\x06" "O", "\x06OK\r\n", "", "指定角回転エラー", nullptr,
     30000, "*DHA", {{"*/PA", {"\x06"}}, {QByteArray("\0\r\n", 3), {Srx_Reading}}}},
    // The GSI turn is not awaited; its search waits for the lock.
    {"GSI search after a turn: its lock wait", 6, 1, Turn_Leica_East, "@E139\r\n", "0177/00", "0177/0001\r\n", "",
     "通信を確認してください。", nullptr, 25000},
};

struct Motor_Own_Reads : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Set_Up_Turn_Site();
  }
  void TearDown() override {
    clock.on_idle = nullptr;
    Clear_Turn_Site();
    LeicaMotorOption = 0;
    LeicaIsTps1100 = 0;
    Link_Fixture::TearDown();
  }
  // The member's instrument on its own terminal, the link open to it, and
  // the fault's answer to every line it is sent (none for silence, for a
  // late reply and for a cable to be pulled).
  void Open_Faulty_Instrument(Pty_Peer& device, const Own_Read_Member& m, Own_Fault f) {
    ASSERT_TRUE(device.Is_Open());
    SerialPort::Set_Device_Path(1, device.Slave_Path());
    TsModel = m.model;
    LeicaMotorOption = 1;
    LeicaIsTps1100 = m.tps1100;
    Open_Link();
    const QByteArray answer = f == Own_Fault::Garbage ? Garbage_Line
                              : f == Own_Fault::Refused ? m.refused
                              : f == Own_Fault::Cut     ? m.cut
                                                        : QByteArray();
    for (const Good_Rule& g : m.good) device.On(g.trigger, g.answer);
    if (!answer.isEmpty()) device.On(m.fails_at, {answer});
  }
  void Close_Instrument() {
    clock.on_idle = nullptr;
    if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
    Reset_Link_State();
    Set_Up_Turn_Site();
    StakeoutTurnHorizontalOnly = 0;
    host.lbl_max.visible = false;
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
};

TEST_F(Motor_Own_Reads, AFailedOrLateReplyIsToldOnceAndUsedForNothing) {
  const Own_Fault faults[] = {Own_Fault::Silent, Own_Fault::Late, Own_Fault::Garbage,
                              Own_Fault::Refused, Own_Fault::Cut, Own_Fault::Gone};
  for (const Own_Read_Member& m : Own_Read_Members) {
    for (const Own_Fault f : faults) {
      SCOPED_TRACE(std::string(m.what) + ", " + Own_Fault_Name(f));
      Pty_Peer device;
      Open_Faulty_Instrument(device, m, f);
      if (HasFatalFailure()) return;
      const int runs = f == Own_Fault::Late ? 2 : 1;
      for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run == 0 ? "the request" : "the request after the late reply");
        if (run == 1) {
          SerialPort::Direct_Read hold(host.comm);
          device.Send({m.late});
          ASSERT_TRUE(Pump_Until([&] { return host.comm.Wait_For_Input(5); }));
        }
        msgs.boxes.clear();
        msgs.answers = {AnsYes};  // a search offered after the turn is made
        device.Clear_Received();
        clock.on_idle = [&device, &m, f, this] {
          // The cable goes as the failing request is made.
          if (f == Own_Fault::Gone && (m.fails_at == "\n" || device.Received().contains(m.fails_at))) device.Unplug();
          clock.Advance(400);
        };
        const std::int64_t started = clock.Tick_Ms();
        m.run(host);
        clock.on_idle = nullptr;
        const std::int64_t took = clock.Tick_Ms() - started;
        QStringList said = msgs.Texts();
        said.removeAll(Search_Question);
        const std::string shown = said.join(u'|').toStdString();
        EXPECT_LE(took, m.deadline_ms);
        // Told once: the port's words for a pulled cable, else the read's
        // own words or the instrument's error.
        EXPECT_EQ(said.size(), 1) << shown;
        for (const QString& one : said) {
          if (f == Own_Fault::Gone) {
            EXPECT_EQ(one, TsPortLostText) << shown;
          } else {
            EXPECT_TRUE(one.startsWith(QString::fromUtf8(m.words)) ||
                        (m.or_words && one.startsWith(QString::fromUtf8(m.or_words))))
                << shown;
          }
        }
        // Nothing turned or searched on a reply not taken, and nothing of it is left.
        if (!m.used.isEmpty()) {
          EXPECT_FALSE(device.Received().contains(m.used)) << device.Received().toStdString();
        }
        EXPECT_TRUE(CommRxBuffer.isEmpty()) << CommRxBuffer.toStdString();
        EXPECT_FALSE(host.lbl_max.visible);
      }
      Close_Instrument();
    }
  }
}

}  // namespace
}  // namespace brolvex::test
