/*
 * Moves a set observation from stage to stage by looking up the current stage and the step in one
 * table. Two small functions then turn the stage into the frame to show and the automatic-set
 * state. Nothing is stored here: the caller holds the stage and passes it in.
 */
#include "setobs/Tuikai_Flow.h"

namespace brolvex {
namespace {

using S = Tuikai_Stage;
using T = Tuikai_Step;

struct Transition {
  S from;
  T step;
  S to;
};
// No pair of from and step occurs twice, so the order of the rows has no effect on the search,
// which takes the first match.
constexpr Transition Transitions[] = {
    {S::Type, T::Type_Ok, S::Route},
    {S::Route, T::Route_Cancel, S::Type},
    {S::Route, T::Existing_Route, S::Instrument},
    {S::Route, T::New_Route, S::Class},
    {S::Class, T::Class_Ok, S::Instrument},
    {S::Instrument, T::Manual_Start, S::Manual_Sets},
    {S::Instrument, T::Automatic_Start, S::Automatic_Sets},
    {S::Instrument, T::Instrument_Cancel, S::Type},
    {S::Manual_Sets, T::Sets_Done, S::Result},
    {S::Automatic_Sets, T::Sets_Done, S::Result},
    {S::Manual_Sets, T::Back_To_Instrument, S::Instrument},
    {S::Automatic_Sets, T::Back_To_Instrument, S::Instrument},
    {S::Result, T::Back_To_Instrument, S::Instrument},
};

}  // namespace

Tuikai_Stage Next_Tuikai_Stage(Tuikai_Stage from, Tuikai_Step step) {
  for (const Transition& t : Transitions)
    if (t.from == from && t.step == step) return t.to;
  return from;
}

const char* Tuikai_Stage_Frame(Tuikai_Stage stage) {
  switch (stage) {
    case S::Type: return "Frame7";
    case S::Route: return "Frame13";
    case S::Class: return "Frame2";
    case S::Instrument: return "Frame5";
    case S::Manual_Sets:
    case S::Automatic_Sets: return "Frame1";
    case S::Result: return "Frame14";
  }
  return "Frame7";
}

Integer Tuikai_Auto_Set_State(Tuikai_Stage stage) {
  return stage == S::Type || stage == S::Route || stage == S::Class ? 1 : 0;
}

}  // namespace brolvex
