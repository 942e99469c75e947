#include "plan/PlanPicture.h"

#include <cstring>

#include "platform/Colors.h"

namespace brolvex {

QRgb Plan_Rgb(Long bgr) {
  const quint32 v = quint32(bgr);
  return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor Plan_Color(Long bgr) { return To_QColor(std::int32_t(bgr)); }

Plan_Picture::Plan_Picture() {
  font = QFont(QStringLiteral("Noto Sans CJK JP"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(9);
  Resize(640, 480);
}

void Plan_Picture::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (buffer_.width() == width && buffer_.height() == height) return;
  buffer_ = QImage(width, height, QImage::Format_RGB32);
  buffer_.fill(Plan_Color(back_color));
  redraw_memory.reset();
  Clear_Overlays();
  emit Changed();
}

void Plan_Picture::Paint(const std::function<void(Plan_Canvas&)>& draw) {
  if (active_) {
    Plan_Canvas c{*active_, PlanView, fore_color, fill_solid, fill_color, back_color,
                  buffer_.width(), buffer_.height(), active_raster_};
    draw(c);
    return;
  }
  Paint_Image(buffer_, draw);
  emit Changed();
}

void Plan_Picture::Paint_On(QImage& image, const std::function<void(Plan_Canvas&)>& draw) {
  if (active_ || image.size() != buffer_.size()) return;
  Paint_Image(image, draw);
}

void Plan_Picture::Paint_Image(QImage& image, const std::function<void(Plan_Canvas&)>& draw) {
  // The pixels are taken before the painter starts on the same image.
  active_raster_ = Raster_Of(image);
  QPainter painter(&image);
  painter.setFont(font);
  active_ = &painter;
  Plan_Canvas c{painter, PlanView, fore_color, fill_solid, fill_color, back_color,
                image.width(), image.height(), active_raster_};
  draw(c);
  active_ = nullptr;
  active_raster_ = {};
  painter.end();
}

void Plan_Picture::Show_Copy_Of(const QImage& image, Long colour) {
  if (active_ || image.size() != buffer_.size() || image.format() != buffer_.format()) return;
  back_color = colour;
  // Into the buffer's own pixels where they have the image's layout, so
  // that no new pixels are taken (and touched for the first time) on every
  // redraw.
  if (buffer_.bytesPerLine() == image.bytesPerLine() && buffer_.sizeInBytes() == image.sizeInBytes()) {
    std::memcpy(buffer_.bits(), image.constBits(), std::size_t(image.sizeInBytes()));
  } else {
    buffer_ = image.copy();
  }
  Clear_Overlays();
}

// While a drawing is under way its painter holds the font in use (the full
// redraw sets the label size on it), so that is the one read and changed.
int Plan_Picture::Font_Points() const { return active_ ? active_->font().pointSize() : font.pointSize(); }

void Plan_Picture::Set_Font_Points(int points) {
  if (points <= 0) return;
  font.setPointSize(points);
  if (!active_) return;
  QFont f = active_->font();
  f.setPointSize(points);
  active_->setFont(f);
}

void Plan_Picture::Set_Font_Family(const QString& family) {
  font.setFamily(family);
  if (!active_) return;
  QFont f = active_->font();
  f.setFamily(family);
  active_->setFont(f);
}

void Plan_Picture::Clear(Long colour) {
  back_color = colour;
  if (active_) {
    active_->fillRect(buffer_.rect(), Plan_Color(colour));
  } else {
    Raster_Fill(buffer_, Plan_Color(colour));
  }
  Clear_Overlays();
}

void Plan_Picture::Paint_Overlay(Overlay_Slot slot, const std::function<void(Plan_Canvas&)>& draw) {
  const auto i = std::size_t(slot);
  overlays_[i] = QPicture();
  QPainter painter(&overlays_[i]);
  painter.setFont(font);
  Plan_Canvas c{painter, PlanView, fore_color, fill_solid, fill_color, back_color,
                buffer_.width(), buffer_.height()};
  // Figures that other subsystems draw through Paint while the overlay is
  // drawn land on the overlay too.
  QPainter* const outer = active_;
  const Raster_Target outer_raster = active_raster_;
  active_ = &painter;
  active_raster_ = {};
  draw(c);
  active_ = outer;
  active_raster_ = outer_raster;
  painter.end();
  has_overlay_[i] = true;
  emit Changed();
}

void Plan_Picture::Clear_Overlay(Overlay_Slot slot) {
  const auto i = std::size_t(slot);
  if (!has_overlay_[i]) return;
  overlays_[i] = QPicture();
  has_overlay_[i] = false;
  emit Changed();
}

void Plan_Picture::Clear_Overlays() {
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    overlays_[i] = QPicture();
    has_overlay_[i] = false;
  }
}

bool Plan_Picture::Has_Overlay(Overlay_Slot slot) const { return has_overlay_[std::size_t(slot)]; }

void Plan_Picture::Show(QPainter& painter) const {
  painter.drawImage(0, 0, buffer_);
  for (std::size_t i = 0; i < overlays_.size(); ++i)
    if (has_overlay_[i]) painter.drawPicture(0, 0, overlays_[i]);
}

QImage Plan_Picture::Composed() const {
  QImage out = buffer_.copy();
  QPainter painter(&out);
  for (std::size_t i = 0; i < overlays_.size(); ++i)
    if (has_overlay_[i]) painter.drawPicture(0, 0, overlays_[i]);
  return out;
}

}  // namespace brolvex
