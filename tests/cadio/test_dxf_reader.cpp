// The DXF entity stream and the parts dialog's reader: every read kind from
// files written by ezdxf (release 12 with LF, release 2000 with CR LF),
// blocks placed by scaled and turned inserts, bounded inserts, colours, and
// the plot list the parts dialog previews.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "cadio/dxf/DxfEntities.h"
#include "cadio/dxf/DxfPartReader.h"
#include "core/PlotList.h"
#include "instruments/Link_State.h"
#include "platform/FileSave.h"
#include "plot/Preview_Fit.h"

namespace brolvex {
namespace {

QByteArray Dxf(const QStringList& entities, const QStringList& blocks = {}) {
  QStringList l;
  if (!blocks.isEmpty()) l << "0" << "SECTION" << "2" << "BLOCKS" << blocks << "0" << "ENDSEC";
  l << "0" << "SECTION" << "2" << "ENTITIES" << entities << "0" << "ENDSEC" << "0" << "EOF";
  return (l.join("\r\n") + "\r\n").toLatin1();
}

QStringList Line(double x1, double y1, double x2, double y2) {
  return {"0", "LINE", "8", "0", "10", QString::number(x1), "20", QString::number(y1), "11",
          QString::number(x2), "21", QString::number(y2)};
}

QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/cadio/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// The parts dialog's reader without a picture.
bool Part(const QByteArray& bytes) {
  Preview_Scale scale;
  return Read_Dxf_Part_Bytes(bytes, nullptr, scale);
}

std::vector<Dxf_Element> Of(const std::vector<Dxf_Element>& all, Dxf_Source s, bool in_block) {
  std::vector<Dxf_Element> out;
  for (const Dxf_Element& e : all)
    if (e.source == s && e.in_block == in_block) out.push_back(e);
  return out;
}

// The ezdxf-made drawings give the same elements whatever their release and line ends.
TEST(DxfEntities, EveryReadKindFromEzdxfFiles) {
  for (const char* name : {"read_r12.dxf", "read_r2000.dxf"}) {
    SCOPED_TRACE(name);
    const bool modern = QByteArray(name).contains("2000");
    const Dxf_Read_Result r = Read_Dxf_Entities(Fixture(name), {});
    EXPECT_FALSE(r.binary);
    EXPECT_FALSE(r.capped);
    const auto lines = Of(r.elements, Dxf_Source::Line, false);
    ASSERT_EQ(lines.size(), 2u);   // the TEXT "LINE" is a text
    // drawing x 10, y 20 -> X 20, Y 10
    EXPECT_EQ(lines[0].x1, 20);
    EXPECT_EQ(lines[0].y1, 10);
    EXPECT_EQ(lines[0].x2, 40);
    EXPECT_EQ(lines[0].y2, 30);
    EXPECT_EQ(lines[0].colour, 1);
    EXPECT_EQ(lines[0].line_type, 1);   // DASHED
    // A LINE without a line type of its own keeps the one before; its layer
    // CENTER is no line type.
    EXPECT_EQ(lines[1].line_type, 1);
    EXPECT_EQ(Of(r.elements, Dxf_Source::Polyline, false).size(), 4u);   // closed: 1-2, 2-3, 3-4, 1-4
    EXPECT_EQ(Of(r.elements, Dxf_Source::LwPolyline, false).size(), modern ? 4u : 0u);
    const auto arcs = Of(r.elements, Dxf_Source::Arc, false);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].start, Pi / 2, 1e-12);
    EXPECT_NEAR(arcs[0].end, Pi, 1e-12);
    const auto circles = Of(r.elements, Dxf_Source::Circle, false);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].colour, 0);   // BYLAYER is not written: no colour of its own
    EXPECT_EQ(circles[0].start, 0);
    EXPECT_EQ(circles[0].end, 0);
    const auto texts = Of(r.elements, Dxf_Source::Text, false);
    ASSERT_EQ(texts.size(), 2u);   // MTEXT skipped
    EXPECT_EQ(texts[0].text, QStringLiteral("測点A"));
    EXPECT_EQ(texts[0].radius, 2.5);
    EXPECT_EQ(texts[1].text, QStringLiteral("LINE"));
    EXPECT_EQ(Of(r.elements, Dxf_Source::Point, false).size(), 1u);
    // The block's line (1,1)-(3,1) about its base (1,1), doubled and turned
    // 90 degrees, at (100, 200); the block's circle likewise, radius doubled.
    const auto placed = Of(r.elements, Dxf_Source::Line, true);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].x1, 200, 1e-9);
    EXPECT_NEAR(placed[0].y1, 100, 1e-9);
    EXPECT_NEAR(placed[0].x2, 204, 1e-9);
    EXPECT_NEAR(placed[0].y2, 100, 1e-9);
    EXPECT_EQ(placed[0].colour, 3);
    // The flag-65 block no insert placed, at its own place.
    EXPECT_NEAR(placed[1].x1, 50, 1e-9);
    EXPECT_NEAR(placed[1].y2, 60, 1e-9);
    const auto block_circles = Of(r.elements, Dxf_Source::Circle, true);
    ASSERT_EQ(block_circles.size(), 1u);
    EXPECT_NEAR(block_circles[0].x1, 202, 1e-9);
    EXPECT_NEAR(block_circles[0].y1, 98, 1e-9);
    EXPECT_NEAR(block_circles[0].radius, 1, 1e-9);
    // Nothing of the skipped SPLINE or HATCH.
    EXPECT_EQ(r.elements.size(), modern ? 18u : 14u);
  }
}

