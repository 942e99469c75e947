/*
 * Integer rectangle arithmetic for kept window places; no window is touched.
 */
#include "platform/Window_Place.h"

#include <algorithm>

namespace brolvex {

QRect Place_On_Screen(const QRect& outer, const QRect& screen, const QMargins& frame) {
  QRect place = outer;
  if (!screen.isEmpty()) {
    place.setSize(place.size().boundedTo(screen.size()));
    // Shrinking first keeps std::clamp's upper bound from falling below its lower; on a screen 0
    // to 1919, width 400 allows left up to 1520.
    place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), screen.top(), screen.bottom() + 1 - place.height()));
  }
  return place.marginsRemoved(frame);
}

QMargins Frame_Margins(const QRect& outer, const QRect& client) {
  return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
          outer.bottom() - client.bottom()};
}

}  // namespace brolvex
