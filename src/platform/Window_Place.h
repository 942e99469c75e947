// Where a top-level window opens from the place it kept. The kept place is
// the window's outer rectangle, frame included, as the window had it when it
// closed; the window itself is placed by its client rectangle, which the
// window manager's frame (title bar and borders) surrounds.
#pragma once

#include <QMargins>
#include <QRect>

namespace brolvex {

// The client rectangle for the kept outer rectangle: the outer rectangle no
// larger than the screen's free area and moved into it, less the frame. An
// empty screen (none known) leaves the outer rectangle where it is.
QRect Place_On_Screen(const QRect& outer, const QRect& screen, const QMargins& frame);

// The frame round a client rectangle (what the outer one adds on each side).
QMargins Frame_Margins(const QRect& outer, const QRect& client);

}  // namespace brolvex
