// The DXF background: its three site files byte for byte (saved atomically,
// refused when crafted), and its drawing on the plan picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>

#include "Program_Folder_Test.h"
#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanLineLayer.h"
#include "plan/PlanPicture.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Memory.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanLineLayer.h"
#include "plan/PlanView.h"
#include "plot/Drawing.h"
#include "support/Start_State.h"

namespace brolvex {
namespace {

class DxfBackground : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    saved_site_ = GenbaFolder;
    GenbaFolder = dir_.path() + QStringLiteral("/site/");
    QDir().mkpath(GenbaFolder);
    Clear_Dxf_Background();
  }
  void TearDown() override {
    Clear_Dxf_Background();
    GenbaFolder = saved_site_;
    Program_Folder_Test::TearDown();
  }
  // One polyline of the vertices given and the points given.
  static void Make(std::vector<DxfXYRec> vertices, std::vector<DxfXYRec> points, Long colour = 0x0000FF) {
    Clear_Dxf_Background();
    const Long n = Long(vertices.size());
    Set_Dxf_Counts(n > 0 ? 1 : 0, n, Long(points.size()));
    for (Long j = 1; j <= n; ++j) DxfVertices[j] = vertices[j - 1];
    for (Long k = 1; k <= Long(points.size()); ++k) DxfPoints[k] = points[k - 1];
    if (n > 0) DxfLines[1] = {colour, 0, 1, 1, n, 0};
  }
  qint64 Size(const char* name) const {
    const QFileInfo f(GenbaFolder + QLatin1String(name));
    return f.exists() ? f.size() : -1;
  }
  QByteArray File(const char* name) const {
    QFile f(GenbaFolder + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Put(const char* name, const QByteArray& bytes) const {
    QFile f(GenbaFolder + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QString saved_site_;
};

TEST_F(DxfBackground, FilesSavedAndReopenedEqual) {
  Put("dxf_datP.qvn", QByteArray(84, '\0'));
  Make({{1.5, 2.5}, {-3, 4}}, {});
  ASSERT_TRUE(Save_Dxf_Background());
  EXPECT_EQ(Size("dxf_kanri.qvn"), 55);   // 4 + 17 * 3
  EXPECT_EQ(Size("dxf_dat.qvn"), 68);     // 4 + 16 * 4
  EXPECT_EQ(Size("dxf_datP.qvn"), -1);    // no points: the old file removed
  const QByteArray kanri = File("dxf_kanri.qvn"), dat = File("dxf_dat.qvn");
  // Count 1, entry 0 zeros, then colour, style, width, first, last, hidden.
  EXPECT_EQ(kanri.mid(0, 4), QByteArray("\x01\0\0\0", 4));
  EXPECT_EQ(kanri.mid(21, 17), QByteArray("\xFF\0\0\0\0\0\x01\0\x01\0\0\0\x02\0\0\0\0", 17));
  Clear_Dxf_Background();
  Load_Dxf_Background();
  EXPECT_EQ(DxfLineCount, 1);
  EXPECT_EQ(DxfVertexCount, 2);
  EXPECT_EQ(DxfVertices[2].X, -3);
  EXPECT_EQ(Build_Dxf_Kanri_Bytes(), kanri);
  EXPECT_EQ(Build_Dxf_Vertex_Bytes(DxfVertices, DxfVertexCount), dat);

  // Points only: the polyline files go, the points come back alone.
  Make({}, {{1, 2}, {3, 4}, {5, 6}});
  ASSERT_TRUE(Save_Dxf_Background());
  EXPECT_EQ(Size("dxf_kanri.qvn"), -1);
  EXPECT_EQ(Size("dxf_dat.qvn"), -1);
  EXPECT_EQ(Size("dxf_datP.qvn"), 84);
  Load_Dxf_Background();
  EXPECT_EQ(DxfLineCount, 0);
  EXPECT_EQ(DxfPointCount, 3);
  EXPECT_EQ(DxfPoints[3].Y, 6);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(DxfBackground, AFailedSaveIsReportedAndKeepsTheOldFile) {
  Make({{1, 1}, {2, 2}}, {});
  ASSERT_TRUE(Save_Dxf_Background());
  const QByteArray old = File("dxf_dat.qvn");
  Make({{7, 7}, {8, 8}, {9, 9}}, {});
  Inject_Save_Failure_After(10);
  EXPECT_FALSE(Save_Dxf_Background());
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(File("dxf_dat.qvn"), old);
}

TEST_F(DxfBackground, CraftedFilesAreRefused) {
  Make({{1, 1}, {2, 2}}, {{5, 5}});
  ASSERT_TRUE(Save_Dxf_Background());
  const QByteArray kanri = File("dxf_kanri.qvn"), dat = File("dxf_dat.qvn"), points = File("dxf_datP.qvn");
  QByteArray negative = kanri, beyond = kanri, huge = points;
  negative.replace(0, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
  beyond[21 + 12] = 3;                    // last vertex 3 of 2
  huge.replace(0, 4, QByteArray("\0\0\0\x40", 4));   // a billion points in 52 bytes
  const struct {
    const char* name;
    QByteArray bytes;
  } rows[] = {{"dxf_kanri.qvn", negative}, {"dxf_kanri.qvn", beyond}, {"dxf_kanri.qvn", kanri.left(40)},
              {"dxf_dat.qvn", dat.left(3)}, {"dxf_datP.qvn", huge}};
  for (const auto& row : rows) {
    Put("dxf_kanri.qvn", kanri);
    Put("dxf_dat.qvn", dat);
    Put("dxf_datP.qvn", points);
    Put(row.name, row.bytes);
    messages_.boxes.clear();
    Load_Dxf_Background();
    EXPECT_EQ(DxfLineCount + DxfVertexCount + DxfPointCount, 0) << row.name;
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("DXF背景のファイルが壊れているため、読み込みませんでした。"));
  }
  // The polylines without their vertices are dropped, the points kept, no message.
  Put("dxf_kanri.qvn", kanri);
  Put("dxf_datP.qvn", points);
  QFile::remove(GenbaFolder + QStringLiteral("dxf_dat.qvn"));
  messages_.boxes.clear();
  Load_Dxf_Background();
  EXPECT_EQ(DxfLineCount, 0);
  EXPECT_EQ(DxfPointCount, 1);
  EXPECT_TRUE(messages_.boxes.empty());
}

class DxfBackgroundDrawing : public DxfBackground {
 protected:
  void SetUp() override {
    DxfBackground::SetUp();
    PlanView = Plan_View{};
    PlanView.PlanPicWidth = 400;
    PlanView.PlanPicHeight = 300;
    PicMain_Picture().Resize(400, 300);
    Set_View_Window(0, 0, 0, 300, 400);
    PicMain_Picture().Clear(0xFFFFFF);
    ShowDxfBackground = 1;
    DxfOriginalColors = 1;
    DxfBackColor = 0x00FF00;
  }
  void TearDown() override {
    ShowDxfBackground = 0;
    DxfBackground::TearDown();
  }
  // Whether a pixel within one of the world position has the colour.
  static bool Colour_Near(Double x, Double y, Long colour) {
    Double row, col;
    World_To_Pixel(PlanView, x, y, row, col);
    const QImage& img = PicMain_Picture().Buffer();
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = int(std::lround(row)) + dr, c = int(std::lround(col)) + dc;
        if (img.valid(c, r) && (img.pixel(c, r) & 0xFFFFFF) == (Plan_Rgb(colour) & 0xFFFFFF)) return true;
      }
    return false;
  }
  Double mid_x() const { return (PlanView.ViewXMin + PlanView.ViewXMax) / 2; }
  Double mid_y() const { return (PlanView.ViewYMin + PlanView.ViewYMax) / 2; }
};

TEST_F(DxfBackgroundDrawing, ColoursSwitchesAndHiddenRecords) {
  const Double x = mid_x(), y = mid_y();
  Make({{x, y - 50}, {x, y + 50}}, {{x - 40, y}});
  const QImage blank = PicMain_Picture().Buffer();
  ShowDxfBackground = 0;
  Draw_Dxf_Background(PicMain_Picture());
  EXPECT_EQ(PicMain_Picture().Buffer(), blank);
  ShowDxfBackground = 1;
  Draw_Dxf_Background(PicMain_Picture());
  EXPECT_TRUE(Colour_Near(x, y, 0x0000FF));
  // the point's ring, 2 pixels about it
  EXPECT_TRUE(Colour_Near(x - 40 + 2 * PlanView.ViewScale, y, 0x8C8CF0));
  for (Byte other : {Byte(2), Byte(255)}) {
    PicMain_Picture().Clear(0xFFFFFF);
    DxfOriginalColors = other;
    Draw_Dxf_Background(PicMain_Picture());
    EXPECT_TRUE(Colour_Near(x, y, 0x00FF00));
  }
  PicMain_Picture().Clear(0xFFFFFF);
  DxfLines[1].Hidden = 1;
  Dxf_Background_Changed();
  Draw_Dxf_Background(PicMain_Picture());
  EXPECT_FALSE(Colour_Near(x, y, 0x00FF00));
}

class LineLayerBuild : public ::testing::Test {
 protected:
  void TearDown() override { Set_Line_Layer_Build_Helpers(-1); }
};

// The layer asks its source for the polylines in blocks that cover
// 1..polylines once each, none past the last: a source may hold no more
// records than it says. One thread asks in order; threads sharing the build
// each ask for their parts (in whatever order they come).
TEST_F(LineLayerBuild, PolylinesAreAskedForInBlocksWithinTheSource) {
  for (const auto& [polylines, helpers] : std::vector<std::pair<Long, int>>{
           {0, 0}, {1, 0}, {255, 0}, {256, 0}, {257, 0}, {600, 0}, {1, 3}, {257, 3}, {600, 3}, {5000, 7}}) {
    SCOPED_TRACE(polylines);
    SCOPED_TRACE(helpers);
    Set_Line_Layer_Build_Helpers(helpers);
    std::mutex asking;
    std::vector<Double> xy(2 * std::size_t(polylines + 1) + 2, 0.0);
    for (Long i = 1; i <= polylines; ++i) xy[2 * std::size_t(i)] = Double(i);
    std::vector<std::pair<Long, Long>> asked;
    Line_Layer_Source s;
    s.xy = xy.data();
    s.vertices = polylines;
    s.polylines = polylines;
    s.polylines_of = [&](Long first, Long count, Line_Layer_Polyline* out) {
      {
        const std::lock_guard<std::mutex> hold(asking);
        asked.emplace_back(first, count);
      }
      for (Long k = 0; k < count; ++k) out[k] = {0x0000FF, 1, 1, std::max<Long>(first + k - 1, 1), first + k, false};
    };
    Line_Layer layer;
    layer.Build(s);
    if (helpers > 0) std::sort(asked.begin(), asked.end());
    Long next = 1;
    for (const auto& [first, count] : asked) {
      EXPECT_EQ(first, next);
      EXPECT_GT(count, 0);
      next = first + count;
    }
    EXPECT_EQ(next, polylines + 1);
  }
}

// A layer's source held in lists of its own.
struct Held_Source {
  std::vector<Double> xy{0, 0};         // vertex 0 unused
  std::vector<Double> point_xy{0, 0};   // point 0 unused
  std::vector<Line_Layer_Polyline> polylines{{}};
  void Vertex(Double x, Double y) { xy.insert(xy.end(), {x, y}); }
  Long Vertices() const { return Long(xy.size() / 2) - 1; }
  // A polyline through the vertices given, of a pen.
  void Polyline(std::initializer_list<std::pair<Double, Double>> at, Long colour = 0x0000FF, int width = 1, int style = 1) {
    const Long first = Vertices() + 1;
    for (const auto& [x, y] : at) Vertex(x, y);
    polylines.push_back({colour, width, style, first, Vertices(), false});
  }
  Line_Layer_Source Source() const {
    Line_Layer_Source s;
    s.xy = xy.data();
    s.vertices = Vertices();
    s.polylines = Long(polylines.size()) - 1;
    s.polylines_of = [this](Long first, Long count, Line_Layer_Polyline* out) {
      std::copy_n(polylines.begin() + first, count, out);
    };
    s.point_xy = point_xy.data();
    s.points = Long(point_xy.size() / 2) - 1;
    return s;
  }
};

// The build's passes shared among threads, cut into parts of a few items,
// give the index one thread builds, bit for bit: over sources of no line,
// one, every line in one cell, lines on the cells' edges, far, infinite
// and unnumbered vertices with zeros of both signs, many pens (more than
// the parts have room for), points, a scatter of every kind of pen, and
// one large enough to be shared by the processors the test may run on.
TEST_F(LineLayerBuild, SharedPassesBuildTheIndexOneThreadBuilds) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<Double> place(0, 1000), step(-2, 2);
  struct Case {
    const char* name;
    std::function<void(Held_Source&)> make;
  };
  const Case cases[] = {
      {"none", [](Held_Source&) {}},
      {"one line", [](Held_Source& h) { h.Polyline({{10, 20}, {11, 22}}); }},
      {"one cell",
       [](Held_Source& h) {
         for (int i = 0; i < 500; ++i) h.Polyline({{5, 5}, {5 + 1e-6 * (i % 3), 5}}, 0x10 * (i % 4));
       }},
      {"cell edges",
       [](Held_Source& h) {
         for (int i = 0; i <= 40; ++i)
           for (int j = 0; j <= 40; ++j) h.Polyline({{i * 25.0, j * 25.0}, {i * 25.0 + 25, j * 25.0}});
       }},
      {"far, infinite, unnumbered and signed zeros",
       [](Held_Source& h) {
         const Double inf = HUGE_VAL, nan = std::nan("");
         h.Polyline({{-0.0, 0.0}, {0.0, -0.0}});
         h.Polyline({{1e15, -1e15}, {1e15 + 1, -1e15}});
         h.Polyline({{inf, 3}, {4, -inf}, {nan, 5}, {6, 7}});
         h.Polyline({{nan, nan}, {nan, 1}});
         h.Polyline({{0.0, -0.0}, {-1e300, 1e300}});
         for (int i = 0; i < 200; ++i) h.Polyline({{i % 2 ? -0.0 : 0.0, 0.0}, {1e-300 * i, -0.0}});
       }},
      {"a pen each line",
       [&](Held_Source& h) {
         for (int i = 0; i < 300; ++i) {
           const Double x = place(random), y = place(random);
           h.Polyline({{x, y}, {x + step(random), y + step(random)}}, i);
         }
       }},
      {"points",
       [&](Held_Source& h) {
         h.Polyline({{0, 0}, {1000, 1000}});
         for (int i = 0; i < 700; ++i) h.point_xy.insert(h.point_xy.end(), {place(random), i % 50 ? place(random) : 500.0});
         h.point_xy.insert(h.point_xy.end(), {std::nan(""), 1.0});
       }},
      {"scatter",
       [&](Held_Source& h) {
         for (int i = 0; i < 3000; ++i) {
           const Double x = place(random), y = place(random);
           const int kind = i % 11;
           if (kind == 0) {
             // A polyline of several pieces, some across the whole extent.
             const Long first = h.Vertices() + 1;
             for (int k = 0; k < 40; ++k) h.Vertex(x + k * (i % 3 ? 0.5 : 20), y + step(random));
             h.polylines.push_back({0xFF0000, 1, 1, first, h.Vertices(), false});
           } else {
             h.Polyline({{x, y}, {x + step(random), y + step(random)}}, 0x100 * (i % 5), kind == 3 ? 3 : 1,
                        kind == 4 ? 2 : kind == 5 ? -1 : 1);
             if (kind == 6) h.polylines.back().hidden = true;
           }
         }
       }},
      // Enough vertices for the build to be shared by the processors, in
      // parts of thousands of items whose edges fall inside runs of a pen.
      {"shared by the processors",
       [&](Held_Source& h) {
         for (int i = 0; i < 270000; ++i) {
           const Double x = place(random), y = place(random);
           h.Polyline({{x, y}, {x + step(random), y + step(random)}}, 0x100 * ((i / 1000) % 7));
         }
       }},
  };
  std::vector<Held_Source> held(std::size(cases));
  for (std::size_t c = 0; c < std::size(cases); ++c) cases[c].make(held[c]);
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(cases[c].name);
    Set_Line_Layer_Build_Helpers(0);
    Line_Layer alone;
    alone.Build(held[c].Source());
    // -1: as many as the processors give, where the build is large enough.
    for (const int helpers : {-1, 1, 3, 7}) {
      SCOPED_TRACE(helpers);
      Set_Line_Layer_Build_Helpers(helpers);
      Line_Layer shared;
      shared.Build(held[c].Source());
      EXPECT_TRUE(shared.Same_Index(alone));
      // Built again in the memory of the last build.
      shared.Build(held[c].Source());
      EXPECT_TRUE(shared.Same_Index(alone));
    }
    // The comparison sees a source of another case.
    Line_Layer other;
    other.Build(held[(c + 1) % std::size(cases)].Source());
    EXPECT_FALSE(other.Same_Index(alone));
  }
}

// A polyline of each stored style and width, drawn alone: the solid ones of
// one pixel and the wide or dashed ones each ink pixels of its colour, a
// wide one more than a thin one, and the style that draws nothing none.
TEST_F(DxfBackgroundDrawing, EveryStyleAndWidthIsDrawnAsItsRecordSays) {
  const Double x = mid_x(), y = mid_y();
  const struct {
    Integer style, width;
    bool inked;
  } cases[] = {{0, 1, true}, {6, 1, true}, {0, 3, true}, {1, 1, true}, {2, 1, true},
               {3, 2, true}, {4, 1, true}, {5, 1, false}, {5, 3, false}};
  auto inked = [&](Integer style, Integer width) {
    Make({{x, y - 60}, {x + 5, y}, {x, y + 60}}, {});
    DxfLines[1].Style = style;
    DxfLines[1].Width = width;
    Dxf_Background_Changed();
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
    const QImage& img = PicMain_Picture().Buffer();
    int count = 0;
    for (int r = 0; r < img.height(); ++r)
      for (int c = 0; c < img.width(); ++c) count += (img.pixel(c, r) & 0xFFFFFF) == (Plan_Rgb(0x0000FF) & 0xFFFFFF);
    return count;
  };
  const int thin = inked(0, 1);
  EXPECT_GT(thin, 50);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style << ", width " << c.width);
    const int count = inked(c.style, c.width);
    if (!c.inked) {
      EXPECT_EQ(count, 0);
    } else if (c.width > 1) {
      EXPECT_GT(count, thin * 3 / 2);
    } else {
      EXPECT_GT(count, thin / 4);
    }
  }
}

