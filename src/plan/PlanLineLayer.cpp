#include "plan/PlanLineLayer.h"

#include "platform/Vector_Paths.h"
#if BROLVEX_SSE2
#include <immintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "plan/PlanDraw.h"
#include "plan/PlanRaster.h"
#include "plan/PlanRasterInternals.h"
#include "plan/PlanView.h"
#include "platform/Processor_Count.h"

namespace brolvex {
namespace {

// Pixel places and counts, wide enough for a view panned far from the one
// the layer was first drawn at.
using Pix = std::int64_t;

std::uint64_t Builds = 0;
std::uint64_t PixelsDrawn = 0;
std::atomic<std::uint64_t> PiecesVisited{0};

#if BROLVEX_RASTER_AVX2
const bool HaveAvx2 = raster::Processor_Has_Avx2();
#endif
Line_Layer_Path WidestPath = Line_Layer_Path::Avx2;

// The quickest way this processor has, no quicker than the one set.
Line_Layer_Path Path_Now() {
  return Can_Draw_Line_Layer(WidestPath) ? WidestPath : Line_Layer_Path::Pairs;
}

// Segments of a polyline in one piece of the index.
constexpr int PieceSegments = 16;

struct Pen {
  Pix colour;
  int width, style;
};

// One piece: its vertices from `vertex` on in the index's own list, the
// number of its segments less one (0 to 15) in the low four bits of `word`
// and its pen above them.
struct Piece {
  std::uint32_t vertex;
  std::uint32_t word;
  int Segments() const { return int(word & 15) + 1; }
  std::uint32_t Pen_Index() const { return word >> 4; }
};

// The loose grid over the local coordinates (u north, v east).
struct Loose_Grid {
  struct Level {
    Double size;
    Pix nu, nv;
    std::size_t first;   // its first cell
  };
  Double min_u = 0, min_v = 0;
  std::vector<Level> levels;
  std::vector<std::uint32_t> start;   // each cell's first item, and one past the last

  // Levels for items within (min_u, min_v) + (w, h): the finest cells hold
  // about two items each where they spread evenly, at most 2048 a side.
  void Plan(Double u0, Double v0, Double w, Double h, std::size_t items) {
    min_u = u0;
    min_v = v0;
    levels.clear();
    const Double longest = std::max(w, h);
    Double size = std::sqrt(w * h * 2 / Double(std::max<std::size_t>(items, 1)));
    size = std::max(size, longest / 2048);
    if (!(size > 0) || !std::isfinite(size)) size = longest > 0 && std::isfinite(longest) ? longest : 1;
    std::size_t cells = 0;
    for (;;) {
      const Pix nu = Pix(w / size) + 1, nv = Pix(h / size) + 1;
      levels.push_back({size, nu, nv, cells});
      cells += std::size_t(nu * nv);
      if (nu == 1 && nv == 1) break;
      size *= 2;
    }
    start.assign(cells + 1, 0);
  }
  // The cell of an item about (u, v) whose longer side is `extent`.
  std::uint32_t Cell_Of(Double u, Double v, Double extent) const {
    std::size_t l = 0;
    while (l + 1 < levels.size() && !(extent <= levels[l].size)) ++l;
    const Level& L = levels[l];
    // Every item lies within the grid's box, give or take a rounding: its
    // places from the box's corner are never below -1, where cutting off
    // the fraction rounds down as std::floor does once the first cell is
    // the least (and costs no call, millions of times a build).
    const Pix iu = std::clamp<Pix>(Pix((u - min_u) / L.size), 0, L.nu - 1);
    const Pix iv = std::clamp<Pix>(Pix((v - min_v) / L.size), 0, L.nv - 1);
    return std::uint32_t(L.first + std::size_t(iu * L.nv + iv));
  }
  // visit(first, end) for the runs of items whose cells lie within half a
  // cell of the box [u0, u1] x [v0, v1], one run for each row of cells.
  template <class Visit>
  void Visit_Box(Double u0, Double v0, Double u1, Double v1, Visit visit) const {
    for (const Level& L : levels) {
      const Double half = L.size / 2;
      const Double a0 = std::floor((u0 - half - min_u) / L.size), a1 = std::floor((u1 + half - min_u) / L.size);
      const Double b0 = std::floor((v0 - half - min_v) / L.size), b1 = std::floor((v1 + half - min_v) / L.size);
      if (!(a1 >= 0 && b1 >= 0 && a0 < Double(L.nu) && b0 < Double(L.nv))) continue;
      const Pix iu0 = Pix(std::max(a0, 0.0)), iu1 = Pix(std::min(a1, Double(L.nu - 1)));
      const Pix iv0 = Pix(std::max(b0, 0.0)), iv1 = Pix(std::min(b1, Double(L.nv - 1)));
      for (Pix iu = iu0; iu <= iu1; ++iu) {
        const std::size_t row = L.first + std::size_t(iu * L.nv);
        const std::uint32_t first = start[row + std::size_t(iv0)], end = start[row + std::size_t(iv1) + 1];
        if (first < end) visit(first, end);
      }
    }
  }
  std::size_t Bytes() const { return start.capacity() * sizeof(std::uint32_t) + levels.capacity() * sizeof(Level); }
};

}  // namespace

struct Line_Layer::Index {
  bool has_any = false;
  Double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  Double ox = 0, oy = 0;   // the world position of local (0, 0)
  std::vector<Pen> pens;
  // The pieces of the solid one-pixel pens in the grid's order, and those
  // of the others in the order of their pens; their vertices (local u, v).
  std::vector<Piece> pieces, painter_pieces;
  std::vector<float> xy, painter_xy;
  Loose_Grid grid;
  // The points, local u and v in the order of their grid.
  std::vector<float> points;
  Loose_Grid point_grid;
};

// A picture's own drawing of a layer: the pixels of the layer alone
// (transparent elsewhere) and the view they were drawn at. The layer's
// pixel grid is fixed by the view of its first drawing, `base`; the image
// shows that grid from its pixel (col0, row0) on.
struct Line_Layer_Picture {
  QImage image;   // ARGB32
  bool valid = false;
  std::uint64_t build = 0;
  Line_Layer_Look look;
  Double ppm_x = 0, ppm_y = 0, pic_height = 0;
  Double base_x = 0, base_y = 0;
  Pix col0 = 0, row0 = 0;
};

namespace {

// The layer's pixels in its own grid: column of east v, row of north u.
struct Layer_Map {
  Double ppm_x, ppm_y, a, b;   // column = v ppm_y + a, row = b - u ppm_x
  Double Column(float v) const { return Double(v) * ppm_y + a; }
  Double Row(float u) const { return b - Double(u) * ppm_x; }
};

// Pixels of the layer's grid written through the image: global pixel
// (c, r) is image pixel (c - col0, r - row0).
struct Layer_Target {
  uchar* bits;
  qsizetype stride;
  Pix col0, row0;
  void Ink(Pix c, Pix r, QRgb colour) const {
    reinterpret_cast<QRgb*>(bits + (r - row0) * stride)[c - col0] = colour;
  }
};

// A clip in the layer's grid: columns [c0, c1), rows [r0, r1).
struct Clip {
  Pix c0, r0, c1, r1;
};

inline Pix Floor_Long(Double v) {
  const Pix i = Pix(v);
  return i - Pix(Double(i) > v);
}
// std::floor and std::ceil for the values a segment's pixels take (a few
// million at most), without the library's call.
inline Double Floor_Of(Double v) {
  const Double t = Double(Pix(v));
  return t - Double(t > v);
}
inline Double Ceil_Of(Double v) {
  const Double t = Double(Pix(v));
  return t + Double(t < v);
}

// A segment that reaches this far from the layer's grid's origin (in
// pixels) is cut to the clip before it is walked.
constexpr Double Far = 1048576;

// The walk along the centres of the longer axis a from centre i0: the
// crossing of centre i on the other axis b, b0 + (i + 0.5 - a0) slope, is
// whole + ((b + (i - i0) step) >> 32), in fixed point with 32 bits below the
// pixel from the whole pixels of the first end and its place within them.
// The crossing of centre i is then a sum of whole numbers, the same from
// whichever centre the walk starts (a clip, a band), and the same segment a
// whole number of pixels away (a panned view) gives the same pixels moved by
// that number.
struct Centre_Walk {
  Pix whole;
  std::int64_t b, step;
};
inline Centre_Walk Start_Walk(Pix i0, Double a0, Double b0, Double slope) {
  constexpr Double One = 4294967296.0;
  const Double ia = Floor_Of(a0), ib = Floor_Of(b0);
  const std::int64_t step = std::int64_t(slope * One);
  const std::int64_t at_ia = std::int64_t(((b0 - ib) + (0.5 - (a0 - ia)) * slope) * One);
  return {Pix(ib), at_ia + (i0 - Pix(ia)) * step, step};
}

// The pixels of centres i0..i1 along the longer axis, at their crossings.
template <bool X_Major, bool Clipped>
inline void Walk_Centres(const Layer_Target& t, Pix i0, Pix i1, Double a0, Double b0, Double slope, Pix kb0,
                         Pix kb1, QRgb colour) {
  Centre_Walk w = Start_Walk(i0, a0, b0, slope);
  for (Pix i = i0; i <= i1; ++i, w.b += w.step) {
    const Pix r = w.whole + Pix(w.b >> 32);
    if (Clipped && (r < kb0 || r >= kb1)) continue;
    if (X_Major) {
      t.Ink(i, r, colour);
    } else {
      t.Ink(r, i, colour);
    }
  }
}

#if BROLVEX_SSE2
// A vertex at (column, row) of the layer's grid, less than Far / 2 pixels
// from its origin (as the clip's inner box keeps them), as the walks of the
// segments that meet at it take it: its place, the whole pixels of it and its
// place within them, and the first pixel centre at or past it,
// ceil(place - 0.5); the columns' in the low lanes and the low 32 bits, the
// rows' in the high. Both axes are worked out at once, and once for the two
// segments: the conversions between the floating and the whole numbers, not
// the arithmetic, are what a segment of a few pixels costs.
struct Vertex_Pixel {
  __m128d at, within;
  std::int64_t whole, centre;
};
[[gnu::always_inline]] inline Vertex_Pixel Pixel_Of(const Double* xy) {
  // 32-bit lanes -1 where a mask of 64-bit lanes holds, 0 elsewhere.
  const auto lanes = [](__m128d mask) { return _mm_shuffle_epi32(_mm_castpd_si128(mask), _MM_SHUFFLE(2, 0, 2, 0)); };
  Vertex_Pixel v;
  v.at = _mm_loadu_pd(xy);
  // As Floor_Long and Ceil_Of: cut towards zero, then a pixel less (more)
  // where that passed the place.
  const __m128i cut = _mm_cvttpd_epi32(v.at);
  const __m128d cut_at = _mm_cvtepi32_pd(cut), over = _mm_cmpgt_pd(cut_at, v.at);
  v.within = _mm_sub_pd(v.at, _mm_sub_pd(cut_at, _mm_and_pd(over, _mm_set1_pd(1.0))));
  const __m128d half = _mm_sub_pd(v.at, _mm_set1_pd(0.5));
  const __m128i half_cut = _mm_cvttpd_epi32(half);
  const __m128d under = _mm_cmplt_pd(_mm_cvtepi32_pd(half_cut), half);
  v.whole = _mm_cvtsi128_si64(_mm_add_epi32(cut, lanes(over)));
  v.centre = _mm_cvtsi128_si64(_mm_sub_epi32(half_cut, lanes(under)));
  return v;
}
// The lane of axis a (0 the columns) of a pair of 32-bit numbers.
inline Pix Lane(std::int64_t pair, int a) { return a == 0 ? Pix(std::int32_t(pair)) : Pix(pair >> 32); }

// The pixels Draw_Segment gives a segment from p to q along axis A (0 along
// the columns) whose ends lie two pixels or more inside its clip (all of its
// pixels then do), without its tests. Nearly every segment of a drawing is
// such, most of a few pixels, whose count of pixels no branch foresees: the
// first four pixels are stored whether the run has them or not, a shorter
// run storing its last pixel again.
template <int A>
[[gnu::always_inline]] inline void Draw_Segment_Inside(const Layer_Target& t, const Vertex_Pixel& p, const Vertex_Pixel& q,
                                                       QRgb colour) {
  constexpr int B = 1 - A;
  const qsizetype pixel = sizeof(QRgb), origin = -t.row0 * t.stride - t.col0 * pixel;
  // Centres i0 .. i0 + n - 1, through a mask of the sign: which end comes
  // first no branch foresees either.
  const Pix d = Lane(q.centre, A) - Lane(p.centre, A), back = d >> 63;
  const Pix i0 = Lane(p.centre, A) + (d & back), n = (d ^ back) - back;
  if (n == 0) {
    // Short of a pixel, as the segments of a drawing mostly are or mostly are not.
    const __m128d middle = _mm_mul_pd(_mm_add_pd(p.at, q.at), _mm_set1_pd(0.5));
    *reinterpret_cast<QRgb*>(t.bits + origin + Floor_Long(_mm_cvtsd_f64(_mm_unpackhi_pd(middle, middle))) * t.stride +
                             Floor_Long(_mm_cvtsd_f64(middle)) * pixel) = colour;
    return;
  }
  // Start_Walk's walk from p, both axes' slopes and crossings at once, A's taken.
  constexpr Double One = 4294967296.0;
  const __m128d span = _mm_sub_pd(q.at, p.at);
  const __m128d slopes = _mm_div_pd(_mm_shuffle_pd(span, span, 1), span);
  const __m128d starts = _mm_add_pd(_mm_shuffle_pd(p.within, p.within, 1),
                                    _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(0.5), p.within), slopes));
  const __m128d slope = A == 0 ? slopes : _mm_unpackhi_pd(slopes, slopes);
  const __m128d start = A == 0 ? starts : _mm_unpackhi_pd(starts, starts);
  const std::int64_t step = _mm_cvttsd_si64(_mm_mul_sd(slope, _mm_set_sd(One)));
  const std::int64_t b = _mm_cvttsd_si64(_mm_mul_sd(start, _mm_set_sd(One))) + (i0 - Lane(p.whole, A)) * step;
  // Byte offsets from the image's first pixel: a step along each axis.
  const qsizetype sa = A == 0 ? pixel : t.stride, sb = A == 0 ? t.stride : pixel;
  uchar* const first = t.bits + origin + i0 * sa + Lane(p.whole, B) * sb;
  const auto ink = [&](Pix k) { *reinterpret_cast<QRgb*>(first + k * sa + Pix((b + k * step) >> 32) * sb) = colour; };
  ink(0);
  ink(std::min<Pix>(1, n - 1));
  ink(std::min<Pix>(2, n - 1));
  ink(std::min<Pix>(3, n - 1));
  for (Pix k = 4; k < n; ++k) ink(k);
}

