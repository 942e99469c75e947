#include <gtest/gtest.h>

#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plot/Drawing.h"
#include "plot/Marks.h"
#include "plot/SymbolLines.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

// An A4 portrait drawing at 1:500 with a 20 mm margin, its frame corner at
// (1000, 2000), unturned.
class Drawing_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Plot_List();
    PointCount = 0;
    CadLineCount = CadPointCount = 0;
    KakutiVertexTotal = KakutiCount = 0;
    ZuRotation = HalfPi;
    ZuDrawName = 1;
    ZuDrawHeight = ZuDrawMemo = ZuDrawLines = ZuDrawLineSides = ZuDrawLots = ZuDrawNorth = ZuNoMarks = 0;
    ZuFrameTitle = 1;
    PlotLineSwitch.fill(1);
    PaperFrameX1 = 1000, PaperFrameY1 = 2000;
    Drawing_Settings s;
    s.paper = 0, s.orientation = 1, s.margin = 20, s.scale = 500;
    ASSERT_TRUE(Read_Drawing_Settings(s));
    PaperFrameX2 = PaperFrameX1 + ZuGroundWidth * std::cos(ZuRotation);
    PaperFrameY2 = PaperFrameY1 + ZuGroundWidth * std::sin(ZuRotation);
    Set_Paper_World_Centre();
    Fill_Paper_Range();
  }
  void TearDown() override {
    Clear_Plot_List();
    PointCount = 0;
    ZuDrawHeight = 0;
    Set_Paper_Size(0);
    PrintOffsetX = PrintOffsetY = 0;
  }
  static void Add_Point(const char* name, Double x, Double y, Double h, Integer kind = 1) {
    ++PointCount;
    PointName[PointCount] = QString::fromLatin1(name);
    PointX[PointCount] = x, PointY[PointCount] = y, PointH[PointCount] = h;
    PointKind[PointCount] = kind;
    PointMemo[PointCount].clear();
  }
  static const PlotTextRec* Text(const QString& t) {
    for (Integer i = 1; i <= PlotTextCount; ++i)
      if (PlotText[i].Text == t) return &PlotText[i];
    return nullptr;
  }
};

TEST_F(Drawing_Test, SheetGeometryOfTheDialog) {
  EXPECT_EQ(PaperIndex, 0);
  EXPECT_DOUBLE_EQ(PaperCenterX, 148.5);
  EXPECT_DOUBLE_EQ(PaperCenterY, 105);
  EXPECT_FLOAT_EQ(PaperHeight, 257);
  EXPECT_FLOAT_EQ(PaperWidth, 170);
  EXPECT_DOUBLE_EQ(ZuGroundHeight, 128.5);
  EXPECT_DOUBLE_EQ(ZuGroundWidth, 85);
  EXPECT_DOUBLE_EQ(PaperMmPerMetre, 2);
  EXPECT_NEAR(PaperWorldX, 1064.25, 1e-9);
  EXPECT_NEAR(PaperWorldY, 2042.5, 1e-9);
  // B4 landscape, and margins that leave no sheet, a scale of 0; on A0 the
  // largest margin the byte of millimetres holds, and one above it, which
  // is refused rather than cut (300 would become 44); a scale above a Long.
  const struct {
    int paper;
    Byte orientation;
    Double margin, scale;
    bool ok;
    Integer index;
  } cases[] = {{6, 2, 20, 500, true, 13},   {0, 1, 105, 500, false, 0},       {0, 1, 104, 0, true, 0},
               {4, 1, 255, 500, true, 8},   {4, 1, 300, 500, false, 0},       {4, 1, 256, 500, false, 0},
               {0, 1, 20, 2147483647, true, 0}, {0, 1, 20, 2147483648.0, false, 0}, {256, 1, 20, 500, false, 0}};
  for (const auto& c : cases) {
    Drawing_Settings s;
    s.paper = c.paper, s.orientation = c.orientation, s.margin = c.margin, s.scale = c.scale;
    const Byte margin_before = ZuFrameMargin;
    EXPECT_EQ(Read_Drawing_Settings(s), c.ok) << c.margin << " " << c.scale;
    EXPECT_EQ(Drawing_Settings_Refusal(s).isEmpty(), c.ok) << c.margin << " " << c.scale;
    if (c.ok) {
      EXPECT_EQ(PaperIndex, c.index);
      EXPECT_EQ(ZuFrameMargin, c.margin);
      EXPECT_EQ(ZuScale, c.scale == 0 ? 500 : c.scale);
    } else {
      EXPECT_EQ(ZuFrameMargin, margin_before) << c.margin;
    }
  }
}

