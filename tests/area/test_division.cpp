// The area division of modes 49 and 50 through the panel's division step on
// a recorded screen: the worked rectangle, the panel's field rules, the
// refused inputs and the registering of the new points and parcels.
#include "area/Division.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include "Area_Test_Support.h"
#include "area/Division_Parts.h"
#include "area/Kakuti_File.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {
namespace {

class Division_Test : public Area_Site {
 protected:
  Recording_Screen screen;

  void SetUp() override {
    Area_Site::SetUp();
    // The rectangle 10 m north by 20 m east, A at the origin.
    Put_Points({{1, "A", 0, 0, 1}, {2, "B", 0, 20, 1}, {3, "C", 10, 20, 1}, {4, "D", 10, 0, 1}});
    Select({1, 2, 3, 4});
    KakutiType = 1;
    ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("R"), 0));
    SelectedCount = 0;
    WorkMode = ModeDivideDirection;
    Fill({{u"txtBKakuti", "R"}, {u"txtBTen1", "A"}, {u"txtBTen2", "B"}, {u"txtBKyoukai", "A"},
          {u"txtBMenseki", "50"}, {u"txtBKyuten1", "K1"}, {u"txtBKyuten2", "K2"}, {u"txtBYouti", "Y"},
          {u"txtBZanti", "Z"}});
    screen.C(u"Option1").value = 1;
    DivisionArea = 0;
    Install_Area_Mode_Handlers();
  }
  void TearDown() override {
    Uninstall_All_Work_Mode_Handlers();
    Area_Site::TearDown();
  }
  void Fill(std::initializer_list<std::pair<QStringView, const char*>> fields) {
    for (auto [f, t] : fields) screen.C(f).text = QString::fromUtf8(t);
  }
  QString Field(QStringView f) { return screen.C(f).text; }
  bool Cut_Drawn() { return !screen.Calls_Named(QStringLiteral("Fill_Polygon")).empty(); }
};

// The 用地 name stands above the area text and clear of it at every size of
// the plan's labels: a line of the font apart at the least.
TEST_F(Division_Test, TheNameOfThePartStandsClearOfItsArea) {
  screen.ten_pixel_length = 0.5;  // metres per 10 pixels
  const Byte kept = LabelFontSize;
  for (Byte size : {8, 14, 24}) {
    LabelFontSize = size;
    screen.calls.clear();
    Calc_Kakuti_Division(screen, 0, 0);
    const auto texts = screen.Calls_Named(QStringLiteral("Draw_Text_At_Point"));
    ASSERT_EQ(texts.size(), 4u) << int(size);
    ASSERT_EQ(texts[2].text, QStringLiteral("Y"));
    QFont font = QGuiApplication::font();
    font.setPointSize(size + 2);
    const Double apart_px = (texts[2].values[0] - texts[3].values[0]) / screen.ten_pixel_length * 10;
    EXPECT_GE(apart_px, QFontMetrics(font).height() + 1) << "label size " << int(size);
    EXPECT_GE(apart_px, 20) << "label size " << int(size);
  }
  LabelFontSize = kept;
}

