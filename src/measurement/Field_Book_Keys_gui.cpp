#include "measurement/Field_Book_Keys_gui.h"

#include "core/Files.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/frmGenba.h"
#include "measurement/Measure_State.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// The field book about to be opened: a new command of the record book, the
// site dialog's observation-file list, the first observation row.
void Reset_For_Field_Book() {
  KirokuboCallCount = 0;
  GenbaDialogKind = 9;
  ObsGridRow = 0;
}

// Chooses an observation file and loads it into Grid1 (its rows replaced);
// KvtFilePath is left without its extension. False when cancelled.
bool Open_Kvt_Into_Grid() {
  QString base, folder;
  if (!Choose_Kvt_File(base, folder)) return false;
  KvtFilePath = folder + base + ObsFileExt;
  KvtFileName = base + ObsFileExt;
  Pump_Events();
  Services().Load_Kvt_To_Grid(KvtFilePath, base, 0);
  // Only the extension goes: a folder whose name holds a full stop stays whole.
  KvtFilePath = folder + base;
  return true;
}

}  // namespace

bool Field_Book_View_Key(Main_Screen& s, int key) {
  if (WorkMode == ModeFieldBook) {
    switch (key) {
      case 1:
        Services().Save_Kvt_From_Grid();
        s.Peer().Send_Lan_Message(30, QString());
        return true;
      case 3:
        Reset_For_Field_Book();
        // txtBs keeps the route name the loader put there (the file's base
        // name), so that F1 saves the field book back under that name; the
        // whole path there would name a new file after the folders.
        return !Open_Kvt_Into_Grid();
      case 4:
        Reset_For_Field_Book();
        Show_frmGenba(s.Form());
        return true;
      default: return false;
    }
  }
  if (WorkMode == ModeSyuboPrint && key == 4) {
    if (Open_Kvt_Into_Grid()) Set_Hourglass(0);
    return true;
  }
  return false;
}

void Syubo_Print_Key(Main_Screen&) {
  if (Services().Make_Kansoku_Syubo(KvtFilePath, true)) Services().Show_frmText();
}

}  // namespace brolvex
