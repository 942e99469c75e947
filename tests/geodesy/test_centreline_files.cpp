#include <QDir>
#include <QTemporaryDir>

#include "geodesy/CentreLine.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

const QString Fixtures = QStringLiteral(BROLVEX_FIXTURES "/cogo/");

QByteArray Bytes_Of(const QString& path) { return Read_File_Bytes(path).value_or(QByteArray("<missing>")); }

class CentreLineFiles : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    ASSERT_TRUE(folder.isValid());
    WorkMode = ModeCenterIntersection;
    GenbaFolder = folder.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("テスト現場");
    previous_clock = &Clock();
    clock.Set_Wall(QDateTime(QDate(2026, 3, 4), QTime(8, 5, 9)).addMSecs(-clock.Tick_Ms()));
    Set_Clock_Service(&clock);
    // A straight strip 10 m wide; the middle row has its right station only.
    Load_Points({{"L1", 1234.5, -5683.25}, {"R1", 1234.5, -5673.25}, {"R2", 1254.5, -5673.25},
                 {"L3", 1274.5, -5683.25}, {"R3", 1274.5, -5673.25}});
    Set(u"txtTen", "C1");
  }
  void TearDown() override {
    Set_Clock_Service(previous_clock);
    GenbaFolder.clear();
    GenbaName.clear();
    Cogo_Test::TearDown();
  }
  void Fill_Grid(std::initializer_list<std::pair<Long, Long>> rows) {
    screen.cells.assign(1, std::vector<QString>(5));
    for (const auto& [l, r] : rows) {
      std::vector<QString> row(5);
      row[1] = l ? PointName[l] : QString();
      row[2] = r ? PointName[r] : QString();
      row[3] = QString::number(l);
      row[4] = QString::number(r);
      screen.cells.push_back(row);
    }
    screen.cells.emplace_back(5);
  }

  QTemporaryDir folder;
  Manual_Clock clock;
  Clock_Service* previous_clock = nullptr;
};

TEST_F(CentreLineFiles, RegisterWritesTheSheetAndTheInputFile) {
  Fill_Grid({{1, 2}, {0, 3}, {4, 5}});
  messages.input_answers = {QStringLiteral("sheet"), QStringLiteral("road")};
  KirokuboCallCount = 5;
  Calc_Center_Kouten(screen, 1);

  ASSERT_EQ(PointCount, 8);
  for (Long i = 6; i <= 8; ++i) {
    EXPECT_EQ(PointName[i], QStringLiteral("C%1").arg(i - 5));
    EXPECT_EQ(PointKind[i], KindIntersection);
    EXPECT_EQ(PointH[i], NoHeight);
  }
  EXPECT_NEAR(PointX[7], 1254.5, 1e-9);
  EXPECT_NEAR(PointY[7], -5678.25, 1e-9);
  EXPECT_EQ(Bytes_Of(GenbaFolder + QStringLiteral("sheet.txt")), Bytes_Of(Fixtures + QStringLiteral("centre_sheet.txt")));
  EXPECT_EQ(Bytes_Of(GenbaFolder + QStringLiteral("road.cen")), Bytes_Of(Fixtures + QStringLiteral("centre_input.cen")));
  EXPECT_EQ(screen.Calls_Named("Draw_Plan")[0].values[0], -1);
  EXPECT_EQ(KirokuboCallCount, 0);
}

TEST_F(CentreLineFiles, TheInputFileKeepsEveryRow) {
  // Row 3 repeats row 2: both edge directions vanish there and the centre
  // points stop after the second; the file still holds all four rows.
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}, {"L4", 60, -5}, {"R4", 60, 5}});
  Fill_Grid({{1, 2}, {3, 4}, {3, 4}, {5, 6}});
  messages.input_answers = {QStringLiteral("sheet"), QStringLiteral("road")};
  Calc_Center_Kouten(screen, 1);
  EXPECT_EQ(PointCount, 7);   // one centre point
  const auto lines = Read_Cp932_Lines(GenbaFolder + QStringLiteral("road.cen"));
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (QStringList{"1,L1,2,R1,", "3,L2,4,R2,", "3,L2,4,R2,", "5,L4,6,R4,"}));
  const auto sheet = Read_Cp932_Lines(GenbaFolder + QStringLiteral("sheet.txt"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->size(), 7);
}

