// What a work mode does on the screen's events: one const record of routines
// per mode family, written in the subsystem that owns the family's
// calculation (radial and stake-out in measurement, the coordinate geometry
// in geodesy, ...). A null routine means the mode does nothing on that event.
//
// A subsystem installs its records at start, from its Install_<X>_Services:
//
//   constexpr Work_Mode_Handler Cogo_Handler = {.calc = Calc_Cogo, .plan_overlay = Overlay_Cogo};
//   Install_Work_Mode_Handler(ModeIntersection, &Cogo_Handler);
//
// The screen and the plan only forward their events to the current mode's
// record (Current_Mode_Handler()). A mode whose owner (the table's owner
// column) is built must have a record; the whole-program test checks it
// with Missing_Work_Mode_Handlers. A routine the family's subsystem cannot
// call (a key that opens a form of a higher subsystem) is added to the
// record by that subsystem, with Add_Work_Mode_Slots.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Link_Vars.h"
#include "core/Services.h"
#include "core/Ts_Reading.h"
#include "core/Types.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {

class InstrumentHost;
class Main_Screen;

// The fields that show the reading of one kind of request, ended by a null
// name.
struct Request_Fields {
  Asked_Request request;
  const char16_t* const* fields;
};

struct Work_Mode_Handler {
  // The mode's calculation from the entry fields: no_redraw 1 draws its
  // figure on the plan as it stands, show_given 1 also shows the given points.
  void (*calc)(Main_Screen& s, int no_redraw, int show_given) = nullptr;
  // The mode's figure, drawn on the plan by every redraw after the points.
  void (*plan_overlay)(Main_Screen& s) = nullptr;
  // The mode's own fields, captions and keys, laid out after the standard
  // panel when the mode is entered.
  void (*layout)(Main_Screen& s) = nullptr;
  // Enter in the input field of that code (1 to 9 of the standard panel).
  void (*enter)(Main_Screen& s, int field_code) = nullptr;
  // The keys F5 (register) and F7 (register the instrument's reading); each
  // answers whether the focus goes back to the observation field afterwards.
  bool (*f5)(Main_Screen& s) = nullptr;
  bool (*f7)(Main_Screen& s) = nullptr;
  // The key F6 (connect, or the mode's second key); ff 1 when the peer's
  // copy pressed it.
  void (*f6)(Main_Screen& s, Integer ff) = nullptr;
  // How the text viewer prints the mode's document from its file; null
  // prints it as a sheet. False when nothing was printed.
  bool (*text_print)(const QString& path) = nullptr;
  // The keys F9 (the mode's line key) and F11; a mode without an F11
  // routine asks whether to print and prints nothing.
  void (*f9)(Main_Screen& s) = nullptr;
  void (*f11)(Main_Screen& s) = nullptr;
  // The check boxes CheckTrv and ChkKakuti ticked or unticked. Without a
  // ChkKakuti routine the box is the closure of the lot (KakutiType) and
  // the plan is drawn again.
  void (*check_trv)(Main_Screen& s, bool ticked) = nullptr;
  void (*chk_kakuti)(Main_Screen& s, bool ticked) = nullptr;
  // A mouse-up on Grid1 with its selected row (which may be the heading or
  // past the last row), and the leave-cell of Grid1.
  void (*grid_mouse_up)(Main_Screen& s, int row) = nullptr;
  void (*grid_leave_cell)(Main_Screen& s) = nullptr;
  // A reading the instrument sent unasked (a tracking frame, or one the
  // peer's copy relayed) outside a stake-out; false when the mode takes
  // none (it is then not relayed either).
  bool (*tracking_reading)(InstrumentHost& host, const Ts_Reading& reading) = nullptr;
  // One distance reading of a sight taken, the sight itself still to come
  // (ObsSlopeDist holds the reading): what the mode shows of it meanwhile.
  void (*distance_reading)(InstrumentHost& host) = nullptr;
  // A reading the mode asked for (from the port, or relayed by the peer's
  // copy), outside the backsight of a set-up and a stake-out shot, with its
  // angles and distance as numbers: what the mode does with it. -1 when it
  // was processed to the end, 0 when it stopped early (more distance
  // readings of the sight awaited). Null: the reading is shown in the fields.
  Integer (*asked_reading)(Main_Screen& s, const Ts_Reading& reading) = nullptr;
  // Per kind of request the mode sends, the fields that show its last
  // reading (the angles and distances, the staff reading, or the figures
  // the mode works out from them, never what the user types beside them);
  // the list ends with a row of null fields. A request that fails empties
  // the fields of its kind, as it empties the guidance, so that no earlier
  // reading is shown as the one just asked for; the fields of another
  // kind's reading stay.
  const Request_Fields* reading_fields = nullptr;
  // What the mode forgets of the readings it keeps when a request fails, so
  // that no later redraw works the emptied fields out again from them.
  void (*forget_reading)(InstrumentHost& host) = nullptr;
  // The fields a tracking reading fills beside those of the mode's own
  // reading (reading_fields), ended by a null name: the figures the
  // instrument's tracking gave, never what the user types. Tracking that
  // ends without its stop (its readings no longer come, its device is gone,
  // the partner's copy tells its end) empties them with the reading's
  // fields and the guidance, so that no tracked figure is shown as current
  // beside the next name; a stop the user asked for leaves them.
  const char16_t* const* tracking_fields = nullptr;
  // The fields that show the GPS receiver's last fix or the guidance worked
  // out from it, ended by a null name: when the receiver is lost they are
  // emptied, so that no position is shown as current; typed fields stay.
  const char16_t* const* fix_fields = nullptr;
  // What the set-up of a guiding mode still lacks for a position to guide
  // to and to register (the words that say it), empty when it is complete.
  // The register key refuses with these words rather than register a
  // position an earlier reading or set-up left behind.
  QString (*setup_missing)(Main_Screen& s) = nullptr;
};

// The fields of `mode` that show the reading of `request`; nullptr when it
// names none.
const char16_t* const* Reading_Fields_Of(const Work_Mode_Handler& mode, Asked_Request request);

// Installs (or replaces) the record of one mode; nullptr removes it.
void Install_Work_Mode_Handler(Integer mode, const Work_Mode_Handler* handler);
// Adds the routines of a higher subsystem to the record of a mode: every
// routine `extra` has replaces the record's own (and an earlier addition's),
// the rest stay. Adding the same slots again changes nothing; the additions
// outlive a later Install_Work_Mode_Handler of the mode; nullptr removes them.
void Add_Work_Mode_Slots(Integer mode, const Work_Mode_Handler* extra);
// The record of a mode with its additions, nullptr when it has neither.
const Work_Mode_Handler* Work_Mode_Handler_Of(Integer mode);
// The record of the current WorkMode; a record of null routines when none.
const Work_Mode_Handler& Current_Mode_Handler();
// "mode (folder)" of every mode without a record whose owner is among `built`.
QStringList Missing_Work_Mode_Handlers(const std::vector<Subsystem>& built);
// Removes every record and addition (tests start from a table without handlers).
void Uninstall_All_Work_Mode_Handlers();

}  // namespace brolvex
