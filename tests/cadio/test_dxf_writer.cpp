// The DXF writer: a drawing of every mark, line, arc, decoration and text
// kind written from the plot list and read back by an independent reader
// (ezdxf), and the header's scale and unit rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <map>

#include "Program_Folder_Test.h"
#include "cadio/dxf/DxfWriter.h"
#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "plot/Drawing.h"
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

// Reads a DXF with ezdxf's recovering loader and lists what it found.
const char* const Ezdxf_Script = R"(
import sys, json
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
counts = {}
texts = []
lines = []
for e in doc.modelspace():
    key = e.dxf.layer + ' ' + e.dxftype()
    counts[key] = counts.get(key, 0) + 1
    if e.dxftype() == 'TEXT':
        texts.append([e.dxf.layer, e.dxf.text, e.dxf.width, e.dxf.rotation, e.dxf.insert.x, e.dxf.insert.y])
    if e.dxftype() == 'LINE' and e.dxf.linetype == 'DASHED':
        lines.append([e.dxf.start.z, e.dxf.end.z])
print(json.dumps({'errors': len(auditor.errors), 'fixes': len(auditor.fixes), 'counts': counts,
                  'texts': texts, 'dashed': lines, 'version': doc.dxfversion,
                  'codepage': doc.header.get('$DWGCODEPAGE', '')}))
)";

// Passes the script to Python on the command line and parses the one JSON object it prints. The
// checks here don't stop the test, and output that is not JSON gives an empty object, so the
// caller's comparisons fail as well.
QJsonObject Read_With_Ezdxf(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(Ezdxf_Script), path});
  EXPECT_TRUE(p.waitForFinished(Hang_Fuse_Ms));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The writer takes its input from global state, so each test starts from an empty plot list and
// one fixed sheet, fills the list through the helpers and then calls the writer.
class DxfWriter : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Clear_Plot_List();
    // X runs along the sheet's height and Y along its width, so the centre set next is (297 / 2,
    // 420 / 2).
    PaperHeight = 297, PaperWidth = 420;
    PaperCenterX = 148.5, PaperCenterY = 210;
    PaperWorldX = -1000, PaperWorldY = 2000;
    // Must be read before the next line overwrites the global, since TearDown puts this value
    // back.
    saved_unit_ = DrawingUnitMm;
    // 2 mm of paper per metre agrees with the scale of 1:500. HalfPi is the rotation of an
    // unturned sheet.
    PaperMmPerMetre = 2, ZuScale = 500, DrawingUnitMm = 0, ZuRotation = HalfPi;
  }
  void TearDown() override {
    Clear_Plot_List();
    ZuRotation = HalfPi;
    DrawingUnitMm = saved_unit_;
    Program_Folder_Test::TearDown();
  }
  Byte saved_unit_ = 1;
  // Returns the new count, which serves as the mark's number in a line's StartMark and EndMark.
  // The vector and its separate counter have to grow together, here and in the two helpers below.
  Integer Mark(Integer type, Integer kind, Double x, Double y, Integer point = 0) {
    PlotMarkRec m;
    m.MarkType = type, m.Kind = kind, m.X = x, m.Y = y, m.Size = 2, m.ExtentX = 2, m.ExtentY = 2;
    m.PointIndex = point;
    PlotMark.push_back(m);
    return ++PlotMarkCount;
  }
  void Line(PlotLineRec l) {
    PlotLine.push_back(l);
    ++PlotLineCount;
  }
  // The angle is in tenths of a degree: 900 is read back as a rotation of 90.
  void Text(const QString& s, Integer kind, Integer angle = 0, Integer layout = 0) {
    PlotTextRec t;
    t.Text = s, t.Kind = kind, t.Angle = angle, t.Anchor = layout, t.Height = 2.5, t.X = 100, t.Y = 100;
    PlotText.push_back(t);
    ++PlotTextCount;
  }
  // The lines of the written header from the name of a line type on.
  static QStringList After(const QStringList& lines, const QString& name, int n) {
    // Finds the first line that equals the name exactly. A name that is absent gives an empty
    // list, so a comparison with the expected lines fails instead of reading from a wrong place.
    const qsizetype i = lines.indexOf(name);
    return i < 0 ? QStringList() : lines.mid(i, n);
  }
};