// A segment from p to q that passes no pixel centre along its longer axis
// (a separate line shorter than a pixel, as most are at a small scale)
// inked as Draw_Segment_Inside inks it, at the pixel of its middle, from
// the centres alone: the rest of its ends' conversions is not needed.
// False, nothing drawn, for a segment that passes a centre.
inline bool Draw_Short_Segment_Inside(const Layer_Target& t, const Double* p, const Double* q, QRgb colour) {
  const __m128d a = _mm_loadu_pd(p), b = _mm_loadu_pd(q);
  // ceil(place - 0.5) of both ends, both axes, as Pixel_Of's centre.
  const auto centre = [](__m128d at) {
    const __m128d half = _mm_sub_pd(at, _mm_set1_pd(0.5));
    const __m128d cut = _mm_cvtepi32_pd(_mm_cvttpd_epi32(half));
    return _mm_add_pd(cut, _mm_and_pd(_mm_cmplt_pd(cut, half), _mm_set1_pd(1.0)));
  };
  const __m128d same = _mm_cmpeq_pd(centre(a), centre(b));
  const __m128d span = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(b, a));
  const int along = _mm_comige_sd(span, _mm_unpackhi_pd(span, span)) ? 1 : 2;
  if ((_mm_movemask_pd(same) & along) == 0) return false;
  const qsizetype pixel = sizeof(QRgb), origin = -t.row0 * t.stride - t.col0 * pixel;
  const __m128d middle = _mm_mul_pd(_mm_add_pd(a, b), _mm_set1_pd(0.5));
  *reinterpret_cast<QRgb*>(t.bits + origin + Floor_Long(_mm_cvtsd_f64(_mm_unpackhi_pd(middle, middle))) * t.stride +
                           Floor_Long(_mm_cvtsd_f64(middle)) * pixel) = colour;
  return true;
}

// The piece's segments from its vertices xy (column, row each) drawn as
// above. These are inlined into the AVX2 drawing as well (a call would pass
// each vertex's pixels through memory).
[[gnu::always_inline]] inline void Draw_Piece_Inside(const Layer_Target& t, const Double (*xy)[2], int segments,
                                                     QRgb colour) {
  Vertex_Pixel from = Pixel_Of(xy[0]);
  for (int s = 1; s <= segments; ++s) {
    const Vertex_Pixel to = Pixel_Of(xy[s]);
    const __m128d span = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(to.at, from.at));
    if (_mm_comige_sd(span, _mm_unpackhi_pd(span, span))) {
      Draw_Segment_Inside<0>(t, from, to, colour);
    } else {
      Draw_Segment_Inside<1>(t, from, to, colour);
    }
    from = to;
  }
}
#else
// The pixels Draw_Segment gives a segment from p to q (column and row each)
// whose ends lie two pixels or more inside its clip (all of its pixels then
// do), without its tests. Nearly every segment of a drawing is such, most of
// a few pixels, whose count of pixels no branch foresees: the first four
// pixels are stored whether the run has them or not, a shorter run storing
// its last pixel again.
inline void Draw_Segment_Inside(const Layer_Target& t, const Double* p, const Double* q, QRgb colour) {
  const qsizetype pixel = sizeof(QRgb), origin = -t.row0 * t.stride - t.col0 * pixel;
  const bool x_major = std::fabs(q[0] - p[0]) >= std::fabs(q[1] - p[1]);
  const Double a0 = x_major ? p[0] : p[1], a1 = x_major ? q[0] : q[1], b0 = x_major ? p[1] : p[0], b1 = x_major ? q[1] : q[0];
  // Centres i0 .. i0 + n - 1.
  const Double low = std::min(a0, a1) - 0.5, high = std::max(a0, a1) - 0.5;
  const Pix i0 = Pix(low) + Pix(Double(Pix(low)) < low), n = Pix(high) + Pix(Double(Pix(high)) < high) - i0;
  if (n == 0) {
    // Short of a pixel, as the segments of a drawing mostly are or mostly are not.
    *reinterpret_cast<QRgb*>(t.bits + origin + Floor_Long((p[1] + q[1]) / 2) * t.stride +
                             Floor_Long((p[0] + q[0]) / 2) * pixel) = colour;
    return;
  }
  const Centre_Walk w = Start_Walk(i0, a0, b0, (b1 - b0) / (a1 - a0));
  // Byte offsets from the image's first pixel: a step along each axis.
  const qsizetype sa = x_major ? pixel : t.stride, sb = x_major ? t.stride : pixel;
  uchar* const first = t.bits + origin + i0 * sa;
  const auto ink = [&](Pix k) {
    *reinterpret_cast<QRgb*>(first + k * sa + (w.whole + Pix((w.b + k * w.step) >> 32)) * sb) = colour;
  };
  ink(0);
  ink(std::min<Pix>(1, n - 1));
  ink(std::min<Pix>(2, n - 1));
  ink(std::min<Pix>(3, n - 1));
  for (Pix k = 4; k < n; ++k) ink(k);
}

