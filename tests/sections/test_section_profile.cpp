// The profile of a section: its scale on the picture and its points in
// offset order across the centre line.
#include <gtest/gtest.h>

#include "sections/Oudan_File.h"
#include "sections/Section_Profile.h"

namespace brolvex {
namespace {

TEST(Section_Profile, ScaleFitsTheBoxInTenthsFromOneMetreUp) {
  struct Case { Double width_m; Double height_m; Double scale; };
  const Case cases[] = {{100, 5, 0.25}, {600, 5, 1.6}, {492, 5, 1.3}, {0, 0, 0.0001}, {10, 100, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width_m);
    EXPECT_NEAR(Profile_Scale(0, -c.width_m / 2, c.height_m, c.width_m / 2, 430, 230), c.scale, 1e-12);
  }
}

TEST(Section_Profile, PointsRunFromFarLeftToFarRight) {
  Text_Grid left(OudanCols, 1), right(OudanCols, 1);
  auto add = [](Text_Grid& g, const char* kind, const char* name, const char* offset) {
    const int r = g.Add_Row();
    g.Set_Text(r, OudanColKind, QLatin1String(kind));
    g.Set_Text(r, OudanColName, QLatin1String(name));
    g.Set_Text(r, OudanColOffset, QLatin1String(offset));
  };
  add(left, "BS", "NO.1", "0.000");
  add(left, "", "L1", "2.000");
  add(left, "P", "L2", "2.000");   // same offset, observed later: farther out
  add(left, "", "X", "-1.000");    // across the centre line
  add(left, "TP", "T", "5.000");
  left.Add_Row();                  // the input row
  add(right, "", "R1", "0.500");
  add(right, "TB", "R2", "3.000");
  right.Add_Row();
  QStringList names;
  for (const Offset_Point& p : Profile_Points(left, right, 10)) names << p.name;
  EXPECT_EQ(names, (QStringList{"L2", "L1", "", "", "R1", "X"}));
}

}  // namespace
}  // namespace brolvex
