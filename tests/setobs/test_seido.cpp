// The class limits from small tolerance tables and the shipped ones, and the
// judgement of reduced stations at each limit.
#include <QFile>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/Main_Screen.h"
#include "platform/Cp932.h"
#include "setobs/Seido_Judge.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

// Checks two steps that share one Tuikai_State: Load_Seido_Table fills its set counts, limits and
// SetProgram, and the judges compare a reduced station with those limits. The SeidoTable tests
// write small CP932 files under txt/ in the fixture's folder, while the shipped tables are reached
// by changing AppFolder. The SeidoJudge tests read no file and pair hand-made limits with a
// hand-made Set_Note. SeidoLoaded links the two steps, since a state without it is not judged.
class SeidoTable : public test::Program_Folder_Test {
 protected:
  // The heading has commas of its own, so it splits into fields like a data row and must still not
  // supply a limit.
  void Table(const QString& name, const QStringList& rows) {
    Write("txt/" + name, Join_Cp932_Lines(QStringList{"heading,with,commas"} + rows));
  }
  Tuikai_State State(Byte type, Byte cls, Byte angle = 0, Byte grade = 0) {
    Tuikai_State s;
    s.KansokuType = type, s.SetClass = cls, s.AngleGradeChoice = angle, s.TsGradeChoice = grade;
    return s;
  }
};

TEST_F(SeidoTable, RowsByAngleBoundAndInstrumentGrade) {
  // The third field is the angle bound. After it come the horizontal sets, the limits for 較差, 観測差
  // and 倍角差, the vertical sets, the 高度定数差 limit, the distance sets and the distance limit. Choice
  // 0 takes the 10 row, so one set with a 較差 limit of 40 is expected.
  Table("T_ZT.txt", {"4,乙１,10,1,40,0,0,1,60,1,5", "4,乙１,20,2,0,12,25,1,90,1,7", "3,甲３,10,3,0,0,0,1,0,1,0"});
  Tuikai_State s = State(TypeZukonTakaku, 4, 0);
  ASSERT_EQ(Load_Seido_Table(s), Seido_Load::Loaded);
  EXPECT_EQ(s.HSetCount, 1);
  EXPECT_EQ(s.LimitHDiff, 40);
  EXPECT_EQ(s.SetProgram, 4);
  s.AngleGradeChoice = 1;  // 20秒以上 takes both rows; the second wins
  ASSERT_EQ(Load_Seido_Table(s), Seido_Load::Loaded);
  EXPECT_EQ(s.HSetCount, 2);
  EXPECT_EQ(s.LimitHDiff, 0);
  EXPECT_EQ(s.LimitObsDiff, 12);
  EXPECT_EQ(s.LimitDoubleAngle, 25);
  EXPECT_EQ(s.LimitIndexDiff, 90);
  EXPECT_EQ(s.LimitDistDiff, 7);
  EXPECT_EQ(s.SetProgram, 3);

  // Here the third field is the instrument grade, and the row ends in two distance limits. Grade
  // choice 1 must end with the second row: three sets, 21 within a set and 22 between sets, while
  // LimitDistDiff stays 0.
  Table("T_KS.txt", {"9,２級,1,2,0,10,20,1,15,2,20,20", "9,２級,2,3,0,20,30,1,30,2,21,22"});
  Tuikai_State k = State(TypeKijunten, 9, 0, 1);
  ASSERT_EQ(Load_Seido_Table(k), Seido_Load::Loaded);
  EXPECT_EQ(k.HSetCount, 3);
  EXPECT_EQ(k.LimitDistInSet, 21);
  EXPECT_EQ(k.LimitDistBetweenSets, 22);
  EXPECT_EQ(k.LimitDistDiff, 0);
  EXPECT_EQ(k.SetProgram, 0);

  Table("T_S1.txt", {"15,三角,10,2,0,15,20,1,15,2,5"});
  Tuikai_State t = State(TypeZukonSankaku, ClassSankaku);
  ASSERT_EQ(Load_Seido_Table(t), Seido_Load::Loaded);
  EXPECT_EQ(t.LimitDistDiff, 5);
  EXPECT_EQ(t.SetProgram, 2);
}

