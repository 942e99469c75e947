// The splash window the program starts with: the product name and version on
// white; its timer shows the main menu on the first tick and then closes the
// splash.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "core/Types.h"

namespace brolvex {

class frmStart final : public QWidget {
 public:
  frmStart();
  void Form_Load();
  void Form_Activate();
  void Timer1_Timer();

  Byte SplashTicks = 0;

 private:
  void Unload();
  QTimer* timer1_;
  bool unloading_ = false;
  int ticks_running_ = 0;
};

// The splash while it is loaded, else nullptr.
frmStart* Splash_Form();

// Starts the program: sweeps the program and settings folders of what
// killed saves left (Sweep_Program_Folders), then loads, shows and
// activates the splash. The application and its services must be set up;
// the event loop then runs the splash timer.
void Start_Program();

}  // namespace brolvex
