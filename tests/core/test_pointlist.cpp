#include "core/PointList.h"

#include <QCoreApplication>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/Recording_Screen.h"
#include "test_site_support.h"

using namespace brolvex;
using namespace brolvex::site_test;

namespace {

class PointList : public Site_Test {};

const QString DuplicatePrompt(const QString& name) {
  return QStringLiteral("同一点名があります。\r\n[ ") + name + QStringLiteral(" ]\r\n上書きしますか｡ ");
}

void Set_Current(const QString& name, Double x, Double y, Double h) {
  CurPointName = name;
  CurPointX = x;
  CurPointY = y;
  CurPointH = h;
}

}  // namespace

TEST_F(PointList, AppendStopsOneShortOfMaxPoints) {
  Scripted_Messages msgs;
  PointCount = 29998;
  Rebuild_Point_Name_Index();
  EXPECT_TRUE(Append_Point(1, QStringLiteral("P1"), 1, 2, 3, 0, 0));
  EXPECT_EQ(PointCount, 29999);
  EXPECT_FALSE(Append_Point(1, QStringLiteral("P2"), 1, 2, 3, 0, 0));
  EXPECT_EQ(PointCount, 29999);

  Set_Current(QStringLiteral("P3"), 1, 2, 3);
  Long index = -1;
  Register_Point(1, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(PointCount, 29999);
  EXPECT_EQ(CurPointName, QStringLiteral("P3"));
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("読み込み可能点数；30000点を超えました。"));
  EXPECT_EQ(msgs.boxes[0].title, QStringLiteral("BrolvexPC  "));
}

TEST_F(PointList, RegisterNewNameAppendsAndProposesTheNextName) {
  Recording_Sounds sounds;
  VoiceGuideOn = 1;
  WorkMode = 2;
  // The automatic save counts the registration (and saves at 100).
  AutoSaveOn = 1;
  AutoSaveEvery = 100;
  struct Kirokubo {
    QString name;
    Double x, y, h;
  };
  std::vector<Kirokubo> book;
  Services().Write_Kirokubo.Install([&](const QString& n, Double x, Double y, Double h) { book.push_back({n, x, y, h}); });

  Set_Current(QStringLiteral("A1"), 10, 20, 30);
  Long index = -1;
  Register_Point(1, index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PointName[1], QStringLiteral("A1"));
  EXPECT_EQ(PointKind[1], 1);
  EXPECT_EQ(PointH[1], 30);
  EXPECT_EQ(PointStakeHeight[1], 0);
  EXPECT_EQ(PointChainage[1], 0);
  EXPECT_TRUE(GenbaChanged);
  EXPECT_EQ(CurPointName, QStringLiteral("A2"));
  EXPECT_EQ(AutoSaveCounter, 1);
  EXPECT_EQ(Sound_Numbers(sounds), std::vector<int>{6});
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].name, QStringLiteral("A1"));
  EXPECT_EQ(book[0].h, 30);
}

TEST_F(PointList, DuplicateNamePromptYesOverwritesKeepingKindStakeAndChainage) {
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  VoiceGuideOn = 1;
  WorkMode = 2;
  ASSERT_TRUE(Append_Point(5, QStringLiteral("A1"), 1, 1, 1, 2.5, 120));
  sounds.played.clear();

  msgs.answers = {AnsYes};
  Set_Current(QStringLiteral(" A1 "), 7, 8, 9);
  Long index = -1;
  Register_Point(1, index);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, DuplicatePrompt(QStringLiteral(" A1 ")));
  EXPECT_EQ(msgs.boxes[0].buttons, MsgYesNo);
  EXPECT_EQ(msgs.boxes[0].title, QStringLiteral("BrolvexPC  "));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(PointName[1], QStringLiteral(" A1 "));   // an overwrite stores the name unchanged
  EXPECT_EQ(PointKind[1], 5);
  EXPECT_EQ(PointX[1], 7);
  EXPECT_EQ(PointStakeHeight[1], 2.5);
  EXPECT_EQ(PointChainage[1], 120);
  EXPECT_EQ(CurPointName, QStringLiteral("A2"));
  EXPECT_EQ(Sound_Numbers(sounds), (std::vector<int>{28, 6}));
  // Still found under its cleaned name.
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A1"), 0), 1);
}

