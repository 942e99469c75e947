// The route drawn on the plan: the IP polygon, the arcs and clothoids, the
// marks and labels in the route colours, and the kinds the drawing leaves in
// the IP list.
#include <cmath>

#include "Route_Test.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "route/Route_Drawing.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

constexpr Long IpLine = 0x000011, Arc = 0x000022, Spiral = 0x000033, IpMark = 0x000044, MainMark = 0x000055;

class Route_Drawing_Test : public Route_Test {
 protected:
  void SetUp() override {
    Route_Test::SetUp();
    RosenColors[0] = IpLine;
    RosenColors[1] = Arc;
    RosenColors[2] = Spiral;
    RosenColors[3] = IpMark;
    PlotColors[5] = MainMark;
  }
  // The IP list alone (the drawing needs no main points).
  static void Ips(const std::vector<Ip_Row>& rows) {
    Clear_Rosen_Data();
    for (const Ip_Row& r : rows) {
      IpPointRec p;
      p.Name = Fixed_Text(QString::fromUtf8(r.name), IpNameLength);
      p.X = r.x, p.Y = r.y, p.R = r.r, p.A1 = r.a1, p.A2 = r.a2;
      IpPoint.push_back(p);
      ++IpCount;
    }
  }
  QStringList Labels(Long colour) const {
    QStringList out;
    for (const Plan_Call& c : screen_.Calls_Named(QStringLiteral("Draw_Text_At_Point")))
      if (c.colour == colour) out << c.text;
    return out;
  }
  int Count(const char* name, Long colour) const {
    int n = 0;
    for (const Plan_Call& c : screen_.Calls_Named(QString::fromLatin1(name))) n += c.colour == colour;
    return n;
  }
  const Plan_Call* Label(const QString& text) const {
    for (const Plan_Call& c : screen_.calls)
      if (c.name == QStringLiteral("Draw_Text_At_Point") && c.text == text) return &c;
    return nullptr;
  }
  Recording_Screen screen_;
};

TEST_F(Route_Drawing_Test, ShortListsDrawOnlyTheirLegs) {
  for (int n : {0, 1, 2}) {
    std::vector<Ip_Row> rows{{"BP", 0, 0}, {"IP1", 100, 0, 50}};
    rows.resize(std::size_t(n));
    Ips(rows);
    for (int i = 1; i <= IpCount; ++i) IpPoint[std::size_t(i)].Kind = 9;
    screen_.calls.clear();
    Draw_Rosen_Plan(screen_, 1);
    EXPECT_EQ(int(screen_.calls.size()), n == 2 ? 1 : 0) << n;
    if (n == 2) {
      EXPECT_EQ(screen_.calls[0].colour, IpLine);
      EXPECT_EQ(screen_.calls[0].width, 2);
      EXPECT_EQ(IpPoint[1].Kind, 9);   // a list of two keeps its kinds
    }
  }
  // Flag 0 redraws the plan first.
  screen_.calls.clear();
  Draw_Rosen_Plan(screen_, 0);
  EXPECT_EQ(screen_.Call_Names(), (QStringList{"Draw_Plan", "Draw_Line_Clipped"}));
}

TEST_F(Route_Drawing_Test, KindsAndLabelsByCurveForm) {
  struct Row {
    Double r, a1, a2;
    Integer kind;
    QStringList main_labels;
    int arcs;
  };
  const QStringList pair{"KA1-1", "KE1-1", "KA1-2", "KE1-2", "SP1"};
  const Row rows[] = {
      {150, 0, 0, 2, {"BC1", "EC1", "SP1"}, 1},
      {200, 80, 80, 3, pair, 1},
      {200, -60, 60, 3, pair, 1},   // magnitudes compared
      {200, 80, 60, 4, pair, 1},
      {200, 80, 0, 4, {"KA1-1", "KE1-1", "EC1", "SP1"}, 1},
      {200, 0, 60, 4, {"KA1-2", "KE1-2", "BC1", "SP1"}, 1},
      {0, 80, 60, 5, pair, -1},   // the clothoids meet: an arc of (next to) nothing
      {0, 0, 0, 6, {}, 0},
  };
  for (const Row& r : rows) {
    Ips({{"BP", 0, 0}, {"IP1", 300, 0, r.r, r.a1, r.a2}, Ep40()});
    screen_.calls.clear();
    Draw_Rosen_Plan(screen_, 1);
    EXPECT_EQ(IpPoint[1].Kind, IpBp);
    EXPECT_EQ(IpPoint[2].Kind, r.kind) << r.r << " " << r.a1 << " " << r.a2;
    EXPECT_EQ(IpPoint[3].Kind, IpEp);
    EXPECT_EQ(IpPoint[2].R, r.r);   // a convex clothoid's radius stays out of the list
    EXPECT_EQ(Labels(MainMark), r.main_labels) << r.kind;
    EXPECT_EQ(Labels(IpMark), (QStringList{"IP1", "BP", "EP"}));
    if (r.arcs >= 0) { EXPECT_EQ(Count("Draw_Arc_By_Chords", Arc), r.arcs); }
    EXPECT_EQ(Count("Draw_Line_Clipped", IpLine), 2);
    const int spirals = Count("Draw_Line_Clipped", Spiral);
    EXPECT_EQ(spirals > 0, r.a1 != 0 || r.a2 != 0) << r.kind;
    EXPECT_LE(spirals, 60);   // at most 30 chords a clothoid
  }
}

