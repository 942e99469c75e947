#include <QSet>
#include <gtest/gtest.h>
#include <map>

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "support/Recording_Screen.h"

namespace brolvex {
namespace {

struct Services_Table : ::testing::Test {
  void TearDown() override { Uninstall_All_Services(); }
};

TEST_F(Services_Table, EveryRowIsNamedOnceAndSuppliedByASubsystemFolder) {
  QSet<QString> names;
  for (const Service_Row_Base* row : Services().Rows()) {
    const QString name = QLatin1String(row->Name());
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names.insert(name);
    // Core rows are the core's forms, which its computation cannot call directly.
    EXPECT_GE(static_cast<int>(row->Supplier()), static_cast<int>(Subsystem::core)) << name.toStdString();
    EXPECT_STRNE(Subsystem_Folder(row->Supplier()), "") << name.toStdString();
  }
  EXPECT_TRUE(names.contains(QStringLiteral("Calc_Data_Extents")));
}

TEST_F(Services_Table, AnEmptyRowDoesNothingAndGivesItsNeutralAnswer) {
  Uninstall_All_Services();
  EXPECT_EQ(Services().Add_Cad_Line(1, 1, 2, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(Services().Load_Ts_Para(3), 0);
  EXPECT_TRUE(Services().Load_Leica_Target_List().isEmpty());
  Services().Calc_Data_Extents(0);   // no routine: nothing happens
  EXPECT_EQ(Missing_Services().size(), static_cast<qsizetype>(Services().Rows().size()));
}

TEST_F(Services_Table, MissingRowsAreNamedWithTheirSupplierUntilInstalled) {
  Uninstall_All_Services();
  EXPECT_TRUE(Missing_Services({Subsystem::plan}).contains(QStringLiteral("Add_Cad_Line (plan)")));
  EXPECT_FALSE(Missing_Services({Subsystem::plan}).contains(QStringLiteral("Load_Ts_Para (instruments)")));
  Integer got_kind = 0;
  Services().Add_Cad_Line.Install([&](Integer kind, Long, Long, Long, Integer, Double, Double, Double) {
    got_kind = kind;
    return Integer(7);
  });
  EXPECT_EQ(Services().Add_Cad_Line(2, 1, 2, 0, 0, 0, 0, 0), 7);
  EXPECT_EQ(got_kind, 2);
  EXPECT_FALSE(Missing_Services({Subsystem::plan}).contains(QStringLiteral("Add_Cad_Line (plan)")));
}

// Only the subsystems have folders: a value outside them (as a row built
// from a damaged number would carry) names none, and reads nothing past
// the table.
TEST(Subsystem_Folders, EachSubsystemHasItsFolderAndNoOtherValueHasOne) {
  const struct {
    int value;
    const char* folder;
  } cases[] = {{1, "core"}, {6, "plan"}, {17, "terrain"}, {0, ""}, {-1, ""}, {18, ""}, {1000, ""}};
  for (const auto& c : cases) EXPECT_STREQ(Subsystem_Folder(static_cast<Subsystem>(c.value)), c.folder) << c.value;
}

// A field-book row: columns 1 and 2 left, 3 to 7 right, all seven bold as
// asked; column 8 left and never bold; all 10 point; what lies beyond
// column 8 untouched; every row 300 twips high, the current cell at the
// row's column 8.
TEST(Main_Screen_Grid, AFieldBookRowTakesItsColumnsFormat) {
  constexpr int Left = 1, Right = 7;
  const int alignment[] = {0, Left, Left, Right, Right, Right, Right, Right, Left};
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "not bold");
    Recording_Screen screen;
    screen.grid_cols = 10;
    screen.cells.assign(4, std::vector<QString>(10));
    Format_Grid_Row(screen.Grid1(), 2, bold);
    for (int col = 1; col <= 8; ++col) {
      SCOPED_TRACE(col);
      const auto style = screen.cell_style.find({2, col});
      ASSERT_NE(style, screen.cell_style.end());
      EXPECT_EQ(style->second.alignment, alignment[col]);
      EXPECT_EQ(style->second.bold, bold && col != 8);
      EXPECT_EQ(style->second.size, 10);
    }
    EXPECT_EQ(screen.cell_style.size(), 8u);   // no other cell, no other row
    EXPECT_EQ(screen.row_heights, (std::map<int, int>{{-1, 300}}));
    EXPECT_EQ(screen.grid_row, 2);
    EXPECT_EQ(screen.grid_col, 8);
  }
}

TEST(Main_Screen_Registry, AScreenIsFoundWhileRegisteredAndThePreviousOneComesBack) {
  EXPECT_EQ(Current_Main_Screen(), nullptr);
  Recording_Screen outer, inner;
  {
    Main_Screen_Registration a(outer);
    EXPECT_EQ(Current_Main_Screen(), &outer);
    {
      Main_Screen_Registration b(inner);
      EXPECT_EQ(Current_Main_Screen(), &inner);
    }
    EXPECT_EQ(Current_Main_Screen(), &outer);
  }
  EXPECT_EQ(Current_Main_Screen(), nullptr);
}

TEST(Main_Screen_Controls, OneAdapterPerNameAndTheLinkShorthandsReachTheSameControl) {
  Recording_Screen screen;
  Main_Screen& s = screen;
  s.Control(u"txtKikai").Set_Text(QStringLiteral("A1"));
  EXPECT_EQ(s.txtKikai().Text(), QStringLiteral("A1"));
  EXPECT_EQ(&s.Control(u"txtKikai"), &s.txtKikai());
  s.CobTSSet().AddItem(QStringLiteral("精密"));
  s.CobTSSet().Set_ListIndex(0);
  EXPECT_EQ(screen.C(u"CobTSSet").items, QStringList{QStringLiteral("精密")});
  s.Control(u"ctlList1").Move(10, 20, 300, 90);
  EXPECT_EQ(s.ctlList1().Height(), 90);
  EXPECT_FALSE(s.Control(u"picGtr").Visible());   // hidden at load, as on the screen
}

}  // namespace
}  // namespace brolvex