TEST_F(Division_Test, TheRectangleIsDividedParallelToItsBaseAndRegistered) {
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_EQ(Field(u"txtBMenseki"), QStringLiteral("50.00"));
  EXPECT_NEAR(DivisionKyuten1X, 2.5, 1e-9);
  EXPECT_NEAR(DivisionKyuten1Y, 20, 1e-9);
  EXPECT_NEAR(DivisionKyuten2X, 2.5, 1e-9);
  EXPECT_NEAR(DivisionKyuten2Y, 0, 1e-9);
  const auto hatch = screen.Calls_Named(QStringLiteral("Fill_Polygon"));
  ASSERT_EQ(hatch.size(), 1u);
  EXPECT_EQ(hatch[0].style, FillUpwardDiagonal);
  EXPECT_EQ(hatch[0].colour, 0xFFB4B4);
  // The sweep starts at B (A and B lie equally far from C's line, and B by a
  // hair farther in floating point): B, 求１, 求２, A.
  const std::vector<Double> corners{0, 20, 2.5, 20, 2.5, 0, 0, 0};
  ASSERT_EQ(hatch[0].values.size(), corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_NEAR(hatch[0].values[i], corners[i], 1e-9);
  const auto texts = screen.Calls_Named(QStringLiteral("Draw_Text_At_Point"));
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2].text, QStringLiteral("Y"));
  EXPECT_EQ(texts[3].text, QStringLiteral("50.0000000㎡"));
  EXPECT_EQ(PointCount, 4);   // a preview registers nothing
  EXPECT_FALSE(QFile::exists(Site_File(QStringLiteral("Y.kak"))));

  Calc_Kakuti_Division(screen, 1, 1);
  ASSERT_EQ(PointCount, 6);
  EXPECT_EQ(PointName[5], QStringLiteral("K1"));
  EXPECT_EQ(PointKind[5], KindIntersection);
  EXPECT_EQ(PointH[6], NoHeight);
  EXPECT_NEAR(PointX[6], 2.5, 1e-9);
  EXPECT_EQ(From_Cp932(Bytes(QStringLiteral("Y.kak"))),
            QStringLiteral("D00,0,Y,1,\r\nD01,0,1.25,10,\r\nD02,0,50.0000000,\r\nB01,2,B,\r\nB01,5,K1,\r\n"
                           "B01,6,K2,\r\nB01,1,A,\r\n"));
  QString area, height;
  ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("Z.kak"), area, height));
  EXPECT_EQ(area, QStringLiteral("150.0000000"));
  EXPECT_NEAR(DivisionArea, 50, 1e-9);
  EXPECT_EQ(Sounds_Played().back(), 1);   // the register sound, a plain beep without voice guidance
  EXPECT_TRUE(messages.boxes.empty());
}

// The lot divided is closed, whatever gave its outline: the selection left
// by another step or the lot's file. A point twice in a row, or a last point
// that is the first again, is dropped and told, and the lot divides as
// without it.
TEST_F(Division_Test, ARepeatedOutlinePointIsDroppedAndTold) {
  ASSERT_TRUE(Save_Cp932_Lines(Site_File(QStringLiteral("R2.kak")),
                               {"D00,0,R2,1,", "B01,1,A,", "B01,2,B,", "B01,2,B,", "B01,3,C,", "B01,4,D,",
                                "B01,1,A,"}));
  const QString picked = QStringLiteral("境界点に同じ点が続けて並んでいます。重なる点は除きました。");
  const struct {
    std::vector<Long> selection;   // empty: the lot's file is read
    const char* lot;
    QString told;
  } cases[] = {
      {{1, 2, 3, 4}, "R", QString()},
      {{1, 2, 2, 3, 4}, "R", picked},
      {{1, 1, 2, 3, 4, 4}, "R", picked},
      {{1, 2, 3, 4, 1}, "R", picked},
      {{}, "R2", Repeated_Points_Text(QStringLiteral("R2"), Site_File(QStringLiteral("R2.kak")))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selection));
    SelectedCount = Long(c.selection.size());
    std::copy(c.selection.begin(), c.selection.end(), SelectedPoint.begin() + 1);
    Fill({{u"txtBKakuti", c.lot}, {u"txtBMenseki", "50"}});
    messages.boxes.clear();
    Calc_Kakuti_Division(screen, 0, 0);
    EXPECT_EQ(SelectedCount, 4);
    EXPECT_NEAR(DivisionKyuten1X, 2.5, 1e-9);
    EXPECT_NEAR(DivisionKyuten1Y, 20, 1e-9);
    EXPECT_NEAR(DivisionKyuten2Y, 0, 1e-9);
    EXPECT_EQ(messages.Texts(), c.told.isEmpty() ? QStringList{} : QStringList{c.told});
  }
}

TEST_F(Division_Test, ThePanelsFieldsAreReadAsTheirLeadingNumbers) {
  struct Case {
    const char* ten2;
    const char* menseki;
    const char* shown;
    Double target;
  } cases[] = {
      {"B", "123.456789", "123.45", 123.45},
      {"nothing", "123.456789", "123.4567890", 0},   // the driver stops before the area
      {"B", "-50", "50.00", 50},
      {"B", "12.5 m", "12.50", 12.5},
      {"B", "", "200.00", 200},   // the parcel's own area is taken, and then refused
  };
  for (const Case& c : cases) {
    SelectedCount = 0;
    DivisionTargetArea = 0;
    Fill({{u"txtBTen2", c.ten2}, {u"txtBMenseki", c.menseki}});
    Calc_Kakuti_Division(screen, 0, 0);
    EXPECT_EQ(Field(u"txtBMenseki"), QString::fromUtf8(c.shown)) << c.menseki;
    EXPECT_EQ(DivisionTargetArea, c.target) << c.menseki;
  }
  // 直角 turns the direction by a right angle: the base runs due north here.
  Fill({{u"txtBTen1", "A"}, {u"txtBTen2", "D"}, {u"txtBMenseki", "50"}});
  screen.C(u"Option1").value = 0;
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_EQ(DivisionAngle, 1.570796326794895);
}

