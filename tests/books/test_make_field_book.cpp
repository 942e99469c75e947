#include <QDir>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "books/Field_Book.h"
#include "core/Kvt_Records.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

class Make_Field_Book_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    ObsFileExt = QStringLiteral(".kvt");
    base_ = dir_.filePath(QStringLiteral("route"));
  }
  QString base_;
};

TEST_F(Make_Field_Book_Test, WritesBothBooksAndTidiesTheDataFile) {
  // Station K0, a single sight without a distance, is not usable for a traverse; K1 is kept.
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kvt"), {
      QStringLiteral("A,01,Z,"), QStringLiteral("D,K0,,1.40,,9911001, 8:00, 8:10,,"),
      QStringLiteral("F,T0,,1.5,r9001,0.0000,90.0000,,,,,,"),
      QStringLiteral("D,K1,,1.45,,9911002, 9:05, 9:10,,"), QStringLiteral("E,1,-,,"),
      QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,,,,,,"),
      QStringLiteral("F,P1,,1.5,r9002,45.0000,90.0000,20.000,,,,,"),
      QStringLiteral("D,K2,,1.45,,9911002, 9:05, 9:10,,"), QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,,,,,,"),
      QStringLiteral("Z,&,")}));
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kek"), {QStringLiteral("stale")}));
  EXPECT_TRUE(Make_Kansoku_Syubo(base_));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << qPrintable(messages_.Texts().join(QLatin1Char('|')));
  const QStringList kek = Read_Cp932_Lines(base_ + QStringLiteral(".kek")).value_or(QStringList());
  EXPECT_EQ(kek, (QStringList{QStringLiteral("0,"), QStringLiteral("D,K1,,1.45,"),
                              QStringLiteral("F,BS,,1.5,,0.0000,90.0000,,,,,000,.,"),
                              QStringLiteral("F,P1,,1.5,,45.0000,90.0000,20.000,,,000,.,"), QStringLiteral("0,"),
                              QStringLiteral("D,K2,,1.45,"), QStringLiteral("F,BS,,1.5,,0.0000,90.0000,,,,,000,.,")}));
  const QStringList note = Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")).value_or(QStringList());
  EXPECT_EQ(note.filter(QStringLiteral("観　測　手　簿")).size(), 3);
  EXPECT_EQ(note.filter(QStringLiteral("再測")).size(), 2);  // the E record stays in force
}

TEST_F(Make_Field_Book_Test, MissingFileOrFailedWriteIsReported) {
  EXPECT_FALSE(Make_Kansoku_Syubo(base_));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("ファイルがありません。")});
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kvt"),
                               {QStringLiteral("D,K1,,1.45,,9911002, 9:05, 9:10,,"),
                                QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,,,,,,"),
                                QStringLiteral("F,P1,,1.5,r9002,45.0000,90.0000,20.000,,,,,")}));
  // The books are replaced together or not at all.
  ASSERT_TRUE(Make_Kansoku_Syubo(base_));
  const auto kek = Read_Cp932_Lines(base_ + QStringLiteral(".kek"));
  const auto note = Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt"));
  ASSERT_TRUE(kek && note);
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kvt"), {QStringLiteral("D,K9,,1.45,,9911002, 9:05, 9:10,,"),
                                                                QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,,,,,,")}));
  Inject_Save_Failure_After(40);
  EXPECT_FALSE(Make_Kansoku_Syubo(base_));
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(messages_.Texts().size(), 2);
  EXPECT_EQ(Read_Cp932_Lines(base_ + QStringLiteral(".kek")), kek);
  EXPECT_EQ(Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")), note);
  EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*.brolvex*")}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Make_Field_Book_Test, RecordedSetMatchesTheFieldBookLineByLine) {
  const QString fixtures = QStringLiteral(BROLVEX_FIXTURES "/books/");
  ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("set_station.kvt"), base_ + QStringLiteral(".kvt")));
  ASSERT_TRUE(Make_Kansoku_Syubo(base_));
  const QStringList made = Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")).value_or(QStringList());
  const QStringList expected =
      Read_Cp932_Lines(fixtures + QStringLiteral("set_station_Note.txt")).value_or(QStringList{QStringLiteral("<none>")});
  ASSERT_EQ(made.size(), expected.size());
  for (int i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], expected[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace brolvex::test
