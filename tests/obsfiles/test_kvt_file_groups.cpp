#include <gtest/gtest.h>

#include "obsfiles/Kvt_File.h"

namespace brolvex::test {
namespace {

// Each group carries the B, C and E records in force up to its last sight.
TEST(Kvt_File_Groups, CarryTheHeaderConditionsAndReobservationMark) {
  const QStringList lines{
      QStringLiteral("A,01,Z,"),
      QStringLiteral("D,K0,,1.40,,9911001, 8:00, 8:10,,"),
      QStringLiteral("F,T0,,1.5,R  001,0.0000,90.0000,10.000,,,,,"),
      QStringLiteral("B,Title,SET,123,YAMADA,24/05/06,BrolvexPC,06,,"),
      QStringLiteral("C,2,3,15,1013,0,,"),
      QStringLiteral("D,K1,,1.45,,9911001, 9:05, 9:10,,"),
      QStringLiteral("E,1,-,,"),
      QStringLiteral("F,T1,,1.5,R  001,0.0000,90.0000,10.000,,,,,"),
      QStringLiteral("D,K2,,1.45,,9911001, 9:20, 9:30,,"),
      QStringLiteral("F,T2,,1.5,R  001,0.0000,90.0000,10.000,,,,,"),
  };
  const Kvt_File f = Parse_Kvt_Lines(lines);
  ASSERT_EQ(f.groups.size(), 3u);
  // The first group is made after the B and C records that follow its sight.
  EXPECT_EQ(f.groups[0].header.observer, QStringLiteral("YAMADA"));
  EXPECT_EQ(f.groups[0].conditions.value(3), QStringLiteral("15"));
  EXPECT_EQ(f.groups[0].e_value, 0);
  EXPECT_EQ(f.groups[1].e_value, 1);
  EXPECT_EQ(f.groups[2].e_value, 1);  // an E record stays in force
  EXPECT_EQ(f.groups[2].header.date, QStringLiteral("24/05/06"));
  EXPECT_EQ(f.groups[2].conditions.value(1), QStringLiteral("2"));
}

// Without B or C records the fields stay empty.
TEST(Kvt_File_Groups, NoHeaderGivesEmptyFields) {
  const Kvt_File f = Parse_Kvt_Lines({QStringLiteral("D,K1,,1.45,,9911001, 9:05, 9:10,,"),
                                      QStringLiteral("F,T1,,1.5,R  001,0.0000,90.0000,10.000,,,,,")});
  ASSERT_EQ(f.groups.size(), 1u);
  EXPECT_TRUE(f.groups[0].header.instrument.isEmpty());
  EXPECT_TRUE(f.groups[0].header.date.isEmpty());
  EXPECT_TRUE(f.groups[0].conditions.isEmpty());
}

// A re-observation mark that fits no Integer reads as 0 (it was an undefined
// conversion of the Double).
TEST(Kvt_File_Groups, ReobservationMarkOutOfRangeIsZero) {
  const Kvt_File f = Parse_Kvt_Lines({QStringLiteral("D,K1,,1.45,,9911001, 9:05, 9:10,,"),
                                      QStringLiteral("E,66666666666666666666666666666666666666666666,-,,"),
                                      QStringLiteral("F,T1,,1.5,R  001,0.0000,90.0000,10.000,,,,,")});
  ASSERT_EQ(f.groups.size(), 1u);
  EXPECT_EQ(f.groups[0].e_value, 0);
}

}  // namespace
}  // namespace brolvex::test
