// Geoid grid: loading, bilinear interpolation and the GPS height rule.
#include "geodesy/Geoid.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/PlaneRect.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {

namespace {

// Grid steps in degrees: 1.5 minutes of longitude, 1 minute of latitude.
constexpr Double LonStep = 1.5 / 60;
// Rows are closer together than columns: 1/60 degree of latitude against 0.025 of longitude.
// Swapping the two would pick the wrong cell.
constexpr Double LatStep = 1.0 / 60;

bool Is_Receiver_With_Ellipsoidal_Height(Byte kind) { return kind == 0 || kind == 5; }

}  // namespace

// Finds the cell holding the point and weights its four corners by the fractions u (east) and v
// (north). For 20.01 N, 120.03 E: fx = 1.2 and fy = 0.6, so i = 2, j = 1, u = 0.2, v = 0.6. Column
// 2 lies at 120.025 E because column 1, not column 0, is at 120 E.
Integer Interpolate_Geoid(const std::vector<GeoidRow>& grid, Double latitude, Double longitude,
                          Double& geoid) {
  if (grid.size() < static_cast<size_t>(GeoidRows) + 1) return -1;
  const Double fx = (longitude - 120) / LonStep;
  const Double fy = (latitude - 20) / LatStep;
  // A NaN would pass the range test below, since every comparison with it is false, and then reach
  // the cast to int.
  if (!std::isfinite(fx) || !std::isfinite(fy)) return -1;
  // Cut toward zero, so a point just west of the first column or just south
  // of the first row falls in the first cell with a negative fraction.
  const Double ti = std::trunc(fx) + 1;
  const Double tj = std::trunc(fy) + 1;
  // Tested while still floating point, because casting a value too large for int is undefined. It
  // also keeps i + 1 and j + 1 inside the arrays.
  if (ti < 0 || ti + 1 > 1200 || tj < 1 || tj + 1 > 1800) return -1;
  const int i = static_cast<int>(ti);
  const int j = static_cast<int>(tj);
  const Double u = fx - (i - 1);
  const Double v = fy - (j - 1);
  const Single g00 = grid[j].value[i], g01 = grid[j].value[i + 1];
  const Single g10 = grid[j + 1].value[i], g11 = grid[j + 1].value[i + 1];
  // A single 999 corner blended in would give a plausible but false height, so the cell is refused
  // even where that corner's weight is zero. Equality is exact here, as 999 has an exact
  // single-precision form.
  if (g00 == GeoidNoData || g01 == GeoidNoData || g10 == GeoidNoData || g11 == GeoidNoData) return -1;
  // The weights add up to 1. With u = 0.2 and v = 0.6 they are 0.32 for g00, 0.48 for g10, 0.08
  // for g01 and 0.12 for g11.
  geoid = (1 - u) * (1 - v) * Double(g00) + (1 - u) * v * Double(g10) + u * (1 - v) * Double(g01) +
          u * v * Double(g11);
  return 0;
}

Integer Interpolate_Geoid(Double latitude, Double longitude, Double& geoid) {
  return Interpolate_Geoid(GeoidGrid, latitude, longitude, geoid);
}

Double Rad_To_Deg(Double angle) {
  const Double d = std::fabs(angle) * 180 / Pi;
  return angle < 0 ? -d : d;
}

bool Convert_XY_To_LatLon(int mode, Double x, Double y, Double& latitude, Double& longitude) {
  Double lat = 0, lon = 0, scale = 0, convergence = 0;
  // Direction 1 goes from plane to latitude and longitude, in radians. The results stay in locals
  // so that a failure leaves the caller's values alone.
  if (!Convert_BL_XY(1, CoordZone, lat, lon, x, y, scale, convergence)) return false;
  if (mode == 0) {
    latitude = Rad_To_Deg(lat);
    longitude = Rad_To_Deg(lon);
  } else {
    latitude = Convert_To_Dms(1, lat);
    longitude = Convert_To_Dms(1, lon);
  }
  return true;
}

Geoid_Read Read_Geoid_File(const QString& path, std::vector<GeoidRow>& grid) {
  // Zeroing first means that each early return below leaves a full-sized grid of zeros, not rows
  // from an earlier load.
  grid.assign(GeoidRows + 1, GeoidRow{});
  if (!QFileInfo::exists(path)) return Geoid_Read::Missing;
  QFile file;
  if (!Open_Outside_File(file, path, Read_Kind::Geoid)) return Geoid_Read::Refused;
  if (file.size() != GeoidFileBytes) return Geoid_Read::Bad_Size;
  // File order is memory order: row 1 first, value 0 first.
  char* rows = reinterpret_cast<char*>(grid[1].value.data());
  // One read fills all rows across element boundaries, which works because GeoidRow has no padding
  // and the vector is contiguous. A short read may have filled some rows, so they are wiped.
  if (file.read(rows, GeoidFileBytes) != GeoidFileBytes) {
    grid.assign(GeoidRows + 1, GeoidRow{});
    return Geoid_Read::Bad_Size;
  }
  if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
    for (int r = 1; r <= GeoidRows; ++r)
      for (Single& value : grid[r].value) {
        // The bits are swapped as an integer and copied with memcpy, so no half-swapped pattern is
        // ever handled as a floating-point number.
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        bits = qFromLittleEndian(bits);
        std::memcpy(&value, &bits, 4);
      }
  }
  for (int r = 1; r <= GeoidRows; ++r)
    for (const Single value : grid[r].value)
      if (value != GeoidNoData && !(std::fabs(value) <= GeoidLargestHeight)) {
        grid.assign(GeoidRows + 1, GeoidRow{});
        return Geoid_Read::Bad_Value;
      }
  return Geoid_Read::Ok;
}

