// The two entry panels of the observation screen that edit the route one
// entry at a time: the IP list (mode 52: txtKikai the IP's point, txtSuihei
// R, txtKyori A1, txtTen A2) and the chainage breaks (mode 63: txtKikai the
// position, txtSuihei the chainage text); txtIH shows the entry's number.
// The arrows step, F6 deletes the entry shown, F7 stores the boxes into it
// (at the count + 1 position a new entry is appended) and steps on. Every
// change marks the main points stale and the site changed.
#pragma once

#include <QString>

namespace brolvex {

class Main_Screen;

// Direction 1 steps to the next entry (up to the new-entry position), any
// other value to the previous one (down to 1), and shows it.
void Show_Ip_Entry(Main_Screen& form, int direction);
void Show_Break_Entry(Main_Screen& form, int direction);
// Removes the entry at the cursor (nothing at the new-entry position), then
// steps to the next entry.
void Delete_Ip_Entry(Main_Screen& form);
void Delete_Break_Entry(Main_Screen& form);
// F7: the boxes into the entry at the cursor. False when nothing was stored:
// no point name or an unknown point, a name or text with a comma or control
// character, an unreadable chainage text, a number that is not finite, or a
// full list (each with its message).
bool Store_Ip_Entry(Main_Screen& form);
bool Store_Break_Entry(Main_Screen& form);

inline const QString BreaksFullMessage = QStringLiteral("ブレーキは255個までしか登録できません。");
inline const QString IpsFullMessage = QStringLiteral("IPはこれ以上登録できません。");
inline const QString BadChainageMessage = QStringLiteral("追加距離を読み取れません。\r\n");
inline const QString NoIpNameMessage = QStringLiteral("IPの点名を入力してください。");
inline const QString UnknownIpPointMessage = QStringLiteral("点が登録されていません。\r\n");
inline const QString IpValueOutOfRangeMessage = QStringLiteral("Ｒ・Ａ１・Ａ２に大きすぎる数値があります。");

}  // namespace brolvex
