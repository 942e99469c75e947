#include "plan/CadStore.h"
#include "plan/PlanRedraw_Layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/SiteRecords.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"
#include "platform/Vector_Paths.h"
#include "plan/PlanDraw.h"
#include "plan/PlanScreen.h"

#if BROLVEX_X86_EXTENSIONS
#include <immintrin.h>
#endif

namespace brolvex {
namespace {

QString Site_Path(const char* name) {
  return Resolve_Path_No_Case(GenbaFolder + QString::fromLatin1(name));
}

template <typename T>
void Grow(std::vector<T>& v, std::size_t n) {
  if (v.size() <= n) v.resize(std::max<std::size_t>(n + 1, v.size() * 2));
}

// A whole-number field; unreadable or out of range gives 0.
Long Field_Whole(Span s, Long lo, Long hi) {
  const Double v = std::nearbyint(Field_Double(s));
  if (!std::isfinite(v) || v < lo || v > hi) return 0;
  return static_cast<Long>(v);
}

// The position of an end code, in this file's loops without a call.
[[gnu::always_inline]] inline bool End_Position(Integer end, Double& x, Double& y) {
  if (end > 0 && end < PointSlots) {
    x = PointX[end];
    y = PointY[end];
    return true;
  }
  if (end < 0 && -Long(end) < Long(CadPointX.size())) {
    x = CadPointX[-Long(end)];
    y = CadPointY[-Long(end)];
    return true;
  }
  return false;
}

// Where an end's coordinates lie, read by the hit test's loop one at a
// time: its north, and its east only when the north leaves the line in.
struct End_At {
  const Double* x = nullptr;   // null for a code naming nothing
  const Double* y = nullptr;
};
struct End_Lists {
  const Double* const site_x = PointX.data();
  const Double* const site_y = PointY.data();
  const Double* const cad_x = CadPointX.data();
  const Double* const cad_y = CadPointY.data();
  const Long cad_slots = Long(CadPointX.size());
  [[gnu::always_inline]] End_At At(Integer end) const {
    if (end > 0 && end < PointSlots) return {site_x + end, site_y + end};
    if (end < 0 && -Long(end) < cad_slots) return {cad_x - Long(end), cad_y - Long(end)};
    return {};
  }
  [[gnu::always_inline]] const Double* At_Or_Unused(Integer end) const {
    const Double* x = At(end).x;
    return x ? x : site_x;
  }
};

#if BROLVEX_X86_EXTENSIONS
const bool TapHasAvx2 = [] {
  __builtin_cpu_init();
  return bool(__builtin_cpu_supports("avx2"));
}();

// An end's north in each of four lanes (the codes of lines i to i + 3 at
// `codes`) and whether it names something.
[[gnu::target("avx2")]] inline __m256d North_Lanes(const End_Lists& l, const Integer* codes, __m256d& x) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i e = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(codes)));
  const __m128i site = _mm_and_si128(_mm_cmpgt_epi32(e, zero), _mm_cmplt_epi32(e, _mm_set1_epi32(PointSlots)));
  const __m128i minus = _mm_sub_epi32(zero, e);
  const __m128i cad = _mm_and_si128(_mm_cmpgt_epi32(zero, e), _mm_cmplt_epi32(minus, _mm_set1_epi32(l.cad_slots)));
  // Four loads of their own (a gather is slower on some processors); a code
  // naming nothing reads the site list's unused slot 0.
  auto at = [&](int k) { return *l.At_Or_Unused(codes[k]); };
  x = _mm256_set_pd(at(3), at(2), at(1), at(0));
  return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_or_si128(site, cad)));
}

// The norths of four site points by their codes (0 reads the unused slot).
[[gnu::target("avx2")]] inline __m256d Site_Norths(const Double* north, const Integer* codes) {
  return _mm256_set_pd(north[codes[3]], north[codes[2]], north[codes[1]], north[codes[0]]);
}

