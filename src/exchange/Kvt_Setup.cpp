/*
 * Fills the traverse entry boxes from the summary of an observation file the user picks.
 */
#include "exchange/Kvt_Setup.h"

#include "core/Files.h"
#include "core/Main_Screen.h"
#include "core/State.h"
#include "obsfiles/Kvt_Readers.h"
#include "platform/Messages.h"

namespace brolvex {

bool Open_Kvt_Setup(Main_Screen& form) {
  QString name, folder;
  if (!Choose_Kvt_File(name, folder)) return false;
  // The path is kept without the extension and the file name with it; code using either must allow
  // for that.
  KvtFilePath = folder + name;
  KvtFileName = name + ObsFileExt;
  Set_Hourglass(1);
  QString date, station, target1, target2, start_time;
  Read_Kvt_Summary(folder + name + ObsFileExt, date, station, target1, target2, start_time);
  form.Control(u"txtKikai").Set_Text(station);
  form.Control(u"txtBs").Set_Text(target1);
  form.Control(u"txtTen").Set_Text(name);
  if (WorkMode == ModeTraverseClosed) form.Control(u"txtSuihei").Set_Text(target2);
  form.Control(u"cmdTouroku").Set_Enabled(true);
  // Rows below the first belong to the earlier set-up, so they are removed and the plan is
  // redrawn.
  if (form.Grid1().Rows() > 1) {
    form.Grid1().Set_Rows(1);
    form.Plan().Draw_Plan(0);
  }
  Set_Hourglass(0);
  return true;
}

}  // namespace brolvex