// No table is written here, as the values for ClassNone follow from FreeSetChoice. Choice 1 is
// half a set, so the counts cannot be whole-number types.
TEST_F(SeidoTable, ClassNoneHasFixedValues) {
  const struct {
    Byte choice;
    Single h, d;
    Byte obs, program;
  } cases[] = {{1, 0.5, 0.5, 0, 6}, {2, 1, 1, 20, 4}, {3, 2, 1, 20, 3}, {4, 3, 2, 20, 0}};
  for (auto c : cases) {
    Tuikai_State s = State(TypeHoushaIppitsu, ClassNone);
    s.FreeSetChoice = c.choice;
    ASSERT_EQ(Load_Seido_Table(s), Seido_Load::Loaded);
    EXPECT_EQ(s.HSetCount, c.h);
    EXPECT_EQ(s.DSetCount, c.d);
    EXPECT_EQ(s.LimitObsDiff, c.obs);
    EXPECT_EQ(s.LimitHDiff, 0);
    EXPECT_EQ(s.SetProgram, c.program) << int(c.choice);
  }
}

TEST_F(SeidoTable, MissingTablesRowsAndProgrammes) {
  Tuikai_State s = State(TypeTakakuSaibu, 1);
  // Stale values are planted before the load. A failed load must clear the limits and put the set
  // count back to 0.5, yet keep the programme already chosen: 9 becomes 0, but 2 stays 2.
  s.SetProgram = 2;
  s.LimitObsDiff = 9;
  EXPECT_EQ(Load_Seido_Table(s), Seido_Load::No_Table);  // no file
  EXPECT_FALSE(s.SeidoLoaded);
  EXPECT_EQ(s.LimitObsDiff, 0);
  EXPECT_EQ(s.HSetCount, 0.5);
  EXPECT_EQ(s.SetProgram, 2);

  // Short, non-numeric and double-byte rows are skipped or leave the value.
  Table("T_TS.txt", {"1", "1,甲１", "１,甲１,20,1,40", "1,甲１,２０,3", "x,y,z", "2,甲２,20,abc,300,7"});
  EXPECT_EQ(Load_Seido_Table(s), Seido_Load::No_Table);  // no row of class 1
  s.SetClass = 2;
  EXPECT_EQ(Load_Seido_Table(s), Seido_Load::No_Table);  // a 20″ row only
  s.AngleGradeChoice = 1;
  // The row ends after six fields and is still accepted. A bad or missing field keeps its reset
  // value, while a good one after it, here the 7, is taken. The remaining half set then leads to
  // HalfSetProgram.
  EXPECT_EQ(Load_Seido_Table(s), Seido_Load::Loaded);
  EXPECT_EQ(s.HSetCount, 0.5);  // "abc" leaves the start value
  EXPECT_EQ(s.SetProgram, HalfSetProgram);
  EXPECT_EQ(s.LimitHDiff, 0);   // 300 is no byte
  EXPECT_EQ(s.LimitObsDiff, 7);

  Table("T_TS.txt", {"2,甲２,20,2,0,20,30,2,30,1,5"});  // two sets with two vertical sets
  s.SetProgram = 5;
  // The row matches, but no programme covers its combination of set counts, so the result differs
  // from No_Table. The state counts as not loaded and the earlier programme 5 is kept.
  EXPECT_EQ(Load_Seido_Table(s), Seido_Load::Uncovered);
  EXPECT_FALSE(s.SeidoLoaded);
  EXPECT_EQ(s.SetProgram, 5);

  Tuikai_State other = State(2, 1);
  EXPECT_EQ(Load_Seido_Table(other), Seido_Load::No_Table);
}