// The hit test's first question of four lines at once, i to i + 3: bit k
// set when line i + k may be within `bound` of the tap's north `tx`. A line
// left out is one the whole test passes over at any best no wider than the
// bound: of no kind, an end naming nothing, or its north alone as far as the
// bound (the whole test's own compares, its NaNs included).
[[gnu::target("avx2")]] inline unsigned Four_Lines_Near(const End_Lists& l, const Byte* kinds, const Integer* froms,
                                                        const Integer* tos, const Double* radii, Integer i,
                                                        __m256d tx, __m256d bound) {
  __m256d x1, x2, named1, named2;
  // Most groups' ends are all site points, an arc's second code 0: their
  // norths are read by plain loads, with no question of each code's list.
  // A straight line whose second code is 0 is then left in, for the whole
  // test to pass over.
  const __m128i codes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(froms + i)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(tos + i)));
  // Lanes 0 to 3 the first codes, above 0; lanes 4 to 7 the second, 0 or above.
  const __m128i lowest = _mm_set_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
  const __m128i site =
      _mm_and_si128(_mm_cmpgt_epi16(codes, lowest), _mm_cmplt_epi16(codes, _mm_set1_epi16(PointSlots)));
  if (_mm_movemask_epi8(site) == 0xFFFF) {
    x1 = Site_Norths(l.site_x, froms + i);
    x2 = Site_Norths(l.site_x, tos + i);
    named1 = named2 = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  } else {
    named1 = North_Lanes(l, froms + i, x1);
    named2 = North_Lanes(l, tos + i, x2);
  }
  std::int32_t four;
  std::memcpy(&four, kinds + i, 4);
  const __m256i kind = _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(four));
  const __m256d straight = _mm256_castsi256_pd(_mm256_cmpeq_epi64(kind, _mm256_set1_epi64x(1)));
  const __m256d circle = _mm256_castsi256_pd(_mm256_cmpeq_epi64(kind, _mm256_set1_epi64x(2)));
  // A straight line's box: max({min(x1, x2) - x, x - max(x1, x2), 0}) as
  // std::min and std::max take them.
  const __m256d low = _mm256_sub_pd(_mm256_min_pd(x2, x1), tx), high = _mm256_sub_pd(tx, _mm256_max_pd(x2, x1));
  const __m256d box = _mm256_max_pd(_mm256_setzero_pd(), _mm256_max_pd(high, low));
  const __m256d line_far = _mm256_cmp_pd(box, bound, _CMP_GE_OQ);
  // A circle's: |x - cx| - |r| - 1e-6.
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d rim = _mm256_sub_pd(
      _mm256_sub_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(tx, x1)), _mm256_andnot_pd(sign, _mm256_loadu_pd(radii + i))),
      _mm256_set1_pd(1e-6));
  const __m256d circle_far = _mm256_cmp_pd(rim, bound, _CMP_GE_OQ);
  const __m256d keep_line = _mm256_andnot_pd(line_far, _mm256_and_pd(straight, _mm256_and_pd(named1, named2)));
  const __m256d keep_circle = _mm256_andnot_pd(circle_far, _mm256_and_pd(circle, named1));
  return unsigned(_mm256_movemask_pd(_mm256_or_pd(keep_line, keep_circle)));
}

// The lines of [first, end) (a multiple of eight) that the first question
// leaves in, in index order into `out`; their number.
[[gnu::target("avx2")]] int Lines_Near_Avx2(const End_Lists& l, const Byte* kinds, const Integer* froms,
                                            const Integer* tos, const Double* radii, Integer first, Integer end,
                                            Double x, Double bound, Integer* out) {
  const __m256d tx = _mm256_set1_pd(x), reach = _mm256_set1_pd(bound);
  int n = 0;
  for (Integer i = first; i < end; i = Integer(i + 8)) {
    unsigned near = Four_Lines_Near(l, kinds, froms, tos, radii, i, tx, reach) |
                    Four_Lines_Near(l, kinds, froms, tos, radii, Integer(i + 4), tx, reach) << 4;
    for (; near != 0; near &= near - 1) out[n++] = Integer(i + __builtin_ctz(near));
  }
  return n;
}
#endif

}  // namespace

bool Is_Valid_Cad_End(Integer end) {
  if (end > 0) return end <= PointCount && end < PointSlots;
  if (end < 0) return -Long(end) <= CadPointCount;
  return false;
}

bool Cad_End_Position(Integer end, Double& x, Double& y) { return End_Position(end, x, y); }

Integer Add_Cad_Point(Double x, Double y) {
  if (CadPointCount >= MaxCadItems) return 0;
  const Integer i = ++CadPointCount;
  Grow(CadPointX, i);
  Grow(CadPointY, i);
  Grow(CadPointKind, i);
  CadPointX[i] = x;
  CadPointY[i] = y;
  CadPointKind[i] = 1;
  return i;
}

