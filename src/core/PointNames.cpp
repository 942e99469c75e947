/*
 * Works out the next point name to propose and keeps short lists of recent names and numbers,
 * mostly in global arrays counted from 1. Get_Next_Point_Name repeats Increment_Point_Name until
 * Find_Point_By_Name reports the name free, and the LastNames routines take their proposals from
 * it. Build_Last_Names derives the series anew from the point arrays; Update_Last_Name then
 * advances one series at a time. An array and its count must change together, since loops trust
 * the count.
 */
#include "core/PointNames.h"

#include <algorithm>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

bool Is_Digit(QChar c) { return c >= u'0' && c <= u'9'; }

bool All_Digits(QStringView s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return Is_Digit(c); });
}

// A name is in the family of s (prefix length p) when it has the same length
// and the same prefix; all-digit names (p = -1) form families by their first
// digit, and the one-digit numbers one family.
bool Is_Same_Family(const QString& entry, const QString& s, int p) {
  if (entry.size() != s.size()) return false;
  if (p > 0) return QStringView(entry).left(p) == QStringView(s).left(p);
  // An entry such as 1A5 must not join an all-digit family just because its first digit fits. So
  // 105 and 187 share a series, while 205 starts another.
  if (!All_Digits(entry)) return false;
  return s.size() <= 1 || (!entry.isEmpty() && entry.at(0) == s.at(0));
}

}  // namespace

void Clear_Last_Names() {
  LastNameCount = 0;
  // Clears all 50 slots whatever the count was, but leaves entry 0, which is not part of the list.
  for (int i = 1; i <= MaxLastNames; ++i) LastNames[i].clear();
}

QString Increment_Point_Name(const QString& name) {
  qsizetype last = name.size() - 1;
  while (last >= 0 && !Is_Digit(name.at(last))) --last;
  if (last < 0) return name;
  // Text after the last digit goes here: A09-x becomes A09, with start 1 and width 2, and yields
  // A10.
  const QString cut = name.left(last + 1);
  qsizetype start = last;
  while (start > 0 && Is_Digit(cut.at(start - 1))) --start;
  const qsizetype width = cut.size() - start;

  // A tail beyond the signed 32-bit range counts as 0.
  long long value = 0;
  // Stopping once the limit is passed keeps a very long digit tail from overflowing value.
  for (qsizetype i = start; i < cut.size() && value <= 2147483647LL; ++i)
    value = value * 10 + (cut.at(i).unicode() - u'0');
  if (value > 2147483647LL) value = 0;
  const QString number = QString::number(value + 1);

  // Zeros restore the old width (007 gives 008), and none are added when the number outgrows it
  // (99 gives 100). At most 10 are added, so a tail wider than 11 digits can come out shorter.
  const qsizetype zeros = std::min<qsizetype>(std::max<qsizetype>(width - number.size(), 0), 10);
  const QString result = cut.left(start) + QString(zeros, u'0') + number;
  if (result.size() > MaxPointNameLength) return cut;
  return result;
}

QString Get_Next_Point_Name(const QString& name) {
  QString current = Trim_At_Nul(name);
  if (current.isEmpty()) return QString();
  for (;;) {
    const QString next = Increment_Point_Name(current);
    // An unchanged name means there is no digit or no room to grow; without this exit the loop
    // would never end.
    if (next == current) return QString();
    if (Find_Point_By_Name(next, 0) == 0) return next;
    // Goes on from the taken name: with P1, P2 and P3 live, P1 leads to P4.
    current = next;
  }
}

QString Add_Name_Affix(const QString& name) {
  const QString affix = Trim_Blanks(StakeNameAffix);
  if (affix.isEmpty()) return name;
  return StakeNameAffixAfter != 0 ? name + affix : affix + name;
}

int Get_Name_Prefix_Length(const QString& text) {
  if (text.isEmpty() || !Is_Digit(text.back())) return 0;
  // Walks back to the last non-digit, so A12B3 gives 4; running off the front means all digits.
  for (qsizetype k = text.size() - 1; k >= 0; --k)
    if (!Is_Digit(text.at(k))) return static_cast<int>(k + 1);
  return -1;
}

QString Update_Last_Name(const QString& name) {
  const QString key = Trim_Blanks(name);
  for (int i = 1; i <= LastNameCount; ++i) {
    // Entries hold the name proposed next, so using a proposal matches its own series, which
    // advances without changing place.
    if (Trim_Blanks(LastNames[i]) == key) {
      LastNames[i] = Get_Next_Point_Name(LastNames[i]);
      return LastNames[i];
    }
  }
  const QString next = Get_Next_Point_Name(name);
  // With the list full, the next name is still returned but the new series is not remembered.
  if (LastNameCount < MaxLastNames) {
    ++LastNameCount;
    LastNames[LastNameCount] = next;
    Move_Last_Name_Top(next, LastNameCount);
  }
  return next;
}