TEST_F(Division_Test, EachDivisionModeRecordCarriesItsMethod) {
  struct Case {
    Integer mode;
    int kind;   // 0: no division record
  } cases[] = {{ModeDivideDirection, 5}, {ModeDividePoint, 4}, {ModeCoordArea, 0}};
  for (const Case& c : cases) {
    WorkMode = c.mode;
    const Division_Mode_Handler* mode = Current_Division_Mode();
    EXPECT_EQ(mode ? mode->division_kind : 0, c.kind) << c.mode;
  }
  // The record's plan figure previews the cut of its own method.
  WorkMode = ModeDivideDirection;
  ASSERT_NE(Current_Mode_Handler().plan_overlay, nullptr);
  Current_Mode_Handler().plan_overlay(screen);
  EXPECT_TRUE(Cut_Drawn());
  EXPECT_NEAR(DivisionKyuten1X, 2.5, 1e-9);
  EXPECT_EQ(PointCount, 4);

  // A mode without a division record divides nothing, even with the panel filled.
  static constexpr Work_Mode_Handler other{};
  Install_Work_Mode_Handler(ModeDivideDirection, &other);
  screen.calls.clear();
  SelectedCount = 0;
  Calc_Kakuti_Division(screen, 0, 1);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Division_Test, AnUnknownParcelOrEmptyBasePointStopsQuietly) {
  Fill({{u"txtBKakuti", "nothing"}});
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(Field(u"txtBMenseki"), QStringLiteral("50"));
  EXPECT_TRUE(screen.calls.empty());

  Fill({{u"txtBKakuti", "R"}, {u"txtBTen1", ""}, {u"txtBMenseki", ""}});
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_EQ(Field(u"txtBMenseki"), QStringLiteral("200.0000000"));
  EXPECT_FALSE(Cut_Drawn());
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_TRUE(sounds.played.empty());
}

