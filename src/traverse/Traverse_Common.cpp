/*
 * Holds the small conversions that the traverse routines share: mode to kind, kind to its texts,
 * radians to whole seconds, numbers to cell text, and guarded field access. The larger step is the
 * angle misclosure: Distribute_Seconds splits whole seconds into shares, and
 * Spread_Angle_Misclosure applies them to the route's directions and adds the summary row.
 */
#include "traverse/Traverse_Common.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Work_Mode_Constants.h"
#include "platform/Cp932.h"

namespace brolvex {

Byte Traverse_Kind_Of_Mode(Integer mode) {
  if (mode == ModeTraverseThreePoint) return KindThreePoint;
  // This needs the mode constants to run in the order of Traverse_Kind: mode 45 gives 45 - 42 = 3,
  // KindConnecting.
  if (mode >= ModeTraverseRadial && mode <= ModeTraverseClosed) return static_cast<Byte>(mode - 42);
  return 0;
}

namespace {
struct Kind_Texts {
  const char16_t* word;
  const char16_t* csv;
  const char16_t* title;
};
// Indexed by Traverse_Kind, so the order must match it; entry 0 serves "no kind". A further kind
// needs its entry here and a higher limit in Texts_Of, which sends larger values to entry 0.
constexpr Kind_Texts KindTexts[] = {
    {u"", u"", u""},
    {u"放射", u"放射", u"放射トラバース計算書"},
    {u"開放", u"開放", u"開放トラバース計算書"},
    {u"結合", u"結合", u"結合トラバース計算書"},
    {u"２点", u"２点結合", u"２点結合トラバース計算書"},
    {u"閉合", u"閉合", u"閉合トラバース計算書"},
    {u"３点", u"３点結合", u"３点結合トラバース計算書"},
};
const Kind_Texts& Texts_Of(Byte kind) { return KindTexts[kind <= 6 ? kind : 0]; }
}  // namespace

QString Traverse_Kind_Word(Byte kind) { return QString::fromUtf16(Texts_Of(kind).word); }
QString Traverse_Csv_Kind_Text(Byte kind) { return QString::fromUtf16(Texts_Of(kind).csv); }
QString Traverse_Sheet_Title(Byte kind) { return QString::fromUtf16(Texts_Of(kind).title); }

QString Traverse_Work_File(const QString& name) { return Settings_File(name); }

// Passing through ddd.mmss makes the direction agree with the value Whole_Second_Dms gives for it.
Double Round_To_Whole_Second(Double radians) {
  return Convert_Dms_To_Rad(Convert_To_Dms(0, Round_Angle_Unit(radians, 1)));
}

Double Whole_Second_Dms(Double radians) { return Convert_To_Dms(0, Round_Angle_Unit(radians, 1)); }

QString Whole_Second_Text(Double radians) { return Format_Angle_Dms(Whole_Second_Dms(radians), 0); }

Long Misclosure_Seconds(Double difference) {
  // 648000 seconds are half a turn and 1296000 a full one: a difference of 359°59'50" is 1295990
  // and becomes -10. One turn at most is added or removed, enough for two directions in [0, 2pi).
  Long w = static_cast<Long>(Round_Half_Even(difference * 180 * 3600 / Pi, 0));
  if (w > 648000) w -= 1296000;
  else if (w < -648000) w += 1296000;
  return w;
}

std::vector<Long> Distribute_Seconds(Long w, int count) {
  std::vector<Long> c(count > 0 ? count : 0, 0);
  if (count <= 0) return c;
  const Double share = static_cast<Double>(w) / count;
  Long before = 0;
  for (int k = 1; k <= count; ++k) {
    // Rounding the running total instead of each share keeps the sum at w: 10 over 4 gives totals
    // 3, 5, 8, 10 and shares 3, 2, 3, 2, where 2.5 rounded four times would give 12.
    const Long cum = static_cast<Long>(Round_Decimals(share * k, 0));
    c[k - 1] = cum - before;
    before = cum;
  }
  return c;
}

QString Cell_Number(Double x) { return General_Number_Text(x); }

QString Metres_Text(Double x) {
  // A small negative such as -0.0004 formats as "-0.000", so the sign is dropped here.
  const QString t = Format_Decimals(x, 3);
  return t == QStringLiteral("-0.000") ? QStringLiteral("0.000") : t;
}

bool Is_No_Height(Double h) { return h <= NoHeight + 0.5; }

QString Field_Of(const QStringList& fields, int index) {
  return index >= 0 && index < fields.size() ? fields[index] : QString();
}

QString Name_Of(const QStringList& fields, int index) { return Trim_Blanks(Field_Of(fields, index)); }

QString Cell_Trim(const Screen_Grid& grid, int row, int col) { return Trim_Blanks(grid.Text(row, col)); }

}  // namespace brolvex

namespace brolvex {

int Spread_Angle_Misclosure(Screen_Grid& g, Long w, int stations, int n, const std::vector<bool>& corrected,
                             std::vector<Long>& correction, std::vector<Double>& dir) {
  const int summary = g.Rows();
  g.Set_Rows(summary + 1);
  g.Set_Row(summary);
  g.Set_Text(summary, 5, QStringLiteral("測角誤差"));
  g.Set_Text(summary, 6, QString::number(-w));
  const std::vector<Long> shares = Distribute_Seconds(w, stations);
  Long cum = 0;
  int k = 0;
  // Rows count from 1, so the vectors need n + 1 entries. With w = -6 over 3 stations the
  // corrected rows turn by -2, -4 and -6 seconds. Corrected rows beyond the shares stay unchanged,
  // so their number should equal stations.
  for (int i = 1; i <= n; ++i) {
    if (!corrected[i] || k >= static_cast<int>(shares.size())) continue;
    correction[i] = shares[k++];
    cum += correction[i];
    dir[i] = Normalize_Angle(dir[i] + cum * Pi / 648000);
  }
  return summary;
}

}  // namespace brolvex
