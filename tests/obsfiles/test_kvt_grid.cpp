/*
 * Checks the way from KVT files to the field-book grid and back, on a recording screen whose cells
 * and fields can be read directly. A load either replaces the rows or appends to them, and a save
 * turns the rows into records in a file named by txtBs. Both work with the global GridDataChanged,
 * which makes a replacing load offer to save first. The last case resumes a station set-up from
 * files in the settings folder instead.
 */
#include <QFileInfo>
#include <QRegularExpression>

#include "Obsfiles_Test_Support.h"
#include "core/Kvt_Records.h"
#include "core/ManagementFile.h"
#include "core/ProgramLists.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "obsfiles/Kvt_Grid.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

// The field-book grid of the observation screen: 14 columns, the heading
// row and the empty entry row.
class Kvt_Grid_Test : public Obsfiles_Test {
 protected:
  void SetUp() override {
    Obsfiles_Test::SetUp();
    screen_.grid_cols = 14;
    screen_.cells.assign(2, std::vector<QString>(14));
    // The mode decides whether a set observation stops a load, so the tests that need another mode
    // set it themselves.
    WorkMode = ModeFieldBook;
    GridDataChanged = 0;
    ObsGridRow = 0;
  }
  // The flag is global: left at 1 by a test that ended early, it would make a later load ask about
  // rows that are gone.
  void TearDown() override {
    GridDataChanged = 0;
    Obsfiles_Test::TearDown();
  }
  // One station of a single observation: its sightings with their readings.
  QStringList Station(const QString& name, const QStringList& targets, const QString& pattern = "9911003",
                      const QString& date = "24/05/06", const QString& second_reading = "0") {
    // A and Z are left to the caller, so that several stations can be chained into one file.
    QStringList lines{Kvt_B_Line(Kvt_Header_From_Settings(QStringLiteral("R"), date)),
                      Kvt_C_Line(Kvt_Conditions_From_Settings()),
                      Kvt_D_Line(Kvt_Station{name, QStringLiteral("1.450"), pattern, QStringLiteral("10:06"),
                                             QStringLiteral("10:31")}),
                      Kvt_E_Line()};
    int n = 0;
    // The second sighting gets no first distance, which gives the tests a row without a reading.
    // Braces are evaluated from left to right, so ++n has run before n == 2 is tested; the
    // sequence code has to stay ahead of the distances.
    for (const QString& t : targets)
      lines << Kvt_F_Line(Kvt_Sight{t, QStringLiteral("memo"), QStringLiteral("1.600"), Kvt_Sequence_Code(++n),
                                    QStringLiteral("10.2030"), QStringLiteral("90.0000"),
                                    {n == 2 ? QString() : QStringLiteral("123.456"), second_reading}});
    return lines;
  }
  QString Cell(int r, int c) const { return screen_.cells[size_t(r)][size_t(c)]; }
  int Rows() const { return int(screen_.cells.size()); }

  Recording_Screen screen_;
  Recording_Sounds sounds_;
};

