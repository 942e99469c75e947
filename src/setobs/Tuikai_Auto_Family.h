// What the families of the automatic sets share besides their record: the
// observer's prompts, the check boxes and reading boxes of the dialog, and
// the bound on a reply line. Used by Tuikai_Auto and its family files only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cctype>

#include "platform/Messages.h"
#include "setobs/Tuikai_Link.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex::auto_sets {

inline const QString CrLf = QStringLiteral("\r\n");
inline const QString ConfirmText = QStringLiteral("視準が確定後、OKボタンを") + CrLf + QStringLiteral("押してください。");
inline const QString CirclePrompt = QStringLiteral("水平角を設定します。") + CrLf + ConfirmText;
// A reply line longer than this without its line end is noise.
inline constexpr int Reply_Cap = 512;

inline bool Ticked(Tuikai_Link_Host& host, QStringView name) { return host.Control(name).Value() == 1; }
inline void Set_Box(Tuikai_Link_Host& host, QStringView name, const QString& text) { host.Control(name).Set_Text(text); }
// Guide sounds 51 and 55 (awaited) and 68, then the circle prompt.
inline void Observer_Prompt() {
  PlayBeep_Note(51, 1);
  PlayBeep_Note(55, 1);
  PlayBeep_Note(68, 0);
  Show_Message(CirclePrompt);
}
// Digits, with a sign in front at most.
inline bool Is_Number_Text(const QByteArray& t) {
  if (t.isEmpty()) return false;
  for (int i = 0; i < t.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (i == 0 && (t[i] == '-' || t[i] == '+')))) return false;
  return true;
}

}  // namespace brolvex::auto_sets