TEST(DxfEntities, GroupsLineEndsAndTheLineRule) {
  // Leading blanks on codes, LF alone, and the order 10, 11, 20, 21.
  const QByteArray lf = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 11\n3\n 20\n2\n 21\n4\n"
                        "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n  0\nENDSEC\n  0\nEOF\n";
  const auto r = Read_Dxf_Entities(lf, {});
  ASSERT_EQ(r.elements.size(), 1u);   // the second LINE has no 21
  EXPECT_EQ(r.elements[0].x1, 2);
  EXPECT_EQ(r.elements[0].y2, 3);
  // Unit factor on coordinates and radii; the colour carried or reset.
  Dxf_Read_Options mm;
  mm.unit = 0.001;
  mm.carry_colour = true;
  const auto m = Read_Dxf_Entities(
      Dxf(QStringList{"0", "LINE", "62", "5", "10", "0", "20", "0", "11", "10", "21", "0"} + Line(0, 0, 0, 1) +
          QStringList{"0", "CIRCLE", "10", "1000", "20", "2000", "40", "500"}),
      mm);
  ASSERT_EQ(m.elements.size(), 3u);
  EXPECT_DOUBLE_EQ(m.elements[0].y2, 0.01);
  EXPECT_EQ(m.elements[1].colour, 5);   // carried over
  EXPECT_DOUBLE_EQ(m.elements[2].radius, 0.5);
  EXPECT_DOUBLE_EQ(m.elements[2].x1, 2);
  EXPECT_EQ(Read_Dxf_Entities(Dxf(Line(0, 0, 1, 1) + Line(1, 1, 2, 2)), {}).elements[1].colour, 0);
  // Binary files are refused.
  const auto bin = Read_Dxf_Entities(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + Dxf(Line(0, 0, 1, 1)), {});
  EXPECT_TRUE(bin.binary);
  EXPECT_TRUE(bin.elements.empty());
}

