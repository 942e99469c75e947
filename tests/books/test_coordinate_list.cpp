#include <cmath>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "books/Coordinate_List.h"
#include "books/Coordinate_List_gui.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/State.h"
#include "platform/Printer_gui.h"

namespace brolvex::test {
namespace {

class Coordinate_List_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    for (int i = 1; i <= 45; ++i) {
      PointName[i] = QStringLiteral("P%1").arg(i);
      PointX[i] = 100 + i, PointY[i] = -200 - i, PointH[i] = i % 2 ? 10.0 : NoHeight;
      PointMemo[i] = i == 1 ? QStringLiteral("杭") : QString();
    }
    PointCount = 45;
    pdf_ = AppFolder + QStringLiteral("list.pdf");
    Set_Print_To_File(pdf_);
  }
  void TearDown() override {
    Set_Print_To_File(QString());
    Program_Folder_Test::TearDown();
  }
  std::vector<Long> First(int n) {
    std::vector<Long> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
  }
  int Pdf_Pages() {
    QFile f(pdf_);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  }
  // The texts of the plot list on the row whose lower edge is at X.
  QStringList Row(Double x) {
    QStringList t;
    for (Integer i = 1; i <= PlotTextCount; ++i)
      if (std::abs(PlotText[i].X - PlotText[i].Height - x) < 1e-4) t << PlotText[i].Text;
    return t;
  }
  QString pdf_;
  Recording_Sounds sounds_;
};

TEST_F(Coordinate_List_Test, FortyPointsAPage) {
  for (const auto& [points, pages] : {std::pair{40, 1}, std::pair{41, 2}}) {
    QFile::remove(pdf_);
    EXPECT_TRUE(Print_Point_List(First(points)));
    EXPECT_EQ(Pdf_Pages(), pages) << points;
  }
  EXPECT_EQ(PlotLineCount, 0);  // emptied after printing
  QFile::remove(pdf_);
  // None chosen: nothing printed, and the user is told.
  Scripted_Messages messages;
  sounds_.played.clear();
  EXPECT_FALSE(Print_Point_List({}));
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("印刷する点が選択されていません。")});
  ASSERT_EQ(sounds_.played.size(), 1u);
  EXPECT_TRUE(sounds_.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav")));
}

TEST_F(Coordinate_List_Test, PageLayoutAndCells) {
  TablePointIndex = First(41);
  PointX[41] = -123456.789;
  PointX[1] = 123456789012.5;
  Set_Paper_Size(0);
  ReportFirstPage = 1;
  Build_Point_List_Page(2, 1.5);
  // One row, its rules all drawn: frame 4 + 5 columns + heading + 39 rows.
  EXPECT_EQ(PlotLineCount, 4 + 5 + 1 + 39);
  const Double row1 = 247 - 10 - 5 + 1;
  EXPECT_EQ(Row(row1), (QStringList{QStringLiteral("41"), QStringLiteral("P41"), QStringLiteral("-123456.789"),
                                    QStringLiteral("-241.000"), QStringLiteral("10.000")}));
  EXPECT_EQ(Row(18), QStringList{QStringLiteral("- 2 -")});
  // Right edge shared: the X text starts (11 - n) digit widths in.
  for (Integer i = 1; i <= PlotTextCount; ++i)
    if (PlotText[i].Text == QStringLiteral("-123456.789")) { EXPECT_DOUBLE_EQ(PlotText[i].Y, 82); }
  // Page 1: no height cell for a point without one; a number too long is kept whole.
  Build_Point_List_Page(1, 1.5);
  EXPECT_EQ(Row(row1), (QStringList{QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("123456789012.500"),
                                    QStringLiteral("-201.000"), QStringLiteral("10.000"), QStringLiteral("杭")}));
  EXPECT_EQ(Row(row1 - 5).size(), 4);  // P2: no height, no memo
  TablePointIndex.clear();
}

}  // namespace
}  // namespace brolvex::test
