#include "core/Work_Mode_Constants.h"
#include "core/PointList.h"

#include <QHash>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointNames.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/Work_Modes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// ---- Name index: cleaned name -> the slots bearing it, in ascending order,
// as a chain through `next`. Slots 1 to `count` are filed; `raw` holds each
// slot's name as it was filed, so that a name written behind the index's back
// is noticed when the look-up meets it.
struct Chain {
  Long head = 0;
  Long tail = 0;
};

struct Name_Index {
  QHash<QString, Chain> chains;
  std::vector<Long> next = std::vector<Long>(PointSlots, 0);
  std::vector<QString> key = std::vector<QString>(PointSlots);
  std::vector<QString> raw = std::vector<QString>(PointSlots);
  Long count = 0;
  // Set by Rebuild_Point_Name_Index: the index is filed afresh at its next
  // use (a site opened is not held up by it).
  bool rebuild_pending = false;
};

Name_Index& Index() {
  static Name_Index ix;
  return ix;
}

void File_Slot(Long slot) {
  Name_Index& ix = Index();
  ix.raw[slot] = PointName[slot];
  ix.key[slot] = Trim_At_Nul(PointName[slot]);
  ix.next[slot] = 0;
  Chain& c = ix.chains[ix.key[slot]];
  if (c.head == 0) {
    c.head = c.tail = slot;
  } else if (slot > c.tail) {
    ix.next[c.tail] = slot;
    c.tail = slot;
  } else if (slot < c.head) {
    ix.next[slot] = c.head;
    c.head = slot;
  } else {
    Long prev = c.head;
    while (ix.next[prev] != 0 && ix.next[prev] < slot) prev = ix.next[prev];
    ix.next[slot] = ix.next[prev];
    ix.next[prev] = slot;
  }
}

void Unfile_Slot(Long slot) {
  Name_Index& ix = Index();
  auto it = ix.chains.find(ix.key[slot]);
  if (it == ix.chains.end()) return;
  Chain& c = it.value();
  if (c.head == slot) {
    c.head = ix.next[slot];
    if (c.head == 0) {
      ix.chains.erase(it);
    } else if (c.tail == slot) {
      c.tail = c.head;
    }
  } else {
    Long prev = c.head;
    while (prev != 0 && ix.next[prev] != slot) prev = ix.next[prev];
    if (prev == 0) return;
    ix.next[prev] = ix.next[slot];
    if (c.tail == slot) c.tail = prev;
  }
  ix.next[slot] = 0;
}

void Rebuild() {
  Name_Index& ix = Index();
  ix.rebuild_pending = false;
  ix.chains.clear();
  ix.chains.reserve(PointCount);
  std::fill(ix.next.begin(), ix.next.end(), 0);
  const Long n = std::clamp<Long>(PointCount, 0, PointSlots - 1);
  for (Long i = 1; i <= n; ++i) File_Slot(i);
  ix.count = n;
}

// Brings the index up to PointCount: new slots are filed, a shrunken list is
// filed again from the start.
void Sync() {
  Name_Index& ix = Index();
  const Long n = std::clamp<Long>(PointCount, 0, PointSlots - 1);
  if (ix.rebuild_pending || ix.count > n) {
    Rebuild();
  } else {
    for (Long i = ix.count + 1; i <= n; ++i) File_Slot(i);
    ix.count = n;
  }
}

// The first slot of the cleaned name that `accept` takes; 0 when none.
template <typename Accept>
Long Look_Up(const QString& name, Accept accept) {
  Sync();
  const QString key = Trim_At_Nul(name);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Name_Index& ix = Index();
    const auto it = ix.chains.constFind(key);
    if (it == ix.chains.constEnd()) return 0;
    bool stale = false;
    for (Long s = it.value().head; s != 0; s = ix.next[s]) {
      if (PointName[s] != ix.raw[s]) {
        stale = true;
        break;
      }
      if (accept(s)) return s;
    }
    if (!stale) return 0;
    Rebuild();
  }
  return 0;
}

// The height stored by an append or overwrite: none in radial traverse with
// the "標高" box unticked.
Double Stored_Height(Double h) {
  if (WorkMode == ModeRadial) {
    // The screen's "標高" box; without the screen heights are kept.
    Main_Screen* screen = Current_Main_Screen();
    const int ticked = screen ? screen->Control(u"chkKakuti").Value() : 1;
    if (ticked != 1) return NoHeight;
  }
  return h;
}

