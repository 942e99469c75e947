/*
 * Exercises the saving and loading of a site's management file, Kanri.qvn, CP932 text that holds
 * one value per line. The values live in globals shared with the code under test, so tests of
 * saving, loading and the digest first put them into a known state. A save is then compared with
 * the stored fixture byte for byte, and a load is checked through the globals it fills. A value is
 * known by its line number alone, so the order and count of the lines are part of the format.
 */
#include "core/ManagementFile.h"

#include <functional>

#include "core/ProgramLists.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "test_site_support.h"

using namespace brolvex;
using namespace brolvex::site_test;

namespace {

class ManagementFile : public Site_Test {
 protected:
  void SetUp() override {
    Site_Test::SetUp();
    Set_Clock_Service(&clock);   // writes the date 26/01/01
    AppFolder = site.Path(QString());   // no datum list: GRS80
    Reset_Settings_Folder();
    // The name also serves as the default for KirokuboFile, which the tests of short files and of
    // rejected names expect to see.
    GenbaName = QStringLiteral("現場A");
  }
  void TearDown() override {
    // The clock service was given a pointer to the member clock, so it is detached here, before
    // the fixture object and its clock are destroyed.
    Set_Clock_Service(nullptr);
    Site_Test::TearDown();
  }
  Manual_Clock clock;
  Site_Folder site;
};

// The state that the fixture Kanri.qvn holds.
void Set_Fixture_State() {
  // These values and the bytes of the stored fixture must agree: changing one here calls for the
  // same change in Kanri.qvn. Several also show details of the format, such as the blanks around
  // NO., the Japanese book name and a rotation as small as 1e-16.
  CoordZone = 9;
  DatumIndex = 1;
  LivePointCount = 2;
  DataMaxX = 100.5, DataMaxY = 2, DataMinX = -0.25, DataMinY = -20;
  RecordedViewMinX = -10, RecordedViewMinY = -30, RecordedViewMaxX = 110, RecordedViewMaxY = 12.345;
  RecordedViewOn = 1;
  WorkMode = 15;
  KeptStationIndex = 1, KeptBacksightIndex = 3;
  KeptIH = 1.55, KeptFH = 1.3;
  SiteSpareInt1 = 0, SiteSpareInt2 = -1;
  SiteSpareSingle1 = 0.1f, SiteSpareSingle2 = 0;
  LineStakeFromIndex = 1, LineStakeToIndex = 3, LineStakeFromChainage = 1234.5678;
  LineStakeLeftWidth = 3.5f, LineStakeRightWidth = 4;
  CurveStakeFromIndex = 0, CurveStakeToIndex = 0, CurveStakeRadius = -150, CurveStakeFromChainage = 0;
  CurveStakeLeftWidth = 0, CurveStakeRightWidth = 0;
  ClothoidStakeFromIndex = 0, ClothoidStakeToIndex = 0, ClothoidStakeParameter = 60, ClothoidStakeFromChainage = 0;
  ClothoidStakeLeftWidth = 0, ClothoidStakeRightWidth = 0;
  VertCurvePlanHeight = 25.125, VertCurveGrade1 = 2.5f, VertCurveGrade2 = -1.25f, VertCurveLength = 80;
  VertCurveChainage = 500;
  SiteSpareLong = 123456789;
  LocalX1 = 0, LocalY1 = 0, LocalX2 = 10, LocalY2 = 0;
  PublicX1 = -12345.678, PublicY1 = 5432.1, PublicX2 = -12335.678, PublicY2 = 5432.1;
  LocalRotation = 1e-16;
  RosenStartDistance = 0, StationPitch = 20, PlusStakePitch = 10;
  StationPrefix = QStringLiteral(" NO. ");
  TraverseDistCorrect = 1, StakeDistCorrect = 0, ReductionUseInput = 1;
  ScaleFactor = 0.9999, MeanElevation = 35.5;
  CoordFullDigits = 0, DistTruncate = 1;
  PrefixFilter = QStringLiteral("K");
  GeoidHeight = 36.7;
  OffsetCurveChord = 20, OffsetCurveOrdinate = 0.5f, OffsetCurveRadius = 100;
  KirokuboFile = QStringLiteral("記録簿");
  FirstIpNo = 1;
  ResectionDistCorrect = 0;
  for (auto& table : SiteSpareTable)
    for (auto& v : table) v = 0;
  SiteSpareTable[0][0] = 1.5;    // line 74
  SiteSpareTable[3][2] = -2;     // line 85
  CoordTruncate = 0, ShowSphericalDist = 1, BoundaryDistCorrect = 0, RosenIsRiver = 1;
}

void Scramble_State() {
  // Each value set here differs from the fixture's, so a match after loading shows that it came
  // from the file and was not left over from an earlier test. A global newly checked after a load
  // belongs here too.
  CoordZone = 1, DatumIndex = 7, PointCount = 0, DataMaxX = 0, RecordedViewOn = 0, WorkMode = 1;
  KeptIH = 0, SiteSpareSingle1 = 0, LineStakeFromChainage = 0, CurveStakeRadius = 0, SiteSpareLong = 0;
  LocalRotation = 5, PublicX2 = 0, StationPitch = 0, StationPrefix.clear(), ScaleFactor = 0;
  PrefixFilter.clear(), KirokuboFile.clear(), SiteSpareTable[3][2] = 0, ShowSphericalDist = 0, RosenIsRiver = 0;
}

}  // namespace

