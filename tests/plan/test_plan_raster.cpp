// Texts written straight into the plan's buffer: the blend of a run of
// pixels against the per-pixel formula, and a text drawn as one mask against
// the same text blended glyph by glyph, on a noisy background, in fonts whose
// glyphs overlap their neighbours, wider than sixteen columns, partly outside
// the image.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <random>

#include "plan/PlanRaster.h"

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

}  // namespace
}  // namespace brolvex
