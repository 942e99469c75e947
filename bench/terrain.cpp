// The terrain model at full size: 29,999 points spread evenly over a square
// kilometre at (-35000, 12000). Each figure is printed beside a baseline run
// in the same process, with their ratio:
//   the model's triangulation of the first 1,000, 10,000 and all 29,999
//   points, and of 100,000 over the same square, against a bare Delaunay
//   triangulation of the same points (CGAL's bulk insertion: spatially
//   sorted, exact predicates);
//   the volume of a 200-point boundary against that triangulation;
//   one frame of the 3-D view at about 60,000 triangles against drawing its
//   lines, already in pixels, with a plain painter;
//   one height under the mouse against a bare pass over the triangle list.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "core/State.h"
#include "terrain/Terrain_State.h"
#include "terrain/tin/Delaunay.h"
#include "terrain/tin/Tin_Build.h"
#include "terrain/tin/Tin_Query.h"
#include "terrain/tin/Tin_Volume.h"
#include "terrain/view3d/Wireframe_Model.h"

using namespace brolvex;

namespace {

constexpr Long Points = 29999;

double Best_Ms(int runs, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

void Report(const char* what, double ms, double baseline_ms, const char* goal) {
  std::printf("%-52s %9.3f ms  baseline %9.3f ms  ratio %6.2f  (%s)\n", what, ms, baseline_ms, ms / baseline_ms, goal);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir site;
  GenbaFolder = site.path() + QLatin1Char('/');
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> u(0, 1000);
  // 29,799 points at random and a boundary of 200 points on a circle of
  // 400 m about the middle: the list's 29,999.
  PointCount = 0;
  for (Long i = 1; i <= Points - 200; ++i) {
    PointX[i] = -35000 + u(random);
    PointY[i] = 12000 + u(random);
    PointH[i] = 20 + u(random) * 0.01;
    PointKind[i] = 1;
    ++PointCount;
  }
  std::vector<Long> boundary;
  for (int k = 0; k < 200; ++k) {
    const double a = k * 2 * 3.14159265358979 / 200;
    ++PointCount;
    PointX[PointCount] = -34500 + 400 * std::cos(a);
    PointY[PointCount] = 12500 + 400 * std::sin(a);
    PointH[PointCount] = 20;
    PointKind[PointCount] = 1;
    boundary.push_back(PointCount);
  }
  std::vector<double> x{0}, y{0};
  for (Long i = 1; i <= Points; ++i) {
    x.push_back(PointX[i]);
    y.push_back(PointY[i]);
  }
  // Past the site's list, for the triangulation alone: 100,000 points over
  // the same square.
  constexpr Long Largest = 100000;
  for (Long i = Points + 1; i <= Largest; ++i) {
    x.push_back(-35000 + u(random));
    y.push_back(12000 + u(random));
  }

  // The triangulation at three sizes (the first points of the list), each
  // run beside the bare bulk insertion of the same points, the two taking
  // turns so that the machine's load falls on both alike; the best of each,
  // and the median of the turns' own ratios.
  using K = CGAL::Exact_predicates_inexact_constructions_kernel;
  for (const Long size : {Long(1000), Long(10000), Points, Largest}) {
    std::vector<double> vx, vy;
    vx.reserve(std::size_t(size) + 4);
    vy.reserve(std::size_t(size) + 4);
    double bare = 1e300, ours = 1e300;
    std::vector<double> ratios;
    const int turns = size >= 100000 ? 10 : size >= 29999 ? 25 : size >= 10000 ? 40 : 100;
    for (int turn = 0; turn < turns; ++turn) {
      const double b = Best_Ms(1, [&] {
        std::vector<K::Point_2> p;
        p.reserve(std::size_t(size));
        for (Long i = 1; i <= size; ++i) p.emplace_back(x[i], y[i]);
        CGAL::Delaunay_triangulation_2<K> dt;
        dt.insert(p.begin(), p.end());
      });
      vx.assign(x.begin(), x.begin() + size + 1);
      vy.assign(y.begin(), y.begin() + size + 1);
      const double o = Best_Ms(1, [&] { Triangulate_Vertices(size, vx, vy); });
      bare = std::min(bare, b);
      ours = std::min(ours, o);
      ratios.push_back(o / b);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::string what = "Triangulate_Vertices, " + QLocale(QLocale::English).toString(int(size)).toStdString() + " points";
    Report(what.c_str(), ours, bare, "goal: ratio under 1.05");
    std::printf("%-52s median of the turns' ratios %.2f (%d turns)\n", "", ratios[ratios.size() / 2], turns);
  }
  const double bare = Best_Ms(3, [&] {
    std::vector<K::Point_2> p;
    p.reserve(Points);
    for (Long i = 1; i <= Points; ++i) p.emplace_back(x[i], y[i]);
    CGAL::Delaunay_triangulation_2<K> dt;
    dt.insert(p.begin(), p.end());
  });

  const double volume = Best_Ms(3, [&] { Calc_Tin_Volume(20, 0, boundary, QStringLiteral("B")); });
  Report("Calc_Tin_Volume, 200-point boundary on 29,999 points", volume, bare, "against the bare triangulation");

  const Tin_Build_Result built = Make_Tin();
  Wireframe_Model view;
  QImage surface(1600, 900, QImage::Format_RGB32);
  Module3D.ViewWidth = 1600;
  Module3D.ViewHeight = 900;
  view.LoadTinFile(0, GenbaFolder + QStringLiteral("TIN/TIN3D.txt"));
  view.LoadTinFile(1, GenbaFolder + QStringLiteral("TIN/基準面_TIN.txt"));
  const double frame = Best_Ms(5, [&] { view.engine_render(surface); });
  // The same lines, already in pixels, drawn with a plain painter.
  const std::vector<QLine> pixels = view.Pixel_Lines();
  const double plain = Best_Ms(5, [&] {
    QPainter p(&surface);
    p.fillRect(surface.rect(), Qt::white);
    p.setPen(QPen(Qt::blue, 1));
    p.drawLines(pixels.data(), int(pixels.size()));
  });
  std::printf("(%d triangles, %d edges)\n", int(built.triangles), int(view.EdgeCount()));
  Report("A frame of the 3-D view", frame, plain, "goal: under 40 ms");

  TinShown = 1;
  std::uniform_real_distribution<double> ux(-35000, -34000), uy(12000, 13000);
  std::vector<std::pair<double, double>> at;
  for (int k = 0; k < 200; ++k) at.emplace_back(ux(random), uy(random));
  double sink = 0;
  const double height = Best_Ms(3, [&] {
                          for (auto [qx, qy] : at) sink += Get_Tin_Height(qx, qy);
                        }) /
                        double(at.size());
  const double pass = Best_Ms(3, [&] {
                        for (auto [qx, qy] : at)
                          for (Long j = 1; j <= TinTriangleCount; ++j)
                            sink += PointX[TinTriangle[j].PointA] < qx ? 1 : 0;
                      }) /
                      double(at.size());
  Report("Get_Tin_Height", height, pass, "goal: under 2 ms");
  return sink == 12345.678 ? 1 : 0;
}
