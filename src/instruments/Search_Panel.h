// The logic of the turn and search panel without its widgets: the jog by
// family (speed bar range, command texts, start and stop), and the values
// the panel writes back into one-byte settings.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

enum class Jog_Family { None, Topcon, Srx, Srx_X, Tps1200 };

// The family of the current model (TsModel, TsAutoTrackModel).
Jog_Family Current_Jog_Family();

struct Jog_Speed_Bar {
  int min = 1, max = 1, large_change = 1, value = 1;
};
// The speed bar of a family at loading, from the kept TurnSpeed.
Jog_Speed_Bar Jog_Speed_Bar_Of(Jog_Family family, Byte turn_speed);

// The horizontal and vertical parts of an SRX, SRX-X or TPS1200 jog text for
// a direction (0 left, 1 right, 2 down, 3 up) at speed s.
void Jog_Text_Parts(Jog_Family family, int direction, int speed, QString& horizontal, QString& vertical);

// The jog of the panel. A stop asked for while the start is still being sent
// (a builder yields while it waits) is held and sent once the start has
// gone out, so the motor never keeps running after the release.
class Jog_Control {
 public:
  // Starts the direction as pressed (swapped left/right on the mirror side).
  void Start(InstrumentHost& host, int direction, int speed, bool mirror_side);
  void Stop(InstrumentHost& host);
  int ActiveJogIndex() const { return active_; }
  bool Starting() const { return starting_; }

 private:
  void Send(InstrumentHost& host, int direction, int speed);
  int active_ = -1;
  bool starting_ = false;
  bool stop_held_ = false;
};

// TurnSpeed from the speed bar: values above 255 (the SRX-X bar reaches 294)
// are stored as 255.
Byte Turn_Speed_To_Store(int bar_value);
// TurnWaitSeconds from the wait-time box: nothing, with a message, when the
// text is not a whole number from 0 to 255.
std::optional<Byte> Turn_Wait_To_Store(const QString& text);

// The search and the stop of the panel for the Topcon, SRX and TPS1200
// families. The panel gives its own parts as callbacks: closing as by its
// "終了" button, resending the laser-pointer state, and whether a jog runs.
struct Panel_Search {
  Byte PanelBusy = 0;
  Byte LockReported = 0;
  bool auto_track_option = true;       // Option1(0) "自動追尾" of the TPS1200 search mode
  QString range_h, range_v;            // txtsuihei and verti as typed (prism constant and wait for Topcon)
  std::function<void()> close_panel;
  std::function<void()> apply_laser_pointer;
  std::function<bool()> jog_running;

  // "サーチ": search and lock by family.
  void Search(InstrumentHost& host);
  // "ＳＴＯＰ": the stop sequence.
  void Stop(InstrumentHost& host);
  // The TPS1200 reply handling reports a lock while the panel is shown.
  // "追尾" and "RC" boxes (SearchTrackOn, SearchRcOn).
  void Apply_Topcon_Tracking(InstrumentHost& host, Byte track_on);
  void Apply_Srx_Tracking(InstrumentHost& host, Byte track_on, Byte rc_on);
  void cmdOK_Click1200() {
    PanelBusy = 0;
    LockReported = 1;
  }

 private:
  void Locked();
};

class CalcScreen;

// The aim line of a turn to an angle: a 20 m line on the plan from the
// station along the horizontal reading `horizontal_dms`, drawn with the
// not-XOR pen, so drawing it again erases it.
struct Aim_Line {
  Integer AimLineDrawn = 0;
  Double AimLineEndX = 0, AimLineEndY = 0;
  void Draw(CalcScreen& plan, Double horizontal_dms);
};

}  // namespace brolvex