TEST_F(Kvt_Grid_Test, ReplaceThenAppend) {
  // The + binds tighter than <<, so Z goes behind the whole sum and ends the file.
  Write_Lines(Site("A.kvt"), QStringList{Kvt_A_Line()} + Station("ST1", {"BS", "P1", "P2"}) << Kvt_Z_Line());
  Write_Lines(Site("B.kvt"), QStringList{Kvt_A_Line()} + Station("ST2", {"BS2"}) << Kvt_Z_Line());
  screen_.C(u"txtBs").text = "old";

  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  ASSERT_EQ(Rows(), 5);   // heading, three sightings, the entry row
  EXPECT_EQ(screen_.C(u"txtBs").text, "A");
  // Column 8 of a station's first row holds a star, the date and the start and end times; the rows
  // after it hold the target name there.
  EXPECT_EQ(Cell(1, 8), "*24/05/06 10:06_10:31");
  EXPECT_EQ(Cell(2, 8), "P1");
  EXPECT_EQ(Cell(1, 1), "ST1");
  EXPECT_EQ(Cell(1, 6), "1.450");
  EXPECT_EQ(Cell(1, 9), "123.456");    // S1 and the mean; the reading 0 is not shown
  EXPECT_EQ(Cell(1, 10), "");
  EXPECT_EQ(Cell(1, 5), "123.456");
  EXPECT_EQ(Cell(2, 5), "0.000");       // no reading at all
  EXPECT_EQ(Cell(1, 13), "memo");
  EXPECT_EQ(ObsGridRow, 1);
  for (int c = 0; c < 14; ++c) EXPECT_EQ(Cell(4, c), "") << c;
  // After a load the cursor waits in the first column of the entry row, ready for typing.
  EXPECT_EQ(screen_.grid_row, 4);
  EXPECT_EQ(screen_.grid_col, 0);
  EXPECT_TRUE(screen_.grid_redraw);
  EXPECT_EQ(screen_.row_heights[-1], 300);
  const auto style = screen_.cell_style[std::pair(1, 3)];
  EXPECT_FALSE(style.bold);
  EXPECT_EQ(style.alignment, 7);

  // The new station starts in row 4, the former entry row, and a fresh entry row follows: five
  // rows become six.
  Load_Kvt_To_Grid(screen_, Site("B.kvt"), "B", KvtLoadAppend);
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Cell(4, 2), "BS2");
  EXPECT_EQ(Cell(4, 8), "*24/05/06 10:06_10:31");
  EXPECT_EQ(ObsGridRow, 4);
  // An append empties the route name, and a save without one is refused until the user enters it.
  EXPECT_EQ(screen_.C(u"txtBs").text, "");
  EXPECT_EQ(GridDataChanged, 0);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(Kvt_Grid_Test, SetObservationStopsInTheFieldBookModeOnly) {
  // The pattern of ST1 marks a single observation, that of ST2 a set observation. In the
  // field-book mode the load ends at ST2, leaving the heading, two sightings and the entry row.
  const QStringList lines = QStringList{Kvt_A_Line()} + Station("ST1", {"BS", "P1"}) +
                            Station("ST2", {"X", "Y"}, "1112002") << Kvt_Z_Line();
  Write_Lines(Site("S.kvt"), lines);
  Load_Kvt_To_Grid(screen_, Site("S.kvt"), "S", 0);
  EXPECT_EQ(Rows(), 4);   // the rows read before the set station stay
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, "対回データは読み込めません。");

  WorkMode = ModeSyuboPrint;
  Load_Kvt_To_Grid(screen_, Site("S.kvt"), "S", 0);
  // The same file in the other mode is read to its end: four sightings, the heading and the entry
  // row, with no further message.
  EXPECT_EQ(Rows(), 6);
  EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST_F(Kvt_Grid_Test, UnsavedRowsAreOfferedForSavingBeforeTheyAreReplaced) {
  Write_Lines(Site("A.kvt"), QStringList{Kvt_A_Line()} + Station("ST1", {"BS", "P1"}) << Kvt_Z_Line());
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  // The cell is written directly, which does not pass through the screen's own editing, so the
  // flag is set by hand.
  screen_.cells[1][2] = "EDITED";
  GridDataChanged = 1;

  // Yes, but the save is refused (no route name): nothing is replaced.
  screen_.C(u"txtBs").text.clear();
  messages_.answers = {AnsYes};
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  EXPECT_EQ(messages_.boxes[0].text, "野帳データを保存しますか。");
  EXPECT_EQ(messages_.boxes[1].text, "路線名を入力してください。");
  EXPECT_EQ(Cell(1, 2), "EDITED");
  // The flag stays at 1 after the refused save, so the next load asks again.
  EXPECT_EQ(GridDataChanged, 1);

  // Yes with a route name: saved first, then loaded.
  screen_.C(u"txtBs").text = "KEEP";
  messages_.answers = {AnsYes};
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  // The edited name is in KEEP.kvt while the grid shows BS again: the save has to come before the
  // rows are replaced.
  EXPECT_EQ(Lines(Site("KEEP.kvt")).filter(QStringLiteral("F,EDITED,")).size(), 1);
  EXPECT_EQ(Cell(1, 2), "BS");
  EXPECT_EQ(GridDataChanged, 0);

  // No: the rows are replaced without a save; appending never asks.
  GridDataChanged = 1;
  const auto asked = messages_.boxes.size();
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", KvtLoadAppend);
  EXPECT_EQ(messages_.boxes.size(), asked);
  // The answer is set only now because the append before it asks nothing. The append had left six
  // rows; replacing them brings the grid back to four.
  messages_.answers = {AnsNo};
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  EXPECT_EQ(Rows(), 4);
  // Answering No writes nothing, not even a copy under a numbered name.
  EXPECT_FALSE(QFile::exists(Site("A_1.kvt")));
}

