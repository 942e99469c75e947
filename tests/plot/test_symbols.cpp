#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

#include "Program_Folder_Test.h"
#include "core/PointList.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plot/Marks.h"
#include "plot/SymbolLines.h"
#include "plot/Symbol_Editor.h"
#include "plot/Symbol_Plan.h"

namespace brolvex::test {
namespace {

QStringList Lines(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromUtf8(s);
  return out;
}

class Symbol_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    GenbaFolder = AppFolder;
    LineSymbolElement.assign(1, {});
    LineSymbol.assign(1, {});
    LineSymbolElementCount = LineSymbolCount = 0;
    CurLineSymbol = 0;
    Clear_Symbol_Lines();
  }
  void TearDown() override {
    Clear_Symbol_Lines();
    GenbaFolder.clear();
    Program_Folder_Test::TearDown();
  }
  // A line pattern of repeat length `repeat`: one across tick of type 2.
  static void Add_Pattern(const char* name, Double repeat, int kind = 0) {
    QString m;
    ASSERT_TRUE(Parse_Line_Symbol(QString::fromLatin1(name),
                                  {QStringLiteral("'"), QStringLiteral("1,0,0,0,%1,%2,").arg(repeat).arg(kind),
                                   QStringLiteral("2,0,0,1,0,0,")},
                                  m));
  }
  // The symbol of the .pat lines given; its index.
  static Integer New_Symbol(const char* name, std::initializer_list<const char*> lines) {
    QString m;
    EXPECT_TRUE(Parse_Line_Symbol(QString::fromLatin1(name), Lines(lines), m)) << name;
    return LineSymbolCount;
  }
  // A record of the symbol through the vertices, as the site file holds it.
  static Integer Put_Line(Integer symbol, std::initializer_list<std::pair<Double, Double>> vertices) {
    const Integer i = ++SymbolLineCount;
    SymbolLine.resize(std::size_t(i) + 2);
    SymbolLineRec& r = SymbolLine[i];
    r = {};
    r.Used = 1, r.SymbolIndex = symbol, r.Color = 255, r.Scale = 1;
    for (const auto& [x, y] : vertices) {
      ++r.VertexCount;
      r.VertexX[r.VertexCount] = x, r.VertexY[r.VertexCount] = y;
    }
    return i;
  }
  static std::vector<Symbol_Figure> Figures(Integer i) {
    std::vector<Symbol_Figure> out;
    Draw_Symbol_Line(i, false, [&](const Symbol_Figure& g) { out.push_back(g); });
    return out;
  }
  static void Expect_Segment(const Symbol_Figure& g, Double x1, Double y1, Double x2, Double y2) {
    EXPECT_EQ(g.kind, Symbol_Figure::Segment);
    EXPECT_NEAR(g.x1, x1, 1e-9);
    EXPECT_NEAR(g.y1, y1, 1e-9);
    EXPECT_NEAR(g.x2, x2, 1e-9);
    EXPECT_NEAR(g.y2, y2, 1e-9);
  }
  static Integer New_Line(const char* symbol, std::initializer_list<std::pair<Double, Double>> vertices,
                          Double offset = 0) {
    Find_Line_Symbol(QString::fromLatin1(symbol));
    Integer flag = 0;
    Integer i = 0;
    for (const auto& [x, y] : vertices) {
      i = Integer(Add_Symbol_Line_Vertex(flag, QString::fromLatin1(symbol), x, y, 255, offset, offset));
      flag = 1;
    }
    return i;
  }
};