bool Valid_Slot(Long index) { return index >= 0 && index < PointSlots; }

}  // namespace

void Point_Name_Changed(Long index) {
  Sync();
  if (index < 1 || index > Index().count) return;
  Unfile_Slot(index);
  File_Slot(index);
}

void Rebuild_Point_Name_Index() { Index().rebuild_pending = true; }

bool Repeats_Last_Point(std::span<const Long> outline, Long next) { return !outline.empty() && outline.back() == next; }

bool Repeats_A_Neighbour(std::span<const Long> outline, Long next, Byte closure) {
  return Repeats_Last_Point(outline, next) || (closure == 1 && !outline.empty() && outline.front() == next);
}

std::size_t Drop_Immediate_Repeats(std::span<Long> outline, Byte closure) {
  std::size_t n = 0;
  for (const Long p : outline)
    if (!Repeats_Last_Point(outline.first(n), p)) outline[n++] = p;
  while (closure == 1 && n > 1 && outline[n - 1] == outline[0]) --n;
  return n;
}

QString Points_Beyond_Limit_Text(const QStringList& names) {
  constexpr qsizetype Shown = 10;
  QString list = names.mid(0, Shown).join(QStringLiteral("、"));
  if (names.size() > Shown) list += QStringLiteral(" ほか %1 点").arg(names.size() - Shown);
  return QStringLiteral("座標が大きすぎる点があります（±%1 m までです）：").arg(QString::number(MaxCoordinate, 'f', 0)) +
         list;
}

void Coordinate_Limit::Check(const QString& name, std::initializer_list<Double> values) {
  if (!std::all_of(values.begin(), values.end(), Is_Usable_Coordinate)) far_ << name;
}

void Coordinate_Limit::Check_Points(std::span<const Long> points) {
  for (const Long i : points)
    if (i >= 1 && i <= PointCount && i < PointSlots) Check(PointName[i], {PointX[i], PointY[i], PointH[i]});
}

bool Drop_Selected_Repeats(Byte closure) {
  const Long count = std::clamp<Long>(SelectedCount, 0, Long(SelectedPoint.size()) - 1);
  const Long kept = Long(Drop_Immediate_Repeats(std::span<Long>(SelectedPoint).subspan(1, std::size_t(count)), closure));
  const bool dropped = kept < SelectedCount;
  SelectedCount = kept;
  return dropped;
}

QString Repeated_Boundary_Points_Text() {
  return QStringLiteral("境界点に同じ点が続けて並んでいます。重なる点は除きました。");
}

bool Coordinate_Limit::Passed_Or_Told() const {
  if (far_.isEmpty()) return true;
  Show_Message(Points_Beyond_Limit_Text(far_));
  return false;
}

bool Points_Within_Limit_Or_Told(std::span<const Long> points) {
  Coordinate_Limit limit;
  limit.Check_Points(points);
  return limit.Passed_Or_Told();
}

std::vector<Long> Points_Chosen_By_Kind(std::span<const Integer> filter) {
  std::vector<Long> chosen;
  for (Long i = 1; i <= PointCount; ++i)
    if (PointKind[i] != KindDeleted && Is_Point_Kind_Selected(i, filter)) chosen.push_back(i);
  return chosen;
}

void Show_Max_Points_Msg() {
  Show_Message(QStringLiteral("読み込み可能点数；") + QString::number(MaxPoints) + QStringLiteral("点を超えました。"));
}

void Store_Point_Memo(Long index) {
  if (!Valid_Slot(index)) return;
  if (MemoOnRegister == 1 && Current_Work_Mode().Has(Mode_Trait::Memo)) PointMemo[index] = CurrentMemo;
}