inline void Draw_Piece_Inside(const Layer_Target& t, const Double (*xy)[2], int segments, QRgb colour) {
  for (int s = 1; s <= segments; ++s) Draw_Segment_Inside(t, xy[s - 1], xy[s], colour);
}
#endif

// The segment from (x0, y0) to (x1, y1) (column, row in the layer's grid)
// inked within the clip: along the longer axis each pixel whose centre the
// segment's run passes ([low, high) of that axis), at the crossing on the
// other axis; a run that passes no centre inks the pixel of the middle.
void Draw_Segment(const Layer_Target& t, const Clip& k, Double x0, Double y0, Double x1, Double y1, QRgb colour) {
  // A segment that reaches a million pixels away is first cut to the clip
  // (widened): its pixels are then those of the cut piece.
  if (!(std::fabs(x0) < Far && std::fabs(y0) < Far && std::fabs(x1) < Far && std::fabs(y1) < Far)) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
    const auto cut = Clip_Segment_To_View(x0, y0, x1, y1, Double(k.c0) - 2, Double(k.r0) - 2, Double(k.c1) + 2,
                                          Double(k.r1) + 2);
    if (!cut) return;
    x0 = cut->x1, y0 = cut->y1, x1 = cut->x2, y1 = cut->y2;
  }
  const Double dx = x1 - x0, dy = y1 - y0;
  const bool x_major = std::fabs(dx) >= std::fabs(dy);
  const Double a0 = x_major ? x0 : y0, a1 = x_major ? x1 : y1;
  const Double b0 = x_major ? y0 : x0, b1 = x_major ? y1 : x1;
  const Double low = std::min(a0, a1), high = std::max(a0, a1);
  Double i0 = Ceil_Of(low - 0.5), i1 = Ceil_Of(high - 0.5) - 1;
  if (i0 > i1) {
    const Double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    if (mx >= Double(k.c0) && mx < Double(k.c1) && my >= Double(k.r0) && my < Double(k.r1))
      t.Ink(Floor_Long(mx), Floor_Long(my), colour);
    return;
  }
  const Pix ka0 = x_major ? k.c0 : k.r0, ka1 = x_major ? k.c1 : k.r1;
  const Pix kb0 = x_major ? k.r0 : k.c0, kb1 = x_major ? k.r1 : k.c1;
  const Double slope = (b1 - b0) / (a1 - a0);
  // Wholly within the clip, as nearly every segment of a drawing is.
  if (i0 >= Double(ka0) && i1 < Double(ka1) && std::min(b0, b1) >= Double(kb0) && std::max(b0, b1) < Double(kb1)) {
    if (x_major) {
      Walk_Centres<true, false>(t, Pix(i0), Pix(i1), a0, b0, slope, kb0, kb1, colour);
    } else {
      Walk_Centres<false, false>(t, Pix(i0), Pix(i1), a0, b0, slope, kb0, kb1, colour);
    }
    return;
  }
  i0 = std::max(i0, Double(ka0));
  i1 = std::min(i1, Double(ka1 - 1));
  if (slope != 0) {
    // The centres whose crossing lies within the clip's other axis, a
    // pixel wider for the rounding; each is tested again as it is walked.
    Double e0 = (Double(kb0) - b0) / slope + a0 - 0.5, e1 = (Double(kb1) - b0) / slope + a0 - 0.5;
    if (e0 > e1) std::swap(e0, e1);
    i0 = std::max(i0, Floor_Of(std::clamp(e0, -4 * Far, 4 * Far)) - 1);
    i1 = std::min(i1, Ceil_Of(std::clamp(e1, -4 * Far, 4 * Far)) + 1);
  }
  if (i0 > i1) return;
  if (x_major) {
    Walk_Centres<true, true>(t, Pix(i0), Pix(i1), a0, b0, slope, kb0, kb1, colour);
  } else {
    Walk_Centres<false, true>(t, Pix(i0), Pix(i1), a0, b0, slope, kb0, kb1, colour);
  }
}

// The colours of the pens as drawn with the look.
std::vector<QRgb> Pen_Colours(const std::vector<Pen>& pens, const Line_Layer_Look& look) {
  std::vector<QRgb> out(pens.size());
  for (std::size_t k = 0; k < pens.size(); ++k) out[k] = Plan_Rgb(look.own_colours ? pens[k].colour : look.common_colour);
  return out;
}

// What drawing the pieces of a clip takes, with the clip two pixels
// narrower each side: a piece whose vertices all lie within it is drawn
// without tests (none does when the clip reaches far).
struct Piece_Context {
  const Line_Layer::Index& ix;
  const Layer_Map& m;
  const Layer_Target& t;
  const Clip& k;
  const QRgb* colours;
  Double inner_c0, inner_r0, inner_c1, inner_r1;
};

// The pieces first..end - 1, each converted to the layer's grid and its
// segments walked without tests when all of its vertices lie inside the
// clip's inner box (unless `Walk`), with them otherwise.
template <bool Walk>
void Draw_Pieces(const Piece_Context& c, std::uint32_t first, std::uint32_t end) {
  const Layer_Map& m = c.m;
#if BROLVEX_SSE2
  // Layer_Map's column and row of (u, v) at once: b - u ppm_x is b + -(u ppm_x).
  const __m128d scale = _mm_set_pd(m.ppm_x, m.ppm_y), negate_row = _mm_set_pd(-0.0, 0.0), shift = _mm_set_pd(m.b, m.a);
  const __m128d inner_low = _mm_set_pd(c.inner_r0, c.inner_c0), inner_high = _mm_set_pd(c.inner_r1, c.inner_c1);
#endif
  for (std::uint32_t p = first; p < end; ++p) {
    const Piece piece = c.ix.pieces[p];
    const QRgb colour = c.colours[piece.Pen_Index()];
    const float* v = c.ix.xy.data() + 2 * std::size_t(piece.vertex);
    const int n = piece.Segments();
    Double xy[PieceSegments + 1][2];
#if BROLVEX_SSE2
    __m128d in_clip = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (int s = 0; s <= n; ++s) {
      const __m128 uv = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 2 * s)));
      const __m128d vu = _mm_cvtps_pd(_mm_shuffle_ps(uv, uv, _MM_SHUFFLE(3, 2, 0, 1)));
      const __m128d at = _mm_add_pd(_mm_xor_pd(_mm_mul_pd(vu, scale), negate_row), shift);
      _mm_storeu_pd(xy[s], at);
      in_clip = _mm_and_pd(in_clip, _mm_and_pd(_mm_cmpge_pd(at, inner_low), _mm_cmplt_pd(at, inner_high)));
    }
    const bool inside = _mm_movemask_pd(in_clip) == 3;
#else
    bool inside = true;
    for (int s = 0; s <= n; ++s) {
      const Double x = m.Column(v[2 * s + 1]), y = m.Row(v[2 * s]);
      xy[s][0] = x;
      xy[s][1] = y;
      inside &= (x >= c.inner_c0) & (x < c.inner_c1) & (y >= c.inner_r0) & (y < c.inner_r1);
    }
#endif
    if (inside && !Walk) {
#if BROLVEX_SSE2
      if (n == 1 && Draw_Short_Segment_Inside(c.t, xy[0], xy[1], colour)) continue;
#endif
      Draw_Piece_Inside(c.t, xy, n, colour);
    } else {
      for (int s = 1; s <= n; ++s) Draw_Segment(c.t, c.k, xy[s - 1][0], xy[s - 1][1], xy[s][0], xy[s][1], colour);
    }
  }
}

#if BROLVEX_RASTER_AVX2
// Layer_Map and the inner box for two vertices: column, row, column, row.
struct Two_Vertex_Lanes {
  __m256d scale, negate_row, shift, inner_low, inner_high;
};
// Column and row of the two vertices from (u, v) at `from` (u0 v0 u1 v1),
// and whether each lies inside the inner box.
[[gnu::target("avx2")]] inline __m256d Convert_Two(const Two_Vertex_Lanes& k, const float* from, __m256d& at) {
  const __m128 uv = _mm_loadu_ps(from);
  const __m256d vu = _mm256_cvtps_pd(_mm_shuffle_ps(uv, uv, _MM_SHUFFLE(2, 3, 0, 1)));
  at = _mm256_add_pd(_mm256_xor_pd(_mm256_mul_pd(vu, k.scale), k.negate_row), k.shift);
  return _mm256_and_pd(_mm256_cmp_pd(at, k.inner_low, _CMP_GE_OQ), _mm256_cmp_pd(at, k.inner_high, _CMP_LT_OQ));
}

