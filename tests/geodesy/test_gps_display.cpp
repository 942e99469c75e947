// Display of GPS fixes, averaging and registration of GPS points.
#include <QStringList>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "geodesy/GpsDisplay.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

// Feeds fixes straight into the GPS display and checks the status lines, the quality limit, the
// averaging, the questions asked and the points, lines and memos that result. Fix fills the fix
// globals and calls Show_Gps_Position, so no receiver or sentence is involved. A registration must
// be started first: a fix without one only refreshes the status lines. The last fix needed asks
// its questions and stores the point before Fix returns, so answers have to be scripted
// beforehand. Points, panel texts and messages carry over within a test, which makes the order of
// registrations matter.
class Gps_Display : public Gps_Test {
 protected:
  void SetUp() override {
    Gps_Test::SetUp();
    panel_.Control(u"txtGpsname").Set_Text(QStringLiteral("G1"));
    panel_.Control(u"txtGpsAnt").Set_Text(QStringLiteral("1.5"));
    panel_.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
    panel_.Control(u"GpsCheck").Set_Value(0);
    View_Around(0, 0, 1000);
  }
  // One accepted fix at (x, y, h) of the quality; h NoHeight: no geoid value.
  void Fix(Double x, Double y, Double h, Integer quality = 4) {
    GpsX = x;
    GpsY = y;
    GpsH = h;
    GpsQuality = quality;
    // The flag follows from the height, so a test asks for a missing geoid value by passing
    // NoHeight alone.
    GpsFixHeight = h == NoHeight ? Gps_Fix_Height::No_Geoid_Value : Gps_Fix_Height::Elevation;
    Show_Gps_Position(screen_, panel_);
  }
  // Every way out of a registration, stored or refused, must clear the request, hide the caption
  // and bring back both check boxes that the start had hidden.
  void Expect_Idle() {
    EXPECT_EQ(GpsRegisterRequest, 0);
    EXPECT_FALSE(panel_.Control(u"lblmess").Visible());
    EXPECT_TRUE(panel_.Control(u"GpsCheck").Visible());
    EXPECT_TRUE(panel_.Control(u"chkGpsLine").Visible());
  }
  // Points count from 1, so 0 can mean that the table is empty or that its newest point is of
  // another kind.
  Long Last_Gps_Point() const { return PointCount > 0 && PointKind[PointCount] == KindGps ? PointCount : 0; }
};

TEST_F(Gps_Display, SingleFixIsRegisteredAtOnce) {
  GpsTimeText = QStringLiteral("9:00:01.00");
  GpsSatText = QStringLiteral("12");
  GpsDopText = QStringLiteral("0.8");
  GpsDiffAge = QStringLiteral("2");
  Start_Gps_Registration(panel_);
  EXPECT_EQ(AntennaHeight, 1.5);
  EXPECT_TRUE(panel_.Control(u"lblmess").Visible());
  EXPECT_FALSE(panel_.Control(u"GpsCheck").Visible());
  EXPECT_FALSE(panel_.Control(u"chkGpsLine").Visible());
  Fix(100.1234, 200.5678, 12.3456);
  EXPECT_EQ(panel_.status1.back(), "9:00:01.00  RTK FIX N12 D0.8 T2");
  EXPECT_EQ(panel_.status2.back(), "X=100.123 Y=200.568 D=12.346");
  EXPECT_TRUE(msgs_.boxes.empty()) << "no question for one fix";
  ASSERT_EQ(Last_Gps_Point(), 1);
  EXPECT_EQ(PointName[1], "G1");
  // The table keeps the full value; only the status line is rounded, here to 100.123.
  EXPECT_EQ(PointX[1], 100.1234);
  EXPECT_EQ(PointY[1], 200.5678);
  // The antenna height of 1.5 is not taken off here: GpsH is expected to have it deducted already.
  EXPECT_EQ(PointH[1], 12.3456);
  EXPECT_EQ(panel_.Control(u"txtGpsname").Text(), "G2");
  EXPECT_EQ(GpsLastPointIndex, 1);
  EXPECT_EQ(screen_.Calls_Named("Draw_Plan").size(), 1u);
  Expect_Idle();
  // Later fixes are not counted.
  Fix(101, 201, 13);
  EXPECT_EQ(PointCount, 1);
}

