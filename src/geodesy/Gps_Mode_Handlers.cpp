#include "geodesy/Gps_Mode_Handlers.h"

#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

// The GPS modes draw no figure of their own: the panel frmGPS shows the fix,
// and the plan marks the current position with the points.
constexpr Work_Mode_Handler Gps = {};

// The batter board under RTK shows the fix's status line and the board's
// guidance worked out from the fix.
constexpr const char16_t* Batter_Fix_Fields[] = {u"Label7", u"TxtGRL", u"TxtGBF", u"TxtGUD", u"txtdh", u"TxtGH",
                                                u"TxtLVTen", u"lblGH", u"lblGmae", u"lblGsita", nullptr};
constexpr Work_Mode_Handler Batter_Fix = {.fix_fields = Batter_Fix_Fields};

}  // namespace

void Install_Gps_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeGpsMeasure, &Gps);
  Install_Work_Mode_Handler(ModeGpsReplay, &Gps);
  Add_Work_Mode_Slots(ModeBatter, &Batter_Fix);
}

}  // namespace brolvex
