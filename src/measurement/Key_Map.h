// The function keys of the observation screen: which button a key code
// clicks, and the keys' handlers for every work mode (measure F5, connect
// F6, register F7, memo and turn F8), with the resume of an observation, the
// turn to a tapped point and the instrument search.
#pragma once

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// The button a key code (112 F1 to 123 F12) clicks; nullptr for other codes.
// F12 clicks CmdSave as the other keys click theirs.
const char* Function_Key_Button(int key_code);
// The key-down event: the button to click, or nullptr. While a request is
// outstanding every key is swallowed (the code becomes 0); a key clicks its
// button only when the button is shown and enabled. F7 in modes 1, 2, 42
// and 61 sets TsRequestState 1 and ReplyAction 0 before its click.
const char* Function_Key_Target(Main_Screen& s, int& key_code);
// After the key's click: a register key whose handler sent no request
// (Timer1 idle) sets TsRequestState back to 0.
void Function_Key_Done(Main_Screen& s, int key_code);

void cmdTouroku_Main(Main_Screen& s);          // F5
void cmdSetuzoku_Main(Main_Screen& s, Integer ff);  // F6
// The measurement-setting entry F6 chooses before it connects in the current
// mode: 1 ("HV") in the stake-out modes, 0 (the chosen setting kept)
// elsewhere. The partner's connect request uses it too, so that a backsight
// asked for through the link measures what the key measures on this copy.
Integer Connect_Key_Setting();
void CmdTourokuTs_Main(Main_Screen& s);        // F7
void CmdMemo_Main(Main_Screen& s);             // F8
// Adds the keys F5 to F7 this subsystem answers to the modes' records
// (after the families installed theirs).
void Install_Measure_Key_Handlers();

// Resumes the kept observation: kind 1 radial traverse, 2 stake-out or
// batter boards; port_flag 1 reopens the serial link.
void Keizoku(Main_Screen& s, int kind, int port_flag, bool& resumed);
void Turn_Ts_To_Point(Main_Screen& s, Double x, Double y);
void Start_Ts_Search(Main_Screen& s);

// The measurement rows of the services table.
void Install_Measurement_Services();

}  // namespace brolvex