void Load_Geoid() {
  GeoidGrid.assign(GeoidRows + 1, GeoidRow{});
  // Cleared before anything can fail or events are pumped: until the read succeeds, the height
  // code sees no grid in use and does not interpolate in the zeros.
  GeoidState = 0;
  const QString path = Resolve_Path_No_Case(AppFolder + GeoidFileName);
  if (!File_Exists(path)) {
    Show_Message(Missing_File_Text(path, Read_Kind::Geoid, QStringLiteral("ジオイド ファイルがありません。")));
    return;
  }
  // The observation screen's coordinate read-out says what is going on.
  if (Main_Screen* screen = Current_Main_Screen())
    screen->Control(u"LblXY").Set_Text(QStringLiteral("ジオイドの読み込み中。"));
  Pump_Events();
  switch (Read_Geoid_File(path, GeoidGrid)) {
    case Geoid_Read::Ok:
      GeoidState = 2;
      Show_Message(QStringLiteral("ジオイド ファイル読込ました。"));
      break;
    case Geoid_Read::Missing:
      Show_Message(QStringLiteral("ジオイド ファイルがありません。"));
      break;
    case Geoid_Read::Bad_Size:
      // A truncated or foreign file would give wrong heights over part of
      // the country; it is not used at all.
      Show_Message(QStringLiteral("ジオイド ファイルが正しくありません。\r\n") + path +
                   QStringLiteral("\r\n長さが %1 バイトです（%2 バイトのはずです）。")
                       .arg(QFileInfo(path).size())
                       .arg(GeoidFileBytes));
      break;
    case Geoid_Read::Bad_Value:
      Show_Message(QStringLiteral("ジオイド ファイルが正しくありません。\r\n") + path +
                   QStringLiteral("\r\nジオイド高として読めない値があります。"));
      break;
    case Geoid_Read::Refused:
      Show_Message(QStringLiteral("ジオイド ファイルを読み込めません。\r\n") + Take_Read_Refusal());
      break;
  }
}

void Init_Geoid() {
  if (Is_Receiver_With_Ellipsoidal_Height(GpsReceiverKind)) {
    // The other branch clears the state but keeps the grid, so going from kind 0 to 4 and back to
    // 0 reads the file again.
    if (GeoidState != 2) Load_Geoid();
  } else {
    GeoidState = 0;
  }
}

Integer Get_Geoid_Height(Double x, Double y, Double& geoid) {
  if (GeoidState != 2) return 0;
  Double lat = 0, lon = 0;
  Integer result = -1;
  if (Convert_XY_To_LatLon(0, x, y, lat, lon)) result = Interpolate_Geoid(lat, lon, geoid);
  // Runs after a failure as well, so the caller must pass in an initialised geoid.
  geoid = Round_Decimals(geoid, 3);
  return result;
}

Gps_Fix_Height Gps_Fix_To_Plane(Double latitude, Double longitude, Double altitude, Double separation) {
  // Adding the receiver's own separation back lets the grid's geoid height replace it. With
  // altitude 50, separation 37, antenna 2 and grid value 36.8, h is 87 and GpsH becomes 48.2.
  const Double h = altitude + separation;   // ellipsoidal height
  Double x = 0, y = 0, scale = 0, convergence = 0;
  if (!Convert_BL_XY(0, CoordZone, latitude, longitude, x, y, scale, convergence))
    return Gps_Fix_Height::No_Position;
  GpsX = x;
  GpsY = y;
  if (GpsReceiverKind == 4 || GeoidState != 2) {
    GpsH = altitude - AntennaHeight;
    return Gps_Fix_Height::Elevation;
  }
  Double n = 0;
  // Needs GpsX and GpsY still in zone coordinates, before Convert_Gps_To_Site_Grid changes them.
  // The 0 returned for "no grid" cannot occur here, as GeoidState was tested above.
  if (Get_Geoid_Height(GpsX, GpsY, n) == 0) {
    GpsH = h - AntennaHeight - n;
    return Gps_Fix_Height::Elevation;
  }
  // Without a geoid value only the ellipsoidal height is known, some 30 to
  // 40 m above the elevation: it must not pass for one.
  GpsH = NoHeight;
  return Gps_Fix_Height::No_Geoid_Value;
}

}  // namespace brolvex