TEST_F(Symbol_Test, PatFilesReadOrRefused) {
  QString message;
  const struct {
    const char* name;
    QStringList lines;
    bool ok;
    const char* message;
  } cases[] = {
      {"good", Lines({"'", "' comment", "", "1,0,0,0,4,4,", "3,0.5,0", "5,0.250,-0.500,0.250,0.500,0.000,"}), true, ""},
      {"nohead", Lines({"'x", "1,0,0,0,4,4,"}), false, "線記号のデータではありません。"},
      {"short", Lines({"'", "1,0,0,0,4,4,", "3,0.5"}), false, "3,0.5 はデータ不足です。"},
      {"bigtype", Lines({"'", "300,1,2,3,4,5,99999"}), true, ""},
  };
  for (const auto& c : cases) {
    message.clear();
    EXPECT_EQ(Parse_Line_Symbol(QString::fromLatin1(c.name), c.lines, message), c.ok) << c.name;
    EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
  }
  ASSERT_EQ(LineSymbolCount, 2);
  EXPECT_EQ(LineSymbol[1].PlacementKind, 4);
  EXPECT_EQ(LineSymbol[1].ElementCount, 3);
  const LineSymbolElementRec& circle = LineSymbolElement[2];
  EXPECT_EQ(circle.ElementType, 3);
  EXPECT_EQ(circle.X1, 0.5);
  EXPECT_EQ(circle.Param, 0);
  // A type above a byte is kept as type 0; a count past 16 bits is clamped.
  EXPECT_EQ(LineSymbolElement[4].ElementType, 0);
  EXPECT_EQ(LineSymbolElement[4].Count, 32767);
  EXPECT_EQ(LineSymbol[2].PlacementKind, 0);
  EXPECT_EQ(Line_Symbol_Names(true), QStringList{QStringLiteral("good")});
  EXPECT_EQ(Line_Symbol_Names(false), QStringList{QStringLiteral("bigtype")});
}

TEST_F(Symbol_Test, SiteFileRoundTripAndDamagedFiles) {
  Add_Pattern("fence", 3);
  New_Line("fence", {{0, 0}, {10, 0}});
  New_Line("fence", {{5, 5}, {6, 6}});
  New_Line("fence", {{7, 7}, {8, 8}});
  SymbolLine[2].Used = 0;
  // One record in use: 725 bytes.
  std::vector<SymbolLineRec> one(SymbolLine.begin(), SymbolLine.begin() + 2);
  one.resize(3);
  EXPECT_EQ(Build_Symbol_Line_File(one, 1).size(), 725);
  ASSERT_TRUE(Save_Symbol_Lines());
  const QByteArray file = Read(QStringLiteral("kigou_kanri.qvn"));
  ASSERT_EQ(file.size(), 2 + 241 * 4);
  EXPECT_EQ(file.mid(2, 241), QByteArray(241, '\0'));  // spare records are zero
  EXPECT_EQ(file.right(241), QByteArray(241, '\0'));
  EXPECT_EQ(file.mid(2 + 241, 16), QByteArray("fence           "));
  ASSERT_TRUE(Load_Symbol_Lines());
  ASSERT_EQ(SymbolLineCount, 2);
  EXPECT_EQ(SymbolLine[2].VertexX[1], 7);
  EXPECT_EQ(SymbolLine[1].SymbolIndex, 1);

  // A record whose symbol is missing is kept and written back, not drawn.
  LineSymbol[1].Name = QStringLiteral("other");
  ASSERT_TRUE(Load_Symbol_Lines());
  EXPECT_EQ(SymbolLine[1].Used, 1);
  EXPECT_EQ(SymbolLine[1].SymbolIndex, 0);
  int figures = 0;
  Draw_Symbol_Line(1, false, [&](const Symbol_Figure&) { ++figures; });
  EXPECT_EQ(figures, 0);
  ASSERT_TRUE(Save_Symbol_Lines());
  EXPECT_EQ(Read(QStringLiteral("kigou_kanri.qvn")).size(), file.size());

  // Damaged: a count that does not match the size, a vertex count of 11.
  QByteArray bad_count = file;
  bad_count[0] = 3;
  QByteArray bad_vertices = file;
  bad_vertices[2 + 241 + 31] = 11;
  for (const QByteArray& bad : {bad_count, bad_vertices, file.left(500)}) {
    Write(QStringLiteral("kigou_kanri.qvn"), bad);
    EXPECT_FALSE(Load_Symbol_Lines());
    EXPECT_EQ(SymbolLineCount, 0);
    // Saving a site without symbol lines leaves the damaged file for the user.
    EXPECT_TRUE(Save_Symbol_Lines());
    EXPECT_EQ(Read(QStringLiteral("kigou_kanri.qvn")), bad);
  }
}