// A vertex far off the picture cuts the stroke at 10,000 pixels, and the
// polyline is drawn again where it comes back.
TEST_F(DxfBackgroundDrawing, FarVerticesAreClippedNotCutOff) {
  const Double x = mid_x(), y = mid_y(), far = 20000 * PlanView.ViewScale;
  Make({{x, y - 100}, {x, y}, {x - far, y}, {x - 50, y + 100}}, {});
  Draw_Dxf_Background(PicMain_Picture());
  EXPECT_TRUE(Colour_Near(x, y - 50, 0x0000FF));   // first side
  EXPECT_TRUE(Colour_Near(x - 30, y, 0x0000FF));   // towards the far vertex
  // back from the far vertex: within the picture near the last vertex
  const Double t = 0.999;
  EXPECT_TRUE(Colour_Near(x - far + t * (far - 50), y + t * 100, 0x0000FF));
}

// A lattice of `side` x `side` separate lines `length` long, `spacing`
// apart from (0, 0), turned a little more each, each in a colour of its own
// when `colour` is -1.
void Make_Lattice(int side, Double spacing, Double length, Long colour) {
  Clear_Dxf_Background();
  const Long n = Long(side) * side;
  Set_Dxf_Counts(n, 2 * n, 0);
  for (Long i = 0; i < n; ++i) {
    const Double x = Double(i / side) * spacing + spacing / 3, y = Double(i % side) * spacing + spacing / 3;
    const Double a = Double(i) * 0.37;
    DxfVertices[2 * i + 1] = {x, y};
    DxfVertices[2 * i + 2] = {x + length * std::cos(a), y + length * std::sin(a)};
    DxfLines[i + 1] = {colour >= 0 ? colour : i + 1, 0, 1, 2 * i + 1, 2 * i + 2, 0};
  }
}

