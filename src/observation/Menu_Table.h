// The menu bar of the observation screen as data: nine menus, each item with
// its control name, its caption (separators are "-") and what it runs: a
// command number of Run_Menu_Command, or one of the items that open a
// dialog or run a routine of their own. The second table maps the command
// numbers from 13 up to the work mode they select.
#pragma once

#include <span>

#include "core/Types.h"

namespace brolvex {

// The items that do not go through Run_Menu_Command.
enum class Menu_Action : Byte {
  Command,        // Run_Menu_Command(command)
  Separator,
  Dxf_Load,       // frmDxfLoad, modeless
  Symbol_Edit,    // frmKigou, modal
  Parts_Load,     // gzu_open, then the placing tool
  Ts_Search,      // Start_Ts_Search
  Save_As,        // sound 1, frmGenbaInput modeless
  Quick_Sima,     // the quick SIMA save
  Android_Image,  // background image for the handheld edition
  Map_Image,      // map image as background
  Printer_Setup,
  Leave,          // MainFormBusy = 0, then command 2
  Tss_Convert,
  Kvt_Edit,       // frmKvtEdit, modal
  Syubo_Print,    // close the link, then command 57
  Kvt_Join,       // frmKVTList, modal
  Levelling,      // the levelling form in mode `command` (21, 22 or 55)
  Level_Route,    // the levelling route dialog, then the form in mode 55
  Last_Names,     // Build_Last_Names with its messages
  Kirokubo,       // frmKirokubo, modal
  Paper_Setup,    // unload frmZu, frmYoushi modal
  Drawing,        // frmZu above all windows
  Previous_View,
  Station_Info,   // frmKansoku, modal
  Colours,        // frmIro, then the layout again and a redraw
  Version,        // frmVer, modal
  Kirokubo_Kvt,   // close the link, then frmkirokuKVT, modal
};

struct Menu_Item_Row {
  const char* name;
  const char* caption;
  Menu_Action action;
  Integer command;   // the command number, or the levelling mode
  bool hidden = false;  // made but never shown
};

struct Menu_Row {
  const char* name;
  const char* caption;
  std::span<const Menu_Item_Row> items;
};

std::span<const Menu_Row> Menu_Bar_Table();

// The work mode that command `command` selects; 0 when it selects none.
Integer Mode_Of_Command(Integer command);

}  // namespace brolvex
