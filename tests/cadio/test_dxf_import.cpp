// The DXF import into the site's background and line data: units, the
// two-point fit, polyline records, chords of arcs, colours, POINTs as survey
// points, and our own writer's file read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "Program_Folder_Test.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfEntities.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/dxf/DxfWriter.h"
#include "core/Genba.h"
#include "core/PlotList.h"
#include "instruments/Link_State.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/MapImages.h"
#include "plan/PlanLineLayer.h"
#include "plot/Drawing.h"

namespace brolvex {
namespace {

QByteArray Dxf(const QStringList& entities) {
  QStringList l;
  l << "0" << "SECTION" << "2" << "ENTITIES" << entities << "0" << "ENDSEC" << "0" << "EOF";
  return (l.join("\r\n") + "\r\n").toLatin1();
}
QStringList Line(double x1, double y1, double x2, double y2, int colour = -1) {
  QStringList l = {"0", "LINE"};
  if (colour >= 0) l << "62" << QString::number(colour);
  return l + QStringList{"10", QString::number(x1), "20", QString::number(y1), "11", QString::number(x2),
                         "21", QString::number(y2)};
}
QStringList Circle(double x, double y, double r) {
  return {"0", "CIRCLE", "10", QString::number(x), "20", QString::number(y), "40", QString::number(r)};
}
QStringList Arc(double x, double y, double r, double a1, double a2) {
  return Circle(x, y, r).replaceInStrings("CIRCLE", "ARC") +
         QStringList{"50", QString::number(a1), "51", QString::number(a2)};
}
QStringList Point(double x, double y) { return {"0", "POINT", "10", QString::number(x), "20", QString::number(y)}; }

constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};

class DxfImport : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Clear_Dxf_Background();
    Clear_Cad_Lines();
    Clear_Point_List();
    DxfUnitFactor = 1;
    DxfImportToBackground = 1;
    DxfPointsAsSurveyPoints = 0;
    for (Double& slot : TwoPointFit[1]) slot = 0;
  }
  void TearDown() override {
    Clear_Dxf_Background();
    Clear_Cad_Lines();
    Clear_Point_List();
    Program_Folder_Test::TearDown();
  }
  Dxf_Import_Result Import(const QStringList& entities, Integer fit = 4) {
    return Import_Dxf_Bytes(Dxf(entities), fit, Switches, 1);
  }
  static void Set_Fit(Double x1, Double y1, Double x2, Double y2, Double gx1, Double gy1, Double gx2, Double gy2) {
    Double* f = TwoPointFit[1];
    f[0] = x1, f[1] = y1, f[2] = x2, f[3] = y2, f[16] = gx1, f[17] = gy1, f[18] = gx2, f[19] = gy2, f[5] = 1;
  }
};

TEST_F(DxfImport, MillimetresAndPolylineRecords) {
  DxfUnitFactor = 0.001;
  Import(Line(0, 0, 10, 0));
  ASSERT_EQ(DxfLineCount, 1);
  ASSERT_EQ(DxfVertexCount, 2);
  EXPECT_EQ(DxfVertices[1].X, 0);
  EXPECT_EQ(DxfVertices[1].Y, 0);
  EXPECT_DOUBLE_EQ(DxfVertices[2].Y, 0.01);
  EXPECT_EQ(TwoPointFit[1][5], 1);   // no fit: scale 1
  // A second import opens its own record even where it continues the first.
  DxfUnitFactor = 1;
  Import(Line(0, 0.01, 0, 5) + Line(0, 5, 3, 5, 1) +
         QStringList{"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "1",
                     "20", "0", "0", "VERTEX", "10", "1", "20", "1", "0", "SEQEND"});
  // the two LINEs in one record of three vertices whatever their colours;
  // the polyline's two sides continue it no more (it starts elsewhere), its
  // closing side from the first vertex opens one more
  ASSERT_EQ(DxfLineCount, 4);
  EXPECT_EQ(DxfLines[2].FirstVertex, 3);
  EXPECT_EQ(DxfLines[2].LastVertex, 5);
  EXPECT_EQ(DxfLines[2].Color, 0);        // the first entity's colour 0: black
  EXPECT_EQ(DxfLines[3].Color, 0x0000FF); // the polyline takes the colour 1 before it: red
  EXPECT_EQ(DxfLines[3].LastVertex - DxfLines[3].FirstVertex, 2);
  EXPECT_EQ(DxfLines[4].FirstVertex, DxfLines[3].LastVertex + 1);
  EXPECT_EQ(std::size_t(DxfLineCount) + 2, DxfLines.size());
  EXPECT_EQ(std::size_t(DxfVertexCount) + 2, DxfVertices.size());
}