TEST_F(Gps_Display, AveragingAsksWithTheSpread) {
  GpsAverageTimes = 3;
  msgs_.answers = {AnsYes};
  Start_Gps_Registration(panel_);
  // The largest value comes second, so the spread of 0.010 can only be largest less smallest; last
  // less first would give 0.004.
  const Double xs[3] = {100.000, 100.010, 100.004};
  const char* captions[3] = {"1／3", "2／3", ""};
  for (int k = 0; k < 3; ++k) {
    Fix(xs[k], 50, 10 + k * 0.002);
    EXPECT_EQ(panel_.Control(u"lblmess").Text(), QString::fromUtf8(captions[k]));
  }
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_EQ(msgs_.boxes[0].text, "較差 dx = 0.010 m\r\n較差 dy = 0.000 m\r\n較差 dh = 0.004 m\r\n\r\n登録しますか。");
  EXPECT_EQ(msgs_.boxes[0].buttons, MsgYesNo);
  EXPECT_EQ(msgs_.boxes[0].title, "BrolvexPC  ");
  ASSERT_EQ(Last_Gps_Point(), 1);
  // The mean is 300.014 / 3 = 100.0046667, stored unrounded.
  EXPECT_NEAR(PointX[1], 100.0046667, 1e-7);
  EXPECT_EQ(Format_Decimals(PointX[1], 3), "100.005");
  EXPECT_NEAR(PointH[1], 10.002, 1e-9);
  Expect_Idle();
}

TEST_F(Gps_Display, RefusedQuestionOrOverwriteStoresNothing) {
  GpsAverageTimes = 2;
  msgs_.answers = {AnsNo};
  Start_Gps_Registration(panel_);
  Fix(1, 1, 1);
  Fix(2, 2, 2);
  EXPECT_EQ(PointCount, 0);
  // The name moves on to the next number only when a point is stored.
  EXPECT_EQ(panel_.Control(u"txtGpsname").Text(), "G1");
  Expect_Idle();

  // A point of that name exists and the overwrite is refused.
  Append_Point(KindTs, QStringLiteral("G1"), 0, 0, 0, 0, 0);
  GpsAverageTimes = 1;
  // One fix brings no spread question, so this answer goes to the overwrite question.
  msgs_.answers = {AnsNo};
  Start_Gps_Registration(panel_);
  Fix(3, 3, 3);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(PointKind[1], KindTs);
  EXPECT_EQ(GpsLastPointIndex, 0);
  Expect_Idle();
}

TEST_F(Gps_Display, QualityLimit) {
  struct Case { Byte limit; Integer quality; Integer result; };
  // Limit 0 takes even quality 0, limit 1 takes 2, 4 and 5, and limit 2 takes 4 alone.
  const Case cases[] = {{0, 1, 0}, {0, 0, 0}, {1, 1, -1}, {1, 2, 0}, {1, 4, 0}, {1, 5, 0}, {1, 3, -1},
                        {2, 5, -1}, {2, 2, -1}, {2, 4, 0}};
  for (const auto& c : cases) {
    GpsQualityLimit = c.limit;
    GpsQuality = c.quality;
    EXPECT_EQ(Check_Gps_Fix_Quality(), c.result) << int(c.limit) << " " << c.quality;
  }
  // RTK only: float fixes never count, the caption does not move.
  GpsQualityLimit = 2;
  GpsAverageTimes = 2;
  Start_Gps_Registration(panel_);
  Fix(1, 1, 1, 4);
  Fix(2, 2, 2, 5);
  Fix(3, 3, 3, 5);
  EXPECT_EQ(GpsAverageCount, 1);
  EXPECT_EQ(panel_.Control(u"lblmess").Text(), "1／2");
  EXPECT_EQ(PointCount, 0);
}

