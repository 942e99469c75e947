// The web-map page: its centre texts, the icons of the exported points with
// names and memos that must not break the script, the datum of the map and
// the script address taken from the settings.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Exchange_Test_Support.h"
#include "exchange/Web_Map.h"
#include "core/State.h"

namespace brolvex::test {
namespace {

constexpr Double RadiansPerDegree = 3.14159265358979 / 180;

TEST(Web_Map_Texts, CentreAnglesCarryAndScriptTextIsEscaped) {
  EXPECT_EQ(Format_Map_Centre_Angle((35 + 40 / 60.0 + 12 / 3600.0) * RadiansPerDegree), "35.40.12.000");
  EXPECT_EQ(Format_Map_Centre_Angle((35 + 39 / 60.0 + 59.9999 / 3600.0) * RadiansPerDegree), "35.40.00.000");
  EXPECT_EQ(Format_Map_Centre_Angle(0), "0.00.00.000");
  EXPECT_EQ(Escape_Script_Text(QStringLiteral("a'b</script>&\\\r\n")), "a\\x27b\\x3C/script\\x3E\\x26\\\\\\r\\n");
}

class Web_Map : public Exchange_Test {};

TEST_F(Web_Map, IconsRunOverExportedPointsAndTheDatumPicksTheMap) {
  CoordZone = 9;
  Add(QStringLiteral("A&<'"), 0, 0, 1.5, 0, QStringLiteral("</script><b>"));
  Add(QStringLiteral("gone"), 10, 10, 0, KindDeleted);
  Add(QStringLiteral("C"), 100, 100, -9999, 1);
  const QStringList page = Build_Web_Map_Lines(AllExportOptions, QStringLiteral("https://maps.example/x?appid=k&v=2"));
  const QString all = page.join(u'\n');
  EXPECT_EQ(page[0], "<html>");
  EXPECT_TRUE(all.contains(QStringLiteral("charset=Shift_JIS")));
  EXPECT_TRUE(all.contains(QStringLiteral("src=\"https://maps.example/x?appid=k&amp;v=2\">")));
  EXPECT_TRUE(all.contains(QStringLiteral("YDatumType.WGS84);")));
  // One closing script tag per script element: the memo cannot end one.
  EXPECT_EQ(all.count(QStringLiteral("</script>")), 2);
  EXPECT_TRUE(all.contains(QStringLiteral("_map.addIcon('Qvn1', '36.000000000000,139.833333333333', 'X= 0.000 Y= 0.000 H= 1.500 ﾒﾓ: \\x3C/script\\x3E\\x3Cb\\x3E', 'S1', 'A\\x26\\x3C\\x27');")))
      << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("'Qvn2'")));
  EXPECT_FALSE(all.contains(QStringLiteral("'Qvn3'")));
  EXPECT_EQ(page.last(), "</html>");

  DatumName = QStringLiteral("Tokyo97");
  EXPECT_TRUE(Build_Web_Map_Lines(AllExportOptions, {}).join(u'\n').contains(QStringLiteral("YDatumType.TOKYO97);")));
  DatumName = QStringLiteral("TOKYO");
  EXPECT_TRUE(Build_Web_Map_Lines(AllExportOptions, {}).join(u'\n').contains(QStringLiteral("YDatumType.WGS84);")));
  Export_Options none{};
  EXPECT_TRUE(Build_Web_Map_Lines(none, {}).join(u'\n').contains(QStringLiteral("\"0.00.00.000,0.00.00.000\"")));
}

// The page is written on any datum; off the world's datum and the Tokyo one,
// or on a turned local grid, it is written with a warning that the map's
// positions are wrong.
TEST_F(Web_Map, APageOffTheMapsDatumsIsWrittenWithAWarning) {
  const struct {
    const char* datum;
    Double rotation;
    bool warned;
  } cases[] = {
      {"GRS80", 0, false}, {"Tokyo97", 0, false}, {"Bessel", 0, true}, {"GRS80", 0.25, true}, {"Tokyo97", 0.25, true},
  };
  Add(QStringLiteral("A"), 0, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.datum) + " turned " + std::to_string(c.rotation));
    DatumName = QString::fromLatin1(c.datum);
    LocalRotation = c.rotation;
    messages_.boxes.clear();
    EXPECT_TRUE(Write_Web_Map_Page(Path(QStringLiteral("w.html")), AllExportOptions));
    ASSERT_EQ(messages_.boxes.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(messages_.boxes[0].text,
                QStringLiteral("世界測地系(GRS80)の平面直角座標ではないため、緯度経度は正しい位置になりません。"));
    }
  }
  LocalRotation = 0;
}

TEST_F(Web_Map, TheScriptAddressAndItsKeyComeFromTheSettings) {
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  EXPECT_TRUE(Web_Map_Script_Address().endsWith(QStringLiteral("/MapsService/js/V2/?appid=Kzmvrdlo")));
  QSettings s(QStringLiteral("BrolvexPC"), QStringLiteral("BrolvexPC"));
  s.setValue(QStringLiteral("WebMap/ScriptHost"), QStringLiteral("https://maps.example"));
  s.setValue(QStringLiteral("WebMap/AppId"), QStringLiteral("my key&x"));
  s.sync();
  EXPECT_EQ(Web_Map_Script_Address(), QStringLiteral("https://maps.example/MapsService/js/V2/?appid=my%20key%26x"));
  ASSERT_TRUE(Write_Web_Map_Page(Path(QStringLiteral("m.html")), AllExportOptions));
  EXPECT_TRUE(Lines_Of(QStringLiteral("m.html")).join(u'\n').contains(QStringLiteral("appid=my%20key%26x")));
}

}  // namespace
}  // namespace brolvex::test
