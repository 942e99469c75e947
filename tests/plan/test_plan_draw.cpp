// The drawing primitives: segment clipping against an independent oracle,
// arcs whose centre lies off the picture, chord counts, the grid interval,
// the black-on-black rule, labels and the part transform.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <functional>
#include <random>

#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanFacet.h"
#include "plan/CadStore.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Memory.h"
#include "plan/PlanState.h"
#include "plan/PlanTexts.h"
#include "core/Genba.h"
#include "core/SiteFiles.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

// The visible part by sampling: the window is convex, so the inside points
// of the segment form one interval of the parameter.
std::optional<std::pair<Double, Double>> Sampled_Inside(Double x1, Double y1, Double x2, Double y2,
                                                        Double xmin, Double ymin, Double xmax,
                                                        Double ymax, int n) {
  int first = -1, last = -1;
  for (int i = 0; i <= n; ++i) {
    const Double t = Double(i) / n;
    const Double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
    if (x >= xmin && x <= xmax && y >= ymin && y <= ymax) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return std::nullopt;
  return std::pair<Double, Double>{Double(first) / n, Double(last) / n};
}

TEST(PlanClip, AgreesWithSamplingOnRandomSegments) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<Double> u(-50, 150);
  std::uniform_int_distribution<int> pick(0, 5);
  const Double xmin = 0, ymin = 0, xmax = 100, ymax = 60;
  const int n = 4000;
  int visible = 0;
  for (int k = 0; k < 5000; ++k) {
    Double x1 = u(rng), y1 = u(rng), x2 = u(rng), y2 = u(rng);
    // A third of the segments run parallel to an axis, some along an edge line.
    switch (pick(rng)) {
      case 0: x2 = x1; break;
      case 1: y2 = y1; break;
      default: break;
    }
    const auto got = Clip_Segment_To_View(x1, y1, x2, y2, xmin, ymin, xmax, ymax);
    const auto want = Sampled_Inside(x1, y1, x2, y2, xmin, ymin, xmax, ymax, n);
    const Double len = std::hypot(x2 - x1, y2 - y1);
    const Double tol = len / n * 1.5 + 1e-9;
    if (!want) {
      EXPECT_FALSE(got) << x1 << "," << y1 << " " << x2 << "," << y2;
      continue;
    }
    if (!got) {
      // Only a visible part shorter than the sampling step may be missed.
      EXPECT_LE((want->second - want->first) * len, tol) << x1 << "," << y1 << " " << x2 << "," << y2;
      continue;
    }
    ++visible;
    const Double wx1 = x1 + want->first * (x2 - x1), wy1 = y1 + want->first * (y2 - y1);
    const Double wx2 = x1 + want->second * (x2 - x1), wy2 = y1 + want->second * (y2 - y1);
    EXPECT_NEAR(got->x1, wx1, tol);
    EXPECT_NEAR(got->y1, wy1, tol);
    EXPECT_NEAR(got->x2, wx2, tol);
    EXPECT_NEAR(got->y2, wy2, tol);
  }
  EXPECT_GT(visible, 1000);
}

TEST(PlanClip, AxisParallelSegmentsFromEverySide) {
  struct Case {
    Double x1, y1, x2, y2;
    Double ex1, ey1, ex2, ey2;
  } cases[] = {
      {150, 30, -50, 30, 100, 30, 0, 30},   // constant Y, top to bottom
      {-50, 30, 150, 30, 0, 30, 100, 30},   // bottom to top
      {50, -20, 50, 90, 50, 0, 50, 60},     // constant X, left to right
      {50, 90, 50, -20, 50, 60, 50, 0},     // right to left
      {50, 30, 50, 90, 50, 30, 50, 60},     // inside to beyond the right edge
      {120, 10, 50, 10, 100, 10, 50, 10},   // from above to inside
  };
  for (const Case& c : cases) {
    const auto s = Clip_Segment_To_View(c.x1, c.y1, c.x2, c.y2, 0, 0, 100, 60);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->x1, c.ex1);
    EXPECT_DOUBLE_EQ(s->y1, c.ey1);
    EXPECT_DOUBLE_EQ(s->x2, c.ex2);
    EXPECT_DOUBLE_EQ(s->y2, c.ey2);
  }
  // Touching a corner in one point, or missing the window, draws nothing.
  EXPECT_FALSE(Clip_Segment_To_View(-10, 10, 10, -10, 0, 0, 100, 60));
  EXPECT_FALSE(Clip_Segment_To_View(-10, 70, 200, 500, 0, 0, 100, 60));
}