TEST_F(PointList, DuplicateNamePromptNoStoresNothing) {
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  WorkMode = 2;
  ASSERT_TRUE(Append_Point(5, QStringLiteral("A1"), 1, 1, 1, 0, 0));
  GenbaChanged = false;
  sounds.played.clear();
  msgs.answers = {AnsNo};
  Set_Current(QStringLiteral("A1"), 7, 8, 9);
  Long index = -1;
  Register_Point(1, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(CurPointName, QStringLiteral("A1"));
  EXPECT_EQ(PointX[1], 1);
  EXPECT_FALSE(GenbaChanged);
  EXPECT_EQ(Sound_Numbers(sounds), std::vector<int>{2});   // voice guide off: sound 2, no sound 6
}

TEST_F(PointList, OverwriteAllSkipsThePrompt) {
  Scripted_Messages msgs;
  ASSERT_TRUE(Append_Point(1, QStringLiteral("A1"), 1, 1, 1, 0, 0));
  OverwriteAll = 1;
  Set_Current(QStringLiteral("A1"), 4, 4, 4);
  Long index = 0;
  Register_Point(1, index);
  EXPECT_TRUE(msgs.boxes.empty());
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PointX[1], 4);
}

TEST_F(PointList, PendingEventsRunAfterTheDuplicateCheck) {
  // Serial or socket input queued while the prompt is up is handled before
  // Register_Point returns, whatever the answer and whether or not it asked.
  Scripted_Messages msgs;
  WorkMode = 2;
  ASSERT_TRUE(Append_Point(1, QStringLiteral("A1"), 1, 1, 1, 0, 0));
  const std::pair<Byte, MsgAnswer> cases[] = {{0, AnsNo}, {0, AnsYes}, {1, AnsYes}};
  for (const auto& [overwrite_all, answer] : cases) {
    OverwriteAll = overwrite_all;
    msgs.answers = {answer};
    int ran = 0;
    QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
    Set_Current(QStringLiteral("A1"), 2, 2, 2);
    Long index = -1;
    Register_Point(1, index);
    EXPECT_EQ(ran, 1) << int(overwrite_all) << " " << int(answer);
    QCoreApplication::processEvents();
  }
}

TEST_F(PointList, NamesThatOnlyLookAlikeAreDifferentPoints) {
  Scripted_Messages msgs;
  WorkMode = 2;
  Put_Points({{"A1", KindDeleted}});
  Set_Current(QStringLiteral("A1"), 1, 2, 3);
  Long index = 0;
  Register_Point(1, index);   // a deleted A1 is no duplicate
  EXPECT_EQ(index, 2);
  EXPECT_EQ(PointKind[1], KindDeleted);

  Set_Current(QStringLiteral("a1"), 1, 2, 3);   // letter case counts
  Register_Point(1, index);
  EXPECT_EQ(index, 3);

  Set_Current(QStringLiteral(" B7 "), 1, 2, 3);   // a new name is stored cleaned
  Register_Point(1, index);
  EXPECT_EQ(PointName[index], QStringLiteral("B7"));
  EXPECT_TRUE(msgs.boxes.empty());
}

TEST_F(PointList, HeightAndSoundDependOnTheWorkMode) {
  struct Case {
    Integer mode;
    int ticked;
    Double stored_h;
    bool sound_and_count;
  };
  const Case cases[] = {
      {1, 0, NoHeight, true}, {1, 1, 5, true},   {2, 0, 5, true},   {43, 1, 5, false}, {47, 1, 5, false},
      {65, 1, 5, false},      {66, 1, 5, false}, {48, 1, 5, true},  {12, 1, 5, true},
  };
  for (const Case& c : cases) {
    Reset_Site_State();
    Recording_Sounds sounds;
    VoiceGuideOn = 1;
    WorkMode = c.mode;
    // The screen's "標高" box decides in mode 1.
    Recording_Screen screen;
    screen.C(u"chkKakuti").value = c.ticked;
    Main_Screen_Registration registered(screen);
    AutoSaveOn = 1;
    AutoSaveEvery = 100;
    Set_Current(QStringLiteral("P1"), 1, 2, 5);
    Long index = 0;
    Register_Point(1, index);
    EXPECT_EQ(PointH[1], c.stored_h) << c.mode;
    EXPECT_EQ(AutoSaveCounter, c.sound_and_count ? 1 : 0) << c.mode;
    EXPECT_EQ(sounds.played.size(), c.sound_and_count ? 1u : 0u) << c.mode;
  }
}