bool Inked(const QImage& image, int column, int row) {
  return image.valid(column, row) && (image.pixel(column, row) & 0xFFFFFF) != 0xFFFFFF;
}

// Lines shorter than a pixel each ink the pixel they lie in; zoomed in until
// they are many pixels long, the picture is that of a painter drawing them
// smoothly, wherever its line covers a pixel more than half, and nowhere
// it covers nothing.
TEST_F(DxfBackgroundDrawing, ShortLinesInkTheirPixelsAndLongOnesFollowTheLine) {
  // 2.8 pixels apart: each line's pixels are its own.
  Make_Lattice(100, 0.005, 0.001, -1);
  Set_View_Window(0, -0.01, -0.01, 0.51, 0.51);
  ASSERT_GT(PlanView.ViewScale, 0.0015);
  Draw_Dxf_Background(PicMain_Picture());
  const QImage& fit = PicMain_Picture().Buffer();
  Long missed = 0;
  for (Long i = 1; i <= DxfLineCount; ++i) {
    Double r1, c1, r2, c2;
    World_To_Pixel(PlanView, DxfVertices[2 * i - 1].X, DxfVertices[2 * i - 1].Y, r1, c1);
    World_To_Pixel(PlanView, DxfVertices[2 * i].X, DxfVertices[2 * i].Y, r2, c2);
    bool found = false;
    for (int row = int(std::floor(std::min(r1, r2))); row <= int(std::floor(std::max(r1, r2))); ++row)
      for (int column = int(std::floor(std::min(c1, c2))); column <= int(std::floor(std::max(c1, c2))); ++column)
        found |= fit.valid(column, row) && (fit.pixel(column, row) & 0xFFFFFF) == (Plan_Rgb(DxfLines[i].Color) & 0xFFFFFF);
    missed += !found;
  }
  EXPECT_EQ(missed, 0);

  const struct {
    Double size;   // the window's side, metres
  } zooms[] = {{0.06}, {0.03}};
  for (const auto& zoom : zooms) {
    SCOPED_TRACE(zoom.size);
    Set_View_Window(0, 0.2, 0.2, 0.2 + zoom.size, 0.2 + zoom.size);
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
    const QImage& ours = PicMain_Picture().Buffer();
    QImage smooth(ours.size(), QImage::Format_RGB32);
    smooth.fill(Qt::white);
    {
      QPainter p(&smooth);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::FlatCap));
      for (Long i = 1; i <= DxfLineCount; ++i) {
        Double r1, c1, r2, c2;
        World_To_Pixel(PlanView, DxfVertices[2 * i - 1].X, DxfVertices[2 * i - 1].Y, r1, c1);
        World_To_Pixel(PlanView, DxfVertices[2 * i].X, DxfVertices[2 * i].Y, r2, c2);
        p.drawLine(QPointF(c1, r1), QPointF(c2, r2));
      }
    }
    Long covered = 0, covered_missed = 0, ink = 0, ink_bare = 0;
    for (int row = 0; row < ours.height(); ++row)
      for (int column = 0; column < ours.width(); ++column) {
        const int coverage = 255 - qRed(smooth.pixel(column, row));
        const bool inked = Inked(ours, column, row);
        if (coverage > 153) {
          ++covered;
          covered_missed += !inked;
        }
        if (inked) {
          ++ink;
          ink_bare += coverage == 0;
        }
      }
    ASSERT_GT(covered, 200);
    EXPECT_LE(covered_missed, covered / 100) << covered;
    EXPECT_EQ(ink_bare, 0) << ink;
  }
}