Integer Add_Cad_Line(Integer kind, Integer from, Integer to, Long colour, Byte style, Double radius,
                     Double angle1, Double angle2) {
  if (kind == 1 && (from == 0 || to == 0)) return 0;
  // Every end names something that exists: a site point or a CAD point.
  if (!Is_Valid_Cad_End(from)) return 0;
  if (kind == 1 && !Is_Valid_Cad_End(to)) return 0;
  if (kind != 1 && to != 0 && !Is_Valid_Cad_End(to)) return 0;
  if (CadLineCount >= MaxCadItems) return 0;
  const Integer i = ++CadLineCount;
  for (auto* v : {&CadLineKind, &CadLineStyle}) Grow(*v, i);
  for (auto* v : {&CadLineFrom, &CadLineTo}) Grow(*v, i);
  Grow(CadLineColor, i);
  for (auto* v : {&CadLineRadius, &CadLineAngle1, &CadLineAngle2}) Grow(*v, i);
  CadLineKind[i] = static_cast<Byte>(kind);
  CadLineFrom[i] = from;
  CadLineTo[i] = to;
  CadLineColor[i] = colour;
  CadLineStyle[i] = style;
  CadLineRadius[i] = radius;
  CadLineAngle1[i] = angle1;
  CadLineAngle2[i] = angle2;
  return i;
}

Integer Find_Cad_Point_At(Integer excluded, Double& x, Double& y) {
  const Double rx = Round_Decimals(x, 4), ry = Round_Decimals(y, 4);
  for (Integer i = 1; i <= CadPointCount; ++i) {
    if (CadPointKind[i] != 1 || i == excluded) continue;
    if (Round_Decimals(CadPointX[i], 4) == rx && Round_Decimals(CadPointY[i], 4) == ry) {
      x = CadPointX[i];
      y = CadPointY[i];
      return i;
    }
  }
  return 0;
}

Integer Find_Line_Using_End(Integer end, Integer excluded) {
  for (Integer i = 1; i <= CadLineCount; ++i) {
    if (i == excluded || CadLineKind[i] != 1) continue;
    if (CadLineFrom[i] == end || CadLineTo[i] == end) return i;
  }
  return 0;
}

Integer Find_Cad_Line_At(Byte mode, Double& x, Double& y) {
  // The nearest line wins, the first of equals. Where only a line under 10
  // pixels can be the answer (every mode but 2), lines beyond that are
  // passed over from the start; the bound is a little wider than the pixel
  // test below, which alone decides.
  const bool bounded = mode != 2 && std::isfinite(ViewScale) && ViewScale > 0;
  Double best = bounded ? std::min<Double>(999999, 10 * ViewScale * (1 + 1e-9)) : 999999;
  Integer best_line = 0;
  const bool symbols = mode == 0 && (CadCategory == 3 || CadCategory == 4);
  if (!symbols) {
    const End_Lists ends;
    const Integer count = CadLineCount;
    const Byte* const kinds = CadLineKind.data();
    const Integer* const froms = CadLineFrom.data();
    const Integer* const tos = CadLineTo.data();
    const Double* const radii = CadLineRadius.data();
    // The whole test of line i, in index order.
    auto test = [&](Integer i) {
      Double d;
      const Byte kind = kinds[i];
      if (kind == 1) {
        const End_At at1 = ends.At(froms[i]), at2 = ends.At(tos[i]);
        if (!at1.x || !at2.x) return;
        const Double x1 = *at1.x, x2 = *at2.x;
        // The foot lies on the segment, so it is no nearer than the
        // segment's box: a line whose box is farther than the best cannot win.
        const Double bx = std::max({std::min(x1, x2) - x, x - std::max(x1, x2), 0.0});
        if (bx >= best) return;
        const Double y1 = *at1.y, y2 = *at2.y;
        const Double by = std::max({std::min(y1, y2) - y, y - std::max(y1, y2), 0.0});
        if (by >= best) return;
        d = Calc_Foot_Point(x, y, x1, y1, x2, y2);
      } else if (kind == 2) {
        const End_At at = ends.At(froms[i]);
        if (!at.x) return;
        // The circle lies in its box, so the tap is no nearer to it than to
        // the box (a micrometre spared for rounding); then the distance, and
        // the direction angle only for an arc that would win.
        const Double cx = *at.x;
        const Double r = std::fabs(radii[i]);
        if (std::fabs(x - cx) - r - 1e-6 >= best) return;
        const Double cy = *at.y;
        if (std::fabs(y - cy) - r - 1e-6 >= best) return;
        d = std::fabs(Calc_Distance(cx, cy, x, y) - radii[i]);
        if (!(d < best)) return;
        const Double s = CadLineAngle1[i];
        if (s != 0 || CadLineAngle2[i] != 0) {
          Double a = Calc_Draw_Angle(cx, cy, x, y);
          Double e = CadLineAngle2[i];
          if (s > a) a += TwoPi;
          if (s > e) e += TwoPi;
          if (!(s < a && a < e)) return;
        }
      } else {
        return;
      }
      if (d < best) {
        best = d;
        best_line = i;
      }
    };
    // Each end's north first: most lines are passed over by it alone, so
    // the east of their ends is never read.
    Integer i = 1;
#if BROLVEX_X86_EXTENSIONS
    // Where only a line within the bound can win, eight lines at a time are
    // asked the first question in AVX2 lanes with the bound for the best,
    // and only those it leaves in take the whole test, in index order.
    if (bounded && TapHasAvx2) {
      constexpr Integer Chunk = 1024;
      Integer near[Chunk];
      while (count - i + 1 >= 8) {
        const Integer end = Integer(i + std::min<Integer>(Chunk, Integer((count - i + 1) / 8 * 8)));
        const int n = Lines_Near_Avx2(ends, kinds, froms, tos, radii, i, end, x, best, near);
        for (int k = 0; k < n; ++k) test(near[k]);
        i = end;
      }
    }
#endif
    for (; i <= count; ++i) test(i);
  }
  const bool within = best_line != 0 && best / ViewScale < 10;
  if (mode == 2) {
    if (best_line == 0) return 0;
    Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Cad_End_Position(CadLineFrom[best_line], x1, y1);
    // An arc has no second end: its centre is the end it snaps to.
    if (!Cad_End_Position(CadLineTo[best_line], x2, y2)) {
      x2 = x1;
      y2 = y1;
    }
    if (Calc_Distance(x, y, x1, y1) < Calc_Distance(x, y, x2, y2)) {
      x = x1;
      y = y1;
    } else {
      x = x2;
      y = y2;
    }
    return best_line;
  }
  if (mode != 0) return within ? best_line : 0;
  if (symbols) {
    const Long s = Plan_Find_Symbol_Line_At(x, y);
    if (s > 0 && Plan_Delete_Symbol_Line(s, CadCategory)) return static_cast<Integer>(-s);
    return 0;
  }
  if (!within || CadCategory != 1) return 0;
  const Byte kind = CadLineKind[best_line];
  CadLineKind[best_line] = 0;
  auto drop_point = [&](Integer end) {
    if (end < 0 && -Long(end) <= CadPointCount && Find_Line_Using_End(end, best_line) == 0)
      CadPointKind[-end] = 0;
  };
  drop_point(CadLineFrom[best_line]);
  if (kind == 1) drop_point(CadLineTo[best_line]);
  return best_line;
}

