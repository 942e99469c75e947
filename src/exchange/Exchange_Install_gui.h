// Installs the rows of the services table that the coordinate exchange
// supplies, and the handler records of its modes.
#pragma once

namespace brolvex {
void Install_Exchange_Services();
}