TEST_F(Drawing_Test, WorldToPaperTurnsWithTheDrawing) {
  Double x, y;
  World_To_Paper(PaperWorldX + 10, PaperWorldY, x, y);  // 10 m north of the centre
  EXPECT_NEAR(x, 148.5 + 20, 1e-9);
  EXPECT_NEAR(y, 105, 1e-9);
  ZuRotation = Pi;
  World_To_Paper(PaperWorldX + 10, PaperWorldY, x, y);  // now to the left
  EXPECT_NEAR(x, 148.5, 1e-9);
  EXPECT_NEAR(y, 105 - 20, 1e-9);
}

TEST_F(Drawing_Test, PointsMarksNamesAndElevations) {
  ZuDrawHeight = 1;
  Add_Point("P1", 1060, 2040, 12.3456);
  Add_Point("P2", 1061, 2041, NoHeight);
  Add_Point("GONE", 1062, 2042, 5, 99);
  Add_Point("FAR", 900, 2040, 5);  // outside the paper range
  const Double band_x = PointX[1];
  Build_Drawing(1);
  EXPECT_EQ(PlotMarkCount, 2);
  Double px, py;
  World_To_Paper(1060, 2040, px, py);
  const PlotTextRec* e = Text(QStringLiteral("12.346"));
  ASSERT_NE(e, nullptr);
  // Lower-left corner 2.5 mm below and 1 mm right of the point.
  EXPECT_NEAR(e->X - e->Height, px - 2.5, 1e-4);
  EXPECT_NEAR(e->Y, py + 1, 1e-4);
  EXPECT_EQ(e->Kind, 8);
  EXPECT_EQ(Text(QStringLiteral("-9999.000")), nullptr);  // no height, no label
  EXPECT_NE(Text(QStringLiteral("P2")), nullptr);
  EXPECT_EQ(Text(QStringLiteral("GONE")), nullptr);
  EXPECT_EQ(Text(QStringLiteral("FAR")), nullptr);
  EXPECT_EQ(PointX[1], band_x);  // the site is read only
}

// A sheet of any ground extent is whole: A1 landscape at 1:5000 (about
// 4 km by 3 km on the ground), turned, keeps the points near each of its
// corners and leaves out those just beyond each side.
TEST_F(Drawing_Test, EveryCornerOfALargeSheetIsOnIt) {
  for (Double turn : {HalfPi, HalfPi + 0.5}) {
    ZuRotation = turn;
    Drawing_Settings s;
    s.paper = 3, s.orientation = 2, s.margin = 20, s.scale = 5000;
    ASSERT_TRUE(Read_Drawing_Settings(s));
    ASSERT_GT(ZuGroundWidth, 3000);
    PaperFrameX2 = PaperFrameX1 + ZuGroundWidth * std::cos(ZuRotation);
    PaperFrameY2 = PaperFrameY1 + ZuGroundWidth * std::sin(ZuRotation);
    Set_Paper_World_Centre();
    Fill_Paper_Range();
    // The sheet's own axes: u along its bottom edge, v up its side.
    const Double ux = std::cos(ZuRotation), uy = std::sin(ZuRotation);
    const Double vx = std::cos(ZuRotation - HalfPi), vy = std::sin(ZuRotation - HalfPi);
    auto at = [&](Double u, Double v) {
      return std::pair{PaperFrameX1 + u * ux + v * vx, PaperFrameY1 + u * uy + v * vy};
    };
    const Double w = ZuGroundWidth, h = ZuGroundHeight;
    const struct {
      Double u, v;
      bool outside;
    } cases[] = {{10, 10, false},         {w - 10, 10, false},     {10, h - 10, false},     {w - 10, h - 10, false},
                 {w / 2, h / 2, false},   {0, 0, false},           {-10, 10, true},         {10, -10, true},
                 {w + 10, 10, true},      {10, h + 10, true},      {-5000, -5000, true},    {w + 5000, h / 2, true}};
    for (const auto& c : cases) {
      const auto [x, y] = at(c.u, c.v);
      EXPECT_EQ(Is_Outside_Paper(x, y), c.outside) << c.u << " " << c.v << " turn " << turn;
    }
    // The lower left is drawn.
    PointCount = 0;
    Clear_Plot_List();
    const auto [x, y] = at(100, 100);
    Add_Point("LL", x, y, NoHeight);
    Build_Drawing(1);
    EXPECT_NE(Text(QStringLiteral("LL")), nullptr);
  }
}

