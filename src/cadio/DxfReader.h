// The CAD exchange's rows of the services table: the DXF readers and
// writers and the DXF background (the forms' rows: Cadio_Install_gui.h).
#pragma once

namespace brolvex {

// Installs the CAD exchange's rows of the services table.
void Install_Cadio_Services();

}  // namespace brolvex