TEST_F(ManagementFile, WritesTheFixtureByteForByte) {
  Set_Fixture_State();
  ASSERT_TRUE(Save_Genba_Kanri());
  // The bytes include the date line, so the comparison depends on the fixed clock installed by
  // SetUp.
  const QByteArray written = Read_Bytes(site.Path(QStringLiteral("Kanri.qvn")));
  EXPECT_EQ(written, Fixture(QStringLiteral("Kanri.qvn")));
  EXPECT_EQ(Split_Lines(From_Cp932(written)).size(), KanriLinesWritten);
}

TEST_F(ManagementFile, ReadsTheFixtureBackAndWritesItAgain) {
  Write_Bytes(site.Path(QStringLiteral("KANRI.QVN")), Fixture(QStringLiteral("Kanri.qvn")));   // any case
  // The load takes in this second file as well: its two lines are what KikaiNameCount is checked
  // against.
  Write_Bytes(site.Path(QStringLiteral("SysKikai.qvn")), QByteArray("K1\r\nK2\r\n"));
  Scramble_State();
  Load_Genba_Kanri();
  EXPECT_EQ(CoordZone, 9);
  EXPECT_EQ(DatumIndex, 1);
  EXPECT_EQ(PointCount, 2);
  EXPECT_EQ(DataMaxX, 100.5);
  EXPECT_EQ(RecordedViewOn, 1);
  EXPECT_EQ(WorkMode, 15);
  // The line is read in single precision and then widened: 1.55f is about 1.54999995 as a Double,
  // so a comparison with plain 1.55 would fail.
  EXPECT_EQ(KeptIH, static_cast<Double>(1.55f));   // a Single line
  EXPECT_EQ(SiteSpareSingle1, 0.1f);
  EXPECT_EQ(LineStakeFromChainage, 1234.5678);
  EXPECT_EQ(CurveStakeRadius, -150);
  EXPECT_EQ(SiteSpareLong, 123456789);
  EXPECT_EQ(PublicX2, -12335.678);
  EXPECT_EQ(LocalRotation, 1e-16);
  EXPECT_EQ(StationPrefix, QStringLiteral(" NO. "));   // read exactly, blanks kept
  EXPECT_EQ(ScaleFactor, 0.9999);
  EXPECT_EQ(PrefixFilter, QStringLiteral("K"));
  EXPECT_EQ(KirokuboFile, QStringLiteral("記録簿"));
  EXPECT_EQ(SiteSpareTable[0][0], 1.5);
  EXPECT_EQ(SiteSpareTable[3][2], -2);
  EXPECT_EQ(ShowSphericalDist, 1);
  EXPECT_EQ(RosenIsRiver, 1);
  // This is the semi-major axis of GRS80 in metres, used because AppFolder holds no datum list.
  EXPECT_EQ(DatumA, 6378137.0);
  EXPECT_EQ(KikaiNameCount, 2);

  LivePointCount = 2;
  ASSERT_TRUE(Save_Genba_Kanri());
  EXPECT_EQ(Read_Bytes(site.Path(QStringLiteral("KANRI.QVN"))), Fixture(QStringLiteral("Kanri.qvn")));
  EXPECT_FALSE(QFile::exists(site.Path(QStringLiteral("Kanri.qvn"))));   // the file of any case was replaced
}