TEST_F(Drawing_Test, LineLabelAndMarkCutBack) {
  Integer c = 1;
  Plot_World_Line(c, PaperWorldX, PaperWorldY, PaperWorldX, PaperWorldY + 10, 0, 3, 1, 0);
  ASSERT_EQ(PlotLineCount, 1);
  EXPECT_NEAR(PlotLine[1].Y2 - PlotLine[1].Y1, 20, 1e-9);
  const PlotTextRec* t = Text(QStringLiteral("10.000"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Angle, 0);
  // Baseline start 3 mm left of the midpoint, 0.7 mm above the line.
  EXPECT_NEAR(t->Y, 105 + 10 - 3, 1e-4);
  EXPECT_NEAR(t->X, 148.5 + 0.7 + 0.85 * 2, 1e-4);
  // Drawn east to west: the same label, still upright.
  Clear_Plot_List();
  c = 1;
  Plot_World_Line(c, PaperWorldX, PaperWorldY + 10, PaperWorldX, PaperWorldY, 0, 3, 1, 0);
  EXPECT_EQ(PlotText[1].Angle, 0);
  EXPECT_NEAR(PlotText[1].Y, 105 + 10 - 3, 1e-4);
  // Without length labels class 1 becomes 0.
  PlotLineSwitch[1] = 0;
  c = 1;
  Plot_World_Line(c, PaperWorldX, PaperWorldY, PaperWorldX + 1, PaperWorldY, 0, 3, 1, 0);
  EXPECT_EQ(c, 0);
  PlotLineSwitch[1] = 1;
  // An end 0.05 mm from a mark of size 1 is moved to it and cut back 0.5 mm.
  Clear_Plot_List();
  PlotMarkType = 1, PlotMarkSize = 1;
  Add_Plot_Mark(0, 148.5, 105);
  c = 0;
  Plot_World_Line(c, PaperWorldX + 0.025, PaperWorldY, PaperWorldX, PaperWorldY + 10, 0, 3, 1, 0);
  EXPECT_EQ(PlotLine[1].StartMark, 1);
  EXPECT_NEAR(PlotLine[1].X1, 148.5, 1e-9);
  EXPECT_NEAR(PlotLine[1].Y1, 105.5, 1e-9);
}

TEST_F(Drawing_Test, LabelAnglesAndNumberMasks) {
  const struct {
    Double dx, dy;
    Integer angle;
  } segments[] = {{10, 0, 900}, {-10, 0, 2700}, {-10, -0.01, 900 - 1}};
  for (const auto& s : segments) {
    Clear_Plot_List();
    Integer c = 1;
    Plot_World_Line(c, PaperWorldX, PaperWorldY, PaperWorldX + s.dx, PaperWorldY + s.dy, 0, 3, 1, 0);
    EXPECT_EQ(PlotText[1].Angle, s.angle) << s.dx << " " << s.dy;
  }
  const struct {
    Integer decimals;
    const char* text;
  } masks[] = {{4, "1235"}, {2, "1.23"}, {0, "1."}};
  for (const auto& m : masks) {
    Clear_Plot_List();
    Plot_Line_With_Labels(3, 1.2346, 0, PaperWorldX, PaperWorldY, PaperWorldX, PaperWorldY + 10, 0, m.decimals, 1, 0);
    EXPECT_NE(Text(QString::fromLatin1(m.text)), nullptr) << m.text;
  }
}

TEST_F(Drawing_Test, FrameTitleAndScaleOnA4Landscape) {
  Drawing_Settings s;
  s.paper = 0, s.orientation = 2, s.margin = 20, s.scale = 500;
  ASSERT_TRUE(Read_Drawing_Settings(s));
  PlotLineType = 3;  // what an earlier layer left
  Plot_Title_Block();
  ASSERT_EQ(PlotLineCount, 4);
  EXPECT_EQ(PlotLine[3].X1, 190);
  EXPECT_EQ(PlotLine[4].Y2, 277);
  EXPECT_EQ(PlotLine[1].LineType, 0);  // the frame is solid
  const PlotTextRec* title = Text(QStringLiteral("平 面 図"));
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->Y, 133.5);
  EXPECT_FLOAT_EQ(title->X - title->Height, 180);
  const PlotTextRec* scale = Text(QStringLiteral("縮尺＝１： 500"));
  ASSERT_NE(scale, nullptr);
  EXPECT_FLOAT_EQ(scale->Y, 30);
  Clear_Plot_List();
  ZuFrameTitle = 0;
  Plot_Title_Block();
  EXPECT_EQ(PlotLineCount + PlotTextCount, 0);
}

