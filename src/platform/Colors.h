// Colour values as the forms and files keep them, 0x00BBGGRR (red in the
// low byte), and the QColor the widgets take.
#pragma once

#include <QColor>
#include <cstdint>

namespace brolvex {

inline QColor To_QColor(std::int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
inline std::int32_t From_QColor(const QColor& c) {
  return std::int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace brolvex
