// The per-model instrument parameter file Ts_Set/Ts_Para_NNN.txt (NNN the
// model code in three digits) in the settings folder: the sixteen link
// settings that belong to one instrument model, so that choosing a model in
// the instrument dialog brings back its port, line settings and options.
// One value per line, CR LF; eighteen lines are written, sixteen read:
//   1 TsChecksumOn   2 TsUseStakeoutOrOutput   3 TopconStakeoutTurn
//   4 TsSetTargetOrHideErrors   5 StakeoutServo5600dr   6 TsTimeoutIndex
//   7 TsCommPort   8 TsBaudRate   9 TsHandshaking   10 TsParity
//   11 TsDataBits   12 TsStopBits   13 TsWaitMs   14 PinEnabled
//   15 TsNoContinuousMeasure   16 TsParaValue16   17, 18 "0"
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The file of a model (the name matched without regard to case).
QString Ts_Para_Path(Byte model);

// Sets TsParaValue16 to 0, then reads the model's file into the settings.
// A line that is missing or does not convert leaves its setting as it was.
// -1 when the file exists, 0 when it does not.
Integer Load_Ts_Para(Byte model);

// Writes the model's file (making Ts_Set/ when missing) from the settings,
// through a temporary file, so a failed write keeps the old file.
// -1 when written, 0 when the write failed.
Integer Save_Ts_Para(Byte model);

}  // namespace brolvex
