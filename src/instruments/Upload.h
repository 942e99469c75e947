// Coordinate upload to the instrument's own stake-out program (the Sokkia
// models with the stake-out option): the station "/Da", backsight "/Dd" and
// backsight direction "/Dc" lines at the set-up, the target "/Df" line for
// each stake-out point, each acknowledged by the instrument and optionally
// carrying a two-hex-digit sum; and the unacknowledged "^^^," stake-out
// values line for a partner device on the same port.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// The stake-out target: filled from the point list, or for TargetIndex
// 30001 (a route point) holding the route point's X and Y already.
inline Double StakeTargetX = 0, StakeTargetY = 0, StakeTargetH = 0;

// The coordinate line "<command> X,Y,H" with 3 decimals each.
QByteArray Upload_Coordinate_Line(const char* command, Double x, Double y, Double h);
// The line with TsChecksumOn = 1: a comma and the last two capital hex
// digits of the sum of the codes of the line with that comma.
QByteArray Upload_Line_With_Sum(const QByteArray& line);

// Mode 0: station, backsight and direction; mode 2: the stake-out target.
// -1 when every line was acknowledged.
Integer Send_Ts_Point_Data(InstrumentHost& host, Integer mode);
// Appends the sum when TsChecksumOn = 1 (line changes), sends the line and
// waits for ACK: -1 on ACK, else sound 2 and 0.
Integer Send_Ts_Line_Checksum(InstrumentHost& host, QByteArray& line);
// The stake-out values line "^^^," txtSuihei "," txtVerti "," txtKyori ","
// CR LF while the link is open; always 0.
Integer Send_Stakeout_Values(InstrumentHost& host);

}  // namespace brolvex
