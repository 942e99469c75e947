// Centre and width stakes on one route element of its own (modes 15 to 18):
// a straight between two points, a simple curve from BC with its EC or its
// IP, a clothoid from KA along the tangent towards its IP. Straights and
// arcs are exact; the clothoid carries the accuracy of Clothoid.h. A radius
// or parameter of 0 or above turns right, a negative one left. A width is
// signed: negative left, positive right of the direction of travel.
#pragma once

#include <optional>

#include <QString>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

struct Element_Stake {
  Double x = 0, y = 0;           // the centre-line point
  Double stake_x = 0, stake_y = 0;  // the width stake (the centre-line point without a width)
  Double centre_x = 0, centre_y = 0;   // arcs: the centre
};

// Mode 15: from P1 towards P2, the chainage s0 at P1, the stake at s. The
// width is IH (left) when above 0, else FH (right) with its sign.
Element_Stake Line_Stake(Double x1, Double y1, Double x2, Double y2, Double s0, Double s, Double ih, Double fh);
// Modes 16 (P2 the EC) and 17 (P2 the IP): the arc of signed radius r from
// BC = P1 with chainage s0; the width -|IH| when IH is not 0, else |FH|.
// Nothing for r = 0, equal points or (mode 16) a chord longer than 2|r|.
std::optional<Element_Stake> Curve_Stake(bool through_ec, Double x1, Double y1, Double x2, Double y2, Double r,
                                         Double s0, Double s, Double ih, Double fh);
// Mode 16: the arc length from BC to EC of the chord P1-P2 on radius |r|.
Double Curve_Length_Of_Chord(Double x1, Double y1, Double x2, Double y2, Double r);
// The clothoid point at arc length l where the radius is r, from (x0, y0)
// along theta, and the point at signed width w on its normal. Nothing when
// the tangent angle l / 2r is 0 or above pi.
std::optional<Element_Stake> Calc_Clothoid_Chord_Point(Integer turn, Double r, Double l, Double theta, Double w,
                                                       Double x0, Double y0);
// The clothoid of parameter a from its start (x0, y0) along theta up to the
// arc length l on the plan, in chords of about 20 pixels (at most 30).
void Draw_Clothoid_Chords(Main_Screen& form, Long colour, Integer turn, Double l, Double theta, Double x0, Double y0,
                          Double a);
// The proposed stake name at chainage d: whole pitches, "+" and the rest
// ("+0" for none), then "L" or "R" and the width; no station prefix.
QString Stake_Name(Double d, Double ih, Double fh);

// The screen routines of modes 15, 16/17 and 18 (no_redraw 0 redraws the plan
// first): the stake into the current result point, the element drawn, the
// inputs kept. True when a stake was computed and named. A stake that cannot
// be computed (mode 16's chord beyond the diameter, mode 18 past a tangent
// angle of pi) is refused in words, except while only the plan's overlay is
// redrawn (no_redraw 1).
bool Calc_Line_Stake(Main_Screen& form, int no_redraw);
bool Calc_Curve_Stake(Main_Screen& form, int no_redraw);
bool Calc_Clothoid_Stake(Main_Screen& form, int no_redraw);
void Set_Stake_Name(Main_Screen& form, Double chainage);

inline const QString ClothoidPastHalfTurnMessage =
    QStringLiteral("クロソイドの接線角が180°を超えるため、この追加距離の点は計算できません。");

}  // namespace brolvex
