/*
 * Fills rows of the shared service table with small functions that lead to the plan's forms, so a
 * caller needs the table and not the forms' headers. The main screen and the open dialog are
 * looked up when a row is called, not when it is installed, so installation may run before either
 * exists. Where the lookup finds nothing, most rows do nothing; the phrase picker opens without a
 * parent.
 */
#include "plan/Plan_Install_gui.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "plan/CadPalette_gui.h"
#include "plan/Gzu_Open_gui.h"
#include "plan/frmMapZahyo.h"
#include "plan/frmMemo.h"
#include "plan/frmMemo2.h"
#include "plan/frmLine.h"
#include "platform/Window_gui.h"

namespace brolvex {

void Install_Plan_Form_Services() {
  Service_Table& s = Services();
  s.Toggle_Cad_Tool.Install([](int group) {
    if (Main_Screen* screen = Current_Main_Screen()) Toggle_Cad_Tool(*screen, group);
  });
  s.Layout_Cad_Palette.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Layout_Cad_Palette(*screen);
  });
  s.Show_frmMemo2.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    Show_frmMemo2(screen ? screen->Form() : nullptr);
  });
  s.Show_Memo_Pad.Install([](bool) { Show_Memo_Pad(); });
  s.Show_frmMemo.Install([] { Show_Field_Book_Memo(); });
  s.Open_Drawing_Part.Install([] { return Open_Drawing_Part(); });
  s.Place_Map_Background.Install([] { Place_Map_Background(); });
  s.Unload_frmMapZahyo.Install([] { Unload_frmMapZahyo(); });
  // A tapped point is dropped when the geo-reference dialog is not open.
  s.Take_Map_Ref_Point.Install([](Byte tool, Double x, Double y) {
    if (frmMapZahyo* dialog = Loaded_frmMapZahyo()) dialog->Take_Point(tool, x, y);
  });
  s.Show_Line_Panel.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    if (!screen) return;
    if (frmLine* panel = Show_frmLine(screen->Form())) {
      Set_Form_Topmost(1, panel);
      Update_Line_Panel(*screen, *panel);
    }
  });
}

}  // namespace brolvex
