// Direct drawing into the plan's back buffer for the figures a full redraw
// draws by the ten thousand: one-pixel lines in the plan's line styles,
// small circles, and texts from a cache of rendered characters. Painting
// these one by one through QPainter costs a microsecond or more each; here a
// line is a run of pixel writes. Everything is clipped to the image.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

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

// A one-pixel line between pixel centres, in style 2 to 5 with its dash
// pattern (others solid).
void Raster_Line(const Raster_Target& t, Double x0, Double y0, Double x1, Double y1, QRgb colour,
                 int style);
// A circle outline of a pixel radius about (cx, cy), filled first when `fill`.
void Raster_Circle(const Raster_Target& t, Double cx, Double cy, Double radius, QRgb colour,
                   bool fill, QRgb fill_colour);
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
// (it blends a text's glyphs as one mask, kept from one redraw to the next).
bool Raster_Text_By_Glyph(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                          const QFont& font);

}  // namespace brolvex