TEST(DxfEntities, AnglesAreWrappedAndTheFirstOfTwoSameNamedBlocksIsPlaced) {
  const auto r = Read_Dxf_Entities(
      Dxf(QStringList{"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "-90", "51", "360"} +
              QStringList{"0", "INSERT", "2", "B", "10", "0", "20", "0"},
          QStringList{"0", "BLOCK", "2", "B", "70", "0", "10", "0", "20", "0"} + Line(0, 0, 1, 0) +
              QStringList{"0", "ENDBLK", "0", "BLOCK", "2", "B", "70", "0", "10", "0", "20", "0"} + Line(0, 0, 9, 0) +
              QStringList{"0", "ENDBLK"}),
      {});
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_NEAR(r.elements[0].start, 3 * Pi / 2, 1e-12);
  EXPECT_EQ(r.elements[0].end, 0);
  EXPECT_EQ(r.elements[1].y2, 1);
}

// Small files that ask for much: a block inserting itself ten times over, and
// eight blocks each inserting the next ten times (ten million lines).
TEST(DxfEntities, InsertsAreBoundedInDepthAndInWhatTheyGive) {
  EXPECT_EQ(Read_Dxf_Entities(Fixture("self_insert.dxf"), {}).elements.size(), 1u);
  Dxf_Read_Options o;
  o.max_elements = 31999;
  const auto fan = Read_Dxf_Entities(Fixture("insert_fan.dxf"), o);
  EXPECT_TRUE(fan.capped);
  ASSERT_EQ(fan.elements.size(), 31999u);
  // the first ones, depth first: line 31,999 sits at 3 + 1 + 9 + 9 + 8 along x
  EXPECT_NEAR(fan.elements.back().y2, 1 + 30, 1e-9);
}

TEST(DxfEntities, ColourNumbers) {
  const std::pair<Long, Long> rows[] = {
      {1, 0x0000FF},   {256, 0x0000FF}, {0, 0},          {7, 0xFFFFFF},   {8, 0x808080},
      {9, 0xC0C0C0},   {11, 0x7F7FFF},  {20, 0x003FFF},  {21, 0x7F9FFF},  {140, 0xFFBF00},
      {249, 0x2F264C}, {250, 0x333333}, {254, 0xD6D6D6}, {258, 0},        {-1, 0}};
  for (const auto& [n, rgb] : rows) EXPECT_EQ(Dxf_Color_To_Rgb(n), rgb) << n;
  const std::pair<Double, Long> part[] = {{1, 0x800000}, {7, 0}, {8, 0}, {16, 0}, {17, 0}, {-1, 0},
                                          {2.5, 0x008000}, {3.5, 0x000080}, {15, 0xFFFFFF}};
  for (const auto& [v, rgb] : part) EXPECT_EQ(Dxf_Part_Color(v), rgb) << v;
}

TEST(DxfPartReader, FillsThePlotListAndAMissingFileEmptiesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("PART.DXF");
  ASSERT_TRUE(Save_File_Atomic(path, Fixture("read_r12.dxf")));
  CancelFlag = 0;
  Preview_Scale scale;
  ASSERT_TRUE(Read_Dxf_File(nullptr, dir.filePath("part.dxf"), scale));   // names match without regard to case
  // 2 lines, 4 polyline sides, arc, circle, 2 placed block lines, placed circle
  EXPECT_EQ(PlotLineCount, 11);
  const PlotLineRec& first = PlotLine[1];
  EXPECT_EQ(first.Shape, 1);
  EXPECT_EQ(first.X1, 20);
  EXPECT_EQ(first.Y1, 10);
  EXPECT_EQ(first.Color, 0x800000);   // colour 1 is dark blue here
  EXPECT_EQ(first.LineType, 1);
  EXPECT_EQ(PlotLine[2].Color, 0);    // no colour: black
  EXPECT_EQ(CancelFlag, 0);
  EXPECT_FALSE(Read_Dxf_File(nullptr, dir.filePath("none.dxf"), scale));
  EXPECT_EQ(CancelFlag, -1);
  EXPECT_EQ(PlotLineCount, 0);
  // What the plot list cannot hold is refused there and counted.
  EXPECT_TRUE(Part(Fixture("insert_fan.dxf")));
  EXPECT_EQ(PlotLineCount, 31999);
  EXPECT_GT(PlotRefusedCount, 0);
  EXPECT_FALSE(Part(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)));
  Clear_Plot_List();
  CancelFlag = 0;
}

TEST(DxfPartReader, NumbersBeyondAWholeNumberAreTakenAsMissing) {
  ASSERT_TRUE(Part(Fixture("huge_numbers.dxf")));
  ASSERT_EQ(PlotLineCount, 3);   // the polyline open: no side back to its start
  EXPECT_EQ(PlotLine[1].Color, 0);
  EXPECT_EQ(PlotLine[2].Color, 0);
  Clear_Plot_List();
}

QStringList Text(double x, double y, double height, double angle, int colour, const char* text) {
  return {"0",  "TEXT", "8", "0", "62", QString::number(colour), "10", QString::number(x), "20", QString::number(y),
          "40", QString::number(height), "50", QString::number(angle), "1", QLatin1String(text)};
}

