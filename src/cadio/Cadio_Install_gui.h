// The CAD exchange's form rows of the services table: the DXF load dialog
// and the reference picks it takes from the plan.
#pragma once

namespace brolvex {

void Install_Cadio_Form_Services();

}  // namespace brolvex