TEST(PlanDraw, ChordCountsAndCaps) {
  // An arc 50 m long (radius 100, central angle 0.5).
  EXPECT_EQ(Arc_Chord_Count(100, 0.5, 10), 30);
  EXPECT_EQ(Arc_Chord_Count(100, 0.5, 2), 20);
  EXPECT_EQ(Arc_Chord_Count(100, 0.5, 15), 100);
  EXPECT_EQ(Arc_Chord_Count(100, 0.5, 0.02), 0);
  EXPECT_EQ(Arc_Chord_Count(1000, 6, 10), 300);
}

TEST(PlanDraw, GridIntervalExamples) {
  struct Case {
    Double span, interval;
  } cases[] = {{1000, 200}, {3333, 650}, {12345, 2400}, {80, 15}, {30, 6},
               {2, 0.2},    {0.3, 0.02}, {0.05, 0}};
  for (const Case& c : cases) EXPECT_NEAR(Grid_Interval_For(c.span), c.interval, 1e-9) << c.span;
  EXPECT_EQ(Grid_Label(0.5), QStringLiteral("Grid: 0.5m"));
  EXPECT_EQ(Grid_Label(20), QStringLiteral("Grid: 20m"));
}

class PlanPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlanView = Plan_View{};
    PlanView.PlanPicWidth = 200;
    PlanView.PlanPicHeight = 100;
    Compute_View_Window(PlanView, 0, false, 0, 0, 100, 200);   // the whole picture at 1 m/px
    PlanView.PixPerMeterX = PlanView.PixPerMeterY = 1;
    PlanView.ViewScale = 1;
    PlanView.ViewXMin = 0, PlanView.ViewXMax = 100, PlanView.ViewYMin = 0, PlanView.ViewYMax = 200;
    picture.Resize(200, 100);
    picture.Clear(0xFFFFFF);
    PlanBackColor = 0xFFFFFF;
  }
  QRgb At(int column, int row) { return picture.Buffer().pixel(column, row) & 0xFFFFFF; }
  int Count(QRgb rgb) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) n += At(x, y) == rgb;
    return n;
  }
  Plan_Picture picture;
};

TEST_F(PlanPaintTest, ArcWithCentreOutsideShowsItsVisiblePart) {
  // Centre 50 m west of the picture, radius 80: the rim crosses the picture.
  picture.Paint([](Plan_Canvas& c) { Draw_Arc(c, 50, -50, 80, 255, 0, 0); });
  EXPECT_GT(Count(0xFF0000), 50);
  // The rim crosses row 50 (X = 50) at column 30 (Y = 30).
  bool near = false;
  for (int x = 28; x <= 32; ++x) near |= At(x, 50) == 0xFF0000;
  EXPECT_TRUE(near);
  // A quarter arc facing away from the picture shows nothing.
  picture.Clear(0xFFFFFF);
  picture.Paint([](Plan_Canvas& c) { Draw_Arc(c, 50, -50, 80, 255, HalfPi, Pi + HalfPi); });
  EXPECT_EQ(Count(0xFF0000), 0);
}

TEST_F(PlanPaintTest, BlackOnBlackTurnsWhiteOnlyWhenClipped) {
  PlanBackColor = 0;
  picture.Clear(0);
  picture.Paint([](Plan_Canvas& c) {
    Draw_Line_Clipped(c, 20, 10, 20, 190, 0, 1, 1);   // row 80
    Draw_Line_Styled(c, 60, 10, 60, 190, 0, 1, 1);    // row 40
  });
  EXPECT_EQ(At(100, 80), 0xFFFFFFu);
  EXPECT_EQ(At(100, 40), 0u);
}