TEST_F(DxfImport, TheTwoPointFit) {
  Set_Fit(0, 0, 0, 10, 100, 200, 110, 200);
  EXPECT_NEAR(Dxf_Fit_Rotation(), 3 * Pi / 2, 1e-12);
  // DXF (X 0, Y 10) and (X 5, Y 0): drawing x 10, y 0 and x 0, y 5.
  Import(Point(10, 0) + Point(0, 5), 1);
  ASSERT_EQ(DxfPointCount, 2);
  EXPECT_NEAR(DxfPoints[1].X, 110, 1e-9);
  EXPECT_NEAR(DxfPoints[1].Y, 200, 1e-9);
  EXPECT_NEAR(DxfPoints[2].X, 100, 1e-9);
  EXPECT_NEAR(DxfPoints[2].Y, 195, 1e-9);
  // In line data an arc's centre is fitted, its radius scaled and its angles turned.
  DxfImportToBackground = 0;
  TwoPointFit[1][5] = 2;
  Import(Arc(0, 0, 1, 0, 90), 1);
  ASSERT_EQ(CadLineCount, 1);
  EXPECT_EQ(CadLineKind[1], 2);
  EXPECT_NEAR(CadLineRadius[1], 2, 1e-12);
  EXPECT_NEAR(CadLineAngle1[1], Pi / 2, 1e-9);
  EXPECT_NEAR(CadLineAngle2[1], Pi, 1e-9);
  EXPECT_NEAR(CadPointX[1], 100, 1e-9);
}

TEST_F(DxfImport, ChordsOfCirclesAndArcs) {
  const struct {
    QStringList entity;
    Long vertices;
  } cases[] = {
      {Circle(0, 0, 200), 0},
      {Arc(0, 0, 200, 0, 90), 27},      // 105 chords halved to 52, then 26
      {Arc(0, 0, 90, 0, 90), 48},       // 47.1 rounds to 47
      {Circle(0, 0, 1), 13},
      {Circle(0, 0, 0.04), 0},
      {Arc(0, 0, 30, 350, 10), 13},     // 3.49 rounds to 3, below 4: 12
  };
  for (const auto& c : cases) {
    Clear_Dxf_Background();
    Import(c.entity);
    EXPECT_EQ(DxfVertexCount, c.vertices) << c.entity.join(' ').toStdString();
    EXPECT_LE(DxfLineCount, 1);
  }
  // The arc across east runs counter-clockwise from 350 to 10 degrees.
  EXPECT_NEAR(DxfVertices[1].Y, 30 * std::cos(350 * Pi / 180), 1e-9);
  EXPECT_NEAR(DxfVertices[7].X, 0, 1e-9);
  EXPECT_NEAR(DxfVertices[7].Y, 30, 1e-9);
  // A small circle is one CAD arc in line data.
  DxfImportToBackground = 0;
  Import(Circle(0, 0, 0.04));
  EXPECT_EQ(CadLineCount, 1);
  EXPECT_EQ(CadLineAngle1[1], 0);
  EXPECT_EQ(CadLineAngle2[1], 0);
}