TEST_F(Symbol_Test, CopiesFillTheSegment) {
  const struct {
    Double repeat, length;
    int copies;
    Double stretch;
  } cases[] = {{3, 10, 3, 10.0 / 9}, {4, 10, 3, 10.0 / 12}, {3, 1.4, 0, 0}, {3, 1.5, 1, 0.5}};
  for (const auto& c : cases) {
    SetUp();
    Add_Pattern("p", c.repeat);
    // A line running east: the ticks stand across it, northwards.
    const Integer i = New_Line("p", {{0, 0}, {0, c.length}});
    std::vector<Symbol_Figure> figures;
    Draw_Symbol_Line(i, false, [&](const Symbol_Figure& g) { figures.push_back(g); });
    ASSERT_EQ(int(figures.size()), c.copies) << c.length;
    for (int k = 0; k < c.copies; ++k) {
      EXPECT_NEAR(figures[k].y1, k * c.repeat * c.stretch, 1e-9);
      EXPECT_NEAR(figures[k].x2 - figures[k].x1, 1, 1e-9);  // across +1 lies north
    }
  }
  // An offset of 2 moves a line running north 2 east.
  SetUp();
  Add_Pattern("p", 3, 2);
  const Integer i = New_Line("p", {{0, 0}, {10, 0}}, 2);
  EXPECT_EQ(SymbolLine[i].Offset, 0);  // kind 2 keeps its scale and drops the offset
  SymbolLine[i].Offset = 2;
  SymbolLine[i].Scale = 1;
  std::vector<Symbol_Figure> figures;
  Draw_Symbol_Line(i, false, [&](const Symbol_Figure& g) { figures.push_back(g); });
  ASSERT_FALSE(figures.empty());
  EXPECT_NEAR(figures[0].y1, 2, 1e-9);
}

// A band along its base line (vertex 1 to 2, running east) towards its far
// line (vertices 3 and 4), north or south of it: every across value stands
// on the far line's side; a short end (type 2) reaches at most the band's
// width W, a long one (type 14) as far as the far line lies from the copy's
// end; the arc's angles are exchanged on the left. Drawing it leaves the
// current result point where it was.
TEST_F(Symbol_Test, BandStandsOnTheSideOfItsFarLine) {
  // W 2, repeat length 5.
  const Integer band = New_Symbol("band", {"'", "1,2,0,0,5,5,", "2,0,0,2,0,0,", "14,0,0,2,0,0,", "9,1,0,0,90,0.5,"});
  const struct {
    Double far;           // the far line's X: north of the base line when positive
    Double side;          // +1 north (left), -1 south
    Double short_end, long_end;
  } rows[] = {{4, 1, 2, 4}, {-4, -1, 2, 4}, {1, 1, 1, 1}, {-3, -1, 2, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "far line at X " << r.far);
    Clear_Symbol_Lines();
    const Integer i = Put_Line(band, {{0, 0}, {0, 10}, {r.far, 0}, {r.far, 10}});
    CurPointX = 123, CurPointY = 456;
    const std::vector<Symbol_Figure> f = Figures(i);
    EXPECT_EQ(CurPointX, 123);
    EXPECT_EQ(CurPointY, 456);
    ASSERT_EQ(f.size(), 6u);   // two copies of 5 on the 10 m base line
    for (int k = 0; k < 2; ++k) {
      const Double at = 5 * k;
      Expect_Segment(f[3 * k], 0, at, r.side * r.short_end, at);
      Expect_Segment(f[3 * k + 1], 0, at, r.side * r.long_end, at);
      const Symbol_Figure& arc = f[3 * k + 2];
      EXPECT_EQ(arc.kind, Symbol_Figure::Arc);
      EXPECT_NEAR(arc.x1, r.side, 1e-9);
      EXPECT_NEAR(arc.y1, at, 1e-9);
      EXPECT_NEAR(arc.r, 0.5, 1e-9);
      EXPECT_NEAR(arc.a1, r.side > 0 ? HalfPi : 0, 1e-9);
      EXPECT_NEAR(arc.a2, r.side > 0 ? 0 : HalfPi, 1e-9);
    }
  }
}

