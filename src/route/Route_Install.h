// The route's rows of the services table and its site-file routines
// (IpData.qvn with Brake.qvn), installed once at the program's start.
#pragma once

namespace brolvex {

void Install_Route_Services();
// Only the site-file routines, which Install_Route_Services installs too.
void Install_Route_Site_Files();

}  // namespace brolvex