// F7 with an input that names nothing says what is missing; the preview of
// the same panel stays quiet while the user is still filling it.
TEST_F(Division_Test, RegisteringSaysWhichInputIsMissing) {
  struct Case {
    Integer mode;
    const char* kakuti;
    const char* ten1;
    const char* ten2;
    const char* kyoukai;
    const char* message;
  } cases[] = {
      {ModeDivideDirection, "nothing", "A", "B", "A", "画地名を入力してください。"},
      {ModeDivideDirection, "R", "", "B", "A", "測１の点名を入力してください。"},
      {ModeDivideDirection, "R", "A", "X9", "A", "測２の点名を入力してください。"},
      {ModeDivideDirection, "R", "A", "B", "", "境界の点名を入力してください。"},
      {ModeDividePoint, "R", "A", "C", "5", "測１と測２には画地の隣り合う点を入力してください。"},
  };
  for (const Case& c : cases) {
    for (int register_flag : {0, 1}) {
      WorkMode = c.mode;
      SelectedCount = 0;
      messages.boxes.clear();
      sounds.played.clear();
      Fill({{u"txtBKakuti", c.kakuti}, {u"txtBTen1", c.ten1}, {u"txtBTen2", c.ten2}, {u"txtBKyoukai", c.kyoukai},
            {u"txtBMenseki", "50"}});
      Calc_Kakuti_Division(screen, 1, register_flag);
      EXPECT_FALSE(Cut_Drawn()) << c.message;
      EXPECT_EQ(messages.Texts(), register_flag == 1 ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
          << c.message;
      EXPECT_TRUE(sounds.played.empty()) << c.message;
    }
  }
  EXPECT_EQ(PointCount, 4);
}

TEST_F(Division_Test, ImpossibleDivisionsAreRefusedAndNeverDrawn) {
  struct Case {
    Integer mode;
    const char* ten1;
    const char* ten2;
    const char* kyoukai;
    const char* menseki;
  } cases[] = {
      {ModeDivideDirection, "A", "B", "A", "200"},    // the whole parcel
      {ModeDivideDirection, "A", "B", "A", "250"},
      {ModeDivideDirection, "A", "B", "A", "0"},
      {ModeDivideDirection, "A", "E", "A", "50"},     // E lies on A
      {ModeDividePoint, "A", "B", "20", "50"},        // the fixed point at 測２
      {ModeDividePoint, "A", "B", "25", "50"},        // beyond 測２
  };
  Put_Points({{9, "E", 0, 0, 1}});
  for (const Case& c : cases) {
    for (int register_flag : {0, 1}) {
      WorkMode = c.mode;
      SelectedCount = 0;
      screen.calls.clear();
      messages.boxes.clear();
      sounds.played.clear();
      Fill({{u"txtBTen1", c.ten1}, {u"txtBTen2", c.ten2}, {u"txtBKyoukai", c.kyoukai}, {u"txtBMenseki", c.menseki}});
      Calc_Kakuti_Division(screen, 1, register_flag);
      EXPECT_FALSE(Cut_Drawn()) << c.ten2 << " " << c.kyoukai << " " << c.menseki;
      // The register command says so; the preview, redrawn at every zoom,
      // neither boxes nor sounds the alarm alone.
      EXPECT_EQ(messages.Texts(), register_flag == 1 ? QStringList{QStringLiteral("計算できません。")} : QStringList{})
          << c.menseki;
      EXPECT_TRUE(sounds.played.empty()) << c.menseki;
    }
  }
  EXPECT_EQ(PointCount, 9);
}

TEST_F(Division_Test, ThroughAFixedPointOnTheClosingEdge) {
  WorkMode = ModeDividePoint;
  // A to D is the closing edge, walked backwards; the fixed point 5 m from A.
  Fill({{u"txtBTen1", "A"}, {u"txtBTen2", "D"}, {u"txtBKyoukai", "-5"}, {u"txtBMenseki", "100"}});
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_EQ(Field(u"txtBKyoukai"), QStringLiteral("5.000"));
  EXPECT_EQ(DivisionKyuten1X, 5);
  EXPECT_NEAR(DivisionKyuten1Y, 0, 1e-12);
  EXPECT_DOUBLE_EQ(DivisionKyuten2X, 5);
  EXPECT_DOUBLE_EQ(DivisionKyuten2Y, 20);
  EXPECT_DOUBLE_EQ(DivisionArea, 100);
  Calc_Kakuti_Division(screen, 1, 1);
  ASSERT_EQ(PointCount, 6);
  const auto b01 = [&](const QString& file) {
    QStringList names;
    for (const QString& line : From_Cp932(Bytes(file)).split(QStringLiteral("\r\n")))
      if (line.startsWith(QStringLiteral("B01"))) names << line.section(QLatin1Char(','), 2, 2);
    return names;
  };
  EXPECT_EQ(b01(QStringLiteral("Y.kak")), (QStringList{"K1", "D", "C", "K2"}));
  EXPECT_EQ(b01(QStringLiteral("Z.kak")), (QStringList{"K2", "B", "A", "K1"}));

  // From 測１ itself (distance abc reads as 0) to the corner C: no first
  // point, and the second is the corner itself (the fan's first triangle).
  SelectedCount = 0;
  Fill({{u"txtBKyoukai", "abc"}, {u"txtBMenseki", "100"}, {u"txtBYouti", "Y2"}, {u"txtBZanti", "Z2"},
        {u"txtBKyuten2", "K3"}});
  Calc_Kakuti_Division(screen, 1, 1);
  EXPECT_EQ(Field(u"txtBKyoukai"), QStringLiteral("0.000"));
  EXPECT_EQ(PointCount, 6);
  EXPECT_EQ(b01(QStringLiteral("Y2.kak")), (QStringList{"A", "D", "C"}));
  EXPECT_EQ(b01(QStringLiteral("Z2.kak")), (QStringList{"C", "B", "A"}));
}

// A distance of 0 (typed so, left empty or mistyped) divides from 測１
// itself: the preview draws it, the register command asks first.
TEST_F(Division_Test, RegisteringFromTheFirstBasePointAsksFirst) {
  const QString question = QStringLiteral("距離が 0 です。測１を通る線で分割しますか。");
  WorkMode = ModeDividePoint;
  Fill({{u"txtBTen1", "A"}, {u"txtBTen2", "D"}, {u"txtBKyoukai", "0.000"}, {u"txtBMenseki", "50"}});
  Calc_Kakuti_Division(screen, 0, 0);
  EXPECT_TRUE(Cut_Drawn());
  EXPECT_TRUE(messages.boxes.empty());
  for (const int answer : {AnsNo, AnsYes}) {
    SCOPED_TRACE(answer);
    SelectedCount = 0;
    messages.boxes.clear();
    messages.answers = {answer};
    Calc_Kakuti_Division(screen, 1, 1);
    EXPECT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(QFile::exists(Site_File(QStringLiteral("Y.kak"))), answer == AnsYes);
    EXPECT_EQ(PointCount, answer == AnsYes ? 5 : 4);   // 求２ only: no 求１ at 測１
  }
}

TEST_F(Division_Test, RegisteringChecksTheNamesFirst) {
  struct Case {
    const char* youti;
    const char* zanti;
    std::deque<int> answers;   // to the questions about existing names
    bool stored;
  } cases[] = {
      {"Y", "", {}, false},
      {"Y", "y", {}, false},          // one file name, without regard to case
      {"R", "Z", {AnsNo}, false},     // R exists: not overwritten
      {"Y", "Z", {}, true},
      {"Y2", "Z2", {AnsNo}, false},   // K1 exists: the point is kept, nothing stored
  };
  for (const Case& c : cases) {
    SelectedCount = 0;
    messages.answers = c.answers;
    const Long before = PointCount;
    Fill({{u"txtBYouti", c.youti}, {u"txtBZanti", c.zanti}});
    Calc_Kakuti_Division(screen, 1, 1);
    EXPECT_EQ(QFile::exists(Site_File(QString::fromUtf8(c.youti) + QStringLiteral(".kak"))),
              c.stored || QString::fromUtf8(c.youti) == QStringLiteral("R"))
        << c.youti << "/" << c.zanti;
    if (!c.stored) { EXPECT_EQ(PointCount, before) << c.youti << "/" << c.zanti; }
    EXPECT_EQ(Sounds_Played().back(), c.stored ? 1 : 2) << c.youti << "/" << c.zanti;
  }
  EXPECT_FALSE(QFile::exists(Site_File(QStringLiteral("Z2.kak"))));
}

// The side of a lot (its corners as the areas take them, closed) nearest a point: the
// point's distance from the side's line, the side's length and direction.
struct Side_Offset {
  Double distance = 1e9, length = 0, ux = 0, uy = 0;
};
Side_Offset Nearest_Side(const std::vector<std::pair<Double, Double>>& corners, Double x, Double y) {
  Side_Offset best;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [x1, y1] = corners[i];
    const auto [x2, y2] = corners[(i + 1) % corners.size()];
    const Double ax = Policy_Coordinate(x1), ay = Policy_Coordinate(y1);
    const Double bx = Policy_Coordinate(x2), by = Policy_Coordinate(y2);
    const Double length = std::hypot(bx - ax, by - ay), ux = (bx - ax) / length, uy = (by - ay) / length;
    const Double along = (x - ax) * ux + (y - ay) * uy;
    if (along < -0.01 || along > length + 0.01) continue;
    const Double distance = std::fabs((x - ax) * uy - (y - ay) * ux);
    if (distance < best.distance) best = {distance, length, ux, uy};
  }
  return best;
}