// A kind-1 symbol with an edge line on either side (type 8) and a tick
// (type 2) on a line running 10 east, then 10 north: each edge is one chain
// mitred at the corner; the corner gets a bar before and after it and N
// hatch lines from each bar to the corner's diagonal (N from the header, 4
// for 0 and stored back, at most 10); the first segment's last tick makes
// room for the mark.
TEST_F(Symbol_Test, CornersJoinTheEdgesAndTakeTheirMarks) {
  const struct {
    const char* header;   // bar length W 2, bar distance D 2, hatch spacing H 0.4, repeat 5, count N
    int hatch;
    Integer stored;
  } rows[] = {{"1,2,2,0.4,5,1,0", 4, 4}, {"1,2,2,0.4,5,1,3", 3, 3}, {"1,2,2,0.1,5,1,12", 10, 12}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.header);
    SetUp();
    const Integer edge = New_Symbol("edge", {"'", r.header, "8,1,0,1,0,0,", "8,-1,0,-1,0,0,", "2,-1,0,1,0,0,"});
    const Integer i = Put_Line(edge, {{0, 0}, {0, 10}, {10, 10}});
    const std::vector<Symbol_Figure> f = Figures(i);
    ASSERT_EQ(int(f.size()), 4 + 2 + 2 * r.hatch + 3);
    EXPECT_EQ(LineSymbolElement[LineSymbol[edge].FirstElement].Count, r.stored);
    // The chains: the left edge, then the right one, meeting on the corner's diagonal.
    Expect_Segment(f[0], 1, 0, 1, 9);
    Expect_Segment(f[1], 1, 9, 10, 9);
    Expect_Segment(f[2], -1, 0, -1, 11);
    Expect_Segment(f[3], -1, 11, 10, 11);
    // The bar D/2 before the corner across the band, its hatch along the
    // first segment to the diagonal X + Y = 10; the bar after, its hatch
    // along the second segment to the same points.
    const Double h = r.hatch == 10 ? 0.1 : 0.4;
    Expect_Segment(f[4], -1, 9, 1, 9);
    for (int t = 1; t <= r.hatch; ++t) {
      const Double x = -1 + t * h;
      Expect_Segment(f[4 + t], x, 9, x, 10 - x);
      Expect_Segment(f[5 + r.hatch + t], 1, 11 - t * h, x, 10 - x);
    }
    Expect_Segment(f[5 + r.hatch], 1, 11, 1, 9);
    // The ticks: the first segment's first copy, both copies of the last.
    const std::size_t ticks = f.size() - 3;
    Expect_Segment(f[ticks], -1, 0, 1, 0);
    Expect_Segment(f[ticks + 1], 0, 11, 0, 9);
    Expect_Segment(f[ticks + 2], 5, 11, 5, 9);
  }
}

