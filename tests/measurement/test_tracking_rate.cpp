// 1,000 readings at the rate of a tracking instrument (20 Hz) through the
// measurement handler of the real screen into registered points: each must
// be handled well within its 50 ms.
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"

namespace brolvex::obs_test {
namespace {

class Tracking_Rate : public Screen_Test {};

TEST_F(Tracking_Rate, ThousandReadingsEachRegisteredUnderFiftyMilliseconds) {
  Add_Point("S1", 0, 0, 10);
  Add_Point("B1", 100, 0, 10);
  frmMain& s = Open(ModeRadial);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  BacksightDone = 1;
  BacksightReading = 0;
  s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(true);
  s.CobTSSet().Set_ListIndex(1);
  const Long before = PointCount;
  qint64 worst = 0;
  for (int i = 0; i < 1000; ++i) {
    ReplyAction = 1;
    TsMeasurePhase = 0;
    ObsSlopeDist = 5 + i * 0.01;
    s.Ctl<QWidget>("txtKyori")->setProperty("text", QString::number(ObsSlopeDist, 'f', 3));
    QElapsedTimer t;
    t.start();
    s.Get_Rs232cTS2(QString::number(i % 360) + QStringLiteral(".0000"), QStringLiteral("90.0000"),
                    QString::number(ObsSlopeDist, 'f', 3));
    worst = std::max(worst, t.elapsed());
  }
  EXPECT_EQ(PointCount, before + 1000);
  EXPECT_LT(worst, 50);
  RecordProperty("worst_ms", int(worst));
}

}  // namespace
}  // namespace brolvex::obs_test