TEST_F(Drawing_Test, CadLinesLotsAndArcsInTheRange) {
  ZuDrawLines = ZuDrawLots = ZuDrawLotSides = 1;
  Add_Point("A", 1060, 2040, 0);
  Add_Point("B", 1060, 2060, 0);
  Add_Point("C", 1070, 2060, 0);
  Add_Point("OUT", 900, 2060, 0);
  Add_Cad_Line(1, 1, 2, 0xFF, 3, 0, 0, 0);
  Add_Cad_Line(1, 1, 4, 0xFF, 1, 0, 0, 0);  // one end off the paper: left out whole
  // A lot A-B-C-A, its last run cut short: never read past the vertex list.
  KakutiVertex = {0, 1, 2, 3, 1};
  KakutiRunLength = {0, 9, 0, 0, 0};
  KakutiVertexTotal = 4;
  KakutiCount = 1;
  KakutiName = {QString(), QStringLiteral("LOT1")};
  KakutiLabelX = {0, 1063}, KakutiLabelY = {0, 2053};
  Plot_Lines_Lots_Routes();
  int cad = 0, lots = 0;
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    if (PlotLine[i].Kind == 6) {
      ++cad;
      EXPECT_EQ(PlotLine[i].LineType, 2);
    }
    if (PlotLine[i].Kind == 12) {
      ++lots;
      EXPECT_EQ(PlotLine[i].Width, 2);
    }
  }
  EXPECT_EQ(cad, 1);
  EXPECT_EQ(lots, 3);
  ASSERT_NE(Text(QStringLiteral("LOT1")), nullptr);
  EXPECT_EQ(Text(QStringLiteral("LOT1"))->Color, 0xFF00FF);
  EXPECT_NE(Text(QStringLiteral("20.000")), nullptr);  // the CAD line's and lot side's length
}

