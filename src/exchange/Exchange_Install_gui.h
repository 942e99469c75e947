// Installs the rows of the services table that the coordinate exchange supplies.
#pragma once

namespace brolvex {
void Install_Exchange_Services();
}
