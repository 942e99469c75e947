// Jw_cad figure files: lines and arcs into the figure list at the file's
// scale, the file's x as Y and y as X.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "cadio/jwc/JwkReader.h"
#include "core/PlotList.h"
#include "platform/FileSave.h"

namespace brolvex {
namespace {

struct Jwk_Line { float x1, y1, x2, y2; };
struct Jwk_Arc { float x, y, r; qint32 start, end, turn; };

template <typename T>
void Put(QByteArray& b, qsizetype at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// A figure file with the comma list `list` and the given records.
QByteArray Jwk(const QByteArray& list, const std::vector<Jwk_Line>& lines, const std::vector<Jwk_Arc>& arcs,
               const QByteArray& header = "jw_cad(c)sym") {
  QByteArray b(400, '\0');
  b.replace(0, header.size(), header);
  b.replace(200, list.size(), list);
  for (const Jwk_Line& l : lines) {
    QByteArray r(22, '\0');
    Put(r, 0, l.x1), Put(r, 4, l.y1), Put(r, 8, l.x2), Put(r, 12, l.y2);
    b += r;
  }
  for (const Jwk_Arc& a : arcs) {
    QByteArray r(32, '\0');
    Put(r, 0, a.x), Put(r, 4, a.y), Put(r, 8, a.r), Put(r, 14, a.start), Put(r, 18, a.end), Put(r, 22, a.turn);
    b += r;
  }
  b += QByteArray("text and points after the records are not read");
  return b;
}

TEST(JwkReader, ScaleFromDivisorOrFactor) {
  struct Row {
    QByteArray list;
    double f;
  } rows[] = {{"1,1,0,0,0,0,0,0,100,", 0.01}, {"1,1,0,0,0,0,2.5,0,0,", 2.5}, {"1,1,", 0.0}};
  for (const Row& row : rows) {
    const auto r = Parse_Jwk_Figure(Jwk(row.list, {{0, 0, 0, 1000}}, {{10, 20, 4, 0, 5898150, 5898150}}));
    ASSERT_EQ(r.size(), 2u) << row.list.toStdString();
    EXPECT_EQ(r[0].Shape, 1);
    EXPECT_DOUBLE_EQ(r[0].X1, 0);
    EXPECT_DOUBLE_EQ(r[0].X2, 1000 * row.f);  // the file's y is the figure's X
    EXPECT_DOUBLE_EQ(r[0].Y2, 0);
    EXPECT_EQ(r[1].Shape, 2);
    EXPECT_DOUBLE_EQ(r[1].X1, 20 * row.f);
    EXPECT_DOUBLE_EQ(r[1].Y1, 10 * row.f);
    EXPECT_DOUBLE_EQ(r[1].Size, 4 * row.f);
    EXPECT_NEAR(r[1].X2, M_PI / 2, 1e-9);  // angles are not scaled
    EXPECT_NEAR(r[1].Y2, M_PI, 1e-9);
  }
}

TEST(JwkReader, FullCircleAndWrappedAngles) {
  const auto r = Parse_Jwk_Figure(Jwk("0,2,", {}, {{0, 0, 1, 1000, 1000, 7}, {0, 0, 1, -5898150, 0, 2000000000}}));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].X2, 0);
  EXPECT_EQ(r[0].Y2, 0);
  for (const double a : {r[1].X2, r[1].Y2}) {
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * M_PI);
  }
}

TEST(JwkReader, RefusedAndTruncatedFiles) {
  EXPECT_TRUE(Parse_Jwk_Figure(Jwk("1,0,", {{0, 0, 1, 1}}, {}, "jw_cad(c)data")).empty());
  EXPECT_TRUE(Parse_Jwk_Figure(Jwk("no comma", {{0, 0, 1, 1}}, {})).empty());
  EXPECT_TRUE(Parse_Jwk_Figure(QByteArray("jw_cad(c)sym")).empty());
  // Counts far beyond the records, or negative, read only what is there.
  QByteArray big = Jwk("1000000000,5,", {{0, 0, 1, 1}, {1, 1, 2, 2}}, {});
  big.chop(big.size() - 400 - 2 * 22);
  EXPECT_EQ(Parse_Jwk_Figure(big).size(), 2u);
  EXPECT_TRUE(Parse_Jwk_Figure(Jwk("-3,-1,", {{0, 0, 1, 1}}, {})).empty());
  EXPECT_TRUE(Parse_Jwk_Figure(Jwk("nan,inf,", {{0, 0, 1, 1}}, {})).empty());
}

TEST(JwkReader, FileFillsTheFigureList) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/Houi.JWK");
  ASSERT_TRUE(Save_File_Atomic(path, Jwk("2,0,0,0,0,0,1,0,0,", {{0, 0, 1, 2}, {3, 4, 5, 6}}, {})));
  EXPECT_TRUE(Read_Houi_Jwk(dir.path() + QStringLiteral("/houi.jwk")));
  ASSERT_EQ(PlotFigureCount, 2);
  EXPECT_DOUBLE_EQ(PlotFigure[2].X1, 4);
  EXPECT_DOUBLE_EQ(PlotFigure[0].X1, 4) << "the work slot holds the entry added last";
  EXPECT_FALSE(Read_Jwk_Part(dir.path() + QStringLiteral("/missing.jwk")));
  EXPECT_EQ(PlotFigureCount, 0);
}

}  // namespace
// The north arrows the program brings read as figures pointing up.
TEST(JwkReader, ProgramNorthArrowsRead) {
  const QDir houi(QStringLiteral(BROLVEX_FIXTURES "/../../resources/Houi"));
  const QStringList names = houi.entryList({QStringLiteral("*.jwk")}, QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    ASSERT_TRUE(Read_Houi_Jwk(houi.filePath(name))) << name.toStdString();
    ASSERT_GT(PlotFigureCount, 2) << name.toStdString();
    // The first stroke is the shaft, from the foot up to the tip (X is up).
    EXPECT_EQ(PlotFigure[1].Shape, 1);
    EXPECT_DOUBLE_EQ(PlotFigure[1].X1, -10);
    EXPECT_DOUBLE_EQ(PlotFigure[1].X2, 10);
    EXPECT_DOUBLE_EQ(PlotFigure[1].Y1, 0);
  }
}

}  // namespace brolvex
