/*
 * Moves the boxes of the entry screen to and from two 1-based lists, the route's IPs and its
 * chainage breaks. Each list has a cursor, IpEditIndex or BreakEditIndex, that runs from 1 to the
 * count plus 1, the last place being the empty new entry. Storing checks the boxes before it
 * touches the list, so a refused entry changes nothing. An entry stored or deleted sets the main
 * point count to 0, and the panel then steps on from the cursor.
 */
#include "route/Route_Entry.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Messages.h"
#include "route/Chainage_Text.h"
#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

// The first test stops at the new-entry place, and the last line brings back a cursor left outside
// the list. With 3 entries, 4 stays 4 going up, 1 stays 1 going down, and a stale 9 becomes 4.
void Step(Integer& cursor, int count, int direction) {
  if (direction == 1) {
    if (cursor + 1 <= count + 1) ++cursor;
  } else if (cursor > 1) {
    --cursor;
  }
  if (cursor < 1 || cursor > count + 1) cursor = Integer(count + 1);
}

// A zero count makes the Route_Computed service answer false until the main points are calculated
// again.
void Route_Changed() {
  MainPointCount = 0;
  GenbaChanged = true;
}

}  // namespace

void Show_Ip_Entry(Main_Screen& form, int direction) {
  Step(IpEditIndex, IpCount, direction);
  if (IpEditIndex > IpCount) {
    for (auto box : {u"txtKikai", u"txtSuihei", u"txtKyori", u"txtTen"}) form.Control(box).Set_Text(QString());
  } else {
    IpPointRec& p = IpPoint[std::size_t(IpEditIndex)];
    // Showing an entry also rewrites its stored name, trimmed and passed through Fixed_Text again.
    p.Name = Fixed_Text(p.Name.trimmed(), IpNameLength);
    form.txtKikai().Set_Text(p.Name.trimmed());
    form.txtSuihei().Set_Text(Format_Decimals(p.R, 4));
    form.txtKyori().Set_Text(Format_Decimals(p.A1, 4));
    form.txtTen().Set_Text(Format_Decimals(p.A2, 4));
  }
  form.txtIH().Set_Text(QString::number(IpEditIndex));
}

void Show_Break_Entry(Main_Screen& form, int direction) {
  Step(BreakEditIndex, BreakCount, direction);
  if (BreakEditIndex > BreakCount) {
    form.txtKikai().Set_Text(QString());
    form.txtSuihei().Set_Text(QString());
  } else {
    form.txtKikai().Set_Text(Format_Decimals(BreakPosition[std::size_t(BreakEditIndex)], 4));
    form.txtSuihei().Set_Text(BreakChainageText[std::size_t(BreakEditIndex)]);
  }
  form.txtIH().Set_Text(QString::number(BreakEditIndex));
}

void Delete_Ip_Entry(Main_Screen& form) {
  const int n = IpCount, k = IpEditIndex;
  if (k >= 1 && k <= n) {
    // Slot 0 of IpPoint is not an IP, so IP k sits at begin() + k.
    IpPoint.erase(IpPoint.begin() + k);
    --IpCount;
    if (k == n) IpEditIndex = 1;
    Classify_Ip_List();
    Route_Changed();
  }
  Show_Ip_Entry(form, 1);
}

void Delete_Break_Entry(Main_Screen& form) {
  const int n = BreakCount, k = BreakEditIndex;
  if (k >= 1 && k <= n) {
    // The four arrays describe one break per index and must move together; slot n keeps its old
    // values but lies past the new count.
    for (int i = k; i < n; ++i) {
      const auto j = std::size_t(i);
      BreakChainageText[j] = BreakChainageText[j + 1];
      BreakChainage[j] = BreakChainage[j + 1];
      BreakPosition[j] = BreakPosition[j + 1];
      BreakShift[j] = BreakShift[j + 1];
    }
    BreakCount = Byte(n - 1);
    if (k == n) BreakEditIndex = 1;
    Route_Changed();
  }
  Show_Break_Entry(form, 1);
}

bool Store_Ip_Entry(Main_Screen& form) {
  const QString typed = form.txtKikai().Text().trimmed();
  if (typed.isEmpty()) {
    Tell_Refusal(NoIpNameMessage);
    return false;
  }
  const Long point = Find_Point_By_Name(typed, 0);
  if (point <= 0) {
    Tell_Refusal(UnknownIpPointMessage + typed);
    return false;
  }
  const QString name = PointName[std::size_t(point)].trimmed();
  if (!Check_Record_Text(name)) return false;
  // A sign is dropped: R typed as -200 is stored as 200.
  const Double r = std::fabs(Parse_Double(form.txtSuihei().Text()));
  const Double a1 = std::fabs(Parse_Double(form.txtKyori().Text()));
  const Double a2 = std::fabs(Parse_Double(form.txtTen().Text()));
  if (!std::isfinite(r) || !std::isfinite(a1) || !std::isfinite(a2)) {
    Tell_Refusal(IpValueOutOfRangeMessage);
    return false;
  }
  if (IpEditIndex < 1 || IpEditIndex > IpCount) {
    if (IpCount >= MaxIpCount) {
      Show_Message(IpsFullMessage);
      return false;
    }
    // Slots 0 to IpCount + 1 must exist before the count grows: with 3 IPs the size becomes 5 and
    // the new one takes slot 4.
    IpPoint.resize(std::size_t(IpCount) + 2);
    IpEditIndex = ++IpCount;
  }
  IpPointRec& p = IpPoint[std::size_t(IpEditIndex)];
  p.Name = Fixed_Text(name, IpNameLength);
  p.X = PointX[std::size_t(point)];
  p.Y = PointY[std::size_t(point)];
  p.R = r;
  p.A1 = a1;
  p.A2 = a2;
  Classify_Ip_List();
  Route_Changed();
  Show_Ip_Entry(form, 1);
  Services().Draw_Rosen_Plan(form.Plan(), 0);
  return true;
}

bool Store_Break_Entry(Main_Screen& form) {
  const QString position = form.txtKikai().Text().trimmed();
  const QString text = form.txtSuihei().Text().trimmed();
  if (position.isEmpty() || text.isEmpty()) return false;
  if (!Check_Record_Text(text)) return false;
  const Double chainage = Parse_Chainage_Text(text);
  const Double at = Parse_Double(position);
  if (chainage == NoChainage || !std::isfinite(chainage) || !std::isfinite(at)) {
    Tell_Refusal(BadChainageMessage + text);
    return false;
  }
  if (BreakEditIndex < 1 || BreakEditIndex > BreakCount) {
    if (BreakCount >= MaxBreaks) {
      Show_Message(BreaksFullMessage);
      return false;
    }
    BreakEditIndex = ++BreakCount;
  }
  const auto i = std::size_t(BreakEditIndex);
  BreakChainageText[i] = text;
  BreakChainage[i] = chainage;
  BreakPosition[i] = at;
  // The amount that takes a chainage to its position: position 120.5 with a chainage text read as
  // 100 gives 20.5.
  BreakShift[i] = at - chainage;
  Route_Changed();
  Show_Break_Entry(form, 1);
  return true;
}

}  // namespace brolvex