TEST(SeidoShippedTables, EveryClassOfEveryTypeLoads) {
  const QString saved = AppFolder;
  AppFolder = QStringLiteral(BROLVEX_FIXTURES "/../../resources/");
  // The first four values choose the row and the last four are expected. Class 9 appears twice to
  // show the instrument grade at work: choice 0 gives a 観測差 limit of 10, choice 1 gives 20.
  const struct {
    Byte type, cls, angle, grade;
    Byte program, obs, double_angle, index;
  } cases[] = {
      {TypeKijunten, 8, 0, 0, 2, 8, 15, 10},  {TypeKijunten, 9, 0, 0, 2, 10, 20, 15},
      {TypeKijunten, 9, 0, 1, 0, 20, 30, 30}, {TypeKijunten, 10, 0, 0, 2, 20, 30, 30},
      {TypeKijunten, 11, 0, 0, 2, 40, 60, 60}, {TypeZukonSankaku, ClassSankaku, 0, 0, 2, 15, 20, 15},
  };
  for (auto c : cases) {
    Tuikai_State s;
    s.KansokuType = c.type, s.SetClass = c.cls, s.AngleGradeChoice = c.angle, s.TsGradeChoice = c.grade;
    ASSERT_EQ(Load_Seido_Table(s), Seido_Load::Loaded) << int(c.cls);
    EXPECT_EQ(s.SetProgram, c.program) << int(c.cls);
    EXPECT_EQ(s.LimitObsDiff, c.obs);
    EXPECT_EQ(s.LimitDoubleAngle, c.double_angle);
    EXPECT_EQ(s.LimitIndexDiff, c.index);
  }
  // The cadastral classes that offer an angle grade load for it.
  const Byte offered[][3] = {{4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 3, 1}, {4, 4, 1}, {4, 5, 1}, {4, 6, 1},
                             {5, 1, 1}, {5, 6, 1}, {6, 1, 0}, {6, 5, 1}, {7, 1, 0}, {7, 3, 1}, {7, 6, 1}};
  for (auto o : offered) {
    Tuikai_State s;
    s.KansokuType = o[0], s.SetClass = o[1], s.AngleGradeChoice = o[2];
    EXPECT_EQ(Load_Seido_Table(s), Seido_Load::Loaded) << int(o[0]) << " " << int(o[1]);
  }
  AppFolder = saved;
}

// Slot 0 of the lists is a filler because directions count from 1, so the first value passed in
// becomes direction 1 and row 0 of the judgement. The three lists must be equally long, as the
// loop runs over kousa and uses its index for the others. The names carry blanks that the judge
// has to trim.
Set_Note Note(std::vector<int> kousa, std::vector<int> baikaku, std::vector<int> kyori, int koudo, int sets = 2,
              int distance_sets = 2) {
  Set_Note n;
  n.DirCount = int(kousa.size());
  n.KoudoSa = koudo;
  n.HorizontalSets = sets;
  n.DistanceSets = distance_sets;
  n.DirName.assign(1, QString());
  n.DirKousa = {0}, n.DirBaikakuSa = {0}, n.DirKyoriSa = {0};
  for (size_t i = 0; i < kousa.size(); ++i) {
    n.DirName.push_back(QStringLiteral(" P%1 ").arg(i + 1));
    n.DirKousa.push_back(kousa[i]);
    n.DirBaikakuSa.push_back(baikaku[i]);
    n.DirKyoriSa.push_back(kyori[i]);
  }
  return n;
}

// SeidoLoaded is set by hand because the judges ignore the limits without it. A limit of 0 means
// that the value is not judged, so the last two can be left out for classes that use
// LimitDistDiff.
Tuikai_State Limits(Byte cls, Byte h, Byte obs, Byte dbl, Byte index, Byte dist, Byte in_set = 0, Byte between = 0) {
  Tuikai_State s;
  s.SetClass = cls, s.LimitHDiff = h, s.LimitObsDiff = obs, s.LimitDoubleAngle = dbl, s.LimitIndexDiff = index;
  s.LimitDistDiff = dist, s.LimitDistInSet = in_set, s.LimitDistBetweenSets = between;
  s.SeidoLoaded = true;
  return s;
}