// A pan shifts the picture's own drawing of the background by whole pixels
// and draws the strips it uncovers: the same pixels as drawing it afresh
// there. The view is set by hand to numbers the arithmetic holds exactly.
TEST_F(DxfBackgroundDrawing, APannedPictureEqualsOneDrawnAfresh) {
  Clear_Dxf_Background();
  const Long n = 3000;
  Set_Dxf_Counts(n, 2 * n, 40);
  for (Long i = 0; i < n; ++i) {
    // Within 8 m, on 1/1024 m: lines of up to 2 m, some shorter than a pixel.
    const Double x = Double((i * 7919) % 8192) / 1024, y = Double((i * 104729) % 8192) / 1024;
    const Double dx = Double((i * 31) % 2048 - 1024) / 1024, dy = Double((i * 17) % 64 - 32) / 1024;
    DxfVertices[2 * i + 1] = {x, y};
    DxfVertices[2 * i + 2] = {x + (i % 3 == 0 ? dy : dx), y + (i % 3 == 0 ? dx : dy)};
    DxfLines[i + 1] = {0x0000FF + (i % 5) * 0x2000, 0, 1, 2 * i + 1, 2 * i + 2, 0};
  }
  for (Long k = 1; k <= 40; ++k) DxfPoints[k] = {Double(k) / 5, Double(41 - k) / 5};
  auto view = [](Double x_min, Double y_min) {
    PlanView.PixPerMeterX = PlanView.PixPerMeterY = 64;
    PlanView.ViewScale = 1.0 / 64;
    PlanView.ViewXMin = x_min;
    PlanView.ViewYMin = y_min;
    PlanView.ViewXMax = x_min + 300.0 / 64;
    PlanView.ViewYMax = y_min + 400.0 / 64;
  };
  const struct {
    int columns, rows;   // the pan in pixels
  } pans[] = {{7, 0}, {0, -5}, {-13, 9}, {120, 80}, {0, 0}};
  view(0, 0);
  Draw_Dxf_Background(PicMain_Picture());
  Double x_min = 0, y_min = 0;
  for (const auto& pan : pans) {
    SCOPED_TRACE(pan.columns * 1000 + pan.rows);
    x_min += pan.rows / 64.0;
    y_min += pan.columns / 64.0;
    view(x_min, y_min);
    PicMain_Picture().Clear(0xFFFFFF);
    const std::uint64_t drawn = Line_Layer_Pixels_Drawn();
    Draw_Dxf_Background(PicMain_Picture());
    // Only the strips the pan uncovers are drawn.
    EXPECT_LE(Line_Layer_Pixels_Drawn() - drawn, std::uint64_t(std::abs(pan.columns) * 300 + std::abs(pan.rows) * 400));
    const QImage panned = PicMain_Picture().Buffer();
    Plan_Picture fresh;
    fresh.Resize(400, 300);
    fresh.Clear(0xFFFFFF);
    Draw_Dxf_Background(fresh);
    int differ = 0, ink = 0;
    for (int row = 0; row < 300; ++row)
      for (int column = 0; column < 400; ++column) {
        differ += panned.pixel(column, row) != fresh.Buffer().pixel(column, row);
        ink += panned.pixel(column, row) != 0xFFFFFFFF;
      }
    EXPECT_EQ(differ, 0) << ink;
  }
}

