// The route's rows of the services table and its site-file routines
// (IpData.qvn with Brake.qvn), installed once at the program's start.
#pragma once

namespace brolvex {

void Install_Route_Services();

}  // namespace brolvex