TEST_F(ManagementFile, ShortFileReadsZerosAndGetsTheDefaults) {
  QStringList lines = Split_Lines(From_Cp932(Fixture(QStringLiteral("Kanri.qvn"))));
  lines = lines.mid(0, 50);
  ASSERT_TRUE(Save_Cp932_Lines(site.Path(QStringLiteral("Kanri.qvn")), lines));
  // Starting from the fixture's values shows that the load replaces them: PlusStakePitch goes from
  // 10 to 20 and ScaleFactor from 0.9999 to 1.
  Set_Fixture_State();
  Load_Genba_Kanri();
  EXPECT_EQ(PublicX1, -12345.678);          // line 50 still read
  EXPECT_EQ(PublicY1, 0);                   // line 51 on: empty
  EXPECT_EQ(StationPitch, 20);
  EXPECT_EQ(PlusStakePitch, 20);
  EXPECT_EQ(StationPrefix, QStringLiteral("NO."));
  EXPECT_EQ(FirstIpNo, 1);
  EXPECT_EQ(ScaleFactor, 1);
  EXPECT_EQ(KirokuboFile, QStringLiteral("現場A"));
  EXPECT_EQ(RosenIsRiver, 0);               // an empty Byte line is 0

  // No file at all: the same defaults.
  QFile::remove(site.Path(QStringLiteral("Kanri.qvn")));
  Set_Fixture_State();
  Load_Genba_Kanri();
  EXPECT_EQ(CoordZone, 0);
  EXPECT_EQ(StationPitch, 20);
  EXPECT_EQ(KirokuboFile, QStringLiteral("現場A"));
}

TEST_F(ManagementFile, ReadTimeCorrections) {
  struct Case {
    int line;
    const char* text;
    std::function<bool()> check;
  };
  // A flag outside 0 and 1 becomes 0, as with the 2, 5 and 9 in the first four cases. A record
  // book name containing a path falls back to GenbaName, and a scale factor of 0 becomes 1.
  const Case cases[] = {
      {12, " 2 ", [] { return RecordedViewOn == 0; }},
      {86, " 5 ", [] { return CoordTruncate == 0; }},
      {87, " 2 ", [] { return ShowSphericalDist == 0; }},
      {88, " 9 ", [] { return BoundaryDistCorrect == 0; }},
      {2, "x", [] { return DatumIndex == 1; }},            // Byte: bad text keeps the value
      {16, "abc", [] { return KeptIH == 1.55; }},          // Single: likewise
      {45, "1e99", [] { return SiteSpareLong == 123456789; }},   // Long overflow: likewise
      {1, "x", [] { return CoordZone == 0; }},             // Integer: bad text is 0
      {4, "x", [] { return DataMaxX == 0; }},              // Double: likewise
      {66, "  K  ", [] { return PrefixFilter == QStringLiteral("K"); }},
      {71, " 記録簿 ", [] { return KirokuboFile == QStringLiteral("記録簿"); }},
      {71, "../other", [] { return KirokuboFile == QStringLiteral("現場A"); }},   // only a plain name
      {71, "sub/book", [] { return KirokuboFile == QStringLiteral("現場A"); }},
      {62, " 0 ", [] { return ScaleFactor == 1; }},
      {54, " 0.5 ", [] { return LocalRotation == 0.5; }},
  };
  const QStringList fixture = Split_Lines(From_Cp932(Fixture(QStringLiteral("Kanri.qvn"))));
  for (const Case& c : cases) {
    QStringList lines = fixture;
    lines[c.line - 1] = QString::fromUtf8(c.text);
    // The state is renewed for each case because bad text in a Byte, Single or Long line leaves
    // the earlier value standing. KeptIH then still equals the Double 1.55, which a value read as
    // Single would not.
    Set_Fixture_State();
    Apply_Genba_Kanri_Lines(lines);
    EXPECT_TRUE(c.check()) << "line " << c.line << " '" << c.text << "'";
  }
}

