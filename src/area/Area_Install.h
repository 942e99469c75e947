// The rows of the services table that the areas supply, and the clear of
// the parcel lists among the site data.
#pragma once

namespace brolvex {

void Install_Area_Services();

}  // namespace brolvex