TEST_F(DxfWriter, EzdxfReadsEveryKindWithTheCountsOfThePlotList) {
  // Heights reach the file through a mark's PointIndex: marks a and b name points 5 and 6, so the
  // dashed line between them must run from z 10.5 to z 12.0.
  PointH[5] = 10.5, PointH[6] = 12.0, PointH[7] = NoHeight;
  const Integer a = Mark(1, 1, 50, 60, 5);   // CIRCLE + POINT on A
  Mark(8, 0, 55, 60, 7);                     // two CIRCLEs + POINT on A, no height
  const Integer b = Mark(2, 1, 60, 60, 6);   // three LINEs + POINT on A
  Mark(4, 13, 70, 60);                       // four LINEs + POINT on N
  Mark(7, 14, 80, 60);                       // only its POINT, on M
  Mark(5, 15, 90, 60);                       // cross: two LINEs + POINT on A
  Mark(6, 0, 95, 60);                        // diagonal cross: two LINEs + POINT on A
  Mark(1, 2, 99, 60);
  PlotMark.back().Deleted = -1;              // a free slot writes nothing

  PlotLineRec dashed;
  dashed.Kind = 2, dashed.LineType = 1, dashed.X1 = 50, dashed.Y1 = 60, dashed.X2 = 60, dashed.Y2 = 60;
  dashed.StartMark = a, dashed.EndMark = b, dashed.EndDecoration = 3;  // LINE + four arrow LINEs on B
  Line(dashed);
  PlotLineRec dots = dashed;
  // With -1 at both ends the line belongs to no mark. Line type 0 also keeps it out of the
  // script's list of dashed lines, which must hold one entry.
  dots.LineType = 0, dots.StartMark = dots.EndMark = -1, dots.EndDecoration = 4;  // LINE + four CIRCLEs on B
  Line(dots);
  PlotLineRec arc;
  // For this shape X2 and Y2 hold the two end angles in radians, not a second position.
  arc.Kind = 3, arc.Shape = 2, arc.X1 = 120, arc.Y1 = 150, arc.Size = 10, arc.X2 = ThreeHalfPi, arc.Y2 = HalfPi;
  Line(arc);                                 // ARC on C
  arc.X2 = arc.Y2 = 0;
  Line(arc);                                 // full circle: CIRCLE on C
  arc.Deleted = -1;
  // Line takes its record by value, so marking this one deleted leaves the two arcs already added
  // untouched.
  Line(arc);

  Text(QStringLiteral("Ａ点"), 5);
  Text(QStringLiteral("123.45㎡"), 5);
  Text(QStringLiteral("①"), 5);
  Text(QStringLiteral("ab\tc"), 6, 900);
  Text(QStringLiteral("xy"), 9, 0, 2);       // one TEXT per character, on A

  const QString path = AppFolder + QStringLiteral("out.dxf");
  ASSERT_TRUE(Write_Dxf_File(path, 1));
  const QByteArray bytes = Read(QStringLiteral("out.dxf"));
  EXPECT_FALSE(bytes.contains("\r\n  5\r\n")) << "no entity handles";
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

  const QJsonObject r = Read_With_Ezdxf(path);
  EXPECT_EQ(r["errors"].toInt(), 0);
  // AC1009 is the DXF version of AutoCAD R12, and ANSI_932 is the Japanese code page that the
  // reader needs to decode the texts.
  EXPECT_EQ(r["version"].toString(), QStringLiteral("AC1009"));
  EXPECT_EQ(r["codepage"].toString(), QStringLiteral("ANSI_932"));
  const std::map<QString, int> expected{
      {"A CIRCLE", 3}, {"A LINE", 7}, {"A POINT", 5}, {"A TEXT", 2}, {"N LINE", 4}, {"N POINT", 1},
      {"M POINT", 1},  {"B LINE", 6}, {"B CIRCLE", 4}, {"C ARC", 1}, {"C CIRCLE", 1}, {"E TEXT", 3},
      {"F TEXT", 1},
  };
  std::map<QString, int> counts;
  const QJsonObject c = r["counts"].toObject();
  for (auto it = c.begin(); it != c.end(); ++it) counts[it.key()] = it.value().toInt();
  // Comparing whole maps also catches an entity too many or on an unexpected layer. The 7 lines on
  // A are 3 of the triangle and 2 of each cross; the 6 on B are the two plot lines and four arrow
  // strokes.
  EXPECT_EQ(counts, expected);

  std::map<QString, std::pair<double, double>> texts;  // text: width factor, rotation
  for (const QJsonValue v : r["texts"].toArray()) {
    const QJsonArray t = v.toArray();
    texts[t[1].toString()] = {t[2].toDouble(), t[3].toDouble()};
  }
  // Exact comparison of doubles works because the factor is parsed from a short decimal in the
  // file. A text that is missing would come up as (0, 0) and fail.
  EXPECT_EQ(texts[QStringLiteral("Ａ点")], std::make_pair(0.8333, 0.0));
  // The trailing ㎡ is gone from the text read back, so the key is the bare number.
  EXPECT_EQ(texts[QStringLiteral("123.45")], std::make_pair(0.75, 0.0));
  EXPECT_EQ(texts.count(QStringLiteral("1")), 1u);
  EXPECT_EQ(texts[QStringLiteral("ab c")], std::make_pair(0.75, 90.0)) << "control characters replaced";
  EXPECT_EQ(texts.count(QStringLiteral("x")) + texts.count(QStringLiteral("y")), 2u);

  const QJsonArray z = r["dashed"].toArray();
  ASSERT_EQ(z.size(), 1);
  EXPECT_DOUBLE_EQ(z[0].toArray()[0].toDouble(), 10.5);
  EXPECT_DOUBLE_EQ(z[0].toArray()[1].toDouble(), 12.0);
}