// The area of a parcel file from the points it names as the point list
// holds them, every corner as stored (no rounding to mm).
Double Area_Of_Stored_Points(const QStringList& lines) {
  std::vector<std::pair<Double, Double>> corners;
  for (const QString& line : lines)
    if (line.startsWith(QStringLiteral("B01,"))) {
      const Long p = Parse_Long(line.section(QLatin1Char(','), 1, 1)).value_or(0);
      corners.push_back({PointX[p], PointY[p]});
    }
  Double twice = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [x1, y1] = corners[i];
    const auto [x2, y2] = corners[(i + 1) % corners.size()];
    twice += x1 * y2 - x2 * y1;
  }
  return std::fabs(twice) * 0.5;
}

// With full digits off every area takes its corners to mm, the new points
// as well, which both methods (a fixed direction, parallel or at right
// angles to the base, and a fixed point) therefore place on the
// millimetre: the area shown is the 用地 file's, within a hundredth of the
// target (the steps the millimetre allows on these sides), the 用地 and the
// 残地 add up to the lot but for the slivers of the new points' millimetre,
// and F7 says so exactly when no millimetre points give the area asked.
TEST_F(Division_Test, EveryShapeDividesWithCoordinatesToTheMillimetre) {
  enum Method { Parallel, Right_Angles, Fixed_Point };
  struct Case {
    const char* shape;
    Method method;
    std::vector<std::pair<Double, Double>> corners;   // X north, Y east
    const char* ten1;
    const char* ten2;
    const char* kyoukai;   // the 境界 point, or the distance of the fixed point
    const char* menseki;
  } cases[] = {
      {"rectangle", Parallel, {{0, 0}, {0, 20}, {10, 20}, {10, 0}}, "P1", "P2", "P1", "50"},
      {"skewed quadrilateral", Parallel, {{0.1234, 0.5678}, {3.2171, 41.3893}, {37.5127, 45.0049}, {29.8761, -2.3187}},
       "P1", "P2", "P1", "512.34"},
      {"triangle", Parallel, {{1.1111, 2.2222}, {12.3456, 50.1234}, {40.7777, 8.9011}}, "P1", "P2", "P3", "300.25"},
      {"pentagon", Parallel, {{0.3, 0.7}, {-5.4321, 30.1234}, {18.8888, 48.7654}, {41.0101, 25.2525}, {27.3333, -3.4444}},
       "P2", "P3", "P5", "800"},
      {"re-entrant hexagon", Parallel,
       {{0.5, 0.25}, {0.75, 40.125}, {30.3333, 40.6667}, {30.1111, 22.2222}, {15.4444, 18.5555}, {29.9, 0.1}},
       "P1", "P2", "P1", "200.5"},
      {"long thin lot", Parallel, {{0.001, 0.002}, {2.4567, 99.8765}, {9.8765, 100.1234}, {7.4321, -0.2222}},
       "P1", "P2", "P4", "333.33"},
      {"skewed quadrilateral", Right_Angles,
       {{0.1234, 0.5678}, {3.2171, 41.3893}, {37.5127, 45.0049}, {29.8761, -2.3187}}, "P1", "P2", "P1", "512.34"},
      {"pentagon", Right_Angles,
       {{0.3, 0.7}, {-5.4321, 30.1234}, {18.8888, 48.7654}, {41.0101, 25.2525}, {27.3333, -3.4444}}, "P1", "P2",
       "P1", "700.5"},
      {"skewed quadrilateral", Fixed_Point,
       {{0.1234, 0.5678}, {3.2171, 41.3893}, {37.5127, 45.0049}, {29.8761, -2.3187}}, "P1", "P2", "12.345", "512.34"},
      {"pentagon", Fixed_Point,
       {{0.3, 0.7}, {-5.4321, 30.1234}, {18.8888, 48.7654}, {41.0101, 25.2525}, {27.3333, -3.4444}}, "P2", "P3",
       "7.777", "800"},
      {"long thin lot", Fixed_Point, {{0.001, 0.002}, {2.4567, 99.8765}, {9.8765, 100.1234}, {7.4321, -0.2222}},
       "P1", "P2", "33.333", "333.33"},
  };
  for (int truncate : {0, 1}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.shape) + (c.method == Parallel       ? " parallel"
                                                        : c.method == Right_Angles ? " at right angles"
                                                                                   : " through a fixed point") +
                               " truncate " + std::to_string(truncate);
      Clear_Point_List();
      Long i = 0;
      for (auto [x, y] : c.corners) {
        ++i;
        PointName[i] = QStringLiteral("P%1").arg(i);
        PointX[i] = x, PointY[i] = y, PointH[i] = NoHeight, PointKind[i] = KindTs;
      }
      PointCount = i;
      const Long corners = i;
      Rebuild_Point_Name_Index();
      SelectedCount = 0;
      for (Long k = 1; k <= i; ++k) SelectedPoint[++SelectedCount] = k;
      // The lot's area as the parts take their corners, to mm.
      CoordFullDigits = 0;
      CoordTruncate = truncate;
      ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("S"), 0));
      SelectedCount = 0;
      WorkMode = c.method == Fixed_Point ? ModeDividePoint : ModeDivideDirection;
      screen.C(u"Option1").value = c.method == Parallel ? 1 : 0;
      screen.calls.clear();
      sounds.played.clear();
      Fill({{u"txtBKakuti", "S"}, {u"txtBTen1", c.ten1}, {u"txtBTen2", c.ten2}, {u"txtBKyoukai", c.kyoukai},
            {u"txtBMenseki", c.menseki}, {u"txtBKyuten1", "K1"}, {u"txtBKyuten2", "K2"}, {u"txtBYouti", "Y"},
            {u"txtBZanti", "Z"}});
      messages.boxes.clear();
      Calc_Kakuti_Division(screen, 1, 0);
      EXPECT_TRUE(Cut_Drawn()) << what;
      EXPECT_TRUE(sounds.played.empty()) << what;
      const Double target = Parse_Double(QString::fromUtf8(c.menseki));
      const Double shown = DivisionArea;
      EXPECT_NEAR(shown, target, 0.02) << what;
      // Registered: the 用地 file holds the area the division showed.
      messages.default_answer = AnsYes;
      Calc_Kakuti_Division(screen, 1, 1);
      ASSERT_EQ(PointCount, corners + 2) << what;
      QString youti, zanti, lot, height;
      ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("Y.kak"), youti, height)) << what;
      ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("Z.kak"), zanti, height)) << what;
      ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("S.kak"), lot, height)) << what;
      EXPECT_NEAR(Parse_Double(youti), shown, 1e-6) << what;
      // The new points lie on the millimetre and within a millimetre of
      // their sides, so that the 用地 and the 残地 add up to the lot but for
      // the slivers that leaves.
      Double allowed = 0;
      for (Long k = PointCount - 1; k <= PointCount; ++k) {
        for (Double v : {PointX[k], PointY[k]}) EXPECT_NEAR(v * 1000, std::round(v * 1000), 1e-6) << what;
        const Side_Offset side = Nearest_Side(c.corners, PointX[k], PointY[k]);
        EXPECT_LE(side.distance, MmAcross + 1e-9) << what << " point " << k;
        allowed += side.length * MmAcross * 0.5;
      }
      EXPECT_NEAR(Parse_Double(youti) + Parse_Double(zanti), Parse_Double(lot), allowed + 1e-6) << what;
      // F7 tells an area the millimetre points miss, with what the 用地 holds.
      const bool meets = Format_Decimals_Trunc(shown, 2) == Format_Decimals(target, 2) ||
                         std::fabs(shown - target) <= 0.001;
      const QStringList said = messages.Texts().filter(QStringLiteral("指定の面積になりません"));
      EXPECT_EQ(said.size(), meets ? 0 : 1) << what << ": " << shown;
      for (const QString& text : said) EXPECT_TRUE(text.contains(youti + QStringLiteral("㎡"))) << text.toStdString();
      CoordFullDigits = 1;
      CoordTruncate = 0;
    }
  }
}