// Pans as the plan's pan makes them, the distance rounded to the millimetre:
// at 540 pixels a metre a pan of 80 pixels moves the view 0.148 m, 79.92
// pixels, and one of 45 pixels 0.083 m, 44.82 pixels, so the picture kept
// from the view before lies a fraction of a pixel off the points. After each pan the plan equals one drawn afresh, and
// the way back to the first view gives the first picture again.
TEST_F(DxfBackgroundDrawing, PansOfRoundedDistancesKeepTheBackgroundWhereAFreshDrawingPutsIt) {
  Clear_Dxf_Background();
  const Long n = 4000;
  Set_Dxf_Counts(n, 2 * n, 0);
  for (Long i = 0; i < n; ++i) {
    // Lines of up to 0.25 m within a square of 2 m, some shorter than a pixel.
    const Double x = 10 + Double((i * 7919) % 2000) / 1000, y = 20 + Double((i * 104729) % 2000) / 1000;
    const Double dx = Double((i * 31) % 500 - 250) / 1000, dy = Double((i * 17) % 9 - 4) / 1000;
    DxfVertices[2 * i + 1] = {x, y};
    DxfVertices[2 * i + 2] = {x + (i % 3 == 0 ? dy : dx), y + (i % 3 == 0 ? dx : dy)};
    DxfLines[i + 1] = {0x0000FF + (i % 5) * 0x2000, 0, 1, 2 * i + 1, 2 * i + 2, 0};
  }
  Install_Cadio_Services();
  Clear_Point_List();
  // 0.5 m over 300 pixels less the margins: 540 pixels a metre.
  Set_View_Window(0, 11.0, 20.2, 11.5, 20.7);
  ASSERT_GT(PlanView.PixPerMeterY, 500);
  auto fresh_drawing = [] {
    Plan_Picture fresh;
    fresh.Resize(400, 300);
    Draw_Plan(fresh, -1);
    return fresh.Buffer();
  };
  ShowDxfBackground = 0;
  const QRgb bare = fresh_drawing().pixel(0, 0);
  ShowDxfBackground = 1;
  Draw_Plan(-1);
  const QImage first = PicMain_Picture().Buffer();
  const struct {
    int columns, rows, times;   // the pan in pixels, and how many times
  } pans[] = {{80, 45, 7}, {-13, 9, 2}, {13, -9, 2}, {-80, -45, 7}};
  for (const auto& pan : pans) {
    for (int k = 0; k < pan.times; ++k) {
      SCOPED_TRACE(QStringLiteral("(%1, %2) #%3").arg(pan.columns).arg(pan.rows).arg(k + 1).toStdString());
      const std::uint64_t drawn = Line_Layer_Pixels_Drawn();
      Pan_View(pan.columns, pan.rows);
      // Only the strips the pan uncovers are drawn.
      EXPECT_LE(Line_Layer_Pixels_Drawn() - drawn, std::uint64_t(std::abs(pan.columns) * 300 + std::abs(pan.rows) * 400));
      const QImage kept = PicMain_Picture().Buffer(), fresh = fresh_drawing();
      int differ = 0, ink = 0;
      for (int row = 0; row < 300; ++row)
        for (int column = 0; column < 400; ++column) {
          differ += kept.pixel(column, row) != fresh.pixel(column, row);
          ink += kept.pixel(column, row) != bare;
        }
      EXPECT_EQ(differ, 0) << ink;
      ASSERT_GT(ink, 1000);
    }
  }
  EXPECT_EQ(PicMain_Picture().Buffer(), first);
}

// Every way the processor has of drawing the solid one-pixel lines gives the
// pixels of walking each segment with the clip's tests: separate lines of up
// to a pixel and a half (most passing no pixel centre), at any place and
// turn, some with ends on pixel centres and borders; polylines of up to 24
// segments; lines crossing the picture's edge; in colours enough that the
// order of lines inking one pixel shows.
TEST_F(DxfBackgroundDrawing, EveryWayOfDrawingTheLinesGivesThePixelsOfTheWalk) {
  Clear_Dxf_Background();
  std::mt19937 random(19);
  auto uniform = [&](Double a, Double b) { return std::uniform_real_distribution<Double>(a, b)(random); };
  const Long lines = 20000;
  std::vector<DxfXYRec> vertices;
  std::vector<DxfLineRec> records;
  // At 64 pixels a metre, from (0, 0): 300 x 400 pixels over 4.69 x 6.25 m.
  for (Long i = 0; i < lines; ++i) {
    const Long first = Long(vertices.size()) + 1;
    const int kind = int(i % 10);
    Double x = uniform(-0.1, 4.8), y = uniform(-0.1, 6.35);
    if (kind == 1) {
      // On a quarter of a pixel: ends on centres and borders.
      x = std::round(x * 256) / 256;
      y = std::round(y * 256) / 256;
    }
    vertices.push_back({x, y});
    const int segments = kind == 9 ? 2 + int(random() % 23) : 1;
    for (int s = 0; s < segments; ++s) {
      const Double length = (kind == 8 ? uniform(0, 200) : kind == 9 ? uniform(0, 6) : uniform(0, 1.5)) / 64;
      const Double turn = uniform(0, 6.2832);
      x += length * std::cos(turn);
      y += length * std::sin(turn);
      if (kind == 1) {
        x = std::round(x * 256) / 256;
        y = std::round(y * 256) / 256;
      }
      vertices.push_back({x, y});
    }
    records.push_back({0x000080 + Long(random() % 64) * 0x010203, 0, 1, first, Long(vertices.size()), 0});
  }
  Set_Dxf_Counts(lines, Long(vertices.size()), 0);
  std::copy(vertices.begin(), vertices.end(), DxfVertices.begin() + 1);
  std::copy(records.begin(), records.end(), DxfLines.begin() + 1);
  Dxf_Background_Changed();
  auto drawn = [](Line_Layer_Path way) {
    Set_Line_Layer_Widest_Path(way);
    Plan_Picture fresh;
    fresh.Resize(400, 300);
    fresh.Clear(0xFFFFFF);
    Draw_Dxf_Background(fresh);
    Set_Line_Layer_Widest_Path(Line_Layer_Path::Avx2);
    return fresh.Buffer();
  };
  const struct {
    const char* what;
    std::function<void()> set;
  } views[] = {
      {"64 pixels a metre, exactly",
       [] {
         PlanView.PixPerMeterX = PlanView.PixPerMeterY = 64;
         PlanView.ViewScale = 1.0 / 64;
         PlanView.ViewXMin = PlanView.ViewYMin = 0;
         PlanView.ViewXMax = 300.0 / 64;
         PlanView.ViewYMax = 400.0 / 64;
       }},
      {"fitted to a window of no round numbers", [] { Set_View_Window(0, 0.0137, 0.0291, 4.6173, 6.2409); }},
      {"a sixth as many pixels", [] { Set_View_Window(0, -3.1, -4.3, 25.3, 33.7); }},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(view.what);
    view.set();
    const QImage walked = drawn(Line_Layer_Path::Walk);
    int ink = 0;
    for (int row = 0; row < 300; ++row)
      for (int column = 0; column < 400; ++column) ink += walked.pixel(column, row) != 0xFFFFFFFF;
    EXPECT_GT(ink, 3000);
    for (const Line_Layer_Path way : {Line_Layer_Path::Avx2, Line_Layer_Path::Pairs}) {
      if (!Can_Draw_Line_Layer(way)) continue;
      const QImage image = drawn(way);
      int differ = 0;
      for (int row = 0; row < 300; ++row)
        for (int column = 0; column < 400; ++column) differ += image.pixel(column, row) != walked.pixel(column, row);
      EXPECT_EQ(differ, 0) << "way " << int(way) << ", " << ink << " inked";
    }
  }
}