TEST_F(PlanPaintTest, LabelsAndMarksOnlyStrictlyInside) {
  CurPointX = 100;   // on the top edge
  CurPointY = 50;
  CurPointName = QStringLiteral("P1");
  ColorDisplay = 1;
  picture.Paint([](Plan_Canvas& c) { Draw_Current_Point(c, 255); });
  EXPECT_EQ(Count(0xFF0000), 0);
  CurPointX = 50;
  picture.Paint([](Plan_Canvas& c) { Draw_Current_Point(c, 255); });
  EXPECT_EQ(At(55, 50), 0xFF0000u);   // the 5-pixel circle's east side
}

// Free texts of kinds 1 and 2 are set as the print sets them: kind 1 at
// angle 0 runs its characters along the baseline, each turned a quarter;
// kind 2 at 90° stacks upright characters up the picture, 0.8 of the text
// height apart for Latin letters.
TEST_F(PlanPaintTest, TextKindsAreSetAsThePrintSetsThem) {
  const auto ink = [&] {
    QRect box;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (At(x, y) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
  };
  const auto draw = [&](Integer kind, Integer escapement, Double x, Double y) {
    picture.Clear(0xFFFFFF);
    PlanTextCount = 1;
    PlanText.assign(3, PlanTextRec{});
    PlanTextRec& r = PlanText[1];
    r.Used = 1, r.Color = 0, r.Size = 16, r.Escapement = escapement, r.X = x, r.Y = y;
    r.Text = QStringLiteral("IIII"), r.Layout = kind, r.Angle = Pi;
    EditTextIndex = 0;
    picture.Paint([](Plan_Canvas& c) { Draw_Plan_Texts(c, 1, 0); });
    return ink();
  };
  const QRect along = draw(1, 0, 50, 20);
  ASSERT_FALSE(along.isEmpty());
  EXPECT_GT(along.width(), 3 * 16 * 0.8);   // four characters along the row
  EXPECT_LT(along.height(), 16);
  const QRect stacked = draw(2, 900, 10, 100);
  ASSERT_FALSE(stacked.isEmpty());
  EXPECT_GT(stacked.height(), 3 * 16 * 0.8);   // four upright letters, one above the other
  EXPECT_LT(stacked.width(), 8);               // each an upright stroke
  PlanTextCount = 0;
  PlanText.assign(2, PlanTextRec{});
}

// The plan seam draws the texts on its own picture: the working copy alone
// (mode -1, index 0, while the editing index is 9999), or the list's texts
// without the working copy; a text under edit is left out.
TEST_F(PlanPaintTest, ThePlanSeamDrawsTheWorkingCopyOrTheList) {
  PicMain_Plan plan(&picture);
  PlanTextCount = 1;
  PlanText.assign(3, PlanTextRec{});
  const auto text_at = [](PlanTextRec& r, Double x, Double y, Long colour) {
    r.Used = 1, r.Color = colour, r.Size = 16, r.X = x, r.Y = y, r.Text = QStringLiteral("IIII"), r.Angle = Pi;
  };
  text_at(PlanText[0], 50, 20, 0x0000FF);    // the working copy, red, on the left
  text_at(PlanText[1], 50, 120, 0xFF0000);   // the list's text, blue, on the right
  const struct {
    int mode, index;
    Integer editing;
    bool red, blue;
  } cases[] = {{-1, 0, 9999, true, false}, {1, 0, 0, false, true}, {1, 0, 1, false, false}, {-1, 0, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.editing);
    picture.Clear(0xFFFFFF);
    EditTextIndex = c.editing;
    plan.Draw_Plan_Texts(c.mode, c.index);
    EXPECT_EQ(Count(0xFF0000) > 0, c.red);
    EXPECT_EQ(Count(0x0000FF) > 0, c.blue);
  }
  EditTextIndex = 0;
  PlanTextCount = 0;
  PlanText.assign(2, PlanTextRec{});
}

TEST_F(PlanPaintTest, ArrowHeadPointsBack) {
  picture.Resize(200, 200);
  picture.Clear(0xFFFFFF);
  picture.Paint([](Plan_Canvas& c) { Draw_Arrow(c, 100, 100, 0, 100, 255); });
  // Head strokes from (row 0, column 100) down to the left and right at 30 degrees.
  // Half-way along each stroke: 15 pixels from the tip.
  auto near = [&](Double column, Double row) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (At(int(std::lround(column)) + dx, int(std::lround(row)) + dy) == 0xFF0000u) return true;
    return false;
  };
  EXPECT_TRUE(near(100 - 15 * std::sin(Pi / 6), 15 * std::cos(Pi / 6)));
  EXPECT_TRUE(near(100 + 15 * std::sin(Pi / 6), 15 * std::cos(Pi / 6)));
  EXPECT_FALSE(near(100 - 15 * std::sin(Pi / 6), 100 - 15 * std::cos(Pi / 6)));
}