Long Normalize_Cad_Color(Long colour) {
  struct Pair {
    Long argb;
    Long plain;
  };
  static constexpr Pair table[] = {
      {Long(0xFF000000u), 0x000000}, {Long(0xFF0000FFu), 0xFF0000}, {Long(0xFFFF0000u), 0x0000FF},
      {Long(0xFF00FF00u), 0x00FF00}, {Long(0xFF00FFFFu), 0xFFFF00}, {Long(0xFFFF00FFu), 0xFF00FF},
      {Long(0xFF804141u), 0x404080}};
  for (const Pair& p : table)
    if (colour == p.plain || colour == p.argb) return p.plain;
  return 0;
}

// ---- Files ---------------------------------------------------------------------------

QByteArray Build_Fcad_Bytes() {
  QByteArray out;
  out.reserve(CadPointCount * 32);
  for (Integer i = 1; i <= CadPointCount; ++i) {
    Append_Whole(out, CadPointKind[i]);
    Append_Number(out, CadPointX[i]);
    Append_Number(out, CadPointY[i]);
    out.append("\r\n");
  }
  return out;
}

QByteArray Build_FreeLine_Bytes() {
  QByteArray out;
  out.reserve(CadLineCount * 48);
  for (Integer i = 1; i <= CadLineCount; ++i) {
    if (CadLineKind[i] == 0) continue;
    Append_Whole(out, CadLineFrom[i]);
    Append_Whole(out, CadLineTo[i]);
    Append_Whole(out, CadLineColor[i]);
    Append_Whole(out, CadLineStyle[i]);
    Append_Whole(out, CadLineKind[i]);
    Append_Number(out, CadLineRadius[i]);
    Append_Number(out, CadLineAngle1[i]);
    Append_Number(out, CadLineAngle2[i]);
    out.append(",,,,,,\r\n");   // with the number's comma: seven after field 8
  }
  return out;
}

