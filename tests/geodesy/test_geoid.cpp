// Geoid grid: the file layout, the interpolation cell and its edges, loading
// per receiver kind, and the GPS height rule. Grids are synthetic, written by
// the tests in the layout of the national grid file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/Geoid.h"
#include "geodesy/PlaneRect.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// A plane through the grid, so that bilinear interpolation is exact:
// g(r, c) = 30 + 0.01 (r - 1) + 0.001 c.
Single Plane_Node(int r, int c) { return Single(30 + 0.01 * (r - 1) + 0.001 * c); }

std::vector<GeoidRow> Plane_Grid() {
  std::vector<GeoidRow> grid(GeoidRows + 1);
  for (int r = 1; r <= GeoidRows; ++r)
    for (int c = 0; c < GeoidValuesPerRow; ++c) grid[r].value[c] = Plane_Node(r, c);
  return grid;
}

// Latitude and longitude (degrees) of node (r, c).
Double Node_Lat(int r) { return 20 + (r - 1) / 60.0; }
Double Node_Lon(int c) { return 120 + (c - 1) * 1.5 / 60.0; }
// The plane's value anywhere, which bilinear interpolation must give.
Double Plane_Value(Double lat, Double lon) { return 30 + 0.01 * (lat - 20) * 60 + 0.001 * ((lon - 120) * 40 + 1); }