TEST_F(PointList, MemoIsStoredOnlyInMemoModesAndNeverInherited) {
  MemoOnRegister = 1;
  CurrentMemo = QStringLiteral("杭");
  PointMemo[1] = QStringLiteral("memo of an earlier site");   // left in the slot
  WorkMode = 5;
  ASSERT_TRUE(Append_Point(3, QStringLiteral("X1"), 0, 0, 0, 0, 0));
  EXPECT_EQ(PointMemo[1], QString());
  WorkMode = 31;
  ASSERT_TRUE(Append_Point(2, QStringLiteral("X2"), 0, 0, 0, 0, 0));
  EXPECT_EQ(PointMemo[2], QStringLiteral("杭"));
  MemoOnRegister = 0;
  ASSERT_TRUE(Append_Point(2, QStringLiteral("X3"), 0, 0, 0, 0, 0));
  EXPECT_EQ(PointMemo[3], QString());

  // An overwrite outside the memo modes keeps the point's memo.
  WorkMode = 5;
  Overwrite_Point(2, QStringLiteral("X2"), 1, 1, 1, 0, 0);
  EXPECT_EQ(PointMemo[2], QStringLiteral("杭"));
}

TEST_F(PointList, ClearEmptiesEveryArray) {
  Put_Points({{"A", 1}, {"B", 2}});
  PointMemo[1] = QStringLiteral("m");
  PointStakeHeight[2] = 3;
  PointChainage[2] = 40;
  PointKind[0] = KindScratchCentroid;
  Clear_Point_List();
  EXPECT_EQ(PointCount, 0);
  for (Long i = 0; i <= 2; ++i) {
    EXPECT_TRUE(PointMemo[i].isEmpty());
    EXPECT_TRUE(PointName[i].isEmpty());
    EXPECT_EQ(PointStakeHeight[i], 0);
    EXPECT_EQ(PointChainage[i], 0);
    EXPECT_EQ(PointKind[i], 0);
  }
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A"), 0), 0);
}

TEST_F(PointList, YoungSiteRecordsItsExtentsAsTheView) {
  int calls = 0;
  Services().Calc_Data_Extents.Install([&](Integer flag) {
    EXPECT_EQ(flag, 0);
    ++calls;
    DataMinX = -1, DataMinY = -2, DataMaxX = 3, DataMaxY = 4;
  });
  ASSERT_TRUE(Append_Point(1, QStringLiteral("A"), 0, 0, 0, 0, 0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(RecordedViewMinX, -1);
  EXPECT_EQ(RecordedViewMaxY, 4);

  RecordedViewOn = 1;
  RecordedViewMinX = 100;
  ASSERT_TRUE(Append_Point(1, QStringLiteral("B"), 0, 0, 0, 0, 0));
  EXPECT_EQ(RecordedViewMinX, 100);

  PointCount = 19;
  Rebuild_Point_Name_Index();
  calls = 0;
  ASSERT_TRUE(Append_Point(1, QStringLiteral("C"), 0, 0, 0, 0, 0));   // the 20th point
  EXPECT_EQ(calls, 0);
}

TEST_F(PointList, FindByNameSkipsDeletedAndTheLeftOutIndex) {
  Put_Points({{"A", KindDeleted}, {" A", 1}, {"A\0x", 2}, {"", 1}, {"B", 0}});
  PointName[3] = QStringLiteral("A") + QChar(0) + QStringLiteral("x");
  Point_Name_Changed(3);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A"), 0), 2);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A "), 2), 3);   // cut at the NUL
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("  "), 0), 4);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("C"), 0), 0);

  // Upto includes deleted points, limited to 1..n, and revives them.
  EXPECT_EQ(Find_Point_By_Name_Upto(QStringLiteral("B"), 4), 0);
  EXPECT_EQ(Find_Point_By_Name_Upto(QStringLiteral("A"), 5), 1);
  EXPECT_EQ(PointKind[1], KindSima);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A"), 0), 1);
}

