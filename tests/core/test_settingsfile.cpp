#include "core/Services.h"
#include "core/SettingsFile.h"
#include "core/Numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "core/Genba.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "Program_Folder_Test.h"
#include "support/Test_Doubles.h"

using namespace brolvex;
using brolvex::test::Program_Folder_Test;

namespace {

const QString FixturePath = QStringLiteral(BROLVEX_FIXTURES "/settings/BrolvexCe.ini");

QByteArray Fixture_Bytes() {
  QFile f(FixturePath);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Every setting of the table set to one value, a text or a number; the junk
// is one no line of the fixture holds, so a line that is not read shows up.
void Fill_Settings(const QString& text, int number) {
  for (const Settings_Line& row : Settings_Lines())
    std::visit([&](auto p) {
      using P = decltype(p);
      if constexpr (std::is_same_v<P, QString*>) *p = text;
      else if constexpr (!std::is_same_v<P, std::monostate>) *p = number;
    }, row.setting);
}
void Fill_With_Junk() { Fill_Settings(QStringLiteral("junk"), 7); }

// A program folder of its own for each test, holding the given files.
class SettingsFile : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Services().Load_Ts_Para.Uninstall();
  }
  void TearDown() override {
    Services().Load_Ts_Para.Uninstall();
    Program_Folder_Test::TearDown();
  }
  // The fixture with line `line` (1-based) replaced.
  QByteArray Fixture_With(int line, const QString& text) {
    QStringList lines = Split_Lines(From_Cp932(Fixture_Bytes()));
    lines[line - 1] = text;
    return Join_Cp932_Lines(lines);
  }
};

}  // namespace

TEST_F(SettingsFile, TableHasEveryLineInOrderWithMatchingTypes) {
  const auto table = Settings_Lines();
  ASSERT_EQ(table.size(), 269u);
  for (size_t i = 0; i < table.size(); ++i) {
    const Settings_Line& row = table[i];
    SCOPED_TRACE(row.line);
    EXPECT_EQ(row.line, static_cast<int>(i) + 1);
    // The variant holds the variable of the written type; the read type is
    // that type or one of the file's three narrowing or widening reads.
    switch (row.write) {
      case Write_As::Text:
        EXPECT_TRUE(std::holds_alternative<QString*>(row.setting));
        EXPECT_TRUE(row.read == Read_As::Trim_Cut || row.read == Read_As::Trim || row.read == Read_As::As_Read);
        break;
      case Write_As::Byte:
        EXPECT_TRUE(std::holds_alternative<Byte*>(row.setting));
        EXPECT_TRUE(row.read == Read_As::Byte || row.read == Read_As::Byte_Via_Integer ||
                    row.read == Read_As::Byte_Via_Long);
        break;
      case Write_As::Integer:
        EXPECT_TRUE(std::holds_alternative<Integer*>(row.setting));
        EXPECT_TRUE(row.read == Read_As::Integer || row.read == Read_As::Integer_Via_Byte);
        break;
      case Write_As::Long:
        EXPECT_TRUE(std::holds_alternative<Long*>(row.setting));
        EXPECT_EQ(row.read, Read_As::Long);
        break;
      case Write_As::Single:
        EXPECT_TRUE(std::holds_alternative<Single*>(row.setting));
        EXPECT_EQ(row.read, Read_As::Single);
        break;
      case Write_As::Double:
        EXPECT_TRUE(std::holds_alternative<Double*>(row.setting));
        EXPECT_EQ(row.read, Read_As::Double);
        break;
      case Write_As::Zero:
        EXPECT_TRUE(std::holds_alternative<std::monostate>(row.setting));
        EXPECT_TRUE(row.read == Read_As::Ignored || row.read == Read_As::Not_Read);
        break;
    }
    EXPECT_EQ(row.read == Read_As::Not_Read, row.line > 264);
  }
  // The few lines whose reading differs from their writing.
  EXPECT_EQ(table[96].read, Read_As::Byte_Via_Integer);
  EXPECT_EQ(table[184].read, Read_As::Byte_Via_Long);
  for (int line : {250, 251, 261, 262}) EXPECT_EQ(table[line - 1].read, Read_As::Integer_Via_Byte) << line;
  EXPECT_EQ(table[144].read, Read_As::Ignored);
}

