#include <gtest/gtest.h>

#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

struct Round_Case {
  Double x;
  int n;
  Double expected;
};

TEST(Numbers, RoundDecimalsHalfAwayWithBias) {
  const Round_Case cases[] = {
      {2.5, 0, 3},      {-2.5, 0, -3},    {0.125, 2, 0.13}, {2.675, 2, 2.68},
      {1.005, 2, 1.01}, {-0.25, 1, -0.3}, {2.4999, 0, 2},   {1234.5678, -1, 1235},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Round_Decimals(c.x, c.n), c.expected) << c.x << " at " << c.n;
  }
}

struct Format_Case {
  Double x;
  int n;
  const char* expected;
};

TEST(Numbers, FormatDecimals) {
  const Format_Case cases[] = {
      {2.5, 0, "3"},
      {1234.5, 3, "1234.500"},
      {0.5, 2, "0.50"},
      {12, 0, "12"},
      {7, 3, "7.000"},
      {-0.25, 1, "-0.3"},
      {-0.001, 2, "0.00"},  // rounds to -0, written without a sign
      {123456.123456789, 10, "123456.1234567890"},
      {1.0 / 3.0, 12, "0.333333333333"},
      {2.675, 2, "2.68"},
      {0.000125, 5, "0.00012"},  // from five decimals ties go to the even digit
      {0.000135, 5, "0.00014"},
      {1.5, 12, "1.500000000000"},
      {-12345.678, 1, "-12345.7"},
      {1e20, 2, "100000000000000000000.00"},
      {0.00001234, 8, "0.00001234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Decimals(c.x, c.n), QString::fromLatin1(c.expected)) << c.x << " at " << c.n;
  }
}

TEST(Numbers, FormatDecimalsTruncCuts) {
  const Format_Case cases[] = {
      {1.23456, 3, "1.234"}, {-1.23456, 3, "-1.234"}, {9.9999, 0, "9"},
      {5, 2, "5.00"},        {0.0009, 3, "0.000"},    {123.4, 3, "123.400"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Decimals_Trunc(c.x, c.n), QString::fromLatin1(c.expected)) << c.x;
  }
}

TEST(Numbers, GeneralTextHasFifteenDigitsAndNoExponent) {
  EXPECT_EQ(General_Number_Text(0.1 + 0.2), "0.3");
  EXPECT_EQ(General_Number_Text(1e-7), "0.0000001");
  EXPECT_EQ(General_Number_Text(-0.5), "-0.5");
  EXPECT_EQ(General_Number_Text(1234567890123456789.0), "1234567890123460000");
  EXPECT_EQ(General_Number_Text(100), "100");
}

TEST(Numbers, TolerantReaders) {
  const QString nul_first = QString(QChar(0)) + "12";
  const struct {
    QString text;
    Double as_double;
    Integer as_integer;
  } cases[] = {
      {"", 0, 0},
      {"   ", 0, 0},
      {nul_first, 0, 0},
      {" 12.5 ", 12.5, 12},
      {"12" + QString(QChar(0)) + "34", 12, 12},
      {"abc", 0, 0},
      {"40000", 40000, 0},
      {"2.5", 2.5, 2},
      {"3.5", 3.5, 4},
      {"-1.5e2", -150, -150},
      {"+.5", 0.5, 0},
      {"1e999", 0, 0},
      {"1,5", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Parse_Double(c.text), c.as_double) << c.text.toStdString();
    EXPECT_EQ(Parse_Integer(c.text), c.as_integer) << c.text.toStdString();
  }
}

TEST(Numbers, StrictReadersReportBadText) {
  EXPECT_EQ(Parse_Single(""), 0.0f);
  EXPECT_EQ(Parse_Single(" 1.25 "), 1.25f);
  EXPECT_FALSE(Parse_Single("abc"));
  EXPECT_FALSE(Parse_Single("1e39"));

  EXPECT_EQ(Parse_Long("  "), 0);
  EXPECT_EQ(Parse_Long("2147483647"), 2147483647);
  EXPECT_EQ(Parse_Long("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(Parse_Long("2.5"), 2);
  EXPECT_FALSE(Parse_Long("2147483648"));
  EXPECT_FALSE(Parse_Long("x1"));

  EXPECT_EQ(Parse_Byte("255"), 255);
  EXPECT_EQ(Parse_Byte("-0.4"), 0);
  EXPECT_FALSE(Parse_Byte("300"));
  EXPECT_FALSE(Parse_Byte("-1"));
  EXPECT_FALSE(Parse_Byte("abc"));
}

TEST(Numbers, NormalizeAngleOnceEachWay) {
  EXPECT_DOUBLE_EQ(Normalize_Angle(-0.1), 6.18318530717958);
  EXPECT_EQ(Normalize_Angle(6.28318530717958), 0);
  EXPECT_DOUBLE_EQ(Normalize_Angle(1.0), 1.0);
  // No loop: beyond one turn stays outside [0, 2pi).
  EXPECT_GE(Normalize_Angle(4 * TwoPi), TwoPi);
  EXPECT_LT(Normalize_Angle(-3 * TwoPi), 0);
}

TEST(Numbers, DmsToRadians) {
  EXPECT_EQ(Convert_Dms_To_Rad(90), 1.570796326794895);
  const Double deg = Pi / 180;
  EXPECT_NEAR(Convert_Dms_To_Rad(12.3), 12.5 * deg, 1e-15);
  EXPECT_NEAR(Convert_Dms_To_Rad(-12.3), -12.5 * deg, 1e-15);
  EXPECT_NEAR(Convert_Dms_To_Rad(0.00005), 0.5 / 3600 * deg, 1e-18);
  EXPECT_NEAR(Convert_Dms_To_Rad(12.345678), (12 + 34 / 60.0 + 56.78 / 3600) * deg, 1e-15);
  // Minutes are not checked: 12°70' is 13°10'.
  EXPECT_NEAR(Convert_Dms_To_Rad(12.70), (13 + 10 / 60.0) * deg, 1e-15);
}

TEST(Numbers, ToDmsWithCarries) {
  const struct {
    int unit;
    Double angle;
    Double expected;
  } cases[] = {
      {0, 12.5, 12.3},
      {0, 359.99999999, 359.5959999964},
      {0, 10.99999999999, 11.0},
      {1, 1.570796326794895, 90.0},
      {0, -12.5, -12.3},
      {0, 359.9999999999, 0},  // carried to 360, which becomes 0
      {0, 12.0 + 59.0 / 60 + 59.9999999 / 3600, 13.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Convert_To_Dms(c.unit, c.angle), c.expected, 1e-9) << c.angle;
  }
}

TEST(Numbers, RoundAngleUnit) {
  EXPECT_NEAR(Round_Angle_Unit(0.5, 20), 28.65, 1e-12);
  EXPECT_EQ(Round_Angle_Unit(TwoPi - 1e-12, 1), 0);
  EXPECT_NEAR(Round_Angle_Unit(Pi / 4, 5), 45, 1e-12);
}

TEST(Numbers, RoundAngleSettingUsesStakeUnit) {
  const Byte saved = StakeAngleUnit;
  const Double units[] = {1, 5, 10, 20};
  for (Byte u = 0; u < 4; ++u) {
    StakeAngleUnit = u;
    Double a = 0.5;
    Round_Angle_Setting(a);
    EXPECT_DOUBLE_EQ(a, Round_Angle_Unit(0.5, units[u]));
  }
  StakeAngleUnit = 7;  // damaged settings: left in radians
  Double a = 0.5;
  Round_Angle_Setting(a);
  EXPECT_EQ(a, 0.5);
  StakeAngleUnit = saved;
}

TEST(Numbers, FormatAngleDms) {
  const struct {
    Double dms;
    int n;
    const char16_t* expected;
  } cases[] = {
      {12.3456, 0, u"12°34′56″"},
      {12.345678, 0, u"12°34′57″"},
      {12.345678, 1, u"12°34′56.8"},
      {12.345678, 2, u"12°34′56.78"},
      {12.3459996, 2, u"12°35′00.00"},
      {12.595999, 0, u"13°00′00″"},
      {359.595999, 0, u"0°00′00″"},
      {359.5959999, 2, u"0°00′00.00"},
      {5, 0, u"5°00′00″"},
      {0.0001, 0, u"0°00′01″"},
      {123.0102, 2, u"123°01′02.00"},
      {-12.3456, 0, u"-12°34′56″"},
      {-0.3, 0, u"-0°30′00″"},  // the sign stays on a value above -1°
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Angle_Dms(c.dms, c.n), QString::fromUtf16(c.expected)) << c.dms << " n " << c.n;
  }
}

TEST(Numbers, DmsValidityAndItsSound) {
  const struct {
    Double dms;
    bool invalid;
  } cases[] = {
      {12.3456, false}, {12.6, true},     {360, true},        {359.5959, false},
      {12.345951, true}, {12.0060, true}, {-12.3456, false},
  };
  const Byte saved = VoiceGuideOn;
  for (Byte voice : {Byte(0), Byte(1)}) {
    VoiceGuideOn = voice;
    for (const auto& c : cases) {
      Recording_Sounds sounds;
      EXPECT_EQ(Is_Dms_Invalid(c.dms), c.invalid) << c.dms;
      EXPECT_EQ(sounds.played.size(), c.invalid ? 1u : 0u) << c.dms;
      if (c.invalid && !sounds.played.empty()) {
        // Sound 13 with the voice guide, else sound 2.
        EXPECT_TRUE(sounds.played[0].path.endsWith(voice == 1 ? "Beep/Fusei.wav" : "Beep/Alarm.wav"))
            << sounds.played[0].path.toStdString();
      }
    }
  }
  VoiceGuideOn = saved;
}

}  // namespace
}  // namespace brolvex