TEST_F(PointList, NameIndexFollowsDirectWrites) {
  Put_Points({{"A", 1}, {"B", 1}});
  // Renamed directly and announced.
  PointName[1] = QStringLiteral("C");
  Point_Name_Changed(1);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("C"), 0), 1);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("A"), 0), 0);
  // Renamed directly without a word: a stale entry is noticed when met.
  PointName[2] = QStringLiteral("C");
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 0), 0);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("C"), 1), 2);
  // Points added by setting PointCount are filed at the next look-up.
  PointName[3] = QStringLiteral("D");
  PointCount = 3;
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("D"), 0), 3);
  PointCount = 1;
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("D"), 0), 0);
  // A point renamed to the name of later ones comes first in their chain,
  // and the later ones are still found behind it.
  Reset_Site_State();
  Put_Points({{"A", 1}, {"B", 1}, {"B", 1}});
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 0), 2);
  PointName[1] = QStringLiteral("B");
  Point_Name_Changed(1);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 0), 1);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 1), 2);
  PointKind[2] = KindDeleted;
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 1), 3);
}

TEST_F(PointList, GreatestNameInCharacterOrder) {
  Find_Greatest_Point_Name();
  EXPECT_EQ(CurPointName, QString());
  Put_Points({{"10", 1}, {" 9 ", 1}, {"Z", KindDeleted}, {"", 1}});
  Find_Greatest_Point_Name();
  EXPECT_EQ(CurPointName, QStringLiteral("9"));
  Put_Points({{"A1", 1}});   // the last point too
  Find_Greatest_Point_Name();
  EXPECT_EQ(CurPointName, QStringLiteral("A1"));
}

TEST_F(PointList, NearestPointWithinThePickRadius) {
  ViewXMin = 0, ViewXMax = 100, ViewYMin = 0, ViewYMax = 100;
  ViewScale = 0.1;   // 10 pixels a metre
  PickRadius = 10;   // 1 m
  auto put = [](const char* name, Double x, Double y) {
    Put_Points({{name, 1}});
    PointX[PointCount] = x;
    PointY[PointCount] = y;
  };
  put("K1", 50.5, 50);   // 1: 0.5 m
  put("K2", 49.5, 50);   // 2: 0.5 m, equidistant, higher index
  put("T3", 50, 50.2);   // 3: 0.2 m, nearest
  put("K4", 0, 50);      // 4: on the window edge
  put("X5", 50, 52);     // 5: 2 m, outside the radius

  Recording_Sounds sounds;
  Scripted_Messages msgs;
  EXPECT_EQ(Find_Nearest_Point(50, 50), 3);
  EXPECT_EQ(PickCount, 3);
  EXPECT_EQ(PickPoint[1], 1);
  EXPECT_EQ(PickPoint[3], 3);
  EXPECT_EQ(Find_Nearest_Point(0, 50), 0);   // only the edge point is near
  EXPECT_EQ(PickCount, 0);
  // A pick of nothing is told, not only sounded.
  EXPECT_EQ(Sound_Numbers(sounds), std::vector<int>{2});
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("近くに点がありません。")});
  // A tool that takes the tap itself when it misses is told nothing.
  EXPECT_EQ(Find_Nearest_Point(0, 50, Pick_Miss::Quiet), 0);
  EXPECT_EQ(Sound_Numbers(sounds), std::vector<int>{2});
  EXPECT_EQ(msgs.Texts().size(), 1);

  PointKind[3] = KindDeleted;
  EXPECT_EQ(Find_Nearest_Point(50, 50), 1);   // equal distances: the lower index

  PrefixFilter = QStringLiteral(" K ");
  PrefixFilterExclude = 0;
  PointKind[3] = 1;
  EXPECT_EQ(Find_Nearest_Point(50, 50), 1);
  EXPECT_EQ(PrefixFilter, QStringLiteral("K"));
  PrefixFilterExclude = 1;
  EXPECT_EQ(Find_Nearest_Point(50, 50), 3);
  EXPECT_EQ(PickCount, 1);
}

