// The main menu: the first working window, loaded for the whole run. On load
// it sets the start values, takes the program folder, reads the settings file
// and sets the data folder; on its first activation it reopens the last site
// when asked to. Its buttons create and open sites, enter the observation
// screen, switch to the data panels, show the settings dialogs and end the
// program. The window is built from frames laid over each other at (0, 0):
// Frame1 the main buttons, Frame2 data management, Frame3 data communication,
// Frame4 and Frame5 the name and file panels of the data operations.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/Types.h"

class QCloseEvent;

namespace brolvex {

class frmMenu final : public QWidget {
 public:
  frmMenu();
  // Shows the menu modelessly: loads it the first time, then activates it.
  void Show_Menu();
  void Form_Load();
  void Form_Activate();

  void cmdNew_Click();
  void cmdOpen_Click();
  void CmdKansoku_Click();
  void CmdSima_Click();
  void CmdData_Click();
  void CmdLAN_Click();
  void cmdSystem_Click();
  void cmdSystem2_Click();
  void CmdEnd_Click();
  void cmdKanriEnd_Click();
  void cmdTusinEnd_Click();

  // Enters the observation screen in work mode `mode`.
  void Enter_Observation_Screen(Integer mode);
  // Shows the panel MenuPanel names.
  void Show_Menu_Panel();
  // Shows the file panel in place of the communication panel.
  void Frame_Set();
  // Enables CmdKansoku and CmdSima once a site is open.
  void Enable_Buttons();

  Integer MenuPanel = 3;        // 1 data management, 2 data communication, 3 and 4 main buttons
  Integer PanelSwitched = 0;    // 1 once Show_Menu_Panel has run
  Byte MenuActivated = 0;       // 1 once the first activation was handled
  Byte TransferState = 0;       // the data panels' serial transfer state

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QTimer* timer1_;
  bool loaded_ = false;
};

// The menu form, made on first use; Menu_Form() gives it only when it exists.
frmMenu& The_Menu();
frmMenu* Menu_Form();
// Unloads the menu form (the next The_Menu() makes a new one).
void Unload_Menu();
// Installs the menu's Enable_Menu_Buttons row (it enables the buttons of the
// menu while one exists). The menu's load installs it too.
void Install_Menu_Services();

// Ends the program: the handler installed, by default quitting the
// application. Tests install their own to see the program end.
using End_Program_Handler = std::function<void()>;
End_Program_Handler Set_End_Program_Handler(End_Program_Handler handler);
void End_Program();

}  // namespace brolvex