TEST(SeidoJudge, RowsAtEachLimit) {
  // 観測差 layout: 20 / 30 / 5 mm; the marks at, and one past, each limit.
  const Tuikai_State s = Limits(1, 0, 20, 30, 30, 5);
  // P1 fails on distance (6 against 5), P2 sits on all three limits and passes, P3 and P5 fail on
  // 観測差 with opposite signs, and P4 fails on 倍角差 (31 against 30).
  const Station_Judgement j =
      Judge_Station(s, Note({0, 20, 21, 0, -21, 0}, {0, 30, 0, 31, 0, 0}, {6, 5, 0, 0, 0, 0}, 30));
  EXPECT_EQ(j.headings, (QStringList{"", "結果", "点　名", "観測差", "倍角差", "距離較差"}));
  const char* marks[] = {"×", "○", "×", "×", "×", "○"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(j.rows[i].mark, QString::fromUtf8(marks[i])) << i;
  EXPECT_EQ(j.rows[0].name, "P1");
  EXPECT_EQ(j.rows[4].kousa, "-21");
  EXPECT_EQ(j.koudo_verdict, "(30) ＯＫ");
  EXPECT_EQ(j.koudo_text, "30秒");
  // Prompts go by kind of failure and not by row: the two 観測差 failures share one pair, which
  // leaves three pairs, each ending in 72.
  EXPECT_EQ(j.prompts, (std::vector<int>{80, 72, 79, 72, 74, 72}));
  EXPECT_EQ(j.last_prompt, 0);

  // 較差 layout: |−12| against 10 fails, the column keeps the sign.
  const Station_Judgement k = Judge_Station(Limits(4, 10, 0, 0, 0, 0), Note({0, -12, 10}, {0, 0, 0}, {0, 0, 0}, 99));
  EXPECT_EQ(k.headings[3], "較差");
  EXPECT_EQ(k.headings[4], " ");
  EXPECT_EQ(k.rows[1].mark, "×");
  EXPECT_EQ(k.rows[1].kousa, "-12");
  EXPECT_EQ(k.rows[1].baikaku, "");
  EXPECT_EQ(k.rows[2].mark, "○");
  EXPECT_EQ(k.koudo_verdict, "(0) ＯＫ");  // no 高度定数差 limit
  EXPECT_EQ(k.koudo_colour, ColorBlue);
  EXPECT_EQ(k.prompts, (std::vector<int>{71, 72}));

  // Nothing fails: 81, then 70 without waiting; 高度定数差 one past its limit fails.
  const Station_Judgement ok = Judge_Station(Limits(8, 0, 8, 15, 10, 0, 20, 20), Note({0, 8}, {0, 15}, {20, 20}, 10));
  EXPECT_EQ(ok.headings[5], "ｾｯﾄ間較差");
  EXPECT_EQ(ok.prompts, std::vector<int>{81});
  EXPECT_EQ(ok.last_prompt, 70);
  // The distance limits are left at 0, so the 20 mm differences add no prompt and the pair 69, 72
  // stands alone.
  const Station_Judgement koudo = Judge_Station(Limits(8, 0, 8, 15, 10, 0), Note({0, 8}, {0, 15}, {20, 20}, 11));
  EXPECT_EQ(koudo.koudo_verdict, "(10) ×");
  EXPECT_EQ(koudo.koudo_colour, ColorRed);
  EXPECT_EQ(koudo.prompts, (std::vector<int>{69, 72}));
}

TEST(SeidoJudge, OneSetObservationDifferenceComparesItsSize) {
  // A one-set class with an 観測差 limit only: a large negative 較差 fails.
  const Station_Judgement j = Judge_Station(Limits(7, 0, 20, 30, 30, 0, 20, 20), Note({0, -25}, {0, 0}, {0, 0}, 0, 1, 1));
  // Compared with its sign, -25 would lie below 20 and pass; its size, 25, is over the limit.
  EXPECT_EQ(j.rows[1].mark, "×");
  EXPECT_EQ(j.headings[5], "ｾｯﾄ間較差");
}

TEST(SeidoJudge, WithoutATableNothingIsMarked) {
  // The limits stay filled in and the 90s exceed them, so the blank marks must come from the
  // cleared SeidoLoaded.
  Tuikai_State s = Limits(1, 0, 20, 30, 30, 5);
  s.SeidoLoaded = false;
  const Station_Judgement j = Judge_Station(s, Note({0, 90}, {0, 90}, {0, 90}, 90));
  EXPECT_EQ(j.rows[1].mark, "");
  EXPECT_TRUE(j.prompts.empty());
  EXPECT_EQ(j.last_prompt, 0);
  EXPECT_EQ(j.koudo_verdict, "");
  const First_Set_Check c = Judge_First_Set(s, Note({0, 90}, {0, 90}, {0, 90}, 90));
  EXPECT_EQ(c.dist_text, NoSeidoTableMessage);
  EXPECT_EQ(c.last_prompt, 0);
}

TEST(SeidoJudge, FirstSetCheckTexts) {
  // Only the first failing direction is reported, with its value.
  const First_Set_Check fail = Judge_First_Set(Limits(8, 0, 8, 15, 10, 0, 20, 30), Note({0, 0, 0}, {0, 0, 0}, {31, 35, 0}, 11, 1, 1));
  // The limit shown is the between-set 30, not the within-set 20. P1 with 31 is reported although
  // P2 is worse at 35, and the distance prompts come before those for 高度定数差.
  EXPECT_EQ(fail.dist_text, "ｾｯﾄ間較差 ：(30) 　×  31");
  EXPECT_EQ(fail.koudo_text, "(10)　 ×  11秒");
  EXPECT_EQ(fail.prompts, (std::vector<int>{76, 72, 69, 72}));
  const First_Set_Check pass = Judge_First_Set(Limits(2, 0, 20, 30, 30, 5), Note({0, 0}, {0, 0}, {5, 5}, 30, 1, 1));
  EXPECT_EQ(pass.dist_text, "距離較差　 ：(5) 　○  ");
  EXPECT_EQ(pass.koudo_text, "(30) 　○  30秒");
  EXPECT_TRUE(pass.prompts.empty());
  // A passed first set goes straight to 70, without the 81 that a passed station puts in front.
  EXPECT_EQ(pass.last_prompt, 70);
}

TEST_F(SeidoTable, ControlPointClassesJudgeDistancesWithTheBetweenSetLimit) {
  // ３級基準点 with a within-set limit of 20 mm and a between-set limit of
  // 30 mm: a difference of 25 mm passes, after the first set and in the
  // station's grid alike; the within-set limit is only shown with the class.
  Table("T_KS.txt", {"10,３級基準点,1,2,0,20,30,1,30,2,20,30"});
  Tuikai_State s = State(TypeKijunten, 10);
  ASSERT_EQ(Load_Seido_Table(s), Seido_Load::Loaded);
  ASSERT_EQ(s.LimitDistInSet, 20);
  ASSERT_EQ(s.LimitDistBetweenSets, 30);
  // 25 lies between the two limits, so the verdict shows which one was used: against 20 it would
  // fail, against 30 it passes. Both judges get the same note and must agree.
  const Set_Note first = Note({0, 0}, {0, 0}, {0, 25}, 10, 1, 1);
  const First_Set_Check c = Judge_First_Set(s, first);
  EXPECT_EQ(c.dist_text, "ｾｯﾄ間較差 ：(30) 　○  ");
  EXPECT_TRUE(c.prompts.empty());
  const Station_Judgement one = Judge_Station(s, first);
  EXPECT_EQ(one.headings[5], "ｾｯﾄ間較差");
  EXPECT_EQ(one.rows[1].mark, "○");
  EXPECT_EQ(one.last_prompt, 70);
  // One past the limit fails with 76, 72.
  const First_Set_Check over = Judge_First_Set(s, Note({0, 0}, {0, 0}, {0, 31}, 10, 1, 1));
  EXPECT_EQ(over.dist_text, "ｾｯﾄ間較差 ：(30) 　×  31");
  EXPECT_EQ(over.prompts, (std::vector<int>{76, 72}));
  const Station_Judgement two = Judge_Station(s, Note({0, 0}, {0, 0}, {0, 31}, 10, 2, 2));
  EXPECT_EQ(two.rows[1].mark, "×");
  EXPECT_EQ(two.prompts, (std::vector<int>{76, 72}));
}

}  // namespace
}  // namespace brolvex
