// Texts written straight into the plan's buffer: the blend of a run of
// pixels against the per-pixel formula, and a text drawn as one mask against
// the same text blended glyph by glyph, on a noisy background, in fonts whose
// glyphs overlap their neighbours, wider than sixteen columns, partly outside
// the image; and figures drawn in bands on several threads against the same
// figures drawn one by one.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

#include "plan/PlanDraw.h"
#include "plan/PlanRaster.h"
#include "plan/PlanRasterInternals.h"

namespace brolvex {
namespace {

QRgb Expected_Blend(QRgb d, QRgb c, int a) {
  if (a == 0) return d;
  auto channel = [&](int shift) {
    const int v = int((c >> shift) & 0xFF) * a + int((d >> shift) & 0xFF) * (255 - a);
    return QRgb((2 * v + 255) / 510) << shift;   // v / 255 rounded
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

TEST(PlanRaster, BlendedRunsFollowThePerPixelFormula) {
  std::mt19937 random(48);
  std::vector<QRgb> row(96), want(96);
  std::vector<uchar> coverage(96);
  for (int round = 0; round < 4000; ++round) {
    const int start = int(random() % 16), n = int(random() % 72);
    const QRgb colour = random() | 0xFF000000u;
    for (int k = 0; k < 96; ++k) {
      row[k] = random();
      // Runs of nothing and of full ink as glyphs have them, between partial values.
      const unsigned kind = random() % 4;
      coverage[k] = kind == 0 ? 0 : kind == 1 ? 255 : uchar(random());
    }
    if (round % 5 == 0) std::fill(coverage.begin() + start, coverage.begin() + start + n / 2, 0);
    want = row;
    for (int k = start; k < start + n; ++k) want[k] = Expected_Blend(row[k], colour, coverage[k]);
    Raster_Blend_Run(row.data() + start, coverage.data() + start, n, colour);
    ASSERT_EQ(row, want) << "round " << round << " start " << start << " n " << n;
  }
}

TEST(PlanRaster, TextAsOneMaskGivesThePixelsOfItsGlyphsOneByOne) {
  struct Font_Case {
    int points;
    bool bold;
    qreal spacing;   // pixels between letters: negative makes glyphs overlap
  };
  const Font_Case fonts[] = {{9, false, 0}, {9, false, -3}, {14, true, -6}, {40, false, -12}, {40, true, 0}};
  const QString texts[] = {QStringLiteral("P12345"), QStringLiteral("WWWmw"), QStringLiteral("ij l1"),
                           QStringLiteral("境界杭A"), QStringLiteral(" "), QString()};
  std::mt19937 random(7);
  QImage noise(160, 70, QImage::Format_RGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
  std::vector<raster::Text_Blend> ways;
  for (const raster::Text_Blend way :
       {raster::Text_Blend::Glyphs_Avx512, raster::Text_Blend::Glyphs_Avx2, raster::Text_Blend::Mask})
    if (raster::Can_Blend_Text(way)) ways.push_back(way);
  int changed = 0;
  for (const Font_Case& f : fonts) {
    QFont font;
    font.setPointSize(f.points);
    font.setBold(f.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, f.spacing);
    for (const QString& text : texts) {
      for (int shot = 0; shot < 12; ++shot) {
        // Anywhere from partly off the left and top to partly off the right and bottom.
        const Double x = -40 + std::uniform_real_distribution<Double>(0, 220)(random);
        const Double y = -30 + std::uniform_real_distribution<Double>(0, 110)(random);
        const QRgb colour = random() | 0xFF000000u;
        QImage one = noise, by_glyph = noise;
        ASSERT_TRUE(Raster_Text(Raster_Of(one), x, y, text, colour, font));
        ASSERT_TRUE(Raster_Text_By_Glyph(Raster_Of(by_glyph), x, y, text, colour, font));
        ASSERT_EQ(one, by_glyph) << f.points << "pt spacing " << f.spacing << " \"" << text.toStdString()
                                 << "\" at " << x << "," << y;
        changed += one != noise;
        // Every way this processor can blend a text gives those pixels, on
        // the whole image and on a band of its rows.
        const Raster_Target target = Raster_Of(one);
        std::vector<raster::Placed_Glyph> placed;
        ASSERT_TRUE(raster::Place_Text(target, x, text, raster::Cache_For(font), placed));
        if (placed.empty()) continue;
        const int top = int(std::lround(y));
        for (const raster::Text_Blend way : ways) {
          for (const raster::Rows rows : {raster::Rows{0, noise.height()}, raster::Rows{std::clamp(top + 3, 0, noise.height()), std::clamp(top + 9, 0, noise.height())}}) {
            QImage image = noise;
            raster::Text_Mask mask;
            raster::Blend_Text(Raster_Of(image), rows, placed.data(), placed.size(), top, colour, mask, way);
            for (int row = 0; row < noise.height(); ++row) {
              const bool on = row >= rows.top && row < rows.bottom;
              ASSERT_EQ(0, std::memcmp(image.constScanLine(row), (on ? by_glyph : noise).constScanLine(row),
                                       std::size_t(image.bytesPerLine())))
                  << "way " << int(way) << " rows " << rows.top << "-" << rows.bottom << " row " << row << " \""
                  << text.toStdString() << "\" at " << x << "," << y;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(changed, 100);   // most texts land on the image
  // A character the cache cannot hold is left to the caller, by both.
  QImage image = noise;
  const QString surrogate = QString::fromUcs4(U"\U00020BB7");
  EXPECT_FALSE(Raster_Text(Raster_Of(image), 10, 10, surrogate, 0xFF000000u, QFont()));
  EXPECT_FALSE(Raster_Text_By_Glyph(Raster_Of(image), 10, 10, surrogate, 0xFF000000u, QFont()));
  EXPECT_EQ(image, noise);
}

// The walk of a one-pixel line from its first end, every pixel looked at:
// the line clipped to the image widened by a pixel, then the integer walk
// between the end pixels, on and off by the style's dash pattern.
void Plain_Line(QImage& image, Double x0, Double y0, Double x1, Double y1, QRgb colour, int style) {
  const auto c = Clip_Segment_To_View(x0, y0, x1, y1, -1, -1, image.width(), image.height());
  if (!c) return;
  int x = int(std::floor(c->x1)), y = int(std::floor(c->y1));
  const int ex = int(std::floor(c->x2)), ey = int(std::floor(c->y2));
  const std::vector<int> patterns[] = {{4, 2}, {1, 2}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}};
  const std::vector<int> solid = {1, 0};
  const std::vector<int>& on_off = style >= 2 && style <= 5 ? patterns[style - 2] : solid;
  const int dx = std::abs(ex - x), dy = -std::abs(ey - y), sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  const int period = std::accumulate(on_off.begin(), on_off.end(), 0);
  int err = dx + dy;
  for (Long pixel = 0;; ++pixel) {
    // The pattern's place of this pixel.
    int at = int(pixel % period), k = 0;
    for (; at >= on_off[std::size_t(k)]; ++k) at -= on_off[std::size_t(k)];
    if (k % 2 == 0 && x >= 0 && x < image.width() && y >= 0 && y < image.height()) image.setPixel(x, y, colour);
    if (x == ex && y == ey) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Long lines in every direction (steep and flat, both ways, the diagonals,
// level and upright) and style, some with ends far off the image, drawn
// alone and in bands whose walks start far from the line's first end,
// against the plain walk.
TEST(PlanRaster, LinesStartedOnAnyRowGiveThePixelsOfTheWalkFromTheFirstEnd) {
  const int width = 230, height = 170;
  std::mt19937 random(77);
  auto within = [&](Double lo, Double hi) { return std::uniform_real_distribution<Double>(lo, hi)(random); };
  QImage blank(width, height, QImage::Format_RGB32);
  blank.fill(0xFF000000u);
  int drawn = 0;
  for (int round = 0; round < 400; ++round) {
    const int style = round % 7;
    Double x0 = within(-20, width + 20), y0 = within(-20, height + 20);
    const Double angle = round % 8 * M_PI / 4 + (round % 3 == 0 ? 0 : within(-0.78, 0.78));
    const Double length = round % 5 == 0 ? 5000 : within(1, 400);
    Double x1 = x0 + length * std::cos(angle), y1 = y0 + length * std::sin(angle);
    if (round % 11 == 0) std::swap(x0, x1), std::swap(y0, y1);
    QImage plain = blank, alone = blank, banded;
    Plain_Line(plain, x0, y0, x1, y1, 0xFFFFFFFFu, style);
    Raster_Line(Raster_Of(alone), x0, y0, x1, y1, 0xFFFFFFFFu, style);
    ASSERT_EQ(alone, plain) << "round " << round << " style " << style;
    for (const int bands : {5, height}) {
      banded = blank;
      {
        Raster_Batch batch(Raster_Of(banded), bands);
        batch.Line(x0, y0, x1, y1, 0xFFFFFFFFu, style);
      }
      ASSERT_EQ(banded, plain) << "round " << round << " style " << style << " in " << bands << " bands";
    }
    drawn += plain != blank;
  }
  EXPECT_GT(drawn, 300);
}

// Many overlapping figures of every kind, in a fixed random order: lines of
// every style and direction (some partly or wholly off the image, some with
// huge or undefined ends), circles filled and not (some at huge or
// undefined centres), arcs, and texts in two fonts.
struct Figure_Case {
  int kind;                // 0 line, 1 circle, 2 text, 3 arc
  Double a, b, c, d, e;    // an arc's: centre, radius, first angle, sweep
  QRgb colour, fill;
  int style;
  QString text;
};

// A picture of random opaque pixels, so that a pixel a drawing leaves
// untouched or blends wrongly shows.
QImage Noise_Image(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  QImage noise(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) noise.setPixel(x, y, random() | 0xFF000000u);
  return noise;
}

std::vector<Figure_Case> Random_Figures(int count, int width, int height) {
  std::mt19937 random(1948);
  auto within = [&](Double lo, Double hi) { return std::uniform_real_distribution<Double>(lo, hi)(random); };
  const QString texts[] = {QStringLiteral("P12345"), QStringLiteral("WWWmw"), QStringLiteral("境界杭A"),
                           QStringLiteral("ij l1"), QString()};
  std::vector<Figure_Case> out;
  for (int i = 0; i < count; ++i) {
    Figure_Case f{int(random() % 4), 0, 0, 0, 0, 0, QRgb(random() | 0xFF000000u), QRgb(random() | 0xFF000000u),
                  int(random() % 7), {}};
    if (f.kind == 0) {
      f.a = within(-30, width + 30);
      f.b = within(-30, height + 30);
      f.c = f.a + within(-80, 80);
      f.d = f.b + within(-120, 120);
      if (i % 97 == 0) f.d = 1e300;
      if (i % 101 == 0) f.c = std::nan("");
    } else if (f.kind == 1) {
      f.a = within(-10, width + 10);
      f.b = within(-10, height + 10);
      f.c = int(random() % 9);
      f.style = int(random() % 2);
      if (i % 89 == 0) f.b = std::nan("");
      if (i % 83 == 0) f.a = -1e300;
    } else if (f.kind == 3) {
      f.a = within(-20, width + 20);
      f.b = within(-20, height + 20);
      f.c = within(0.5, 60);
      f.d = within(0, 6.283);
      f.e = within(0.01, 6.283);
    } else {
      f.a = within(-40, width);
      f.b = within(-20, height);
      f.style = int(random() % 2);
      f.text = texts[random() % 5];
    }
    out.push_back(f);
  }
  return out;
}

TEST(PlanRaster, FiguresDrawnInBandsGiveThePixelsOfDrawingThemOneByOne) {
  QFont small, large;
  small.setPointSize(9);
  large.setPointSize(20);
  large.setLetterSpacing(QFont::AbsoluteSpacing, -4);
  const int width = 300, height = 130;
  // More figures than a batch draws on its own thread, so that the bands
  // draw while later figures are recorded (those after the 4,100th, which
  // the last drawing leaves on top).
  const std::vector<Figure_Case> figures = Random_Figures(40000, width, height);
  const QImage noise = Noise_Image(width, height, 3);

  QImage one_by_one = noise;
  const Raster_Target direct = Raster_Of(one_by_one);
  for (const Figure_Case& f : figures) {
    if (f.kind == 0) Raster_Line(direct, f.a, f.b, f.c, f.d, f.colour, f.style);
    if (f.kind == 1) Raster_Circle(direct, f.a, f.b, f.c, f.colour, f.style != 0, f.fill);
    if (f.kind == 2) { ASSERT_TRUE(Raster_Text(direct, f.a, f.b, f.text, f.colour, f.style ? large : small)); }
    if (f.kind == 3) Raster_Arc(direct, f.a, f.b, f.c, f.d, f.e, f.colour);
  }
  ASSERT_NE(one_by_one, noise);

  // Bands: one, a few, more than threads, one per row, more than rows (as
  // many as there are rows); 0 the machine's own choice. The batch is also
  // drawn part way, and a second batch while the first records draws its
  // figures at once.
  for (const int bands : {1, 2, 3, 7, height, 4 * height, 0}) {
    QImage banded = noise;
    const Raster_Target t = Raster_Of(banded);
    {
      Raster_Batch batch(t, bands);
      for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure_Case& f = figures[i];
        if (i == 2500) batch.Draw();
        if (i >= 4000 && i < 4100) {
          Raster_Batch inner(t, bands);   // the first holds the store: drawn at once
          batch.Draw();
          if (f.kind == 0) inner.Line(f.a, f.b, f.c, f.d, f.colour, f.style);
          if (f.kind == 1) inner.Circle(f.a, f.b, f.c, f.colour, f.style != 0, f.fill);
          if (f.kind == 2) { ASSERT_TRUE(inner.Text(f.a, f.b, f.text, f.colour, f.style ? large : small)); }
          if (f.kind == 3) inner.Arc(f.a, f.b, f.c, f.d, f.e, f.colour);
          continue;
        }
        if (f.kind == 0) batch.Line(f.a, f.b, f.c, f.d, f.colour, f.style);
        if (f.kind == 1) batch.Circle(f.a, f.b, f.c, f.colour, f.style != 0, f.fill);
        if (f.kind == 2) { ASSERT_TRUE(batch.Text(f.a, f.b, f.text, f.colour, f.style ? large : small)); }
        if (f.kind == 3) batch.Arc(f.a, f.b, f.c, f.d, f.e, f.colour);
      }
      // A character the cache cannot hold is refused and draws nothing.
      EXPECT_FALSE(batch.Text(10, 10, QString::fromUcs4(U"\U00020BB7"), 0xFF000000u, small));
    }   // the rest is drawn as the batch ends
    ASSERT_EQ(banded, one_by_one) << bands << " bands";
  }
}

// A labelled batch, three texts in four, drawn in bands on the threads
// (each band laying out the texts that reach it) against the same texts
// drawn one by one: texts astride the bands' edges and the image's, above
// and below it and beside it (most of them, so that a text's pixels are
// not all drawn over by later ones), blank and empty, in twelve fonts,
// more than the cache keeps, so that fonts are put out and glyphs rendered
// again while the batch records; one text longer than a block of glyphs,
// and one refused.
TEST(PlanRaster, LabelledBatchDrawnInBandsGivesThePixelsOfItsTextsOneByOne) {
  std::vector<QFont> fonts;
  for (const int points : {7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 22}) {
    fonts.emplace_back();
    fonts.back().setPointSize(points);
    if (points % 3 == 0) fonts.back().setLetterSpacing(QFont::AbsoluteSpacing, -2);
  }
  const QString texts[] = {QStringLiteral("P12345"), QStringLiteral("No.7 W"), QStringLiteral("境界杭"),
                           QStringLiteral("gjy|"), QStringLiteral("  "), QString()};
  const int width = 800, height = 300;
  struct Label {
    Double x, y;
    QRgb colour;
    int font, text;   // text -1: a circle of radius 3 at (x, y)
  };
  std::mt19937 random(19);
  auto within = [&](Double lo, Double hi) { return std::uniform_real_distribution<Double>(lo, hi)(random); };
  std::vector<Label> labels;
  // More than a batch draws on its own thread between the fonts put out
  // and the long text, which is drawn on its own after those before it.
  for (int i = 0; i < 60000; ++i) {
    // The first 25,000 in nine fonts; then three more put out the oldest.
    Label l{within(-60, width + 10), within(-40, height + 20), QRgb(random() | 0xFF000000u),
            i < 25000 ? i % 9 : 9 + i % 3, i % 4 == 3 ? -1 : int(random() % 6)};
    if (l.text >= 0 && random() % 16 != 0) l.x = random() % 2 ? within(-900, -80) : within(width, width + 900);
    labels.push_back(l);
  }
  const QString longest(5000, u'x');
  const QImage noise = Noise_Image(width, height, 5);

  QImage one_by_one = noise;
  const Raster_Target direct = Raster_Of(one_by_one);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& l = labels[i];
    if (i == 50000) { ASSERT_TRUE(Raster_Text(direct, -3.5, 100.25, longest, l.colour, fonts[0])); }
    if (l.text < 0) {
      Raster_Circle(direct, l.x, l.y, 3, l.colour, false, 0);
    } else {
      ASSERT_TRUE(Raster_Text(direct, l.x, l.y, texts[l.text], l.colour, fonts[std::size_t(l.font)]));
    }
  }
  ASSERT_NE(one_by_one, noise);

  for (const int bands : {2, 3, 7, height, 0}) {
    QImage banded = noise;
    {
      Raster_Batch batch(Raster_Of(banded), bands);
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        if (i == 50000) { ASSERT_TRUE(batch.Text(-3.5, 100.25, longest, l.colour, fonts[0])); }
        if (i == 40000) { EXPECT_FALSE(batch.Text(50, 50, QString::fromUcs4(U"A\U00020BB7"), 0xFF000000u, fonts[9])); }
        if (l.text < 0) {
          batch.Circle(l.x, l.y, 3, l.colour, false, 0);
        } else {
          ASSERT_TRUE(batch.Text(l.x, l.y, texts[l.text], l.colour, fonts[std::size_t(l.font)]));
        }
      }
    }
    ASSERT_EQ(banded, one_by_one) << bands << " bands";
  }
}

// A fill gives the pixels of the image's own fill, byte for byte, after a
// batch drawn on one thread as after one drawn on the threads (then filled
// past the caches), at widths whose rows start and end inside the
// sixteen-byte lines, in an opaque colour and a see-through one.
TEST(PlanRaster, FillGivesThePixelsOfTheImagesOwnFill) {
  const int height = 40;
  for (const int bands : {1, 3}) {
    for (const int width : {1, 5, 301}) {
      QImage image(width, height, QImage::Format_RGB32);
      image.fill(Qt::black);
      {
        // More circles than a batch draws on its own thread.
        Raster_Batch batch(Raster_Of(image), bands);
        for (int k = 0; k < 20000; ++k) batch.Circle(k % width, k % height, 2, 0xFF2040E0u, k % 2 == 0, 0xFFE0E020u);
      }
      for (const QColor& colour : {QColor(10, 200, 30), QColor(255, 0, 0, 128)}) {
        QImage expected = image.copy();
        expected.fill(colour);
        Raster_Fill(image, colour);
        for (int y = 0; y < height; ++y)
          ASSERT_EQ(std::memcmp(image.constScanLine(y), expected.constScanLine(y), std::size_t(width) * 4), 0)
              << bands << " bands, width " << width << ", row " << y << ", " << colour.name(QColor::HexArgb).toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace brolvex
