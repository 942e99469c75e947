// The plan's free texts and length labels: the two files byte for byte, the
// renumbering on save, the entry cut at 20 bytes, short files, picking
// limits, the upright length texts and failed saves.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/PlanState.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

class PlanTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    GenbaFolder = dir.path() + "/";
    Clear_Plan_Texts();
    Clear_Length_Labels();
    Clear_Cad_Lines();
    Clear_Point_List();
    PlanView.ViewScale = 0.1;   // 10 pixels per metre
    PlanView.TenPixelLength = 1;
  }
  void TearDown() override { Inject_Save_Failure_After(-1); }
  QByteArray File(const char* name) {
    QFile f(GenbaFolder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

TEST_F(PlanTextTest, OneTextIs365BytesLaidOutField_By_Field) {
  ASSERT_EQ(Append_Plan_Text("ABC", 0x0000FF, 1, Pi, 900, 12.5, -3.25, 2, "ＭＳ ゴシック"), 1);
  ASSERT_TRUE(Save_Plan_Texts());
  const QByteArray b = File("Moji_kanri.qvn");
  ASSERT_EQ(b.size(), 365);
  EXPECT_EQ(b.left(2), QByteArray("\x01\x00", 2));
  EXPECT_EQ(b.mid(2, 121), QByteArray(121, '\0'));
  EXPECT_EQ(b.mid(244, 121), QByteArray(121, '\0'));
  const char* r = b.constData() + 123;
  EXPECT_EQ(r[0], 1);                                       // Used
  EXPECT_EQ(QByteArray(r + 1, 4), QByteArray("\xFF\x00\x00\x00", 4));   // Color
  EXPECT_EQ(QByteArray(r + 5, 2), QByteArray("\x01\x00", 2));           // Source
  float size;
  std::memcpy(&size, r + 7, 4);
  EXPECT_EQ(size, 2.0f);
  EXPECT_EQ(QByteArray(r + 11, 2), QByteArray("\x01\x00", 2));          // Spare1
  EXPECT_EQ(QByteArray(r + 13, 2), QByteArray("\x84\x03", 2));          // 900
  double x;
  std::memcpy(&x, r + 15, 8);
  EXPECT_EQ(x, 12.5);
  EXPECT_EQ(QByteArray(r + 35, 40), To_Cp932("ＭＳ ゴシック").leftJustified(40, ' '));
  EXPECT_EQ(QByteArray(r + 75, 20), QByteArray("ABC").leftJustified(20, ' '));
  double angle;
  std::memcpy(&angle, r + 105, 8);
  EXPECT_EQ(angle, Pi);
  EXPECT_EQ(QByteArray(r + 113, 8), QByteArray(8, '\0'));
  // read back and written again: the same bytes
  Load_Plan_Texts();
  EXPECT_EQ(Build_Plan_Text_Bytes(), b);
}

TEST_F(PlanTextTest, DeletedTextsLeaveTheFileAndTheOthersAreRenumbered) {
  for (const char* t : {"one", "two", "three"}) Append_Plan_Text(t, 0, 0, Pi, 0, 1, 1, 1, "f");
  PlanText[2].Used = 0;
  ASSERT_TRUE(Save_Plan_Texts());
  Load_Plan_Texts();
  EXPECT_EQ(PlanTextCount, 2);
  EXPECT_EQ(PlanText[2].Text.trimmed(), "three");
  // none in use: no file
  PlanText[1].Used = PlanText[2].Used = 0;
  ASSERT_TRUE(Save_Plan_Texts());
  EXPECT_FALSE(QFile::exists(GenbaFolder + "Moji_kanri.qvn"));
}

TEST_F(PlanTextTest, EntryKeepsWhatFitsTwentyBytesAndShortFilesReadWhatTheyHold) {
  const QString wide = QString(15, QChar(0x3042));   // 15 full-width characters
  Append_Plan_Text(wide, 0, 0, Pi, 0, 1, 1, 1, "f");
  EXPECT_EQ(PlanText[1].Text, QString(10, QChar(0x3042)));
  EXPECT_EQ(Plan_Text_Entry(QString("a") + wide), QString("a") + QString(9, QChar(0x3042)));
  // a count of 5 over a file that holds record 0 and one text
  QByteArray b = Build_Plan_Text_Bytes();
  b[0] = 5;
  b.chop(121);
  Parse_Plan_Text_Bytes(b);
  EXPECT_EQ(PlanTextCount, 1);
  // files cut before their first text: a count alone, a count and part of record 0
  for (const QByteArray& cut : {QByteArray("\x05\x00", 2), QByteArray("\x01\x00", 2),
                                QByteArray("\x01\x00", 2) + QByteArray(120, '\x01'),
                                QByteArray("\x01\x00", 2) + QByteArray(121 + 60, '\x01')}) {
    Parse_Plan_Text_Bytes(cut);
    EXPECT_EQ(PlanTextCount, 0) << cut.size();
    EXPECT_EQ(PlanText[0].Used, 0) << cut.size();
  }
}

TEST_F(PlanTextTest, AFailedSaveKeepsTheOldFile) {
  Append_Plan_Text("old", 0, 0, Pi, 0, 1, 1, 1, "f");
  ASSERT_TRUE(Save_Plan_Texts());
  const QByteArray before = File("Moji_kanri.qvn");
  Append_Plan_Text("new", 0, 0, Pi, 0, 1, 1, 1, "f");
  Inject_Save_Failure_After(10);
  EXPECT_FALSE(Save_Plan_Texts());
  EXPECT_EQ(File("Moji_kanri.qvn"), before);
}

TEST_F(PlanTextTest, PickingKeepsTheLowerIndexAndStopsAtTwentyPixels) {
  Append_Plan_Text("a", 0, 0, Pi, 0, 1, 0, 1, "f");
  Append_Plan_Text("b", 0, 0, Pi, 0, -1, 0, 1, "f");
  EXPECT_EQ(Find_Nearest_Plan_Text(0, 0), 1);
  EXPECT_EQ(Find_Nearest_Plan_Text(1, 1.99), 1);
  EXPECT_EQ(Find_Nearest_Plan_Text(1, 2.0), 0);   // exactly 20 pixels
  while (PlanTextCount < 31999) Append_Plan_Text("x", 0, 0, Pi, 0, 50, 50, 1, "f");
  EXPECT_EQ(Append_Plan_Text("x", 0, 0, Pi, 0, 50, 50, 1, "f"), 0);
}

TEST_F(PlanTextTest, LengthTextsNeverReadUpsideDown) {
  struct Case {
    double x2, y2;
    Integer escapement;
    const char* text;
  } cases[] = {{-10, 0, 2700, "10.000"},   // due south: not turned over
               {10, 0, 900, "10.000"},     // due north
               {0, 0, 0, "0.000"},         // ends coincide
               {0, -5, 0, "5.000"}};       // due west: turned over
  for (const Case& c : cases) {
    Clear_Plan_Texts();
    Clear_Cad_Lines();
    const Integer a = Add_Cad_Point(0, 0), b = Add_Cad_Point(c.x2, c.y2);
    const Integer line = Add_Cad_Line(1, -a, -b, 0, 1, 0, 0, 0);
    Single size = 0;
    ASSERT_EQ(Label_Cad_Line_Length(line, 255, 1, size, "f"), 1);
    EXPECT_EQ(size, 1.0f);
    EXPECT_EQ(PlanText[1].Escapement, c.escapement) << c.x2 << "," << c.y2;
    EXPECT_EQ(PlanText[1].Text, c.text);
    EXPECT_EQ(PlanText[1].Source, 1);
  }
}

TEST_F(PlanTextTest, LengthLabelFileLinesAndTheirReading) {
  Add_Length_Label(12, 15);
  Add_Length_Label(0, 3);   // refused
  Add_Length_Label(1, 2);
  LengthLabelX[1] = 1234.5;
  LengthLabelY[1] = -678.25;
  LengthLabelState[2] = 99;
  ASSERT_TRUE(Save_Length_Labels());
  EXPECT_EQ(File("MojiDat.qvn"), QByteArray("1,12,15,,,1234.5,-678.25,-65536,50,\r\n"));
  Parse_Length_Label_Bytes("3,4\r\nno comma\r\n1,x,2,\r\n");
  ASSERT_EQ(LengthLabelCount, 2);
  EXPECT_EQ(LengthLabelState[1], 3);
  EXPECT_EQ(LengthLabelFrom[1], 4);
  EXPECT_EQ(LengthLabelTo[1], 0);
  EXPECT_EQ(LengthLabelFrom[2], 0);
  // no label: the file on disk is left alone
  Clear_Length_Labels();
  EXPECT_TRUE(Save_Length_Labels());
  EXPECT_FALSE(File("MojiDat.qvn").isEmpty());
}

TEST_F(PlanTextTest, LabelsDrawTheirDistanceAndKeepTheEditedText) {
  PointCount = 2;
  PointX[1] = 0, PointY[1] = 12.3456, PointKind[1] = 1;
  PointX[2] = 0, PointY[2] = 0, PointKind[2] = 1;   // the first point lies east of the second
  Add_Length_Label(1, 2);
  Plan_Picture picture;
  picture.Resize(200, 200);
  Compute_View_Window(PlanView, 0, false, -20, -20, 20, 20);
  ShowDistanceText = 1;
  EditTextIndex = 7;
  for (const auto& [truncate, text] : {std::pair{0, "12.346"}, std::pair{1, "12.345"}}) {
    DistTruncate = Byte(truncate);
    picture.Paint([](Plan_Canvas& c) { Draw_Length_Labels(c); });
    EXPECT_EQ(PlanText[0].Text, text);
    EXPECT_EQ(PlanText[0].Color, 255);
    EXPECT_EQ(EditTextIndex, 7);
  }
  // 1 -> 2 runs west: the text is turned to read west to east, its anchor 0.2 size
  // north of the line, on the right of that direction
  const Double size = 1.5 * PlanView.TenPixelLength;
  EXPECT_NEAR(LengthLabelX[1], 0.2 * size, 1e-9);
  EXPECT_EQ(PlanText[0].Escapement, 0);
  // hidden labels keep their anchor; picking stops at 50 pixels
  ShowDistanceText = 0;
  LengthLabelX[1] = 0;
  LengthLabelY[1] = 0;
  picture.Paint([](Plan_Canvas& c) { Draw_Length_Labels(c); });
  EXPECT_EQ(LengthLabelX[1], 0);
  PlanView.ViewScale = 0.1;
  EXPECT_EQ(Find_Nearest_Length_Label(4.99, 0), 1);
  EXPECT_EQ(Find_Nearest_Length_Label(5.0, 0), 0);
  DistTruncate = 0;
  EditTextIndex = 0;
}

}  // namespace
}  // namespace brolvex