// The plan keeps the lots in memory only while it shows them (ShowLots 1);
// the drawing's 画地 reads them whatever the plan shows. A closed lot (its
// first vertex repeated at the end, as the lot files are read) has its
// closing side with its length; an open lot is drawn open, as on the plan.
TEST_F(Drawing_Test, LotsAreDrawnWhetherThePlanShowsThemOrNot) {
  ZuDrawLots = ZuDrawLotSides = 1;
  Add_Point("A", 1060, 2040, 0);
  Add_Point("B", 1060, 2060, 0);
  Add_Point("C", 1070, 2060, 0);
  int loads = 0;
  bool closed = false;
  // The lot files of the site as the area subsystem reads them: one lot A-B-C.
  Services().Load_All_Kakuti.Install([&] {
    ++loads;
    KakutiVertex = {0, 1, 2, 3};
    KakutiRunLength = {0, 3, 0, 0};
    if (closed) KakutiVertex.push_back(1), KakutiRunLength = {0, 4, 0, 0, 0};
    KakutiVertexTotal = Long(KakutiVertex.size()) - 1;
    KakutiCount = 1;
    KakutiName = {QString(), QStringLiteral("L1")};
    KakutiLabelX = {0, 1063}, KakutiLabelY = {0, 2053};
  });
  struct Case {
    Byte show_lots;
    bool closed;
    int loads;   // the drawing read the lot files itself
    int sides;   // A-B, B-C and, closed, C-A
  } cases[] = {{0, false, 1, 2}, {1, false, 0, 2}, {0, true, 1, 3}, {1, true, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ShowLots " << int(c.show_lots) << (c.closed ? " closed" : " open"));
    Clear_Plot_List();
    closed = c.closed;
    ShowLots = c.show_lots;
    if (c.show_lots == 1) Services().Load_All_Kakuti();   // the plan's own lists
    loads = 0;
    if (c.show_lots == 0) KakutiVertexTotal = KakutiCount = 0;
    Plot_Lots();
    EXPECT_EQ(loads, c.loads);
    int sides = 0;
    for (Integer i = 1; i <= PlotLineCount; ++i) sides += PlotLine[i].Kind == 12;
    EXPECT_EQ(sides, c.sides);
    EXPECT_NE(Text(QStringLiteral("L1")), nullptr);
    EXPECT_NE(Text(QStringLiteral("20.000")), nullptr);
    EXPECT_EQ(Text(QStringLiteral("22.361")) != nullptr, c.closed) << "the closing side's length";
    // The plan's lists stay as the display condition keeps them.
    EXPECT_EQ(KakutiVertexTotal, c.show_lots == 1 ? (c.closed ? 4 : 3) : 0);
  }
  Services().Load_All_Kakuti.Uninstall();
  ShowLots = 0;
  KakutiVertexTotal = KakutiCount = 0;
}

// Upright symbols (kind 4) on paper: a tick 1 m up (type 2), a circle of
// 0.2 m 1 m below its vertex (type 3) at every vertex, and a tick 1 m up
// from the first vertex only (type 5).
class Upright_Symbol_Test : public Drawing_Test {
 protected:
  void SetUp() override {
    Drawing_Test::SetUp();
    LineSymbolElement.assign(1, {});
    LineSymbol.assign(1, {});
    LineSymbolElementCount = LineSymbolCount = 0;
    Clear_Symbol_Lines();
    QString m;
    ASSERT_TRUE(Parse_Line_Symbol(QStringLiteral("mark"),
                                  {QStringLiteral("'"), QStringLiteral("1,0,0,0,4,4,"), QStringLiteral("2,0,0,1,0,0,"),
                                   QStringLiteral("3,-1,0,0,0,0.2,"), QStringLiteral("5,0,0,1,0,0,")},
                                  m));
  }
  void TearDown() override {
    Clear_Symbol_Lines();
    LineSymbolElement.assign(1, {});
    LineSymbol.assign(1, {});
    LineSymbolElementCount = LineSymbolCount = 0;
    Drawing_Test::TearDown();
  }
  static void Put_Line(std::initializer_list<std::pair<Double, Double>> vertices) {
    SymbolLineCount = 1;
    SymbolLine.assign(3, {});
    SymbolLineRec& r = SymbolLine[1];
    r.Used = 1, r.SymbolIndex = 1, r.Color = 255, r.Scale = 1;
    for (const auto& [x, y] : vertices) {
      ++r.VertexCount;
      r.VertexX[r.VertexCount] = x, r.VertexY[r.VertexCount] = y;
    }
  }
  static void Turn(Double rotation) {
    ZuRotation = rotation;
    PaperFrameX2 = PaperFrameX1 + ZuGroundWidth * std::cos(ZuRotation);
    PaperFrameY2 = PaperFrameY1 + ZuGroundWidth * std::sin(ZuRotation);
    Set_Paper_World_Centre();
    Fill_Paper_Range();
  }
};

// In a drawing turned by 30 degrees every copy stands upright on the sheet
// at its own vertex.
TEST_F(Upright_Symbol_Test, CopiesStandUprightAtTheirVertices) {
  Turn(HalfPi + 30 * Pi / 180);
  const Double vx[] = {PaperWorldX, PaperWorldX + 10, PaperWorldX - 5}, vy[] = {PaperWorldY, PaperWorldY + 3, PaperWorldY - 8};
  Put_Line({{vx[0], vy[0]}, {vx[1], vy[1]}, {vx[2], vy[2]}});
  Plot_Symbol_Line(1);
  EXPECT_EQ(ZuRotation, HalfPi + 30 * Pi / 180);
  int ticks = 0, circles = 0;
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& l = PlotLine[i];
    EXPECT_EQ(l.Kind, 13);
    if (l.Shape == 2) {
      ++circles;
      continue;
    }
    ++ticks;
    // From a vertex's place on the sheet 2 mm (1 m at 1:500) straight up.
    bool at_vertex = false;
    for (int k = 0; k < 3; ++k) {
      Double px, py;
      World_To_Paper(vx[k], vy[k], px, py);
      at_vertex = at_vertex || (std::fabs(l.X1 - px) < 1e-6 && std::fabs(l.Y1 - py) < 1e-6);
    }
    EXPECT_TRUE(at_vertex) << i;
    EXPECT_NEAR(l.X2 - l.X1, 2, 1e-6);
    EXPECT_NEAR(l.Y2 - l.Y1, 0, 1e-6);
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(circles, 3);
}

// Each figure of a copy is on paper only where all of it lies inside the
// sheet, whether or not its vertex does; the first vertex's own figures
// (types 5 to 7) go by the point they start from.
TEST_F(Upright_Symbol_Test, EachFigureGoesByWhereItLands) {
  for (const Double rotation : {HalfPi, HalfPi + 30 * Pi / 180}) {
    SCOPED_TRACE(rotation);
    Turn(rotation);
    Clear_Plot_List();
    // On the sheet's middle line, half a metre below the top of its drawable
    // area (20 + 257 mm), 0.2 m above it, and at the middle.
    Double ax, ay, bx, by;
    Paper_To_World(277 - 1, 105, ax, ay);
    Paper_To_World(277 + 0.4, 105, bx, by);
    Put_Line({{ax, ay}, {bx, by}, {PaperWorldX, PaperWorldY}});
    Plot_Symbol_Line(1);
    int ticks = 0, circles = 0;
    for (Integer i = 1; i <= PlotLineCount; ++i) PlotLine[i].Shape == 2 ? ++circles : ++ticks;
    // The first vertex: its type-5 tick (from the vertex, on paper) and its
    // circle; its type-2 tick would end off the sheet. The second: only its
    // circle, back on the sheet. The third: all of it.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(circles, 3);
  }
}

TEST(Arc_Sector, AngleInsideTheSweep) {
  const struct {
    Double start, angle, end;
    bool outside;
  } cases[] = {{1, 1, 2, true}, {1, 2, 2, true}, {1, 1.5, 2, false}, {6, 0.1, 0.5, false}, {1, 1.5, 1, true}};
  for (const auto& c : cases)
    EXPECT_EQ(Is_Angle_Outside_Sector(c.start, c.angle, c.end), c.outside) << c.start << " " << c.angle;
}

TEST(Arc_Clip, ArcEndsAtTheMarkOutline) {
  Clear_Plot_List();
  PlotMarkType = 1, PlotMarkSize = 2;
  Add_Plot_Mark(0, 0, 20);  // on the arc's circle at drawing angle 0
  PlotX1 = 0, PlotY1 = 0, PlotX2 = 0, PlotY2 = HalfPi, PlotSize = 20;
  LineStartMark = 1, LineEndMark = -1;
  Add_Plot_Line(0, 2, 0);
  Double x = 0, y = 0;
  ASSERT_EQ(Clip_Arc_At_Plot_Mark(1, 1, x, y), 0);
  EXPECT_NEAR(std::hypot(x, y), 20, 1e-6);          // on the arc's circle
  EXPECT_NEAR(std::hypot(x - 0, y - 20), 1, 1e-6);  // and on the mark's
  EXPECT_GT(x, 0);                                  // moved back along the arc
  for (Integer type : {5, 6, 7}) {
    PlotMark[1].MarkType = type;
    ASSERT_EQ(Clip_Arc_At_Plot_Mark(1, 1, x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 20);
  }
  PlotMark[1].MarkType = 0;
  EXPECT_EQ(Clip_Arc_At_Plot_Mark(1, 1, x, y), -1);
  // A segment from a size-2 circle's centre along +Y stops at (X, Y + 1).
  PlotMark[1].MarkType = 1;
  ASSERT_EQ(Clip_Line_At_Plot_Mark(1, 0, 20, 0, 30, x, y), 0);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 21, 1e-9);
  PlotMark[1].MarkType = 0;
  ASSERT_EQ(Clip_Line_At_Plot_Mark(1, 0, 20, 0, 30, x, y), 0);
  EXPECT_EQ(y, 20);
  Clear_Plot_List();
  LineStartMark = -1;
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

// The north arrow: a figure of one stroke pointing up, turned with the plan.
TEST_F(Drawing_Test, NorthArrowTurnsWithTheDrawing) {
  Services().Read_Houi_Jwk.Install([](const QString& path) {
    if (!path.endsWith(QStringLiteral("Houi/north.jwk"))) return false;
    PlotFigure.assign(2, {});
    PlotFigureCount = 1;
    PlotFigure[1].Shape = 1;
    PlotFigure[1].X1 = 0, PlotFigure[1].Y1 = 0, PlotFigure[1].X2 = 10, PlotFigure[1].Y2 = 0;
    return true;
  });
  ZuDrawNorth = 1;
  ZuNorthFile = QStringLiteral("north.jwk");
  ZuRotation = HalfPi + 30 * Pi / 180;
  Plot_Title_Block();
  const PlotLineRec* stroke = nullptr;
  const PlotLineRec* box = nullptr;
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    if (PlotLine[i].Kind == 5 && PlotLine[i].Shape == 1) stroke = &PlotLine[i];
    if (PlotLine[i].Shape == 3) box = &PlotLine[i];
  }
  ASSERT_NE(stroke, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(stroke->Color, 255);
  // Turned as the plan is: the plan's north lies 30 degrees left of up.
  EXPECT_NEAR(Calc_Direction_Angle(stroke->X1, stroke->Y1, stroke->X2, stroke->Y2), TwoPi - 30 * Pi / 180, 1e-9);
  Double nx, ny, cx, cy;
  World_To_Paper(PaperWorldX, PaperWorldY, cx, cy);
  World_To_Paper(PaperWorldX + 10, PaperWorldY, nx, ny);
  EXPECT_NEAR(Calc_Direction_Angle(cx, cy, nx, ny), TwoPi - 30 * Pi / 180, 1e-9);
  EXPECT_EQ(box->GroupNo, stroke->GroupNo);
  EXPECT_EQ(PlotGroupNo, 0);
  // A missing figure adds nothing else.
  Clear_Plot_List();
  ZuNorthFile = QStringLiteral("none.jwk");
  Plot_Title_Block();
  for (Integer i = 1; i <= PlotLineCount; ++i) EXPECT_NE(PlotLine[i].Kind, 5);
  Services().Read_Houi_Jwk.Uninstall();
  ZuDrawNorth = 0;
}

// The route on paper: BP, a simple curve of R 20 turning right by 90
// degrees, a clothoid curve (R 20, A 15) turning left by 90 degrees, EP; all
// inside the A4 sheet at 1:500 (X 1000 to 1128.5, Y 2000 to 2085).
class Route_Drawing_Test : public Drawing_Test {
 protected:
  void SetUp() override {
    Drawing_Test::SetUp();
    Set_Route(1120);
  }
  void TearDown() override {
    IpCount = 0;
    IpPoint.assign(1, IpPointRec{});
    MainPointCount = 0;
    MainPoint.assign(1, MainPointRec{});
    ZuDrawRoutes = 0;
    Drawing_Test::TearDown();
  }
  static void Set_Route(Double ep_x) {
    const struct {
      const char* name;
      Double x, y, r, a1, a2;
    } ips[] = {{"BP", 1010, 2010, 0, 0, 0}, {"IP1", 1070, 2010, 20, 0, 0}, {"IP2", 1070, 2070, 20, 15, 15},
               {"EP", ep_x, 2070, 0, 0, 0}};
    IpPoint.assign(1, IpPointRec{});
    for (const auto& p : ips) {
      IpPointRec r;
      r.Name = QString::fromLatin1(p.name);
      r.X = p.x, r.Y = p.y, r.R = p.r, r.A1 = p.a1, r.A2 = p.a2;
      IpPoint.push_back(r);
    }
    IpCount = 4;
    MainPointCount = 0;
    Calc_Main_Points();
  }
  static const MainPointRec* Main(Byte kind, int nth = 1) {
    for (Integer i = 1; i <= MainPointCount; ++i)
      if (MainPoint[i].Kind == kind && --nth == 0) return &MainPoint[i];
    return nullptr;
  }
  static int Count(Long colour) {
    int n = 0;
    for (Integer i = 1; i <= PlotLineCount; ++i) n += PlotLine[i].Deleted == 0 && PlotLine[i].Color == colour;
    return n;
  }
  static bool Has_Segment(Long colour, Double x1, Double y1, Double x2, Double y2) {
    Double a, b, c, d;
    World_To_Paper(x1, y1, a, b);
    World_To_Paper(x2, y2, c, d);
    for (Integer i = 1; i <= PlotLineCount; ++i) {
      const PlotLineRec& l = PlotLine[i];
      if (l.Color == colour && std::hypot(l.X1 - a, l.Y1 - b) < 1e-6 && std::hypot(l.X2 - c, l.Y2 - d) < 1e-6)
        return true;
    }
    return false;
  }
};

TEST_F(Route_Drawing_Test, PolygonStraightsArcAndClothoidsAsChords) {
  ZuDrawRoutes = 1;
  PlotLineType = 3;  // left dashed by an earlier layer
  Plot_Lines_Lots_Routes();
  EXPECT_EQ(Count(RouteIpColor), 3);
  for (Integer d = 1; d <= 3; ++d)
    EXPECT_TRUE(Has_Segment(RouteIpColor, IpPoint[d].X, IpPoint[d].Y, IpPoint[d + 1].X, IpPoint[d + 1].Y)) << d;
  const MainPointRec *bp = Main(MpBp), *bc = Main(MpBc), *ec = Main(MpEc), *ka1 = Main(MpKa1), *ka2 = Main(MpKa2);
  const MainPointRec* ep = Main(MpEp);
  ASSERT_TRUE(bp && bc && ec && ka1 && ka2 && ep);
  // The straights: BP-BC, EC-KA-1 and KA-2-EP; none between points of one chainage.
  EXPECT_TRUE(Has_Segment(RouteStraightColor, bp->X, bp->Y, bc->X, bc->Y));
  EXPECT_TRUE(Has_Segment(RouteStraightColor, ec->X, ec->Y, ka1->X, ka1->Y));
  EXPECT_TRUE(Has_Segment(RouteStraightColor, ka2->X, ka2->Y, ep->X, ep->Y));
  // The first arc: 31.416 m of arc is 62.8 mm at 1:500, so 63 chords, each
  // end 40 mm from the centre on paper.
  Double cx, cy;
  World_To_Paper(bc->X + 20 * std::cos(bc->Direction), bc->Y + 20 * std::sin(bc->Direction), cx, cy);
  int on_arc = 0;
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (l.Color == RouteStraightColor && std::fabs(std::hypot(l.X1 - cx, l.Y1 - cy) - 40) < 1e-6 &&
        std::fabs(std::hypot(l.X2 - cx, l.Y2 - cy) - 40) < 1e-6)
      ++on_arc;
  }
  EXPECT_EQ(on_arc, int(std::nearbyint(2 * 20 * HalfPi)));
  // The second arc, turning left, sweeps its own short way: the straights,
  // both arcs and nothing else.
  const MainPointRec* sp2 = Main(MpSp, 2);
  ASSERT_NE(sp2, nullptr);
  EXPECT_EQ(Count(RouteStraightColor), 3 + on_arc + int(std::nearbyint(2 * sp2->Length)));
  int long_pieces = 0;
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& l = PlotLine[i];
    long_pieces += l.Color == RouteStraightColor && std::hypot(l.X2 - l.X1, l.Y2 - l.Y1) > 1.2;
  }
  EXPECT_EQ(long_pieces, 3);  // chords of about a millimetre, the arcs' way round
  // Each clothoid of 11.25 m (22.5 mm, 22 chords when halves go to even)
  // runs from its KA to its KE.
  const MainPointRec *ke1 = Main(MpKe1), *ke2 = Main(MpKe2);
  ASSERT_TRUE(ke1 && ke2);
  const int clothoid = Count(RouteClothoidColor);
  EXPECT_GE(clothoid, 44);
  EXPECT_LE(clothoid, 46);
  for (const auto& ends : {std::pair{ka1, ke1}, std::pair{ka2, ke2}}) {
    Double kx, ky, ex, ey;
    World_To_Paper(ends.first->X, ends.first->Y, kx, ky);
    World_To_Paper(ends.second->X, ends.second->Y, ex, ey);
    bool starts = false, ends_at = false;
    for (Integer i = 1; i <= PlotLineCount; ++i) {
      const PlotLineRec& l = PlotLine[i];
      if (l.Color != RouteClothoidColor) continue;
      starts = starts || std::hypot(l.X1 - kx, l.Y1 - ky) < 1e-6;
      ends_at = ends_at || std::hypot(l.X2 - ex, l.Y2 - ey) < 1e-3;
    }
    EXPECT_TRUE(starts);
    EXPECT_TRUE(ends_at);
  }
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    EXPECT_EQ(PlotLine[i].LineType, 0) << i;
    EXPECT_EQ(PlotLine[i].Width, 1) << i;
  }
  // Off, the route leaves nothing; the symbol lines still come.
  Clear_Plot_List();
  ZuDrawRoutes = 0;
  Plot_Lines_Lots_Routes();
  EXPECT_EQ(PlotLineCount, 0);
}

// An EP off the paper takes the last IP leg and the last straight with it,
// whole; the rest of the route stays.
TEST_F(Route_Drawing_Test, SegmentsWithAnEndOffThePaperAreLeftOut) {
  ZuDrawRoutes = 1;
  Plot_Route();
  const int legs = Count(RouteIpColor), straights = Count(RouteStraightColor), clothoids = Count(RouteClothoidColor);
  Clear_Plot_List();
  Set_Route(1140);
  Plot_Route();
  EXPECT_EQ(Count(RouteIpColor), legs - 1);
  EXPECT_EQ(Count(RouteStraightColor), straights - 1);
  EXPECT_EQ(Count(RouteClothoidColor), clothoids);
  // A stale table is built again from the IP list before drawing.
  Clear_Plot_List();
  MainPointCount = 0;
  Plot_Route();
  EXPECT_EQ(Count(RouteStraightColor), straights - 1);
}

}  // namespace
}  // namespace brolvex
