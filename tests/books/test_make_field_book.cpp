/*
 * Runs Make_Kansoku_Syubo on real files: from route.kvt it writes the printed book route_Note.txt
 * and the tidied data file route.kek. Some tests write their own observation lines, others copy a
 * fixture file into place, and then both books are read back and compared. The messages shown to
 * the user collect in messages_ over the runs of one test, so an expected list or count includes
 * those of earlier runs.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <utility>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "books/Field_Book.h"
#include "core/Kvt_Records.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

class Make_Field_Book_Test : public Program_Folder_Test {
 protected:
  // The extension is shared program state, so it is set again before each test. base_ is the path
  // without an extension; the tests add .kvt, .kek and _Note.txt to it.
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
  // An older data file is already there and must be replaced, not added to.
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kek"), {QStringLiteral("stale")}));
  EXPECT_TRUE(Make_Kansoku_Syubo(base_));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << qPrintable(messages_.Texts().join(QLatin1Char('|')));
  const QStringList kek = Read_Cp932_Lines(base_ + QStringLiteral(".kek")).value_or(QStringList());
  // K0's lone sight without a distance is dropped. K2's is kept, because its group is the last one
  // in the file.
  EXPECT_EQ(kek, (QStringList{QStringLiteral("0,"), QStringLiteral("D,K1,,1.45,"),
                              QStringLiteral("F,BS,,1.5,,0.0000,90.0000,,,,,000,.,"),
                              QStringLiteral("F,P1,,1.5,,45.0000,90.0000,20.000,,,000,.,"), QStringLiteral("0,"),
                              QStringLiteral("D,K2,,1.45,"), QStringLiteral("F,BS,,1.5,,0.0000,90.0000,,,,,000,.,")}));
  const QStringList note = Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")).value_or(QStringList());
  // The tidying does not reach the printed book: K0 is still there, so three headings stand
  // against two stations in the records.
  EXPECT_EQ(note.filter(QStringLiteral("観　測　手　簿")).size(), 3);
  // The E line comes after K1's D line and yet covers K1. K2 takes it over, while K0, which stands
  // before it, is not marked: 2 of 3.
  EXPECT_EQ(note.filter(QStringLiteral("再測")).size(), 2);  // the E record stays in force
}

// An observation file of five sights and the same file with two of them cut
// short (lines 8 and 10): the message names both lines before the books are
// written, and both books are those of the whole file with each cut sight
// replaced by a remark at its place. The whole file's books have no remark.
TEST_F(Make_Field_Book_Test, ShortSightsAreNamedAndMarkedAtTheirPlaceInBothBooks) {
  const QString fixtures = QStringLiteral(BROLVEX_FIXTURES "/jobs/");
  const auto book_of = [&](const QString& fixture) {
    // QFile::copy does not overwrite, so the observation file of the run before has to go first.
    QFile::remove(base_ + QStringLiteral(".kvt"));
    // The lambda returns a value, so ASSERT, which leaves with a plain return, cannot be used in
    // it.
    EXPECT_TRUE(QFile::copy(fixtures + fixture, base_ + QStringLiteral(".kvt")));
    EXPECT_TRUE(Make_Kansoku_Syubo(base_));
    return std::pair{Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")).value_or(QStringList()),
                     Read_Cp932_Lines(base_ + QStringLiteral(".kek")).value_or(QStringList())};
  };
  const auto [whole_note, whole_kek] = book_of(QStringLiteral("five_sights.kvt"));
  EXPECT_TRUE(messages_.Texts().isEmpty());
  // Kind, station and five sights make 7, so the third sight P2 is at index 4 and the fifth, P4,
  // at index 6.
  ASSERT_EQ(whole_kek.size(), 7);
  EXPECT_EQ(whole_kek[4], QStringLiteral("F,P2,,1.500,,90.0000,91.0000,60.000,,,000,.,"));
  EXPECT_TRUE(whole_note.filter(QStringLiteral("※")).isEmpty());
  // indexOf matches the expression against the whole line, hence the closing .* in it. A line not
  // found gives -1, which the checks below stop before it is used as an index.
  const int p2 = int(whole_note.indexOf(QRegularExpression(QStringLiteral("^003 P2 .*"))));
  const int p4 = int(whole_note.indexOf(QRegularExpression(QStringLiteral("^005 P4 .*"))));
  ASSERT_GT(p2, 0);
  ASSERT_GT(p4, p2);

  const auto [cut_note, cut_kek] = book_of(QStringLiteral("five_sights_cut.kvt"));
  EXPECT_EQ(messages_.Texts(),
            QStringList{QStringLiteral("項目の足りない行を読み飛ばしました。（2行）\r\nroute.kvt\r\n  8行目 F P2\r\n"
                                       "  10行目 F P4\r\n\r\n観測手簿には、読み飛ばした位置に注記を入れます。")});
  // The expected book is the whole book with two lines exchanged. A remark takes exactly the one
  // line of its sight, so the lines around it keep their indexes.
  QStringList note = whole_note;
  note[p2] = QStringLiteral("※ 8行目 F P2：項目が足りないため読み飛ばしました。");
  note[p4] = QStringLiteral("※ 10行目 F P4：項目が足りないため読み飛ばしました。");
  EXPECT_EQ(cut_note, note);
  QStringList kek = whole_kek;
  kek[4] = QStringLiteral("*,8,F,P2,");
  kek[6] = QStringLiteral("*,10,F,P4,");
  EXPECT_EQ(cut_kek, kek);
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
  // Two optionals without a value compare equal, so without this check books that could not be
  // read would pass the comparison at the end.
  ASSERT_TRUE(kek && note);
  // Another station, K9, makes a book from the failing run differ from the one already on disk.
  ASSERT_TRUE(Save_Cp932_Lines(base_ + QStringLiteral(".kvt"), {QStringLiteral("D,K9,,1.45,,9911002, 9:05, 9:10,,"),
                                                                QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,,,,,,")}));
  Inject_Save_Failure_After(40);
  EXPECT_FALSE(Make_Kansoku_Syubo(base_));
  Inject_Save_Failure_After(-1);
  // One message for the missing file at the start and one for the failed write.
  EXPECT_EQ(messages_.Texts().size(), 2);
  EXPECT_EQ(Read_Cp932_Lines(base_ + QStringLiteral(".kek")), kek);
  EXPECT_EQ(Read_Cp932_Lines(base_ + QStringLiteral("_Note.txt")), note);
  // A failed save must leave no work file behind, hidden ones included.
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
  // Two unreadable files would both give empty lists and match; the marker line makes them differ.
  const QStringList expected =
      Read_Cp932_Lines(fixtures + QStringLiteral("set_station_Note.txt")).value_or(QStringList{QStringLiteral("<none>")});
  // Stops on a different length, because the loop uses the index range of one list on both.
  ASSERT_EQ(made.size(), expected.size());
  for (int i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], expected[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace brolvex::test
