// The measuring steps that the automatic set sequences of the motorised
// instruments use: whether the instrument already points at the target, the
// GPT9000 turn, prism constant and auto-collimation, the Leica prism constant
// and answered commands, and one automatic sight with one or two distances.
// The sequences themselves and the reading routines (<family>_Get_Sight) are
// handed in.
#pragma once

#include <QString>
#include <functional>

#include "core/Types.h"
#include "setobs/Tuikai_Link.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

// True for the first sight of a half set that begins on the target the
// previous one ended on: set 1 反 on the last target (not repeated), set 2
// 反 on target 1, set 2 正 on the last (not repeated), set 3 正 on target 1,
// set 3 反 on the last (not repeated).
bool Is_Same_Target(const Tuikai_State& s, Integer target, Byte repeat);

// Turns a GPT9000 to h and v (radians in, ddd.mmss out) unless it already
// points at the target; the turn is tried twice.
bool GPT9000AC_Senkai_Check(Tuikai_Link_Host& host, Double& h, Double& v, Integer target, bool semi_automatic);
bool GPT9000AC_Prism_Set(Tuikai_Link_Host& host, Integer target, bool set_prism_constant);
bool GPT9000AC_Aim(Tuikai_Link_Host& host, bool semi_automatic);

// One Leica command with a wait for its "?" answer (500 ms for the prism
// constant, 8000 ms otherwise).
bool Lica_Prism_Send(Tuikai_Link_Host& host, const QString& value);
bool Lica_Send_Wait(Tuikai_Link_Host& host, Byte code, const QString& value);
// Reads a Leica command's answer for up to `window_ms`: true on the line
// "?", false on an error or warning line ("@E…", "@W…", a refusal such as
// "@W1285"), when nothing answered or the device went (Wait_Gsi_Ack).
bool Read_Leica_Answer(Tuikai_Link_Host& host, int window_ms);
// A set-up command whose answer is read (up to 2 s) but not judged, so that
// it is not left for the next command; a code that sends nothing is true.
bool Lica_Send_Answered(Tuikai_Link_Host& host, Byte code);
bool Lica_Prism_Set(Tuikai_Link_Host& host, const QString& value, Integer target, bool set_prism_constant);

// A reading routine: (distance flag in and out, reading 1 or 2, target, face).
using Tuikai_Get_Sight = std::function<Integer(Byte& distance, Integer reading, Integer target, Byte face)>;
enum class Tuikai_Auto_Family { Gpt9000, Srx, Leica };
// One automatic sight: prompt 19, the first reading and, when a distance is
// taken and AutoDistance is on, the second (the SRX search range set for
// each). True when the readings were taken.
bool Tuikai_Auto_Sokutei(Tuikai_Link_Host& host, Tuikai_Auto_Family family, Byte& distance, Integer target,
                         Byte face, const Tuikai_Get_Sight& get_sight);

}  // namespace brolvex
