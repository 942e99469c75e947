// The Jw_cad drawing writer: the fixed frame of an empty drawing byte for
// byte, the string block and its offset, the records that marks, lines,
// arcs and their end decorations give, text kinds from the text heights,
// pens and paper codes, and a save that fails keeping the old file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>

#include "Program_Folder_Test.h"
#include "cadio/DxfReader.h"
#include "cadio/jwc/JwcFormat.h"
#include "cadio/jwc/JwcWriter.h"
#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "plan/PlanDraw.h"
#include "plot/Drawing.h"
#include "plot/frmZu.h"

namespace brolvex {
namespace {

// Reads the field that starts at byte `at`. It copies with memcpy because the records are packed
// and a float may start at an address not aligned for it. A field that runs past the end gives
// zero, so a comparison with 0 also holds on a file that is too short; the size checks tell the
// two apart.
template <typename T>
T At(const QByteArray& b, qsizetype at) {
  T v{};
  if (at >= 0 && at + qsizetype(sizeof v) <= b.size()) std::memcpy(&v, b.constData() + at, sizeof v);
  return v;
}
// Appends the value's bytes in the machine's own order. The type of the argument fixes the width
// of the field, which is why the callers loop over qint16 or write 500.0f.
template <typename T>
void Put(QByteArray& b, T v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A list slot as the file keeps it: text, NUL, blanks, a line feed at its 200th byte.
QByteArray Slot(QByteArray text) {
  // The NUL counts towards the 199 bytes before the line feed, so a text of up to 198 bytes gives
  // a slot of exactly 200.
  text += '\0';
  return text + QByteArray(199 - text.size(), ' ') + '\n';
}

// The fields of comma list 0, 1 or 2.
QList<QByteArray> Fields(const QByteArray& b, int list) {
  // The three lists lie at bytes 200, 400 and 600. Cutting at the NUL keeps the filler blanks out
  // of the last field.
  QByteArray s = b.mid(200 + 200 * list, 200);
  return s.left(s.indexOf('\0')).split(',');
}

// 200 bytes of signature and titles, 600 of lists, 909 zeros, 88 of text sizes, 64 of floats and
// 560 of byte tables come to 2421. Records follow in the order lines, arcs, texts, strings and
// points, so an offset into a later block must add the lengths of those before it.
constexpr qsizetype Lines = 2421;  // the first line record

class JwcWriter : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Clear_Plot_List();
    // A3 landscape at 2 mm a metre, which the file states as scale 1000 / 2 = 500. Tests that
    // expect F or "500" rest on these values.
    PaperIndex = 3, PaperHeight = 297, PaperWidth = 420, PaperMmPerMetre = 2;
  }
  void TearDown() override {
    Clear_Plot_List();
    Program_Folder_Test::TearDown();
  }
  // The count must grow with the list. The lists are used from index 1, so after a clear the first
  // mark added is PlotMark[1] and the newest line is PlotLine[PlotLineCount].
  static void Mark(Integer type, Long color = 0) {
    PlotMarkRec m;
    m.MarkType = type, m.Color = color, m.X = 100, m.Y = 200, m.Size = 2, m.ExtentX = 2, m.ExtentY = 3;
    PlotMark.push_back(m);
    ++PlotMarkCount;
  }
  // For shape 1 the two pairs are the end points. For shape 2, (x1, y1) is the centre, x2 and y2
  // are the start and end angles in radians, and `size` is the radius.
  static void Line(Integer shape, Byte decoration, Double x1 = 100, Double y1 = 100, Double x2 = 0, Double y2 = 0,
                   Double size = 0) {
    PlotLineRec l;
    l.Shape = shape, l.EndDecoration = decoration, l.X1 = x1, l.Y1 = y1, l.X2 = x2, l.Y2 = y2, l.Size = size;
    PlotLine.push_back(l);
    ++PlotLineCount;
  }
  static void Text(const QString& s, Single height, Double x = 100, Double y = 50) {
    PlotTextRec t;
    t.Text = s, t.Height = height, t.X = x, t.Y = y;
    PlotText.push_back(t);
    ++PlotTextCount;
  }
  // Millimetres per file unit: A3's 420 mm are 518 units, so 10 mm on paper is stored as about
  // 12.33.
  static constexpr Double F = 420.0 / 518;
};

TEST_F(JwcWriter, EmptyDrawingIsTheFixedFrame) {
  QByteArray want("jw_cad(c)data.......a.f.m...............");
  want += QByteArray("BrolvexPC  Ver 2.64.8") + QByteArray(64 - 21, ' ');
  want += QByteArray(95, ' ') + '\n';
  want += Slot("0,0,0,0,0,0,0,0,0,500,0,3,1,1,0,0,5,10,2,1,1,2,2,3,3,5,5,0,0,0,518,0");
  want += Slot("0.5,0,1.5,15,2,1,1,1,1,3,0,0,0,0,0,0,0,0,0,1000,1000,100,200,300,500,0,0,1");
  // Both addresses are 2421 in hexadecimal, where the strings would start; without texts the size
  // after the second colon is 0000.
  want += Slot("0975:0000,0975:0000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,215,0");
  want += QByteArray(404 + 404 + 101, '\0');
  for (qint16 v : {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}) Put(want, v);
  // The table of text kind sizes stands twice, at bytes 1731 and 1753. With no text in the drawing
  // the kinds step from 10 to 100 tenths of a mm.
  for (int twice = 0; twice < 2; ++twice)
    for (qint16 v : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) Put(want, v);
  for (qint16 v : {0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5}) Put(want, v);
  for (int i = 0; i < 16; ++i) Put(want, 500.0f);
  want += QByteArray(16 + 256 + 16 + 256, '\1');
  for (int i = 0; i < 16; ++i) want += char(i * 16);
  ASSERT_EQ(want.size(), Lines);
  // The tail of 2304 zero bytes closes each file, after the last record; 2421 + 2304 gives the
  // 4725 checked below.
  want += QByteArray(2048 + 256, '\0');

  const QByteArray b = Make_Jwc_Bytes();
  EXPECT_EQ(b.size(), 4725);
  EXPECT_EQ(b, want);
  EXPECT_DOUBLE_EQ(JwcUnitFactor, F);
}

TEST_F(JwcWriter, StringBlockFollowsTheTextsAndIsNamedInTheThirdList) {
  for (int i = 0; i < 10; ++i) Line(1, 0, i, 0, i, 10);
  Text(QStringLiteral("No.1"), 2.5);
  Text(QStringLiteral("測点12"), 2.5);
  const QByteArray b = Make_Jwc_Bytes();
  // The string block starts at 2421 + 10 * 22 + 2 * 24 = 2689, which is 0A81. Its size is 000C:
  // "No.1" and its NUL take 5 bytes, the second text takes 7, since each of its two kanji is two
  // bytes in CP932.
  EXPECT_TRUE(Fields(b, 2).join(',').startsWith("0A81:0000,0A81:000C,0,0,"));
  const qsizetype strings = Lines + 220 + 48;
  EXPECT_EQ(b.mid(strings, 12), QByteArray("No.1\0", 5) + To_Cp932(QStringLiteral("測点12")) + '\0');
  EXPECT_EQ(b.size(), 2421 + 220 + 48 + 12 + 2304);
  // The text records: string offsets 0 and 5; the first one's baseline one
  // height below its corner (X 100, Y 50), 4 bytes / 2 heights long.
  const qsizetype t = Lines + 220;
  EXPECT_EQ(At<qint32>(b, t + 16), 0);
  EXPECT_EQ(At<qint32>(b, t + 24 + 16), 5);
  // The file's x is the plot's Y and its y the plot's X, so Y 50 comes first and X 100, less the
  // height of 2.5, second. The end lies 4 * 2.5 / 2 = 5 mm further along x, at 55.
  EXPECT_FLOAT_EQ(At<float>(b, t), float(50 / F));
  EXPECT_FLOAT_EQ(At<float>(b, t + 4), float(97.5 / F));
  EXPECT_FLOAT_EQ(At<float>(b, t + 8), float(55 / F));
  EXPECT_FLOAT_EQ(At<float>(b, t + 12), float(97.5 / F));

  // An offset of 65,536 or more takes five digits; no texts: size 0000.
  Clear_Plot_List();
  // 3000 lines of 22 bytes put the strings at 2421 + 66000 = 68421, which is 10B45. The address
  // must widen rather than lose its leading digit.
  for (int i = 0; i < 3000; ++i) Line(1, 0, 0, 0, 1, i + 1);
  EXPECT_TRUE(Fields(Make_Jwc_Bytes(), 2).join(',').startsWith("10B45:0000,10B45:0000,0,"));
}

// Each row adds one item to an empty list and states how many records it must become. Each mark
// also gives one point besides its outline, and an end decoration adds lines for arrows or arcs
// for dots. A slot marked Deleted gives no record.
TEST_F(JwcWriter, RecordsOfMarksLinesArcsAndEndDecorations) {
  struct Row {
    const char* what;
    std::function<void()> add;
    int lines, arcs, points;
  } rows[] = {
      {"circle mark", [] { Mark(1); }, 0, 1, 1},
      {"double circle", [] { Mark(8); }, 0, 2, 1},
      {"triangle up", [] { Mark(2); }, 3, 0, 1},
      {"triangle down", [] { Mark(3); }, 3, 0, 1},
      {"rectangle", [] { Mark(4); }, 4, 0, 1},
      {"upright cross", [] { Mark(5); }, 2, 0, 1},
      {"diagonal cross", [] { Mark(6); }, 2, 0, 1},
      {"type 7", [] { Mark(7); }, 0, 0, 1},
      {"type 11", [] { Mark(11); }, 0, 0, 1},
      {"plain line", [] { Line(1, 0, 0, 0, 10, 10); }, 1, 0, 0},
      {"arrow at the first end", [] { Line(1, 1, 0, 0, 10, 10); }, 3, 0, 0},
      {"arrows at both ends", [] { Line(1, 3, 0, 0, 10, 10); }, 5, 0, 0},
      {"dots on a line", [] { Line(1, 4, 0, 0, 10, 10); }, 1, 2, 0},
      {"dots on an arc", [] { Line(2, 4, 100, 100, 0, HalfPi, 10); }, 0, 3, 0},
      {"arrows on an arc", [] { Line(2, 3, 100, 100, 0, HalfPi, 10); }, 4, 1, 0},
      {"free slot", [] { Line(1, 3); PlotLine[PlotLineCount].Deleted = -1; }, 0, 0, 0},
  };
  for (const Row& row : rows) {
    Clear_Plot_List();
    row.add();
    const QByteArray b = Make_Jwc_Bytes();
    const auto f = Fields(b, 0);
    EXPECT_EQ(f[0].toInt(), row.lines) << row.what;
    EXPECT_EQ(f[1].toInt(), row.arcs) << row.what;
    EXPECT_EQ(f[3].toInt(), row.points) << row.what;
    // The size check finds records that were written but not counted, or counted but not written;
    // the counts alone would not show either.
    EXPECT_EQ(b.size(), 2421 + 22 * row.lines + 32 * row.arcs + 12 * row.points + 2304) << row.what;
  }

  // Both arrows: the line, then the barbs of the first end, then those of the second.
  Clear_Plot_List();
  Line(1, 3, 0, 0, 10, 0);
  QByteArray b = Make_Jwc_Bytes();
  // Byte 4 of a line record is its starting y, which is the plot's X. The barbs start at the
  // arrow's tip, so the first two read 0 and the last two 10 mm.
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 22 + 4), 0.0f);
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 44 + 4), 0.0f);
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 66 + 4), float(10 / F));
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 88 + 4), float(10 / F));
  // The barbs at the first end run 1.5 mm into the line, 10 degrees off it.
  EXPECT_NEAR(At<float>(b, Lines + 22 + 12) * F, 1.5 * std::cos(10 * Pi / 180), 1e-4);

  // An arc of a quarter turn with dots: its record, then circles of 0.2 mm
  // at its end angle (straight up from the centre) and its start angle.
  Clear_Plot_List();
  Line(2, 4, 100, 100, 0, HalfPi, 10);
  b = Make_Jwc_Bytes();
  EXPECT_EQ(At<qint32>(b, Lines + 14), 0);
  // Angles are stored in 65,536ths of a degree, so a quarter turn is 5,898,240.
  EXPECT_EQ(At<qint32>(b, Lines + 18), 90 * 65536);
  EXPECT_EQ(At<qint16>(b, Lines + 12), 10000);
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 32), float(100 / F));
  // Angle 0 runs along the file's x and a quarter turn along its y. The first dot is therefore at
  // (100, 110) and the second at (110, 100), in mm before the division by F.
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 32 + 4), float(110 / F));
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 32 + 8), float(0.2 / F));
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 64), float(110 / F));
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 64 + 4), float(100 / F));

  // A double circle: radii size / 2 and 0.3 size.
  Clear_Plot_List();
  Mark(8);
  b = Make_Jwc_Bytes();
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 8), float(1 / F));
  EXPECT_FLOAT_EQ(At<float>(b, Lines + 32 + 8), float(0.6 / F));
}

