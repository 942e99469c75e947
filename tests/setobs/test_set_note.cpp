// The reduction of a set station: the worked two-set station from a CP932
// file, single-set cases built line by line, and files that do not hold what
// their pattern promises.
#include <QFile>
#include <gtest/gtest.h>

#include "setobs/Set_Note.h"
#include "setobs/Tuikai_Voice.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Turns short lists of sights into the text lines of a set station, reduces them with
// Calc_Data_Note_Lines and checks the spreads left in the Set_Note. Station puts the pattern into
// the D line and writes one F line per Sight, so a test states just the readings that matter.
// Angles are written as degrees, a point, then two digits each for minutes and seconds. Sights
// have to fit the sets and targets that the pattern announces, and the last test breaks this on
// purpose.
struct Sight {
  const char* name;
  const char* seq;
  const char* h;
  const char* v = "";
  const char* d1 = "";
  const char* d2 = "";
};

// The first digit of the pattern is the number of horizontal sets, its last three the number of
// targets. In a sight's seq, r or l is the face, followed by the set digit and the target: l2002
// is target 2 on face l in set 2.
QStringList Station(const QString& pattern, std::initializer_list<Sight> sights) {
  QStringList lines{"A,01,Z,", "D,S,,1.500,0," + pattern + ",10:00,10:30,x,", "E,0,-,"};
  for (const Sight& s : sights)
    lines << QStringLiteral("F,%1,,1.300,%2,%3,%4,%5,%6,,,000,x,")
                 .arg(s.name, s.seq, s.h, s.v, s.d1, s.d2);
  lines << "Z,&,";
  return lines;
}

TEST(SetNote, ReducesTheTwoSetStationOfTheFixture) {
  Set_Note note;
  ASSERT_TRUE(Calc_Data_Note(0, BROLVEX_FIXTURES "/setobs/reduction_2set.kvt", note));
  EXPECT_EQ(note.DirCount, 2);
  EXPECT_EQ(note.DirName[1], "A");
  EXPECT_EQ(note.DirName[2], "B");
  EXPECT_EQ(note.DirKousa[2], 3);       // 較差 -2 and +1
  EXPECT_EQ(note.DirBaikakuSa[2], 1);   // 倍角 42 and 43
  EXPECT_EQ(note.DirKousa[1], 0);       // the reference direction
  EXPECT_EQ(note.DirBaikakuSa[1], 0);
  EXPECT_EQ(note.KoudoSa, 10);          // sums 360°00′06″ and 359°59′56″
  EXPECT_EQ(note.DirKyoriSa[1], 2);     // 123.456 and 123.458
  EXPECT_EQ(note.DirKyoriSa[2], 0);     // one reading missing
}

TEST(SetNote, OneSetFaceDifferences) {
  struct Case {
    const char *r, *l;
    int kousa;
  } cases[] = {
      {"45.1258", "225.1303", -5},   // the 121 / -5 pair
      {"0.0459", "180.0501", -2},    // either side of the 0°05′ lift
      {"0.0300", "180.0302", -2},    // both lifted above 360
      {"0.0500", "180.0502", -2},    // from 0°05′ on nothing is lifted
      {"10.0005", "189.0000", 3605}, // a whole degree apart counts its degree
  };
  // In the first case 45°12′58″ on r less 45°13′03″ on l, taken without its 180°, gives -5. Target
  // A reads 0 and 180 and so shifts nothing. A single set leaves no spread of 倍角, and 90 and 270
  // add up to a full circle for both targets, hence the two zeros.
  for (const Case& c : cases) {
    Set_Note note;
    ASSERT_TRUE(Calc_Data_Note_Lines(0, Station("1112002", {{"A", "r1001", "0.0000", "90.0000"},
                                                            {"B", "r1002", c.r, "90.0000"},
                                                            {"B", "l1002", c.l, "270.0000"},
                                                            {"A", "l1001", "180.0000", "270.0000"}}),
                                     note))
        << c.r;
    EXPECT_EQ(note.DirKousa[2], c.kousa) << c.r << " " << c.l;
    EXPECT_EQ(note.DirBaikakuSa[2], 0);
    EXPECT_EQ(note.KoudoSa, 0);
  }
}

TEST(SetNote, ObservationDifferenceIsTheSpreadOfSignedFaceDifferences) {
  // Set 1 較差 +3, set 2 -4: 観測差 7.
  Set_Note note;
  ASSERT_TRUE(Calc_Data_Note_Lines(0, Station("2112002", {{"A", "r1001", "0.0000"},
                                                          {"B", "r1002", "45.0003"},
                                                          {"B", "l1002", "225.0000"},
                                                          {"A", "l1001", "180.0000"},
                                                          {"A", "l2001", "270.0000"},
                                                          {"B", "l2002", "315.0004"},
                                                          {"B", "r2002", "135.0000"},
                                                          {"A", "r2001", "90.0000"}}),
                                   note));
  // In set 2 target A reads 270 and 90, which leaves B 45°00′04″ on l and 45°00′00″ on r, so -4.
  // From +3 to -4 is 7, while comparing their sizes would give 1. 倍角 is the sum of both faces,
  // here with 3″ and 4″ over, so it spreads by 1.
  EXPECT_EQ(note.DirKousa[2], 7);
  EXPECT_EQ(note.DirBaikakuSa[2], 1);
}

