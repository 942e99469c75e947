// The DXF reader of drawing parts: lines, circles, arcs, closed polylines and
// inserted blocks become plot-list records with the drawing's x as Y and y as X.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "cadio/DxfReader.h"
#include "platform/FileSave.h"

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

TEST(DxfReader, TriangleCircleArcAndPolyline) {
  const auto r = Parse_Dxf_Elements(Dxf(Line(0, 0, 10, 0) + Line(10, 0, 0, 10) + Line(0, 10, 0, 0) +
                                        QStringList{"0", "CIRCLE", "62", "1", "10", "5", "20", "6", "40", "2"} +
                                        QStringList{"0", "ARC", "10", "0", "20", "0", "40", "3", "50", "90", "51", "180"} +
                                        QStringList{"0", "LWPOLYLINE", "90", "3", "70", "1", "10", "0", "20", "0",
                                                    "10", "4", "20", "0", "10", "4", "20", "4"}));
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].Shape, 1);
  EXPECT_DOUBLE_EQ(r[1].Y1, 10);   // drawing x is the record's Y
  EXPECT_DOUBLE_EQ(r[1].X2, 10);   // drawing y is the record's X
  EXPECT_EQ(r[3].Shape, 2);
  EXPECT_DOUBLE_EQ(r[3].X1, 6);
  EXPECT_DOUBLE_EQ(r[3].Size, 2);
  EXPECT_EQ(r[3].X2, 0);           // a full circle
  EXPECT_EQ(r[3].Color, 0x0000FF); // colour 1 is red
  EXPECT_NEAR(r[4].X2, 3.14159265358979 / 2, 1e-12);
  EXPECT_NEAR(r[4].Y2, 3.14159265358979, 1e-12);
  // the closed polyline has three sides, the last back to the start
  EXPECT_DOUBLE_EQ(r[7].Y2, 0);
  EXPECT_DOUBLE_EQ(r[7].X2, 0);
}

TEST(DxfReader, InsertPlacesTheBlockTurnedAndASelfInsertIsRefused) {
  const QStringList block = {"0", "BLOCK", "2", "B", "10", "1", "20", "0"};
  const QStringList body = Line(1, 0, 3, 0) + QStringList{"0", "INSERT", "2", "B", "10", "0", "20", "0"} +
                           QStringList{"0", "ENDBLK"};
  const auto r = Parse_Dxf_Elements(
      Dxf({"0", "INSERT", "2", "B", "10", "100", "20", "200", "50", "90"}, block + body));
  ASSERT_EQ(r.size(), 1u);   // the block's insert of itself is not followed
  // (1,0)-(3,0) less the base (1,0), turned 90 degrees, at (100,200)
  EXPECT_NEAR(r[0].Y1, 100, 1e-9);
  EXPECT_NEAR(r[0].X1, 200, 1e-9);
  EXPECT_NEAR(r[0].Y2, 100, 1e-9);
  EXPECT_NEAR(r[0].X2, 202, 1e-9);
}

QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/cadio/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// Small files that ask for much: a block inserting itself ten times over, and
// eight blocks each inserting the next ten times (ten million lines).
TEST(DxfReader, InsertsAreBoundedInDepthAndInWhatTheyGive) {
  EXPECT_EQ(Parse_Dxf_Elements(Fixture("self_insert.dxf")).size(), 1u);
  const auto fan = Parse_Dxf_Elements(Fixture("insert_fan.dxf"));
  EXPECT_EQ(fan.size(), 31999u);
  // the first ones, depth first: line 31,999 sits at 3 + 1 + 9 + 9 + 8 along x
  EXPECT_NEAR(fan.back().Y2, 1 + 30, 1e-9);
}

TEST(DxfReader, NumbersBeyondAWholeNumberAreTakenAsMissing) {
  const auto r = Parse_Dxf_Elements(Fixture("huge_numbers.dxf"));
  ASSERT_EQ(r.size(), 3u);     // the polyline open: no side back to its start
  EXPECT_EQ(r[0].Color, 0);   // the colour as not given: 7, black
  EXPECT_EQ(r[1].Color, 0);
}

TEST(DxfReader, PartFileFillsThePlotListAndAMissingFileEmptiesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("part.dxf");
  ASSERT_TRUE(Save_File_Atomic(path, Dxf(Line(0, 0, 1, 1))));
  EXPECT_TRUE(Read_Dxf_Part(path));
  EXPECT_EQ(PlotLineCount, 1);
  EXPECT_FALSE(Read_Dxf_Part(dir.filePath("none.dxf")));
  EXPECT_EQ(PlotLineCount, 0);
  EXPECT_TRUE(Parse_Dxf_Elements("garbage").empty());
}

}  // namespace
}  // namespace brolvex
