// Direct drawing into the plan's back buffer for the figures a full redraw
// draws by the ten thousand: one-pixel lines in the plan's line styles,
// small circles, and texts from a cache of rendered characters. Painting
// these one by one through QPainter costs a microsecond or more each; here a
// line is a run of pixel writes. Everything is clipped to the image.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/Types.h"

namespace brolvex {

struct Raster_Target {
  uchar* bits = nullptr;
  qsizetype stride = 0;   // bytes per line
  int width = 0, height = 0;
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
};

// A target on an RGB32 image (nothing for another format).
Raster_Target Raster_Of(QImage& image);

// The image filled with one colour, as QImage::fill does. After a batch
// that the helping threads drew, an RGB32 image's rows lie in their
// processors' caches, and a plain fill would take every line back from
// them first (three times as long as from the filling thread's own):
// then the fill writes past the caches.
void Raster_Fill(QImage& image, const QColor& colour);

// A one-pixel line between pixel centres, in style 2 to 5 with its dash
// pattern (others solid).
void Raster_Line(const Raster_Target& t, Double x0, Double y0, Double x1, Double y1, QRgb colour,
                 int style);
// A circle outline of a pixel radius about (cx, cy), filled first when `fill`.
void Raster_Circle(const Raster_Target& t, Double cx, Double cy, Double radius, QRgb colour,
                   bool fill, QRgb fill_colour);
// The vertices of the arc about (cx, cy) with pixel radius r from drawing
// angle a to a + sweep, counter-clockwise (rows grow downwards), as a
// polyline fine enough to look round: vertex(x, y) for each, the first
// end first. The vertices follow by turning the radius vector one step at a
// time; a fresh sine and cosine every 64 vertices and at the last keep the
// turned vector within 1e-12 pixels of the exact one, and the ends exact.
template <class Vertex>
void For_Arc_Vertices(Double cx, Double cy, Double r, Double a, Double sweep, Vertex vertex) {
  const Double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(r, 0.25)));
  const int n = std::clamp(int(std::ceil(sweep / std::max(step, 1e-6))), 1, 20000);
  const Double d = sweep / n;
  const Double cd = std::cos(d), sd = std::sin(d);
  Double ux = std::cos(a), uy = std::sin(a);
  vertex(cx + r * ux, cy - r * uy);
  for (int i = 1; i <= n; ++i) {
    if (i % 64 == 0 || i == n) {
      const Double t = a + sweep * i / n;
      ux = std::cos(t);
      uy = std::sin(t);
    } else {
      const Double nx = ux * cd - uy * sd;
      uy = uy * cd + ux * sd;
      ux = nx;
    }
    vertex(cx + r * ux, cy - r * uy);
  }
}

// That arc as one-pixel solid lines between its vertices.
void Raster_Arc(const Raster_Target& t, Double cx, Double cy, Double r, Double a, Double sweep, QRgb colour);

// Figures recorded in the order they are drawn and drawn in horizontal
// bands by a few threads (when some sixteen thousand are recorded; a
// smaller batch is drawn by the recording thread alone): from then on the
// other threads draw the figures recorded so far while the recording
// thread records more, and it joins them once it is done. Every
// band draws every figure that reaches it, in the order recorded, clipped
// to its rows, so each pixel takes the same writes and blends in the same
// order as when the figures are drawn one by one, and ends the same. A free
// thread takes any band left, so one held up by the machine delays only
// its band. Only one batch records at a time: while one does, another
// draws its figures at once. Nothing else may draw on the target, nor
// read it, between the first figure recorded and Draw (the threads may be
// drawing on it by then).
struct Raster_Batch_Store;
struct Raster_Batch_Store_Figure;
class Raster_Batch {
 public:
  // In `bands` bands, drawn by the recording thread and one more for each
  // processor beside it (up to four more); 0: two for each drawing thread,
  // the recording one and one for each processor free at the moment beside
  // it, up to four more. With none free (a busy machine), or where the
  // recording thread may run on one processor only, one band: it draws
  // them all.
  explicit Raster_Batch(const Raster_Target& t, int bands = 0);
  ~Raster_Batch();   // draws what is left
  Raster_Batch(const Raster_Batch&) = delete;
  Raster_Batch& operator=(const Raster_Batch&) = delete;

  // As Raster_Line, Raster_Circle, Raster_Arc and Raster_Text; a text
  // that Raster_Text would refuse is refused here at once.
  void Line(Double x0, Double y0, Double x1, Double y1, QRgb colour, int style);
  void Circle(Double cx, Double cy, Double radius, QRgb colour, bool fill, QRgb fill_colour);
  void Arc(Double cx, Double cy, Double r, Double a, Double sweep, QRgb colour);
  bool Text(Double x, Double y, const QString& text, QRgb colour, const QFont& font);
  // Returns when every figure recorded so far is drawn; later ones start
  // a new drawing.
  void Draw();

 private:
  void Put(std::pair<float, float> extent, const Raster_Batch_Store_Figure& f);
  void Make_Room();

  Raster_Target target_;
  Raster_Batch_Store* store_ = nullptr;
};

// Runs draw(top, bottom) on bands of the rows [top, bottom) that together
// cover them once, each band on the calling thread or on one of the pool's
// threads that draw a batch's bands, as many of them as there are
// processors free at the moment (none where the calling thread may run on
// one processor only, or while a batch records: then draw(top, bottom) runs
// here alone); returns when every band is drawn. `draw` writes only its
// band's rows.
void Raster_Draw_Bands(int top, int bottom, const std::function<void(int top, int bottom)>& draw);

// A text with its top-left corner at (x, y) in the font; false when the
// text has characters the cache does not hold (the caller paints it).
bool Raster_Text(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                 const QFont& font);
// The colour blended over n pixels by their coverages (0 to 255), each
// channel (colour a + pixel (255 - a)) / 255 rounded, opaque; a pixel of
// coverage 0 is left as it is.
void Raster_Blend_Run(QRgb* row, const uchar* coverage, int n, QRgb colour);
// The same text blended glyph by glyph, each glyph's coverage on its own in
// the text's order: the plain form whose pixels Raster_Text gives, faster
// (it blends a text's glyphs as one mask).
bool Raster_Text_By_Glyph(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                          const QFont& font);

}  // namespace brolvex