void Parse_Fcad_Bytes(const QByteArray& bytes) {
  CadPointCount = 0;
  For_Each_Line(bytes, [](Span line) {
    Span f[3];
    if (!Split_Fields(line, f, 3)) return;
    if (CadPointCount >= MaxCadItems) return;
    const Integer i = Add_Cad_Point(Field_Double(f[1]), Field_Double(f[2]));
    CadPointKind[i] = static_cast<Byte>(Field_Whole(f[0], 0, 255));
  });
}

void Parse_FreeLine_Bytes(const QByteArray& bytes) {
  For_Each_Line(bytes, [](Span line) {
    Span f[8];
    if (!Split_Fields(line, f, 8)) return;
    // Each field stands on its own: a missing or unreadable one is 0.
    const Integer from = static_cast<Integer>(Field_Whole(f[0], -32768, 32767));
    const Integer to = static_cast<Integer>(Field_Whole(f[1], -32768, 32767));
    const Long colour = Normalize_Cad_Color(Field_Whole(f[2], -2147483647 - 1, 2147483647));
    const Byte style = static_cast<Byte>(Field_Whole(f[3], 0, 255));
    const Integer kind = static_cast<Integer>(Field_Whole(f[4], -32768, 32767));
    const Double radius = Field_Double(f[5]);
    const Double angle1 = Field_Double(f[6]);
    const Double angle2 = Field_Double(f[7]);
    if (kind == 2) {
      Add_Cad_Line(2, from, to, colour, style, radius, angle1, angle2);
      return;
    }
    // A straight line does not end on a deleted point.
    for (const Integer end : {from, to})
      if (end > 0 && (end > PointCount || end >= PointSlots || PointKind[end] == KindDeleted)) return;
    Add_Cad_Line(1, from, to, colour, style, 0, 0, 0);
  });
}

void Load_Cad_Lines() {
  CadPointCount = 0;
  if (const auto bytes = Read_File_Bytes(Site_Path("Fcad.qvn"))) Parse_Fcad_Bytes(*bytes);
  if (const auto bytes = Read_File_Bytes(Site_Path("FreeLine.qvn"))) Parse_FreeLine_Bytes(*bytes);
}

bool Save_Cad_Lines() {
  const bool points = Site_Save(GenbaFolder, QStringLiteral("Fcad.qvn"), Build_Fcad_Bytes());
  const bool lines = Site_Save(GenbaFolder, QStringLiteral("FreeLine.qvn"), Build_FreeLine_Bytes());
  return points && lines;
}

void Clear_Cad_Lines() {
  CadPointCount = 0;
  CadLineCount = 0;
  CadPointX.assign(1, 0);
  CadPointY.assign(1, 0);
  CadPointKind.assign(1, 0);
  CadLineKind.assign(1, 0);
  CadLineFrom.assign(1, 0);
  CadLineTo.assign(1, 0);
  CadLineColor.assign(1, 0);
  CadLineStyle.assign(1, 0);
  CadLineRadius.assign(1, 0);
  CadLineAngle1.assign(1, 0);
  CadLineAngle2.assign(1, 0);
}

// ---- Drawing ---------------------------------------------------------------------------

void Draw_Cad_Line(Plan_Canvas& c, Integer index, Long colour, int style) {
  if (index < 1 || index > CadLineCount) return;
  Double x1, y1, x2, y2;
  if (!Cad_End_Position(CadLineFrom[index], x1, y1) || !Cad_End_Position(CadLineTo[index], x2, y2))
    return;
  Draw_Line_Clipped(c, x1, y1, x2, y2, colour, 1, style);
}

void Draw_Cad_Layer(Plan_Canvas& c) { Draw_Cad_Layer(c, true); }

void Draw_Cad_Layer(Plan_Canvas& c, bool arcs) {
  for (Integer i = 1; i <= CadLineCount; ++i) {
    const Byte kind = CadLineKind[i];
    if (kind == 1) {
      Double x1, y1, x2, y2;
      if (!End_Position(CadLineFrom[i], x1, y1) || !End_Position(CadLineTo[i], x2, y2))
        continue;
      Draw_Line_Clipped(c, x1, y1, x2, y2, CadLineColor[i], 1, CadLineStyle[i]);
    } else if (kind == 2 && arcs) {
      Double cx, cy;
      if (!End_Position(CadLineFrom[i], cx, cy)) continue;
      Draw_Arc(c, cx, cy, CadLineRadius[i], CadLineColor[i], CadLineAngle1[i], CadLineAngle2[i]);
    }
  }
}

}  // namespace brolvex
