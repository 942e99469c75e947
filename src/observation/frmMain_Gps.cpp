// frmMain: the screen of the GPS modes 31 (measuring) and 32 (log replay):
// no input panel, the GPS panel frmGPS floating above the screen without
// taking the focus, and the key bar.
#include <QWidget>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/frmGPS.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"

namespace brolvex {

void frmMain::Gps_Panel_Layout() {
  // Only an antenna height of exactly 0 is replaced; any other stays.
  if (AntennaHeight == 0) AntennaHeight = 2.0;
  Show("cmdTouroku", true);
  Enable("cmdTouroku", false);
  Show("CmdTourokuTs", true);
  Enable("CmdTourokuTs", true);
  Show("cmdSetuzoku", true);
  Enable("cmdSetuzoku", true);
  if (BigButtons == 1) {
    Show("LTouroku", true);
    Back("LTouroku", RegisterButtonColor);
  }
  if (BigLineButton == 1) {
    Show("LLine", true);
    Back("LLine", LineButtonColor);
  }
  // The key bar goes to the top first, so that the panel, loaded afresh (the
  // mode entry unloads it) and kept above without the focus, is shown below
  // it where it stays.
  if (isVisible()) resize_cmd();
  Show_frmGPS(this);
}

}  // namespace brolvex