// Lines of several pens over one place are drawn in the order of their
// pens (the order the file first gives each), each pen's lines in the
// file's order: where they cross, the pen met last is on top.
TEST_F(DxfBackgroundDrawing, LinesOfSeveralPensCrossingDrawInTheOrderOfTheirPens) {
  // On a pixel's centre.
  const Double x = mid_x() + PlanView.ViewScale / 2, y = mid_y() + PlanView.ViewScale / 2, d = 10 * PlanView.ViewScale;
  const Long red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
  const struct {
    std::vector<Long> colours;   // of lines through (x, y) in the file's order
    Long top;
  } cases[] = {
      {{red, blue, red}, blue},
      {{blue, red, blue, red}, red},
      {{red, red, blue}, blue},
      {{green, red, green, blue, red, green}, blue},
      {{red}, red},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colours.size() << " lines, top " << c.top);
    Clear_Dxf_Background();
    const Long n = Long(c.colours.size());
    Set_Dxf_Counts(n, 2 * n, 0);
    for (Long i = 0; i < n; ++i) {
      // Along either diagonal through (x, y) by turns: all of one box, so
      // all in one cell of the index.
      const Double t = Pi / 4 + Double(i % 2) * Pi / 2;
      DxfVertices[2 * i + 1] = {x - d * std::cos(t), y - d * std::sin(t)};
      DxfVertices[2 * i + 2] = {x + d * std::cos(t), y + d * std::sin(t)};
      DxfLines[i + 1] = {c.colours[std::size_t(i)], 0, 1, 2 * i + 1, 2 * i + 2, 0};
    }
    Dxf_Background_Changed();
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
    Double row, col;
    World_To_Pixel(PlanView, x, y, row, col);
    const QRgb at = PicMain_Picture().Buffer().pixel(int(std::floor(col)), int(std::floor(row)));
    EXPECT_EQ(at & 0xFFFFFF, Plan_Rgb(c.top) & 0xFFFFFF);
  }
}

// Thousands of such crossings over the whole view, their lines in no order
// in the file and each crossing in a cell of its own: the pen the file gives
// second is on top at every one, wherever its line stands in the file.
TEST_F(DxfBackgroundDrawing, CrossingsAllOverABackgroundInNoOrderDrawTheLaterPenOnTop) {
  const Double scale = PlanView.ViewScale, d = 2 * scale;
  const Long red = 0x0000FF, blue = 0xFF0000;
  struct Crossing_Line {
    Double x, y, turn;
    Long colour;
  };
  std::vector<Crossing_Line> lines;
  // A crossing every six pixels, on a pixel's centre.
  for (int i = 0; i < 49; ++i)
    for (int j = 0; j < 66; ++j) {
      const Double x = PlanView.ViewXMin + (6 * i + 3.5) * scale, y = PlanView.ViewYMin + (6 * j + 3.5) * scale;
      lines.push_back({x, y, Pi / 4, red});
      lines.push_back({x, y, 3 * Pi / 4, blue});
    }
  std::mt19937 random(93);
  std::shuffle(lines.begin(), lines.end(), random);
  // Red the file's first pen.
  std::iter_swap(lines.begin(), std::find_if(lines.begin(), lines.end(), [&](const Crossing_Line& l) { return l.colour == red; }));
  Clear_Dxf_Background();
  const Long n = Long(lines.size());
  Set_Dxf_Counts(n, 2 * n, 0);
  for (Long i = 0; i < n; ++i) {
    const Crossing_Line& l = lines[std::size_t(i)];
    DxfVertices[2 * i + 1] = {l.x - d * std::cos(l.turn), l.y - d * std::sin(l.turn)};
    DxfVertices[2 * i + 2] = {l.x + d * std::cos(l.turn), l.y + d * std::sin(l.turn)};
    DxfLines[i + 1] = {l.colour, 0, 1, 2 * i + 1, 2 * i + 2, 0};
  }
  Dxf_Background_Changed();
  PicMain_Picture().Clear(0xFFFFFF);
  Draw_Dxf_Background(PicMain_Picture());
  int wrong = 0;
  for (const Crossing_Line& l : lines) {
    Double row, col;
    World_To_Pixel(PlanView, l.x, l.y, row, col);
    const QRgb at = PicMain_Picture().Buffer().pixel(int(std::floor(col)), int(std::floor(row)));
    if ((at & 0xFFFFFF) != (Plan_Rgb(blue) & 0xFFFFFF) && ++wrong <= 5)
      ADD_FAILURE() << "at (" << l.x << ", " << l.y << "): " << std::hex << at;
  }
  EXPECT_EQ(wrong, 0);
}

// A view of a corner of the background visits the pieces and points of the
// cells near it, not every one: the index's cells each begin where those
// before them end. The whole background visits each, some twice where the
// threads' bands meet.
TEST_F(DxfBackgroundDrawing, AViewOfACornerVisitsOnlyThePiecesNearIt) {
  // 100 x 100 separate lines of 0.5 m, one every 2 m over 200 m, without
  // points and with a point a metre beside each line.
  const Long side = 100, lines = side * side;
  for (const Long points : {Long(0), lines}) {
    SCOPED_TRACE(points);
    Clear_Dxf_Background();
    Set_Dxf_Counts(lines, 2 * lines, points);
    for (Long i = 0; i < lines; ++i) {
      const Double x = 2.0 * Double(i / side), y = 2.0 * Double(i % side);
      DxfVertices[std::size_t(2 * i + 1)] = {x, y};
      DxfVertices[std::size_t(2 * i + 2)] = {x + 0.3, y + 0.4};
      DxfLines[std::size_t(i + 1)] = {0x0000FF, 0, 1, 2 * i + 1, 2 * i + 2, 0};
      if (points > 0) DxfPoints[std::size_t(i + 1)] = {x + 1, y + 1};
    }
    Dxf_Background_Changed();
    const std::uint64_t items = std::uint64_t(lines + points);
    const struct {
      const char* what;
      Double x0, y0, x1, y1;
      std::uint64_t at_least, at_most;
    } views[] = {
        {"all of it", -1, -1, 201, 201, items, 2 * items},
        {"a tenth of each side", 0, 0, 20, 20, items / 100, items / 5},
        {"the far corner", 180, 180, 200, 200, items / 100, items / 5},
    };
    for (const auto& view : views) {
      SCOPED_TRACE(view.what);
      Set_View_Window(0, view.x0, view.y0, view.x1, view.y1);
      Plan_Picture fresh;
      fresh.Resize(400, 300);
      fresh.Clear(0xFFFFFF);
      const std::uint64_t before = Line_Layer_Pieces_Visited();
      Draw_Dxf_Background(fresh);
      const std::uint64_t visited = Line_Layer_Pieces_Visited() - before;
      EXPECT_GE(visited, view.at_least);
      EXPECT_LE(visited, view.at_most);
    }
  }
}

