#include <gtest/gtest.h>

#include "books/Set_Reduction.h"
#include "core/Numbers.h"

namespace brolvex::test {
namespace {

Kvt_Sight Sight(int target, QChar face, const QString& h, const QString& v = QStringLiteral("90.0000"),
                const QString& r1 = QString(), const QString& r2 = QString()) {
  Kvt_Sight f;
  f.target = QStringLiteral("T%1").arg(target);
  f.memo = QStringLiteral("m%1").arg(target);
  f.target_height = QStringLiteral("1.5");
  f.sequence = QString(face) + QStringLiteral(" %1").arg(target, 3, 10, QLatin1Char('0'));
  f.horizontal = h;
  f.vertical = v;
  f.distances = {r1, r2, QString(), QString()};
  return f;
}

// One set of two targets (r1 r2 l2 l1) with target 2's face-right and
// face-left directions given relative to target 1 at 10° / 190°.
Set_Reduction One_Set(const QString& h2_right, const QString& h2_left) {
  return Reduce_Sets(QStringLiteral("1000002"),
                     {Sight(1, 'R', QStringLiteral("10.0000")), Sight(2, 'R', h2_right),
                      Sight(2, 'L', h2_left), Sight(1, 'L', QStringLiteral("190.0000"))});
}

TEST(Set_Reduction, PatternAndSightCount) {
  const Set_Pattern p = Parse_Set_Pattern(QStringLiteral("2x20003"));
  EXPECT_EQ(p.horizontal, 2);
  EXPECT_EQ(p.vertical, 0);
  EXPECT_EQ(p.distance, 2);
  EXPECT_EQ(p.targets, 3);
  EXPECT_EQ(p.Sight_Count(), 12);
  // One sight short: nothing reduced.
  const Set_Reduction r = Reduce_Sets(QStringLiteral("1000002"),
                                      {Sight(1, 'R', QStringLiteral("0")), Sight(2, 'R', QStringLiteral("1")),
                                       Sight(2, 'L', QStringLiteral("181"))});
  EXPECT_FALSE(r.count_ok);
  EXPECT_TRUE(r.targets.empty());
  // A sequence code without a target number ends the group.
  std::vector<Kvt_Sight> s{Sight(1, 'R', QStringLiteral("0")), Sight(2, 'R', QStringLiteral("1")),
                           Sight(2, 'L', QStringLiteral("181")), Sight(1, 'L', QStringLiteral("180"))};
  s[2].sequence = QStringLiteral("L ab");
  const Set_Reduction bad = Reduce_Sets(QStringLiteral("1000002"), s);
  EXPECT_TRUE(bad.count_ok);
  EXPECT_FALSE(bad.sequence_ok);
  EXPECT_TRUE(bad.targets.empty());
}

// Faces near the reference direction: the cases that do not straddle keep
// the documented results; faces either side of 0°05′ or of 0° are reduced
// on the same side and their mean stays next to them.
TEST(Set_Reduction, DirectionsNearTheReference) {
  struct Case {
    const char *right, *left;
    Double red_right, red_left;
    int double_angle, difference;
    Double mean;
  } cases[] = {
      {"10.0010", "189.5958", 360.0010, 359.5958, 128, 12, 0.0004},   // documented example
      {"10.0458", "190.0502", 360.0458, 360.0502, 120, -4, 0.0500},   // straddles 0°05′
      {"10.0502", "189.5958", 360.0502, 359.5958, 420, 304, 0.0230},  // straddles 0°
      {"10.0410", "190.0420", 360.0410, 360.0420, 30, -10, 0.0415},   // both under 0°05′
      {"55.3010", "235.3000", 45.3010, 45.3000, 10, 10, 45.3005},     // far from the wrap
      {"10.0520", "190.0520", 0.0520, 0.0520, 40, 0, 0.0520},         // both above 0°05′
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    const Set_Reduction r = One_Set(QString::fromLatin1(c.right), QString::fromLatin1(c.left));
    ASSERT_TRUE(r.count_ok);
    EXPECT_DOUBLE_EQ(r.sights[1].reduced, c.red_right);
    EXPECT_DOUBLE_EQ(r.sights[2].reduced, c.red_left);
    EXPECT_TRUE(r.sights[1].has_set);
    EXPECT_FALSE(r.sights[2].has_set);
    EXPECT_EQ(r.sights[1].double_angle, c.double_angle);
    EXPECT_EQ(r.sights[1].face_difference, c.difference);
    EXPECT_TRUE(r.targets[1].has_mean);
    EXPECT_DOUBLE_EQ(r.targets[1].mean_direction, c.mean);
    EXPECT_EQ(r.targets[1].double_angle_spread, 0);  // one set: no spreads
  }
  // The reference sights themselves lie at 360.
  const Set_Reduction r = One_Set(QStringLiteral("40.0000"), QStringLiteral("220.0000"));
  EXPECT_DOUBLE_EQ(r.sights[0].reduced, 360.0);
  EXPECT_DOUBLE_EQ(r.sights[3].reduced, 360.0);
  EXPECT_DOUBLE_EQ(r.targets[0].mean_direction, 0.0);
}

// Two sets of two targets, r1 r2 l2 l1 l1 l2 r2 r1: the double angle and face
// difference of each set sit on sights 2 and 6, the spreads on the target.
TEST(Set_Reduction, TwoSetsSpreadsAndFaceOrder) {
  const Set_Reduction r = Reduce_Sets(
      QStringLiteral("2000002"),
      {Sight(1, 'R', QStringLiteral("0.0010")), Sight(2, 'R', QStringLiteral("45.3020")),
       Sight(2, 'L', QStringLiteral("225.3000")), Sight(1, 'L', QStringLiteral("180.0000")),
       Sight(1, 'L', QStringLiteral("270.0000")), Sight(2, 'L', QStringLiteral("315.3005")),
       Sight(2, 'R', QStringLiteral("135.3020")), Sight(1, 'R', QStringLiteral("90.0010"))});
  ASSERT_TRUE(r.count_ok);
  // Set 1: 45°30′10″ and 45°30′00″; set 2: 45°30′05″ and 45°30′10″.
  EXPECT_DOUBLE_EQ(r.sights[1].reduced, 45.3010);
  EXPECT_DOUBLE_EQ(r.sights[2].reduced, 45.3000);
  EXPECT_DOUBLE_EQ(r.sights[5].reduced, 45.3005);
  EXPECT_DOUBLE_EQ(r.sights[6].reduced, 45.3010);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(r.sights[k].has_set, k == 1 || k == 5) << k;
  EXPECT_EQ(r.sights[1].double_angle, 10);
  EXPECT_EQ(r.sights[1].face_difference, 10);   // right − left
  EXPECT_EQ(r.sights[5].double_angle, 15);
  EXPECT_EQ(r.sights[5].face_difference, 5);    // set 2 begins on face left
  EXPECT_EQ(r.targets[1].double_angle_spread, 5);
  EXPECT_EQ(r.targets[1].difference_spread, 5);
  EXPECT_DOUBLE_EQ(r.targets[1].mean_direction, 45.3006);  // 45°30′06.25″
}

// A target missing from a half set ends the reduction for it and later targets.
TEST(Set_Reduction, MissingPartnerStopsLaterTargets) {
  const Set_Reduction r = Reduce_Sets(
      QStringLiteral("1000003"),
      {Sight(1, 'R', QStringLiteral("0")), Sight(2, 'R', QStringLiteral("10")),
       Sight(3, 'R', QStringLiteral("20")), Sight(3, 'L', QStringLiteral("200")),
       Sight(3, 'L', QStringLiteral("200")), Sight(1, 'L', QStringLiteral("180"))});
  ASSERT_TRUE(r.count_ok);
  EXPECT_FALSE(r.targets[1].has_mean);
  EXPECT_FALSE(r.targets[2].has_mean);
  EXPECT_FALSE(r.sights[1].has_set);
  EXPECT_FALSE(r.sights[2].has_set);
  EXPECT_FALSE(r.targets[1].has_vertical);  // the vertical table ends at target 2 too
  EXPECT_TRUE(r.targets[0].has_vertical);
}

// A target number of 0 or beyond the pattern's target count names no
// target: such a sight is left out and the reduction of its target stops
// there, as for a missing partner.
TEST(Set_Reduction, TargetNumberOutsideThePatternIsLeftOut) {
  for (const int stray : {0, 5}) {
    SCOPED_TRACE(stray);
    const Set_Reduction r = Reduce_Sets(QStringLiteral("1000002"),
                                        {Sight(1, 'R', QStringLiteral("0")), Sight(stray, 'R', QStringLiteral("10")),
                                         Sight(stray, 'L', QStringLiteral("190")), Sight(1, 'L', QStringLiteral("180"))});
    ASSERT_TRUE(r.count_ok);
    EXPECT_EQ(r.stray_sights, (std::vector<int>{1, 2}));
    EXPECT_FALSE(r.sights[1].has_set);
    EXPECT_FALSE(r.targets[1].has_mean);
    EXPECT_TRUE(r.targets[0].has_vertical);
    EXPECT_FALSE(r.targets[1].has_vertical);
  }
}

// Vertical angles of both faces and distances of two distance sets.
TEST(Set_Reduction, VerticalAnglesAndDistances) {
  const Set_Reduction r = Reduce_Sets(
      QStringLiteral("1120002"),
      {Sight(1, 'R', QStringLiteral("0"), QStringLiteral("85.3020"), QStringLiteral("100.003"),
             QStringLiteral("100.001")),
       Sight(2, 'R', QStringLiteral("90"), QStringLiteral("92.0000"), QStringLiteral("50.000")),
       Sight(2, 'L', QStringLiteral("270"), QStringLiteral("268.0020"), QStringLiteral("50.001")),
       Sight(1, 'L', QStringLiteral("180"), QStringLiteral("274.2950"), QStringLiteral("100.006"))});
  ASSERT_TRUE(r.count_ok);
  const Set_Target_Values &a = r.targets[0], &b = r.targets[1];
  EXPECT_DOUBLE_EQ(a.two_z, 171.0030);
  EXPECT_DOUBLE_EQ(a.zenith_half, 85.3015);
  EXPECT_DOUBLE_EQ(a.altitude, 4.2945);
  EXPECT_DOUBLE_EQ(a.zenith, 85.3015);
  EXPECT_DOUBLE_EQ(b.two_z, 183.5940);
  EXPECT_DOUBLE_EQ(b.zenith_half, 91.5950);
  EXPECT_DOUBLE_EQ(b.altitude, -1.5950);
  EXPECT_DOUBLE_EQ(b.zenith, 91.5950);
  // r + l: 360°00′10″ and 360°00′20″.
  EXPECT_EQ(r.altitude_constant_spread, 10);
  EXPECT_NEAR(a.vertical_sum, Convert_Dms_To_Rad(360.0010), 1e-9);
  // Sight 1's mean of two readings 100.002, its difference 2 mm; face left 100.006.
  EXPECT_NEAR(r.sights[0].reading_difference, 0.002, 1e-9);
  EXPECT_DOUBLE_EQ(r.sights[0].mean_reading, 100.002);
  EXPECT_DOUBLE_EQ(r.sights[1].reading_difference, 0.0);  // only reading (1)
  EXPECT_DOUBLE_EQ(a.mean_distance, 100.004);
  EXPECT_EQ(a.distance_difference, 4);
  EXPECT_DOUBLE_EQ(b.mean_distance, 50.001);  // 50.0005 half away from zero
  EXPECT_EQ(b.distance_difference, 1);
  EXPECT_EQ(a.name, QStringLiteral("T1"));
  EXPECT_EQ(b.memo, QStringLiteral("m2"));
  EXPECT_DOUBLE_EQ(b.target_height, 1.5);
}

TEST(Set_Reduction, WithoutDistanceSetsNoDistances) {
  const Set_Reduction r = Reduce_Sets(
      QStringLiteral("1100002"),
      {Sight(1, 'R', QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("10.000")),
       Sight(2, 'R', QStringLiteral("90")), Sight(2, 'L', QStringLiteral("270"), QStringLiteral("270")),
       Sight(1, 'L', QStringLiteral("180"), QStringLiteral("270"))});
  EXPECT_DOUBLE_EQ(r.targets[0].mean_distance, 0.0);
  EXPECT_EQ(r.targets[0].distance_difference, 0);
}

}  // namespace
}  // namespace brolvex::test
