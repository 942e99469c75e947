// The angle, weather and wind texts of the set-observation field book.
#include <gtest/gtest.h>

#include "books/Field_Book.h"
#include "core/Numbers.h"

namespace brolvex {
namespace {

TEST(FieldBookTexts, AngleTexts) {
  // Degrees, minutes and seconds packed as ddd.mmss: 45.29199999 must round to 45°29′20″, as
  // cutting it off would lose a second.
  const struct {
    Double value;
    const char* fixed;
  } fixed[] = {{0, "000.0000"}, {5.3012, "005.3012"}, {123.5, "123.5000"}, {45.29199999, "045.2920"}};
  for (auto c : fixed) EXPECT_EQ(Format_Dms_Fixed(c.value), c.fixed) << c.value;
  // From text, degrees are padded with blanks; 123.45 means 45 minutes, and empty or non-numeric
  // text gives zero.
  const struct {
    const char *text, *dashed;
  } dashed[] = {{"", "  0-00-00"}, {"5.3012", "  5-30-12"}, {"123.45", "123-45-00"}, {"abc", "  0-00-00"}};
  for (auto c : dashed) EXPECT_EQ(Format_Dms_Dashed(c.text), c.dashed) << c.text;
}

TEST(FieldBookTexts, WeatherAndWindCodes) {
  // Codes without a text, here weather 0 and 5 and wind 6, give an empty string.
  const struct {
    const char *weather_code, *wind_code, *weather, *wind;
  } cases[] = {{"1", "1", "晴れ", "無風"}, {"2", "2", "曇り", "軟風"}, {"3", "3", "雨・小雨", "和風"},
               {"4", "4", "雪", "疾風"},   {"0", "5", "", "強風"},     {"5", "6", "", ""}};
  for (auto c : cases) {
    // Filled beforehand, so that an empty result proves the call overwrote the old text.
    QString weather = "x", wind = "x";
    Get_Weather_Wind_Text(c.weather_code, c.wind_code, weather, wind);
    EXPECT_EQ(weather, QString::fromUtf8(c.weather)) << c.weather_code;
    EXPECT_EQ(wind, QString::fromUtf8(c.wind)) << c.wind_code;
  }
}

}  // namespace
}  // namespace brolvex