TEST_F(DxfImport, PointsBecomeSurveyPointsUpToTheListsEnd) {
  Append_Point(0, QStringLiteral("1"), 0, 0, NoHeight, 0, 0);
  Append_Point(0, QStringLiteral("2"), 0, 0, NoHeight, 0, 0);
  DxfImportToBackground = 0;
  DxfPointsAsSurveyPoints = 1;
  CurPointName = Get_Next_Point_Name(QStringLiteral("0"));
  Import(Point(1, 2) + Point(3, 4) + Point(5, 6) + QStringList{"0", "TEXT", "10", "0", "20", "0", "1", "x"});
  ASSERT_EQ(PointCount, 5);
  EXPECT_EQ(PointName[3], QStringLiteral("3"));
  EXPECT_EQ(PointName[5], QStringLiteral("5"));
  EXPECT_EQ(PointX[3], 2);
  EXPECT_EQ(PointY[3], 1);
  EXPECT_EQ(PointH[3], NoHeight);
  EXPECT_EQ(CadLineCount, 0);   // the text leaves no trace
  // At the list's capacity the rest are lost and said.
  const Integer kept = MaxPoints;
  MaxPoints = 7;
  const Dxf_Import_Result r = Import(Point(1, 1) + Point(2, 2) + Point(3, 3));
  MaxPoints = kept;
  EXPECT_EQ(PointCount, 6);
  EXPECT_EQ(r.lost, 2);
  EXPECT_EQ(Dxf_Import_Message(r), QStringLiteral("登録できなかった要素が 2 件あります。"));
  // Points are not kept in line data without registration.
  DxfPointsAsSurveyPoints = 0;
  Import(Point(9, 9));
  EXPECT_EQ(PointCount, 6);
}