TEST_F(Symbol_Test, EditingOnThePlan) {
  Add_Pattern("p", 3);
  // The eleventh vertex starts a record at the tenth.
  Integer i = 0;
  for (int k = 1; k <= 11; ++k)
    i = Integer(Add_Symbol_Line_Vertex(k == 1 ? 0 : 1, QStringLiteral("p"), k, 0, 0, 5, 5));
  EXPECT_EQ(i, 2);
  EXPECT_EQ(SymbolLine[2].VertexX[1], 10);
  EXPECT_EQ(SymbolLine[2].VertexX[2], 11);
  EXPECT_EQ(SymbolLine[1].Scale, 1.0);
  // A name of more than 16 bytes is cut.
  Add_Symbol_Line_Vertex(0, QStringLiteral("abcdefghijklmnopqrstu"), 0, 0, 0, 1, 1);
  EXPECT_EQ(SymbolLine[3].SymbolName, QStringLiteral("abcdefghijklmnop"));
  EXPECT_EQ(Symbol_File_Name(QStringLiteral("a/b:c.d")), QStringLiteral("a_b_c_d"));
  // A pick 9 pixels away finds the line, 10 does not (1 pixel = 0.1 m).
  Clear_Symbol_Lines();
  New_Line("p", {{0, 0}, {10, 0}});
  EXPECT_EQ(Find_Symbol_Line_At(5, 0.9, 1.0), 1);
  EXPECT_EQ(Find_Symbol_Line_At(5, 1.0, 1.0), 0);
  EXPECT_TRUE(Delete_Symbol_Line(1, SymbolLine[1].Category));
  EXPECT_EQ(Find_Symbol_Line_At(5, 0.5, 1.0), 0);
  // Parallel CAD lines lie to the right for a positive offset.
  PointCount = 2;
  PointX[1] = 0, PointY[1] = 0, PointX[2] = 10, PointY[2] = 0;
  CadLineCount = CadPointCount = 0;
  const Integer base = Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0);
  for (Double d : {2.0, -2.0}) {
    const Long n = Add_Parallel_Cad_Line(base, d, 0, 1);
    ASSERT_GT(n, 0);
    Double x1, y1, x2, y2;
    ASSERT_TRUE(Cad_End_Position(CadLineFrom[n], x1, y1));
    ASSERT_TRUE(Cad_End_Position(CadLineTo[n], x2, y2));
    EXPECT_NEAR(y1, d, 1e-9);
    EXPECT_NEAR(x2, 10, 1e-9);
    EXPECT_NEAR(y2, d, 1e-9);
  }
  PointCount = 0;
  CadLineCount = CadPointCount = 0;
}

TEST(Symbol_Editor, SnapSizeAndArcThroughPoints) {
  const struct {
    Double in, out;
  } snaps[] = {{0.0625, 0}, {0.1875, 0.25}, {0.3, 0.25}, {-0.2, -0.25}};
  for (const auto& s : snaps) EXPECT_EQ(Snap_Editor_Point(s.in), s.out) << s.in;
  for (const auto& [in, out] : {std::pair{1.0, 2.0}, {2.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}, {0.0, 6.0}})
    EXPECT_EQ(Editor_Size(in), out) << in;
  // The arc through (0, 1), (1, 0), (0, -1) about the origin, whichever way clicked.
  for (int order = 0; order < 2; ++order) {
    Double cx, cy, r, a, b;
    const Double s = order == 0 ? 1 : -1;
    ASSERT_TRUE(Calc_Arc_Through_Points(0, s, 1, 0, 0, -s, cx, cy, r, a, b));
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_NEAR(cx, 0, 1e-9);
    // The stored sweep passes the middle point (drawing angle pi/2: across +1).
    EXPECT_FALSE(Is_Angle_Outside_Sector(a, HalfPi, b));
  }
  Editor_Figures f;
  LineSymbolElementRec line;
  line.ElementType = 5;
  line.X1 = 0.25, line.Y1 = -0.5, line.X2 = 0.25, line.Y2 = 0.5;
  Add_Editor_Figure(f, line);
  EXPECT_EQ(Editor_Symbol_File_Lines(f, QStringLiteral("4")),
            (QStringList{QStringLiteral("'"), QStringLiteral("1,0,0,0,4,4,"),
                         QStringLiteral("5,0.250,-0.500,0.250,0.500,0.000,")}));
  EXPECT_EQ(Find_Editor_Figure(f, 0.5, 0), 2);
  EXPECT_EQ(Find_Editor_Figure(f, 1.25, 0), 0);
}

}  // namespace
}  // namespace brolvex::test
