// 1,000 readings at the rate of a tracking instrument (20 Hz) through the
// reply path of the real screen (the receive routine cuts and parses each
// Sokkia reply and hands it to the measurement handler) into registered
// points, the plan PicMain redrawn after each: every reading is registered.
// How fast is bench/tracking_pty's to say, beside its baseline.
#include <QImage>
#include <cmath>
#include <QWidget>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Receive.h"
#include "plan/PlanRedraw.h"
#include "measurement/Measure_State.h"

namespace brolvex::obs_test {
namespace {

class Tracking_Rate : public Screen_Test {};

TEST_F(Tracking_Rate, ThousandReadingsEachRegistered) {
  TsModel = 0;
  Add_Point("S1", 0, 0, 10);
  Add_Point("B1", 100, 0, 10);
  frmMain& s = Open(ModeRadial);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  BacksightDone = 1;
  BacksightReading = 0;
  s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(true);
  s.CobTSSet().Set_ListIndex(3);   // a distance setting: the reply fills all three fields
  DistReadingCount = 1;
  s.Plan().Set_View_Window(1, -20, -20, 20, 20);
  ASSERT_TRUE(PicMain_Picture().Visible());
  ASSERT_GT(PicMain_Picture().Width(), 0);
  s.Plan().Draw_Plan(0);
  const QImage empty_plan = PicMain_Picture().Buffer();
  const Long before = PointCount;
  for (int i = 0; i < 1000; ++i) {
    ReplyAction = 1;
    TsMeasurePhase = 0;
    // Slope distance (mm), zenith 90°, horizontal angle i degrees.
    const QByteArray reply = QByteArray::number(5000 + i).rightJustified(7, '0') + " 0900000 " +
                             QByteArray::number(i % 360).rightJustified(3, '0') + "0000 \r\n";
    Assemble_Ts_Reply(s, reply);
  }
  EXPECT_EQ(PointCount, before + 1000) << messages_.Texts().mid(0, 3).join("|").toStdString() << " suihei "
                                       << s.txtSuihei().Text().toStdString();
  EXPECT_NEAR(PointX[PointCount], 5.999 * std::cos(999 % 360 * M_PI / 180), 1e-3);
  EXPECT_NE(PicMain_Picture().Buffer(), empty_plan);   // the registered points are on the plan
}

}  // namespace
}  // namespace brolvex::obs_test
