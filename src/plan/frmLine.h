// The line-editing panel "ライン編集" at the top right of the observation
// screen in line editing: the colour and line kind of new CAD lines, the
// TS-CAD tool (CAD points sighted with the total station from a known
// station, PlanTool 27) with its station, backsight and angle boxes, and the
// voice-memo record and delete tools (28, 29).
#pragma once

#include <QWidget>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

class frmLine final : public QWidget {
 public:
  explicit frmLine(QWidget* main_form = nullptr);
  void Form_Load();
  void CmdCadTS_Click();
  void cmdRecord_Click();
  void cmdRecordDEL_Click();
  // Enter and the other keys of the three boxes (key by reference, 0 when taken).
  void txtCadKikai_KeyPress(int& key);
  void txtCadBs_KeyPress(int& key);
  void txtCadSuihei_KeyPress(int& key);

 private:
  void Box_Focus(int box);
  void Box_Keypad(int box);
};

// The panel while it is shown.
frmLine* Loaded_frmLine();
// Shows the panel (made and loaded on first use) beside the main form.
frmLine* Show_frmLine(QWidget* main_form);
void Unload_frmLine();

// The panel's look for the current PlanTool: the active tool's button, the
// TS-CAD boxes (with "測角(F7)" on the screen's CmdTourokuTs), the keypads hidden.
void Update_Line_Panel(Main_Screen& s, frmLine& panel);

}  // namespace brolvex