TEST(SetNote, SpreadsOfTwoSetsWhateverTheSizeOfTheirValues) {
  // Target B of a two-set station: 正 and 反 of set 1, then 反 and 正 of set 2
  // (target A on 0, 180, 270 and 90). The 倍角 and 較差 of every set may lie
  // beyond ±10000″; their spreads are taken between the sets' own values.
  const struct {
    const char* what;
    const char *r1, *l1, *l2, *r2;
    int kousa, baikaku;
  } cases[] = {
      {"small values", "45.0003", "225.0000", "315.0004", "135.0000", 7, 1},
      {"faces either side of the 0°05′ lift: 倍角 near a circle", "0.0400", "180.0600", "270.0630", "90.0430", 0, 60},
      {"較差 of +6°", "10.0000", "184.0000", "274.0000", "100.0010", 10, 10},
      {"較差 of -6°", "4.0000", "190.0000", "280.0000", "94.0010", 10, 10},
  };
  // In the +6° case the sets give 21600″ and 21610″, a spread of 10. A search for the smallest
  // value that started at 10000 would keep that start and report 11610. In the lift case both sets
  // give -120″, but the face sums, 10′00″ and 11′00″, lie 60″ apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set_Note note;
    ASSERT_TRUE(Calc_Data_Note_Lines(0, Station("2112002", {{"A", "r1001", "0.0000"},
                                                            {"B", "r1002", c.r1},
                                                            {"B", "l1002", c.l1},
                                                            {"A", "l1001", "180.0000"},
                                                            {"A", "l2001", "270.0000"},
                                                            {"B", "l2002", c.l2},
                                                            {"B", "r2002", c.r2},
                                                            {"A", "r2001", "90.0000"}}),
                                     note));
    EXPECT_EQ(note.DirKousa[2], c.kousa);
    EXPECT_EQ(note.DirBaikakuSa[2], c.baikaku);
  }
}

TEST(SetNote, DistancesBetweenTheFaceMeansOfSetOne) {
  Set_Note note;
  ASSERT_TRUE(Calc_Data_Note_Lines(0, Station("1122001", {{"A", "r1001", "0.0000", "90.0000", "50.001", "50.003"},
                                                          {"A", "l1001", "180.0000", "270.0000", "50.006", "50.008"}}),
                                   note));
  // The face means are 50.002 and 50.007, so 5 mm; the single readings would span 7 mm.
  EXPECT_EQ(note.DirKyoriSa[1], 5);
}

TEST(SetNote, OnlyTheFirstStationAndOnlySetOneWhenAsked) {
  QStringList lines = Station("3112001", {{"A", "r1001", "0.0000", "", "10.000", "10.004"},
                                          {"A", "l1001", "180.0000", "", "10.000", "10.000"},
                                          {"A", "l2001", "240.0000"}, {"A", "r2001", "60.0000"},
                                          {"A", "r3001", "120.0000"}, {"A", "l3001", "300.0000"}});
  lines << Station("1112005", {{"X", "r1001", "1.0000"}});
  Set_Note note;
  // The 1 limits the reduction to the first set. The two readings on r differ by 4 mm, where the
  // face means 10.002 and 10.000 would give 2. DirCount would be 5 if the second station's pattern
  // had been taken.
  ASSERT_TRUE(Calc_Data_Note_Lines(1, lines, note));
  EXPECT_EQ(note.DirCount, 1);
  EXPECT_EQ(note.DirKyoriSa[1], 4);  // within the set, as the one-set check reads it
  ASSERT_TRUE(Calc_Data_Note_Lines(0, lines, note));
  EXPECT_EQ(note.DirName[1], "A");
}

TEST(SetNote, FilesThatDoNotHoldTheirPattern) {
  Recording_Sounds sounds;
  // The voice guide is a global, switched on here so that the failing cases leave a prompt in the
  // recorder.
  TuikaiVoiceGuide = 1;
  struct Case {
    const char* what;
    QStringList lines;
    bool ok;
  } cases[] = {
      {"half set", Station("9911002", {{"A", "r9002", "0.0000"}}), false},
      {"horizontal digit 0", Station("0112001", {{"A", "r1001", "0.0000"}}), false},
      {"more sights than the pattern", Station("1112001", {{"A", "r1001", "0"}, {"A", "l1001", "1"}, {"A", "r1001", "2"}}), false},
      {"target out of range", Station("1112001", {{"A", "r1003", "0"}, {"A", "l1001", "1"}}), false},
      {"target not a number", Station("1112001", {{"A", "r1abc", "0"}, {"A", "l1001", "1"}}), false},
      {"short line", Station("1112001", {{"A", "r", "0"}}), false},
      {"second set missing", Station("2112001", {{"A", "r1001", "0"}, {"A", "l1001", "180"}}), true},
      {"F before D", QStringList{"F,A,,1,r1001,0,0,,,,,000,x,", "D,S,,1,0,1112001,,,x,"}, false},
      {"no station at all", QStringList{"A,01,Z,", "Z,&,"}, true},
      {"double-byte pattern", QStringList{"D,S,,1,0,１１１２００１,,,", "F,Ａ,,1,r1001,０,,,,,,000,,"}, false},
  };
  // A missing second set or a list without a station still returns true, so true does not mean
  // that all readings were there. Sights that contradict the pattern return false.
  for (const Case& c : cases) {
    Set_Note note;
    EXPECT_EQ(Calc_Data_Note_Lines(0, c.lines, note), c.ok) << c.what;
  }
  // This must be an ASSERT, as front() on an empty list is undefined.
  ASSERT_FALSE(sounds.played.empty());
  EXPECT_TRUE(sounds.played.front().path.endsWith("Beep_N/77.wav"));
  EXPECT_EQ(sounds.played.front().mode, Sound_Mode::Sync);
  TuikaiVoiceGuide = 0;

  Set_Note untouched;
  // A path that cannot be opened fails, unlike a list of lines that has no station in it.
  EXPECT_FALSE(Calc_Data_Note(0, "/nonexistent/x.kvt", untouched));
}

}  // namespace
}  // namespace brolvex