TEST_F(PlanPaintTest, FillPolygonInEachFillStyle) {
  // The square X 20..80, Y 20..80 in RGB(180, 180, 255), outlined in black;
  // its inside is rows 21..79 and columns 21..79.
  const std::vector<Double> x{0, 20, 20, 80, 80}, y{0, 20, 80, 80, 20};
  const QRgb fill = 0xB4B4FF;
  auto inside_filled = [&](int column, int row) { return At(column, row) == fill; };
  struct Case {
    int style;
    const char* what;
  } cases[] = {{FillSolid, "solid"}, {FillTransparent, "none"}, {FillUpwardDiagonal, "up"},
               {FillDownwardDiagonal, "down"}, {9, "none"}};
  for (const Case& k : cases) {
    picture.Clear(0xFFFFFF);
    picture.fore_color = 0;
    picture.fill_solid = true;
    picture.fill_color = 0x00FF00;
    picture.Paint([&](Plan_Canvas& c) { Fill_Polygon(c, x, y, 4, k.style, 0xFFB4B4); });
    const std::string what = k.what;
    int filled = 0, rising = 0, falling = 0;
    for (int row = 22; row <= 78; ++row)
      for (int column = 22; column <= 78; ++column) {
        if (!inside_filled(column, row)) continue;
        ++filled;
        rising += inside_filled(column + 1, row - 1);
        falling += inside_filled(column + 1, row + 1);
      }
    const int all = 57 * 57;
    if (what == "solid") { EXPECT_EQ(filled, all); }
    if (what == "none") { EXPECT_EQ(filled, 0) << k.style; }
    if (what == "up" || what == "down") {
      EXPECT_GT(filled, all / 20) << k.style;
      EXPECT_LT(filled, all / 2) << k.style;
      // Lines from lower left to upper right, or from upper left to lower right.
      EXPECT_EQ(what == "up" ? rising : falling, filled) << k.style;
      EXPECT_EQ(what == "up" ? falling : rising, 0) << k.style;
    }
    EXPECT_EQ(At(20, 50), 0u) << "the outline in the fore colour, style " << k.style;
    EXPECT_EQ(At(10, 50), 0xFFFFFFu) << "nothing outside, style " << k.style;
    // The picture's own fill (of circles) is not changed by the polygon's.
    EXPECT_TRUE(picture.fill_solid);
    EXPECT_EQ(picture.fill_color, 0x00FF00);
  }
}