// A line at any edge or corner of the background is drawn in a view of it
// alone, a view smaller than half a cell of the index: each line is listed
// in the cell that holds it, the first and last rows and columns included.
TEST_F(DxfBackgroundDrawing, ALineAtEachEdgeIsDrawnInAViewOfItAlone) {
  // 100 x 100 separate lines of 0.5 m, one every 2 m over 200 m: cells of
  // some 2.8 m.
  const Long side = 100, lines = side * side;
  Set_Dxf_Counts(lines, 2 * lines, 0);
  for (Long i = 0; i < lines; ++i) {
    const Double x = 2.0 * Double(i / side), y = 2.0 * Double(i % side);
    DxfVertices[std::size_t(2 * i + 1)] = {x, y};
    DxfVertices[std::size_t(2 * i + 2)] = {x + 0.3, y + 0.4};
    DxfLines[std::size_t(i + 1)] = {0x0000FF, 0, 1, 2 * i + 1, 2 * i + 2, 0};
  }
  Dxf_Background_Changed();
  const Double far = 2.0 * Double(side - 1);
  const struct {
    const char* what;
    Double x, y;   // the line's first end
  } edges[] = {{"the first corner", 0, 0},          {"the last corner", far, far}, {"first x, last y", 0, far},
               {"last x, first y", far, 0},         {"first x", 0, 100},           {"last x", far, 100},
               {"first y", 100, 0},                 {"last y", 100, far},          {"the middle", 100, 100}};
  for (const auto& e : edges) {
    SCOPED_TRACE(e.what);
    Set_View_Window(0, e.x + 0.1, e.y + 0.15, e.x + 0.2, e.y + 0.25);
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
    EXPECT_TRUE(Colour_Near(e.x + 0.15, e.y + 0.2, 0x0000FF));
  }
}

// Every line of a background scattered at random is drawn in a view of it
// alone: whichever cell of the index holds it, the first few among them, a
// view that meets its cell and none before it finds it there.
TEST_F(DxfBackgroundDrawing, EveryLineOfAScatteredBackgroundIsDrawnInAViewOfItAlone) {
  const Long lines = 3000;
  std::mt19937 draw(20261220);
  std::uniform_real_distribution<Double> place(0, 200), reach(0.15, 0.3);
  Set_Dxf_Counts(lines, 2 * lines, 0);
  std::vector<std::pair<Double, Double>> middles;
  for (Long i = 0; i < lines; ++i) {
    const Double x = place(draw), y = place(draw), dx = reach(draw), dy = reach(draw);
    DxfVertices[std::size_t(2 * i + 1)] = {x - dx, y - dy};
    DxfVertices[std::size_t(2 * i + 2)] = {x + dx, y + dy};
    DxfLines[std::size_t(i + 1)] = {0x0000FF, 0, 1, 2 * i + 1, 2 * i + 2, 0};
    middles.emplace_back(x, y);
  }
  Dxf_Background_Changed();
  QStringList missed;
  for (const auto& [x, y] : middles) {
    Set_View_Window(0, x - 0.05, y - 0.05, x + 0.05, y + 0.05);
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
    if (!Colour_Near(x, y, 0x0000FF)) missed << QStringLiteral("(%1, %2)").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
  }
  EXPECT_TRUE(missed.isEmpty()) << missed.size() << " not drawn: " << missed.mid(0, 8).join(u' ').toStdString();
}

// A redraw of the plan after a point was added starts from its kept picture
// while the background is shown and has not changed, and gives the pixels of
// a full redraw; a change of the background's lists draws it all again.
TEST_F(DxfBackgroundDrawing, TheRedrawKeepsItsPictureBeneathThePointsWithTheBackground) {
  Install_Cadio_Services();
  Make_Lattice(40, 7, 3, 0xFF0000);
  Clear_Point_List();
  ShowGrid = 1;
  auto add = [] {
    const Long i = PointCount + 1;
    PointX[i] = 10 + Double(i) * 3;
    PointY[i] = 20 + Double(i) * 5;
    PointKind[i] = 1;
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointCount = i;
  };
  Plan_Picture picture;
  picture.Resize(400, 300);
  add();
  Draw_Plan(picture, 0);
  add();
  Draw_Plan(picture, 0);
  ASSERT_TRUE(picture.redraw_memory);
  for (bool change : {false, true}) {
    SCOPED_TRACE(change);
    const Long reuses = picture.redraw_memory->reuses;
    if (change) {
      DxfVertices[5].X += 20;
      Dxf_Background_Changed();
    }
    add();
    Draw_Plan(picture, 0);
    EXPECT_EQ(picture.redraw_memory->reuses > reuses, !change);
    Plan_Picture fresh;
    fresh.Resize(400, 300);
    Draw_Plan(fresh, 0);
    EXPECT_TRUE(picture.Buffer() == fresh.Buffer());
  }
  Clear_Point_List();
  ShowGrid = 0;
}

// The start state put back before each test holds the background's lists as
// at start: a plan picture kept from the test before, with its lines
// beneath the points, is not taken for them.
TEST_F(DxfBackgroundDrawing, ListsPutBackBeforeATestAreDrawnAfresh) {
  Install_Cadio_Services();
  Make_Lattice(40, 7, 3, 0xFF0000);
  Plan_Picture picture;
  picture.Resize(400, 300);
  Draw_Plan(picture, 0);
  // What the fixture set, set again over the start state.
  const Plan_View view = PlanView;
  test::Restore_Start_State();
  PlanView = view;
  ShowDxfBackground = 1;
  DxfOriginalColors = 1;
  DxfBackColor = 0x00FF00;
  Install_Cadio_Services();
  ASSERT_EQ(DxfLineCount, 0) << "the background's lists are not put back";
  Draw_Plan(picture, 0);
  Plan_Picture fresh;
  fresh.Resize(400, 300);
  Draw_Plan(fresh, 0);
  EXPECT_TRUE(picture.Buffer() == fresh.Buffer()) << "the lines of the test before are still drawn";
}

