// The traverse's files byte for byte (code page 932, CR LF): the summary
// file and the sight CSV of a connecting traverse, and the calculation sheet
// F7 writes from them, against golden files; the sheet's fixed widths; a
// failed save leaving no result to register.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "Traverse_Test.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "traverse/Summary_File.h"
#include "traverse/Traverse_Run.h"
#include "traverse/Traverse_Sheet.h"

namespace brolvex::test {
namespace {

QByteArray Golden(const QString& name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/traverse/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares with the golden file; a mismatch leaves the actual bytes in the
// temporary folder for a look.
void Expect_Golden(const QByteArray& actual, const QString& name) {
  const QByteArray expected = Golden(name);
  if (actual != expected) {
    QFile out(QDir::tempPath() + QStringLiteral("/actual_") + name);
    if (out.open(QIODevice::WriteOnly)) out.write(actual);
  }
  EXPECT_EQ(actual, expected) << name.toStdString();
}

class Traverse_Files : public Traverse_Test {
 protected:
  void SetUp() override {
    Traverse_Test::SetUp();
    clock_.Set_Wall(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 6)));
    previous_clock_ = &Clock();
    Set_Clock_Service(&clock_);
    Services().Show_frmText.Install([this] { shown_ << WorkFilePath; });
  }
  void TearDown() override {
    Services().Show_frmText.Uninstall();
    Set_Clock_Service(previous_clock_);
    Traverse_Test::TearDown();
  }
  bool Run_Link() {
    const QString kek = Prepare(45, "link.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                                QStringLiteral("F"));
    return Build_Traverse_Route(screen_, kek);
  }
  Manual_Clock clock_;
  Clock_Service* previous_clock_ = nullptr;
  QStringList shown_;
};

TEST_F(Traverse_Files, ConnectingSummaryCsvAndSheetMatchTheGoldenFiles) {
  ASSERT_TRUE(Run_Link());
  Expect_Golden(Read("TakakuKeisan.txt"), QStringLiteral("link_TakakuKeisan.txt"));
  Expect_Golden(Read("R1_結合.csv"), QStringLiteral("link_R1_結合.csv"));
  messages_.answers = {AnsNo, AnsYes};   // store nothing; heights shown
  screen_.C(u"txtTen").text = QStringLiteral("R1");
  Register_Traverse_Results(screen_);
  ASSERT_EQ(shown_, QStringList{AppFolder + QStringLiteral("Dummy.txt")});
  Expect_Golden(Read("Dummy.txt"), QStringLiteral("link_sheet.txt"));
  // A second run overwrites the CSV rather than appending to it.
  ASSERT_TRUE(Run_Link());
  Expect_Golden(Read("R1_結合.csv"), QStringLiteral("link_R1_結合.csv"));
}

TEST_F(Traverse_Files, SheetRowsHaveTheirFixedWidths) {
  ASSERT_TRUE(Run_Link());
  const auto summary = Read_Takaku_Keisan();
  ASSERT_TRUE(summary.has_value());
  for (const bool heights : {true, false}) {
    Traverse_Sheet_Options o;
    o.kind = KindConnecting;
    o.heights = heights;
    const QStringList lines = Traverse_Sheet_Lines(screen_.Grid1(), o, *summary, clock_.Now());
    SCOPED_TRACE(heights ? "heights" : "no heights");
    EXPECT_EQ(lines[5].size(), heights ? 130 : 116);   // the start line
    EXPECT_EQ(lines[7].size(), heights ? 127 : 113);   // a row with every field filled
  }
}

TEST_F(Traverse_Files, ATooWideNumberFillsItsColumnWithStars) {
  const struct {
    const char* text;
    int width;
    const char* field;
  } cases[] = {{"-12345.678", 9, "*********"}, {"1.5", 8, "     1.5"}, {"12345678", 8, "12345678"}};
  for (const auto& c : cases) EXPECT_EQ(Sheet_Right(QLatin1String(c.text), c.width), QLatin1String(c.field));
  EXPECT_EQ(Sheet_Left(QStringLiteral("基準点ABCDEFGHIJ"), 11), QStringLiteral("基準点ABCDEFGH"));
}

TEST_F(Traverse_Files, AFailedSummaryLeavesNothingToRegister) {
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Run_Link());
  Inject_Save_Failure_After(-1);
  EXPECT_FALSE(messages_.Texts().isEmpty());
  messages_.boxes.clear();
  Register_Traverse_Results(screen_);
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_TRUE(shown_.isEmpty());
}

// A work file that cannot be written (here a folder stands in its place)
// stops the run with a message; F7 stays off.
TEST_F(Traverse_Files, AnUnwritableWorkFileStopsTheRun) {
  ASSERT_TRUE(QDir().mkpath(AppFolder + QStringLiteral("Dummy2.txt")));
  screen_.C(u"CmdTourokuTs").enabled = true;
  EXPECT_FALSE(Run_Link());
  ASSERT_FALSE(messages_.Texts().isEmpty());
  EXPECT_TRUE(messages_.Texts().back().startsWith(QStringLiteral("作業ファイルを書き込めません。")));
  EXPECT_FALSE(screen_.C(u"CmdTourokuTs").enabled);
  EXPECT_FALSE(TraverseResultValid);
}


// A row count in the summary that no Long holds (or no number) reads as no
// rows; one that fits is taken as written.
TEST(Traverse_Summary_File, RowCountOutsideALongReadsAsNone) {
  const struct { const char* text; Long rows; } cases[] = {
      {" 12", 12}, {"-3", -3}, {" 8627647743", 0}, {"-1e300", 0}, {" nan", 0}, {"", 0}};
  for (const auto& c : cases) {
    const QStringList lines{QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"), QStringLiteral(" 1"),
                            QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 0.5"), QString::fromLatin1(c.text)};
    EXPECT_EQ(Parse_Takaku_Keisan(lines).rows, c.rows) << c.text;
  }
}

}  // namespace
}  // namespace brolvex::test
