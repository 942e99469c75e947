// The terrain model's rows of the services table.
#pragma once

namespace brolvex {

void Install_Terrain_Services();

}  // namespace brolvex