// The pieces first..end - 1 drawn as Draw_Pieces draws them, with the same
// pixels, their vertices converted two at a time in the four lanes. A piece
// of one segment (a separate line) inside the clip's inner box that passes
// no pixel centre along its longer axis has its ends' centres and its
// middle's pixel found by rounding in the lanes rather than through whole
// numbers and back. The lanes hold the same products and sums as Draw_Pieces'
// two, and the roundings are those of its whole numbers for the places
// inside a clip (less than Far / 2 pixels from the origin).
[[gnu::target("avx2")]] void Draw_Pieces_Avx2(const Piece_Context& c, std::uint32_t first, std::uint32_t end) {
  const Layer_Map& m = c.m;
  const Layer_Target& t = c.t;
  const Two_Vertex_Lanes lanes{_mm256_set_pd(m.ppm_x, m.ppm_y, m.ppm_x, m.ppm_y), _mm256_set_pd(-0.0, 0.0, -0.0, 0.0),
                               _mm256_set_pd(m.b, m.a, m.b, m.a),
                               _mm256_set_pd(c.inner_r0, c.inner_c0, c.inner_r0, c.inner_c0),
                               _mm256_set_pd(c.inner_r1, c.inner_c1, c.inner_r1, c.inner_c1)};
  const __m256d half = _mm256_set1_pd(0.5);
  const __m128d no_sign = _mm_set1_pd(-0.0);
  uchar* const origin = t.bits - t.row0 * t.stride - t.col0 * qsizetype(sizeof(QRgb));
  const Piece* const pieces = c.ix.pieces.data();
  const float* const xy = c.ix.xy.data();
  for (std::uint32_t p = first; p < end; ++p) {
    const Piece piece = pieces[p];
    const QRgb colour = c.colours[piece.Pen_Index()];
    const float* const v = xy + 2 * std::size_t(piece.vertex);
    const int n = piece.Segments();
    Double ends[PieceSegments + 1][2];
    if (n == 1) {
      __m256d at;
      if (_mm256_movemask_pd(Convert_Two(lanes, v, at)) != 15) {
        _mm256_storeu_pd(ends[0], at);
        Draw_Segment(t, c.k, ends[0][0], ends[0][1], ends[1][0], ends[1][1], colour);
        continue;
      }
      // Each end's first centre at or past it, ceil(place - 0.5): along the
      // longer axis the same for both ends when the segment passes none.
      const __m256d centre = _mm256_round_pd(_mm256_sub_pd(at, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
      const __m128d a = _mm256_castpd256_pd128(at), b = _mm256_extractf128_pd(at, 1);
      const __m128d same = _mm_cmpeq_pd(_mm256_castpd256_pd128(centre), _mm256_extractf128_pd(centre, 1));
      const __m128d span = _mm_andnot_pd(no_sign, _mm_sub_pd(b, a));
      const int along = _mm_comige_sd(span, _mm_unpackhi_pd(span, span)) ? 1 : 2;
      if ((_mm_movemask_pd(same) & along) != 0) {
        // The pixel of the middle.
        const __m128d middle = _mm_floor_pd(_mm_mul_pd(_mm_add_pd(a, b), _mm256_castpd256_pd128(half)));
        const std::int64_t pixel = _mm_cvtsi128_si64(_mm_cvttpd_epi32(middle));
        *reinterpret_cast<QRgb*>(origin + Pix(pixel >> 32) * t.stride +
                                 Pix(std::int32_t(pixel)) * qsizetype(sizeof(QRgb))) = colour;
        continue;
      }
      _mm256_storeu_pd(ends[0], at);
      Draw_Piece_Inside(t, ends, 1, colour);
      continue;
    }
    // Vertices 0 .. n in pairs, the last alone when n is even.
    __m256d in_clip = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
    int s = 0;
    for (; s < n; s += 2) {
      __m256d at;
      in_clip = _mm256_and_pd(in_clip, Convert_Two(lanes, v + 2 * s, at));
      _mm256_storeu_pd(ends[s], at);
    }
    bool inside = _mm256_movemask_pd(in_clip) == 15;
    if (s == n) {
      const __m128 uv = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 2 * s)));
      const __m128d vu = _mm_cvtps_pd(_mm_shuffle_ps(uv, uv, _MM_SHUFFLE(3, 2, 0, 1)));
      const __m128d at = _mm_add_pd(_mm_xor_pd(_mm_mul_pd(vu, _mm256_castpd256_pd128(lanes.scale)),
                                               _mm256_castpd256_pd128(lanes.negate_row)),
                                    _mm256_castpd256_pd128(lanes.shift));
      _mm_storeu_pd(ends[s], at);
      inside &= _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(at, _mm256_castpd256_pd128(lanes.inner_low)),
                                           _mm_cmplt_pd(at, _mm256_castpd256_pd128(lanes.inner_high)))) == 3;
    }
    if (inside) {
      Draw_Piece_Inside(t, ends, n, colour);
    } else {
      for (int k = 1; k <= n; ++k) Draw_Segment(t, c.k, ends[k - 1][0], ends[k - 1][1], ends[k][0], ends[k][1], colour);
    }
  }
}
#endif

// The layer's pieces and points within the clip, drawn straight into the
// pixels (the calling thread's band).
void Draw_Clip_Raster(const Line_Layer::Index& ix, const Layer_Map& m, const Layer_Target& t, const Clip& k,
                      const std::vector<QRgb>& colours, const Line_Layer_Look& look) {
  // The local box of the clip, a margin of pixels wider (for the middles
  // of short segments and the ends' pixels, or the circles' radius).
  struct Box {
    Double u0, v0, u1, v1;
  };
  auto box = [&](Double margin) {
    return Box{(m.b - Double(k.r1) - margin) / m.ppm_x, (Double(k.c0) - margin - m.a) / m.ppm_y,
               (m.b - Double(k.r0) + margin) / m.ppm_x, (Double(k.c1) + margin - m.a) / m.ppm_y};
  };
  const Box lines = box(1.0);
  Piece_Context c{ix, m, t, k, colours.data(), Double(k.c0) + 2, Double(k.r0) + 2, Double(k.c1) - 2, Double(k.r1) - 2};
  if (!(std::max({std::abs(k.c0), std::abs(k.r0), std::abs(k.c1), std::abs(k.r1)}) < Pix(Far / 2))) c.inner_c1 = c.inner_c0;
  const Line_Layer_Path path = Path_Now();
  std::uint64_t visited = 0;
  ix.grid.Visit_Box(lines.u0, lines.v0, lines.u1, lines.v1, [&](std::uint32_t first, std::uint32_t end) {
    visited += end - first;
#if BROLVEX_RASTER_AVX2
    if (path == Line_Layer_Path::Avx2) return Draw_Pieces_Avx2(c, first, end);
#endif
    if (path == Line_Layer_Path::Walk) return Draw_Pieces<true>(c, first, end);
    Draw_Pieces<false>(c, first, end);
  });
  if (ix.points.empty()) {
    PiecesVisited.fetch_add(visited, std::memory_order_relaxed);
    return;
  }
  const Box points = box(look.point_radius + 2.0);
  const QRgb colour = Plan_Rgb(look.point_colour);
  // A circle is drawn on a target of the clip alone, about its centre pixel.
  Raster_Target sub;
  sub.bits = t.bits + (k.r0 - t.row0) * t.stride + (k.c0 - t.col0) * qsizetype(sizeof(QRgb));
  sub.stride = t.stride;
  sub.width = int(k.c1 - k.c0);
  sub.height = int(k.r1 - k.r0);
  ix.point_grid.Visit_Box(points.u0, points.v0, points.u1, points.v1,
                          [&](std::uint32_t first, std::uint32_t end) {
                            visited += end - first;
                            for (std::uint32_t p = first; p < end; ++p) {
                              const Double x = m.Column(ix.points[2 * p + 1]), y = m.Row(ix.points[2 * p]);
                              if (!(std::fabs(x) < 1e15 && std::fabs(y) < 1e15)) continue;   // not a number, or a world away
                              const Double cx = Double(Floor_Long(x) - k.c0) + 0.5, cy = Double(Floor_Long(y) - k.r0) + 0.5;
                              raster::Draw_Circle(sub, raster::All_Rows(sub), cx, cy, look.point_radius, colour, false, 0);
                            }
                          });
  PiecesVisited.fetch_add(visited, std::memory_order_relaxed);
}

