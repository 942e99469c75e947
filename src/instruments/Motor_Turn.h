// What the turns of the motorised instruments share: the circle reading the
// instrument must show when it points at a site point, the zenith towards a
// stake-out target from the heights, and the zenith estimate of a non-prism
// search (aimed at the ground at the stake-out distance, on the slope of the
// latest non-prism reading).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// Set by the stake-out guidance when the latest reading may serve for a
// non-prism search; cleared by Calc_Nonprism_Zenith once it has used it.
inline Byte NonPrismZenithReady = 0;

// Station and backsight set, and for a stake-out turn (point mode 1) a target.
bool Turn_Has_Set_Up(Byte point_mode);
// The horizontal circle reading towards (x north, y east), radians in
// [0, 2pi): the clockwise angle at the station from the backsight, added to
// the reading the circle showed on the backsight, so that a circle that was
// not zeroed there is turned right as well; without a kept reading (negative)
// the circle is taken to read 0 there.
Double Turn_Circle_Angle(Double x, Double y);
// The zenith towards a stake-out target (radians, unrounded): only in point
// mode 1 with the route box ChkSenkei clear, a target height, a positive
// horizontal distance and a station height, and unless the instrument and
// target heights of the screen (txtIH, txtFH) are both 0.
std::optional<Double> Stake_Zenith(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h);
// The zenith of a non-prism search in radians, or the marker 90 when none
// can be given (and a message when the instrument height is missing).
Double Calc_Nonprism_Zenith(InstrumentHost& host);

// The read of a motorised family that sends a request and reads its reply
// itself (the present angles before a turn, the lock after a search). What
// waits on the port from before is dropped first: an answer that came after
// its own read had ended is none to this one. `send` then writes the
// request; the port is read into `collected` (emptied first) for up to `ms`
// milliseconds on the clock service, with receive events off and the reply
// timer stopped, asking `decide` after each read: Keep_Reading, 0 for a
// reply that is none (refused, garbled, cut short), any other value for an
// answer the caller takes (-1 a reply taken). A read that ends in 0, by the
// decider, by its time running out or by the device going, is told once: a
// lost device in the port's words, a reply that the decider or a parser has
// already told of (a message shown while it read) not again, anything else
// in `words`; what was read of it is dropped, so nothing of it is shown
// later. The receive threshold is as it was before. Gives the verdict.
int Read_Own_Reply(InstrumentHost& host, const std::function<void()>& send, QByteArray& collected, int ms,
                   const std::function<int(const QByteArray&)>& decide, const QString& words);

// Installs the command builders and set-ups of the motorised families into
// the link's hooks (GeoCOM builder, TPS1200 tracking set-up, GPT800 receiver).
void Install_Motor_Protocols();

}  // namespace brolvex
