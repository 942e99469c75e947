#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <string>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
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
      {0.015625, 5, "0.01562"},  // from five decimals true ties go to the even digit
      {0.046875, 5, "0.04688"},
      {0.000125, 5, "0.00013"},  // the double is a hair above 0.000125: no tie
      {1.5, 12, "1.500000000000"},
      {-12345.678, 1, "-12345.7"},
      {1e20, 2, "100000000000000000000.00"},
      {0.00001234, 8, "0.00001234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Decimals(c.x, c.n), QString::fromLatin1(c.expected)) << c.x << " at " << c.n;
  }
}

// From five decimals the rounding follows the value's exact decimal
// expansion: a value stored just below or just above a decimal half rounds
// down or up, and only a value that is exactly a half goes to the even digit.
TEST(Numbers, FormatDecimalsRoundsTheExactValueFromFiveDecimals) {
  const Format_Case cases[] = {
      {6.842474999999999, 5, "6.84247"},
      // Literals whose double lies below (first) or above (second) the half.
      {6.804995, 5, "6.80499"},         {30.547225, 5, "30.54723"},
      {171.3737195, 6, "171.373719"},   {0.1455085, 6, "0.145509"},
      {2.43831555, 7, "2.4383155"},     {2.89213925, 7, "2.8921393"},
      {0.343841435, 8, "0.34384143"},   {9.596478205, 8, "9.59647821"},
      {0.5895550675, 9, "0.589555067"}, {55.1683433545, 9, "55.168343355"},
      // Exact halves, and the doubles next to them on either side.
      {4096.046875, 5, "4096.04688"},
      {std::nextafter(4096.046875, 0.0), 5, "4096.04687"},
      {77.0234375, 6, "77.023438"},
      {std::nextafter(77.0234375, 0.0), 6, "77.023437"},
      {5.00390625, 7, "5.0039062"},
      {std::nextafter(5.00390625, 10.0), 7, "5.0039063"},
      {-300.005859375, 8, "-300.00585938"},
      {std::nextafter(-300.005859375, 0.0), 8, "-300.00585937"},
      {1.0009765625, 9, "1.000976562"},
      {std::nextafter(1.0009765625, 2.0), 9, "1.000976563"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Decimals(c.x, c.n), QString::fromLatin1(c.expected))
        << std::setprecision(17) << c.x << " at " << c.n;
  }
  // Four decimals and fewer keep the biased rounding.
  EXPECT_EQ(Format_Decimals(2.675, 2), QStringLiteral("2.68"));
  EXPECT_EQ(Format_Decimals(1.00005, 4), QStringLiteral("1.0001"));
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

// Puts the process under a locale whose decimal mark is a comma, as Qt does
// from the environment of a German desktop, for the life of the object.
class Decimal_Comma_Locale {
 public:
  Decimal_Comma_Locale() {
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) saved_ = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, saved_.c_str());
  }
  ~Decimal_Comma_Locale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string saved_ = "C";
  bool active_ = false;
};

TEST(Numbers, ReadAndWriteTheSameUnderADecimalCommaLocale) {
  const Decimal_Comma_Locale locale;
  if (!locale.Active()) GTEST_SKIP() << "no decimal-comma locale installed (scripts/bootstrap.sh test makes de_DE.UTF-8)";
  EXPECT_EQ(Parse_Double("1.5"), 1.5);
  EXPECT_EQ(Parse_Double("-12.345"), -12.345);
  EXPECT_EQ(Parse_Double("1,5"), 0);
  EXPECT_EQ(Parse_Double("-1.5e2"), -150);
  EXPECT_EQ(Parse_Single("2.75"), 2.75f);
  EXPECT_EQ(Parse_Integer("3.5"), 4);
  EXPECT_EQ(Parse_Long("2.5"), 2);
  EXPECT_EQ(Parse_Byte("254.6"), 255);
  EXPECT_EQ(General_Number_Text(0.125), "0.125");
  EXPECT_EQ(General_Number_Text(-1234.5), "-1234.5");
  EXPECT_EQ(Format_Decimals(2.675, 2), "2.68");
  EXPECT_EQ(Format_Decimals(1.5, 3), "1.500");
  EXPECT_EQ(Format_Stored_Double(-0.0000123), "-1.23E-05");
  EXPECT_EQ(Format_Stored_Single(2.75f), "2.75");
}

TEST(Numbers, LargestDoublesReadBackAsWritten) {
  // Stored with 15 digits the largest Double is a hair above itself; it reads
  // back as the largest Double, not as an overflow that gives 0.
  const struct {
    Double x;
    const char* stored;
  } cases[] = {
      {DBL_MAX, "1.79769313486232E+308"},
      {-DBL_MAX, "-1.79769313486232E+308"},
      {1.79769313486231e308, "1.79769313486231E+308"},
      {-1.5e308, "-1.5E+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Stored_Double(c.x), c.stored);
    EXPECT_EQ(Parse_Double(Format_Stored_Double(c.x)), c.x) << c.stored;
    EXPECT_EQ(Parse_Double(General_Number_Text(c.x)), c.x) << c.stored;
  }
  EXPECT_EQ(General_Number_Text(DBL_MAX), "179769313486232" + QString(294, QLatin1Char('0')));
  // Beyond that text a number is still too large, and a tiny one reads as 0.
  EXPECT_EQ(Parse_Double("1.79769313486233E+308"), 0);
  EXPECT_EQ(Parse_Double("1.797693134862321E+308"), 0);
  EXPECT_EQ(Parse_Double("17976931348623200E+292"), DBL_MAX);
  EXPECT_FALSE(Parse_Single("1.79769313486232E+308"));
  EXPECT_EQ(Parse_Double("1e-400"), 0);
  EXPECT_EQ(Parse_Double("4.9e-324"), 4.9e-324);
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
  // The five decimals of the second come from the exact value: this one is
  // below 14.836675" and keeps 14.83667".
  EXPECT_EQ(Convert_Dms_To_Rad(248.20148366749999), Convert_Dms_To_Rad(248.201483667));
  EXPECT_EQ(Convert_Dms_To_Rad(-248.20148366749999), -Convert_Dms_To_Rad(248.201483667));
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
      {0, 359.99999999999, 0},  // rounded to 360 at once: 0 too
      {1, TwoPi - 1e-15, 0},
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

// A typed field read for its leading number, as the size, offset and
// height fields are.
TEST(Leading_Number, ReadsTheNumberAtTheStartOfATypedText) {
  const std::pair<const char*, Double> cases[] = {
      {"12.5px", 12.5}, {"  -3.25 m", -3.25}, {"+.5", 0.5},    {"1.2.3", 1.2}, {"2e3x", 2000},
      {"7e", 7},        {"abc", 0},           {"", 0},         {"-", 0},       {"\t4", 4},
      {"１２", 0},
  };
  for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(Leading_Number(QString::fromUtf8(text)), value) << text;
}

}  // namespace
}  // namespace brolvex
