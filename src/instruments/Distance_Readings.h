// Two pieces of the measuring flow that all models share: the readings that
// arrive without a request (a tracking instrument's frames, a reading relayed
// by the LAN partner), which feed the stake-out, batter-board or radial
// guidance; and the repeated distance readings of one sight, collected up to
// the readings-per-sight count, checked for their spread and averaged.
#pragma once

#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// One reading that arrived unasked: a stake-out shot, or what the work
// mode's record takes of it (its tracking_reading); relayed to the LAN partner.
// The distance text is taken up to a CR.
void Handle_Tracking_Measurement(InstrumentHost& host, const Ts_Reading& reading);
// The same without the relay: false when the work mode takes no such
// reading. `reading` keeps its distance text up to a CR.
bool Take_Tracking_Reading(InstrumentHost& host, Ts_Reading& reading);
// Takes one reading of the current sight. -1 when the sight is complete
// (the distance of `reading` and ObsSlopeDist then hold its distance, the
// mean of several readings; its angles are those of the first reading,
// ObsHorizontalText and ObsVerticalText); 0 while more readings are due (the
// next one is requested) or when the spread check failed.
Integer Accumulate_Distance_Readings(InstrumentHost& host, Ts_Reading& reading);
// The observation record of a tracked shot:
// F,<name>,,<FH>,r9000,<H>,<V>,<D>,,,,000,
QString Tracking_Shot_Record(InstrumentHost& host, const QString& name, const QString& h, const QString& v,
                             const QString& d);
// Keeps a reading as the last one: TsHorizontalText, TsVerticalText,
// TsSlopeDistText and ObsSlopeDist.
void Keep_Last_Reading(const QString& h, const QString& v, const QString& d);
// 1 when the spread of the readings taken so far is 6 mm or more (after the
// alarm and the message), else 0.
Integer Check_Distance_Spread();

}  // namespace brolvex
