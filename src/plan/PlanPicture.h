// A plan picture: the persistent back buffer the full redraw paints and every
// later drawing goes on top of, and the overlay of transient figures (rubber
// bands, previews) that the next redraw clears. A widget shows the buffer
// with the overlay over it; the picture says when either changed.
//
// The picture also keeps the drawing state the plan's primitives share
// between calls, as a picture box does: the fore colour, the fill of circles
// (transparent or solid in a colour), the back colour and the font size.
#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPicture>
#include <array>
#include <functional>
#include <memory>

#include "core/Types.h"
#include "plan/PlanRaster.h"
#include "plan/PlanView.h"

namespace brolvex {

// Colours of the plan are 0x00BBGGRR values (red in the low byte).
QColor Plan_Color(Long bgr);
// The same as an opaque pixel value.
QRgb Plan_Rgb(Long bgr);

// The transient figures, each on its own slot so that replacing one (the
// rubber band following the pointer) leaves the others.
// ScreenFigures holds what the screen's routines draw with the not-XOR pen.
enum class Overlay_Slot : int { ZoomBox, PaperFrame, ToolPreview, PartPreview, ScreenFigures, Count };

// One drawing on a picture: the painter and the picture's shared state.
struct Plan_Canvas {
  QPainter& painter;
  const Plan_View& view;
  Long& fore_color;
  bool& fill_solid;
  Long& fill_color;
  Long back_color;
  int width;   // pixels of the picture being drawn
  int height;
  // The buffer's pixels when drawing on it (not on the overlay): the
  // primitives then write thin lines, marks and labels directly.
  Raster_Target raster{};
  // While a layer of many figures is drawn, the batch that records the
  // primitives' raster figures to draw them together; figures drawn by the
  // painter meanwhile draw the batch first.
  Raster_Batch* batch = nullptr;
  // The pen of the last arc drawn into the batch (-1: none), set on the
  // painter, with no brush, before the painter draws again.
  Long batch_pen = -1;
};

// What the full redraw keeps of its last drawing (plan/PlanRedraw.cpp).
struct Plan_Redraw_Memory;
// A picture's own drawing of a line layer (plan/PlanLineLayer.cpp).
struct Line_Layer_Picture;

class Plan_Picture : public QObject {
  Q_OBJECT
 public:
  Plan_Picture();

  // The size of the buffer in pixels; a new size starts a white buffer.
  void Resize(int width, int height);
  int Width() const { return buffer_.width(); }
  int Height() const { return buffer_.height(); }
  const QImage& Buffer() const { return buffer_; }

  bool Visible() const { return visible_; }
  void Set_Visible(bool visible) { visible_ = visible; }

  // Draws on the buffer with the view; nested calls share one painter.
  void Paint(const std::function<void(Plan_Canvas&)>& draw);
  // The same on another image of the buffer's size, with the picture's
  // shared state; the buffer is left as it is.
  void Paint_On(QImage& image, const std::function<void(Plan_Canvas&)>& draw);
  // True while a drawing is under way on the buffer or an overlay.
  bool Painting() const { return active_ != nullptr; }
  // The buffer takes the pixels of the image (of the buffer's size),
  // cleared to the back colour and drawn on since, and the overlay is
  // emptied, as Clear does; not while a drawing is under way.
  void Show_Copy_Of(const QImage& image, Long back_color);
  // Clears the buffer to the colour and empties the overlay.
  void Clear(Long back_color);
  // Replaces one transient figure (an empty draw removes it).
  void Paint_Overlay(Overlay_Slot slot, const std::function<void(Plan_Canvas&)>& draw);
  void Clear_Overlay(Overlay_Slot slot);
  void Clear_Overlays();
  bool Has_Overlay(Overlay_Slot slot) const;
  // Paints buffer and overlay onto a painter (the widget's paint event).
  void Show(QPainter& painter) const;
  // The buffer with the overlay drawn over it.
  QImage Composed() const;

  // The font's size and family; a drawing under way takes them at once.
  int Font_Points() const;
  void Set_Font_Points(int points);
  void Set_Font_Family(const QString& family);

  // Shared picture state.
  Long fore_color = 0;
  bool fill_solid = false;
  Long fill_color = 0;
  Long back_color = 0xFFFFFF;
  QFont font;

  // The full redraw's own memory of its last drawing; a new size drops it.
  std::shared_ptr<Plan_Redraw_Memory> redraw_memory;
  // Its drawing of the background's line layer, kept from one redraw to
  // the next.
  std::shared_ptr<Line_Layer_Picture> line_layer;

 signals:
  void Changed();

 private:
  void Paint_Image(QImage& image, const std::function<void(Plan_Canvas&)>& draw);

  QImage buffer_;
  std::array<QPicture, std::size_t(Overlay_Slot::Count)> overlays_;
  std::array<bool, std::size_t(Overlay_Slot::Count)> has_overlay_{};
  QPainter* active_ = nullptr;
  Raster_Target active_raster_{};
  bool visible_ = true;
};

}  // namespace brolvex
