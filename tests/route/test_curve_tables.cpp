// The vertical-curve and offset-method tables of modes 20 and 23.
#include "core/ManagementFile.h"
#include "route/Offset_Curve.h"
#include "route/Vertical_Curve.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

#include <gtest/gtest.h>

namespace brolvex {
namespace {

// Row 0 is skipped because it holds the table's headings; the tests start with that row alone.
QStringList Column(const Recording_Screen& s, int col) {
  QStringList out;
  for (std::size_t r = 1; r < s.cells.size(); ++r) out << s.cells[r][std::size_t(col)];
  return out;
}

void Set(Recording_Screen& s, std::initializer_list<std::pair<const char16_t*, const char*>> fields) {
  for (const auto& [name, text] : fields) s.C(name).text = QString::fromLatin1(text);
}

// The curve runs 50 m either side of 500, so it starts at 450 with height 50 - 50 * 2 % = 49. A
// negative txtTen is a pitch: -20 lists every 20 m from start to end.
TEST(Vertical_Curve_Table, ListsAPitchAndSingleChainages) {
  Recording_Screen s;
  s.cells.assign(1, std::vector<QString>(5));
  Set(s, {{u"txtKikai", "50"}, {u"txtBs", "2"}, {u"txtSuihei", "-3"}, {u"txtVerti", "100"}, {u"txtKyori", "500"},
          {u"txtTen", "-20"}});
  Calc_Vertical_Curve(s, 1);
  EXPECT_EQ(Column(s, 1), (QStringList{"450.000", "470.000", "490.000", "510.000", "530.000", "550.000"}));
  // Offsets grow with the square of the distance from the nearer end: 5 / (200 * 100) * 20² = 0.1
  // at 470 and 0.4 at 490. Column 3 is the grade line plus this offset, at 470 49.4 - 0.1 = 49.3.
  EXPECT_EQ(Column(s, 2), (QStringList{"0.000", "-0.100", "-0.400", "-0.400", "-0.100", "0.000"}));
  EXPECT_EQ(Column(s, 3), (QStringList{"49.000", "49.300", "49.400", "49.300", "49.000", "48.500"}));
  EXPECT_FLOAT_EQ(VertCurveGrade2, -3.0f);
  EXPECT_EQ(VertCurveChainage, 500);
  // 500 is added once and overwritten when entered again; outside the curve
  // the grade lines are produced.
  for (const char* t : {"500", "500", "430", "570"}) {
    s.C(u"txtTen").text = QString::fromLatin1(t);
    Calc_Vertical_Curve(s, 1);
  }
  // The six pitch rows stay in front; four entries add three rows because of the repeated 500.
  EXPECT_EQ(Column(s, 1).mid(6), (QStringList{"500.000", "430.000", "570.000"}));
  EXPECT_EQ(Column(s, 2).mid(6), (QStringList{"-0.625", "0.000", "0.000"}));
  EXPECT_EQ(Column(s, 3).mid(6), (QStringList{"49.375", "48.600", "47.900"}));
  // A parameter field's Enter empties the table and txtTen reads 0.
  Calc_Vertical_Curve(s, 0);
  EXPECT_EQ(s.cells.size(), 1u);
  EXPECT_EQ(s.C(u"txtTen").text, QStringLiteral("0.000"));
}

// Two equal grades leave no bend to round, and a curve needs a length above zero.
TEST(Vertical_Curve_Table, UnusableCurvesListAndKeepNothing) {
  struct Row { Double i1, i2, vcl; };
  for (const Row& r : {Row{2, 2, 100}, Row{0, 0, 100}, Row{2, -3, 0}}) {
    EXPECT_FALSE(Vertical_Curve_Usable({50, r.i1, r.i2, r.vcl, 500}));
  }
  EXPECT_TRUE(Vertical_Curve_Usable({50, 2, -3, 100, 500}));
}

TEST(Offset_Curve_Table, FromTheRadiusWithAPitchAndDivisions) {
  Recording_Screen s;
  s.cells.assign(1, std::vector<QString>(5));
  Set(s, {{u"txtKikai", "40"}, {u"txtVerti", "100"}, {u"txtTen", "-10"}});
  Calc_Offset_Curve(s, 1);
  EXPECT_EQ(s.C(u"txtSuihei").text, QStringLiteral("2.020"));
  EXPECT_EQ(Column(s, 1), (QStringList{"0.000", "10.000", "20.000", "30.000", "40.000"}));
  // Ordinates are measured from the chord: 100 - √(100² - 20²) = 2.020 in the middle, and √(100² -
  // 10²) - 97.980 = 1.519 ten metres from it.
  EXPECT_EQ(Column(s, 2), (QStringList{"0.000", "1.519", "2.020", "1.519", "0.000"}));
  EXPECT_FLOAT_EQ(OffsetCurveRadius, 100.0f);
  // Three divisions: the rounded pitch leaves 39.999 and the forced end 40.
  Set(s, {{u"txtTen", ""}, {u"txtdh", "3"}});
  // This listing replaces the earlier rows instead of adding to them.
  Calc_Offset_Curve(s, 1);
  EXPECT_EQ(Column(s, 1), (QStringList{"0.000", "13.333", "26.666", "39.999", "40.000"}));
}

TEST(Offset_Curve_Table, FromTheOrdinateAndRefusedRadii) {
  Recording_Screen s;
  Set(s, {{u"txtKikai", "40"}, {u"txtSuihei", "2.02"}, {u"txtVerti", ""}, {u"txtTen", "0"}});
  Calc_Offset_Curve(s, 0);
  // With the radius blank it follows from chord and middle ordinate: (20² + 2.02²) / (2 * 2.02) =
  // 100.020.
  EXPECT_EQ(s.C(u"txtVerti").text, QStringLiteral("100.020"));
  Recording_Sounds sounds;
  // A chord of 40 needs a radius of at least 20, so 15 is refused like the negative and zero ones;
  // a refusal blanks the field and sounds once.
  for (const char* r : {"15", "-100", "0"}) {
    Set(s, {{u"txtKikai", "40"}, {u"txtVerti", r}});
    Calc_Offset_Curve(s, 0);
    EXPECT_EQ(s.C(u"txtVerti").text, QString()) << r;
  }
  EXPECT_EQ(sounds.played.size(), 3u);
  // A distance beyond the chord lists nothing.
  bool bad = false;
  const auto o = Offset_Curve_From_Radius(40, 100, bad);
  ASSERT_TRUE(o);
  EXPECT_TRUE(Offset_Curve_Distances(*o, 45).empty());
}

}  // namespace
}  // namespace brolvex
