/*
 * Registers a default-initialised handler record for ModeTuikai by address, so the record has
 * static storage.
 */
#include "setobs/Setobs_Mode_Handlers.h"

#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

constexpr Work_Mode_Handler Set_Observation = {};

}  // namespace

void Install_Setobs_Mode_Handlers() { Install_Work_Mode_Handler(ModeTuikai, &Set_Observation); }

}  // namespace brolvex