TEST_F(PointList, AtMostTenPicksInIndexOrder) {
  ViewXMin = -10, ViewXMax = 10, ViewYMin = -10, ViewYMax = 10;
  ViewScale = 1;
  PickRadius = 5;
  for (int i = 0; i < 15; ++i) {
    Put_Points({{"P", 1}});
    PointX[PointCount] = 0.1 * (15 - i);   // the last one is the nearest
  }
  EXPECT_EQ(Find_Nearest_Point(0, 0), 15);
  EXPECT_EQ(PickCount, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(PickPoint[k], k);
}

// The pick over a full site, in every layout that decides it (a crowd
// about the tap with equal distances, points on the rim of the pick radius,
// deleted and filtered points, points outside the window or without
// coordinates, scales that make no radius), is that of the whole test of
// every point in index order.
TEST_F(PointList, PickOverAFullSiteIsThatOfEveryPointTested) {
  struct Pick {
    Long nearest = 0;
    std::vector<Integer> picks;
    bool operator==(const Pick&) const = default;
  };
  auto whole_test = [](Double x, Double y) {
    Pick p;
    Double best = 99999;
    int near = 0;
    for (Long i = 1; i <= PointCount; ++i) {
      if (PointKind[i] == KindDeleted) continue;
      const Double px = PointX[i], py = PointY[i];
      if (!(ViewXMin < px && px < ViewXMax && ViewYMin < py && py < ViewYMax)) continue;
      if (!PrefixFilter.isEmpty()) {
        const bool listed = !PointName[i].isEmpty() && PrefixFilter.contains(PointName[i].at(0));
        if (PrefixFilterExclude == 1 ? listed : !listed) continue;
      }
      const Double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d / ViewScale < PickRadius && near < 100 && ++near <= 10) p.picks.push_back(Integer(i));
      if (d < best) best = d, p.nearest = i;
    }
    if (p.picks.empty()) p.nearest = 0;
    return p;
  };
  std::uint32_t seed = 7;
  auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / Double(1 << 24);
  };
  enum class Layout { Spread, Crowd, Rim, Last_Bit };
  struct Case {
    const char* what;
    Layout layout;
    Double scale;
    Integer radius;
    const char* filter;
    Byte exclude;
  };
  const Double nan = std::numeric_limits<Double>::quiet_NaN();
  const Case cases[] = {
      {"spread at fit-all", Layout::Spread, 0.7, 10, "", 0},
      {"spread zoomed in", Layout::Spread, 0.02, 10, "", 0},
      {"crowd with equal distances", Layout::Crowd, 0.01, 30, "", 0},
      {"crowd, names K only", Layout::Crowd, 0.01, 30, "K", 0},
      {"crowd, names K left out", Layout::Crowd, 0.01, 30, "K", 1},
      {"rim of the radius", Layout::Rim, 0.05, 10, "", 0},
      {"rim, a large radius", Layout::Rim, 0.3, 32767, "", 0},
      {"beyond the radius's square by a last bit", Layout::Last_Bit, 1.3035343524728031, 7, "", 0},
      {"no scale", Layout::Crowd, 0, 10, "", 0},
      {"negative scale", Layout::Crowd, -0.01, 10, "", 0},
      {"scale not a number", Layout::Crowd, nan, 10, "", 0},
      {"radius zero", Layout::Crowd, 0.01, 0, "", 0},
  };
  const Double cx = 500, cy = 500;
  for (const Case& c : cases) {
    const Double tx = c.layout == Layout::Last_Bit ? 1.0 / 1024 : cx, ty = c.layout == Layout::Last_Bit ? tx : cy;
    Clear_Point_List();
    ViewXMin = 0, ViewXMax = 1000, ViewYMin = 0, ViewYMax = 1000;
    ViewScale = c.scale;
    PickRadius = c.radius;
    PrefixFilter = QString::fromLatin1(c.filter);
    PrefixFilterExclude = c.exclude;
    const Double reach = c.radius * (std::isfinite(c.scale) ? std::fabs(c.scale) : 0.01);
    for (Long i = 1; i <= 29999; ++i) {
      Double x = 1000 * uniform(), y = 1000 * uniform();
      if (c.layout == Layout::Crowd && i % 3 != 0) {
        // On a lattice, so that many points lie at equal distances from the tap.
        x = cx + 0.05 * std::floor(20 * (uniform() - 0.5));
        y = cy + 0.05 * std::floor(20 * (uniform() - 0.5));
      } else if (c.layout == Layout::Rim && i % 2 == 0) {
        // A hair inside or outside the radius, in any direction.
        const Double a = 2 * M_PI * uniform();
        const Double r = reach * (1 + (int(i % 41) - 20) * 1e-16);
        x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      }
      PointX[i] = i % 97 == 0 ? nan : i % 89 == 0 ? x + 1000 : x;   // no coordinates; outside the window
      PointY[i] = y;
      PointKind[i] = i % 13 == 0 ? KindDeleted : 1;
      PointName[i] = i % 2 == 0 ? QStringLiteral("K%1").arg(i) : QStringLiteral("T%1").arg(i);
    }
    if (c.layout == Layout::Last_Bit) {
      // Points whose squared distance from the tap is over the radius's
      // square, yet whose distance in pixels, root and division rounded, is
      // within the radius (the tap near the window's corner, where the
      // differences are exact).
      Long put = 0;
      for (int k = 1; k <= 400 && put < 20; ++k) {
        const Double px = tx + reach * k / 401, dx = px - tx;
        for (Double py = ty + std::sqrt(reach * reach - dx * dx) * (1 - 1e-14); put < 20; py = std::nextafter(py, 1e9)) {
          const Double dy = py - ty, d2 = dx * dx + dy * dy;
          if (d2 > reach * reach * (1 + 1e-13)) break;
          if (d2 > reach * reach && std::sqrt(d2) / c.scale < c.radius) {
            PointX[++put * 101] = px;
            PointY[put * 101] = py;
            break;
          }
        }
      }
      ASSERT_GT(put, 0);
    }
    PointCount = 29999;
    Rebuild_Point_Name_Index();
    for (int tap = 0; tap < 40; ++tap) {
      const Double x = tap < 20 ? tx : 1000 * uniform(), y = tap < 20 ? ty + tap * 0.003 : 1000 * uniform();
      const Pick expected = whole_test(x, y);
      Pick got;
      got.nearest = Find_Nearest_Point(x, y);
      for (int k = 1; k <= PickCount; ++k) got.picks.push_back(PickPoint[k]);
      EXPECT_EQ(got, expected) << c.what << ", tap " << tap;
      if (tap < 20 && c.layout != Layout::Spread && c.scale > 0 && c.radius > 0) {
        EXPECT_NE(expected.nearest, 0) << c.what;
      }
    }
  }
}

