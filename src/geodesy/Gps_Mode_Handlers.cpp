#include "geodesy/Gps_Mode_Handlers.h"

#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

// The GPS modes draw no figure of their own: the panel frmGPS shows the fix,
// and the plan marks the current position with the points.
constexpr Work_Mode_Handler Gps = {};

}  // namespace

void Install_Gps_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeGpsMeasure, &Gps);
  Install_Work_Mode_Handler(ModeGpsReplay, &Gps);
}

}  // namespace brolvex