// The pieces of the other pens within the clip, through a painter on the
// image, each pen set once.
void Draw_Clip_Painter(const Line_Layer::Index& ix, const Layer_Map& m, QImage& image, const Line_Layer_Picture& p,
                       const Clip& k, const Line_Layer_Look& look) {
  if (ix.painter_pieces.empty()) return;
  QPainter painter(&image);
  painter.setClipRect(QRect(int(k.c0 - p.col0), int(k.r0 - p.row0), int(k.c1 - k.c0), int(k.r1 - k.r0)));
  painter.translate(Double(-p.col0), Double(-p.row0));
  std::uint32_t pen = ~0u;
  std::vector<QPointF> run;
  for (const Piece& piece : ix.painter_pieces) {
    if (piece.Pen_Index() != pen) {
      pen = piece.Pen_Index();
      const Pen& q = ix.pens[pen];
      painter.setPen(Plan_Pen(look.own_colours ? q.colour : look.common_colour, q.width, q.style));
    }
    run.clear();
    const float* v = ix.painter_xy.data() + 2 * std::size_t(piece.vertex);
    for (int s = 0; s <= piece.Segments(); ++s) {
      const Double x = m.Column(v[2 * s + 1]), y = m.Row(v[2 * s]);
      // Beyond this the painter's own arithmetic fails; the clip takes the rest.
      if (!(std::fabs(x) < 1e7 && std::fabs(y) < 1e7)) {
        if (run.size() >= 2) painter.drawPolyline(run.data(), int(run.size()));
        run.clear();
        continue;
      }
      run.emplace_back(x, y);
    }
    if (run.size() >= 2) painter.drawPolyline(run.data(), int(run.size()));
  }
}

// Draws the clip of the picture's layer image anew (it is transparent there).
void Draw_Clip(const Line_Layer::Index& ix, Line_Layer_Picture& p, const Clip& k) {
  if (k.c0 >= k.c1 || k.r0 >= k.r1) return;
  PixelsDrawn += std::uint64_t((k.c1 - k.c0) * (k.r1 - k.r0));
  const Layer_Map m{p.ppm_x, p.ppm_y, (ix.oy - p.base_y) * p.ppm_y, p.pic_height - (ix.ox - p.base_x) * p.ppm_x};
  Draw_Clip_Painter(ix, m, p.image, p, k, p.look);
  const Layer_Target t{p.image.bits(), p.image.bytesPerLine(), p.col0, p.row0};
  const std::vector<QRgb> colours = Pen_Colours(ix.pens, p.look);
  Raster_Draw_Bands(int(k.r0 - p.row0), int(k.r1 - p.row0), [&](int top, int bottom) {
    Draw_Clip_Raster(ix, m, t, Clip{k.c0, p.row0 + top, k.c1, p.row0 + bottom}, colours, p.look);
  });
}

// The image moved by (dc, dr) pixels of its content (the pixel that was at
// (i + dc, j + dr) comes to (i, j)); what is uncovered is transparent.
void Shift_Image(QImage& image, Pix dc, Pix dr) {
  const int w = image.width(), h = image.height();
  const qsizetype stride = image.bytesPerLine();
  uchar* bits = image.bits();
  const int keep = w - int(std::abs(dc));
  auto move_row = [&](int to, int from) {
    QRgb* dst = reinterpret_cast<QRgb*>(bits + to * stride);
    const QRgb* src = reinterpret_cast<const QRgb*>(bits + from * stride);
    if (dc >= 0) {
      std::memmove(dst, src + dc, std::size_t(keep) * sizeof(QRgb));
      std::fill(dst + keep, dst + w, QRgb(0));
    } else {
      std::memmove(dst - dc, src, std::size_t(keep) * sizeof(QRgb));
      std::fill(dst, dst - dc, QRgb(0));
    }
  };
  if (dr >= 0) {
    for (int j = 0; j + dr < h; ++j) move_row(j, j + int(dr));
  } else {
    for (int j = h - 1; j + dr >= 0; --j) move_row(j, j + int(dr));
  }
  const int rows_gone = int(std::abs(dr));
  for (int j = 0; j < rows_gone; ++j) {
    const int row = dr > 0 ? h - 1 - j : j;
    std::memset(bits + row * stride, 0, std::size_t(w) * sizeof(QRgb));
  }
}

// The image's inked pixels copied over the target's (of the image's size).
void Copy_Inked(const Raster_Target& t, const QImage& image) {
  const int w = std::min(t.width, image.width()), h = std::min(t.height, image.height());
  for (int y = 0; y < h; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb* dst = t.Row(y);
    int x = 0;
#if BROLVEX_SSE2
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
    // Every group blended, inked or not: whether a group is bare no branch
    // foresees in a busy drawing.
    for (; x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i empty = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                       _mm_or_si128(_mm_and_si128(empty, d), _mm_andnot_si128(empty, s)));
    }
#endif
    for (; x < w; ++x)
      if (src[x] >> 24) dst[x] = src[x];
  }
}

// A pan keeps the scale but for its last bits (a scale under a metre a
// pixel is not rounded, and the window it comes from moves): a millionth
// of a pixel over the picture.
bool Same_Scale(Double a, Double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

// The pixels a view's background is drawn on: the layer's grid of `base`
// at its scale, of which the view shows pixels (col0, row0) on. A view
// reached by pans has the grid of its pan base (Plan_View's PanBaseX ...),
// moved by the nearest whole pixels, so that each of the pans shifts the
// picture and a picture drawn afresh there has the same pixels; the
// background then lies less than half a pixel from where the view alone
// would put it. Any other view has a grid of its own.
struct Pixel_Lattice {
  Double base_x, base_y, ppm_x, ppm_y;
  Pix col0, row0;
  bool panned;
};
Pixel_Lattice Lattice_Of(const Plan_View& v) {
  if (v.PanPixPerMeterX > 0 && v.PanPixPerMeterY > 0 && Same_Scale(v.PanPixPerMeterX, v.PixPerMeterX) &&
      Same_Scale(v.PanPixPerMeterY, v.PixPerMeterY)) {
    const Double ec = (v.ViewYMin - v.PanBaseY) * v.PanPixPerMeterY, er = -(v.ViewXMin - v.PanBaseX) * v.PanPixPerMeterX;
    if (std::fabs(ec) <= 262144 && std::fabs(er) <= 262144)
      return {v.PanBaseX, v.PanBaseY, v.PanPixPerMeterX, v.PanPixPerMeterY, Pix(std::nearbyint(ec)),
              Pix(std::nearbyint(er)), true};
  }
  return {v.ViewXMin, v.ViewYMin, v.PixPerMeterX, v.PixPerMeterY, 0, 0, false};
}

// The threads that share a build's long passes besides the caller: < 0 one
// for each processor the build may run on but its own, at most 7; else as
// set.
int BuildHelpers = -1;
// The fewest items worth a part of a pass of their own when the helpers go
// by the processors, and the fewest vertices (or points) a build is shared
// for. Cut into parts of 8,192 items rather than 65,536, a build of
// 300,000 lines (600,000 vertices) has parts enough for every thread: its
// index took 10.6 against 12.8 ms on fifteen processors, 8.9 against 15.7
// on two. A build of 100,000 lines (some 4 ms on one thread) is not
// shared: in parts of 8,192 the threads' start, their wake-ups for each
// pass and the fresh pages the import then took cost more than they saved
// (the import 11.9 against 8.2 ms on fifteen processors, 14.2 against
// 12.3 on two).
constexpr std::size_t LeastShared = 8192;
constexpr std::size_t LeastBuildShared = 64 * LeastShared;

// Threads kept for one build and handed its passes in turn. A pass is cut
// into parts that the caller and the helpers take as they come free; the
// pass is done when every part is, so a helper the system puts aside holds
// the caller up by no more than the part it took. A helper that wakes late
// for a pass already done finds the count of parts moved on to another
// pass's (the pass's number rides in its high half) and takes nothing.
class Build_Team {
 public:
  explicit Build_Team(int helpers) {
    threads_.reserve(std::size_t(std::max(helpers, 0)));
    for (int t = 0; t < helpers; ++t) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;   // a thread that will not start leaves its parts to the others
      }
    }
  }
  ~Build_Team() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Build_Team(const Build_Team&) = delete;
  Build_Team& operator=(const Build_Team&) = delete;

  int Helpers() const { return int(threads_.size()); }

  // work(p) for each part p of `parts`; returns when every part is done.
  template <class Work>
  void Run(std::size_t parts, Work& work) {
    if (threads_.empty() || parts <= 1) {
      for (std::size_t p = 0; p < parts; ++p) work(p);
      return;
    }
    Pass pass;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      pass = pass_ = {&Call<Work>, &work, parts, ++number_};
      done_.store(0, std::memory_order_relaxed);
      next_.store(pass.number << 32, std::memory_order_relaxed);
    }
    wake_.notify_all();
    Take(pass);
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait(hold, [&] { return done_.load(std::memory_order_acquire) == parts; });
  }

 private:
  struct Pass {
    void (*call)(void*, std::size_t) = nullptr;
    void* work = nullptr;
    std::size_t parts = 0;
    std::uint64_t number = 0;
  };
  template <class Work>
  static void Call(void* work, std::size_t p) {
    (*static_cast<Work*>(work))(p);
  }
  void Take(const Pass& pass) {
    std::uint64_t at = next_.load(std::memory_order_relaxed);
    for (;;) {
      if ((at >> 32) != (pass.number & 0xFFFFFFFFu) || (at & 0xFFFFFFFFu) >= pass.parts) return;
      if (!next_.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) continue;
      pass.call(pass.work, std::size_t(at & 0xFFFFFFFFu));
      if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == pass.parts) {
        const std::lock_guard<std::mutex> hold(mutex_);
        finished_.notify_all();
      }
      at = next_.load(std::memory_order_relaxed);
    }
  }
  void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      Pass pass;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [&] { return quit_ || number_ != seen; });
        if (quit_) return;
        pass = pass_;
        seen = pass.number;
      }
      Take(pass);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  Pass pass_;
  std::uint64_t number_ = 0;
  bool quit_ = false;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::vector<std::thread> threads_;   // last: started once the rest is made
};