TEST_F(Route_Drawing_Test, SimpleCurveArcRunsFromEcToBcCounterClockwise) {
  Ips({{"BP", 0, 0}, {"IP1", 300, 0, 150}, Ep40()});
  Draw_Rosen_Plan(screen_, 1);
  const auto arcs = screen_.Calls_Named(QStringLiteral("Draw_Arc_By_Chords"));
  ASSERT_EQ(arcs.size(), 1u);
  const Plan_Call& a = arcs[0];
  // A right turn of 40 degrees: the centre 150 m right of BC, the sweep 40 degrees.
  const Double t = 150 * std::tan(20 * Pi / 180);
  EXPECT_NEAR(a.values[0], 300 - t, 1e-9);
  EXPECT_NEAR(a.values[1], 150, 1e-9);
  EXPECT_NEAR(a.values[2], 150, 1e-12);
  EXPECT_NEAR(a.values[3], 40 * Pi / 180, 1e-9);
  const Double sweep = Normalize_Angle(a.values[5] - a.values[4]);
  EXPECT_NEAR(sweep, 40 * Pi / 180, 1e-9);
  EXPECT_NEAR(a.values[5], Pi, 1e-9);   // ends at BC, due west of the centre
  const Plan_Call* bc = Label(QStringLiteral("BC1"));
  ASSERT_NE(bc, nullptr);
  EXPECT_NEAR(bc->values[0], 300 - t, 1e-9);
}

TEST_F(Route_Drawing_Test, NumbersFollowTheFirstIpNumberThroughBendPoints) {
  FirstIpNo = 5;
  Ips({{"BP", 0, 0}, {"IP1", 300, 0, 150}, {"IP2", 500, 200}, {"IP3", 800, 200, 100}, {"EP", 1000, 0}});
  Draw_Rosen_Plan(screen_, 1);
  EXPECT_EQ(IpPoint[3].Kind, IpBend);
  EXPECT_EQ(Labels(MainMark), (QStringList{"BC5", "EC5", "SP5", "BC7", "EC7", "SP7"}));
  EXPECT_EQ(RosenFirstIpNo, 5);
}

TEST_F(Route_Drawing_Test, KeLabelsStandTenPixelsFurtherEastAtEveryZoom) {
  Ips({{"BP", 0, 0}, {"IP1", 300, 0, 200, 80, 80}, Ep40()});
  for (Double ppm : {0.5, 10.0}) {
    screen_.pix_per_meter_x = ppm;
    screen_.calls.clear();
    Draw_Rosen_Plan(screen_, 1);
    for (const char* name : {"KE1-1", "KA1-1"}) {
      const Plan_Call* label = Label(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr);
      // The circle drawn just before the label marks the point itself.
      const Plan_Call* circle = nullptr;
      for (const Plan_Call& c : screen_.calls) {
        if (&c == label) break;
        if (c.name == QStringLiteral("Draw_Point_Circle")) circle = &c;
      }
      ASSERT_NE(circle, nullptr);
      EXPECT_NEAR(label->values[1] - circle->values[1], name[1] == 'E' ? 10 / ppm : 0, 1e-9) << name << ppm;
    }
  }
  // Without a scale nothing of the clothoid IP is drawn.
  screen_.pix_per_meter_x = 0;
  screen_.calls.clear();
  Draw_Rosen_Plan(screen_, 1);
  EXPECT_EQ(Labels(MainMark), QStringList());
}

}  // namespace
}  // namespace brolvex::test
