// The DXF entity stream and the parts dialog's reader: every read kind from
// files written by ezdxf (release 12 with LF, release 2000 with CR LF),
// blocks placed by scaled and turned inserts, bounded inserts, colours, and
// the plot list the parts dialog previews.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cadio/dxf/DxfEntities.h"
#include "cadio/dxf/DxfPartReader.h"
#include "core/PlotList.h"
#include "instruments/Link_State.h"
#include "platform/FileSave.h"
#include "plot/Preview_Fit.h"

namespace brolvex {
namespace {

// A LINE handed over in a run, as the element it stands for.
Dxf_Element As_Element(const Dxf_Line& l) {
  Dxf_Element e;
  e.x1 = l.x1;
  e.y1 = l.y1;
  e.x2 = l.x2;
  e.y2 = l.y2;
  e.colour = l.colour;
  e.line_type = l.line_type;
  return e;
}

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
bool Part(const QByteArray& bytes, QString* note = nullptr) {
  Preview_Scale scale;
  return Read_Dxf_Part_Bytes(bytes, nullptr, scale, note);
}

std::vector<Dxf_Element> Of(const std::vector<Dxf_Element>& all, Dxf_Source s, bool in_block) {
  std::vector<Dxf_Element> out;
  for (const Dxf_Element& e : all)
    if (e.source == s && e.in_block == in_block) out.push_back(e);
  return out;
}

// Two readings of one file gave the same element.
void Expect_Same_Dxf_Element(const Dxf_Element& x, const Dxf_Element& y) {
  EXPECT_EQ(x.source, y.source);
  EXPECT_EQ(x.x1, y.x1);
  EXPECT_EQ(x.y1, y.y1);
  EXPECT_EQ(x.x2, y.x2);
  EXPECT_EQ(x.y2, y.y2);
  EXPECT_EQ(x.radius, y.radius);
  EXPECT_EQ(x.colour, y.colour);
  EXPECT_EQ(x.line_type, y.line_type);
  EXPECT_EQ(x.in_block, y.in_block);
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

// The last ENTITIES section is read, with the blocks of every BLOCKS section
// placed, whatever the order of the sections and whatever names the values
// hold; a NUL ends a line's text, blanks around it are not part of it. The
// same when helper threads share the first pass over the bytes (for NULs
// and the sections' names), whatever size of part puts a part's edge inside
// each name and beside each NUL.
TEST(DxfEntities, TheLastEntitiesSectionWithTheBlocksOfAnySection) {
  auto section = [](const char* name, const QStringList& body) {
    return QStringList{"0", "SECTION", "2", name} + body + QStringList{"0", "ENDSEC"};
  };
  auto file = [](const QStringList& sections) {
    return ((sections + QStringList{"0", "EOF"}).join("\r\n") + "\r\n").toLatin1();
  };
  const QStringList block = QStringList{"0", "BLOCK", "2", "B", "70", "0", "10", "0", "20", "0"} + Line(0, 0, 1, 0) +
                            QStringList{"0", "ENDBLK"};
  const QStringList entities = Line(5, 6, 7, 8) + QStringList{"0", "INSERT", "2", "B", "10", "100", "20", "200"};
  const QStringList named = QStringList{"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "BLOCKS"};
  const struct {
    const char* what;
    QByteArray bytes;
    std::size_t texts;
    bool damaged = false;
  } cases[] = {
      {"blocks first", file(section("BLOCKS", block) + section("ENTITIES", entities)), 0},
      {"blocks after", file(section("ENTITIES", entities) + section("BLOCKS", block)), 0},
      {"an earlier ENTITIES section",
       file(section("ENTITIES", Line(50, 50, 60, 60)) + section("BLOCKS", block) + section("ENTITIES", entities)), 0},
      {"a text named BLOCKS", file(section("BLOCKS", block) + section("ENTITIES", entities + named)), 1},
      {"a section after", file(section("BLOCKS", block) + section("ENTITIES", entities) + section("OBJECTS", {})), 0},
      {"a NUL as the last byte", file(section("ENTITIES", entities) + section("BLOCKS", block)) + QByteArray(1, '\0'),
       0, true},
      // The section's name and the first coordinate's value with a NUL and
      // more after it, the block's name and its code with blanks.
      {"NULs and blanks",
       QByteArray("0\r\nSECTION\r\n  2\r\nBLOCKS\0x\r\n", 27) +
           file(block.mid(0, 2) + QStringList{"2\t", " B "} + block.mid(4) + QStringList{"0", "ENDSEC"} +
                section("ENTITIES", entities))
               .replace(QByteArray("\r\n5\r\n"), QByteArray("\r\n5\0 9\r\n", 8)),
       0, true},
  };
  for (const auto& c : cases) {
    std::vector<Dxf_Read_Options> readings(1);
    readings[0].helpers = 0;
    for (const int helpers : {1, 3}) {
      for (qsizetype part = 1; part <= c.bytes.size(); ++part) {
        Dxf_Read_Options& o = readings.emplace_back();
        o.helpers = helpers;
        o.piece_bytes = std::size_t(part);
      }
    }
    for (const Dxf_Read_Options& o : readings) {
      SCOPED_TRACE(::testing::Message() << c.what << ", helpers " << o.helpers << ", part " << o.piece_bytes);
      const auto r = Read_Dxf_Entities(c.bytes, o);
      ASSERT_EQ(r.elements.size(), 2 + c.texts);
      EXPECT_FALSE(r.cut);
      EXPECT_EQ(r.damaged, c.damaged);
      // Drawing x is east (Y), y north (X).
      EXPECT_EQ(r.elements[0].y1, 5);
      EXPECT_EQ(r.elements[0].x2, 8);
      EXPECT_FALSE(r.elements[0].in_block);
      EXPECT_TRUE(r.elements[1].in_block);
      EXPECT_EQ(r.elements[1].y1, 100);
      EXPECT_EQ(r.elements[1].y2, 101);
      EXPECT_EQ(r.elements[1].x2, 200);
    }
  }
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

// Small files that ask for much: a block inserting itself ten times over,
// eight blocks each inserting the next ten times (a hundred million lines),
// and a flat fan of 5,000 inserts of a block of 1,000 lines. The work of
// placing blocks (each entity visited in a placed block and each element it
// gives counting one) stops at its budget, and the inserts left unplaced or
// half placed are counted.
TEST(DxfEntities, InsertsAreBoundedInDepthAndInTheirWork) {
  EXPECT_EQ(Read_Dxf_Entities(Fixture("self_insert.dxf"), {}).given, 1u);
  std::size_t given = 0;
  const auto chain = Read_Dxf_Entities(Fixture("insert_fan.dxf"), {}, [&](const Dxf_Element&) { ++given; });
  EXPECT_EQ(chain.given, given);
  EXPECT_LE(given, MaxDxfInsertWork / 2);
  EXPECT_GT(given, MaxDxfInsertWork / 4);   // the rest are the inserts inside the blocks
  // The file's one INSERT, placed part way: all it gave is counted.
  EXPECT_EQ(chain.inserts_left_out, 0);
  EXPECT_EQ(chain.inserts_cut, 1);
  EXPECT_EQ(chain.inserts_cut_elements, given);
  EXPECT_FALSE(chain.cut);

  QStringList lines, inserts;
  for (int i = 0; i < 1000; ++i) lines << Line(i, 0, i, 1);
  for (int i = 0; i < 5000; ++i) inserts << QStringList{"0", "INSERT", "2", "FAN", "10", QString::number(i), "20", "0"};
  const QByteArray fan = Dxf(inserts + Line(0, 5, 1, 5),
                             QStringList{"0", "BLOCK", "2", "FAN", "70", "0", "10", "0", "20", "0"} + lines +
                                 QStringList{"0", "ENDBLK"});
  given = 0;
  std::size_t own = 0;
  const auto flat = Read_Dxf_Entities(fan, {}, [&](const Dxf_Element& e) { e.in_block ? ++given : ++own; });
  // An insert is 2,000 units: the whole ones, then the one the budget cuts
  // (two units a line), then those left out whole.
  const std::size_t whole = MaxDxfInsertWork / 2000, part = (MaxDxfInsertWork - whole * 2000) / 2;
  EXPECT_EQ(flat.inserts_left_out, Long(5000 - whole - 1));
  EXPECT_EQ(flat.inserts_cut, 1);
  EXPECT_EQ(flat.inserts_cut_elements, part);
  EXPECT_EQ(given, MaxDxfInsertWork / 2);
  EXPECT_EQ(own, 1u);   // the drawing's own line after the inserts is still read
  EXPECT_EQ(Dxf_Inserts_Left_Out_Message(flat),
            QStringLiteral("ブロックの挿入が多すぎるため、1 個の挿入は %1 個の要素までを配置し、残りを省きました。"
                           "以降の %2 個の挿入は省きました。")
                .arg(part)
                .arg(5000 - whole - 1));
  EXPECT_EQ(Dxf_Inserts_Left_Out_Message(3, 0, 0), QStringLiteral("ブロックの挿入が多すぎるため、3 個の挿入を省きました。"));
  EXPECT_TRUE(Dxf_Inserts_Left_Out_Message(0, 0, 0).isEmpty());
}

// A circle or arc in a block keeps its shape where the insert scales evenly
// (turned, mirrored) and becomes its ellipse's chords where it does not.
TEST(DxfEntities, UnevenlyScaledArcsAreDrawnAsTheirEllipses) {
  const QStringList block = QStringList{"0", "BLOCK", "2", "O", "70", "0", "10", "0", "20", "0"} +
                            QStringList{"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "51", "90"} +
                            QStringList{"0", "ENDBLK"};
  const struct {
    double sx, sy, rotation;
    bool arc;            // an arc, or chords
    double radius, start, end;
  } cases[] = {
      {2, 2, 90, true, 2, Pi / 2, Pi},
      {-1, 1, 0, true, 1, Pi / 2, Pi},   // mirrored: the arc runs from 90 to 180 degrees
      {-3, -3, 0, true, 3, Pi, 3 * Pi / 2},
      {6, 2, 0, false, 0, 0, 0},
      {6, 2, 30, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy << " turned " << c.rotation);
    const auto r = Read_Dxf_Entities(
        Dxf({"0", "INSERT", "2", "O", "10", "100", "20", "50", "41", QString::number(c.sx), "42",
             QString::number(c.sy), "50", QString::number(c.rotation)},
            block),
        {});
    if (c.arc) {
      ASSERT_EQ(r.elements.size(), 1u);
      const Dxf_Element& a = r.elements[0];
      EXPECT_TRUE(a.Is_Arc());
      EXPECT_NEAR(a.radius, c.radius, 1e-9);
      EXPECT_NEAR(a.start, c.start, 1e-9);
      EXPECT_NEAR(a.end, c.end, 1e-9);
      EXPECT_NEAR(a.x1, 50, 1e-9);
      EXPECT_NEAR(a.y1, 100, 1e-9);
      continue;
    }
    // A quarter of a 6 x 2 ellipse: 6 x pi/2 / 3 rounds to 3 chords, below 4: 12.
    ASSERT_EQ(r.elements.size(), 12u);
    const Double t = c.rotation * Pi / 180;
    for (const Dxf_Element& e : r.elements) {
      ASSERT_TRUE(e.Is_Segment());
      for (const auto& [north, east] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
        // back into the block's axes: every chord end on the ellipse
        const Double dx = east - 100, dy = north - 50;
        const Double u = dx * std::cos(t) + dy * std::sin(t), v = -dx * std::sin(t) + dy * std::cos(t);
        EXPECT_NEAR(u * u / 36 + v * v / 4, 1, 1e-9);
      }
    }
    EXPECT_NEAR(r.elements.front().y1, 100 + 6 * std::cos(t), 1e-9);   // from the start at 0 degrees
    EXPECT_NEAR(r.elements.back().x2, 50 + 2 * std::cos(t), 1e-9);     // to the end at 90
  }
}

// A file that ends inside an entity: the entity is left out, what was whole
// before it is given, and the result says the file is cut. An entity whose
// groups are all read and followed by the code line 0 is whole, even where
// the file ends right there. A file ending after its last section, with or
// without EOF, is whole.
TEST(DxfEntities, AnEntityCutByTheEndOfTheFileIsLeftOut) {
  const QByteArray head = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n";
  // Bytes that are a view of a longer buffer, ending in a value line
  // without its LF: the pairs that stand past their end finish nothing.
  const QByteArray longer = head.chopped(2) + "\n 62\r\n5\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const QByteArray view = QByteArray::fromRawData(longer.constData(), head.size() - 2);
  const struct {
    QByteArray bytes;
    std::size_t given;
    bool cut;
  } cases[] = {
      {head + "0\r\nARC\r\n10\r\n0\r\n20\r\n0\r\n40\r\n4\r\n50\r\n0", 1, true},
      {head + "0\r\nARC\r\n10\r\n0\r\n20\r\n0\r\n40\r\n4\r\n50\r\n0\r\n51\r\n90\r\n", 1, true},
      {head + "0\r\nARC\r\n10\r\n0\r\n20\r\n0\r\n40\r\n4\r\n50\r\n0\r\n51\r\n", 1, true},
      {head + "0\r\nPOLYLINE\r\n0\r\nVERTEX\r\n10\r\n0\r\n20\r\n0\r\n0\r\nVERTEX\r\n10\r\n5\r\n20\r\n5\r\n", 1, true},
      {head, 0, true},   // the LINE has no group 0 after it: a Z or a colour may have followed
      {view, 0, true},
      {head + "0\r\n", 1, true},
      {head + "  0", 1, true},
      {head + "0\r\nARC\r\n10\r\n0\r\n20\r\n0\r\n40\r\n4\r\n50\r\n0\r\n51\r\n90\r\n  0\r\n", 2, true},
      {head + "0\r\nLINE", 1, true},
      {head + "0\r\nENDSEC\r\n", 1, false},
      {head + "0\r\nEOF\r\n", 1, false},
      {head + "0\r\nENDSEC\r\n\r\n\r\n", 1, false},
      {"0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n2\r\nB\r\n70\r\n65\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21", 0, true},
      {"0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n2\r\nB\r\n70\r\n65\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n0\r\n", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.right(40).toStdString());
    const auto r = Read_Dxf_Entities(c.bytes, {});
    ASSERT_EQ(r.elements.size(), c.given);
    for (std::size_t i = 0; i < r.elements.size(); ++i)
      EXPECT_EQ(r.elements[i].source, i == 0 ? Dxf_Source::Line : Dxf_Source::Arc);
    EXPECT_EQ(r.cut, c.cut);
  }
}

// A code line is read alike in every form a file writes it: right-aligned
// in three places (the form most files write), padded with zeros, bare,
// wider, with blanks after it or a tab or sign before it, ended by CR LF or
// LF alone; one that is no whole number puts the reader out of step.
TEST(DxfEntities, CodeLinesReadAlikeInEveryForm) {
  const struct {
    const char* form;   // printf form of each code line
    const char* end;
    bool read;
  } cases[] = {
      {"%3d", "\r\n", true},   {"%03d", "\r\n", true},  {"%d", "\r\n", true},    {"%-3d", "\r\n", true},
      {"%4d", "\r\n", true},   {"%6d", "\r\n", true},   {"\t%d", "\r\n", true},  {"+%d", "\r\n", true},
      {"%3d ", "\r\n", true},  {"%3d\t", "\r\n", true}, {"%3d", "\n", true},     {"%03d", "\n", true},
      {"%d", "\n", true},      {"%3d", " \r\n", true},
      // Only the colour's code line in these forms, none a whole number.
      {"%2d x", "\r\n", false}, {"x%2d", "\r\n", false}, {"%3dx", "\r\n", false}, {"%d 1", "\r\n", false},
      {"1 %d", "\r\n", false},  {":62", "\r\n", false},  {"6:2", "\r\n", false},  {" :2", "\r\n", false},
      {"6 2", "\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + "|" + c.end);
    QByteArray bytes;
    auto pair = [&](int code, const char* value) {
      const bool own = c.read || code == 62;
      char line[16];
      std::snprintf(line, sizeof line, own ? c.form : "%3d", code);
      bytes += QByteArray(line) + (own ? c.end : "\r\n") + value + (own ? c.end : "\r\n");
    };
    // The section's own lines as files write them, so that only the entity's
    // code lines take the form.
    bytes = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    pair(0, "LINE");
    pair(8, "0");
    pair(62, "5");
    pair(100, "AcDbLine");
    pair(10, "1.5");
    pair(20, "2.5");
    pair(11, "3.5");
    pair(21, "4.5");
    pair(0, "ENDSEC");
    bytes += "  0\r\nEOF\r\n";
    const auto r = Read_Dxf_Entities(bytes, {});
    if (!c.read) {
      EXPECT_TRUE(r.elements.empty());
      EXPECT_TRUE(r.cut);
      continue;
    }
    ASSERT_EQ(r.elements.size(), 1u);
    EXPECT_FALSE(r.cut);
    const Dxf_Element& e = r.elements[0];
    EXPECT_EQ(e.colour, 5);
    EXPECT_EQ(e.x1, 2.5);
    EXPECT_EQ(e.y1, 1.5);
    EXPECT_EQ(e.x2, 4.5);
    EXPECT_EQ(e.y2, 3.5);
  }
}

// LINEs read straight into their elements give what the reading of every
// other entity gives them, element by element: their groups in every form a
// file writes them, some missing, extra, doubled or out of order, with
// handles and extended data, beside other entities, in files whole and cut
// at every byte.
TEST(DxfEntities, LinesReadDirectlyAsEveryOtherEntity) {
  static const char text[] =
      // Three places and CR LF: the common form, with a handle and Zs.
      "  0\r\nLINE\r\n  5\r\n2F\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 62\r\n     3\r\n100\r\nAcDbLine\r\n"
      " 10\r\n1.5\r\n 20\r\n2.25\r\n 30\r\n0.0\r\n 11\r\n-3.125\r\n 21\r\n4\r\n 31\r\n0.0\r\n"
      // LF alone, bare codes, blanks around codes and values, no Zs, no colour.
      "0\nLINE\n8\nWALLS\n10\n  7.5 \n 20 \n8.5\n11\t\n9.5\n21\n10.5\n"
      // A line type, a doubled end (the first counts), a thickness and an extrusion.
      "  0\r\nLINE\r\n  6\r\nDASHED\r\n 39\r\n2\r\n 10\r\n1\r\n 10\r\n99\r\n 20\r\n2\r\n 11\r\n3\r\n 21\r\n4\r\n"
      "210\r\n0\r\n220\r\n0\r\n230\r\n1\r\n"
      // Extended data, with a point of its own (codes 1010 and 1020).
      "  0\r\nLINE\r\n 62\r\n256\r\n 10\r\n5\r\n 20\r\n6\r\n 11\r\n7\r\n 21\r\n8\r\n1001\r\nAPP\r\n1000\r\ntext\r\n"
      "1010\r\n11\r\n1020\r\n12\r\n1040\r\n0.5\r\n"
      // The ends out of order, numbers in other forms, a colour no number.
      "  0\r\nLINE\r\n 21\r\n1e3\r\n 11\r\n+2\r\n 20\r\n-.5\r\n 10\r\n0001.250\r\n 62\r\nred\r\n"
      // A missing end: no segment, its colour still carried.
      "  0\r\nLINE\r\n 62\r\n4\r\n 10\r\n1\r\n 20\r\n1\r\n 11\r\n2\r\n"
      // A polyline that the next LINE ends.
      "  0\r\nPOLYLINE\r\n 62\r\n2\r\n 70\r\n1\r\n  0\r\nVERTEX\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\nVERTEX\r\n 10\r\n1\r\n"
      " 20\r\n0\r\n  0\r\nVERTEX\r\n 10\r\n1\r\n 20\r\n1\r\n"
      "  0\r\nLINE\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n5\r\n 21\r\n5\r\n"
      // A NUL inside a value, a code of four places and one of wider blanks.
      "  0\r\nLINE\r\n 10\r\n3\0x\r\n 20\r\n4\r\n0011\r\n5\r\n     21   \r\n6\r\n"
      "  0\r\nCIRCLE\r\n 10\r\n1\r\n 20\r\n1\r\n 40\r\n2\r\n"
      "  0\r\nLINE\r\n 10\r\n12345678.123\r\n 20\r\n-98765.4321\r\n 11\r\n0\r\n 21\r\n0\r\n";
  const QByteArray body(text, sizeof text - 1);
  const QByteArray whole = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + body + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const QByteArray out_of_step = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + body.left(body.indexOf("0\nLINE")) +
                                 "  0\r\nLINE\r\n 10\r\n1\r\n2 0\r\n2\r\n 11\r\n3\r\n 21\r\n4\r\n  0\r\nENDSEC\r\n";
  std::vector<QByteArray> files = {whole, out_of_step};
  // The same file cut at every byte.
  for (qsizetype n = 0; n < whole.size(); ++n) files.push_back(whole.left(n));
  // LINEs in the layouts most files write (three-place codes, CR LF or LF
  // alone, values ending on either side of 16 bytes from their code line),
  // and the same with any one byte changed: a blank, a line end, a NUL,
  // another control byte, a digit, a letter or a sign.
  const QByteArray layouts[] = {
      "  0\r\nLINE\r\n  5\r\n1A\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 62\r\n5\r\n100\r\nAcDbLine\r\n"
      " 10\r\n1234567890\r\n 20\r\n-0.5\r\n 30\r\n0\r\n 11\r\n12345678901\r\n 21\r\n7\r\n 31\r\n0\r\n",
      "  0\nLINE\n330\n1F\n  8\nA\n  6\nHIDDEN\n 39\n1\n 48\n2\n370\n-1\n 10\n1.5\n 20\n2.5\n 11\n3.5\n"
      " 21\n123456789.0\n210\n0\n220\n0\n230\n1\n"};
  const QByteArray next = "  0\r\nLINE\r\n 10\r\n1\r\n 20\r\n2\r\n 11\r\n3\r\n 21\r\n4\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  for (const QByteArray& layout : layouts) {
    files.push_back("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + layout + next);
    for (qsizetype i = 0; i < layout.size(); ++i) {
      for (const char c : {' ', '\t', '\r', '\n', '\0', '\x01', '0', '5', 'x', '-'}) {
        if (layout[i] == c) continue;
        QByteArray changed = layout;
        changed[i] = c;
        files.push_back("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + changed + next);
      }
    }
  }
  for (const bool carry : {false, true}) {
    for (std::size_t f = 0; f < files.size(); ++f) {
      SCOPED_TRACE(::testing::Message() << "file " << f << ", carry " << carry);
      Dxf_Read_Options direct, general;
      direct.carry_colour = general.carry_colour = carry;
      general.direct_lines = false;
      const auto a = Read_Dxf_Entities(files[f], direct), b = Read_Dxf_Entities(files[f], general);
      EXPECT_EQ(a.cut, b.cut);
      EXPECT_EQ(a.damaged, b.damaged);
      EXPECT_EQ(a.given, b.given);
      ASSERT_EQ(a.elements.size(), b.elements.size());
      for (std::size_t i = 0; i < a.elements.size(); ++i) {
        SCOPED_TRACE(i);
        Expect_Same_Dxf_Element(a.elements[i], b.elements[i]);
      }
      if (f == 0) {
        // The whole file as it reads: eight LINEs with all their ends, the
        // closed polyline's three sides and the circle.
        EXPECT_FALSE(a.cut);
        EXPECT_TRUE(a.damaged);
        ASSERT_EQ(a.elements.size(), 12u);
        EXPECT_EQ(a.elements[0].colour, 3);
        EXPECT_EQ(a.elements[1].colour, carry ? 3 : 0);
        EXPECT_EQ(a.elements[2].line_type, 1);
        EXPECT_EQ(a.elements[2].y1, 1);   // the first group 10
        EXPECT_EQ(a.elements[4].y1, 1.25);
        EXPECT_EQ(a.elements[4].x2, 1000);
        EXPECT_EQ(a.elements[4].colour, 0);
        EXPECT_EQ(a.elements[5].source, Dxf_Source::Polyline);
        EXPECT_EQ(a.elements[8].colour, carry ? 2 : 0);
        EXPECT_EQ(a.elements[9].y1, 3);   // read up to the NUL
        EXPECT_EQ(a.elements[9].y2, 5);
        EXPECT_EQ(a.elements[10].source, Dxf_Source::Circle);
        EXPECT_EQ(a.elements[11].y1, 12345678.123);
      }
    }
  }
}

// The drawing's LINEs taken in runs, as plain numbers, with every other
// element given one by one: the two streams together are the elements of
// the reading without runs, in the same order, whether LINEs are read
// straight into their groups or not. Long runs of LINEs (past the room of
// one run) between other entities, colours and line types carried across
// them, LINEs inside placed blocks (not the drawing's own: given as
// elements), and the file cut at every byte around the runs' ends.
TEST(DxfEntities, LinesTakenInRunsKeepTheirPlaceAmongTheElements) {
  auto lines = [](int from, int count) {
    QStringList l;
    for (int i = from; i < from + count; ++i) {
      l << "0" << "LINE";
      if (i % 3 != 0) l << "62" << QString::number(1 + i % 9);   // every third carries the colour before
      if (i % 5 == 0) l << "6" << (i % 2 ? "DASHED" : "CENTER");
      l << "10" << QString::number(i) << "20" << QString::number(i * 0.5) << "11" << QString::number(i + 1.25)
        << "21" << QString::number(-i);
    }
    return l;
  };
  const QStringList block = QStringList{"0", "BLOCK", "2", "B", "70", "0", "10", "0", "20", "0"} + Line(0, 0, 1, 0) +
                            Line(1, 0, 1, 1) + QStringList{"0", "ENDBLK"};
  const QStringList small = lines(0, 3) + QStringList{"0", "CIRCLE", "62", "4", "10", "1", "20", "2", "40", "3"} +
                            lines(3, 2) + QStringList{"0", "INSERT", "2", "B", "10", "5", "20", "5"} + lines(5, 2) +
                            QStringList{"0", "POLYLINE", "6", "HIDDEN", "70", "1", "0", "VERTEX", "10", "0", "20", "0",
                                        "0", "VERTEX", "10", "2", "20", "0", "0", "VERTEX", "10", "2", "20", "2"} +
                            lines(7, 2) + QStringList{"0", "POINT", "10", "8", "20", "9"} + lines(9, 1);
  const QStringList large = lines(0, 300) + QStringList{"0", "TEXT", "10", "0", "20", "0", "1", "t"} + lines(300, 260);
  std::vector<QByteArray> files = {Dxf(small, block), Dxf(large, block)};
  const QByteArray whole = files[0];
  for (qsizetype n = whole.indexOf("ENTITIES"); n < whole.size(); ++n) files.push_back(whole.left(n));
  // The large file cut around the LINEs that end one run and begin the next.
  const QByteArray big = files[1];
  for (const int line : {127, 128, 255, 256, 257}) {
    const qsizetype at = big.indexOf("\r\n10\r\n" + QByteArray::number(line) + "\r\n");
    ASSERT_GT(at, 0);
    for (qsizetype n = at - 60; n < at + 60; ++n) files.push_back(big.left(n));
  }
  for (const bool direct : {true, false}) {
    for (const bool carry : {false, true}) {
      for (std::size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(::testing::Message() << "file " << f << ", direct " << direct << ", carry " << carry);
        Dxf_Read_Options o;
        o.direct_lines = direct;
        o.carry_colour = carry;
        o.unit = 0.001;
        const auto one_by_one = Read_Dxf_Entities(files[f], o);
        std::vector<Dxf_Element> both;
        std::size_t runs = 0;
        const auto in_runs = Read_Dxf_Entities(
            files[f], o, [&](const Dxf_Element& e) { both.push_back(e); },
            [&](const Dxf_Line* l, std::size_t count) {
              ASSERT_GT(count, 0u);
              ++runs;
              for (std::size_t i = 0; i < count; ++i) both.push_back(As_Element(l[i]));
            });
        EXPECT_TRUE(in_runs.elements.empty());
        EXPECT_EQ(in_runs.cut, one_by_one.cut);
        EXPECT_EQ(in_runs.given, one_by_one.given);
        ASSERT_EQ(both.size(), one_by_one.elements.size());
        for (std::size_t i = 0; i < both.size(); ++i) {
          SCOPED_TRACE(i);
          Expect_Same_Dxf_Element(both[i], one_by_one.elements[i]);
          EXPECT_EQ(both[i].text, one_by_one.elements[i].text);
        }
        if (f < 2) {
          // The drawing's LINEs came in runs: the small file's five stretches
          // between other elements, the large one's 560 in runs of at most 256.
          EXPECT_EQ(runs, f == 0 ? 5u : 4u);
          EXPECT_EQ(both.size(), f == 0 ? 10u + 1 + 2 + 3 + 1 : 561u);
        }
      }
    }
  }
}

// A reading of `bytes`: every element in the file's order, the LINEs
// taken in runs put in their places, and what the result says.
struct Whole_Reading {
  Dxf_Read_Result result;
  std::vector<Dxf_Element> elements;
};
Whole_Reading Read_In_Runs(const QByteArray& bytes, const Dxf_Read_Options& o) {
  Whole_Reading w;
  w.result = Read_Dxf_Entities(
      bytes, o, [&](const Dxf_Element& e) { w.elements.push_back(e); },
      [&](const Dxf_Line* l, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) w.elements.push_back(As_Element(l[i]));
      });
  return w;
}

void Expect_Same_Reading(const Whole_Reading& a, const Whole_Reading& b) {
  EXPECT_EQ(a.result.given, b.result.given);
  EXPECT_EQ(a.result.cut, b.result.cut);
  EXPECT_EQ(a.result.damaged, b.result.damaged);
  EXPECT_EQ(a.result.capped, b.result.capped);
  EXPECT_EQ(a.result.inserts_left_out, b.result.inserts_left_out);
  EXPECT_EQ(a.result.inserts_cut, b.result.inserts_cut);
  EXPECT_EQ(a.result.inserts_cut_elements, b.result.inserts_cut_elements);
  ASSERT_EQ(a.elements.size(), b.elements.size());
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    SCOPED_TRACE(i);
    Expect_Same_Dxf_Element(a.elements[i], b.elements[i]);
    EXPECT_EQ(a.elements[i].text, b.elements[i].text);
  }
}

// The ENTITIES section's LINEs read ahead by helper threads, a piece of the
// section each, give what the reader alone reads, wherever the pieces
// begin: every size of piece from one byte puts a piece's edge inside each
// entity of the drawings in turn (a LINE or a TEXT across it, a damaged
// record at it), and the drawings hold lines that read "  0" as values (a
// piece begun there is out of step), LINEs around other entities, placed
// blocks, carried colours and line types, LF alone, a code line that is no
// number, a NUL, a count far past the vertices and the end of the file at
// every byte.
TEST(DxfEntities, LinesReadAheadByHelpersAreWhatTheReaderReadsAlone) {
  auto lines = [](int from, int count) {
    QStringList l;
    for (int i = from; i < from + count; ++i) {
      l << "  0" << "LINE" << "  8" << "0";
      if (i % 3 != 0) l << " 62" << QString::number(1 + i % 9);
      if (i % 5 == 0) l << "  6" << (i % 2 ? "DASHED" : "CENTER");
      l << " 10" << QString::number(i * 1.5) << " 20" << QString::number(i * 0.25) << " 11"
        << QString::number(i + 1.125) << " 21" << QString::number(-i);
    }
    return l;
  };
  const QStringList block = QStringList{"  0", "BLOCK", "  2", "B", " 70", "0", " 10", "0", " 20", "0"} +
                            Line(0, 0, 1, 0) + Line(1, 0, 1, 1) + QStringList{"  0", "ENDBLK"};
  // Values that read "  0" where a piece may begin: a text, a colour and a flag.
  const QStringList zeros = {"  0", "TEXT", " 10", "1", " 20", "2", "  1", "  0", " 62", "  0"};
  const QStringList mixed =
      lines(0, 12) + zeros + lines(12, 3) + QStringList{"  0", "CIRCLE", " 10", "1", " 20", "2", " 40", "3"} +
      lines(15, 4) + QStringList{"  0", "INSERT", "  2", "B", " 10", "5", " 20", "5"} + lines(19, 2) +
      QStringList{"  0", "POLYLINE", " 70", "  0", "  0", "VERTEX", " 10", "0", " 20", "0", "  0", "VERTEX", " 10",
                  "2", " 20", "0", "  0", "SEQEND"} +
      lines(21, 6) + QStringList{"  0", "LWPOLYLINE", " 90", "99999999999", " 10", "0", " 20", "0", " 10", "4",
                                 " 20", "4"} +
      lines(27, 5);
  const QByteArray whole = Dxf(mixed, block);
  QByteArray lf = whole;
  lf.replace("\r\n", "\n");
  QByteArray out_of_step = whole, with_nul = whole, huge = whole;
  out_of_step.replace("\r\n 21\r\n-14\r\n", "\r\n2 1\r\n-14\r\n");
  with_nul.replace("\r\n 10\r\n9\r\n", QByteArray("\r\n 10\r\n9\0x\r\n", 12));
  huge.replace("\r\n 20\r\n2.5\r\n", "\r\n 20\r\n1e999\r\n");
  ASSERT_NE(out_of_step, whole);
  ASSERT_NE(with_nul, whole);
  ASSERT_NE(huge, whole);
  const struct {
    QByteArray bytes;
    bool every_piece;   // each size of piece to 160 and some to 400, else a few
  } files[] = {{whole, true},  {lf, true},   {out_of_step, false}, {with_nul, false},
               {huge, false},  {Fixture("read_r12.dxf"), false}, {Fixture("read_r2000.dxf"), false},
               {Fixture("part.dxf"), false}, {Fixture("insert_fan.dxf"), false}};
  std::vector<int> every, few = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377};
  for (int piece = 1; piece <= 400; piece += piece < 160 ? 1 : 7) every.push_back(piece);
  for (const auto& file : files) {
    Dxf_Read_Options alone;
    alone.carry_colour = true;
    alone.helpers = 0;
    const Whole_Reading plain = Read_In_Runs(file.bytes, alone);
    for (const int helpers : {1, 3}) {
      for (const int piece : file.every_piece ? every : few) {
        SCOPED_TRACE(::testing::Message() << file.bytes.left(60).toStdString() << ", helpers " << helpers
                                          << ", piece " << piece);
        Dxf_Read_Options o = alone;
        o.helpers = helpers;
        o.piece_bytes = std::size_t(piece);
        Expect_Same_Reading(Read_In_Runs(file.bytes, o), plain);
      }
    }
  }
  // The drawing cut at every byte of its ENTITIES section, each cut read
  // in pieces of another size.
  for (qsizetype n = whole.indexOf("ENTITIES"); n < whole.size(); ++n) {
    const QByteArray cut = whole.left(n);
    Dxf_Read_Options alone;
    alone.helpers = 0;
    Dxf_Read_Options o = alone;
    o.helpers = 2;
    o.piece_bytes = std::size_t(1 + n % 41);
    SCOPED_TRACE(::testing::Message() << "cut at " << n << ", piece " << o.piece_bytes);
    Expect_Same_Reading(Read_In_Runs(cut, o), Read_In_Runs(cut, alone));
  }
}

// A value line is read alike whatever it holds and however it ends: up to
// its LF, cut at a NUL, blanks trimmed at both ends only; its bytes as they
// stand, whether they fill the 16 the reader looks at in one go or not.
TEST(DxfEntities, ValueLinesReadAlikeInEveryForm) {
  const struct {
    QByteArray line;   // the text's value line, its end included
    QString text;
  } cases[] = {
      {"ABC\r\n", "ABC"},
      {"ABC\n", "ABC"},
      {"A B\r\n", "A B"},
      {"A\tB\n", "A\tB"},
      {"A\x01" "B\r\n", QStringLiteral("A\x01" "B")},
      {"A\rB\r\n", "A\rB"},
      {"AB\r\r\n", "AB"},
      {"ABC \r\n", "ABC"},
      {" ABC\r\n", "ABC"},
      {"\r\n", ""},
      {"\n", ""},
      {"123456789012345\r\n", "123456789012345"},
      {"12345678901234\r\n", "12345678901234"},
      {"1234567890123456\r\n", "1234567890123456"},
      {"12345678901234567890\n", "12345678901234567890"},
      {"\x82\xa0\r\n", QStringLiteral("\u3042")},
      {QByteArray("AB\0CD\r\n", 7), "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const QByteArray bytes = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n 10\r\n1\r\n 20\r\n2\r\n  1\r\n" + c.line +
                             " 40\r\n3\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const auto r = Read_Dxf_Entities(bytes, {});
    ASSERT_EQ(r.elements.size(), 1u);
    EXPECT_EQ(r.elements[0].text, c.text);
    EXPECT_EQ(r.elements[0].radius, 3);
    EXPECT_EQ(r.damaged, c.line.contains('\0'));
    EXPECT_FALSE(r.cut);
  }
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
  EXPECT_FALSE(Part(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)));
  Clear_Plot_List();
  CancelFlag = 0;
}

// LWPOLYLINEs of the drawing itself are not part of a part; those inside a
// placed block are.
TEST(DxfPartReader, LwpolylinesOnlyFromBlocks) {
  const QStringList lw = {"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "10", "4", "20", "0", "10", "4",
                          "20", "4"};
  ASSERT_TRUE(Part(Dxf(lw + Line(0, 0, 1, 1))));
  EXPECT_EQ(PlotLineCount, 1);
  ASSERT_TRUE(Part(Dxf(QStringList{"0", "INSERT", "2", "P", "10", "10", "20", "0"},
                       QStringList{"0", "BLOCK", "2", "P", "70", "0", "10", "0", "20", "0"} + lw +
                           QStringList{"0", "ENDBLK"})));
  ASSERT_EQ(PlotLineCount, 2);
  EXPECT_EQ(PlotLine[2].Y2, 14);
  Clear_Plot_List();
}

// A part of 100,000 lines: the plot list keeps 31,999, the preview shows
// them all, and the note says how many the part left out. A cut file and
// inserts beyond the budget are told too.
TEST(DxfPartReader, EverythingIsDrawnAndWhatTheListRefusedIsTold) {
  QStringList lines;
  for (int i = 0; i < 99999; ++i) lines << Line(0, i % 100, 1, i % 100);
  lines << QStringList{"0", "LINE", "62", "12", "10", "50", "20", "0", "11", "50", "21", "100"};
  QImage picture(200, 200, QImage::Format_RGB32);
  Preview_Scale scale;
  QString note;
  ASSERT_TRUE(Read_Dxf_Part_Bytes(Dxf(lines), &picture, scale, &note));
  EXPECT_EQ(PlotLineCount, 31999);
  EXPECT_EQ(PlotRefusedCount, 100000 - 31999);
  EXPECT_EQ(note, QStringLiteral("部品の要素が多すぎるため、68001 個を省きました。"));
  // the last line, red, from drawing (50, 0) to (50, 100), across the middle
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++red;
  EXPECT_GT(red, 100);
  ASSERT_TRUE(Part(Dxf(Line(0, 0, 1, 1)).chopped(12), &note));
  EXPECT_EQ(note, Dxf_Cut_Message);
  ASSERT_TRUE(Part(Fixture("insert_fan.dxf"), &note));
  EXPECT_EQ(PlotLineCount, 31999);
  const Long placed = PlotLineCount + PlotRefusedCount;
  EXPECT_EQ(note, QStringLiteral("ブロックの挿入が多すぎるため、1 個の挿入は %1 個の要素までを配置し、残りを省きました。").arg(placed) +
                      QStringLiteral("\r\n") + Dxf_Part_Refused_Message(PlotRefusedCount));
  Clear_Plot_List();
}

// Coordinates are the nearest doubles of their texts, as the standard
// library reads them, whatever their form and wherever they stand (with
// many bytes after them, or as the last group before the file's end); a
// text that is no number is 0.
TEST(DxfEntities, CoordinatesAreTheNearestDoubles) {
  const char* texts[] = {"1.25",  "-0.000001", "123456.789012345", "0.1",  "+7",   "5.",       ".5",
                         "-0",    "1e3",       "-2.5E-3",          "+-5",  "0001234567890123.5", "9007199254740993",
                         "0.30000000000000004", "12.", "x1", "1.2.3", "-", "",
                         // Digits on either side of the point past eight and up to fifteen and beyond.
                         "12345678", "123456789", "12345678.5", "-123456789.25", "0.12345678", "0.123456789",
                         "1234567.12345678", "1234567.123456789", "-98765432109876.5", "+.000000000000001",
                         "00000000.00000001", "123456789012345", "1234567890123456", "99999999.9999999", "1\t2",
                         // Up to seven digits and the point, each place of the point.
                         ".1234567", "1.234567", "12.34567", "123.4567", "-1234.567", "12345.67", "123456.7",
                         "1234567.", "9.999999", "0.000009", "12.3.4", "1.2345-6", "1..2"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double expected = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
    if (ec != std::errc() || end != t.data() + t.size()) expected = 0;
    const auto r = Read_Dxf_Entities(Dxf({"0", "LINE", "10", text, "20", "0", "11", "1", "21", text}), {});
    ASSERT_EQ(r.elements.size(), 1u);
    for (const double read : {r.elements[0].y1, r.elements[0].x2}) {
      EXPECT_EQ(read, expected);
      EXPECT_EQ(std::signbit(read), std::signbit(expected));
    }
  }
}

// The value the standard library reads from a group's text as the reader
// trims it (blanks at either end), 0 for a text that is not wholly a finite
// number; a leading + is taken.
double Exact_Number(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(v) ? v : 0;
}

// Many numbers of the forms drawings write, and of every other: one to
// seventeen digits, the point anywhere or nowhere, a sign or none, leading
// zeros, exponents, blanks, inner signs and points, infinities. Each reads
// bit for bit as the standard library reads it, in LINEs read directly and
// as any entity, in a file whose values stand at every distance from its end.
TEST(DxfEntities, NumbersReadAsTheExactParserReadsThem) {
  std::vector<std::string> texts = {
      "1e5", "1E-3", "-2.5e+10", "+1.5e2", "1e400", "-1e400", "1e-400", "4.9e-324", "1.7976931348623157e308",
      " 1.5", "1.5 ", " -12.25\t", "1 .5", "1. 5", "--1", "+-1", "-+1", ".", "-.", "+.", "1.", ".5", "-0",
      "-0.0", "+0", "0.", "00000000000000000001", "0000000000000000.5", "123456789012345678",
      "0.1234567890123456789", "9007199254740993", "9007199254740992.5", "999999999999999.9", "inf", "-nan",
      "nan", "0x10", "1_0", "1,5", "1.2.3", "12-3", "1e", "e5", "-1234.5678", "1234.5678", "-9999.99999999"};
  std::uint64_t seed = 93;
  auto next = [&](std::uint64_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return (seed >> 33) % n;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    const std::uint64_t sign = next(8);
    if (sign == 0) t += '+';
    if (sign >= 5) t += '-';
    const std::uint64_t whole = next(10), after = next(4) == 0 ? next(18) : next(10);
    for (std::uint64_t k = 0; k < whole; ++k) t += char('0' + (k == 0 && next(4) == 0 ? 0 : next(10)));
    if (after > 0 || next(6) == 0) t += '.';
    for (std::uint64_t k = 0; k < after; ++k) t += char('0' + next(10));
    texts.push_back(t);
  }
  QStringList entities;
  for (const std::string& t : texts)
    entities += QStringList{"0", "LINE", "10", QString::fromStdString(t), "20", "0", "11", "1", "21", QString::fromStdString(t)};
  // The codes as written above, and in three places (as most files write
  // them, the form a LINE's pairs are matched in), ended by CR LF or LF.
  auto three_places = [&](const char* end) {
    QStringList l{"0", "SECTION", "2", "ENTITIES"};
    l << entities << "0" << "ENDSEC" << "0" << "EOF";
    for (qsizetype i = 0; i < l.size(); i += 2) l[i] = QStringLiteral("%1").arg(l[i], 3);
    return (l.join(QLatin1String(end)) + QLatin1String(end)).toLatin1();
  };
  const struct {
    const char* layout;
    QByteArray file;
    bool direct;
  } reads[] = {{"codes as written, read directly", Dxf(entities), true},
               {"codes as written, read as any entity", Dxf(entities), false},
               {"three places, CR LF, read directly", three_places("\r\n"), true},
               {"three places, LF, read directly", three_places("\n"), true}};
  for (const auto& read : reads) {
    SCOPED_TRACE(read.layout);
    Dxf_Read_Options o;
    o.direct_lines = read.direct;
    const auto r = Read_Dxf_Entities(read.file, o);
    ASSERT_EQ(r.elements.size(), texts.size());
    int wrong = 0;
    for (std::size_t i = 0; i < texts.size() && wrong < 10; ++i) {
      const double expected = Exact_Number(texts[i]);
      for (const double read : {r.elements[i].y1, r.elements[i].x2}) {
        if (std::memcmp(&read, &expected, sizeof read) == 0) continue;
        ++wrong;
        ADD_FAILURE() << "\"" << texts[i] << "\" read as " << read << ", not " << expected;
      }
    }
  }
  // The last values of a file, each at its own distance from the end: a
  // file cut after the last value line, the value line's own end left on.
  for (const char* t : {"-1234.5678", "1.25", "+7", "12345678.123456", "1e3", "-0"}) {
    SCOPED_TRACE(t);
    for (int pad = 0; pad < 40; ++pad) {
      const QByteArray file = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n" +
                              QByteArray(t) + "\r\n0\r\nENDSEC\r\n999\r\n" + QByteArray(pad, 'x') + "\r\n";
      const auto r = Read_Dxf_Entities(file, {});
      ASSERT_EQ(r.elements.size(), 1u);
      const double expected = Exact_Number(t), read = r.elements[0].x2;
      EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << pad << ": " << read;
    }
  }
}

TEST(DxfEntities, NumbersBeyondAWholeNumberAreTakenAsMissing) {
  const auto r = Read_Dxf_Entities(Fixture("huge_numbers.dxf"), {});
  ASSERT_EQ(r.elements.size(), 3u);   // the polyline open: no side back to its start
  EXPECT_EQ(r.elements[0].colour, 0);
  EXPECT_EQ(r.elements[1].colour, 0);
  ASSERT_TRUE(Part(Fixture("huge_numbers.dxf")));
  ASSERT_EQ(PlotLineCount, 1);   // the part takes no LWPOLYLINE of the drawing itself
  EXPECT_EQ(PlotLine[1].Color, 0);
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