TEST_F(PointList, KindFilterOfTheExports) {
  const std::array<Integer, 9> filter = {0, 1, 0, 1, 0, 1, 0, 1, 1};
  const std::pair<Integer, int> cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {5, 1}, {8, 1},
                                           {4, 0}, {9, 0}, {10, 0}};
  Put_Points({{"P", 0}});
  for (const auto& [kind, expected] : cases) {
    PointKind[1] = kind;
    EXPECT_EQ(Is_Point_Kind_Selected(1, filter), expected) << kind;
  }
}

// An outline keeps no point twice in a row; closed (closure 1), its last
// point is joined to its first, so a last point that is the first again
// goes too, and a pick of the first point repeats a neighbour.
TEST(Outline_Repeats, AnOutlineKeepsNoPointTwiceInARow) {
  const struct {
    std::vector<Long> outline;
    Byte closure;
    std::vector<Long> kept;
  } cases[] = {
      {{1, 2, 3}, 1, {1, 2, 3}},
      {{1, 1, 2, 3, 3}, 1, {1, 2, 3}},
      {{1, 2, 3, 1}, 1, {1, 2, 3}},
      {{1, 2, 3, 1, 1}, 1, {1, 2, 3}},
      {{1, 2, 3, 1}, 2, {1, 2, 3, 1}},   // open: its ends are not joined
      {{2, 2}, 1, {2}},
      {{4}, 1, {4}},
      {{}, 1, {}},
  };
  for (const auto& c : cases) {
    // A point past the outline's end that is none of its points.
    std::vector<Long> points = c.outline;
    points.push_back(0);
    const std::size_t n = Drop_Immediate_Repeats(std::span<Long>(points).first(c.outline.size()), c.closure);
    EXPECT_EQ(std::vector<Long>(points.begin(), points.begin() + std::ptrdiff_t(n)), c.kept)
        << ::testing::PrintToString(c.outline) << " closure " << int(c.closure);
  }
  const struct {
    std::vector<Long> outline;
    Byte closure;
    Long next;
    bool repeats;
  } picks[] = {
      {{1, 2, 3}, 1, 3, true},  {{1, 2, 3}, 1, 1, true}, {{1, 2, 3}, 1, 2, false}, {{1, 2, 3}, 1, 4, false},
      {{1, 2, 3}, 2, 1, false}, {{1, 2, 3}, 2, 3, true}, {{}, 1, 1, false},
  };
  for (const auto& p : picks)
    EXPECT_EQ(Repeats_A_Neighbour(p.outline, p.next, p.closure), p.repeats)
        << ::testing::PrintToString(p.outline) << " closure " << int(p.closure) << " next " << p.next;
}
