// Geoid heights for Japan from the national grid model, held in the program
// folder as gsigeo2011_ver2QvnPC.dat: 1801 rows (20 N to 50 N, 1 minute
// apart) of 1202 single-precision little-endian values (1.5 minutes apart
// from 1.5 minutes west of 120 E), no header, 8,659,208 bytes, read in one
// piece and kept for the life of the process.
//
// Method: bilinear interpolation in the grid cell that holds the point; a
// cell with a corner of 999 (no data) gives no value. The interpolation adds
// nothing to the model's own accuracy (a few centimetres); inside a cell it
// reproduces the nodes exactly.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"
#include "geodesy/GeodesyState.h"

namespace brolvex {

inline const QString GeoidFileName = QStringLiteral("gsigeo2011_ver2QvnPC.dat");
inline constexpr qint64 GeoidFileBytes = qint64(GeoidRows) * GeoidValuesPerRow * 4;

// Geoid height at latitude, longitude (decimal degrees) from the grid (rows
// 1..1801, element 0 unused): 0 with `geoid` set, -1 outside the grid, next
// to a node without data or with no grid (`geoid` untouched).
Integer Interpolate_Geoid(const std::vector<GeoidRow>& grid, Double latitude, Double longitude,
                          Double& geoid);
// The same on the loaded grid GeoidGrid.
Integer Interpolate_Geoid(Double latitude, Double longitude, Double& geoid);

// Radians to decimal degrees with the program's pi, keeping the sign.
Double Rad_To_Deg(Double angle);
// Plane X/Y of zone CoordZone to latitude/longitude: mode 0 in decimal
// degrees, any other mode as ddd.mmss values. False (outputs untouched) when
// the conversion fails.
bool Convert_XY_To_LatLon(int mode, Double x, Double y, Double& latitude, Double& longitude);

// The largest geoid height anywhere (metres, either sign); a node beyond it,
// or no number at all, other than GeoidNoData is damage.
inline constexpr Single GeoidLargestHeight = 200;

enum class Geoid_Read { Ok, Missing, Bad_Size, Bad_Value, Refused };
// Reads a grid file in one piece into `grid` (resized to rows 0..1801). A
// file of any other length than GeoidFileBytes is refused and `grid` is left
// all zeros; so is a file with a node that is no geoid height (Bad_Value)
// and anything but a plain file (Refused, with the words kept for
// Take_Read_Refusal).
Geoid_Read Read_Geoid_File(const QString& path, std::vector<GeoidRow>& grid);

// Loads the program folder's grid into GeoidGrid with its messages (a grid
// that is refused is named, with why); GeoidState becomes 2 only after a
// complete read.
void Load_Geoid();
// Receiver kinds 0 and 5 report ellipsoidal heights: load the grid unless it
// is in use already. Every other kind: GeoidState = 0 (the grid stays in memory).
void Init_Geoid();

// Geoid height at a plane point of zone CoordZone, rounded to 3 decimals.
// 0 found, -1 outside the grid or next to a node without data. Without a
// loaded grid (GeoidState not 2) 0 at once and `geoid` untouched.
Integer Get_Geoid_Height(Double x, Double y, Double& geoid);

// What GpsH holds after Gps_Fix_To_Plane.
enum class Gps_Fix_Height {
  Elevation,        // an elevation: received altitude, or ellipsoidal height less the geoid height
  No_Geoid_Value,   // the geoid has no value here: GpsH = NoHeight, not to be shown or registered as a height
  No_Position,      // the conversion failed: GpsX, GpsY and GpsH are unchanged
};
// A GPS fix (latitude, longitude in radians; the receiver's altitude above its
// geoid and its geoid separation in metres) to GpsX, GpsY (zone CoordZone,
// site datum) and GpsH less the antenna height.
Gps_Fix_Height Gps_Fix_To_Plane(Double latitude, Double longitude, Double altitude, Double separation);

}  // namespace brolvex