// The point layer of the redraw: the name-prefix filter shows the points
// whose name begins with one of its characters, or with exclusion on hides
// them; a point is drawn in the colour of its kind (kinds above 20 in that
// of kind 9) and labelled only when the view shows detail.
TEST_F(PlanPaintTest, PointPrefixFilterColoursAndLabels) {
  struct Point {
    const char* name;
    Integer kind;
    Double y;
    Long colour;   // &HBBGGRR
  } const points[] = {{"A1", 1, 15, 0x0000C0}, {"B7", 2, 35, 0x00C000}, {"C3", 25, 55, 0xC00000}, {"", 3, 75, 0xC000C0}};
  const QRgb shown_as[] = {0xC00000, 0x00C000, 0x0000C0, 0xC000C0};   // the same colours as the picture holds them
  Clear_Point_List();
  for (Long i = 1; i <= 4; ++i) {
    const Point& p = points[i - 1];
    PointName[i] = QString::fromLatin1(p.name);
    PointKind[i] = p.kind;
    PointX[i] = 50;
    PointY[i] = p.y;
  }
  PointCount = 4;
  for (Long& c : PlotColors) c = 0x808080;
  PlotColors[1] = points[0].colour;
  PlotColors[2] = points[1].colour;
  PlotColors[9] = points[2].colour;
  PlotColors[3] = points[3].colour;
  ShowPointName = 1;
  LabelFontSize = 9;
  picture.Set_Visible(true);
  // Pixels of a colour in a box of the picture.
  auto count_in = [&](QRgb rgb, Double column0, Double row0, Double column1, Double row1) {
    int n = 0;
    for (int y = std::max(0, int(row0)); y <= std::min(picture.Height() - 1, int(row1)); ++y)
      for (int x = std::max(0, int(column0)); x <= std::min(picture.Width() - 1, int(column1)); ++x)
        n += At(x, y) == rgb;
    return n;
  };
  struct Case {
    const char* filter;
    Byte exclude;
    bool detail;
    bool shown[4];
  } const cases[] = {
      {"AB", 1, true, {false, false, true, false}},
      {" AB ", 1, false, {false, false, true, false}},
      {"AB", 0, true, {true, true, false, false}},
      {"AB", 0, false, {true, true, false, false}},
      {"", 0, true, {true, true, true, true}},
      {"", 1, false, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.filter << "' exclude " << int(c.exclude) << " detail " << c.detail);
    PrefixFilter = QString::fromLatin1(c.filter);
    PrefixFilterExclude = c.exclude;
    // 0.5 m a pixel across is the coarsest view with detail.
    if (c.detail) Compute_View_Window(PlanView, 0, false, 40, 0, 60, 100);
    else Compute_View_Window(PlanView, 0, false, 0, 0, 100, 200);
    ASSERT_EQ(PlanView.TenPixelLength <= 5, c.detail) << PlanView.TenPixelLength;
    Draw_Plan(picture, 0);
    EXPECT_EQ(PrefixFilter, QString::fromLatin1(c.filter).trimmed());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(points[i].name);
      Double row = 0, column = 0;
      World_To_Pixel(PlanView, 50, points[i].y, row, column);
      const int circle = count_in(shown_as[i], column - 4, row - 4, column + 4, row + 4);
      const int label = count_in(shown_as[i], column + 5, row - 30, column + 30, row + 4);
      EXPECT_EQ(circle > 0, c.shown[i]) << circle;
      EXPECT_EQ(label > 0, c.shown[i] && c.detail && i < 3) << label;
    }
  }
  PrefixFilter.clear();
  PrefixFilterExclude = 0;
  for (Long& c : PlotColors) c = 0;
  Clear_Point_List();
}

