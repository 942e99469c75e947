#include "measurement/Key_Map.h"

#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Modes.h"
#include "instruments/Link_State.h"

namespace brolvex {
namespace {

constexpr const char* Key_Buttons[12] = {"cmdZoom",      "cmdZentai", "cmdIn",   "cmDout",  "cmdTouroku", "cmdSetuzoku",
                                         "CmdTourokuTs", "CmdMemo",   "cmdLine", "cmdF10",  "CmdF11",     "CmdSave"};

}  // namespace

const char* Function_Key_Button(int key_code) {
  if (key_code < 112 || key_code > 123) return nullptr;
  return Key_Buttons[key_code - 112];
}

const char* Function_Key_Target(Main_Screen& s, int& key_code) {
  if (TsRequestState == 1) {
    key_code = 0;
    return nullptr;
  }
  const char* button = Function_Key_Button(key_code);
  if (!button) return nullptr;
  Screen_Control& c = s.Control(QString::fromLatin1(button));
  if (!c.Visible() || !c.Enabled()) return nullptr;
  // F7 and a click run the same handler: the request flag is set where a
  // request is sent, so a key never leaves the others held back.
  if (key_code == 118 && !Current_Work_Mode().Has(Mode_Trait::Measure_Key))
    TsRequestState = 0;
  return button;
}

}  // namespace brolvex
