/*
 * Merges both side grids into one ground line and works out the scale and window that fit it into
 * a picture. Left offsets turn negative, so a single sort runs the line from far left to far
 * right.
 */
#include "sections/Section_Profile.h"

#include <cmath>

#include "core/Numbers.h"
#include "sections/Oudan_File.h"

namespace brolvex {
namespace {

void Append_Side(std::vector<Offset_Point>& points, const Text_Grid& grid, Double stake_height, Double sign) {
  points.push_back({0, stake_height, QString()});
  int k = 1;
  // The grid's last row is left out: with 5 rows, rows 1 to 3 are read.
  for (int r = 1; r <= grid.Rows() - 2; ++r) {
    const QString kind = grid.Text(r, OudanColKind);
    if (kind == QLatin1String("TP") || kind == QLatin1String("BS") || kind == QLatin1String("TB")) continue;
    ++k;
    // Two points at 3.000 become 3.0000002 and 3.0000003. On the negated left side a stable sort
    // alone would put the later one nearer the centre.
    const Double offset = Parse_Double(grid.Text(r, OudanColOffset)) + k * 0.0000001;
    points.push_back({sign * offset, Parse_Double(grid.Text(r, OudanColElevation)), grid.Text(r, OudanColName)});
  }
}

}  // namespace

Double Profile_Scale(Double lowest, Double smallest_offset, Double highest, Double largest_offset, int width,
                     int height) {
  // A picture of 30 pixels or less leaves no room inside the margins, so that direction does not
  // count.
  const Double across = width > 30 ? std::abs(largest_offset - smallest_offset) / (width - 30) : 0;
  const Double up = height > 30 ? std::abs(highest - lowest) / (height - 30) : 0;
  Double scale = std::max(across, up);
  if (scale < 1) return std::max(scale, 0.0001);
  // 1.23 becomes 12.8, then 13, then 1.3.
  return std::nearbyint(scale * 10 + 0.5) / 10;
}

Profile_View Set_Profile_View(Double lowest, Double smallest_offset, Double highest, Double largest_offset, int width,
                              int height) {
  const Double scale = Profile_Scale(lowest, smallest_offset, highest, largest_offset, width, height);
  // x is elevation and y is offset, so height pairs with x and width with y.
  const Double centre_x = (lowest + highest) / 2, centre_y = (smallest_offset + largest_offset) / 2;
  return {scale, centre_x - height / 2.0 * scale, centre_x + height / 2.0 * scale, centre_y - width / 2.0 * scale};
}

std::vector<Offset_Point> Profile_Points(const Text_Grid& left, const Text_Grid& right, Double stake_height) {
  std::vector<Offset_Point> points;
  Append_Side(points, left, stake_height, -1);
  Append_Side(points, right, stake_height, 1);
  Sort_By_Offset(points);
  return points;
}

}  // namespace brolvex
