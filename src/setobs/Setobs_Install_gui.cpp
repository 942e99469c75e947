/*
 * Fills two entries of the services table with forwarding lambdas, so callers can reach the dialog
 * and the conversion through the table, then installs the mode handler.
 */
#include "setobs/Setobs_Install_gui.h"

#include "core/Services.h"
#include "setobs/Setobs_Mode_Handlers.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/frmTuikai.h"

namespace brolvex {

void Install_Setobs_Services() {
  Service_Table& up = Services();
  up.Show_frmTuikai.Install([] { Show_frmTuikai(); });
  up.Convert_Tss_To_Kvt.Install([](const QString& folder, const QString& base) { Convert_Tss_To_Kvt(folder, base); });
  Install_Setobs_Mode_Handlers();
}

}  // namespace brolvex
