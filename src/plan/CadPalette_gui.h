// The drawing palette Frame6 at the right edge of the observation screen:
// its layout beside the plan, the category buttons (結線, 文字, 構囲, 記号),
// the commands 入力 ... 編集 that switch the plan's tap tool, the options,
// lists and boxes and the offset-width panel of the automatic line. The
// palette only sets state (PlanTool, CadCategory, its own controls); the taps
// are carried out by the plan's tap tools. Every routine works on the
// screen's controls by name.
#pragma once

#include "core/Types.h"

class QWidget;

namespace brolvex {

class Main_Screen;

// The palette at the plan's right edge when ShowLineControl is 1 and the plan
// is shown (the plan narrower by the palette), its lists filled; else hidden.
void Layout_Cad_Palette(Main_Screen& s);
// Group 0 to 5 (入力, 削除, 平行, 直角, 接続, 編集) switches its tool on, or
// off when it is on already; any other group only refreshes the palette and
// redraws the plan.
void Toggle_Cad_Tool(Main_Screen& s, int group);
// Command 0, 1 or 5 of the text category: tools 37, 39, 40 on or off.
void Toggle_Text_Tool(Main_Screen& s, int command);
// The options, boxes and highlighted command for the current tool.
void Update_Cad_Palette(Main_Screen& s);
void Update_Text_Palette(Main_Screen& s);

// The palette's handlers.
void Cad_Command_Click(Main_Screen& s, int index);
void Cad_Category_Click(Main_Screen& s, Byte category);
void CmbKind2_Click(Main_Screen& s);
void ComboMoji_Click(Main_Screen& s);
// Enter in ComboMoji (swallowed, key set to 0); other keys pass.
void ComboMoji_KeyPress(Main_Screen& s, int& key);
void OptCad2_Click(Main_Screen& s);
void chkKaiten_Click(Main_Screen& s);
void Close_Cad_Palette(Main_Screen& s);
// The distance box TxtCadKyori and the text-size box txtMSize.
void TxtCadKyori_DblClick(Main_Screen& s);
void TxtCadKyori_KeyPress(Main_Screen& s, int& key);
void txtMSize_KeyPress(Main_Screen& s, int& key);
// The width box ctlText of the offset-width panel.
void ctlText_KeyPress(Main_Screen& s, int& key);
// True while the text category is chosen (CmdSelMoji highlighted).
bool Text_Category_Active(Main_Screen& s);

// Connects the palette's controls on the form to the handlers above.
void Wire_Cad_Palette(QWidget* form, Main_Screen& s);

}  // namespace brolvex
