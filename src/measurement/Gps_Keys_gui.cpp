// The connect key F6 of the GPS log replay.
#include "measurement/Gps_Keys.h"

#include "platform/Paths.h"
#include "core/Main_Screen.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"

namespace brolvex {

// GpsReplayRunning decides the press: 1 takes the stop path and returns, any other value goes on
// to the start.
void F6_Gps_Replay(Main_Screen& s) {
  // Reset on every press, also one that stops a replay or is refused.
  GpsTrackCount = 0;
  frmGPS* panel = Loaded_frmGPS();
  if (GpsReplayRunning == 1) {
    // The replay loop stops at its next line.
    GpsReplayRunning = 0;
    // The flag is already cleared here, so the stop request stands even with no panel loaded.
    if (!panel) return;
    panel->Control(u"lblmess").Set_Visible(false);
    if (s.Control(u"picGtr").Visible()) {
      s.Control(u"PicMain").Set_Visible(true);
      s.Control(u"picGtr").Set_Visible(false);
      panel->Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
    }
    panel->Control(u"GpsCheck").Set_Visible(true);
    panel->Control(u"chkGpsLine").Set_Visible(true);
    return;
  }
  // A missing panel gets the same refusal as a missing file, which keeps the dereference below
  // valid.
  if (WorkFilePath.isEmpty() || !File_Exists(WorkFilePath) || !panel) {
    Tell_Refusal(QStringLiteral("再生するＧＰＳログのファイルがありません。"));
    return;
  }
  s.cmdTouroku().Set_Enabled(true);
  Init_Geoid();
  Play_Gps_Log(s, *panel);
}

}  // namespace brolvex
