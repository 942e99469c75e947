/*
 * Pins two text forms of an angle held as degrees.minutes and seconds: a number padded to eight
 * characters, and text cut into dashed parts.
 */
#include <gtest/gtest.h>

#include "core/Numbers.h"

namespace brolvex::test {
namespace {

TEST(Dms_Text, FixedAndDashedForms) {
  EXPECT_EQ(Format_Dms_Fixed(5.0458), QStringLiteral("005.0458"));
  EXPECT_EQ(Format_Dms_Fixed(359.5958), QStringLiteral("359.5958"));
  EXPECT_EQ(Format_Dms_Fixed(0), QStringLiteral("000.0000"));
  // The fifth decimal is rounded into the seconds, so 56 becomes 6.
  EXPECT_EQ(Format_Dms_Fixed(12.30456), QStringLiteral("012.3046"));
  EXPECT_EQ(Format_Dms_Fixed(-0.053), QStringLiteral("0-0.0530"));
  EXPECT_EQ(Format_Dms_Dashed(QStringLiteral("0")), QStringLiteral("  0-00-00"));
  EXPECT_EQ(Format_Dms_Dashed(QStringLiteral("359.5958")), QStringLiteral("359-59-58"));
  // What follows the fourth decimal is dropped.
  EXPECT_EQ(Format_Dms_Dashed(QStringLiteral("12.0305abc")), QStringLiteral(" 12-03-05"));
  EXPECT_EQ(Format_Dms_Dashed(QString()), QStringLiteral("  0-00-00"));
}

}  // namespace
}  // namespace brolvex::test