// The fixture holds a value of its line's type on every line; read and
// written again it comes back byte for byte, so every line was read into its
// own variable and written from it.
TEST_F(SettingsFile, EveryLineRoundTripsThroughTheFixture) {
  Write(QStringLiteral("BrolvexCe.ini"), Fixture_Bytes());
  Fill_With_Junk();
  Load_Settings_Ini();

  EXPECT_EQ(GpsBaud, QStringLiteral("9600"));
  EXPECT_EQ(GpsParity, QStringLiteral("T2"));
  EXPECT_EQ(GenbaName, QStringLiteral("現場１"));
  EXPECT_EQ(DataFolder, QStringLiteral("/home/user/データ/"));
  EXPECT_EQ(StakeAngleUnit, 3);
  EXPECT_EQ(GpsAverageTimes, 3108);
  EXPECT_EQ(TsCommPort, -3663);
  EXPECT_EQ(ScaleFactor, 0.999912345678901);
  EXPECT_EQ(MeanElevation, 1e-5);
  EXPECT_EQ(TurnWaitSeconds, 97);
  EXPECT_FLOAT_EQ(LanTimeout, 2.5f);
  EXPECT_FLOAT_EQ(KeyNumLeft, -101.75f);
  EXPECT_FLOAT_EQ(LblXYLeft, 1234.567f);
  EXPECT_EQ(BoundaryTerrain, 185);
  EXPECT_EQ(PlotColors[0], 187 * 65793);
  EXPECT_EQ(PlotColors[20], 207 * 65793);
  EXPECT_EQ(KigouFormTop, -210);
  EXPECT_EQ(RosenColors[10], 245 * 65793);
  EXPECT_EQ(SansyaSideTruncate, 150);
  EXPECT_EQ(RadialF9Mode, 161);
  EXPECT_EQ(StakeF9Caption, QStringLiteral("T264"));

  ASSERT_TRUE(Save_Settings_Ini());
  EXPECT_EQ(Read(QStringLiteral("BrolvexCe.ini")), Fixture_Bytes());
}

