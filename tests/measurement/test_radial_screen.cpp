// Radial traverse on the real observation screen against a scripted Sokkia
// instrument on a pseudo-terminal: F6 connects and takes the backsight, F5
// shows a shot, F7 registers the shown reading under the next name.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "support/Pty_Peer.h"

namespace brolvex::obs_test {
namespace {

const QByteArray Dc1("\x11\r\n");

class Radial_Screen : public Pty_Screen_Test {};

TEST_F(Radial_Screen, BacksightShowAndRegisterAgainstTheInstrument) {
  Add_Point("S1", 100, 100, 10);
  Add_Point("B1", 200, 100, 10);
  frmMain& s = Open(ModeRadial);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("ＢＳ(F6)"));
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  ASSERT_TRUE(s.Ctl<QWidget>("cmdSetuzoku")->isEnabled());
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  // The backsight reads 0°00'00" at 100 m.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << int(TsMeasurePhase) << " online " << int(InstrumentOnline) << " sent " << peer.Received().toHex().toStdString()
      << " msgs " << messages_.Texts().join("|").toStdString() << " buf " << CommRxBuffer.toStdString();
  EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
  EXPECT_FALSE(s.Ctl<QWidget>("cmdSetuzoku")->isEnabled());
  // F5: a level shot of 10 m at 90° is shown, not registered.
  const Long before = PointCount;
  peer.Clear_Rules();
  peer.On(Dc1, {"0010000 0900000 0900000 \r\n"}, 1);
  const QString next = Text(s, "txtTen");
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0; }))
      << int(TsRequestState) << " sent " << peer.Received().toHex().toStdString() << " kyori "
      << Text(s, "txtKyori").toStdString() << " suihei " << Text(s, "txtSuihei").toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString() << " idx " << s.CobTSSet().ListIndex();
  EXPECT_EQ(PointCount, before);
  EXPECT_NEAR(CurPointX, 100, 1e-6);
  EXPECT_NEAR(CurPointY, 110, 1e-6);
  EXPECT_EQ(ReplyAction, 2);
  // F7 registers the shown reading at once, without a new request.
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, before + 1) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PointName[PointCount], next);
  EXPECT_NEAR(PointY[PointCount], 110, 1e-6);
  EXPECT_NEAR(PointH[PointCount], 10, 1e-6);
  EXPECT_NE(Text(s, "txtTen"), next);   // the next name of the series
  EXPECT_EQ(ReplyAction, 0);
}

}  // namespace
}  // namespace brolvex::obs_test