// Lot 103, its corners on the millimetre: each method files parts whose
// areas are those of the points they name as the point list stores them
// (the new points too), and at right angles to D1-D2 the 1000 m² asked is
// met by millimetre points within a millimetre of their sides.
TEST_F(Division_Test, TheAreaFiledIsTheAreaOfThePointsFiled) {
  struct Case {
    const char* method;
    Integer mode;
    int parallel;
    const char* kyoukai;
    const char* menseki;
    bool meets;
  } cases[] = {
      {"parallel", ModeDivideDirection, 1, "D1", "1000", true},
      {"at right angles", ModeDivideDirection, 0, "D1", "1000", true},
      {"through a fixed point 10 m from D1", ModeDividePoint, 0, "10", "1200", true},
      {"through a fixed point 20.5 m from D1", ModeDividePoint, 0, "20.5", "1200", false},
  };
  for (const Case& c : cases) {
    Clear_Point_List();
    Put_Points({{1, "D1", -36150.123, -7699.544, NoHeight}, {2, "D2", -36145.678, -7634.568, NoHeight},
                {3, "D3", -36095.321, -7631.235, NoHeight}, {4, "D4", -36099.876, -7703.457, NoHeight}});
    Select({1, 2, 3, 4});
    CoordFullDigits = 0;
    ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("103"), 0));
    SelectedCount = 0;
    WorkMode = c.mode;
    screen.C(u"Option1").value = c.parallel;
    Fill({{u"txtBKakuti", "103"}, {u"txtBTen1", "D1"}, {u"txtBTen2", "D2"}, {u"txtBKyoukai", c.kyoukai},
          {u"txtBMenseki", c.menseki}, {u"txtBKyuten1", "N1"}, {u"txtBKyuten2", "N2"}, {u"txtBYouti", "Y"},
          {u"txtBZanti", "Z"}});
    messages.boxes.clear();
    messages.default_answer = AnsYes;
    Calc_Kakuti_Division(screen, 1, 1);
    ASSERT_EQ(PointCount, 6) << c.method;
    for (const char* file : {"Y.kak", "Z.kak"}) {
      const QString name = QString::fromLatin1(file);
      QString filed, height;
      ASSERT_TRUE(Read_Kakuti_Area(name, filed, height)) << c.method;
      EXPECT_NEAR(Area_Of_Stored_Points(From_Cp932(Bytes(name)).split(QStringLiteral("\r\n"))), Parse_Double(filed),
                  1e-6)
          << c.method << " " << file;
    }
    QString youti, height;
    ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("Y.kak"), youti, height));
    EXPECT_EQ(youti.left(youti.indexOf(QLatin1Char('.')) + 3) == QString::fromLatin1(c.menseki) + QStringLiteral(".00"),
              c.meets)
        << c.method << ": " << youti.toStdString();
    EXPECT_EQ(messages.Texts().filter(QStringLiteral("指定の面積になりません")).size(), c.meets ? 0 : 1) << c.method;
    // Parallel, the pair nearest its sides: N1 0.58 mm off D2-D3 and N2
    // 0.33 mm off D4-D1, slivers of 0.022970 m² (the nearest roundings of
    // the crossings leave 0.023260 m²).
    if (c.parallel == 1) {
      EXPECT_NEAR(PointX[5], -36130.470, 1e-7);
      EXPECT_NEAR(PointY[5], -7633.562, 1e-7);
      EXPECT_NEAR(PointX[6], -36135.069, 1e-7);
      EXPECT_NEAR(PointY[6], -7700.716, 1e-7);
    }
  }
  CoordFullDigits = 1;
}

