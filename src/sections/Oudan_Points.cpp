/*
 * Follows the rows of one side grid from top to bottom and writes an offset and an elevation into
 * each. Every row builds on the state left by the rows above it, so starting below row 1 needs the
 * state of an earlier run over those rows. The same pass widens the profile extents, which only
 * Reset_Extents narrows again.
 */
#include "sections/Oudan_Points.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace brolvex {

void Calc_Oudan_Points(Text_Grid& grid, int side, int start_row, const Oudan_Reference_Input& input,
                       Oudan_Calc_State& st) {
  const bool left = side == 0;
  Double e = Parse_Double(input.escape_distance);
  Double h0 = Parse_Double(input.escape_height);
  // Without an escape point the stake height steps in only if the escape height is 0; with one,
  // the escape height counts even when 0.
  if (input.escape_side == EscapeNone) {
    e = 0;
    if (h0 == 0) h0 = Parse_Double(input.stake_height);
  }
  // An escape of 2.0 to the left is +2.0 in the left grid and -2.0 in the right, as offsets grow
  // outward.
  Double o0 = 0;
  if (input.escape_side == EscapeLeft) o0 = left ? e : -e;
  if (input.escape_side == EscapeRight) o0 = left ? -e : e;

  for (int r = std::max(start_row, 1); r < grid.Rows(); ++r) {
    const QString method = grid.Text(r, OudanColMethod);
    const QString kind = grid.Text(r, OudanColKind);
    // An "L" row in the right grid gets -1 and so counts back towards the centre.
    const Double sign = (grid.Text(r, OudanColDirection) == QLatin1String("L")) == left ? 1.0 : -1.0;
    const Double ih = Parse_Double(grid.Text(r, OudanColIh));
    const Double fh = Parse_Double(grid.Text(r, OudanColFh));
    const Double sd = Parse_Double(grid.Text(r, OudanColSlope));
    // Measured from the zenith: at 60 degrees a slope distance of 10 gives 5 up and 8.660 across.
    const Double v = Convert_Dms_To_Rad(Parse_Double(grid.Text(r, OudanColVertical)));
    const Double ha = Convert_Dms_To_Rad(Parse_Double(grid.Text(r, OudanColHorizontal)));
    const bool ts = method == QLatin1String("TS"), ds = method == QLatin1String("DS"),
               lv = method == QLatin1String("LV");

    if (r == 1) {
      if (ts) {
        st.BaseElevation = h0;
        st.BaseOffset = o0;
      } else if (ds) {
        // The sight goes to the known point, so the station's height is found backwards: 10.0 +
        // 1.5 - 0.2 - 1.4 = 9.9.
        st.BaseElevation = h0 + fh - sd * std::cos(v) - ih;
        st.BaseOffset = o0;
        st.BacksightAngle = ha;
        st.BacksightDistance = sd * std::sin(v);
      } else if (lv) {
        st.BaseElevation = h0;
        st.BaseOffset = Parse_Double(grid.Text(r, OudanColSlope)) + o0;
        st.LevelHeight = ih + h0;
      }
      st.PointOffset = st.BaseOffset;
      st.PointElevation = st.BaseElevation;
    } else {
      if (!ts && !ds && !lv) break;
      const bool point_or_tp = kind.isEmpty() || kind == QLatin1String("TP");
      if ((ts || ds) && point_or_tp) {
        st.PointElevation = st.BaseElevation + ih + sd * std::cos(v) - fh;
        Double d = sd * std::sin(v);
        if (ds) {
          const Double d0 = st.BacksightDistance;
          // Cosine rule from the free station: distances 3 and 4 at a right angle give 5 between
          // backsight point and target.
          const Double a = Normalize_Angle(ha - st.BacksightAngle);
          // Rounding can take the square a hair below zero for a point on the backsight line.
          d = std::sqrt(std::max(0.0, d0 * d0 + d * d - 2 * d0 * d * std::cos(a)));
        }
        st.PointOffset = st.BaseOffset + sign * d;
        if (kind == QLatin1String("TP")) {
          st.BaseOffset = st.PointOffset;
          st.BaseElevation = st.PointElevation;
        }
      } else if (lv && point_or_tp) {
        st.PointElevation = st.LevelHeight - fh;
        st.PointOffset = st.BaseOffset + sign * sd;
      } else if (lv && kind == QLatin1String("TB")) {
        st.PointOffset = sd;
        st.PointElevation = st.LevelHeight - fh;
        // The point's height came from the old line of sight, so it must be computed before this
        // replaces it.
        st.LevelHeight = ih + st.PointElevation;
        st.BaseOffset = st.BaseOffset + sd;
      }
      // Steps on from the previous row's point: 5.000 and 10.000 with ih 1.5 and fh -0.3 give
      // 6.500 and 9.700.
      if (kind == QLatin1String("P")) {
        st.PointOffset += sign * ih;
        st.PointElevation += fh;
      }
      if (kind == QLatin1String("BS")) {
        if (ds) {
          // Starts from the last turning point's height and turns it into the new station's.
          st.BaseElevation = st.BaseElevation + fh - sd * std::cos(v) - ih;
          st.BacksightAngle = ha;
          st.BacksightDistance = sd * std::sin(v);
        }
        st.PointOffset = st.BaseOffset;
        st.PointElevation = st.BaseElevation;
      }
    }
    grid.Set_Text(r, OudanColOffset, Format_Decimals(st.PointOffset, 3));
    grid.Set_Text(r, OudanColElevation, Format_Decimals(st.PointElevation, 3));
    // Row 1 is the reference, not a ground point, so it does not widen the offsets.
    if (r > 1) {
      Double& max_offset = left ? st.MaxLeftOffset : st.MaxRightOffset;
      max_offset = std::max(max_offset, st.PointOffset);
    }
    st.MinElevation = std::min(st.MinElevation, st.PointElevation);
    st.MaxElevation = std::max(st.MaxElevation, st.PointElevation);
  }
}

}  // namespace brolvex