// The helpers a build of this many items (vertices or points) is shared
// with.
int Build_Helpers_For(std::size_t items) {
  if (BuildHelpers >= 0) return BuildHelpers;
  return items >= LeastBuildShared ? std::clamp(Processors_Allowed() - 1, 0, 7) : 0;
}

// How a build shares a pass of n items: `parts` contiguous parts, part p
// items [n p / parts, n (p + 1) / parts), taken in turn by the caller and
// the team's helpers. Each pass gives the same lists however it is cut.
struct Sharing {
  Build_Team* team = nullptr;
  std::size_t least = LeastShared;
  int helpers = 0;

  explicit Sharing(Build_Team& t) : team(&t), least(BuildHelpers >= 0 ? 1 : LeastShared), helpers(t.Helpers()) {}
  // Parts of n items: a few for each thread, so that a thread the system
  // puts aside holds up no more than one part, each of `least` items or
  // more.
  std::size_t Parts(std::size_t n) const {
    if (helpers <= 0 || n == 0) return 1;
    return std::clamp<std::size_t>(n / least, 1, 4 * std::size_t(helpers + 1));
  }
  static std::size_t Begin(std::size_t n, std::size_t parts, std::size_t p) {
    return std::size_t((unsigned __int128)n * p / parts);
  }
  template <class Work>
  void Run(std::size_t parts, Work work) const {
    team->Run(parts, work);
  }
};

// `items` (each with its `cell`, below the grid's count of cells) in the
// order of their cells, each cell's in the order given, and `start` (the
// grid's count of cells and one more words, zeros) made where each cell's
// items begin. The items are dealt in the order given into at most 256
// bands of cells, then counted and placed band by band: a band's counts and
// places (one word a cell) stay in the first-level cache, where in the order
// given each item's cell would be a word anywhere in the grid's list; no
// list is read out of its order. The deal is shared by parts of the items
// (each part's counts of each band give where its items go), the counting
// and placing by bands: the same lists as one thread's.
template <class Item>
std::vector<Item> In_Cell_Order(std::vector<Item> items, std::vector<std::uint32_t>& start, const Sharing& share) {
  const std::size_t cells = start.size() - 1, n = items.size();
  unsigned band_shift = 10;
  while ((cells >> band_shift) >= 256) ++band_shift;
  const std::size_t bands = (cells >> band_shift) + 1;
  const std::size_t parts = share.Parts(n);
  // Each part's count of each band, then where its items of the band go.
  std::vector<std::uint32_t> at(parts * bands, 0);
  share.Run(parts, [&](std::size_t p) {
    std::uint32_t* count = at.data() + p * bands;
    const std::size_t e = Sharing::Begin(n, parts, p + 1);
    for (std::size_t k = Sharing::Begin(n, parts, p); k < e; ++k) ++count[items[k].cell >> band_shift];
  });
  // band_first[b]: the band's first item.
  std::vector<std::uint32_t> band_first(bands + 1, 0);
  std::uint32_t placed = 0;
  for (std::size_t b = 0; b < bands; ++b) {
    band_first[b] = placed;
    for (std::size_t p = 0; p < parts; ++p) placed += std::exchange(at[p * bands + b], placed);
  }
  band_first[bands] = placed;
  std::vector<Item> by_band(n);
  share.Run(parts, [&](std::size_t p) {
    std::uint32_t* next = at.data() + p * bands;
    const std::size_t e = Sharing::Begin(n, parts, p + 1);
    for (std::size_t k = Sharing::Begin(n, parts, p); k < e; ++k) by_band[next[items[k].cell >> band_shift]++] = items[k];
  });
  std::vector<Item>().swap(items);
  std::vector<Item> ordered(n);
  // Band b's cells [b << band_shift, ...) counted, their firsts made from
  // the band's first item on, its items placed, and each cell's first put
  // back where placing moved it to the next cell's.
  share.Run(share.helpers > 0 ? bands : 1, [&](std::size_t p) {
    const std::size_t b0 = share.helpers > 0 ? p : 0, b1 = share.helpers > 0 ? p + 1 : bands;
    for (std::size_t b = b0; b < b1; ++b) {
      const std::size_t c0 = b << band_shift, c1 = std::min(cells, (b + 1) << band_shift);
      if (c0 >= c1) continue;
      for (std::uint32_t k = band_first[b]; k < band_first[b + 1]; ++k) ++start[by_band[k].cell];
      std::uint32_t first = band_first[b];
      for (std::size_t c = c0; c < c1; ++c) first += std::exchange(start[c], first);
      for (std::uint32_t k = band_first[b]; k < band_first[b + 1]; ++k) ordered[start[by_band[k].cell]++] = by_band[k];
      for (std::size_t c = c1 - 1; c > c0; --c) start[c] = start[c - 1];
      start[c0] = band_first[b];
    }
  });
  start[cells] = placed;
  return ordered;
}

}  // namespace

Line_Layer::Line_Layer() = default;
Line_Layer::~Line_Layer() = default;