// On a lot of some 2.3 km² a millimetre's move of a new point moves the
// 用地's area by about 0.75 m², so no millimetre points give the area asked
// to its 2 decimals: the parts are stored with the points nearest to it,
// and F7 says so with the area the 用地 holds and its difference from the
// one asked; the preview says nothing, its label shows that area.
TEST_F(Division_Test, ALargeLotWhosePointsMissTheAreaSaysSoWhenStored) {
  Clear_Point_List();
  Put_Points({{1, "P1", 0, 0, 1}, {2, "P2", 12.345, 1520.678, 1}, {3, "P3", 1505.432, 1533.21, 1},
              {4, "P4", 1498.765, -3.456, 1}});
  Select({1, 2, 3, 4});
  ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("S"), 0));
  CoordFullDigits = 0;
  CoordTruncate = 0;
  SelectedCount = 0;
  Fill({{u"txtBKakuti", "S"}, {u"txtBTen1", "P1"}, {u"txtBTen2", "P2"}, {u"txtBKyoukai", "P1"},
        {u"txtBMenseki", "750000.55"}});
  messages.boxes.clear();
  Calc_Kakuti_Division(screen, 0, 0);
  ASSERT_TRUE(Cut_Drawn());
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
  const Double previewed = DivisionArea;
  EXPECT_GE(std::fabs(previewed - 750000.55), 0.01);
  const auto labels = screen.Calls_Named(QStringLiteral("Draw_Text_At_Point"));
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back().text, Format_Decimals(previewed, 7) + QStringLiteral("㎡"));

  messages.default_answer = AnsYes;
  Calc_Kakuti_Division(screen, 1, 1);
  QString youti, height;
  ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("Y.kak"), youti, height));
  EXPECT_NEAR(Parse_Double(youti), previewed, 1e-6);
  const Double difference = Parse_Double(youti) - 750000.55;
  ASSERT_EQ(messages.boxes.size(), 1u) << messages.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(messages.boxes[0].text, QStringLiteral("ミリ単位の求点では指定の面積になりません。\r\n用地 ") + youti +
                                        QStringLiteral("㎡\r\n指定面積との差 ") +
                                        (difference > 0 ? QStringLiteral("+") : QString()) +
                                        Format_Decimals(difference, 7) + QStringLiteral("㎡"));
  CoordFullDigits = 1;
}

}  // namespace
}  // namespace brolvex
