// The logic of the turn and search panel without its widgets: the jog by
// family (speed bar range, command texts, start and stop), the reading of
// the present angles, the turn to an angle with its aim line, the search,
// lock wait and stop, tracking, guide light and laser pointer, and the
// values the panel writes back into one-byte settings. The panel's own
// controls are reached by their names through the form (Search_Form).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/Screen_Control.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// The panel's "追尾" and "RC" boxes, kept while the program runs (not in
// the settings file).
inline Byte SearchTrackOn = 0;
inline Byte SearchRcOn = 0;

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
// The Topcon prism constant (mm) the prism box asks to write; nothing when
// the box is empty (the instrument's constant could not be read, or the box
// was cleared), so that no constant of 0 is written that nobody gave.
std::optional<Double> Typed_Prism_Constant(const QString& text);

class Screen_Plan;

// The aim line of a turn to an angle: a 20 m line on the plan from the
// station along the horizontal reading `horizontal_dms`, drawn with the
// not-XOR pen, so drawing it again erases it.
struct Aim_Line {
  Integer AimLineDrawn = 0;
  Double AimLineEndX = 0, AimLineEndY = 0;
  void Draw(Screen_Plan& plan, Double horizontal_dms);
};

// The turn and search form as the panel logic sees it: its controls by
// their names through the one control adapter (the angle labels LblH and
// LblV; the scroll bars HScroll1 and VScroll1, whose setting runs their
// change handling as on the form; the boxes txtsuihei and verti; the check
// boxes Check1, Check2 and Check4; the option group Option2 "PG", "LP",
// "OFF", whose value is the chosen index; the relative (jog) page Frame3),
// and the form's own parts the logic calls: closing as by its "終了"
// button, resending the laser-pointer state, and whether a jog runs.
class Search_Form {
 public:
  virtual ~Search_Form() = default;
  // The control of that name; a name the form lacks gives a spare one.
  virtual Screen_Control& Control(QStringView name) = 0;
  virtual void Close_Panel() = 0;
  virtual void Resend_Laser_Pointer() = 0;
  virtual bool Jog_Running() const = 0;
};

// The lock verdict of the GSI lock wait.
enum : Byte { LockNoAnswer = 0, LockLost = 1, LockLocked = 2 };

// How a light or pointer command ended: taken; not taken and told by the
// command itself (a GeoCOM error code or time-out); not taken and not told.
enum class Switch_End { Taken, Told, Untold };

// The search, the stop, the angle reading and the turn of the panel for
// the Topcon, SRX, TPS1200 and TPS1100 families.
struct Panel_Search {
  Panel_Search() = default;
  Panel_Search(const Panel_Search&) = delete;
  Panel_Search& operator=(const Panel_Search&) = delete;
  Byte PanelBusy = 0;
  Byte LockReported = 0;
  bool auto_track_option = true;       // Option1(0) "自動追尾" of the Leica search mode
  QString range_h, range_v;            // txtsuihei and verti as typed (prism constant and wait for Topcon)
  // The form whose controls the logic reads and sets (none: plain spare
  // controls, and nothing to close) and the plan the aim line is drawn on
  // (the open observation screen's when none is given).
  Search_Form* form = nullptr;
  Screen_Plan* plan = nullptr;
  // -1: a final change of an absolute scroll bar turns the instrument.
  Integer TurnOnScroll = 0;
  Byte ScrollCommitted = 0;
  Integer PanelLoaded = 0;
  Aim_Line aim;

  // "サーチ": search and lock by family.
  void Search(InstrumentHost& host);
  // "ＳＴＯＰ": the stop sequence. A GSI command of it not taken is told,
  // unless `tell_failure` is false (the failure that led here was told).
  void Stop(InstrumentHost& host, bool tell_failure = true);
  // "追尾" and "RC" boxes (SearchTrackOn, SearchRcOn).
  void Apply_Topcon_Tracking(InstrumentHost& host, Byte track_on);
  void Apply_Srx_Tracking(InstrumentHost& host, Byte track_on, Byte rc_on);
  // The TPS1200 reply handling reports a lock while the panel is shown.
  void cmdOK_Click1200() {
    PanelBusy = 0;
    LockReported = 1;
  }
  // The lock wait after a GSI search: asks "CONF/177" until a verdict comes
  // or `limit` seconds have passed; reports the verdict.
  Byte Wait_Panel_Lock(InstrumentHost& host, Integer limit);
  // Reads the present angles into the labels and bars when `flag` is 1,
  // then sends the guide-light state and (Topcon) reads the prism constant.
  void Init_Panel_Instrument(InstrumentHost& host, Byte flag);
  // Takes read angles (ddd.mmss texts) as whole degrees: 1 when both were taken.
  Integer Show_Read_Angles(const QString& horizontal, const QString& vertical);
  // Turns the instrument to the labels' angles; axis 0 after a horizontal change.
  void Turn_To_Panel_Angles(InstrumentHost& host, int axis);
  // A change of an absolute scroll bar (axis 0 HScroll1, 1 VScroll1):
  // committed for the final value, not while its thumb is dragged.
  void Scroll_Changed(InstrumentHost& host, int axis, bool committed);
  void Show_Scroll_Horizontal(InstrumentHost& host);
  void Show_Scroll_Vertical(InstrumentHost& host);
  // "GL" / "ON" (Check1), "LP" of Topcon (Check2), "LP" of the TPS1200
  // (Check4) and the SRX options "PG", "LP", "OFF". A switch the instrument
  // does not take is told; a box the user ticked goes back to what the
  // instrument still has (a pointer sent again after a search keeps its box).
  void Apply_Guide_Light(InstrumentHost& host);
  void Apply_Laser_Pointer(InstrumentHost& host);
  void Send_Laser_Pointer_Again(InstrumentHost& host);
  void Apply_GeoCom_Laser_Pointer(InstrumentHost& host);
  void Apply_Srx_Guide_Light(InstrumentHost& host);

 private:
  // Sound 35, then the automatic close (true) or the lock message.
  bool Locked();
  // A light or pointer switch not taken: unless kept, the box back to its
  // other state; the words, unless the command has told why (the port's
  // when the device went).
  void Switch_Not_Taken(InstrumentHost& host, QStringView box, const QString& words, bool keep_box, Switch_End end);
  // Sends the state of "GL" / "ON" (Check1), the click's and the loading's.
  void Switch_Guide_Light(InstrumentHost& host);
  void Switch_Laser_Pointer(InstrumentHost& host, bool again);
  // The Leica search mode; false when a command of it failed (told).
  bool Set_Leica_Search_Mode(InstrumentHost& host);
  void Focus_After_Light();
  Screen_Control& Control(QStringView name) { return form ? form->Control(name) : spare_controls_.Get(name); }
  Plain_Controls spare_controls_;
};

// The turn and search panel on view, if any: its form registers the panel
// while it is shown, and the TPS1200's reply handling reports a lock to it.
Panel_Search* Shown_Search_Panel();
void Set_Shown_Search_Panel(Panel_Search* panel);

}  // namespace brolvex
