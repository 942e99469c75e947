// The rows of the services table that the cross sections and levelling
// supply, and the handler records of their modes.
#pragma once

namespace brolvex {

void Install_Sections_Services();

}  // namespace brolvex