TEST_F(JwcWriter, TextKindsFollowTheFirstTenHeights) {
  const auto sizes = [](const QByteArray& b, qsizetype at) {
    std::vector<int> v;
    for (int k = 0; k < 11; ++k) v.push_back(At<qint16>(b, at + 2 * k));
    return v;
  };
  // The kind is byte 20 of a 24-byte text record, after four floats and the string offset. The
  // address holds only while the drawing has no lines or arcs, which would push the texts further
  // on.
  const auto kind = [](const QByteArray& b, int text) { return int(Byte(b[Lines + 24 * text + 20])); };
  Text(QStringLiteral("A"), 2.5);
  Text(QStringLiteral("B"), 3);
  Text(QStringLiteral("C"), 2.5);
  QByteArray b = Make_Jwc_Bytes();
  // Kinds 1 and 2 take the heights in use, in tenths of a mm and in order of first appearance; the
  // third text shares kind 1. The kinds left over carry on by 10 from the last height, 40 up to
  // 110.
  const std::vector<int> want{0, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110};
  EXPECT_EQ(sizes(b, 1731), want);
  EXPECT_EQ(sizes(b, 1753), want);
  EXPECT_EQ((std::vector<int>{kind(b, 0), kind(b, 1), kind(b, 2)}), (std::vector<int>{1, 2, 1}));

  Clear_Plot_List();
  for (int i = 1; i <= 11; ++i) Text(QStringLiteral("T"), Single(i));
  b = Make_Jwc_Bytes();
  EXPECT_EQ(sizes(b, 1731), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(kind(b, 9), 10);
  EXPECT_EQ(kind(b, 10), 1) << "an eleventh height has no kind of its own";

  // A text of blanks keeps its record, with start and end together, and one NUL.
  Clear_Plot_List();
  Text(QStringLiteral("   "), 2);
  b = Make_Jwc_Bytes();
  EXPECT_EQ(Fields(b, 0)[2], "1");
  EXPECT_TRUE(Fields(b, 2).join(',').startsWith("098D:0000,098D:0001,"));
  // At angle 0 a text's length runs along the file's x, so equal values at bytes 0 and 8 mean a
  // baseline of no length. The blanks are not stored: the string block is a single NUL.
  EXPECT_EQ(At<float>(b, Lines), At<float>(b, Lines + 8));
  EXPECT_EQ(b.size(), 2421 + 24 + 1 + 2304);
}

// The baseline's start: one height across the text's direction from its
// corner for one-line texts; a vertical text from its corner; a text along
// its angle moved like a one-line text unless it runs from 90 to 270 degrees.
TEST_F(JwcWriter, TextBaselinesByLayoutKindAndAngle) {
  // Angles are in tenths of a degree. The pairs 899 / 900 and 2700 / 2701 pin the limits for kind
  // 2: both 90 and 270 degrees themselves count as not moved.
  const struct {
    Integer kind, angle;
    bool moved;
  } rows[] = {{0, 0, true},    {0, 1800, true},   {1, 450, false},   {1, 0, false},   {2, 0, true},
              {2, 450, true},  {2, 899, true},    {2, 900, false},   {2, 1800, false}, {2, 2700, false},
              {2, 2701, true}, {2, 3150, true}};
  for (const auto& r : rows) {
    Text(QStringLiteral("AB"), 2, 100, 50);
    PlotText.back().Anchor = r.kind;
    PlotText.back().Angle = r.angle;
  }
  const QByteArray b = Make_Jwc_Bytes();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    SCOPED_TRACE(testing::Message() << "layout kind " << r.kind << ", angle " << r.angle);
    const Double t = r.angle * Pi / 1800;
    // The shift follows the angle: at 0 the start is (98, 50), at 1800 it is (102, 50), and at 450
    // with kind 2 about (98.59, 51.41).
    const Double sx = r.moved ? 100 - 2 * std::cos(t) : 100, sy = r.moved ? 50 + 2 * std::sin(t) : 50;
    const qsizetype at = Lines + 24 * qsizetype(i);
    EXPECT_NEAR(At<float>(b, at), sy / F, 1e-3);       // x = Y
    EXPECT_NEAR(At<float>(b, at + 4), sx / F, 1e-3);   // y = X
    // Two bytes, one height long along the text's direction.
    EXPECT_NEAR(At<float>(b, at + 8), (sy + 2 * std::cos(t)) / F, 1e-3);
    EXPECT_NEAR(At<float>(b, at + 12), (sx + 2 * std::sin(t)) / F, 1e-3);
  }
}

