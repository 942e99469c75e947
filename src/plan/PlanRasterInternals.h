// What the plan's rasterising shares between its files: the rows a drawing
// may write, the one-pixel figures drawn on them, and the glyph cache and
// text masks the texts are blended from. Only the plan's raster files use it.
#pragma once

#include <QFont>
#include <QString>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "plan/PlanRaster.h"
#include "platform/Vector_Paths.h"

namespace brolvex::raster {

#if BROLVEX_X86_EXTENSIONS
#define BROLVEX_RASTER_AVX2 1
// True when the processor runs AVX2 (asked once).
inline bool Processor_Has_Avx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return bool(__builtin_cpu_supports("avx2"));
  }();
  return has;
}
#endif

// The rows [top, bottom) of the image a drawing writes: all of them, or one
// band of them when a batch is drawn in bands.
struct Rows {
  int top, bottom;
};

inline Rows All_Rows(const Raster_Target& t) { return {0, t.height}; }

inline void Put(const Raster_Target& t, Rows rows, int x, int y, QRgb c) {
  if (unsigned(x) < unsigned(t.width) && y >= rows.top && y < rows.bottom) t.Row(y)[x] = c;
}

// The line in `style`, the circle (filled first when `fill`) and the arc's
// chords, as Raster_Line, Raster_Circle and Raster_Arc, on `rows` only.
void Draw_Line(const Raster_Target& t, Rows rows, Double x0, Double y0, Double x1, Double y1, QRgb colour,
               int style);
void Draw_Circle(const Raster_Target& t, Rows rows, Double cx, Double cy, Double radius, QRgb colour, bool fill,
                 QRgb fill_colour);
void Draw_Arc_Lines(const Raster_Target& t, Rows rows, Double cx, Double cy, Double r, Double a, Double sweep,
                    QRgb colour);


// A rendered character: its coverage trimmed to the inked box, placed by
// (dx, dy) from the pen position at the top of the line.
// Each row of coverage is `stride` bytes, a multiple of 16, zero past w, so
// that a text's rows are put together sixteen bytes at a time.
// For blending eight pixels at a time with AVX-512, `quads` has the same
// coverage with each value four times (once for each byte of its pixel):
// for each row, `eights` runs of 32 bytes, zero past w.
// With AVX2 the eight pixels are blended from `weights`: for each eight
// columns, for each row, two runs of 32 bytes, for the columns 0 1 4 5 and
// then 2 3 6 7 (the order the blend interleaves the pixels in), with a pair
// for each byte of those pixels: the image's weight and then the colour's.
// A colour byte's pair is 255 - a and a, its coverage; the alpha byte of an
// inked pixel takes the colour's alone (which is made opaque), that of a
// pixel without ink (also past w) the image's alone, so that the pixel
// stays as it was.
struct alignas(32) Weight_Run {
  uchar pair[16][2];
};
struct Glyph {
  std::vector<uchar> alpha;   // h rows of `stride` coverage values
  std::vector<uchar> quads;   // h rows of `eights` times 32 values
  std::vector<Weight_Run> weights;   // `eights` times h rows of 2 runs
  int w = 0, h = 0, dx = 0, dy = 0, stride = 0, eights = 0;
  Double advance = 0;
  bool made = false;   // rendered (an ASCII glyph of the cache's table)
};

// A text's glyphs put together into one coverage mask. Each pixel takes its
// first glyph's coverage; where a later glyph's ink meets it in the same
// pixel (neighbours share an edge column), the later coverage is kept in
// `seconds`, to be blended over it afterwards, in the glyphs' order. So the
// pixels are those of blending the glyphs one after the other.
struct Text_Mask {
  struct Second {
    int row, column;   // in the mask
    uchar alpha;       // the later glyph's coverage
    uchar earlier;     // the mask's before it
  };
  std::vector<int> lefts;   // each inked glyph's first column, from the first's
  int x0 = 0, y0 = 0;       // the mask's corner from the first glyph's column and the text's top
  int width = 0, height = 0, stride = 0;
  std::vector<uchar> mask;   // height rows of stride bytes
  std::vector<Second> seconds;
};

