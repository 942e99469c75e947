// The stake-out and batter-board guidance as plain computations: where the
// prism lies relative to the target (forward/back, left/right, up/down, as
// the operator or the prism holder sees it), the scale step and clock hour of
// the guidance picture, the spoken prompt and its words, the thinning of
// prompts and sounds while a motorised instrument tracks, and the profile of
// a batter-board design line. The screen routines (Stake_Screen.h) read the
// fields, call these and write the results back.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// ---- Stake-out guidance ----------------------------------------------------------------

// How the instrument stands: station, backsight, heights and how its
// horizontal circle reads.
struct Sight_Setup {
  Double station_x = 0, station_y = 0, station_h = 0;   // station_h NoHeight: no shot heights
  Double backsight_x = 0, backsight_y = 0;
  Double ih = 0, fh = 0;           // instrument and target (prism) height
  bool direction_reading = false;  // the circle reads direction angles (coordinate stake-out on the instrument)
  Double backsight_reading = 0;    // circle reading on the backsight, radians (negative: 0)
  bool round_backsight_1sec = false;
};

struct Stake_Geometry : Sight_Setup {
  Double target_x = 0, target_y = 0;
  Double target_h = 0;          // NoHeight: no height guidance
  Double target_distance = 0;   // the distance station-target shown to the user
  bool mirror = true;           // directions as the prism holder facing the instrument sees them
};

// One reading: horizontal and zenith angle as ddd.mmss numbers, slope distance in metres.
struct Stake_Reading {
  Double h = 0, v = 0, d = 0;
};

// Where one reading puts the prism.
struct Shot_Point {
  Double horizontal_distance = 0;   // rounded to millimetres, not reduced
  Double h = NoHeight;              // the shot height
  Double x = 0, y = 0;              // with the distance reduced to the plane
};

// The shot point of a reading, used by the stake-out and the batter-board
// guidance; nothing when the zenith or the distance is 0 or less. `shot_h`
// is the height kept from before, renewed from the reading only when
// `renew_height` (NoHeight when the station has no height).
std::optional<Shot_Point> Compute_Shot_Point(const Sight_Setup& g, const Stake_Reading& r, Double shot_h,
                                             bool renew_height);

struct Stake_Guidance {
  Double horizontal_distance = 0;   // hd, rounded to millimetres
  Double shot_x = 0, shot_y = 0;    // where the prism is
  Double shot_h = NoHeight;
  Double front_back = 0;            // |hd - target distance|
  Double signed_front_back = 0;     // (hd - target distance) x mirror factor, millimetres
  Double offset = 0;                // distance of the prism from the line station-target
  bool back = false;                // "後へ" (else "前へ")
  bool right = false;               // "右へ" (else "左へ")
  bool up = false;                  // "上へ" (else "下へ")
  bool has_height = false;
  Double up_down = 0;               // |target height - shot height| when has_height
  Double picture_f = 0, picture_l = 0;  // prism relative to the target: up the picture, to the right
  Double distance_to_target = 0;    // plane distance prism-target
  int hour = 12;                    // clock hour from the prism towards the target
};

// The guidance of one reading; nothing when the zenith or the distance is 0
// or less. `shot_h` is the shot height kept from before: it is renewed from
// the reading only when `renew_height` (a new reading, or the route option).
std::optional<Stake_Guidance> Compute_Stake_Guidance(const Stake_Geometry& g, const Stake_Reading& r,
                                                     Double shot_h, bool renew_height);

// Scale step of the guidance picture for the prism at (f, l): the next tenth
// of a metre above the distance, 0.1 below 0.1 m and 0.05 below 0.05 m.
Double Guide_Plot_Size(Double f, Double l);
// Clock hour (1 to 12) of the direction from the prism at (f, l) to the
// target at the origin, 12 being the top of the picture.
int Guide_Clock_Hour(Double f, Double l);

// ---- Spoken prompts ----------------------------------------------------------------------

// The unit of a distance in millimetres (1 mm, 2 cm, 3 tens of cm, 4 m) and
// the number spoken with it; 950 to 999 mm are said as 1 m.
int Voice_Unit_Kind(Long mm);
int Voice_Number(Long mm);

// What one guidance says: kind 0 reached, 1 right, 2 left, 3 back, 4
// forward, 5 clock hour and distance; the number and unit of the distance;
// and for simple guidance the sound effect (10 back, 11 forward; 0 when
// reached, which plays the voice "Beep2").
struct Stake_Prompt {
  int kind = 0;
  int hour = 0;
  int unit = 0;
  int number = 0;
  int sound = 0;
};
// `range_mm` is the tolerance within which the target counts as reached (3
// when 0); the height does not count.
Stake_Prompt Choose_Stake_Prompt(const Stake_Guidance& g, Integer range_mm);
// The voice files of a detailed prompt of kind 1 to 5, in the order spoken.
QStringList Stake_Words(int kind, int hour, int unit, int number);

// True while a motorised instrument measures continuously, when prompts and
// sounds are thinned.
bool Stake_Guide_Tracking();
// The detailed prompt: nothing unless detailed guidance is on; while
// tracking one prompt in five readings, the reached prompt "Beep2" each time.
void Speak_Stake_Guide(int kind, int hour, int unit, int number);
// The words of a detailed prompt, each played to its end.
void Speak_Stake_Words(int kind, int hour, int unit, int number);
// The forward (11) or back (10) sound: silent in batter boards with RTK, one
// sound in three readings while tracking.
void Play_Stake_Beep(int number);
// Plays the sounds and prompts of one guidance by the settings.
void Play_Stake_Prompt(const Stake_Prompt& p);

// ---- Batter boards -----------------------------------------------------------------------

struct Batter_Line {
  Double ax = 0, ay = 0, ah = 0;   // design point A
  Double bx = 0, by = 0, bh = 0;   // design point B
};

struct Batter_Guidance {
  Double s = 0;            // distance from A towards B of the foot of the position
  Double t = 0;            // distance at which the design line has the position's height
  Double along = 0;        // |t - s|
  Double design_h = 0;     // height of the design line at s
  Double up_down = 0;      // |design_h - h|
  Double offset = 0;       // distance of the position from the line A-B
  Double slope_length = 0;
  bool forward_blue = false;   // s - t >= 0
  bool left_of_line = false;   // clockwise angle at A from B to the position >= pi
  bool up = false;             // design_h >= h
};

Batter_Guidance Compute_Batter_Guidance(const Batter_Line& line, Double x, Double y, Double h);
// The grade of A-B: percent with 2 decimals and " %", or "1: " with the run
// per unit of rise; empty when A and B share their plan position, and for
// the ratio of a level line.
QString Batter_Grade_Text(const Batter_Line& line, bool percent);

}  // namespace brolvex