TEST_F(DxfWriter, PositionsAreGroundCoordinatesWithEastAsX) {
  Mark(1, 1, PaperCenterX + 2, PaperCenterY + 4);  // 1 m north and 2 m east of the paper centre
  const QStringList l = Make_Dxf_Lines(1);
  const QStringList circle = After(l, QStringLiteral("CIRCLE"), 13);
  // Group 10 is the easting, 2000 + 4 / 2 = 2002, and group 20 the northing, -1000 + 2 / 2 = -999.
  // The paper's X therefore ends up as the drawing's Y.
  EXPECT_EQ(circle.mid(7), (QStringList{" 10", "2002.000000", " 20", "-999.000000", " 30", "0.000000"}));
  // The search for group 40 starts at the CIRCLE, past any such group in the header. The mark's
  // size of 2 mm is a diameter: 1 m on the ground, so a radius of 0.5.
  EXPECT_EQ(l.mid(l.indexOf(QStringLiteral(" 40"), l.indexOf(QStringLiteral("CIRCLE"))) + 1, 1),
            QStringList{"0.500000"});
  DrawingUnitMm = 1;
  const QStringList mm = Make_Dxf_Lines(1);
  EXPECT_EQ(After(mm, QStringLiteral("CIRCLE"), 13).mid(7),
            (QStringList{" 10", "2002000.000000", " 20", "-999000.000000", " 30", "0.000000"}));
  // The corner lies half a sheet from the centre: 2000 - 210 / 2 = 1895 m east and -1000 - 148.5 /
  // 2 = -1074.25 m north, both times 1000 for millimetres.
  EXPECT_EQ(After(mm, QStringLiteral("$EXTMIN"), 5),
            (QStringList{"$EXTMIN", " 10", "1895000.000000", " 20", "-1074250.000000"}));
}

TEST_F(DxfWriter, TurnedSheetIsWrittenInTheSiteOrientation) {
  // The sheet turned a quarter: the builder put a point 1 m north of the
  // centre 2 mm to the right of it on the sheet.
  ZuRotation = Pi;
  Double px = 0, py = 0;
  // Depends on the rotation set above, so the mark is placed as on a turned sheet. The writer has
  // to undo that turn for the ground position to come back.
  World_To_Paper(PaperWorldX + 1, PaperWorldY, px, py);
  Mark(1, 1, px, py);
  const QStringList circle = After(Make_Dxf_Lines(1), QStringLiteral("CIRCLE"), 13);
  ASSERT_EQ(circle.size(), 13);
  // Entry 8 is the value of group 10, the easting, and entry 10 that of group 20, the northing.
  EXPECT_NEAR(circle[8].toDouble(), PaperWorldY, 1e-6);
  EXPECT_NEAR(circle[10].toDouble(), PaperWorldX + 1, 1e-6);
}

