// The route's work modes on the observation screen: the single-element
// stakes (15 to 18), the vertical-curve and offset tables (20, 23) and the
// IP-route modes (52 to 54, 63), each family with one handler record of its
// own: the fields it lays out, what Enter in each field does and the figure
// every plan redraw draws again.
#pragma once

namespace brolvex {

void Install_Route_Mode_Handlers();

}  // namespace brolvex
