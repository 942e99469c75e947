/*
 * Reads a triangulated surface from text files and draws its edges in perspective, turned by the
 * mouse. The vertex file (kind 0) must be loaded before the triangle file (kind 1), whose point
 * numbers are looked up in the map the first one builds. A drawing turns WorldVertices into
 * RotatedVertices, projects them, fits the shared window to the result and then draws the edges.
 * During a drag only ViewMatrix changes; the release writes the turned vertices back as the new
 * world.
 */
#include "terrain/view3d/Wireframe_Model.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "plan/PlanRaster.h"
#include "platform/Cp932.h"

namespace brolvex {

namespace {

constexpr Double Eye_Z = -700;
constexpr Double Focal_Length = 500;
// The highest point index a vertex file may name: the point list's capacity.
constexpr Long Max_Point_Index = 30000;

QColor Rgb(Long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QString Field(const QStringList& f, int n) { return n <= f.size() ? f[n - 1] : QString(); }

}  // namespace

// Vertices count from 1 and element 0 is a placeholder. The rotated copy is filled here as well,
// so that Mouse_Up has a valid value to copy even when no drawing has come in between.
void Wireframe_Model::AddPoint(Double x, Double y, Double z) {
  ++VertexCount_;
  WorldVertices.resize(static_cast<std::size_t>(VertexCount_) + 2);
  RotatedVertices.resize(static_cast<std::size_t>(VertexCount_) + 2);
  WorldVertices[VertexCount_] = {x, y, z, 1};
  RotatedVertices[VertexCount_] = MatrixMulVector(RotationMatrix(LastAngleX, LastAngleY), WorldVertices[VertexCount_]);
}

// A corner whose number lies outside the index map arrives as -1, and the edges that touch it are
// dropped here.
void Wireframe_Model::AddLine(Long from, Long to) {
  if (from < 0 || from > VertexCount_ || to < 0 || to > VertexCount_) return;
  Edges.push_back({from, to});
}

bool Wireframe_Model::LoadTinFile(int kind, const QString& path, QImage* surface) {
  LastAngleX = LastAngleY = AngleX_ = AngleY_ = 0;
  if (kind == 0) {
    // Element 0 is a placeholder: EdgeCount subtracts it and the loops over the edges start at 1.
    Edges.assign(1, EdgeRec{});
    VertexCount_ = 0;
    WorldVertices.assign(2, Vec4{});
    RotatedVertices.assign(2, Vec4{});
    TinIndexMap.clear();
  }
  const std::optional<QStringList> lines = Read_Cp932_Lines(path);
  if (!lines) return false;
  bool ok = true;
  if (kind == 0) {
    Double centre_east = 0, centre_north = 0;
    for (qsizetype k = 0; k < lines->size(); ++k) {
      const QStringList f = (*lines)[k].split(QLatin1Char(','));
      if (k == 0) continue;
      if (k == 1) {
        const Long n = Parse_Long(Field(f, 1).trimmed()).value_or(-1);
        // A size the point list cannot have marks a damaged file.
        if (n < 0 || n > Max_Point_Index) return false;
        TinIndexMap.assign(static_cast<std::size_t>(n) + 2, 0);
        centre_east = Parse_Double(Field(f, 2));
        centre_north = Parse_Double(Field(f, 3));
        continue;
      }
      const Long p = Parse_Long(Field(f, 2).trimmed()).value_or(-1);
      // The number is entered before AddPoint raises the count, hence the + 1: if the file's first
      // vertex is point 57, entry 57 becomes 1. When a number occurs twice, the later vertex takes
      // the entry.
      if (p >= 0 && p < static_cast<Long>(TinIndexMap.size())) TinIndexMap[p] = VertexCount_ + 1;
      // The plan position is taken relative to the centre in the second line, because the
      // rotations turn about the origin.
      AddPoint(Parse_Double(Field(f, 3)) - centre_east, Parse_Double(Field(f, 4)) - centre_north,
               Parse_Double(Field(f, 5)));
    }
  } else {
    auto vertex = [&](const QString& text) -> Long {
      const Long p = Parse_Long(text.trimmed()).value_or(-1);
      return p >= 0 && p < static_cast<Long>(TinIndexMap.size()) ? TinIndexMap[p] : -1;
    };
    for (const QString& line : *lines) {
      const QStringList f = line.split(QLatin1Char(','));
      const Long a = vertex(Field(f, 1)), b = vertex(Field(f, 2)), c = vertex(Field(f, 3));
      // Each triangle adds its own three edges, so an edge shared by two triangles is stored
      // twice.
      AddLine(a, b);
      AddLine(b, c);
      AddLine(c, a);
    }
    ViewMatrix = RotationMatrix(0, 0);
    AngleX_ = AngleY_ = 0;
    if (surface) engine_render(*surface);
  }
  return ok;
}

void Wireframe_Model::Transform_3d() {
  ProjectedVertices.assign(static_cast<std::size_t>(VertexCount_) + 1, Vec4{});
  for (Long i = 1; i <= VertexCount_; ++i) {
    const Vec4& r = RotatedVertices[i];
    const Double dz = r.z - Eye_Z;
    // A point at z = 0 is 700 from the eye, so x = 140 projects to 500 / 700 * 140 = 100. A point
    // at the eye, behind it or within 1 unit in front keeps the 0, 0 set above, which avoids a
    // division by zero.
    if (dz > 1) ProjectedVertices[i] = {Focal_Length / dz * r.x, Focal_Length / dz * r.y, 0, 0};
  }
}

// Needs the projection of Transform_3d. Only end points of edges count, so a vertex without an
// edge does not widen the window.
void Wireframe_Model::max_min_xy() {
  Double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool first = true;
  for (std::size_t k = 1; k < Edges.size(); ++k)
    for (Long i : {Edges[k].from, Edges[k].to}) {
      const Double x = ProjectedVertices[i].x * DrawScale, y = ProjectedVertices[i].y * DrawScale;
      if (first) {
        min_x = max_x = x;
        min_y = max_y = y;
        first = false;
      }
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  FitViewWindow(min_y, min_x, max_y, max_x);
}

void Wireframe_Model::engine_render(QImage& surface) {
  QPainter painter(&surface);
  painter.setPen(QPen(Rgb(line_colour), 1));
  painter.setBrush(Rgb(back_colour));
  painter.fillRect(surface.rect(), Rgb(back_colour));
  painter.drawRect(0, 0, surface.width() - 1, surface.height() - 1);
  if (EdgeCount() == 0 || VertexCount_ == 0) return;
  // The turn starts from WorldVertices at every drawing, not from the last rotated state, so the
  // steps of a drag do not add up.
  for (Long i = 1; i <= VertexCount_; ++i) RotatedVertices[i] = MatrixMulVector(ViewMatrix, WorldVertices[i]);
  Transform_3d();
  DrawScale = 1;
  max_min_xy();
  // Every vertex to its pixel once, then the edges as runs of pixels
  // written straight into the image, as the plan draws its lines: the
  // model of a large site (two surfaces of some ninety thousand edges
  // each) then turns as fast as the mouse moves.
  auto pixel = [this](Double v) { return static_cast<int>(std::nearbyint(std::clamp(v * DrawScale, -1e6, 1e6))); };
  std::vector<QPoint> at(static_cast<std::size_t>(VertexCount_) + 1);
  for (Long i = 0; i <= VertexCount_; ++i) {
    Double sy, sx;
    WorldToScreen(ProjectedVertices[i].y, ProjectedVertices[i].x, sy, sx);
    at[i] = QPoint(pixel(sx), pixel(sy));
  }
  // The painter must release the image before it is converted or its pixels are written directly.
  painter.end();
  if (!Raster_Of(surface).bits) surface.convertTo(QImage::Format_RGB32);
  // Fetched after the conversion, which can replace the pixel buffer.
  const Raster_Target target = Raster_Of(surface);
  const QRgb colour = Rgb(line_colour).rgb();
  for (std::size_t k = 1; k < Edges.size(); ++k) {
    const QPoint a = at[Edges[k].from], b = at[Edges[k].to];
    Raster_Line(target, a.x(), a.y(), b.x(), b.y(), colour, 1);
  }
}

// Valid only after engine_render, which sizes ProjectedVertices and fits the window used here.
std::vector<QLine> Wireframe_Model::Pixel_Lines() const {
  std::vector<QLine> lines;
  for (std::size_t k = 1; k < Edges.size(); ++k) {
    Double sy1, sx1, sy2, sx2;
    WorldToScreen(ProjectedVertices[Edges[k].from].y, ProjectedVertices[Edges[k].from].x, sy1, sx1);
    WorldToScreen(ProjectedVertices[Edges[k].to].y, ProjectedVertices[Edges[k].to].x, sy2, sx2);
    lines.emplace_back(int(std::nearbyint(sx1)), int(std::nearbyint(sy1)), int(std::nearbyint(sx2)),
                       int(std::nearbyint(sy2)));
  }
  return lines;
}

void Wireframe_Model::Mouse_Down(QPoint screen, QImage& surface) {
  if (Dragging) return;
  AngleX_ = AngleY_ = 0;
  ViewMatrix = RotationMatrix(0, 0);
  engine_render(surface);
  Dragging = true;
  DragStart = screen;
}

void Wireframe_Model::Mouse_Move(QPoint screen, QImage& surface) {
  if (!Dragging || MoveBusy) return;
  MoveBusy = true;
  // The angle comes from the whole way since the press and is in degrees: 15 pixels give Pi, about
  // 3.14 degrees. Sideways movement turns about y, up and down about x.
  AngleY_ = (DragStart.x() - screen.x()) * Pi / 15;
  AngleX_ = (DragStart.y() - screen.y()) * Pi / 15;
  ViewMatrix = RotationMatrix(AngleX_, AngleY_);
  engine_render(surface);
  MoveBusy = false;
}

void Wireframe_Model::Mouse_Up() {
  LastAngleX = AngleX_;
  LastAngleY = AngleY_;
  Dragging = false;
  // The turned state becomes the world, so the next drag starts from what is on the screen.
  // ViewMatrix must then go back to no turn, or the next drawing would apply the same turn twice.
  for (Long i = 0; i <= VertexCount_; ++i) WorldVertices[i] = RotatedVertices[i];
  ViewMatrix = RotationMatrix(0, 0);
}

}  // namespace brolvex
