/*
 * Installs one shared handler record, with no field filled in, for the three modes named below.
 */
#include "sections/Sections_Mode_Handlers.h"

#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

constexpr Work_Mode_Handler Levelling = {};

}  // namespace

void Install_Sections_Mode_Handlers() {
  for (Integer mode : {ModeSuijyun, ModeJyudanLevel, ModeOudan}) Install_Work_Mode_Handler(mode, &Levelling);
}

}  // namespace brolvex