void Move_Last_Name_Top(const QString& name, int index) {
  if (index <= 1 || index > LastNameCount) return;
  if (Trim_Blanks(LastNames[index]).isEmpty()) return;
  // The name replaces the entry at index, and everything is copied before Clear_Last_Names wipes
  // the array. Blank entries drop out, so the count may shrink.
  QStringList rebuilt{name};
  for (int i = 1; i <= LastNameCount; ++i)
    if (i != index && !Trim_Blanks(LastNames[i]).isEmpty()) rebuilt.append(LastNames[i]);
  Clear_Last_Names();
  for (const QString& s : rebuilt) {
    if (LastNameCount >= MaxLastNames) break;
    LastNames[++LastNameCount] = s;
  }
}

void Build_Last_Names(int silent) {
  Set_Hourglass(1);
  Clear_Last_Names();
  // Sorts below every name the scan accepts; if none is accepted, it has no digit to increment and
  // CurPointName ends up empty.
  QString best(QChar(u'\0'));
  for (Long i = std::min<Long>(PointCount, PointSlots - 1); i >= 1; --i) {
    if (PointKind[i] == KindDeleted) continue;
    const QString s = Trim_Blanks(PointName[i]);
    const int p = Get_Name_Prefix_Length(s);
    if (p == 0) continue;
    bool family = false;
    for (int j = 1; j <= LastNameCount; ++j) {
      if (!Is_Same_Family(LastNames[j], s, p)) continue;
      family = true;
      // Until the scan ends an entry holds its family's greatest name; equal lengths make
      // character order follow the number, as in A09 before A10.
      if (!(LastNames[j] > s)) LastNames[j] = s;
    }
    // Stops at 49 families to keep a slot for CurPointName; scanning from the last point favours
    // the latest ones.
    if (!family && LastNameCount < MaxLastNames - 1) LastNames[++LastNameCount] = s;
    // Compares across families by character, so 9 beats 100.
    if (s > best) best = s;
  }
  CurPointName = Get_Next_Point_Name(best);
  // Distinct families can now meet: with points 9 and 10, both propose 11.
  for (int j = 1; j <= LastNameCount; ++j) LastNames[j] = Get_Next_Point_Name(LastNames[j]);

  // Of two equal entries the earlier goes; then the gaps close up.
  for (int j = 1; j <= LastNameCount; ++j)
    for (int k = j + 1; k <= LastNameCount; ++k)
      if (LastNames[j] == LastNames[k]) {
        LastNames[j].clear();
        break;
      }
  int kept = 0;
  for (int j = 1; j <= LastNameCount; ++j)
    if (!LastNames[j].isEmpty()) LastNames[++kept] = LastNames[j];
  for (int j = kept + 1; j <= LastNameCount; ++j) LastNames[j].clear();
  LastNameCount = static_cast<Integer>(kept);

  bool listed = false;
  for (int j = 1; j <= LastNameCount; ++j) listed = listed || LastNames[j] == CurPointName;
  // CurPointName may be unlisted when its family found the 49 places taken.
  if (!listed && LastNameCount < MaxLastNames) LastNames[++LastNameCount] = CurPointName;

  Set_Hourglass(0);
  if (silent == 0)
    Show_Message(LastNameCount > 0 ? QStringLiteral("リストを作成しました。") : QStringLiteral("リストは有りません。"));
}

void Add_Kikai_Name(const QString& name) {
  if (name.trimmed().isEmpty()) return;
  for (int i = 1; i <= KikaiNameCount; ++i)
    if (KikaiNames[i].trimmed() == name) return;
  if (KikaiNameCount < MaxKikaiNames) {
    ++KikaiNameCount;
    KikaiNames[KikaiNameCount] = name;
    return;
  }
  // Shifts entries 2 to 5 down by one, overwriting the oldest and freeing the last slot.
  for (int i = 1; i < MaxKikaiNames; ++i) KikaiNames[i] = KikaiNames[i + 1];
  KikaiNames[MaxKikaiNames] = name;
}

bool Show_Kikai_List(Byte pick_list_target) {
  if (!In(WorkMode, {ModeRadial, ModeStake, ModeInverseRadial, ModeResectionCircles, ModeResectionRadial,
                     ModeSuijyun, ModeJyudanLevel, ModeBatter}))
    return false;
  QStringList items;
  for (int i = 1; i <= KikaiNameCount && i <= MaxKikaiNames; ++i) items.append(KikaiNames[i]);
  // Stays unset for other targets, so Show_List1 is then given no position.
  std::optional<QPoint> position;
  switch (pick_list_target) {
    case 1: position = QPoint(4, 42); break;
    case 2: position = QPoint(70, 42); break;
    case 3: case 11: position = QPoint(4, 62); break;
    default: break;
  }
  if (Main_Screen* screen = Current_Main_Screen()) screen->Show_List1(items, position);
  return true;
}

bool Add_Number_Item(QStringList& items, Double value) {
  if (value == 0) return false;
  for (const QString& item : items)
    if (Parse_Double(item) == value) return false;
  items.append(Trim_Blanks(Format_Stored_Double(value)));
  return true;
}

}  // namespace brolvex