struct Glyph_Cache {
  QFont font;
  // Node-based, so that a glyph stays where it is while others are added.
  std::unordered_map<char16_t, Glyph> glyphs;
  // The ASCII characters, which nearly every label is made of, by code.
  std::vector<Glyph> ascii = std::vector<Glyph>(128);
  Double ascent = 0;
  int cell_height = 0;
  // The rows the ink of the glyphs rendered so far takes, from the line's
  // top: [ink_top, ink_bottom), within the cell; empty while none has ink.
  int ink_top = 0, ink_bottom = 0;
};

// The cache of the font, made when new (it may put out the oldest font's).
Glyph_Cache& Cache_For(const QFont& font);
// True when the font is new and its cache would put out the oldest.
bool Cache_Would_Put_Out(const QFont& font);

// A glyph of a text at its place: `left` the image column of its first
// coverage column.
struct Placed_Glyph {
  const Glyph* g;
  int left;
};

// The box of the placed glyphs' ink.
struct Ink_Box {
  int left, right, top, bottom;   // right and bottom past the last
};

// std::lround without the library call, for the pixel places a picture has
// (the same result: the fraction x - trunc(x) is exact below 2^52).
inline int Round_Pixel(Double x) {
  if (!(std::fabs(x) < 1e9)) return int(std::lround(x));
  // Without branches: a text's pen positions fall anywhere in a pixel.
  const int t = int(x);
  const Double f = x - Double(t);
  return t + int(f >= 0.5) - int(f <= -0.5);
}

// Lays the text out from (x, y) (top-left corner) into `placed`, the glyphs
// with ink, and into `ink` (when given) the box of their ink from the
// text's top at row 0; false when the text cannot be drawn from the cache.
bool Place_Text(const Raster_Target& t, Double x, const QString& text, Glyph_Cache& cache,
                std::vector<Placed_Glyph>& placed, Ink_Box* ink = nullptr);
// The glyph of each of the n characters into `out`, rendered where new;
// false when a character cannot be drawn from the cache (as Place_Text
// refuses the text).
bool Look_Up_Glyphs(Glyph_Cache& cache, const QChar* chars, std::size_t n, const Glyph** out);
// The inked ones of n glyphs looked up so, placed into `out` as Place_Text
// places them with the pen from x; returns how many.
inline std::size_t Place_Glyphs(const Glyph* const* glyphs, std::size_t n, Double x, Placed_Glyph* out) {
  Placed_Glyph* const first = out;
  Double pen = x;
  for (std::size_t k = 0; k < n; ++k) {
    const Glyph* g = glyphs[k];
    if (g->w > 0) *out++ = {g, Round_Pixel(pen) + g->dx};
    pen += g->advance;
  }
  return std::size_t(out - first);
}
// The mask of the placed glyphs (at least one).
void Compose_Text_Mask(const Placed_Glyph* placed, std::size_t count, Text_Mask& out);
// Blends the mask of a text whose first inked glyph starts at column `left`
// and whose top is row `top`.
void Blend_Text_Mask(const Raster_Target& t, Rows rows, const Text_Mask& m, int left, int top, QRgb colour);
// The ways a text can be blended, widest first: each glyph straight into
// the pixels with AVX-512 or with AVX2, or through a mask.
enum class Text_Blend { Glyphs_Avx512, Glyphs_Avx2, Mask };
// True when this processor can blend texts that way.
bool Can_Blend_Text(Text_Blend way);
// The placed glyphs (at least one) of a text whose top is row `top`, on
// `rows`: blended the widest way the processor has, not wider than
// `widest`; through a mask, the one made in `mask`. The pixels of blending
// the glyphs one after the other, whichever way.
void Blend_Text(const Raster_Target& t, Rows rows, const Placed_Glyph* placed, std::size_t count, int top,
                QRgb colour, Text_Mask& mask, Text_Blend widest = Text_Blend::Glyphs_Avx512);

}  // namespace brolvex::raster
