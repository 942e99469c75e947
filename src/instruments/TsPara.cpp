/*
 * Carries one instrument model's link settings between the shared settings variables and a text
 * file where position alone identifies a value. The loader picks each line by number through small
 * readers, and the saver writes the same variables in the same order. Both work on the current
 * globals, so loading a model overwrites what the previous one left there.
 */
#include "instruments/TsPara.h"

#include <QDir>
#include <QStringList>

#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

void Read_Byte(const QStringList& lines, int line, Byte& value) {
  if (line > lines.size()) return;
  if (const auto v = Parse_Byte(lines.at(line - 1))) value = *v;
}

void Read_Integer(const QStringList& lines, int line, Integer& value) {
  if (line > lines.size()) return;
  // The range is checked before the narrowing cast: 40000 is skipped instead of wrapping to a
  // negative number.
  if (const auto v = Parse_Long(lines.at(line - 1)); v && *v >= -32768 && *v <= 32767)
    value = static_cast<Integer>(*v);
}

void Read_Text(const QStringList& lines, int line, QString& value) {
  if (line > lines.size()) return;
  // Unlike the numeric readers, a line that is present always replaces the setting, even when
  // empty.
  value = Trim_At_Nul(lines.at(line - 1));
}

}  // namespace

QString Ts_Para_Path(Byte model) {
  return Settings_File(QStringLiteral("Ts_Set/Ts_Para_%1.txt").arg(model, 3, 10, QLatin1Char('0')));
}

Integer Load_Ts_Para(Byte model) {
  // Reset before the existence check, so the previous model's value cannot carry over when the
  // file is absent or shorter.
  TsParaValue16 = 0;
  const QString path = Ts_Para_Path(model);
  if (!File_Exists(path)) return 0;
  // A file that exists but cannot be read gives an empty list: the other settings stay and the
  // result is still -1.
  const QStringList lines = Read_Cp932_Lines(path).value_or(QStringList());
  Read_Byte(lines, 1, TsChecksumOn);
  Read_Byte(lines, 2, TsUseStakeoutOrOutput);
  Read_Byte(lines, 3, TopconStakeoutTurn);
  Read_Byte(lines, 4, TsSetTargetOrHideErrors);
  Read_Byte(lines, 5, StakeoutServo5600dr);
  Read_Byte(lines, 6, TsTimeoutIndex);
  Read_Integer(lines, 7, TsCommPort);
  Read_Text(lines, 8, TsBaudRate);
  Read_Byte(lines, 9, TsHandshaking);
  Read_Text(lines, 10, TsParity);
  Read_Text(lines, 11, TsDataBits);
  Read_Text(lines, 12, TsStopBits);
  Read_Integer(lines, 13, TsWaitMs);
  Read_Byte(lines, 14, PinEnabled);
  Read_Byte(lines, 15, TsNoContinuousMeasure);
  Read_Byte(lines, 16, TsParaValue16);
  return -1;
}

Integer Save_Ts_Para(Byte model) {
  const QString path = Ts_Para_Path(model);
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  // The order must match the line numbers in Load_Ts_Para; an entry inserted midway would shift
  // every later setting.
  const QStringList lines = {
      Format_Value_Line_Whole(TsChecksumOn),
      Format_Value_Line_Whole(TsUseStakeoutOrOutput),
      Format_Value_Line_Whole(TopconStakeoutTurn),
      Format_Value_Line_Whole(TsSetTargetOrHideErrors),
      Format_Value_Line_Whole(StakeoutServo5600dr),
      Format_Value_Line_Whole(TsTimeoutIndex),
      Format_Value_Line_Whole(TsCommPort),
      Clean_Line_Text(TsBaudRate),
      Format_Value_Line_Whole(TsHandshaking),
      Clean_Line_Text(TsParity),
      Clean_Line_Text(TsDataBits),
      Clean_Line_Text(TsStopBits),
      Format_Value_Line_Whole(TsWaitMs),
      Format_Value_Line_Whole(PinEnabled),
      Format_Value_Line_Whole(TsNoContinuousMeasure),
      Format_Value_Line_Whole(TsParaValue16),
      QStringLiteral("0"),
      QStringLiteral("0"),
  };
  return Save_Cp932_Lines(path, lines) ? -1 : 0;
}

}  // namespace brolvex