TEST_F(Gps_Display, GpsPointsAreJoinedFromTheSecondOn) {
  std::vector<std::vector<Long>> lines;
  Services().Add_Cad_Line.Install([&](Integer kind, Long from, Long to, Long colour, Integer type, Double r, Double a1, Double a2) -> Integer {
    lines.push_back({kind, from, to, colour, type, Long(r), Long(a1), Long(a2)});
    // The count serves as the new line's index, which Draw_Cad_Line must then receive: 2 for the
    // second line.
    return static_cast<Integer>(lines.size());
  });
  MemoOnRegister = 1;
  // The first point is registered with the box unticked, the next two with it ticked.
  for (int k = 0; k < 3; ++k) {
    panel_.Control(u"chkGpsLine").Set_Value(k == 0 ? 0 : 1);
    Start_Gps_Registration(panel_);
    Fix(10.0 * k, 0, 0);
  }
  ASSERT_EQ(PointCount, 3);
  // Point 1 was stored with the box unticked and is still joined to point 2: the tick counts when
  // the later point is registered.
  EXPECT_EQ(lines, (std::vector<std::vector<Long>>{{1, 1, 2, 0, 1, 0, 0, 0}, {1, 2, 3, 0, 1, 0, 0, 0}}));
  const auto drawn = screen_.Calls_Named("Draw_Cad_Line");
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].values, std::vector<Double>{2});
  EXPECT_EQ(drawn[1].style, 1);
  QStringList memos;
  for (const Plan_Call& c : screen_.Calls_Named(QStringLiteral("Memo_In"))) memos << c.text;
  EXPECT_EQ(memos, (QStringList{"|G1", "|G2", "|G3"}));
}

TEST_F(Gps_Display, LocalGridAndHeightCaption) {
  // A local grid turned by 90 degrees about the public point (1000, 2000).
  PublicX1 = 1000;
  PublicY1 = 2000;
  LocalX1 = 0;
  LocalY1 = 0;
  LocalRotation = HalfPi;
  Start_Gps_Registration(panel_);
  Fix(1010, 2000, 5);
  Double lx = 0, ly = 0;
  Convert_Public_To_Local(1010, 2000, lx, ly);
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointX[1], lx);
  EXPECT_EQ(PointY[1], ly);
  // The expected lx and ly come from the conversion itself, so this line pins the direction of the
  // turn: 10 m along public X becomes -10 on local Y.
  EXPECT_NEAR(ly, -10, 1e-9);
  EXPECT_EQ(panel_.status2.back(), QStringLiteral("X=%1 Y=%2 D=5.000").arg(Format_Decimals(lx, 3), Format_Decimals(ly, 3)));

  // Rotation 0 switches the local grid off altogether: the public point is still set, yet the fix
  // shows unshifted.
  LocalRotation = 0;
  GeoidState = 2;
  Fix(1, 2, 3);
  EXPECT_EQ(panel_.status2.back(), "X=1.000 Y=2.000 H=3.000");
  EXPECT_TRUE(panel_.status1.back().endsWith(" (ジオ)"));
}

// A point averaged from a fix without geoid value is registered without
// height, and the question leaves the height spread out.
TEST_F(Gps_Display, FixWithoutGeoidValueGivesAPointWithoutHeight) {
  GeoidState = 2;
  GpsAverageTimes = 2;
  Start_Gps_Registration(panel_);
  Fix(1, 1, 10);
  Fix(1.004, 1, NoHeight);
  EXPECT_EQ(panel_.status2.back(), "X=1.004 Y=1.000 H=ジオイド値なし");
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_EQ(msgs_.boxes[0].text, "較差 dx = 0.004 m\r\n較差 dy = 0.000 m\r\n\r\n登録しますか。");
  ASSERT_EQ(PointCount, 1);
  // One fix without a geoid value voids the height of the whole average, while X still averages
  // both fixes.
  EXPECT_EQ(PointH[1], NoHeight);
  EXPECT_NEAR(PointX[1], 1.002, 1e-12);

  // The next point has heights again.
  Start_Gps_Registration(panel_);
  Fix(2, 2, 10);
  Fix(2, 2, 10.002);
  // The missing height must not outlast its registration; here (10 + 10.002) / 2 = 10.001.
  EXPECT_NEAR(PointH[2], 10.001, 1e-12);
}

}  // namespace
}  // namespace brolvex::gps_test