void Line_Layer::Build(const Line_Layer_Source& s) {
  // The index before is given back first: the new one is built in its
  // memory rather than in fresh pages beside it, and the two are never held
  // at once.
  index_.reset();
  auto ix = std::make_unique<Index>();
  // The extent, taken as the data extents take positions; the grid's box
  // of the finite ones.
  Extent_Box box, finite(1e300, -1e300);
  auto take = [&](Double x, Double y) {
    box.Take(x, y);
    if (std::isfinite(x) && std::isfinite(y)) finite.Take(x, y);
  };
  // The vertices' boxes taken by parts, then joined in the parts' order:
  // std::min and std::max keep the earlier of equal values (a 0 before a
  // -0), as one pass through them all does.
  Build_Team team(Build_Helpers_For(std::size_t(std::max<Pix>(std::max(s.vertices, s.points), 0))));
  const Sharing share(team);
  {
    const std::size_t n = std::size_t(std::max<Pix>(s.vertices, 0)), parts = share.Parts(n);
    std::vector<std::pair<Extent_Box, Extent_Box>> boxes(parts, {Extent_Box(), Extent_Box(1e300, -1e300)});
    share.Run(parts, [&](std::size_t p) {
      // Taken in boxes of the pass's own, which the vertices' reads cannot
      // touch: the compiler keeps them in registers.
      Extent_Box all = boxes[p].first, fin = boxes[p].second;
      const Pix e = Pix(Sharing::Begin(n, parts, p + 1));
      for (Pix j = Pix(Sharing::Begin(n, parts, p)) + 1; j <= e; ++j) {
        const Double x = s.xy[2 * j], y = s.xy[2 * j + 1];
        all.Take(x, y);
        if (std::isfinite(x) && std::isfinite(y)) fin.Take(x, y);
      }
      boxes[p] = {all, fin};
    });
    const auto join = [](Extent_Box& to, const Extent_Box& b) {
      to.min_x = std::min(to.min_x, b.min_x);
      to.max_x = std::max(to.max_x, b.max_x);
      to.min_y = std::min(to.min_y, b.min_y);
      to.max_y = std::max(to.max_y, b.max_y);
    };
    for (const auto& [all, fin] : boxes) {
      join(box, all);
      join(finite, fin);
    }
  }
  for (Pix k = 1; k <= s.points; ++k) take(s.point_xy[2 * k], s.point_xy[2 * k + 1]);
  ix->has_any = s.vertices + s.points > 0;
  ix->min_x = box.min_x, ix->min_y = box.min_y, ix->max_x = box.max_x, ix->max_y = box.max_y;
  if (finite.min_x > finite.max_x) finite = Extent_Box(0, 0);
  const Double fu0 = finite.min_x, fu1 = finite.max_x, fv0 = finite.min_y, fv1 = finite.max_y;
  ix->ox = (fu0 + fu1) / 2;
  ix->oy = (fv0 + fv1) / 2;
  const Double half_u = (fu1 - fu0) / 2, half_v = (fv1 - fv0) / 2;
  auto local_u = [&](Double x) { return float(x - ix->ox); };
  auto local_v = [&](Double y) { return float(y - ix->oy); };

  // The pieces, in the order of the source, with their pens.
  struct Raw {
    std::uint32_t source;   // first vertex in the source
    std::uint32_t word;     // as Piece::word
    Double u, v, extent;    // middle and longer side of its box, local
  };
  // Raw r put on a list, its vertices copied after those before it.
  auto put = [&](std::vector<Piece>& list, std::vector<float>& xy, const Raw& r) {
    const Piece listed{std::uint32_t(xy.size() / 2), r.word};
    list.push_back(listed);
    for (Pix j = r.source; j <= Pix(r.source) + listed.Segments(); ++j) {
      xy.push_back(local_u(s.xy[2 * j]));
      xy.push_back(local_v(s.xy[2 * j + 1]));
    }
  };
  // The polylines are read by parts, each part's pieces with pens of its
  // own numbered in the order it meets them; the pens of the whole are then
  // numbered part after part in that order, which is the order in which
  // the source meets them.
  struct Part_Pieces {
    std::vector<Raw> raw, painter;          // their pens the part's own
    std::vector<std::uint64_t> keys;        // the part's pens
    std::vector<Pen> pens;
    std::vector<std::uint32_t> pen_pieces;  // the solid pieces of each of its pens
    std::vector<std::uint32_t> pen;         // each of its pens' number in the whole
  };
  const std::size_t polylines = std::size_t(std::max<Pix>(s.polylines, 0));
  const std::size_t parts = share.Parts(polylines);
  std::vector<Part_Pieces> part(parts);
  share.Run(parts, [&](std::size_t p) {
    Part_Pieces& out = part[p];
    std::unordered_map<std::uint64_t, std::uint32_t> pen_of;
    // The pens last met, by a hash of their keys, spare the map's look-up
    // for most polylines (a key never has its top byte set, so ~0 is none).
    struct Pen_Memo {
      std::uint64_t key = ~std::uint64_t(0);
      std::uint32_t pen = 0;
    };
    Pen_Memo memo[64];
    constexpr Pix Block = 256;
    Line_Layer_Polyline block[Block];
    const Pix i0 = Pix(Sharing::Begin(polylines, parts, p)) + 1, i1 = Pix(Sharing::Begin(polylines, parts, p + 1));
    out.raw.reserve(std::size_t(std::max<Pix>(i1 - i0 + 1, 0)));
    for (Pix i = i0; i <= i1; ++i) {
      const Pix in_block = (i - i0) % Block;
      if (in_block == 0) s.polylines_of(Long(i), Long(std::min<Pix>(Block, i1 - i + 1)), block);
      const Line_Layer_Polyline& r = block[in_block];
      if (r.hidden || r.style < 0 || r.first < 1 || r.last > s.vertices || r.first >= r.last) continue;
      const std::uint64_t key = std::uint64_t(std::uint32_t(r.colour)) | (std::uint64_t(std::uint16_t(r.width)) << 32) |
                                (std::uint64_t(std::uint8_t(r.style)) << 48);
      Pen_Memo& m = memo[(key * 0x9E3779B97F4A7C15ull) >> 58];
      if (m.key != key) {
        auto [it, added] = pen_of.try_emplace(key, std::uint32_t(out.keys.size()));
        if (added) {
          out.keys.push_back(key);
          out.pens.push_back({r.colour, r.width, r.style});
        }
        m = {key, it->second};
      }
      const std::uint32_t pen = m.pen;
      const bool raster = std::max(r.width, 1) == 1 && r.style == 1;
      for (Pix a = r.first; a < r.last; a += PieceSegments) {
        const Pix b = std::min<Pix>(a + PieceSegments, r.last);
        Extent_Box local(1e300, -1e300);
        for (Pix j = a; j <= b; ++j) {
          const Double x = s.xy[2 * j], y = s.xy[2 * j + 1];
          if (std::isfinite(x) && std::isfinite(y)) local.Take(x - ix->ox, y - ix->oy);
        }
        if (local.min_x > local.max_x) continue;   // no finite vertex: nothing to draw
        const Raw piece{std::uint32_t(a), (pen << 4) | std::uint32_t(b - a - 1),
                        (local.min_x + local.max_x) / 2, (local.min_y + local.max_y) / 2,
                        std::max(local.max_x - local.min_x, local.max_y - local.min_y)};
        if (raster) {
          out.raw.push_back(piece);
          if (out.pen_pieces.size() <= pen) out.pen_pieces.resize(std::size_t(pen) + 1, 0);
          ++out.pen_pieces[pen];
        } else {
          out.painter.push_back(piece);
        }
      }
    }
  });
  std::size_t n = 0;
  std::vector<std::uint32_t> pen_pieces;   // the solid pieces of each pen
  {
    std::unordered_map<std::uint64_t, std::uint32_t> pen_of;
    for (Part_Pieces& q : part) {
      q.pen.resize(q.keys.size());
      for (std::size_t k = 0; k < q.keys.size(); ++k) {
        auto [it, added] = pen_of.try_emplace(q.keys[k], std::uint32_t(ix->pens.size()));
        if (added) ix->pens.push_back(q.pens[k]);
        q.pen[k] = it->second;
      }
      for (std::size_t k = 0; k < q.pen_pieces.size(); ++k) {
        if (q.pen_pieces[k] == 0) continue;
        if (pen_pieces.size() <= q.pen[k]) pen_pieces.resize(std::size_t(q.pen[k]) + 1, 0);
        pen_pieces[q.pen[k]] += q.pen_pieces[k];
      }
      n += q.raw.size();
    }
  }
  // A piece's word with the pen of the whole for its part's.
  const auto whole_word = [](const Part_Pieces& q, std::uint32_t word) { return (q.pen[word >> 4] << 4) | (word & 15); };

  // The solid pieces sorted by cell, then pen, then source order: read in
  // the source's order, each with its cell, they are put in the order of
  // their pens, each pen's in the source's, and then in their cells' order
  // (In_Cell_Order). The pieces and their vertices are then written in the
  // index's order, their vertices read from the source where they stand
  // (reads that do not wait on each other).
  ix->grid.Plan(-half_u, -half_v, 2 * half_u, 2 * half_v, n);
  {
    struct Dealt {
      std::uint32_t cell, source, word;
    };
    // Each part's count of each pen's pieces gives where they go. With more
    // pens than that has room for, the parts are dealt one after another
    // from one count.
    const std::size_t pens = pen_pieces.size();
    const bool by_parts = parts > 1 && parts * pens <= n;
    const std::size_t rows = by_parts ? parts : 1;
    std::vector<std::uint32_t> pen_next(rows * pens, 0);
    if (by_parts) {
      for (std::size_t p = 0; p < parts; ++p)
        for (std::size_t k = 0; k < part[p].pen_pieces.size(); ++k)
          if (part[p].pen_pieces[k] > 0) pen_next[p * pens + part[p].pen[k]] = part[p].pen_pieces[k];
    } else {
      std::copy(pen_pieces.begin(), pen_pieces.end(), pen_next.begin());
    }
    std::uint32_t dealt = 0;
    for (std::size_t pen = 0; pen < pens; ++pen)
      for (std::size_t p = 0; p < rows; ++p) dealt += std::exchange(pen_next[p * pens + pen], dealt);
    std::vector<Dealt> by_pen(n);
    std::vector<std::size_t> part_vertices(parts, 0);
    const auto deal = [&](std::size_t p) {
      Part_Pieces& q = part[p];
      std::uint32_t* next = pen_next.data() + (by_parts ? p * pens : 0);
      std::size_t vertices = 0;
      for (const Raw& r : q.raw) {
        const std::uint32_t word = whole_word(q, r.word);
        by_pen[next[word >> 4]++] = {ix->grid.Cell_Of(r.u, r.v, r.extent), r.source, word};
        vertices += (r.word & 15) + 2;
      }
      part_vertices[p] = vertices;
      std::vector<Raw>().swap(q.raw);
    };
    if (by_parts) {
      share.Run(parts, deal);
    } else {
      for (std::size_t p = 0; p < parts; ++p) deal(p);
    }
    std::size_t vertices = 0;
    for (const std::size_t v : part_vertices) vertices += v;
    const std::vector<Dealt> order = In_Cell_Order(std::move(by_pen), ix->grid.start, share);
    ix->pieces.resize(n);
    ix->xy.resize(2 * vertices);
    // Each part's first vertex, from the vertices of the parts before it
    // (a single part's is 0).
    const std::size_t copies = share.Parts(n);
    std::vector<std::uint32_t> copy_first(copies + 1, 0);
    if (copies > 1) share.Run(copies, [&](std::size_t p) {
      std::uint32_t m = 0;
      const std::size_t e = Sharing::Begin(n, copies, p + 1);
      for (std::size_t k = Sharing::Begin(n, copies, p); k < e; ++k) m += (order[k].word & 15) + 2;
      copy_first[p + 1] = m;
    });
    for (std::size_t p = 1; p <= copies; ++p) copy_first[p] += copy_first[p - 1];
    share.Run(copies, [&](std::size_t p) {
      const std::size_t k0 = Sharing::Begin(n, copies, p), e = Sharing::Begin(n, copies, p + 1);
      std::uint32_t vertex = copy_first[p];
      float* to = ix->xy.data() + 2 * std::size_t(vertex);
      // The vertices of the pieces a few places on are asked for ahead, so
      // that the reads of several pieces are under way at once.
      constexpr std::size_t Ahead = 48;
      for (std::size_t k = k0; k < e; ++k) {
        if (k + Ahead < e) __builtin_prefetch(s.xy + 2 * std::size_t(order[k + Ahead].source));
        const Dealt& r = order[k];
        ix->pieces[k] = {vertex, r.word};
        const Double* from = s.xy + 2 * std::size_t(r.source);
        const std::uint32_t m = (r.word & 15) + 2;
        for (std::uint32_t j = 0; j < m; ++j) {
          to[2 * j] = local_u(from[2 * j]);
          to[2 * j + 1] = local_v(from[2 * j + 1]);
        }
        to += 2 * m;
        vertex += m;
      }
    });
  }

  std::vector<Raw> painter_raw;
  for (const Part_Pieces& q : part)
    for (const Raw& r : q.painter) painter_raw.push_back({r.source, whole_word(q, r.word), r.u, r.v, r.extent});
  // The other pens' pieces in the order of their pens.
  std::stable_sort(painter_raw.begin(), painter_raw.end(),
                   [](const Raw& a, const Raw& b) { return (a.word >> 4) < (b.word >> 4); });
  for (const Raw& r : painter_raw) put(ix->painter_pieces, ix->painter_xy, r);

  // The points by cell, then source order, as the solid pieces are.
  {
    ix->point_grid.Plan(-half_u, -half_v, 2 * half_u, 2 * half_v, std::size_t(std::max<Pix>(s.points, 0)));
    struct Point_Item {
      std::uint32_t cell;
      float u, v;
    };
    std::vector<Point_Item> items;
    items.reserve(std::size_t(std::max<Pix>(s.points, 0)));
    for (Pix k = 1; k <= s.points; ++k) {
      const Double x = s.point_xy[2 * k], y = s.point_xy[2 * k + 1];
      if (!(std::isfinite(x) && std::isfinite(y))) continue;
      items.push_back({ix->point_grid.Cell_Of(x - ix->ox, y - ix->oy, 0), local_u(x), local_v(y)});
    }
    const std::vector<Point_Item> ordered = In_Cell_Order(std::move(items), ix->point_grid.start, share);
    ix->points.resize(2 * ordered.size());
    for (std::size_t k = 0; k < ordered.size(); ++k) {
      ix->points[2 * k] = ordered[k].u;
      ix->points[2 * k + 1] = ordered[k].v;
    }
  }
  index_ = std::move(ix);
  build_ = ++Builds;
}