bool Append_Point(Integer kind, const QString& name, Double x, Double y, Double h,
                  Double stake_height, Double chainage) {
  if (PointCount + 1 >= MaxPoints || PointCount + 1 >= PointSlots) return false;
  Sync();
  ++PointCount;
  const Long i = PointCount;
  PointX[i] = x;
  PointY[i] = y;
  PointH[i] = Stored_Height(h);
  PointName[i] = Trim_At_Nul(name);
  PointKind[i] = kind;
  PointStakeHeight[i] = stake_height;
  PointChainage[i] = chainage;
  // A new point has no memo unless one is recorded with it; the slot may
  // still hold the memo of a point that was there before.
  PointMemo[i].clear();
  File_Slot(i);
  Index().count = i;
  Store_Point_Memo(i);
  GenbaChanged = true;
  Services().Write_Kirokubo(name, x, y, PointH[i]);
  if (PointCount < 20) {
    Services().Calc_Data_Extents(0);
    if (RecordedViewOn != 1) {
      RecordedViewMinX = DataMinX;
      RecordedViewMinY = DataMinY;
      RecordedViewMaxX = DataMaxX;
      RecordedViewMaxY = DataMaxY;
    }
  }
  return true;
}

void Overwrite_Point(Long index, const QString& name, Double x, Double y, Double h,
                     Double stake_height, Double chainage) {
  if (!Valid_Slot(index)) return;
  PointX[index] = x;
  PointY[index] = y;
  PointH[index] = Stored_Height(h);
  PointName[index] = name;
  PointStakeHeight[index] = stake_height;
  PointChainage[index] = chainage;
  Point_Name_Changed(index);
  Store_Point_Memo(index);
  GenbaChanged = true;
  Services().Write_Kirokubo(name, x, y, PointH[index]);
}

void Register_Point(Integer kind, Long& index) {
  index = 0;
  // A name the point file cannot hold would be stored as another one.
  if (const QString outside = Chars_Outside_Cp932(CurPointName); !outside.isEmpty()) {
    Tell_Refusal(Outside_Cp932_Message + outside);
    return;
  }
  const Long found = Find_Point_By_Name(CurPointName, 0);
  bool stored = false;
  if (found == 0) {
    if (!Append_Point(kind, CurPointName, CurPointX, CurPointY, CurPointH, 0, 0)) {
      Show_Max_Points_Msg();
      return;
    }
    index = PointCount;
    CurPointName = Update_Last_Name(CurPointName);
    stored = true;
  } else {
    if (Ask_Overwrite_Point(CurPointName)) {
      index = found;
      Overwrite_Point(found, CurPointName, CurPointX, CurPointY, CurPointH, PointStakeHeight[found],
                      PointChainage[found]);
      CurPointName = Update_Last_Name(CurPointName);
      stored = true;
    }
    Pump_Events();
  }
  if (stored && !Current_Work_Mode().Has(Mode_Trait::Bulk)) {
    PlayBeep(6);
    const QString kept = CurPointName;
    Count_Auto_Save();
    CurPointName = kept;
  }
}

bool Ask_Overwrite_Point(const QString& name) {
  if (OverwriteAll == 1) return true;
  PlayBeep(VoiceGuideOn == 1 ? 28 : 2);
  const QString text = QStringLiteral("同一点名があります。\r\n[ ") + name + QStringLiteral(" ]\r\n上書きしますか｡ ");
  User_Wait wait;
  return Messages().Box(text, MsgYesNo, MessageTitle) == AnsYes;
}

Long Find_Point_By_Name(const QString& name, Long leave_out) {
  return Look_Up(name, [leave_out](Long s) { return s != leave_out && PointKind[s] != KindDeleted; });
}

Long Find_Point_By_Name_Upto(const QString& name, Long n) {
  const Long found = Look_Up(name, [n](Long s) { return s <= n; });
  if (found != 0 && PointKind[found] == KindDeleted) PointKind[found] = KindSima;
  return found;
}

void Find_Greatest_Point_Name() {
  QString best(QChar(u'\0'));
  bool any = false;
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  for (Long i = 1; i <= n; ++i) {
    if (PointKind[i] == KindDeleted) continue;
    const QString s = Trim_Blanks(PointName[i]);
    if (s > best) {
      best = s;
      any = true;
    }
  }
  CurPointName = any ? best : QString();
}

