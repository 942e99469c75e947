// The GPS panel "GPS": the small window beside the plan in the GPS modes 31
// and 32. Two status lines of the current fix, the name of the next GPS
// point and the antenna height, the switches "中心" (keep the position in
// view) and "結線" (join GPS points), and the message label lblmess, which
// shows the averaging progress or the stake-out target and switches between
// the plan and the stake-out guidance picture when clicked.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "core/Widget_Control_gui.h"
#include "geodesy/GpsPanel.h"

namespace brolvex {

class frmGPS final : public QWidget, public Gps_Panel {
 public:
  explicit frmGPS(QWidget* parent = nullptr);

  // Places the panel at the top, its right edge on that of the observation
  // screen `main` (none: not moved), and fills its controls.
  void Form_Load(const QWidget* main);
  // Places the panel at the top right of the observation screen `main` as it
  // is now, clear of the screen's function keys (none: not moved). The
  // screen runs it again whenever its own size or place changes.
  void Place_Beside(const QWidget* main);

  // The key handlers the on-screen keypad's Enter reaches (field codes 27, 28).
  void txtGpsname_KeyPress(int& key_code);
  void txtGpsAnt_KeyPress(int& key_code);

  // ---- Gps_Panel.
  Screen_Control& Control(QStringView name) override { return controls_.Get(name); }
  void Print_Status(QStringView picture, const QString& text) override;

 private:
  void lblmess_Click();

  Widget_Controls controls_{this};
  QLineEdit* ant_;
};

// The panel of the observation screen: made on first use, loaded, placed
// beside `main` and shown above the other windows; beside a screen not shown
// yet it is shown by the screen once the screen is framed. Unload_frmGPS
// closes and destroys it.
frmGPS& Show_frmGPS(const QWidget* main);
frmGPS* Loaded_frmGPS();
void Unload_frmGPS();

}  // namespace brolvex