TEST_F(JwcWriter, PensLineTypesPaperCodesAndUnit) {
  // Colours hold blue in the high byte and red in the low one, so 0x0000FF is red. A colour
  // without a pen of its own, such as 0x123456, falls back to pen 1.
  const std::pair<Long, int> pens[] = {{0x000000, 1}, {0x123456, 1}, {0xC0C0C0, 7}, {0x808080, 1},
                                       {0x800000, 1}, {0x008000, 2}, {0x0000FF, 5}, {0xFFFFFF, 8}};
  for (const auto& [color, pen] : pens) EXPECT_EQ(Get_Jwc_Pen(color), pen) << std::hex << color;
  // The bytes are not consecutive: plot types 2, 3 and 4 become 4, 6 and 7. Values outside 0 to 4
  // give 1.
  const std::pair<Integer, int> types[] = {{0, 1}, {1, 2}, {2, 4}, {3, 6}, {4, 7}, {5, 1}, {-1, 1}};
  for (const auto& [type, byte] : types) EXPECT_EQ(Get_Jwc_Line_Type(type), byte) << type;

  // The code is the A number of the sheet, so A4 is 4 and A0 is 0. Several indexes share one code,
  // and the code alone does not tell them apart.
  const std::pair<Integer, int> papers[] = {{0, 4}, {1, 4}, {2, 3}, {5, 2}, {6, 1}, {9, 0},
                                            {10, 4}, {13, 4}, {14, 0}, {20, 0}};
  for (const auto& [index, code] : papers) {
    PaperIndex = index;
    EXPECT_EQ(Fields(Make_Jwc_Bytes(), 0)[11].toInt(), code) << index;
  }
  // A3: 420 mm / 518 a unit; a point at Y 100 mm is at x 123.33 units.
  PaperIndex = 3, PaperMmPerMetre = 1000.0 / 250;
  Mark(7);
  PlotMark[1].Y = 100;
  const QByteArray b = Make_Jwc_Bytes();
  EXPECT_NEAR(At<float>(b, Lines), 123.3333, 1e-3);
  EXPECT_EQ(Fields(b, 0)[9], "250");
  EXPECT_FLOAT_EQ(At<float>(b, 1797 + 60), 250.0f);
}

