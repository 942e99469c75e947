// The Jw_cad drawing reader: a drawing written here read back into the plot
// list, the records of hand-made files as their fields say, the two record
// areas, the paper and unit taken from the file, the preview, and damaged
// files read only as far as they hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwcFormat.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwcWriter.h"
#include "support/Test_Doubles.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "plot/Drawing.h"

namespace brolvex {
namespace {

template <typename T>
void Put(QByteArray& b, T v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Line_In { float x1, y1, x2, y2; Byte type = 1, pen = 1; };
struct Arc_In { float x, y, r; qint32 start, end, turn = 0; Byte type = 1, pen = 1; };
struct Text_In { float x1, y1, x2, y2; Byte kind; QString text; };
struct Point_In { float x, y; Byte pen = 1; };

// A drawing file of the given records. `counts` replaces the list's counts
// when given; heights are the text kinds' sizes in tenths of a mm.
QByteArray Jwc(const std::vector<Line_In>& lines, const std::vector<Arc_In>& arcs,
               const std::vector<Text_In>& texts, const std::vector<Point_In>& points,
               QByteArray paper = "3", QByteArray scale = "500", QByteArray units = "518",
               QByteArray signature = "jw_cad(c)data.......a.f.m...............", QByteArray counts = {}) {
  QByteArray b(2421, '\0');
  b.replace(0, signature.size(), signature);
  if (counts.isEmpty())
    counts = QByteArray::number(qsizetype(lines.size())) + ',' + QByteArray::number(qsizetype(arcs.size())) + ',' +
             QByteArray::number(qsizetype(texts.size())) + ',' + QByteArray::number(qsizetype(points.size()));
  QByteArray list = counts + ",0,0,0,0,0," + scale + ",0," + paper +
                    ",1,1,0,0,5,10,2,1,1,2,2,3,3,5,5,0,0,0," + units + ",0";
  b.replace(200, list.size(), list);
  const qint16 heights[11] = {0, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110};
  std::memcpy(b.data() + 1731, heights, sizeof heights);
  if (!signature.contains("a.f.m")) b.chop(32);
  for (const Line_In& l : lines) {
    Put(b, l.x1), Put(b, l.y1), Put(b, l.x2), Put(b, l.y2);
    b += char(l.type), b += char(l.pen), b += QByteArray(4, '\0');
  }
  for (const Arc_In& a : arcs) {
    Put(b, a.x), Put(b, a.y), Put(b, a.r), Put<qint16>(b, 10000), Put(b, a.start), Put(b, a.end), Put(b, a.turn);
    b += char(a.type), b += char(a.pen), b += QByteArray(4, '\0');
  }
  for (const Text_In& t : texts) {
    Put(b, t.x1), Put(b, t.y1), Put(b, t.x2), Put(b, t.y2), Put<qint32>(b, 0);
    b += char(t.kind), b += QByteArray(3, '\0');
  }
  for (const Text_In& t : texts) b += To_Cp932(t.text) + '\0';
  for (const Point_In& p : points) {
    Put(b, p.x), Put(b, p.y), b += '\1', b += char(p.pen), b += QByteArray(2, '\0');
  }
  return b + QByteArray(2304, '\0');
}

class JwcReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Clear_Plot_List();
    PaperIndex = 0, PaperMmPerMetre = 2, PlotScaleDenominator = 0, JwcUnitFactor = 1;
  }
  void TearDown() override {
    Clear_Plot_List();
    PartFilePath.clear();
    PaperIndex = 0;
    Set_Paper_Size(0);
  }
  // Writes the bytes and reads them in `mode`.
  bool Read(const QByteArray& bytes, Integer mode = 1, QImage* picture = nullptr) {
    PartFilePath = dir_.filePath(QStringLiteral("zu.JWC"));
    EXPECT_TRUE(Save_File_Atomic(PartFilePath, bytes));
    return Read_Jwc_File(picture, mode);
  }
  QTemporaryDir dir_;
  static constexpr Double F = 420.0 / 518;  // A3
};

TEST_F(JwcReader, DrawingWrittenHereReadsBack) {
  PaperIndex = 3, PaperHeight = 297, PaperWidth = 420, PaperMmPerMetre = 2;
  for (Integer type = 0; type <= 4; ++type) {
    PlotLineRec l;
    l.LineType = type, l.X1 = 10 + type, l.Y1 = 20, l.X2 = 15, l.Y2 = 400;
    PlotLine.push_back(l);
  }
  PlotLineRec arc;
  arc.Shape = 2, arc.X1 = 100, arc.Y1 = 200, arc.Size = 25, arc.X2 = 0.5, arc.Y2 = 4;
  PlotLine.push_back(arc);
  PlotLineCount = 6;
  const std::pair<QString, Integer> texts[] = {{QStringLiteral("境界点 No.1"), 0}, {QStringLiteral("KP2"), 900}};
  for (const auto& [s, angle] : texts) {
    PlotTextRec t;
    t.Text = s, t.Height = 2.5, t.Angle = angle, t.X = 150, t.Y = 250;
    PlotText.push_back(t);
    ++PlotTextCount;
  }
  PlotMarkRec m;
  m.MarkType = 7, m.X = 30, m.Y = 40;
  PlotMark.push_back(m);
  PlotMarkCount = 1;
  const QByteArray bytes = Make_Jwc_Bytes();

  PaperIndex = 0, PaperMmPerMetre = 1;
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(PaperIndex, 3);  // A3, wider than high
  EXPECT_EQ(PaperWidth, 420);
  EXPECT_EQ(PaperHeight, 297);
  EXPECT_EQ(PaperCenterX, 148.5);
  EXPECT_EQ(PaperWorldY, 210);
  EXPECT_EQ(PlotScaleDenominator, 500);
  EXPECT_EQ(PaperMmPerMetre, 2);
  EXPECT_DOUBLE_EQ(JwcUnitFactor, F);
  ASSERT_EQ(PlotLineCount, 6);
  for (Integer type = 0; type <= 4; ++type) {
    const PlotLineRec& l = PlotLine[type + 1];
    EXPECT_EQ(l.LineType, type);
    EXPECT_EQ(l.Shape, 1);
    EXPECT_NEAR(l.X1, 10 + type, 1e-4);
    EXPECT_NEAR(l.Y2, 400, 1e-4);
  }
  const PlotLineRec& a = PlotLine[6];
  EXPECT_EQ(a.Shape, 2);
  EXPECT_NEAR(a.X1, 100, 1e-4);
  EXPECT_NEAR(a.Size, 25, 1e-4);
  EXPECT_NEAR(a.X2, 0.5, 1e-4);  // written at 65,536 units a degree, read at 65,535
  EXPECT_NEAR(a.Y2, 4, 1e-4);
  ASSERT_EQ(PlotTextCount, 2);
  for (int i = 0; i < 2; ++i) {
    const PlotTextRec& t = PlotText[i + 1];
    EXPECT_EQ(t.Text, texts[i].first);
    EXPECT_EQ(t.Angle, texts[i].second);
    EXPECT_FLOAT_EQ(t.Height, 2.5f);
    EXPECT_NEAR(t.X, 150, 1e-3);
    EXPECT_NEAR(t.Y, 250, 1e-3);
    EXPECT_EQ(t.Color, 0xFF0000) << "text kind 1 is blue";
  }
  ASSERT_EQ(PlotMarkCount, 1);
  EXPECT_NEAR(PlotMark[1].X, 30, 1e-4);
  EXPECT_EQ(PlotMark[1].MarkType, 1);
  EXPECT_EQ(PlotMark[1].Size, 0.5f);
}

TEST_F(JwcReader, RecordsAsTheirFieldsSay) {
  const QByteArray file =
      Jwc({{10, 20, 30, 40, 9, 0}, {0, 0, 1, 1, 5, 16}, {0, 0, 1, 1, 2, 12}},
          {{5, 6, 2, 0, 5898150}, {5, 6, 2, 1000, 1000}},
          {{0, 0, 0, 10, 1, QStringLiteral("上")},
           {0, 0, 0, -10, 2, QStringLiteral("下")},
           {0, 0, 100, 0, 3, QStringLiteral(" 右 ")},
           {0, 0, 1000, -0.001f, 12, QStringLiteral("ほぼ水平")}},
          {{7, 8, 4}});
  ASSERT_TRUE(Read(file));
  ASSERT_EQ(PlotLineCount, 5);
  const PlotLineRec& l = PlotLine[1];
  EXPECT_NEAR(l.X1, 20 * F, 1e-5);
  EXPECT_NEAR(l.Y1, 10 * F, 1e-5);
  EXPECT_NEAR(l.X2, 40 * F, 1e-5);
  EXPECT_NEAR(l.Y2, 30 * F, 1e-5);
  EXPECT_EQ(l.LineType, 2);
  EXPECT_EQ(l.Color, 0);
  EXPECT_EQ(l.Width, 1);
  EXPECT_EQ(l.StartMark, -1);
  EXPECT_EQ(PlotLine[2].LineType, 3);
  EXPECT_EQ(PlotLine[2].Color, 0xFFFFFF);
  EXPECT_EQ(PlotLine[3].LineType, 1);
  EXPECT_EQ(PlotLine[3].Color, 0xFFFF00);  // pen 12: cyan, palette 11
  EXPECT_NEAR(PlotLine[4].X2, 0, 1e-12);
  EXPECT_NEAR(PlotLine[4].Y2, HalfPi, 1e-12);
  EXPECT_NEAR(PlotLine[4].Size, 2 * F, 1e-6);
  EXPECT_EQ(PlotLine[5].X2, 0);
  EXPECT_EQ(PlotLine[5].Y2, 0);

  ASSERT_EQ(PlotTextCount, 4);
  const PlotTextRec& up = PlotText[1];
  EXPECT_EQ(up.Angle, 900);
  EXPECT_EQ(up.Color, 0xFF0000);
  EXPECT_NEAR(up.X, 0, 1e-9);
  EXPECT_NEAR(up.Y, -2.5, 1e-9);  // one height to the left
  const PlotTextRec& down = PlotText[2];
  EXPECT_EQ(down.Angle, 2700);
  EXPECT_EQ(down.Color, 0x008000);  // kind 2: green
  EXPECT_NEAR(down.Y, 3, 1e-9);     // one height of kind 2 to the right
  EXPECT_EQ(PlotText[3].Text, QStringLiteral("右"));
  EXPECT_FLOAT_EQ(PlotText[3].Height, 4);
  EXPECT_EQ(PlotText[4].Angle, 0) << "an angle that rounds to 3600 tenths is 0";
  EXPECT_FLOAT_EQ(PlotText[4].Height, 4) << "kind 12 keeps the height of the text before";
  EXPECT_EQ(PlotText[4].Text, QStringLiteral("ほぼ水平"));
  ASSERT_EQ(PlotMarkCount, 1);
  EXPECT_NEAR(PlotMark[1].X, 8 * F, 1e-5);
  EXPECT_EQ(PlotMark[1].Color, 0x808000);  // pen 4: palette 3
}

TEST_F(JwcReader, RecordAreaPaperAndUnitFromTheHeader) {
  // Without "a.f.m" the records start 32 bytes earlier; no texts: the
  // points follow the arcs.
  ASSERT_TRUE(Read(Jwc({{1, 2, 3, 4}}, {{0, 0, 1, 0, 0}}, {}, {{9, 9}}, "3", "500", "518",
                       "jw_cad(c)data...........................")));
  ASSERT_EQ(PlotLineCount, 2);
  EXPECT_NEAR(PlotLine[1].X1, 2 * F, 1e-5);
  ASSERT_EQ(PlotMarkCount, 1);
  EXPECT_NEAR(PlotMark[1].Y, 9 * F, 1e-5);
  // The signature in capitals is no drawing: nothing changes.
  PaperIndex = 5;
  EXPECT_FALSE(Read(Jwc({{1, 2, 3, 4}}, {}, {}, {}, "3", "500", "518", "JW_CAD(C)DATA.......a.f.m")));
  EXPECT_EQ(PlotLineCount, 0);
  EXPECT_EQ(PaperIndex, 5);

  struct Row {
    QByteArray paper, scale, units;
    std::vector<Line_In> lines;
    Integer index;
    Double scale_out, unit;
  } rows[] = {
      {"3", "500", "518", {{0, 0, 10, 10}}, 3, 500, F},           // equal extents: landscape
      {"3", "250", "518", {{0, 0, 10, 20}}, 2, 250, F},           // higher than wide: portrait
      {"4", "100", "297", {{0, 0, 10, 0}}, 1, 100, 297.0 / 297},  // A4 landscape, 297 units
      {"5", "200", "518", {{0, 0, 10, 0}}, 7, 200, 841.0 / 518},  // an unknown code keeps the paper (A1)
      {"0", "0", "0", {{0, 0, 10, 0}}, 9, 7, 1189.0 / 518},       // no divisors: scale kept, 518 units
  };
  for (const Row& row : rows) {
    PaperIndex = 7, PlotScaleDenominator = 7, PaperMmPerMetre = 1000.0 / 7;
    ASSERT_TRUE(Read(Jwc(row.lines, {}, {}, {}, row.paper, row.scale, row.units))) << row.paper.toStdString();
    EXPECT_EQ(PaperIndex, row.index) << row.paper.toStdString();
    EXPECT_EQ(PlotScaleDenominator, row.scale_out) << row.paper.toStdString();
    EXPECT_DOUBLE_EQ(PaperMmPerMetre, 1000.0 / row.scale_out);
    EXPECT_NEAR(JwcUnitFactor, row.unit, 1e-9) << row.paper.toStdString();
  }
}

TEST_F(JwcReader, DamagedFilesAreReadOnlyAsFarAsTheyHold) {
  const float nan = std::nanf("");
  // Counts beyond the records: what is there; negative counts: nothing.
  QByteArray b = Jwc({{0, 0, 1, 1}, {1, 1, 2, 2}}, {}, {}, {}, "3", "500", "518",
                     "jw_cad(c)data.......a.f.m", "1000000000,2000000000,99999,7");
  b.chop(2304);
  ASSERT_TRUE(Read(b));
  EXPECT_EQ(PlotLineCount, 2);
  EXPECT_TRUE(Parse_Jwc_Drawing(b)->cut);
  EXPECT_EQ(PlotLineCount + PlotTextCount + PlotMarkCount, 2);
  ASSERT_TRUE(Read(Jwc({{0, 0, 1, 1}}, {}, {}, {}, "3", "500", "518", "jw_cad(c)data.......a.f.m", "-1,-5,-2,-3")));
  EXPECT_EQ(PlotLineCount, 0);
  // Records that are no numbers are left out; a last string without its NUL
  // ends with the file.
  QByteArray s = Jwc({{nan, 0, 1, 1}, {0, 0, 1, 1}}, {{0, 0, INFINITY, 0, 0}}, {{0, 0, 1, 0, 1, "abc"}}, {});
  s.chop(2304 + 1);
  ASSERT_TRUE(Read(s));
  EXPECT_TRUE(Parse_Jwc_Drawing(s)->cut) << "a last string without its NUL";
  EXPECT_EQ(PlotLineCount, 1);
  ASSERT_EQ(PlotTextCount, 1);
  EXPECT_EQ(PlotText[1].Text, QStringLiteral("abc"));
  // A text whose baseline leaves a Single's range once in mm is left out too.
  ASSERT_TRUE(Read(Jwc({}, {}, {{0, 0, 3e38f, 1, 1, "x"}}, {{1, 1}}, "3", "500", "0.000001")));
  EXPECT_EQ(PlotTextCount, 0);
  EXPECT_EQ(PlotMarkCount, 1);
  // A header cut short, no signature, a missing file: nothing is read.
  PaperIndex = 5;
  for (const QByteArray& bad : {Jwc({{0, 0, 1, 1}}, {}, {}, {}).left(2000), QByteArray("jw_cad(c)data"),
                                QByteArray()}) {
    EXPECT_FALSE(Read(bad));
    EXPECT_EQ(PlotLineCount, 0);
    EXPECT_EQ(PaperIndex, 5);
  }
  PartFilePath = dir_.filePath(QStringLiteral("none.jwc"));
  EXPECT_FALSE(Read_Jwc_File(nullptr, 1));
  // A list without a comma is an empty drawing; the paper stays.
  QByteArray empty = Jwc({{0, 0, 1, 1}}, {}, {}, {});
  empty.replace(200, 200, QByteArray(200, ' '));
  EXPECT_TRUE(Read(empty));
  EXPECT_EQ(PlotLineCount, 0);
  EXPECT_EQ(PaperIndex, 5);
  // A whole file is no cut one; a file cut inside its records is read and told.
  const QByteArray whole = Jwc({{0, 0, 1, 1}, {1, 1, 2, 2}}, {}, {{0, 0, 1, 0, 1, "abc"}}, {{1, 1}});
  EXPECT_FALSE(Parse_Jwc_Drawing(whole)->cut);
  {
    Scripted_Messages msgs;
    for (const auto& [bytes, told] : {std::pair{whole, false}, std::pair{whole.left(whole.size() - 2304 - 5), true}}) {
      msgs.boxes.clear();
      QFile f(dir_.filePath(QStringLiteral("part.jwc")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
      f.close();
      PartFilePath = f.fileName();
      EXPECT_TRUE(Read_Jwc_File(nullptr, 1));
      const QString named = Jwc_Cut_Message + QStringLiteral("\r\n") + QDir::toNativeSeparators(f.fileName());
      EXPECT_EQ(msgs.Texts(), told ? QStringList{named} : QStringList{}) << bytes.size();
    }
  }
}

TEST_F(JwcReader, PlotListTakesAtMost31999Lines) {
  std::vector<Line_In> lines(32000, Line_In{0, 0, 1, 1});
  ASSERT_TRUE(Read(Jwc(lines, {}, {}, {{0, 0}})));
  EXPECT_EQ(PlotLineCount, 31999);
  EXPECT_EQ(PlotMarkCount, 1) << "the rest of the file is still read";
}

TEST_F(JwcReader, PreviewDrawsWithTheOriginAndLeavesThePlotListEmpty) {
  Install_Cadio_Services();
  QImage picture(328, 288, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // Far from the origin: fitted together with it, so the line lies in the
  // picture's upper right part.
  PartFilePath = dir_.filePath(QStringLiteral("far.jwc"));
  ASSERT_TRUE(Save_File_Atomic(PartFilePath, Jwc({{900, 900, 1000, 900, 1, 10}}, {{950, 950, 5, 0, 0}},
                                                  {{950, 920, 960, 920, 2, "T"}}, {{910, 910, 1}})));
  ASSERT_TRUE(Services().Read_Jwc_File(&picture, 0));
  EXPECT_EQ(PlotLineCount + PlotTextCount + PlotMarkCount, 0);
  EXPECT_EQ(PaperIndex, 3);
  int blue_right = 0, blue_left = 0, other = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (c == qRgb(255, 255, 255)) continue;
      if (c == qRgb(0, 0, 255)) (x > picture.width() / 2 && y < picture.height() / 2 ? blue_right : blue_left)++;
      else ++other;
    }
  EXPECT_GT(blue_right, 20) << "pen 10 is blue (palette 9)";
  EXPECT_EQ(blue_left, 0);
  EXPECT_GT(other, 0) << "the arc, the text box and the point";
  Uninstall_All_Services();
}

}  // namespace
}  // namespace brolvex
