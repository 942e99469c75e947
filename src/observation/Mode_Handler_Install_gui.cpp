/*
 * Runs the installers of seven handler groups one after another, with no result checked between
 * them; it has to run before a screen routine relies on the callbacks that Current_Mode_Handler
 * returns.
 */
#include "observation/Mode_Handler_Install.h"

#include "geodesy/Cogo_Mode_Handlers.h"
#include "geodesy/Gps_Mode_Handlers.h"
#include "measurement/Field_Mode_Handlers.h"
#include "measurement/Key_Map.h"
#include "observation/Point_Mode_Handlers.h"
#include "observation/Screen_Mode_Slots.h"
#include "plan/Line_Edit_Mode_Handler.h"

namespace brolvex {

void Install_Work_Mode_Handlers() {
  Install_Cogo_Mode_Handlers();
  Install_Gps_Mode_Handlers();
  Install_Field_Mode_Handlers();
  Install_Line_Edit_Mode_Handler();
  Install_Point_Mode_Handlers();
  Install_Measure_Key_Handlers();
  Install_Screen_Mode_Slots();
}

}  // namespace brolvex
