// The field book (mode 42) against a Sokkia instrument on a pseudo-terminal:
// each F5 is one request, waits only the instrument's pause before the
// distance-mode command and that command's answer, and the reading fills
// the fields even when a short line comes before it.
#include <QAbstractButton>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "platform/Clock.h"

namespace brolvex::obs_test {
namespace {

// The system clock, noting how long each wait set out to wait.
class Counting_Clock final : public Clock_Service {
 public:
  explicit Counting_Clock(Clock_Service& real) : real_(real) { Set_Clock_Service(this); }
  ~Counting_Clock() override { Set_Clock_Service(&real_); }
  std::int64_t Tick_Ms() override { return real_.Tick_Ms(); }
  void Idle_Pass(std::int64_t remaining) override {
    // A wait starts where the time left grows again.
    if (remaining > last_) waits.push_back(remaining);
    last_ = remaining;
    real_.Idle(remaining);
  }
  QDateTime Now() override { return real_.Now(); }
  void Clear() {
    waits.clear();
    last_ = 0;
  }
  std::vector<std::int64_t> waits;

 private:
  Clock_Service& real_;
  std::int64_t last_ = 0;
};

class Field_Book_Screen : public Pty_Screen_Test {};

TEST_F(Field_Book_Screen, EachMeasureKeyIsOneRequestWithTheInstrumentsWaitsOnly) {
  Add_Point("S1", 100, 100, 10);
  frmMain& s = Open(ModeFieldBook);
  ASSERT_EQ(s.CobTSSet().ListIndex(), 3);   // a distance setting: "Xa" before DC1
  // The instrument takes the distance mode with an ACK; to a measurement
  // request it says a short line first and gives the reading a moment later.
  peer.On("Xa\r\n", {"\x06"});
  peer.Set_Gap_Ms(200);
  Counting_Clock clock(Clock());
  const int horizontal[] = {0, 2700000, 1234500};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Type_Enter(s, "txtKikai", "S1");
    Type_Enter(s, "txtTen", QStringLiteral("P%1").arg(i));
    peer.On("\x11\r\n", {QByteArray("OK\r\n"), QString::asprintf("0100000 0900000 %07d \r\n", horizontal[i]).toLatin1()}, 1);
    peer.Clear_Received();
    clock.Clear();
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [&] {
      return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0 && peer.Received().endsWith("\x12\r\n");
    }))
        << peer.Received().toHex(' ').toStdString();
    EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("100.000"));
    EXPECT_EQ(Text(s, "txtSuihei"), QString::asprintf("%.4f", horizontal[i] / 10000.0));
    // One request and one DC2, after the reading: a DC2 on the short line
    // would end the measurement, and the reading would never come (a late
    // one shows at the start of the next sight).
    EXPECT_EQ(peer.Received(), QByteArray("Xa\r\n\x11\r\n\x12\r\n"));
    // Only the pause before the distance-mode command and that command's
    // answer, which the ACK ends.
    ASSERT_FALSE(clock.waits.empty());
    EXPECT_LE(clock.waits.size(), 2u);
    EXPECT_EQ(clock.waits[0], TsWaitMs);
    for (std::int64_t w : clock.waits) EXPECT_LE(w, 2000);
    Click(s, "CmdTourokuTs");   // the row written, the fields ready for the next sight
    EXPECT_TRUE(Text(s, "txtKyori").isEmpty());
  }
}

}  // namespace
}  // namespace brolvex::obs_test