TEST_F(CentreLineFiles, AnUnregisteredPointIsNotNamedAfterThePreviousOne) {
  // A 20-character name series runs out after two points: the third point
  // is refused, and its sheet line names no point.
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}, {"L3", 40, -5}, {"R3", 40, 5}});
  Fill_Grid({{1, 2}, {3, 4}, {5, 6}});
  Set(u"txtTen", "ABCDEFGHIJKLMNOPQRS8");
  messages.input_answers = {QStringLiteral("sheet"), QStringLiteral("road")};
  Calc_Center_Kouten(screen, 1);
  ASSERT_GE(CenterResultIndex.size(), 4u);
  EXPECT_EQ(CenterResultIndex[1], 7);
  EXPECT_EQ(CenterResultIndex[2], 8);
  EXPECT_EQ(CenterResultIndex[3], 0);
  EXPECT_TRUE(messages.Texts().contains(QStringLiteral("点名を入力してください。")));
  const auto sheet = Read_Cp932_Lines(GenbaFolder + QStringLiteral("sheet.txt"));
  ASSERT_TRUE(sheet && sheet->size() == 9);
  EXPECT_EQ(sheet->at(7).mid(80, 12), QStringLiteral("ABCDEFGHIJKL"));
  EXPECT_EQ(sheet->at(8).mid(80, 12), QString(12, QLatin1Char(' ')));
}

TEST_F(CentreLineFiles, ReadingBackRestoresTheGrid) {
  Load_Center_Kouten_File(screen, Fixtures + QStringLiteral("centre_input.cen"));
  ASSERT_EQ(screen.Grid1().Rows(), 5);
  EXPECT_EQ(screen.cells[1], (std::vector<QString>{"", "L1", "R1", "1", "2"}));
  EXPECT_EQ(screen.cells[2], (std::vector<QString>{"", "", "R2", "0", "3"}));
  EXPECT_EQ(screen.cells[3], (std::vector<QString>{"", "L3", "R3", "4", "5"}));
  EXPECT_EQ(screen.cells[4], std::vector<QString>(5));
  EXPECT_EQ(screen.grid_row, 4);
  EXPECT_EQ(screen.grid_col, 0);
  EXPECT_EQ(screen.row_heights[-1], 270);
  EXPECT_TRUE(screen.cell_style[std::make_pair(3, 2)].bold);

  // Written again from the grid it gives the same file.
  const QString path = GenbaFolder + QStringLiteral("again.cen");
  CenterLeftIndex = {0, 1, 0, 4, 0};
  CenterRightIndex = {0, 2, 3, 5, 0};
  Save_Center_Kouten_File(screen, 3, path);
  EXPECT_EQ(Bytes_Of(path), Bytes_Of(Fixtures + QStringLiteral("centre_input.cen")));
}

TEST_F(CentreLineFiles, StaleStationsAreDropped) {
  PointKind[2] = KindDeleted;
  Load_Center_Kouten_File(screen, Fixtures + QStringLiteral("centre_stale.cen"));
  // The line without a comma takes no row.
  ASSERT_EQ(screen.Grid1().Rows(), 7);
  const std::vector<std::vector<QString>> expected = {
      {"", "L1", "", "1", "0"},        // R1 deleted
      {"", " R2 ", "", "3", "0"},      // blanks around the name still match; 99 is no point
      {"", "", "R3", "0", "5"},        // L3 was renamed
      {"", "", "", "0", "0"},          // a short line: its missing fields are empty
      {"", "", "L1", "0", "1"},
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(screen.cells[i + 1], expected[i]) << i + 1;

  // A file that cannot be read leaves the grid as it is.
  Load_Center_Kouten_File(screen, GenbaFolder + QStringLiteral("none.cen"));
  EXPECT_EQ(screen.Grid1().Rows(), 7);
}

}  // namespace