// Writes the grid as the program's file: rows one after the other, 4-byte
// little-endian floats, no header.
void Write_Grid_File(const QString& path, const std::vector<GeoidRow>& grid, qint64 cut = 0) {
  QByteArray bytes;
  bytes.reserve(GeoidFileBytes);
  for (int r = 1; r <= GeoidRows; ++r)
    for (Single v : grid[r].value) {
      quint32 bits;
      std::memcpy(&bits, &v, 4);
      char le[4];
      qToLittleEndian(bits, le);
      bytes.append(le, 4);
    }
  bytes.chop(cut);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(Geoid, InterpolatesInTheCellOfThePoint) {
  const auto grid = Plane_Grid();
  struct Case { const char* what; Double lat, lon; Integer result; Double geoid; };
  const Case cases[] = {
      {"20 N 120 E: rows 1-2, values 1-2, on the first node", 20, 120, 0, Plane_Node(1, 1)},
      {"on an inner node", Node_Lat(901), Node_Lon(601), 0, Plane_Node(901, 601)},
      {"middle of a cell", (Node_Lat(10) + Node_Lat(11)) / 2, (Node_Lon(7) + Node_Lon(8)) / 2, 0,
       30 + 0.01 * 9.5 + 0.001 * 7.5},
      {"half a step west of 120 E: extrapolated from the first cell", 30, 120 - 0.75 / 60, 0,
       30 + 0.01 * 600 + 0.001 * 0.5},
      {"1.5 steps west: the cell of values 0 and 1", 30, 120 - 2.25 / 60, 0, 30 + 0.01 * 600 - 0.001 * 0.5},
      {"2.5 steps west: outside", 30, 120 - 3.75 / 60, -1, -5},
      {"half a step south of 20 N: extrapolated", 20 - 0.5 / 60, 130, 0, 30 - 0.005 + 0.001 * 401},
      {"1.2 steps south of 20 N: outside", 20 - 1.2 / 60, 130, -1, -5},
      {"149 59' E: the last cell ends a step before 150 E", 35, 149 + 59 / 60.0, -1, -5},
      {"49 59.5' N: the last cell ends a step before 50 N", 49 + 59.5 / 60, 130, -1, -5},
      {"last usable cell", 49 + 58.5 / 60, 149 + 57 / 60.0, 0, 30 + 0.01 * 1798.5 + 0.001 * 1199},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Double geoid = -5;
    EXPECT_EQ(Interpolate_Geoid(grid, c.lat, c.lon, geoid), c.result);
    EXPECT_NEAR(geoid, c.geoid, 2e-6);   // nodes are single precision
  }
  Double geoid = -5;
  EXPECT_EQ(Interpolate_Geoid(std::vector<GeoidRow>{}, 35, 135, geoid), -1) << "no grid";
  EXPECT_EQ(Interpolate_Geoid(grid, NAN, 135, geoid), -1);
  EXPECT_EQ(geoid, -5);
}

TEST(Geoid, ACornerWithoutDataRefusesTheWholeCell) {
  auto grid = Plane_Grid();
  grid[101].value[51] = GeoidNoData;
  // A hair inside the cell of rows 100-101 and values 50-51, next to the
  // opposite corner (100, 50) and in the middle of the cell.
  const Double hair = 0.001 / 60;
  Double geoid = -5;
  EXPECT_EQ(Interpolate_Geoid(grid, Node_Lat(100) + hair, Node_Lon(50) + hair, geoid), -1);
  EXPECT_EQ(Interpolate_Geoid(grid, Node_Lat(100) + 0.5 / 60, Node_Lon(50) + 0.75 / 60, geoid), -1);
  EXPECT_EQ(geoid, -5);
  // A cell that does not touch the missing node still answers.
  const Double lat = Node_Lat(102) + 0.5 / 60, lon = Node_Lon(52) + 0.75 / 60;
  EXPECT_EQ(Interpolate_Geoid(grid, lat, lon, geoid), 0);
  EXPECT_NEAR(geoid, Plane_Value(lat, lon), 2e-6);
}

TEST(Geoid, ReadsTheFileInItsOwnLayoutAndRefusesOtherLengths) {
  QTemporaryDir dir;
  const auto grid = Plane_Grid();
  const QString path = dir.filePath("grid.dat");
  Write_Grid_File(path, grid);
  ASSERT_EQ(QFile(path).size(), 8659208);

  std::vector<GeoidRow> read;
  ASSERT_EQ(Read_Geoid_File(path, read), Geoid_Read::Ok);
  ASSERT_EQ(read.size(), size_t(GeoidRows + 1));
  for (int r : {1, 2, 900, 1801})
    for (int c : {0, 1, 600, 1201}) EXPECT_EQ(read[r].value[c], Plane_Node(r, c)) << r << "," << c;

  Write_Grid_File(path, grid, 4);
  EXPECT_EQ(Read_Geoid_File(path, read), Geoid_Read::Bad_Size);
  EXPECT_EQ(read[900].value[600], 0) << "a refused file leaves no values behind";
  EXPECT_EQ(Read_Geoid_File(dir.filePath("none.dat"), read), Geoid_Read::Missing);
}

// A program folder with (or without) the grid file, the zone and receiver
// kind set, and messages answered from a script.
class GeoidLoad : public testing::Test {
 protected:
  void SetUp() override {
    saved_folder_ = AppFolder;
    AppFolder = dir_.path() + "/";
    CoordZone = 9;
    GeoidState = 0;
    GpsReceiverKind = 0;
    AntennaHeight = 1.5;
  }
  void TearDown() override {
    AppFolder = saved_folder_;
    GeoidState = 0;
    GeoidGrid.clear();
    GpsReceiverKind = 0;
    AntennaHeight = 0;
  }
  void Write_File(const std::vector<GeoidRow>& grid, const QString& name = GeoidFileName) {
    Write_Grid_File(AppFolder + name, grid);
  }
  QTemporaryDir dir_;
  QString saved_folder_;
  // The observation screen, whose coordinate read-out LblXY tells of the load.
  Recording_Screen screen_;
  Main_Screen_Registration registered_{screen_};
  QString Readout() { return screen_.C(u"LblXY").text; }
  Scripted_Messages msgs_;
};

TEST_F(GeoidLoad, LoadsForEllipsoidalReceiversOnlyAndAgainAfterASwitch) {
  Write_File(Plane_Grid(), "GSIGEO2011_ver2QvnPC.DAT");   // names match without regard to case
  Init_Geoid();
  EXPECT_EQ(GeoidState, 2);
  EXPECT_EQ(Readout(), "ジオイドの読み込み中。");
  ASSERT_EQ(msgs_.Texts(), QStringList{"ジオイド ファイル読込ました。"});
  EXPECT_EQ(msgs_.boxes[0].title, "BrolvexPC  ");

  Init_Geoid();   // already in use: not read again
  EXPECT_EQ(msgs_.boxes.size(), 1u);

  GpsReceiverKind = 2;
  Init_Geoid();
  EXPECT_EQ(GeoidState, 0);
  EXPECT_FALSE(GeoidGrid.empty()) << "the grid stays in memory";

  GpsReceiverKind = 5;
  screen_.C(u"LblXY").text.clear();
  Init_Geoid();
  EXPECT_EQ(GeoidState, 2);
  EXPECT_EQ(Readout(), "ジオイドの読み込み中。");
  EXPECT_EQ(msgs_.boxes.size(), 2u);
}

TEST_F(GeoidLoad, MissingOrShortFileLeavesTheGridUnused) {
  Init_Geoid();
  EXPECT_EQ(GeoidState, 0);
  EXPECT_EQ(msgs_.Texts(), QStringList{"ジオイド ファイルがありません。"});
  EXPECT_TRUE(Readout().isEmpty());

  Write_Grid_File(AppFolder + GeoidFileName, Plane_Grid(), 4808);
  Init_Geoid();
  EXPECT_EQ(GeoidState, 0);
  const QString told = msgs_.Texts().last();
  EXPECT_TRUE(told.startsWith(QStringLiteral("ジオイド ファイルが正しくありません。"))) << told.toStdString();
  EXPECT_TRUE(told.contains(GeoidFileName)) << "the file is named";
}

TEST_F(GeoidLoad, HeightAtAPlanePointOfTheZone) {
  Double geoid = 7;
  EXPECT_EQ(Get_Geoid_Height(0, 0, geoid), 0) << "no grid loaded";
  EXPECT_EQ(geoid, 7);

  Write_File(Plane_Grid());
  Init_Geoid();
  ASSERT_EQ(GeoidState, 2);
  // The zone 9 origin, 36 N 139 50' E, a third of the way from value 794 to 795.
  EXPECT_EQ(Get_Geoid_Height(0, 0, geoid), 0);
  EXPECT_DOUBLE_EQ(geoid, 40.394);
  EXPECT_NEAR(Plane_Value(36, 139 + 50 / 60.0), 40.394333, 1e-6);
  // Far outside the grid (X of -3000 km is south of 20 N).
  geoid = 1.23456;
  EXPECT_EQ(Get_Geoid_Height(-3000000, 0, geoid), -1);
  EXPECT_DOUBLE_EQ(geoid, 1.235) << "the caller's value comes back rounded";
}

TEST_F(GeoidLoad, GpsHeightRule) {
  auto grid = Plane_Grid();
  grid[961].value[794] = GeoidNoData;   // zone 9's origin has no geoid value
  Write_File(grid);
  const Double rho = Pi / 180;
  const Double origin_lat = 36 * rho, origin_lon = (50 / 60.0) * rho + 139 * rho;
  const Double near_lat = 35 * rho, near_lon = 139 * rho;
  const Double near_geoid = Round_Decimals(Plane_Value(35, 139), 3);
  struct Case { const char* what; Byte kind; bool load; Double lat, lon; Gps_Fix_Height flag; Double h; };
  const Case cases[] = {
      {"ellipsoidal height less antenna and geoid", 0, true, near_lat, near_lon, Gps_Fix_Height::Elevation,
       100 + 40 - 1.5 - near_geoid},
      {"TCP receiver, same rule", 5, true, near_lat, near_lon, Gps_Fix_Height::Elevation,
       100 + 40 - 1.5 - near_geoid},
      {"kind 4 gives elevations itself", 4, true, near_lat, near_lon, Gps_Fix_Height::Elevation, 100 - 1.5},
      {"no grid in use: the received altitude", 2, false, near_lat, near_lon, Gps_Fix_Height::Elevation, 100 - 1.5},
      {"no geoid value: no elevation", 0, true, origin_lat, origin_lon, Gps_Fix_Height::No_Geoid_Value, NoHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GpsReceiverKind = 0;
    GeoidState = 0;
    if (c.load) Init_Geoid();
    GpsReceiverKind = c.kind;
    GpsX = GpsY = GpsH = 0;
    EXPECT_EQ(Gps_Fix_To_Plane(c.lat, c.lon, 100, 40), c.flag);
    EXPECT_NEAR(GpsH, c.h, 1e-9);
    Double x = 0, y = 0, m = 0, g = 0, lat = c.lat, lon = c.lon;
    Convert_BL_XY(0, 9, lat, lon, x, y, m, g);
    EXPECT_EQ(GpsX, x);
    EXPECT_EQ(GpsY, y);
  }
}

TEST(Geoid, RadiansToDegreesWithTheProgramsPi) {
  EXPECT_DOUBLE_EQ(Rad_To_Deg(-0.5), -28.64788975654119);
  EXPECT_DOUBLE_EQ(Rad_To_Deg(Pi), 180);
}

}  // namespace
}  // namespace brolvex
