// The 66 work modes of the observation screen as one table: the text of the
// hidden mode list Combo1 (index = mode - 1), the mode's constant, which of
// the five screen arrangements its layout uses, what the mode entry does
// after the layout (follow-up and focus), the captions the layout leaves on
// the function keys, and the traits every floor asks of a mode (a field
// mode, stake-out, tracking, where a reading from the port goes, the kind of
// result grid, the subsystem that owns it). The mode entry, the layout
// engine, the instrument link and the tests all read this table; code asks
// a trait of the table, never spells out a set of modes.
//
// What a mode does on an event is its handler record (core/Work_Mode_Handler.h).
#pragma once

#include <QString>
#include <span>

#include "core/Services.h"
#include "core/Types.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {

inline constexpr int WorkModeCount = 66;

// The text of the separator entries of the mode list (U+2015).
inline const QString ModeSeparatorText = QStringLiteral("―");

// The screen arrangement a layout uses.
enum class Mode_Arrangement : Byte {
  Standard,    // the input panel Frame8 with its nine fields
  Gps,         // modes 31, 32
  BlXy,        // modes 34, 35: the conversion panel Frame11
  LineEdit,    // mode 37
  Division,    // modes 49, 50: the area-division panel Frame12
};

// What the mode entry does after the layout and the continue offer.
enum class Mode_Follow_Up : Byte {
  Nothing,        // 21, 22
  Gps_Name,       // 31: focus to frmGPS's point name, refresh the view
  Refresh_View,   // 32
  Station_Setup,  // 1, 2, 3, 15-18, 61: a restored set-up computes, else redraw
  No_Redraw,      // 20, 23
  Overlay_Redraw, // 52, 53, 54: Draw_Plan with the overlay
  Redraw,         // every other mode: Draw_Plan without overlay
};

// Where the mode entry puts the focus after the follow-up.
enum class Mode_Focus : Byte {
  Skip,            // 21, 22, 31, 32: no focus step
  Ten,             // 3, 12: txtTen
  Bl1,             // 34, 35: TextBL1
  None,            // 13, 37, 56
  Kakuti,          // 49, 50: txtBKakuti
  Kikai_If_Empty,  // 1, 2: txtKikai only when it is empty
  Kikai_Unless_Rtk,// 61: none when the batter board takes RTK positions
  Kikai,           // every other mode: txtKikai and its focus handler
};

// Traits of a mode, or-ed together in the table's traits column.
namespace Mode_Trait {
enum : unsigned {
  Field = 1u << 0,      // radial, stake-out, batter boards: each reading is computed as it arrives
  Stakeout = 1u << 1,   // stakes a target out (the instrument's stake-out tracking, the plane-distance setting)
  Tracking = 1u << 2,   // the instrument's tracking measurement is offered
  Measuring = 1u << 3,  // the measuring-mode list CobTSSet and the link's measuring cycle apply
  Measure_Key = 1u << 4,// F5 measures through the link: the key is held while a measurement runs
  Traverse = 1u << 5,   // the traverse calculations on the field-book grid
  Bulk = 1u << 6,       // registers many points at once (no duplicate check per point)
  Memo = 1u << 7,       // a registered point takes the current memo when memo-on-register is set
  Book_Shots = 1u << 8, // each shot is a row of the point list or the field book: the fields take the
                        // reading by the measuring setting (H, HV, H90 or the distance settings)
  Point_Display = 1u << 9,  // the fields may show the shot's point instead of the observation (RadialDisplay)
};
}  // namespace Mode_Trait

// Where a reading that arrives on the instrument port goes in the mode.
enum class Mode_Receive : Byte {
  Ts,      // total-station replies (a field mode's model may take its own path)
  Gps,     // NMEA text of a GPS receiver
  Level,   // the digital level of the level panel
  None,    // dropped
};

// How the mode shows its result grid Grid1.
enum class Mode_Grid : Byte {
  Plan,        // over the plan area
  Panel,       // 13, 56, 59, 60: in place of the input panel
  Level_Book,  // 21, 22: the levelling book keeps its own size
  Side_List,   // 12, 25, 26, 54: a list beside the plan, which narrows
};

// What the layout leaves on one of the keys F5 (cmdTouroku), F6
// (cmdSetuzoku) and F7 (CmdTourokuTs): nullptr keeps the key as the common
// reset left it, "" hides it, any other text is its caption (key shown).
// Captions that depend on the instrument model or a setting hold the
// ordinary case; the mode's own step adjusts them.
struct Work_Mode_Row {
  Integer mode;
  const char* list_text;
  const char* constant;        // the name of its Mode* constant; "" for a separator
  Mode_Arrangement arrangement;
  Mode_Follow_Up follow_up;
  Mode_Focus focus;
  bool separator;              // Combo_Set refuses it
  bool clears_grid_on_leave;   // leaving it clears Grid1 to one row
  bool instrument_mode;        // the layout marks the station labels and fills CobTSSet
  bool continue_offer;         // 1, 2, 61 offer to continue the previous observation
  const char* f5;
  const char* f6;
  const char* f7;
  unsigned traits;             // Mode_Trait flags
  Mode_Receive receive;
  Mode_Grid grid;
  Subsystem owner;             // whose handler record serves the mode (core: none is needed)

  bool Has(unsigned trait) const { return (traits & trait) == trait; }
};

// Rows 1..66 in list order.
std::span<const Work_Mode_Row> Work_Mode_Table();
// The row of a mode, nullptr outside 1..66.
const Work_Mode_Row* Find_Work_Mode(Integer mode);
// The row of a mode; outside 1..66 a row with no traits (its readings take the GPS route).
const Work_Mode_Row& Work_Mode_Traits(Integer mode);
// The row of the current WorkMode.
const Work_Mode_Row& Current_Work_Mode();
// The list text of a mode, "" outside the list.
QString Mode_List_Text(Integer mode);
// Combo_Set refuses these entries (39 and 40 are not modes either, but act).
bool Is_Separator_Entry(Integer mode);

// ModeViewRangeSave and ModeViewRangeClear (39, 40) are list entries but not
// modes: they record or release the plan's view range and keep the current mode.

}  // namespace brolvex