TEST_F(ManagementFile, WritingGivesTheRouteConditionsTheirDefaults) {
  Set_Fixture_State();
  // A pitch of 0 resets the whole group, even members with usable values: PlusStakePitch goes from
  // 7 to 20, FirstIpNo from 3 to 1 and the prefix to NO. without blanks. Building the lines
  // corrects the globals too, not just the text.
  StationPitch = 0;
  PlusStakePitch = 7;
  FirstIpNo = 3;
  const QStringList lines = Build_Genba_Kanri_Lines(QStringLiteral("26/01/01"));
  ASSERT_EQ(lines.size(), 90);
  EXPECT_EQ(lines[55], QStringLiteral(" 20 "));
  EXPECT_EQ(lines[56], QStringLiteral(" 20 "));
  EXPECT_EQ(lines[57], QStringLiteral("NO."));
  EXPECT_EQ(lines[71], QStringLiteral(" 1 "));
  EXPECT_EQ(lines[89], QStringLiteral("0"));
  EXPECT_EQ(StationPitch, 20);
  EXPECT_EQ(FirstIpNo, 1);

  // A text cannot break the line order.
  StationPrefix = QStringLiteral("NO.\r\n5");
  // Carriage return and line feed each become one underscore; a real break would shift every later
  // value by a line. The prefix survives this second build because the first one left StationPitch
  // at 20, so the defaults are not applied again.
  EXPECT_EQ(Build_Genba_Kanri_Lines(QString())[57], QStringLiteral("NO.__5"));
}

TEST_F(ManagementFile, FailedSaveKeepsTheOldFile) {
  Set_Fixture_State();
  ASSERT_TRUE(Save_Genba_Kanri());
  const QByteArray before = Read_Bytes(site.Path(QStringLiteral("Kanri.qvn")));
  // The new zone makes the content differ from the saved file; without it, a save that did go
  // through would leave the same bytes and the last check would prove nothing.
  CoordZone = 12;
  Inject_Save_Failure_After(100);
  EXPECT_FALSE(Save_Genba_Kanri());
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Read_Bytes(site.Path(QStringLiteral("Kanri.qvn"))), before);
}

TEST_F(ManagementFile, HeaderOfTheSiteList) {
  Write_Bytes(site.Path(QStringLiteral("kanri.qvn")), QByteArray(" 9 \r\n 2 \r\n 37 \r\n"));
  // The starting values differ from both expected results, and the second read must overwrite 9, 2
  // and 37 with zeros when the file is absent.
  Integer zone = -1, count = -1;
  Byte datum = 9;
  Read_Kanri_Header(site.Path(QStringLiteral("Kanri.qvn")), zone, datum, count);
  EXPECT_EQ(zone, 9);
  EXPECT_EQ(datum, 2);
  EXPECT_EQ(count, 37);
  Read_Kanri_Header(site.Path(QStringLiteral("none/Kanri.qvn")), zone, datum, count);
  EXPECT_EQ(zone, 0);
  EXPECT_EQ(datum, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ManagementFile, DateLineIsShortened) {
  EXPECT_EQ(Kanri_Date_Text(QDate(2026, 12, 14)), QStringLiteral("26/12/14"));
}

// The changed flag compares the management file's digest: a change of a
// value of the site changes it, as the file written would; the lines that
// keep the screen's state (the data extents, the recorded view, the work
// mode, the kept set-up) change with every redraw and do not.
TEST_F(ManagementFile, DigestSeesTheSitesValuesAndNotTheScreensState) {
  // Each call starts a new Site_Digest, so the result depends only on the globals at that moment.
  const auto digest = [] {
    Site_Digest d;
    Digest_Genba_Kanri(d);
    return d.Value();
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool seen;
  } cases[] = {
      {"the zone (line 1)", [] { CoordZone = 3; }, true},
      {"the datum (line 2)", [] { DatumIndex = 0; }, true},
      {"a stake-out width (line 25)", [] { LineStakeLeftWidth = 9; }, true},
      {"the station prefix (line 58)", [] { StationPrefix = QStringLiteral("No."); }, true},
      {"the scale factor (line 62)", [] { ScaleFactor = 1.0001; }, true},
      {"the record book (line 71)", [] { KirokuboFile = QStringLiteral("別の簿"); }, true},
      {"the river flag (line 89)", [] { RosenIsRiver = 0; }, true},
      {"the point count (line 3)", [] { LivePointCount = 7; }, false},
      {"the data extents (line 4)", [] { DataMaxX = 999; }, false},
      {"the recorded view (line 8)", [] { RecordedViewMinX = -99; }, false},
      {"the work mode (line 13)", [] { WorkMode = 2; }, false},
      {"the kept instrument height (line 16)", [] { KeptIH = 2.5; }, false},
      {"the kept target height (line 17)", [] { KeptFH = 0.5; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Returning to the fixture state isolates each change. A new case must set a value unlike the
    // fixture's, above all where seen is false, since an unchanged value would pass there without
    // testing anything.
    Set_Fixture_State();
    const auto before = digest();
    c.change();
    EXPECT_EQ(digest() != before, c.seen);
  }
}