TEST_F(DxfImport, BinaryAndMissingFilesChangeNothing) {
  Import(Line(0, 0, 1, 1));
  const Dxf_Import_Result bin =
      Import_Dxf_Bytes(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + Dxf(Line(5, 5, 6, 6)), 4, Switches, 1);
  EXPECT_EQ(bin.status, Dxf_Import_Status::Binary);
  EXPECT_FALSE(Dxf_Import_Message(bin).isEmpty());
  CancelFlag = 0;
  EXPECT_EQ(Import_Dxf_File(dir_.filePath("none.dxf"), 4, Switches, 1).status, Dxf_Import_Status::Missing);
  // A file of no bytes, or with no element the reader takes, is no drawing imported.
  for (const QByteArray& nothing : {QByteArray(), QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"),
                                    QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nTEXT\r\n")}) {
    const Dxf_Import_Result empty = Import_Dxf_Bytes(nothing, 4, Switches, 1);
    EXPECT_EQ(empty.status, Dxf_Import_Status::Empty) << nothing.toStdString();
    EXPECT_EQ(Dxf_Import_Message(empty), Dxf_Empty_Message);
  }
  EXPECT_EQ(CancelFlag, -1);
  CancelFlag = 0;
  EXPECT_EQ(DxfLineCount, 1);
  EXPECT_EQ(DxfVertexCount, 2);
}

// Whatever an import adds to the background, and onto whatever background,
// each list ends two past its count, those two slots as a new list's; an
// import that adds nothing leaves the lists unchanged and notes no change.
TEST_F(DxfImport, EachBackgroundListEndsTwoPastItsCount) {
  QStringList many;
  for (int i = 0; i < 150; ++i) many += Line(i, 0, i + 1, 0) + Point(i, 1);
  const struct {
    const char* what;
    QStringList before, entities;
    Long lines, vertices, points;
    bool noted;   // a change of the lists noted
  } cases[] = {
      {"lines", {}, Line(0, 0, 1, 1) + Line(5, 5, 6, 6), 2, 4, 0, true},
      {"points", {}, Point(1, 1) + Point(2, 2) + Point(3, 3), 0, 0, 3, true},
      {"more than a block of each", {}, many, 1, 151, 150, true},
      {"both onto a background", Line(0, 0, 1, 1) + Point(9, 9), Line(5, 5, 6, 6) + Point(1, 2), 2, 4, 2, true},
      {"nothing onto a background", Line(0, 0, 1, 1) + Point(9, 9), {"0", "TEXT"}, 1, 2, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Dxf_Background();
    if (!c.before.isEmpty()) Import(c.before);
    const std::uint64_t changes = Background_Layer_Changes();
    Import(c.entities);
    EXPECT_EQ(DxfLineCount, c.lines);
    EXPECT_EQ(DxfVertexCount, c.vertices);
    EXPECT_EQ(DxfPointCount, c.points);
    EXPECT_EQ(DxfLines.size(), std::size_t(c.lines) + 2);
    EXPECT_EQ(DxfVertices.size(), std::size_t(c.vertices) + 2);
    EXPECT_EQ(DxfPoints.size(), std::size_t(c.points) + 2);
    const DxfLineRec& tail = DxfLines.back();
    EXPECT_EQ(tail.Color, 0);
    EXPECT_EQ(tail.Width, 1);
    EXPECT_EQ(tail.LastVertex, 0);
    EXPECT_EQ(DxfVertices.back().X, 0);
    EXPECT_EQ(DxfPoints.back().Y, 0);
    EXPECT_EQ(Background_Layer_Changes() != changes, c.noted);
  }
}

// Near the background's limit each segment and point takes what room is
// left and what finds none is lost and counted: a segment that continues a
// record needs one vertex, any other two, and a segment after a lost one
// opens a record of its own. LINEs, circles' chords and points alike, on a
// background whose counts already stand a few vertices short of the limit.
TEST_F(DxfImport, AtTheBackgroundsLimitWhatFindsNoRoomIsLost) {
  const struct {
    const char* what;
    Long room;   // vertices left before the limit
    QStringList entities;
    Long lines, vertices, points, lost;   // what the import added, and lost
  } cases[] = {
      {"a LINE continued, one more lost", 3, Line(0, 0, 1, 0) + Line(1, 0, 2, 0) + Line(5, 5, 6, 6), 1, 3, 0, 1},
      {"the LINE after a lost one opens its own record", 2,
       Line(0, 0, 1, 0) + Line(5, 5, 6, 6) + Line(6, 6, 7, 7), 1, 2, 0, 2},
      {"two records and a continuation, the last lost", 5,
       Line(0, 0, 1, 0) + Line(5, 5, 6, 6) + Line(6, 6, 7, 7) + Line(9, 9, 8, 8), 2, 5, 0, 1},
      {"a circle's twelve chords, two taken", 3, Circle(0, 0, 1), 1, 3, 0, 10},
      {"no room for a LINE, room for a point", 1, Line(0, 0, 1, 0) + Point(3, 3), 0, 0, 1, 1},
      {"points first take the room a LINE needed", 2, Point(1, 1) + Point(2, 2) + Line(0, 0, 1, 0), 0, 0, 2, 1},
      {"no room at all", 0, Line(0, 0, 1, 0) + Point(1, 1) + Circle(5, 5, 1), 0, 0, 0, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Dxf_Background();
    const Long start = MaxDxfBackgroundVertices - c.room;
    Set_Dxf_Counts(0, start, 0);
    const Dxf_Import_Result r = Import(c.entities);
    EXPECT_EQ(DxfLineCount, c.lines);
    EXPECT_EQ(DxfVertexCount - start, c.vertices);
    EXPECT_EQ(DxfPointCount, c.points);
    EXPECT_EQ(r.lost, c.lost);
    EXPECT_EQ(DxfLines.size(), std::size_t(DxfLineCount) + 2);
    EXPECT_EQ(DxfVertices.size(), std::size_t(DxfVertexCount) + 2);
    if (c.lines > 0) {
      EXPECT_EQ(DxfLines[1].FirstVertex, start + 1);
      EXPECT_EQ(DxfLines[c.lines].LastVertex, DxfVertexCount);
    }
  }
}

// A circle in a block that an insert scales 6 by 2 is drawn as its ellipse,
// whose chords join one record; the block's placement (base point, scales,
// rotation) is kept.
TEST_F(DxfImport, AnUnevenlyScaledCircleIsDrawnAsItsEllipse) {
  const QStringList blocks = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "O", "70", "0", "10", "1", "20", "1",
                              "0", "CIRCLE", "10", "1", "20", "1", "40", "1", "0", "ENDBLK", "0", "ENDSEC"};
  const QByteArray bytes = (blocks.join("\r\n") + "\r\n").toLatin1() +
                           Dxf({"0", "INSERT", "2", "O", "10", "100", "20", "200", "41", "6", "42", "2"});
  const Dxf_Import_Result r = Import_Dxf_Bytes(bytes, 4, Switches, 1);
  EXPECT_EQ(r.status, Dxf_Import_Status::Done);
  ASSERT_EQ(DxfLineCount, 1);
  // 6 x 2 pi / 3 = 12.6: 13 chords
  ASSERT_EQ(DxfVertexCount, 14);
  Double widest = 0;
  for (Long i = 1; i <= DxfVertexCount; ++i) {
    const Double dy = DxfVertices[i].Y - 100, dx = DxfVertices[i].X - 200;   // east, north
    EXPECT_NEAR(dy * dy / 36 + dx * dx / 4, 1, 1e-9) << i;
    widest = std::max(widest, std::fabs(dx));
  }
  EXPECT_LE(widest, 2 + 1e-9);
  EXPECT_NEAR(DxfVertices[1].Y, 106, 1e-9);
  EXPECT_NEAR(DxfVertices[14].Y, 106, 1e-9);
}

// The background's circle rules hold for the chords of an ellipse as for
// a circle, by the ellipse's larger half-axis: nothing of a full circle
// over 180, nothing of an arc under 0.05, whether the insert scales evenly
// or not. Line data keeps its CAD arcs and chords whatever their size.
TEST_F(DxfImport, EllipsesOfUnevenInsertsFollowTheCircleRules) {
  const auto block = [](const QStringList& figure) {
    const QStringList b = QStringList{"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "O", "70", "0", "10", "0",
                                      "20", "0"} +
                          figure + QStringList{"0", "ENDBLK", "0", "ENDSEC"};
    return (b.join("\r\n") + "\r\n").toLatin1();
  };
  const struct {
    QStringList figure;
    double sx, sy;
    bool kept;
  } cases[] = {
      {Circle(0, 0, 200), 2, 2, false},    {Circle(0, 0, 200), 2, 1.999, false},
      {Circle(0, 0, 200), 1.999, 2, false}, {Circle(0, 0, 80), 2, 1.999, true},
      {Arc(0, 0, 200, 0, 90), 2, 1.999, true},
      {Arc(0, 0, 0.02, 0, 90), 2, 2, false}, {Arc(0, 0, 0.02, 0, 90), 2, 1.5, false},
      {Circle(0, 0, 0.02), 2, 1.5, false},   {Arc(0, 0, 0.04, 0, 90), 2, 1.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.figure.join(' ').toStdString() << " at " << c.sx << " x " << c.sy);
    const QByteArray bytes = block(c.figure) + Dxf({"0", "INSERT", "2", "O", "10", "0", "20", "0", "41",
                                                    QString::number(c.sx), "42", QString::number(c.sy)});
    Clear_Dxf_Background();
    DxfImportToBackground = 1;
    Import_Dxf_Bytes(bytes, 4, Switches, 1);
    EXPECT_EQ(DxfVertexCount > 0, c.kept);
    Clear_Cad_Lines();
    DxfImportToBackground = 0;
    Import_Dxf_Bytes(bytes, 4, Switches, 1);
    EXPECT_GT(CadLineCount, 0);
  }
}

// A file cut off inside an ARC: the ARC is left out, the LINE before it is
// kept, and the user is told the file is cut.
TEST_F(DxfImport, ACutOffEntityIsLeftOutAndTheCutIsTold) {
  const QByteArray whole = Dxf(Line(0, 0, 1, 1) + Arc(0, 0, 4, 0, 90));
  const QByteArray cut = whole.left(whole.indexOf("51"));
  const Dxf_Import_Result r = Import_Dxf_Bytes(cut, 4, Switches, 1);
  EXPECT_EQ(DxfLineCount, 1);
  EXPECT_EQ(DxfVertexCount, 2);
  EXPECT_EQ(r.status, Dxf_Import_Status::Cut);
  EXPECT_EQ(Dxf_Import_Message(r), QStringLiteral("DXFファイルが途中で切れているため、途中までを読み込みました。"));
  Clear_Dxf_Background();
  const Dxf_Import_Result w = Import_Dxf_Bytes(whole, 4, Switches, 1);
  EXPECT_EQ(w.status, Dxf_Import_Status::Done);
  EXPECT_TRUE(Dxf_Import_Message(w).isEmpty());
  EXPECT_EQ(DxfLineCount, 2);
}

// Eight blocks each inserting the next ten times: the import stops at the
// work budget and says that inserts were left out.
TEST_F(DxfImport, ABlockChainStopsAtTheBudgetAndSaysSo) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/cadio/insert_fan.dxf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const Dxf_Import_Result r = Import_Dxf_Bytes(f.readAll(), 4, Switches, 1);
  // The file's one INSERT, placed part way.
  EXPECT_EQ(r.inserts_left_out, 0);
  EXPECT_EQ(r.inserts_cut, 1);
  EXPECT_GT(r.inserts_cut_elements, MaxDxfInsertWork / 4);
  EXPECT_EQ(Dxf_Import_Message(r), QStringLiteral("ブロックの挿入が多すぎるため、1 個の挿入は %1 個の要素までを配置し、残りを省きました。")
                                       .arg(r.inserts_cut_elements));
  EXPECT_LE(DxfVertexCount, Long(MaxDxfInsertWork));
}

// The drawing dialog's DXF read back: every line and arc of the plot list
// where the writer put it on the ground, in metres and in millimetres.
TEST_F(DxfImport, OurWrittenDrawingReadsBack) {
  PaperHeight = 297, PaperWidth = 420;
  PaperCenterX = 148.5, PaperCenterY = 210;
  PaperWorldX = -1000, PaperWorldY = 2000;
  PaperMmPerMetre = 2, ZuScale = 500, ZuRotation = HalfPi;
  const Byte unit = DrawingUnitMm;
  for (Byte mm : {Byte(0), Byte(1)}) {
    SCOPED_TRACE(int(mm));
    Clear_Plot_List();
    Clear_Cad_Lines();
    for (int i = 0; i < 5; ++i) {
      PlotLineRec l;
      l.Shape = 1, l.X1 = 10 + i * 7.25, l.Y1 = 20 + i, l.X2 = 100.125 - i, l.Y2 = 300.5 + i * 3;
      Append_Plot_Line(l);
    }
    PlotLineRec a;
    a.Shape = 2, a.X1 = 150, a.Y1 = 200, a.Size = 12.5, a.X2 = 0.5, a.Y2 = 2.25;
    Append_Plot_Line(a);
    DrawingUnitMm = mm;
    const QString path = dir_.filePath("drawing.dxf");
    ASSERT_TRUE(Write_Dxf_File(path, 1));
    DxfUnitFactor = mm ? 0.001 : 1;
    DxfImportToBackground = 0;
    const Dxf_Import_Result r = Import_Dxf_File(path, 4, Switches, 1);
    EXPECT_EQ(r.status, Dxf_Import_Status::Done);
    ASSERT_EQ(CadLineCount, 6);
    for (Integer i = 1; i <= 5; ++i) {
      Double x1, y1, x2, y2;
      Convert_Paper_To_Ground(1, PlotLine[i].X1, PlotLine[i].Y1, x1, y1);
      Convert_Paper_To_Ground(1, PlotLine[i].X2, PlotLine[i].Y2, x2, y2);
      const Integer from = -CadLineFrom[i], to = -CadLineTo[i];
      EXPECT_NEAR(CadPointX[from], x1, 1e-6);
      EXPECT_NEAR(CadPointY[from], y1, 1e-6);
      EXPECT_NEAR(CadPointX[to], x2, 1e-6);
      EXPECT_NEAR(CadPointY[to], y2, 1e-6);
    }
    Double cx, cy;
    Convert_Paper_To_Ground(1, a.X1, a.Y1, cx, cy);
    EXPECT_NEAR(CadPointX[-CadLineFrom[6]], cx, 1e-6);
    EXPECT_NEAR(CadPointY[-CadLineFrom[6]], cy, 1e-6);
    EXPECT_NEAR(CadLineRadius[6], a.Size / PaperMmPerMetre, 1e-6);
    // angles are read to a thousandth of a degree
    EXPECT_NEAR(CadLineAngle1[6], 0.5, 1e-5);
    EXPECT_NEAR(CadLineAngle2[6], 2.25, 1e-5);
  }
  DrawingUnitMm = unit;
  Clear_Plot_List();
}

}  // namespace
}  // namespace brolvex
