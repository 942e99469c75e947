// The model and drawing of the 3-D wireframe view, apart from its window: the
// vertices and edges read from the two TIN text files, the turn of the drag
// in progress, the perspective (eye at z = -700, focal length 500, heights
// not centred), a fresh fit of the window at every drawing, and the drawing
// itself on an image.
#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QString>
#include <vector>

#include "core/Types.h"
#include "terrain/view3d/Engine_3d.h"

namespace brolvex {

class Wireframe_Model {
 public:
  struct EdgeRec {
    Long from = 0, to = 0;
  };

  // kind 0: the vertex file, 1: the triangle file (which then draws on
  // `surface`). False when the file cannot be read or is not a model file;
  // what was read stays.
  bool LoadTinFile(int kind, const QString& path, QImage* surface = nullptr);
  void AddPoint(Double x, Double y, Double z);
  void AddLine(Long from, Long to);
  // One complete drawing onto the image: background, then every edge.
  void engine_render(QImage& surface);
  void Transform_3d();
  void max_min_xy();

  // The drag: pressed and moved at screen positions; released.
  void Mouse_Down(QPoint screen, QImage& surface);
  void Mouse_Move(QPoint screen, QImage& surface);
  void Mouse_Up();

  Long VertexCount() const { return VertexCount_; }
  Long EdgeCount() const { return static_cast<Long>(Edges.size()) - 1; }
  Double AngleX() const { return AngleX_; }
  Double AngleY() const { return AngleY_; }
  const std::vector<Vec4>& World() const { return WorldVertices; }
  const std::vector<Vec4>& Projected() const { return ProjectedVertices; }
  // The edges in pixels as the last drawing placed them.
  std::vector<QLine> Pixel_Lines() const;

  // Colours (RGB, red in the low byte) of the edges and the background.
  Long line_colour = 0;
  Long back_colour = 0xFFFFFF;

 private:
  Long VertexCount_ = 0;
  std::vector<Vec4> WorldVertices{Vec4{}, Vec4{}};
  std::vector<Vec4> RotatedVertices{Vec4{}, Vec4{}};
  std::vector<Vec4> ProjectedVertices{Vec4{}};
  std::vector<EdgeRec> Edges{EdgeRec{}};
  std::vector<Long> TinIndexMap;
  Mat4 ViewMatrix = RotationMatrix(0, 0);
  Double AngleX_ = 0, AngleY_ = 0, LastAngleX = 0, LastAngleY = 0;
  bool Dragging = false;
  bool MoveBusy = false;
  QPoint DragStart;
  Double DrawScale = 1;
};

}  // namespace brolvex
