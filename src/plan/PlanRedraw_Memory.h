// What the plan's full redraw keeps of a picture's last drawing
// (plan/PlanRedraw.cpp): the picture as it stood after the points, before
// the lots, and everything the layers up to the points were drawn from.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/Plan_View.h"
#include "core/Settings.h"
#include "core/Types.h"

namespace brolvex {

// What the layers up to the points are drawn from, besides the points.
struct Plan_Beneath_Inputs {
  int width = 0, height = 0;   // the picture's
  Plan_View view;
  Long back_color = 0;
  Integer font_size = 0;
  QFont font;
  Byte show_grid = 0, show_name = 0, show_height = 0, show_memo = 0, prefix_exclude = 0;
  bool map_shown = false;
  std::array<Long, std::size(PlotColors)> plot_colors{};
  QString prefix_filter;
  // The DXF background: its switches and the changes of its lists.
  Byte show_dxf = 0, dxf_original_colors = 0;
  Long dxf_back_color = 0;
  std::uint64_t background_changes = 0;
  bool operator==(const Plan_Beneath_Inputs& other) const;
};

// What a full redraw keeps of its drawing: the picture as it stood after
// the points, before the lots, and everything the layers up to the points
// were drawn from. A redraw that finds only points added since (a reading
// registered while tracking) starts from that picture, draws the added
// points on it and the layers above them again, which gives the pixels of
// drawing it all without drawing every point again. It is kept by a full
// redraw that finds points added since the picture's redraw before it (not
// by a picture's first), and only where the layers beneath the points are
// the grid and the DXF background alone: no map image, triangulation or
// photo markers.
struct Plan_Redraw_Memory {
  bool valid = false;
  Long last_count = -1;   // PointCount at the picture's last redraw (-1: none yet)
  Plan_Beneath_Inputs inputs;
  // Slots 1 to `count` of the point list as they were drawn, at 0 to count - 1.
  Long count = 0;
  std::vector<Double> x, y, h;
  std::vector<Integer> kind;
  std::vector<QString> name, memo;
  Long fore_after_points = 0;   // the fore colour the points left
  QImage beneath;
  Long reuses = 0;   // the redraws that started from it
};

}  // namespace brolvex