TEST_F(SettingsFile, LinesReadByTheirOwnRules) {
  struct Case {
    int line;
    QString text;
    std::function<void()> before;
    std::function<void()> check;
  };
  const Case cases[] = {
      // Integers read as a Byte: out of 0-255 the setting keeps its value.
      {261, " 300 ", [] { RadialF9Mode = 7; }, [] { EXPECT_EQ(RadialF9Mode, 7); }},
      {261, "-1 ", [] { RadialF9Mode = 7; }, [] { EXPECT_EQ(RadialF9Mode, 7); }},
      {250, "-1 ", [] { SansyaSideTruncate = 1; }, [] { EXPECT_EQ(SansyaSideTruncate, 1); }},
      // Bytes read as Integer or Long.
      {97, " 300 ", [] { TurnWaitSeconds = 5; }, [] { EXPECT_EQ(TurnWaitSeconds, 5); }},
      {97, "abc", [] { TurnWaitSeconds = 5; }, [] { EXPECT_EQ(TurnWaitSeconds, 5); }},
      {185, " 256 ", [] { BoundaryTerrain = 1; }, [] { EXPECT_EQ(BoundaryTerrain, 1); }},
      {185, " 255 ", [] { BoundaryTerrain = 1; }, [] { EXPECT_EQ(BoundaryTerrain, 255); }},
      {97, " 0 ", [] { TurnWaitSeconds = 5; }, [] { EXPECT_EQ(TurnWaitSeconds, 20); }},  // 0, then 20
      {97, " 255 ", [] { TurnWaitSeconds = 5; }, [] { EXPECT_EQ(TurnWaitSeconds, 255); }},
      {32, " 32767 ", [] { GpsComPort = 9; }, [] { EXPECT_EQ(GpsComPort, 32767); }},
      {32, "-32768 ", [] { GpsComPort = 9; }, [] { EXPECT_EQ(GpsComPort, -32768); }},
      {32, "-32769 ", [] { GpsComPort = 9; }, [] { EXPECT_EQ(GpsComPort, 9); }},
      // LanTimeout: 0 < t <= 3 stays, anything else becomes 1.
      {98, " 2.5 ", {}, [] { EXPECT_FLOAT_EQ(LanTimeout, 2.5f); }},
      {98, " 3.5 ", {}, [] { EXPECT_FLOAT_EQ(LanTimeout, 1.0f); }},
      {98, " 0 ", {}, [] { EXPECT_FLOAT_EQ(LanTimeout, 1.0f); }},
      {98, "-1 ", {}, [] { EXPECT_FLOAT_EQ(LanTimeout, 1.0f); }},
      {89, " 2 ", {}, [] { EXPECT_EQ(GuideMirrorOn, 1); }},
      {108, " 2 ", {}, [] { EXPECT_EQ(AutoScroll, 0); }},
      // Ranges that callers index by.
      {25, " 40 ", {}, [] { EXPECT_EQ(TsModel, 0); }},
      {26, " 7 ", {}, [] { EXPECT_EQ(StakeAngleUnit, 0); }},
      {71, " 9 ", {}, [] { EXPECT_EQ(DistReadingCount, 4); }},
      {71, " 0 ", {}, [] { EXPECT_EQ(DistReadingCount, 1); }},
      {28, " 0 ", {}, [] { EXPECT_EQ(GpsAverageTimes, 1); }},
      // Bad or empty text keeps the value of every type: the saver writes no such line.
      {16, "abc", [] { ShowLots = 1; }, [] { EXPECT_EQ(ShowLots, 1); }},
      {16, " 300 ", [] { ShowLots = 1; }, [] { EXPECT_EQ(ShowLots, 1); }},
      {19, "x", [] { GpsOffsetX = 0.5f; }, [] { EXPECT_FLOAT_EQ(GpsOffsetX, 0.5f); }},
      {186, "x", [] { PlanBackColor = 9; }, [] { EXPECT_EQ(PlanBackColor, 9); }},
      {32, "x", [] { GpsComPort = 9; }, [] { EXPECT_EQ(GpsComPort, 9); }},
      {24, "x", [] { AntennaHeight = 9; }, [] { EXPECT_EQ(AntennaHeight, 9); }},
      {16, "", [] { ShowLots = 1; }, [] { EXPECT_EQ(ShowLots, 1); }},
      // Blanks stay in the texts read as they are, and only there.
      {126, "  lv  ", {}, [] { EXPECT_EQ(LevelInstrument, QStringLiteral("  lv  ")); }},
      {127, " h5 ", {}, [] { EXPECT_EQ(OdnHeaderField5, QStringLiteral(" h5 ")); }},
      {128, " 観測者 ", {}, [] { EXPECT_EQ(ObsObserver, QStringLiteral(" 観測者 ")); }},
      {130, " s ", {}, [] { EXPECT_EQ(SpareText130, QStringLiteral(" s ")); }},
      {1, "  96  ", {}, [] { EXPECT_EQ(GpsBaud, QStringLiteral("96")); }},
      {27, "  /d/  ", {}, [] { EXPECT_EQ(DataFolder, QStringLiteral("/d/")); }},
      {263, " F9 ", {}, [] { EXPECT_EQ(RadialF9Caption, QStringLiteral("F9")); }},
      // NUL cuts only the texts read trimmed and cut; elsewhere, or before
      // any text, the line does not read.
      {1, QStringLiteral("96") + QChar(0) + "xx", {}, [] { EXPECT_EQ(GpsBaud, QStringLiteral("96")); }},
      {45, QStringLiteral(" 現場 ") + QChar(0) + "x", {}, [] { EXPECT_EQ(GenbaName, QStringLiteral("現場")); }},
      {27, QStringLiteral("a") + QChar(0) + "b", {},
       [] { EXPECT_EQ(DataFolder, QStringLiteral("/home/user/データ/")); }},
      {1, QChar(0) + QStringLiteral("96"), [] { GpsBaud = QStringLiteral("48"); },
       [] { EXPECT_EQ(GpsBaud, QStringLiteral("48")); }},
      {16, QStringLiteral(" 1 ") + QChar(0) + "9", {}, [] { EXPECT_EQ(ShowLots, 1); }},
      // Load corrections.
      {83, "", {}, [] { EXPECT_EQ(StakeNameAffix, QStringLiteral("A")); }},
      {78, " 0 ", {}, [] { EXPECT_FLOAT_EQ(ZoomFactor, 2.0f); }},
      {22, " 100 ", {}, [] { EXPECT_EQ(MaxPoints, 30000); }},
      {29, " 0 ", {}, [] { EXPECT_EQ(ColorDisplay, 1); }},
      {41, " 0 ", {}, [] { EXPECT_EQ(TopconCrLf, 1); }},
      {115, " 0 ", {}, [] {
         for (Long c : {StakeAngleColor, StakeDistanceColor, StakeLeftRightColor, StakeFrontBackColor,
                        StakeUpDownColor, BatterGradeColor, BatterApColor, BatterLeftRightColor,
                        BatterFrontBackColor, BatterUpDownColor, BatterHeightColor})
           EXPECT_EQ(c, 0xE0E0E0);
         EXPECT_EQ(DxfBackColor, 140 * 65793);  // the group stops at line 125
       }},
      {172, " 0 ", {}, [] {
         EXPECT_EQ(MeasureButtonColor, 0xE0E0E0);
         EXPECT_EQ(RegisterButtonColor, 0xE0E0E0);
       }},
      {173, " 0 ", {}, [] { EXPECT_EQ(RegisterButtonColor, 0); }},  // only line 172 decides
      {184, " 0 ", {}, [] { EXPECT_EQ(ActiveButtonColor, 0x80FFFF); }},
      {140, " 0 ", {}, [] { EXPECT_EQ(DxfBackColor, 0); }},  // black is the user's choice
      // The spare line is read and thrown away.
      {145, "junk", {}, [] { EXPECT_EQ(CoordTruncate, 146); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("line %1 \"%2\"").arg(c.line).arg(c.text).toStdString());
    Write(QStringLiteral("BrolvexCe.ini"), Fixture_With(c.line, c.text));
    if (c.before) c.before();
    Load_Settings_Ini();
    c.check();
  }
}

TEST_F(SettingsFile, OutOfByteValuesAreWrittenAsTheyAre) {
  Write(QStringLiteral("BrolvexCe.ini"), Fixture_Bytes());
  Load_Settings_Ini();
  RadialF9Mode = 300;
  StakeF9Mode = -1;
  LevelInstrument = QStringLiteral("a\r\nb");  // a line break would shift every later line
  ASSERT_TRUE(Save_Settings_Ini());
  const QStringList lines = Split_Lines(From_Cp932(Read(QStringLiteral("BrolvexCe.ini"))));
  ASSERT_EQ(lines.size(), 269);
  EXPECT_EQ(lines[260], QStringLiteral(" 300 "));
  EXPECT_EQ(lines[261], QStringLiteral("-1 "));
  EXPECT_EQ(lines[125], QStringLiteral("a__b"));
  EXPECT_EQ(lines[126], QStringLiteral("T127"));
}

TEST_F(SettingsFile, HandsetNumberKeepsItsLeadingZerosAndStaysANumberLineOtherwise) {
  struct Case { const char* typed; const char* line; Integer number; };
  const Case cases[] = {
      {"09012345678", "09012345678", 0},  // too long for an Integer: kept as typed
      {"0312", "0312", 312},              // leading zero kept
      {"312", " 312 ", 312},              // a plain number is written as a number line
      {"", " 0 ", 0},
  };
  for (const Case& c : cases) {
    Write(QStringLiteral("BrolvexCe.ini"), Fixture_Bytes());
    Load_Settings_Ini();
    PinDialText = QString::fromLatin1(c.typed);
    PinDialNumber = Parse_Integer(PinDialText);
    ASSERT_TRUE(Save_Settings_Ini());
    const QStringList lines = Split_Lines(From_Cp932(Read(QStringLiteral("BrolvexCe.ini"))));
    EXPECT_EQ(lines[132], QString::fromLatin1(c.line)) << c.typed;
    PinDialText = QStringLiteral("x");
    Load_Settings_Ini();
    EXPECT_EQ(PinDialText, QString::fromLatin1(c.line).trimmed()) << c.typed;
    EXPECT_EQ(PinDialNumber, c.number) << c.typed;
  }
}

TEST_F(SettingsFile, MissingFileKeepsTheStartValuesAndAppliesTheCorrections) {
  // A new installation: what the process starts with, then the menu's start values.
  Fill_Settings(QString(), 0);
  DefaultHeight = 0;
  Set_Start_Values();
  DatumName = QStringLiteral("old");
  DatumA = 1;
  Load_Settings_Ini();
  const QString serial[] = {GpsBaud, GpsParity, GpsDataBits, GpsStopBits,
                            TsBaudRate, TsParity, TsDataBits, TsStopBits,
                            LevelBaud, LevelParity, LevelDataBits, LevelStopBits,
                            TransferBaud, TransferParity, TransferDataBits, TransferStopBits};
  for (int set = 0; set < 4; ++set)
    EXPECT_EQ(QStringList(serial + 4 * set, serial + 4 * set + 4), (QStringList{"9600", "N", "8", "1"})) << set;
  for (Integer port : {GpsComPort, TsCommPort, LevelComPort, TransferComPort}) EXPECT_EQ(port, 1);
  EXPECT_EQ(CoordZone, 6);
  EXPECT_EQ(LabelFontSize, 8);
  // Every point kind, the lot lines and the grid show on the black plan.
  for (int kind = 0; kind <= 20; ++kind) EXPECT_NE(PlotColors[kind], PlanBackColor) << kind;
  // So do the route and the 3-D view's edges.
  for (int i = 0; i <= 3; ++i) EXPECT_NE(RosenColors[i], PlanBackColor) << i;
  // And the DXF background, on a black plan and on a white one.
  EXPECT_NE(DxfBackColor, PlanBackColor);
  EXPECT_NE(DxfBackColor, 0xFFFFFF);
  EXPECT_EQ(GpsAverageTimes, 1);
  EXPECT_EQ(DefaultHeight, 1.5);   // the instrument and target heights shown
  EXPECT_EQ(DataFolder, QString());
  EXPECT_EQ(LevelInstrument, QString());
  EXPECT_EQ(ShowGrid, 0);
  EXPECT_EQ(AntennaHeight, 0);
  EXPECT_EQ(MaxPoints, 30000);
  EXPECT_FLOAT_EQ(ZoomFactor, 2.0f);
  EXPECT_EQ(TsWaitMs, 300);
  EXPECT_EQ(TransferWaitMs, 200);
  EXPECT_EQ(TurnWaitSeconds, 20);
  EXPECT_EQ(SearchRangeHDeg, 10);  // a search of 0 degrees would find nothing
  EXPECT_EQ(SearchRangeVDeg, 10);
  EXPECT_EQ(PickRadius, 10);
  EXPECT_EQ(VoiceNaviRange, 3);
  EXPECT_EQ(MarkerSize, 32);
  EXPECT_DOUBLE_EQ(NonPrismTolerance, 0.05);
  EXPECT_FLOAT_EQ(LanTimeout, 1.0f);
  EXPECT_EQ(DistReadingCount, 1);
  EXPECT_EQ(StakeNameAffix, QStringLiteral("A"));
  EXPECT_EQ(BatterHeightColor, 0xE0E0E0);
  EXPECT_EQ(RegisterButtonColor, 0xE0E0E0);
  EXPECT_EQ(LineButtonColor, 0xE0E0E0);
  EXPECT_EQ(ActiveButtonColor, 0x80FFFF);
  EXPECT_EQ(ColorDisplay, 1);
  EXPECT_EQ(TopconCrLf, 1);
  EXPECT_EQ(TsParaValue16, 0);
  // No datum list: GRS80, the name untouched.
  EXPECT_EQ(DatumA, 6378137.0);
  EXPECT_EQ(DatumInvF, 298.257222101);
  EXPECT_EQ(DatumName, QStringLiteral("old"));
}

TEST_F(SettingsFile, ShortFileKeepsTheMissingLinesSettingsAndNamesThem) {
  QStringList lines = Split_Lines(From_Cp932(Fixture_Bytes()));
  Write(QStringLiteral("BrolvexCe.ini"), Join_Cp932_Lines(lines.mid(0, 30)));
  Fill_With_Junk();
  Load_Settings_Ini();
  EXPECT_EQ(GpsBaud, QStringLiteral("9600"));  // read
  EXPECT_EQ(GenbaName, QStringLiteral("junk"));  // line 45, past the end
  EXPECT_EQ(ShowPointName, 7);
  EXPECT_EQ(TsWaitMs, 7);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.contains(QStringLiteral("BrolvexCe.ini の読めない行： 31, 32,")))
      << messages_.boxes[0].text.toStdString();
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  Write(QStringLiteral("BrolvexCe.ini"), Fixture_Bytes());
  Load_Settings_Ini();
  GpsBaud = QStringLiteral("4800");
  Inject_Save_Failure_After(100);
  EXPECT_FALSE(Save_Settings_Ini());
  EXPECT_EQ(Read(QStringLiteral("BrolvexCe.ini")), Fixture_Bytes());
  Inject_Save_Failure_After(-1);
  EXPECT_TRUE(Save_Settings_Ini());
  EXPECT_TRUE(Read(QStringLiteral("BrolvexCe.ini")).startsWith("4800\r\n"));
}

