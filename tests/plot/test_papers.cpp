/*
 * Checks user-defined paper sizes from the text file through to the paper globals, then the scale
 * fit of the preview window. The list holds one entry per paper, while the file holds two lines,
 * the second with the sides swapped. The paper tests work on Youshi.txt through the fixture's Read
 * and Write helpers, and the dialog test drives the real widgets by name. The fit tests need
 * neither file nor form.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/PlotList.h"
#include "plot/Preview_Fit.h"
#include "plot/User_Papers.h"
#include "plot/frmYoushi.h"

namespace brolvex::test {
namespace {

class User_Paper_Test : public Program_Folder_Test {};

TEST_F(User_Paper_Test, PairsOfLinesAndTheirIndices) {
  QStringList list;
  ASSERT_TRUE(Update_User_Paper_List(list, QStringLiteral("Roll"), QStringLiteral("500"), QStringLiteral("300")));
  ASSERT_TRUE(Save_User_Papers(list));
  // The second line of a pair is the same sheet turned, so each orientation has its own paper
  // index.
  EXPECT_EQ(Read(QStringLiteral("Youshi.txt")), QByteArray("Roll,500,300,\r\nRoll,300,500,\r\n"));
  const struct {
    Integer index;
    Single h, w;
  } cases[] = {{14, 500, 300}, {15, 300, 500}};
  for (const auto& c : cases) {
    // Reset first, so that a call which sets nothing cannot pass on the sizes of the previous
    // case.
    PaperHeight = PaperWidth = 1;
    Set_Paper_Size(c.index);
    EXPECT_EQ(PaperHeight, c.h);
    EXPECT_EQ(PaperWidth, c.w);
  }
  // Beyond the file's lines, the sizes stay.
  Set_Paper_Size(17);
  EXPECT_EQ(PaperHeight, 300);
  // The same name with blanks replaces its entry; empty papers are refused.
  ASSERT_TRUE(Update_User_Paper_List(list, QStringLiteral("  Roll "), QStringLiteral("600"), QStringLiteral("400")));
  EXPECT_EQ(list, QStringList{QStringLiteral("Roll,600,400,")});
  EXPECT_FALSE(Update_User_Paper_List(list, QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("1")));
  EXPECT_FALSE(Update_User_Paper_List(list, QStringLiteral("B"), QString(), QStringLiteral("1")));
  EXPECT_FALSE(Update_User_Paper_List(list, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("1")));
  EXPECT_EQ(list.size(), 1);
  // A line without a comma is neither listed nor counted.
  Write(QStringLiteral("Youshi.txt"), "A,1,2,\r\nnote\r\nA,2,1,\r\nB,3,4,\r\nB,4,3,\r\n");
  EXPECT_EQ(Load_User_Paper_List(), (QStringList{QStringLiteral("A,1,2,"), QStringLiteral("B,3,4,")}));
  // With the note skipped, the first B line is the third counted, and 16 - 13 = 3.
  Set_Paper_Size(16);
  EXPECT_EQ(PaperHeight, 3);
  // The paper size is global; back to a built-in paper for whatever runs next.
  Set_Paper_Size(0);
}

TEST_F(User_Paper_Test, DialogAddsDeletesAndWritesOnEnd) {
  Write(QStringLiteral("Youshi.txt"), "A,1,2,\r\nA,2,1,\r\n");
  frmYoushi form;
  form.Form_Load();
  auto* list = Control<QListWidget>(&form, QStringLiteral("List1"));
  ASSERT_EQ(list->count(), 1);
  Control<QLineEdit>(&form, QStringLiteral("txtName"))->setText(QStringLiteral("B"));
  Control<QLineEdit>(&form, QStringLiteral("TxtTate"))->setText(QStringLiteral("500"));
  Control<QLineEdit>(&form, QStringLiteral("TxtYoko"))->setText(QStringLiteral("300"));
  Control<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
  ASSERT_EQ(list->count(), 2);
  // Nothing clicked yet: 削除 takes the first entry.
  Control<QPushButton>(&form, QStringLiteral("cmdDel"))->click();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(Read(QStringLiteral("Youshi.txt")), QByteArray("A,1,2,\r\nA,2,1,\r\n"));  // not before 終了
  Control<QPushButton>(&form, QStringLiteral("cmdEnd"))->click();
  EXPECT_EQ(Read(QStringLiteral("Youshi.txt")), QByteArray("B,500,300,\r\nB,300,500,\r\n"));
}

TEST(Preview_Fit, ScaleRoundingAndTolerance) {
  // The wider extent decides: 100 units over 4010 - 10 twips is 0.025 per twip, and 4010 * 0.025 =
  // 100.25. The negative height makes the vertical axis point up.
  const Preview_Scale s = Fit_Preview_Window(4010, 4010, 0, 0, 50, 100);
  ASSERT_FALSE(s.pixels);
  EXPECT_DOUBLE_EQ(s.width, 100.25);
  EXPECT_DOUBLE_EQ(s.height, -100.25);
  EXPECT_DOUBLE_EQ(PreviewTolerance, 0.25);
  EXPECT_DOUBLE_EQ(s.left, 50 - 100.25 / 2);
  // Units per twip of 1.23, 1.1 and 1.0 become 1.3, 1.2 and 1.0.
  const struct {
    Double units, scale;
  } cases[] = {{1.23, 1.3}, {1.1, 1.2}, {1.0, 1.0}};
  // Above 1 the scale moves to the next tenth, even from an exact one.
  for (const auto& c : cases) {
    const Preview_Scale r = Fit_Preview_Window(1010, 1010, 0, 0, 0, c.units * 1000);
    EXPECT_NEAR(r.width / 1010, c.scale, 1e-12) << c.units;
  }
  EXPECT_TRUE(Fit_Preview_Window(1010, 1010, 0, 0, 0, 51 * 1000).pixels);
  // An empty extent still gets a small scale, so the width never becomes zero.
  EXPECT_DOUBLE_EQ(Fit_Preview_Window(1010, 1010, 5, 5, 5, 5).width, 0.0001 * 1010);
}

}  // namespace
}  // namespace brolvex::test