TEST_F(JwcWriter, SaveReplacesTheFileOrKeepsTheOldOne) {
  Write(QStringLiteral("zu.jwc"), "old");
  Mark(1);
  EXPECT_TRUE(Write_Jwc_File(AppFolder + QStringLiteral("zu.jwc")));
  // Comparing with a second call also requires that the same plot list gives the same bytes each
  // time.
  EXPECT_EQ(Read(QStringLiteral("zu.jwc")), Make_Jwc_Bytes());
  Write(QStringLiteral("old.jwc"), "old");
  Inject_Save_Failure_After(100);
  EXPECT_FALSE(Write_Jwc_File(AppFolder + QStringLiteral("old.jwc")));
  EXPECT_EQ(Read(QStringLiteral("old.jwc")), QByteArray("old"));
  // The injected failure is switched off first, so that the next save can fail only because of its
  // missing folder and later tests are not affected.
  Inject_Save_Failure_After(-1);
  EXPECT_FALSE(Write_Jwc_File(AppFolder + QStringLiteral("no/such/folder/zu.jwc")));
}

TEST(JwcDrawingDialog, SavedMessageOnlyWhenTheFileIsWrittenAndAFailureTold) {
  QTemporaryDir dir;
  Scripted_Messages messages;
  Scripted_File_Dialogs dialogs;
  Install_Cadio_Services();
  Clear_Plot_List();
  PointCount = 1;
  PointName[1] = QStringLiteral("KP1");
  PointX[1] = 1050, PointY[1] = 2030, PointH[1] = 12.5, PointKind[1] = 1;
  PaperFrameX1 = 1000, PaperFrameY1 = 2000;
  ZuRotation = HalfPi;
  ZuRotateSet = 0;
  {
    // The form lives in an inner block so that it is destroyed before the plot list is cleared and
    // the services are removed.
    frmZu form;
    Control<QLineEdit>(&form, QStringLiteral("txtScale"))->setText(QStringLiteral("500"));
    const QString path = dir.filePath(QStringLiteral("zu.jwc"));
    // One answer for each click on Command2, in order: the first path can be written, the second
    // lies in a folder that does not exist.
    dialogs.answers = {path, dir.filePath(QStringLiteral("no/such/folder/zu.jwc"))};
    Control<QPushButton>(&form, QStringLiteral("Command2"))->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral(" JWCファイルを保存しました。"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("jw_cad(c)data"));
    const auto first = Fields(bytes, 0);
    EXPECT_EQ(first[9], "500");
    // The text count, field 2, is left out of the sum, so a drawing that held only its labels
    // would not pass.
    EXPECT_GT(first[0].toInt() + first[1].toInt() + first[3].toInt(), 0) << "the frame and the point are written";
    Control<QPushButton>(&form, QStringLiteral("Command2"))->click();
    ASSERT_EQ(messages.boxes.size(), 2u) << "a file that was not written is told";
    EXPECT_EQ(messages.boxes[1].text, QStringLiteral("JWCファイルを保存できませんでした。\r\n") +
                                          dir.filePath(QStringLiteral("no/such/folder/zu.jwc")));
  }
  Clear_Plot_List();
  PointCount = 0;
  Uninstall_All_Services();
}

}  // namespace
}  // namespace brolvex
