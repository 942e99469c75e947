// Words of refusals that more than one screen says, and the refusal after a
// routine that may already have told the user why it failed.
#pragma once

#include <QString>
#include <cstdint>

#include "core/Sound.h"
#include "platform/Messages.h"

namespace brolvex {

// A typed point name that no point of the site bears.
inline QString Unknown_Point_Text(const QString& name) {
  return QStringLiteral("点 ") + name.trimmed() + QStringLiteral(" は登録されていません。");
}

// A selected row of the point list that names no point.
inline const QString NoPointRowText = QStringLiteral("点が選択されていません。一覧から点を選んでください。");

// A calculation that gave no point: a point it needs, a value or the result's
// name is missing, or the figure has no solution.
inline const QString Uncomputed_Point_Text = QStringLiteral("計算できません。点と数値、点名を確認してください。");

// A key that needs the instrument's link, which is not open.
inline const QString Instrument_Not_Connected_Text = QStringLiteral("器械が接続されていません。");

// A register key with no reading measured to register.
inline const QString Nothing_Measured_Text = QStringLiteral("測定データがありません。先に測定(F5)してください。");

// A link to the instrument that could not be opened.
inline const QString No_Instrument_Link_Text = QStringLiteral("器械に接続できませんでした。");

// The alarm after a failed routine, with `why` only when the routine told
// nothing since `shown_before` (Messages_Shown()): its own words are enough,
// and a second box would only repeat them.
inline void Tell_Refusal_Unless_Told(std::uint64_t shown_before, const QString& why) {
  if (Messages_Shown() != shown_before) PlayBeep(2);
  else Tell_Refusal(why);
}

}  // namespace brolvex