bool Line_Layer::Extent(Double& min_x, Double& min_y, Double& max_x, Double& max_y) const {
  if (!index_ || !index_->has_any) return false;
  min_x = index_->min_x;
  min_y = index_->min_y;
  max_x = index_->max_x;
  max_y = index_->max_y;
  return true;
}

bool Line_Layer::Same_Index(const Line_Layer& other) const {
  if (!index_ || !other.index_) return !index_ && !other.index_;
  const Index &a = *index_, &b = *other.index_;
  const auto bits = [](const auto& x, const auto& y) {
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
  };
  const auto pen_bits = [](const std::vector<Pen>& x, const std::vector<Pen>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Pen& p, const Pen& q) {
      return p.colour == q.colour && p.width == q.width && p.style == q.style;
    });
  };
  const auto piece_bits = [](const std::vector<Piece>& x, const std::vector<Piece>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const Piece& p, const Piece& q) { return p.vertex == q.vertex && p.word == q.word; });
  };
  const auto grid_bits = [&](const Loose_Grid& x, const Loose_Grid& y) {
    return bits(std::vector<Double>{x.min_u, x.min_v}, std::vector<Double>{y.min_u, y.min_v}) && bits(x.start, y.start) &&
           std::equal(x.levels.begin(), x.levels.end(), y.levels.begin(), y.levels.end(),
                      [](const Loose_Grid::Level& p, const Loose_Grid::Level& q) {
                        return std::memcmp(&p.size, &q.size, sizeof p.size) == 0 && p.nu == q.nu && p.nv == q.nv &&
                               p.first == q.first;
                      });
  };
  return a.has_any == b.has_any &&
         bits(std::vector<Double>{a.min_x, a.min_y, a.max_x, a.max_y, a.ox, a.oy},
              std::vector<Double>{b.min_x, b.min_y, b.max_x, b.max_y, b.ox, b.oy}) &&
         pen_bits(a.pens, b.pens) && piece_bits(a.pieces, b.pieces) && piece_bits(a.painter_pieces, b.painter_pieces) &&
         bits(a.xy, b.xy) && bits(a.painter_xy, b.painter_xy) && bits(a.points, b.points) && grid_bits(a.grid, b.grid) &&
         grid_bits(a.point_grid, b.point_grid);
}

std::size_t Line_Layer::Memory_Bytes() const {
  if (!index_) return 0;
  const Index& ix = *index_;
  return sizeof ix + ix.pens.capacity() * sizeof(Pen) + (ix.pieces.capacity() + ix.painter_pieces.capacity()) * sizeof(Piece) +
         (ix.xy.capacity() + ix.painter_xy.capacity() + ix.points.capacity()) * sizeof(float) + ix.grid.Bytes() +
         ix.point_grid.Bytes();
}

void Line_Layer::Draw(Plan_Canvas& c, Plan_Picture& picture, const Line_Layer_Look& look) const {
  if (!index_) return;
  const Index& ix = *index_;
  if (ix.pieces.empty() && ix.painter_pieces.empty() && ix.points.empty()) return;
  if (!picture.line_layer) picture.line_layer = std::make_shared<Line_Layer_Picture>();
  Line_Layer_Picture& p = *picture.line_layer;
  const Plan_View& v = c.view;
  const int w = c.width, h = c.height;
  const Pixel_Lattice at = Lattice_Of(v);
  bool fresh = !p.valid || p.build != build_ || !(p.look == look) || p.image.width() != w || p.image.height() != h ||
               !Same_Scale(p.ppm_x, at.ppm_x) || !Same_Scale(p.ppm_y, at.ppm_y) || p.pic_height != v.PlanPicHeight;
  Pix col0 = at.col0, row0 = at.row0;
  if (!fresh) {
    if (p.base_x == at.base_x && p.base_y == at.base_y && p.ppm_x == at.ppm_x && p.ppm_y == at.ppm_y) {
      // The pixels of the picture's pans: it moves by whole pixels.
    } else if (at.panned) {
      fresh = true;
    } else {
      // Where the view's pixels lie in the layer's grid.
      const Double ec = (v.ViewYMin - p.base_y) * p.ppm_y, er = -(v.ViewXMin - p.base_x) * p.ppm_x;
      const Double dc = std::nearbyint(ec), dr = std::nearbyint(er);
      // A view of its own moved by part of a pixel puts the lines elsewhere
      // within their pixels, as it does the points: drawn afresh. A
      // millionth of a pixel is the arithmetic's, not the view's.
      constexpr Double WholePixel = 1e-6;
      if (!(std::fabs(ec - dc) <= WholePixel && std::fabs(er - dr) <= WholePixel)) {
        fresh = true;
      } else {
        col0 = Pix(dc);
        row0 = Pix(dr);
      }
    }
    // A pan of a whole picture or more, or far from the first view, is
    // drawn afresh as well.
    if (!fresh && (std::abs(col0 - p.col0) >= w || std::abs(row0 - p.row0) >= h || std::abs(col0) > 262144 ||
                   std::abs(row0) > 262144))
      fresh = true;
  }
  if (fresh) {
    if (p.image.width() != w || p.image.height() != h) p.image = QImage(w, h, QImage::Format_ARGB32);
    p.image.fill(0);
    p.valid = true;
    p.build = build_;
    p.look = look;
    p.ppm_x = at.ppm_x;
    p.ppm_y = at.ppm_y;
    p.pic_height = v.PlanPicHeight;
    p.base_x = at.base_x;
    p.base_y = at.base_y;
    p.col0 = at.col0;
    p.row0 = at.row0;
    Draw_Clip(ix, p, {at.col0, at.row0, at.col0 + w, at.row0 + h});
  } else if (col0 != p.col0 || row0 != p.row0) {
    const Pix dc = col0 - p.col0, dr = row0 - p.row0;
    Shift_Image(p.image, dc, dr);
    p.col0 = col0;
    p.row0 = row0;
    // The strip of columns uncovered, whole; then the strip of rows beside it.
    const Pix c0 = dc > 0 ? col0 + w - dc : col0, c1 = dc > 0 ? col0 + w : col0 - dc;
    if (dc != 0) Draw_Clip(ix, p, {c0, row0, c1, row0 + h});
    const Pix r0 = dr > 0 ? row0 + h - dr : row0, r1 = dr > 0 ? row0 + h : row0 - dr;
    const Pix rest0 = dc > 0 ? col0 : c1, rest1 = dc > 0 ? c0 : col0 + w;
    if (dr != 0) Draw_Clip(ix, p, {dc != 0 ? rest0 : col0, r0, dc != 0 ? rest1 : col0 + w, r1});
  }
  if (c.raster.bits && c.raster.width == w && c.raster.height == h) {
    Copy_Inked(c.raster, p.image);
  } else {
    c.painter.drawImage(0, 0, p.image);
  }
}

bool Can_Draw_Line_Layer(Line_Layer_Path way) {
#if BROLVEX_RASTER_AVX2
  if (way == Line_Layer_Path::Avx2) return HaveAvx2;
#else
  if (way == Line_Layer_Path::Avx2) return false;
#endif
  return true;
}
void Set_Line_Layer_Widest_Path(Line_Layer_Path way) { WidestPath = way; }
void Set_Line_Layer_Build_Helpers(int helpers) { BuildHelpers = helpers; }

void Note_Background_Layer_Changed() { ++BackgroundLayerChanges; }
std::uint64_t Background_Layer_Changes() { return BackgroundLayerChanges; }
std::uint64_t Line_Layer_Pixels_Drawn() { return PixelsDrawn; }
std::uint64_t Line_Layer_Pieces_Visited() { return PiecesVisited.load(std::memory_order_relaxed); }

}  // namespace brolvex