// A redraw after points were added starts from the picture the redraw
// before it kept, as it stood after the points: whatever changed between
// the two, the picture is the one a fresh drawing gives, the lot, CAD line,
// memo and text drawn over an added point beneath them, and it starts from
// the kept picture only when nothing beneath the lots changed.
TEST_F(PlanPaintTest, RedrawAfterAddedPointsGivesThePixelsOfAFreshDrawing) {
  const int width = 300, height = 200;
  auto site = [] {
    Clear_Point_List();
    Clear_Cad_Lines();
    Clear_Plan_Texts();
    for (Long i = 1; i <= 40; ++i) {
      PointName[i] = QStringLiteral("P%1").arg(i);
      PointKind[i] = Integer(i % 3);
      PointX[i] = 42 + Double(i % 5) * 3.5;
      PointY[i] = 2 + Double(i / 5) * 12;
      PointH[i] = 10 + Double(i);
    }
    PointCount = 40;
    for (Long& c : PlotColors) c = 0x808080;
    PlotColors[0] = 0x0000C0, PlotColors[1] = 0x00A000, PlotColors[2] = 0xC00000, PlotColors[10] = 0x00C0C0;
    // A lot whose first side runs where the added points go, a memo on the
    // first of them, a CAD line and a text among the points.
    KakutiVertex = {0, 1, 36, 40, 5, 1};
    KakutiRunLength = {0, 5, 0, 0, 0, 0};
    KakutiVertexTotal = 5;
    KakutiName = {QString(), QStringLiteral("L1")};
    KakutiLabelX = {0, 50};
    KakutiLabelY = {0, 50};
    KakutiCount = 1;
    Add_Cad_Line(1, 2, 39, 0xFF0000, 1, 0, 0, 0);
    MemoName[1] = QStringLiteral("m1");
    MemoX[1] = 45.5, MemoY[1] = 16, MemoKind[1] = 0;
    MemoCount = 1;
    Append_Plan_Text(QStringLiteral("TXT"), 0x404040, 0, 0, 0, 44, 60, 2, QString());
    ShowLots = ShowLineData = ShowGrid = ShowPointName = 1;
    ShowPointHeight = ShowPointMemo = 0;
    PrefixFilter.clear();
    PrefixFilterExclude = 0;
    LabelFontSize = 9;
    PlanBackColor = 0xFFFFFF;
    PlanView.PlanPicWidth = 300;
    PlanView.PlanPicHeight = 200;
    Compute_View_Window(PlanView, 0, false, 40, 0, 60, 100);
  };
  Long added = 0;
  // A point on the lot's first side (X = 45.5), the first under the memo.
  auto add = [&] {
    const Long i = ++PointCount;
    PointName[i] = QStringLiteral("N%1").arg(++added);
    PointKind[i] = 1;
    PointX[i] = 45.5;
    PointY[i] = 10 + 6 * Double(added);
    PointH[i] = 5;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool starts_from_kept;
  } const cases[] = {
      {"nothing else", [] {}, true},
      {"a lot, CAD line, memo and text changed", [] {
         KakutiVertex[3] = 20;
         CadLineColor[1] = 0x00FF00;
         MemoX[1] = 45;
         PlanText[1].Text = QStringLiteral("NEW");
       }, true},
      {"a point moved", [] { PointY[7] += 1.5; }, false},
      {"a point renamed", [] { PointName[8] = QStringLiteral("Q8"); }, false},
      {"a point's height, not shown", [] { PointH[9] = 99; }, true},
      {"a point's height, shown", [] { ShowPointHeight = 1, PointH[9] = 99; }, false},
      {"a point's memo, shown", [] { ShowPointMemo = 1, PointMemo[12] = QStringLiteral("memo"); }, false},
      {"a point deleted", [] { PointKind[10] = KindDeleted; }, false},
      {"a point's kind", [] { PointKind[11] = 0; }, false},
      {"the last point taken off", [] { --PointCount; }, false},
      {"a kind's colour", [] { PlotColors[1] = 0x0080FF; }, false},
      {"the prefix filter", [] { PrefixFilter = QStringLiteral("N"); }, false},
      {"names off", [] { ShowPointName = 0; }, false},
      {"the label size", [] { LabelFontSize = 11; }, false},
      {"the grid off", [] { ShowGrid = 0; }, false},
      {"the back colour", [] { PlanBackColor = 0xE0FFFF; }, false},
      {"the view", [] { Compute_View_Window(PlanView, 0, false, 41, 0, 61, 100); }, false},
      {"the map shown", [] { ShowMap = 1, BackImageState = 1; }, false},
      {"the DXF background on", [] { ShowDxfBackground = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    site();
    added = 0;
    Plan_Picture picture;
    picture.Resize(width, height);
    Draw_Plan(picture, 0);
    add();
    Draw_Plan(picture, 0);   // keeps what it drew
    ASSERT_TRUE(picture.redraw_memory);
    const Long reuses = picture.redraw_memory->reuses;
    c.change();
    add();
    Draw_Plan(picture, 0);
    EXPECT_EQ(picture.redraw_memory->reuses > reuses, c.starts_from_kept);
    Plan_Picture fresh;
    fresh.Resize(width, height);
    Draw_Plan(fresh, 0);
    EXPECT_TRUE(picture.Buffer() == fresh.Buffer());
    // And the redraw after the next reading, from whatever it kept then.
    add();
    Draw_Plan(picture, 0);
    Plan_Picture fresh2;
    fresh2.Resize(width, height);
    Draw_Plan(fresh2, 0);
    EXPECT_TRUE(picture.Buffer() == fresh2.Buffer());
  }
  Clear_Point_List();
  Clear_Cad_Lines();
  Clear_Plan_Texts();
  KakutiVertex = {0};
  KakutiRunLength = {0};
  KakutiVertexTotal = KakutiCount = MemoCount = 0;
  ShowLots = ShowLineData = ShowGrid = ShowPointName = ShowPointHeight = ShowPointMemo = ShowMap = 0;
  ShowDxfBackground = 0;
  BackImageState = 0;
  LabelFontSize = 0;
  PrefixFilter.clear();
  for (Long& c : PlotColors) c = 0;
}

TEST(PlanFacet, FontNameAndSizeStayOnThePictureAndReachADrawingUnderWay) {
  PicMain_Plan plan;
  Plan_Picture& picture = PicMain_Picture();
  const QFont kept = picture.font;
  plan.Set_Font_Size(13);
  plan.Set_Font_Name(QStringLiteral("ＭＳ 明朝"));
  EXPECT_EQ(plan.Font_Size(), 13);
  EXPECT_EQ(picture.font.family(), QStringLiteral("IPAMincho"));
  plan.Set_Font_Size(0);   // no size: kept
  EXPECT_EQ(plan.Font_Size(), 13);
  // Inside a redraw the painter carries the label size; a change of face
  // keeps that size, a change of size keeps the face.
  picture.Paint([&](Plan_Canvas& c) {
    QFont label(QStringLiteral("Noto Sans CJK JP"));
    label.setPointSize(7);
    c.painter.setFont(label);
    plan.Set_Font_Name(QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(c.painter.font().family(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(plan.Font_Size(), 7);
    plan.Set_Font_Size(11);
    EXPECT_EQ(c.painter.font().pointSize(), 11);
    EXPECT_EQ(c.painter.font().family(), QStringLiteral("IPAMincho"));
  });
  plan.Set_Font_Name(QStringLiteral("Noto Serif CJK JP"));   // other faces as named
  EXPECT_EQ(picture.font.family(), QStringLiteral("Noto Serif CJK JP"));
  picture.font = kept;
}

TEST(PlanDraw, PartTransformInReferenceDirectionIsIdentity) {
  PlotX1 = 10, PlotY1 = 20, PlotX3 = 0, PlotY3 = 0, PlotX4 = 5, PlotY4 = 5;
  Double x1 = 13, y1 = 27, x2 = 8, y2 = 19;
  Transform_Part_Item(1, 15, 25, x1, y1, x2, y2);
  EXPECT_NEAR(x1, 13, 1e-9);
  EXPECT_NEAR(y1, 27, 1e-9);
  EXPECT_NEAR(x2, 8, 1e-9);
  EXPECT_NEAR(y2, 19, 1e-9);
  Double a1 = 0.5, a2 = 1.5;
  Transform_Part_Item(2, 15, 25, x1, y1, a1, a2);
  EXPECT_NEAR(a1, 0.5, 1e-9);
  EXPECT_NEAR(a2, 1.5, 1e-9);
}

// A site read from a wild file: the fit-all view over coordinates of 1e308
// is no longer finite, over 1e300 it is a world wide. The redraw draws what
// it can and nothing at no finite pixel (the sanitized build checks it
// reaches no integer).
TEST(PlanDraw, FitAllOverWildCoordinates) {
  const Double sites[][3] = {{1e308, -1e308, 0}, {1e300, -1e300, 0}, {1e15, 0, 1}};
  for (const auto& xs : sites) {
    Clear_Point_List();
    for (int i = 1; i <= 3; ++i) {
      PointKind[i] = 1;
      PointName[i] = QStringLiteral("P%1").arg(i);
      PointX[i] = xs[i - 1];
      PointY[i] = -xs[i - 1];
    }
    PointCount = 3;
    ShowPointName = 1;
    PicMain_Picture().Resize(400, 300);
    PicMain_Picture().Set_Visible(true);
    PlanView.PlanPicWidth = 400;
    PlanView.PlanPicHeight = 300;
    Calc_Data_Extents(0);
    Fit_Plan_View();
    Draw_Plan(-1);
  }
  Clear_Point_List();
}

}  // namespace
}  // namespace brolvex