// The pattern keeps its size on paper: 3 mm in all, a dash of 2 mm and a gap of 1 mm, the gap
// written as negative. At 2 mm per metre that is 1.5, 1 and -0.5 m; halving the scale doubles the
// values, and millimetre units multiply them by 1000.
TEST_F(DxfWriter, LineTypePatternsFollowScaleAndUnit) {
  struct Row {
    Double mm_per_metre;
    Byte unit_mm;
    QStringList dashed;
  } rows[] = {
      {2, 0, {"1.50000", " 49", "1.00000", " 49", "-0.50000"}},
      {1, 0, {"3.00000", " 49", "2.00000", " 49", "-1.00000"}},
      {2, 1, {"1500.00000", " 49", "1000.00000", " 49", "-500.00000"}},
  };
  for (const Row& row : rows) {
    PaperMmPerMetre = row.mm_per_metre, DrawingUnitMm = row.unit_mm;
    EXPECT_EQ(After(Make_Dxf_Lines(1), QStringLiteral("DASHED"), 15).mid(10), row.dashed) << row.mm_per_metre;
  }
  // The last row leaves the unit at millimetres, so this also shows that the dimension scale is
  // ZuScale itself, not multiplied by 1000.
  EXPECT_EQ(After(Make_Dxf_Lines(1), QStringLiteral("$DIMSCALE"), 3).last(), QStringLiteral("500"));
}

TEST_F(DxfWriter, ColoursLayersAndCircledDigits) {
  const std::pair<Long, Integer> colours[] = {{0x000000, 0}, {0x808000, 11}, {0x0000FF, 9},
                                              {0x7F7FFF, 8}, {0xFFFFFF, 15}};
  for (const auto& [rgb, number] : colours) EXPECT_EQ(Get_Dxf_Color_Number(rgb), number) << rgb;
  EXPECT_EQ(Convert_Circled_Digit(QStringLiteral("⑳")), QStringLiteral("20"));
  // Only a text that is a single circled digit is converted; two in a row come back unchanged.
  EXPECT_EQ(Convert_Circled_Digit(QStringLiteral("①②")), QStringLiteral("①②"));
  const std::pair<Integer, const char*> layers[] = {{0, "A"}, {12, "L"}, {13, "N"}, {14, "M"}, {15, "A"}};
  for (const auto& [kind, layer] : layers) {
    // Without clearing, the search below would find the POINT of the first kind in every round.
    Clear_Plot_List();
    Mark(7, kind, 10, 10);
    // The third line from POINT on is the layer name.
    EXPECT_EQ(After(Make_Dxf_Lines(1), QStringLiteral("POINT"), 3).last(), QString::fromLatin1(layer)) << kind;
  }
}

TEST_F(DxfWriter, TemplateOfTheProgramFolderIsCopiedAfterTheLineTypes) {
  // The template begins by closing the section that holds the line types and ends without a line
  // break, so the writer must start a new line for the first entity.
  Write(QStringLiteral("dxf2head.txt"), "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES");
  Mark(7, 1, 10, 10);
  const QStringList l = Make_Dxf_Lines(1);
  EXPECT_EQ(After(l, QStringLiteral("ENDTAB"), 8),
            (QStringList{"ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0"}));
  EXPECT_EQ(l.mid(l.size() - 4), (QStringList{"  0", "ENDSEC", "  0", "EOF"}));
}

TEST_F(DxfWriter, FailedSaveKeepsTheOldFile) {
  Write(QStringLiteral("old.dxf"), "old");
  Mark(1, 1, 10, 10);
  // Armed after the old file is in place, so that the failure falls on the DXF save.
  Inject_Save_Failure_After(10);
  EXPECT_FALSE(Write_Dxf_File(AppFolder + QStringLiteral("old.dxf"), 1));
  // The old content must survive whole, neither emptied nor partly overwritten.
  EXPECT_EQ(Read(QStringLiteral("old.dxf")), QByteArray("old"));
}

}  // namespace
}  // namespace brolvex