// The data extents take the box of every vertex (of hidden polylines and of
// vertices no polyline holds too) and every point.
TEST_F(DxfBackground, DataExtentsTakeTheBackgroundsBox) {
  Install_Cadio_Services();
  Clear_Point_List();
  BackImageState = 0;
  Make({{1, 2}, {3, -4}}, {{-7, 5}});
  Set_Dxf_Counts(1, 3, 1);
  DxfVertices[3] = {9, 1};
  DxfLines[1].Hidden = 1;
  Calc_Data_Extents(1);
  EXPECT_EQ(DataMinX, -7);
  EXPECT_EQ(DataMaxX, 9);
  EXPECT_EQ(DataMinY, -4);
  EXPECT_EQ(DataMaxY, 5);
  // Left out, with no site point: the extents stay as they were.
  DataMinX = 123;
  Calc_Data_Extents(0);
  EXPECT_EQ(DataMinX, 123);
}

// The files read and written again are the same bytes, whatever the entries
// 0 and count+1 and the fields hold.
TEST_F(DxfBackground, FilesReadAndWrittenAgainAreTheSameBytes) {
  QByteArray kanri, dat, points;
  auto put32 = [](QByteArray& b, qint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [](QByteArray& b, qint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
  auto put_xy = [](QByteArray& b, Double x, Double y) {
    b.append(reinterpret_cast<const char*>(&x), 8);
    b.append(reinterpret_cast<const char*>(&y), 8);
  };
  put32(kanri, 3);
  for (int k = 0; k <= 4; ++k) {
    put32(kanri, 0x00102030 * k + 7);
    put16(kanri, qint16(k % 7));
    put16(kanri, qint16(k - 1));
    put32(kanri, k == 0 ? 99 : 2 * k - 1);
    put32(kanri, k == 0 ? -5 : 2 * k);
    kanri.append(char(k * 60));
  }
  put32(dat, 6);
  for (int k = 0; k <= 7; ++k) put_xy(dat, k * 1.125 - 3, k == 7 ? -1e300 : k * 0.1);
  put32(points, 2);
  for (int k = 0; k <= 3; ++k) put_xy(points, k == 0 ? 5.5 : k, -k * 2.25);
  Put("dxf_kanri.qvn", kanri);
  Put("dxf_dat.qvn", dat);
  Put("dxf_datP.qvn", points);
  Load_Dxf_Background();
  ASSERT_TRUE(messages_.boxes.empty());
  ShowDxfBackground = 1;
  Draw_Dxf_Background(PicMain_Picture());
  ShowDxfBackground = 0;
  QFile::remove(GenbaFolder + QStringLiteral("dxf_kanri.qvn"));
  QFile::remove(GenbaFolder + QStringLiteral("dxf_dat.qvn"));
  QFile::remove(GenbaFolder + QStringLiteral("dxf_datP.qvn"));
  ASSERT_TRUE(Save_Dxf_Background());
  EXPECT_EQ(File("dxf_kanri.qvn"), kanri);
  EXPECT_EQ(File("dxf_dat.qvn"), dat);
  EXPECT_EQ(File("dxf_datP.qvn"), points);
}

// The background on paper, through the drawing's "DXF" switch: an A4
// portrait sheet at 1:500 from (1000, 2000), X 1000 to 1128.5, Y 2000 to 2085.
TEST_F(DxfBackground, DrawingPutsSegmentsAndPointsInsideThePaper) {
  Install_Cadio_Services();
  Clear_Plot_List();
  PointCount = 0;
  CadLineCount = 0;
  ZuRotation = HalfPi;
  ZuDrawName = 1, ZuFrameTitle = 0, ZuDrawNorth = 0, ZuDrawLines = ZuDrawLots = ZuDrawRoutes = 0;
  PaperFrameX1 = 1000, PaperFrameY1 = 2000;
  Drawing_Settings st;
  st.paper = 0, st.orientation = 1, st.margin = 20, st.scale = 500;
  ASSERT_TRUE(Read_Drawing_Settings(st));
  PaperFrameX2 = PaperFrameX1, PaperFrameY2 = PaperFrameY1 + ZuGroundWidth;
  Set_Paper_World_Centre();
  // A polyline of colour 0 (drawn as 15) whose last side leaves the paper,
  // a dashed one of its own colour, a point inside and one outside.
  Clear_Dxf_Background();
  Set_Dxf_Counts(2, 5, 2);
  const DxfXYRec vertices[] = {{1010, 2010}, {1050, 2010}, {1050, 2050}, {1200, 2050}, {1020, 2070}};
  for (Long j = 1; j <= 5; ++j) DxfVertices[j] = vertices[j - 1];
  DxfLines[1] = {0, 0, 3, 1, 4, 0};
  DxfLines[2] = {0x00FF00, 2, 1, 4, 5, 0};
  DxfPoints[1] = {1100, 2040};
  DxfPoints[2] = {1100, 2100};
  for (Byte on : {Byte(0), Byte(1)}) {
    Clear_Plot_List();
    ZuDrawDxf = on;
    Build_Drawing(1);
    if (on == 0) {
      EXPECT_EQ(PlotLineCount + PlotMarkCount + PlotTextCount, 0);
      continue;
    }
    ASSERT_EQ(PlotLineCount, 2);
    const DxfXYRec ends[][2] = {{vertices[0], vertices[1]}, {vertices[1], vertices[2]}};
    for (Integer i = 1; i <= 2; ++i) {
      const PlotLineRec& l = PlotLine[i];
      Double x1, y1, x2, y2;
      World_To_Paper(ends[i - 1][0].X, ends[i - 1][0].Y, x1, y1);
      World_To_Paper(ends[i - 1][1].X, ends[i - 1][1].Y, x2, y2);
      EXPECT_NEAR(l.X1, x1, 1e-9);
      EXPECT_NEAR(l.Y1, y1, 1e-9);
      EXPECT_NEAR(l.X2, x2, 1e-9);
      EXPECT_NEAR(l.Y2, y2, 1e-9);
      EXPECT_EQ(l.Color, 15);
      EXPECT_EQ(l.LineType, 0);
      EXPECT_EQ(l.Width, 1);  // the polyline's own width is not used
      EXPECT_EQ(l.Kind, 0);
    }
    ASSERT_EQ(PlotMarkCount, 1);
    Double px, py;
    World_To_Paper(1100, 2040, px, py);
    EXPECT_NEAR(PlotMark[1].X, px, 1e-9);
    EXPECT_NEAR(PlotMark[1].Y, py, 1e-9);
    EXPECT_EQ(PlotMark[1].Color, 0);
    EXPECT_EQ(PlotMark[1].Kind, 2);
    EXPECT_EQ(PlotTextCount, 0);  // no name, even with names on
  }
  // The dashed polyline keeps its style where it lies on paper.
  Clear_Plot_List();
  DxfVertices[4] = {1030, 2060};
  Build_Drawing(1);
  ASSERT_EQ(PlotLineCount, 4);
  EXPECT_EQ(PlotLine[4].Color, 0x00FF00);
  EXPECT_EQ(PlotLine[4].LineType, 2);
  Clear_Plot_List();
  ZuDrawDxf = 0;
  Set_Paper_Size(0);
  PrintOffsetX = PrintOffsetY = 0;
}

}  // namespace
}  // namespace brolvex