TEST_F(SettingsFile, NameMatchesWithoutCaseAndIsSavedUnderTheSameName) {
  Write(QStringLiteral("BROLVEXCE.INI"), Fixture_With(1, QStringLiteral("2400")));
  Load_Settings_Ini();
  EXPECT_EQ(GpsBaud, QStringLiteral("2400"));
  ASSERT_TRUE(Save_Settings_Ini());
  EXPECT_EQ(QDir(AppFolder).entryList(QDir::Files), QStringList{QStringLiteral("BROLVEXCE.INI")});
}

TEST_F(SettingsFile, LoadEndsWithTheParameterFileAndTheDatum) {
  Write(QStringLiteral("Datum.qvn"),
        To_Cp932(QStringLiteral("GRS80,x,6378137,298.257222101,\r\nベッセル,x,6377397.155,299.152813,\r\n")));
  Write(QStringLiteral("BrolvexCe.ini"), Fixture_With(30, QStringLiteral(" 1 ")));
  Byte model_seen = 255;
  Integer wait_seen = 0;
  Services().Load_Ts_Para.Install([&](Byte model) {
    model_seen = model;
    wait_seen = TsWaitMs;
    TsWaitMs = 0;  // the parameter file wins over the settings' correction
    return Integer(-1);
  });
  Load_Settings_Ini();
  EXPECT_EQ(model_seen, 25);
  EXPECT_EQ(wait_seen, 11100);
  EXPECT_EQ(TsWaitMs, 0);
  EXPECT_EQ(DatumName, QStringLiteral("ベッセル"));
  EXPECT_EQ(DatumA, 6377397.155);

  Write(QStringLiteral("BrolvexCe.ini"), Fixture_With(30, QStringLiteral(" 0 ")));
  Load_Settings_Ini();
  EXPECT_EQ(DatumName, QStringLiteral("GRS80"));
}