TEST_F(Kvt_Grid_Test, SavedGridReadsBackWithTheSameSights) {
  // Readings of 0 are no readings: the grid shows none, so the file has none.
  const QStringList original = QStringList{Kvt_A_Line()} + Station("ST1", {"BS", "P1", "P2"}, "9911003", "24/05/06", "") +
                               Station("ST2", {"ST1", "P3"}, "9911002", "24/05/06", "") << Kvt_Z_Line();
  Write_Lines(Site("A.kvt"), original);
  Load_Kvt_To_Grid(screen_, Site("A.kvt"), "A", 0);
  GridDataChanged = 1;
  screen_.C(u"txtBs").text = "COPY";
  ASSERT_TRUE(Save_Kvt_From_Grid(screen_));
  EXPECT_EQ(GridDataChanged, 0);
  EXPECT_EQ(screen_.grid_row, Rows() - 1);
  // The sound belongs to the save: the load before it played none.
  EXPECT_EQ(sounds_.played.size(), 1u);
  const QStringList copy = Lines(Site("COPY.kvt"));
  // Stations and sights are compared, the D and F records; header and conditions are left out. As
  // std::string, a difference is printed by gtest as readable text.
  EXPECT_EQ(copy.filter(QRegularExpression("^[DF],")).join("\n").toStdString(),
            original.filter(QRegularExpression("^[DF],")).join("\n").toStdString());
  EXPECT_EQ(copy.last(), "Z,&,");
}

TEST_F(Kvt_Grid_Test, FileThatCannotBeReadChangesNothing) {
  screen_.cells[1][2] = "KEPT";
  Load_Kvt_To_Grid(screen_, Site("none.kvt"), "none", 0);
  EXPECT_EQ(Cell(1, 2), "KEPT");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.startsWith("ファイルがありません。"));
  // The hourglass must be switched off on the failing path too.
  EXPECT_FALSE(messages_.hourglass);
}

// The day's last set-up is resumed into the screen's fields, which then
// enters the work mode afresh; another day leaves the screen alone.
TEST_F(Kvt_Grid_Test, RestoreLastStationSetupFillsTheScreen) {
  WorkMode = ModeRadial;
  ASSERT_TRUE(Append_Point(1, QStringLiteral("ST1"), 100, 200, 10, 0, 0));
  ASSERT_TRUE(Append_Point(1, QStringLiteral("BS"), 150, 250, 10, 0, 0));
  Write_Lines(Settings_File(QStringLiteral("KVT_Qvn.dat")),
              {QStringLiteral("ST1,100.000,200.000"), QStringLiteral("BS,150.000,250.000")});
  // This set-up is dated one day before the one that is resumed below; nothing else in the two
  // files differs.
  Write_Lines(Settings_File(QStringLiteral("KVT_Qvn.kvt")),
              QStringList{Kvt_A_Line()} + Station("ST1", {"BS"}, "9911000", "24/05/05"));
  Restore_Last_Station_Setup(screen_);
  EXPECT_TRUE(screen_.Call_Names().isEmpty());
  EXPECT_EQ(screen_.C(u"txtKikai").text, "");

  Write_Lines(Settings_File(QStringLiteral("KVT_Qvn.kvt")),
              QStringList{Kvt_A_Line()} + Station("ST1", {"BS"}, "9911000"));
  Restore_Last_Station_Setup(screen_);
  EXPECT_EQ(screen_.C(u"txtKikai").text, "ST1");
  EXPECT_EQ(screen_.C(u"txtBs").text, "BS");
  EXPECT_EQ(screen_.C(u"txtIH").text, "1.450");
  // The instrument height comes from the D record, the target height from the F record of the
  // backsight.
  EXPECT_EQ(screen_.C(u"txtFH").text, "1.600");
  EXPECT_EQ(screen_.Call_Names(), QStringList{"Combo_Set"});
  // The mode passed on is the one the test began in, so resuming does not change it.
  EXPECT_EQ(screen_.calls[0].values, std::vector<Double>{Double(ModeRadial)});
  EXPECT_EQ(BacksightDone, 1);
  // Work goes on in a file named after the resumed station.
  EXPECT_EQ(QFileInfo(WorkFilePath).fileName(), "ST1.kvt");
}

}  // namespace
}  // namespace brolvex::test
