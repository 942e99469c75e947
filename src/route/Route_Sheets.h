// The route's two calculation sheets as fixed-width text: the centre-point
// coordinate sheet (every station and plus-stake pitch and the main points,
// sorted by chainage, with distances, coordinates, tangent and chord
// directions) and the main-point sheet (one block per IP: its position, the
// elements of its curve and its main points). Written in CP932 with CR LF to
// the work file Dummy.txt of the settings folder (writable per user) and
// shown in the text viewer, which prints that file.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"
#include "route/Route_State.h"

namespace brolvex {

class Main_Screen;

// The work file both sheets are written to.
QString Route_Sheet_Path();

// The lines of the centre-point sheet of the computed route (none without a
// route or with a station pitch of 0). Leaves the current result point at
// the last point computed.
QStringList Center_Sheet_Lines();
// Sorts the first `count` records ascending by Chainage (to 6 decimals);
// equal chainages keep their order.
void Sort_Stake_List(int count, std::vector<StakeResultRec>& list);
// F11 of mode 53: the main points computed again, the sheet written and
// shown; no route: refused in words; a failed write: a message.
void Write_Center_Sheet();

// The lines of the main-point sheet (none without a computed route).
QStringList Main_Point_Sheet_Lines();
// F11 of mode 52: as Write_Center_Sheet for the main-point sheet.
void Write_Main_Point_Sheet();

// The value right-aligned in 11 characters with k (2, 3, 4) decimals, in 14
// with 6, as whole seconds with 1 (radians); empty for any other k.
QString Format_Sheet_Cell(Double value, int k);
// The chainage text (trimmed) and chainage of the last main point of IP i;
// gives that chainage less the chainage of the last main point of an
// earlier IP (0 when none). The outputs stay as they are when IP i has none.
Double Get_Ip_Sheet_Chainage(int i, QString& text, Double& chainage);

}  // namespace brolvex