Long Find_Nearest_Point(Double x, Double y, Pick_Miss miss) {
  PickCount = 0;
  PrefixFilter = Trim_Blanks(PrefixFilter);
  constexpr int MaxNear = 100;
  Long near[MaxNear];
  int near_count = 0;
  Long nearest = 0;
  Double best = 99999;
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  // The whole test of one point, in index order: live, inside the visible
  // window, through the name filter, then its distance.
  auto consider = [&](Long i) {
    if (PointKind[i] == KindDeleted) return;
    const Double px = PointX[i], py = PointY[i];
    if (!(ViewXMin < px && px < ViewXMax && ViewYMin < py && py < ViewYMax)) return;
    if (!PrefixFilter.isEmpty()) {
      const bool listed = !PointName[i].isEmpty() && PrefixFilter.contains(PointName[i].at(0));
      if (PrefixFilterExclude == 1 ? listed : !listed) return;
    }
    const Double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
    if (d / ViewScale < PickRadius && near_count < MaxNear) near[near_count++] = i;
    if (d < best) {
      best = d;
      nearest = i;
    }
  };
  // Only a point within the pick radius can be the answer: with none near
  // there is no pick, and with one the nearest of all is no farther than it.
  // So a first pass compares squared distances alone with the radius's
  // square (a margin over the rounding of the root and the division), eight
  // points side by side; a group of eight that holds a point that near goes
  // through the whole test. The root and the division are left to those.
  const Double reach = PickRadius * ViewScale;
  Long i = 1;
  if (ViewScale > 0 && reach > 1e-150 && reach < 1e150) {
    const Double bound = reach * reach * (1 + 1e-9);
    const Double* px = PointX.data();
    const Double* py = PointY.data();
    constexpr Long Group = 8;
#if defined(__SSE2__)
    const __m128d tx = _mm_set1_pd(x), ty = _mm_set1_pd(y), limit = _mm_set1_pd(bound);
    const auto near_pair = [&](Long j) {
      const __m128d dx = _mm_sub_pd(_mm_loadu_pd(px + j), tx), dy = _mm_sub_pd(_mm_loadu_pd(py + j), ty);
      return _mm_cmple_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), limit);
    };
    for (; i + Group - 1 <= n; i += Group) {
      const __m128d any = _mm_or_pd(_mm_or_pd(near_pair(i), near_pair(i + 2)), _mm_or_pd(near_pair(i + 4), near_pair(i + 6)));
      if (_mm_movemask_pd(any) != 0)
        for (Long k = 0; k < Group; ++k) consider(i + k);
    }
#else
    for (; i + Group - 1 <= n; i += Group) {
      bool any = false;
      for (Long k = 0; k < Group; ++k) {
        const Double dx = px[i + k] - x, dy = py[i + k] - y;
        any |= dx * dx + dy * dy <= bound;
      }
      if (any)
        for (Long k = 0; k < Group; ++k) consider(i + k);
    }
#endif
  }
  for (; i <= n; ++i) consider(i);
  // A tap on no point is told here, for every tool that picks points.
  if (near_count == 0) {
    if (miss == Pick_Miss::Tell) Tell_Refusal(QStringLiteral("近くに点がありません。"));
    return 0;
  }
  const int k = std::min(near_count, 10);
  for (int j = 0; j < k; ++j) PickPoint[j + 1] = static_cast<Integer>(near[j]);
  PickCount = static_cast<Byte>(k);
  return nearest;
}

int Is_Point_Kind_Selected(Long index, std::span<const Integer> filter) {
  if (!Valid_Slot(index)) return 0;
  std::size_t entry;
  switch (PointKind[index]) {
    case 0: entry = 1; break;
    case 1: entry = 2; break;
    case 2: entry = 3; break;
    case 3: entry = 4; break;
    case 5: case 6: case 7: case 8: entry = 5; break;
    default: entry = 6; break;
  }
  return entry < filter.size() && filter[entry] == 1 ? 1 : 0;
}

void Clear_Point_List() {
  std::fill(PointX.begin(), PointX.end(), 0.0);
  std::fill(PointY.begin(), PointY.end(), 0.0);
  std::fill(PointH.begin(), PointH.end(), 0.0);
  std::fill(PointName.begin(), PointName.end(), QString());
  std::fill(PointKind.begin(), PointKind.end(), Integer{0});
  std::fill(PointMemo.begin(), PointMemo.end(), QString());
  std::fill(PointStakeHeight.begin(), PointStakeHeight.end(), 0.0);
  std::fill(PointChainage.begin(), PointChainage.end(), 0.0);
  PointCount = 0;
  LivePointCount = 0;
  Rebuild();
}

}  // namespace brolvex
