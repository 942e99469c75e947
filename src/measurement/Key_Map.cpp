#include "measurement/Key_Map.h"

#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Modes.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Measure_State.h"

namespace brolvex {
namespace {

constexpr const char* Key_Buttons[12] = {"cmdZoom",      "cmdZentai", "cmdIn",   "cmDout",  "cmdTouroku", "cmdSetuzoku",
                                         "CmdTourokuTs", "CmdMemo",   "cmdLine", "cmdF10",  "CmdF11",     "CmdSave"};

// The modes whose register key measures through the link.
bool Register_Key_Holds() { return Current_Work_Mode().Has(Mode_Trait::Measure_Key); }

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
  // F7 in the instrument modes holds the other keys back and forgets a shown
  // reply before its handler runs: the key measures afresh and registers the
  // reply, where a click registers what the fields show.
  if (key_code == 118) {
    if (Register_Key_Holds()) {
      TsRequestState = 1;
      ReplyAction = 0;
    } else {
      TsRequestState = 0;
    }
  }
  return button;
}

Integer Connect_Key_Setting() { return Current_Work_Mode().Has(Mode_Trait::Stakeout) ? 1 : 0; }

void Function_Key_Done(Main_Screen& s, int key_code) {
  // A register key that ended without a request (a message, a link that
  // would not open, a registration from the fields) lets the keys act again,
  // also while tracking goes on watching its readings.
  if (key_code == 118 && Register_Key_Holds() && TsRequestState == 1 && !Ts_Reply_Awaited(s)) TsRequestState = 0;
}

}  // namespace brolvex
