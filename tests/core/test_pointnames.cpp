/*
 * Checks how point names are counted up, proposed for the next point and kept in a list of recent
 * series, and also the station list and the list of recently used numbers. The code under test
 * works on global state: the point arrays, the 1-based LastNames with LastNameCount, and
 * CurPointName. A test therefore puts that state in place, makes the call, then compares both the
 * returned name and what the globals hold afterwards. Order matters within a test, since later
 * calls start from the list the earlier ones left.
 */
#include "core/PointNames.h"

#include "core/SiteFilesFormat.h"
#include "support/Recording_Screen.h"
#include "test_site_support.h"

using namespace brolvex;
using namespace brolvex::site_test;

namespace {

class PointNames : public Site_Test {};

QStringList Last_Names() {
  QStringList out;
  for (int i = 1; i <= LastNameCount; ++i) out.append(LastNames[i]);
  return out;
}

// Slot 0 stays unused, and slots above the new count keep their old text. The names must fit the
// array; the tests here go up to 50.
void Set_Last_Names(const QStringList& names) {
  LastNameCount = 0;
  for (const QString& n : names) LastNames[++LastNameCount] = n;
}

}  // namespace

TEST_F(PointNames, IncrementTheNumericTail) {
  // The last run of digits goes up by one and keeps its width, so "009" gives "010" while "99"
  // grows to "100". Text after that run is dropped: "A12B" gives "A13". A result may have at most
  // 20 characters; 18 letters and "99" would need 21, so that name comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "2"},         {"9", "10"},        {"009", "010"},
      {"099", "100"},     {"A99", "A100"},    {"T-5", "T-6"},
      {"A12B", "A13"},    {"A1B", "A2"},      {"ABC", "ABC"},
      {"", ""},           {"P-01", "P-02"},   {"９", "９"},   // a full-width digit is no digit
      {"ABCDEFGHIJKLMNOPQR99", "ABCDEFGHIJKLMNOPQR99"},        // 21 characters: no increment
      {"ABCDEFGHIJKLMNOPQR99X", "ABCDEFGHIJKLMNOPQR99"},       // cut, but not incremented
      {"ABCDEFGHIJKLMNOPQR98", "ABCDEFGHIJKLMNOPQR99"},
      {"99999999999", "00000000001"},                          // beyond 32 bits: counts as 0
      {"2147483647", "2147483648"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(Increment_Point_Name(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(PointNames, NextFreeNameSkipsLivePointsOnly) {
  // B2 is deleted, so its name is free again and B1 leads to it, whereas A1 has to pass the live
  // A2 and A3.
  Put_Points({{"A2", 1}, {"A3", 1}, {"B2", KindDeleted}});
  EXPECT_EQ(Get_Next_Point_Name(QStringLiteral(" A1 ")), QStringLiteral("A4"));
  EXPECT_EQ(Get_Next_Point_Name(QStringLiteral("B1")), QStringLiteral("B2"));
  EXPECT_EQ(Get_Next_Point_Name(QStringLiteral("A2")), QStringLiteral("A4"));   // never the name itself
  EXPECT_EQ(Get_Next_Point_Name(QStringLiteral("ABC")), QString());
  EXPECT_EQ(Get_Next_Point_Name(QString()), QString());
}

TEST_F(PointNames, RegisteringANameWithoutDigitsLeavesNoProposal) {
  CurPointName = QStringLiteral("基準点");
  Long index = 0;
  Register_Point(1, index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(CurPointName, QString());
}

TEST_F(PointNames, AffixAndPrefixLength) {
  struct Affix_Case {
    const char* affix;
    Byte after;
    const char* result;
  };
  const Affix_Case affixes[] = {{"K", 1, "12K"}, {"K", 0, "K12"}, {" ", 1, "12"}, {"", 0, "12"}, {" K ", 0, "K12"}};
  for (const auto& c : affixes) {
    StakeNameAffix = QString::fromUtf8(c.affix);
    StakeNameAffixAfter = c.after;
    EXPECT_EQ(Add_Name_Affix(QStringLiteral("12")), QString::fromUtf8(c.result)) << c.affix;
  }
  // The affix is a global that outlives the loop, so the last case must not carry over.
  StakeNameAffix.clear();

  // The result is the number of characters before the trailing digits. Two values are special: -1
  // for a name of digits alone, 0 for one that does not end in a digit.
  const std::pair<const char*, int> prefixes[] = {{"T12", 1}, {"P-01", 2}, {"123", -1}, {"A1B", 0}, {"", 0}, {"1", -1}};
  for (const auto& [text, p] : prefixes) EXPECT_EQ(Get_Name_Prefix_Length(QString::fromUtf8(text)), p) << text;
}

TEST_F(PointNames, UpdateLastNameAdvancesItsSeries) {
  Set_Last_Names({"T5", "P3"});
  EXPECT_EQ(Update_Last_Name(QStringLiteral(" P3 ")), QStringLiteral("P4"));   // in place
  EXPECT_EQ(Last_Names(), (QStringList{"T5", "P4"}));
  EXPECT_EQ(Update_Last_Name(QStringLiteral("K1")), QStringLiteral("K2"));     // new series first
  EXPECT_EQ(Last_Names(), (QStringList{"K2", "T5", "P4"}));
  EXPECT_EQ(Update_Last_Name(QStringLiteral("XYZ")), QString());               // listed last, empty
  EXPECT_EQ(LastNameCount, 4);

  // "S1-1" to "S50-1" are fifty separate series and fill the list. A new series still gets its
  // proposal, N8, but is not entered.
  QStringList full;
  for (int i = 1; i <= 50; ++i) full.append(QStringLiteral("S%1-1").arg(i));
  Set_Last_Names(full);
  EXPECT_EQ(Update_Last_Name(QStringLiteral("N7")), QStringLiteral("N8"));
  EXPECT_EQ(Last_Names(), full);
}

TEST_F(PointNames, MoveLastNameTop) {
  Set_Last_Names({"A2", " ", "B3", "C4"});
  // The blank entry disappears during the move, so four entries become three.
  Move_Last_Name_Top(QStringLiteral("C4"), 4);
  EXPECT_EQ(Last_Names(), (QStringList{"C4", "A2", "B3"}));
  // The position decides, not the name: C4 stands first here, yet position 1 means nothing moves.
  Move_Last_Name_Top(QStringLiteral("A2"), 1);   // already first
  Move_Last_Name_Top(QStringLiteral("Z"), 9);    // beyond the list
  EXPECT_EQ(Last_Names(), (QStringList{"C4", "A2", "B3"}));
}

TEST_F(PointNames, BuildLastNamesFromThePointList) {
  Scripted_Messages msgs;
  // Series are listed by their latest point, the newest first, but the proposal follows the
  // greatest name, T3. The deleted Q9 yields no series.
  Put_Points({{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"T1", 1}, {"T2", 1}, {"T3", 1}, {"P10", 1},
              {"Q9", KindDeleted}});
  Build_Last_Names(0);
  EXPECT_EQ(Last_Names(), (QStringList{"P11", "T4", "6"}));
  EXPECT_EQ(CurPointName, QStringLiteral("T4"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("リストを作成しました。")});
  EXPECT_FALSE(msgs.hourglass);

  // Families by prefix and length: T9 and T10 are two series; 100-199 one.
  Reset_Site_State();
  // In the series of 150 and 120 the greatest number counts, not the later one, hence 151. The
  // shared proposal T11 is listed once.
  Put_Points({{"T9", 1}, {"T10", 1}, {"150", 1}, {"120", 1}, {"250", 1}});
  Build_Last_Names(1);
  // T9 is the greatest name; T10 is taken, so both T series propose T11.
  EXPECT_EQ(Last_Names(), (QStringList{"251", "151", "T11"}));
  EXPECT_EQ(CurPointName, QStringLiteral("T11"));
}

// More series than the list holds: the 49 newest series, and then the
// proposed name, which here is of an older series, as the fiftieth entry.
TEST_F(PointNames, BuildLastNamesKeepsFortyNineSeriesAndTheProposedName) {
  // "ZZ1" first, then sixty series of two letters and a digit, "AA1" to "CH1".
  std::vector<QString> names{QStringLiteral("ZZ1")};
  for (int i = 0; i < 60; ++i)
    names.push_back(QString(QChar(u'A' + i / 26)) + QChar(u'A' + i % 26) + QLatin1Char('1'));
  for (const QString& n : names) {
    ++PointCount;
    PointName[PointCount] = n;
    PointKind[PointCount] = 1;
  }
  // The loop wrote the point arrays directly, so the name index has to be brought in line before
  // the build.
  Rebuild_Point_Name_Index();
  Build_Last_Names(1);
  EXPECT_EQ(CurPointName, QStringLiteral("ZZ2"));
  ASSERT_EQ(LastNameCount, 50);
  EXPECT_EQ(LastNames[1], QStringLiteral("CH2"));   // the newest series first
  // Counting back from CH at i = 59, the 49th series is i = 11, which is AL.
  EXPECT_EQ(LastNames[49], QStringLiteral("AL2"));
  EXPECT_EQ(LastNames[50], QStringLiteral("ZZ2"));
}

TEST_F(PointNames, BuildLastNamesWithoutNumberedNames) {
  Scripted_Messages msgs;
  Put_Points({{"基準", 1}, {"BM", 1}});
  Build_Last_Names(0);
  EXPECT_EQ(CurPointName, QString());
  EXPECT_EQ(Last_Names(), QStringList{QString()});
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("リストを作成しました。")});

  Reset_Site_State();
  Build_Last_Names(0);   // an empty site: still one empty entry
  EXPECT_EQ(LastNameCount, 1);
}

TEST_F(PointNames, StationListOnlyInStationModes) {
  KikaiNames[1] = QStringLiteral("K1");
  KikaiNames[2] = QStringLiteral("K2");
  KikaiNameCount = 2;
  Recording_Screen screen;
  Main_Screen_Registration registered(screen);
  WorkMode = 12;
  EXPECT_FALSE(Show_Kikai_List(1));
  EXPECT_TRUE(screen.calls.empty());
  // The list's place in pixels of the form; none: it stays where it is.
  const std::pair<Byte, std::vector<Double>> places[] = {
      {1, {4, 42}}, {2, {70, 42}}, {3, {4, 62}}, {11, {4, 62}}, {7, {}}};
  WorkMode = 61;
  for (const auto& [target, pos] : places) {
    // Calls accumulate in the recorder, and the checks below read the first one.
    screen.calls.clear();
    EXPECT_TRUE(Show_Kikai_List(target));
    ASSERT_EQ(screen.Call_Names(), QStringList{"Show_List1"}) << int(target);
    EXPECT_EQ(screen.calls[0].values, pos) << int(target);
    EXPECT_EQ(screen.calls[0].text, "K1|K2");
  }
}

TEST_F(PointNames, RecentNumbers) {
  // Numbers are compared by value, so 1.5 is already present as " 1.50 ". Zero is refused, but
  // 1e-16 is not rounded to it.
  QStringList items{QStringLiteral(" 1.50 ")};
  EXPECT_FALSE(Add_Number_Item(items, 0));
  EXPECT_FALSE(Add_Number_Item(items, 1.5));
  EXPECT_TRUE(Add_Number_Item(items, -0.25));
  EXPECT_TRUE(Add_Number_Item(items, 1e-16));
  EXPECT_EQ(items, (QStringList{" 1.50 ", "-0.25", "1E-16"}));
}