// The preview: fitted to the window of line ends, text insertion points,
// circle centres and points (not arcs, not radii) widened by 0.2; texts
// drawn as their boxes, points as rings, everything in its colour.
TEST(DxfPartReader, PreviewFitsTheDrawingAndShowsTextBoxesAndPoints) {
  const QByteArray bytes =
      Dxf(Line(0, 0, 40, 0) + Text(10, 20, 2, 0, 5, "ABCDE") + Text(35, 5, 2, 90, 3, "AB") +
          QStringList{"0", "POINT", "8", "0", "62", "2", "10", "30", "20", "10"} +
          QStringList{"0", "CIRCLE", "8", "0", "10", "5", "20", "25", "40", "100"} +
          QStringList{"0", "ARC", "8", "0", "10", "1000", "20", "1000", "40", "5", "50", "0", "51", "90"});
  QImage picture(328, 288, QImage::Format_RGB32);
  Preview_Scale scale;
  ASSERT_TRUE(Read_Dxf_Part_Bytes(bytes, &picture, scale));
  EXPECT_EQ(PlotLineCount, 3);   // the line, the circle and the arc; texts and points are only drawn
  const Preview_Scale want = Fit_Preview_Window(328 * 15, 288 * 15, -0.2, -0.2, 25.2, 40.2);
  ASSERT_FALSE(scale.pixels);
  EXPECT_DOUBLE_EQ(scale.left, want.left);
  EXPECT_DOUBLE_EQ(scale.top, want.top);
  EXPECT_DOUBLE_EQ(scale.width, want.width);
  EXPECT_DOUBLE_EQ(scale.height, want.height);
  // The colour of a pixel within one of the drawing point (north X, east Y).
  auto colour_near = [&](Double x, Double y, Long bgr) {
    const QPointF at((y - scale.left) / scale.width * picture.width(), (x - scale.top) / scale.height * picture.height());
    const QRgb want_rgb = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int px = int(std::lround(at.x())) + dx, py = int(std::lround(at.y())) + dy;
        if (picture.valid(px, py) && (picture.pixel(px, py) & 0xFFFFFF) == (want_rgb & 0xFFFFFF)) return true;
      }
    return false;
  };
  const Long text_colour = Dxf_Part_Color(5), turned_colour = Dxf_Part_Color(3), point_colour = Dxf_Part_Color(2);
  // A level text of five characters, 2 high: a box 8 long (0.7 x 5 rounds
  // to 4 heights) and 2 deep, its upper edge 2 north of the insertion point.
  EXPECT_TRUE(colour_near(22, 14, text_colour));
  EXPECT_TRUE(colour_near(20, 14, text_colour));
  EXPECT_TRUE(colour_near(21, 18, text_colour));
  EXPECT_FALSE(colour_near(21, 14, text_colour));   // an outline, not the text
  EXPECT_FALSE(colour_near(21, 19, text_colour));
  // A text turned by 90 degrees: its baseline runs north from the insertion
  // point, 0.7 x 2 heights long, the box 0.9 heights to its west.
  EXPECT_TRUE(colour_near(6.4, 35, turned_colour));
  EXPECT_TRUE(colour_near(6.4, 33.2, turned_colour));
  EXPECT_FALSE(colour_near(6.4, 34.1, turned_colour));
  // A point is a ring of radius 0.5.
  EXPECT_TRUE(colour_near(10, 30.5, point_colour));
  EXPECT_FALSE(colour_near(10, 30, point_colour));

  // Arcs alone give no window: the fit gives up and the scale stays.
  const Preview_Scale before = scale;
  ASSERT_TRUE(Read_Dxf_Part_Bytes(
      Dxf({"0", "ARC", "8", "0", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90"}), &picture, scale));
  EXPECT_EQ(PlotLineCount, 1);
  EXPECT_EQ(scale.left, before.left);
  EXPECT_EQ(scale.width, before.width);
  // A missing file leaves the picture as it was.
  const QImage shown = picture;
  EXPECT_FALSE(Read_Dxf_File(&picture, QStringLiteral("/nonexistent/part.dxf"), scale));
  EXPECT_EQ(picture, shown);
  Clear_Plot_List();
  CancelFlag = 0;
}

}  // namespace
}  // namespace brolvex
