// Japanese plane rectangular coordinates: latitude and longitude on the site's
// ellipsoid to X (north) / Y (east) of one of the 19 zones and back, with the
// point scale factor and the meridian convergence.
//
// Method: the classical Gauss-Krüger series of the national system, scale
// factor 0.9999 on each zone's central meridian. The meridian arc is expanded
// to e^16, the coordinates to the 8th power of the longitude difference (7th
// in Y); the inverse starts from the foot-point latitude, taken from the
// rectifying latitude by its series in the third flattening n (to n^5, whose
// remainder is below 1e-16 rad).
// The series, its coefficients and the program's value of pi decide the
// printed digits and are kept as they stand.
//
// Accuracy on GRS80 against an exact transverse Mercator, every zone, 20 N
// to 46 N, up to 150 km from the central meridian: forward within 0.3 um;
// inverse within 8 um; B/L -> X/Y -> B/L within 1e-10 degrees; scale factor within 9e-10
// (the series takes the radii at the point, not at the foot point);
// convergence within 0.0001 second.
#pragma once

#include <optional>

#include "core/Types.h"

namespace brolvex {

// Scale factor on the central meridian.
inline constexpr Double PlaneRectScale = 0.9999;

// The ellipsoid quantities the series needs, derived once from a and 1/f.
struct Plane_Rect_Ellipsoid {
  Double a = 0, inv_f = 0;
  Double b = 0;
  Double e2 = 0;       // first eccentricity squared
  Double ep2 = 0;      // second eccentricity squared
  Double c = 0;        // polar radius of curvature a^2 / b
  Double arc_factor = 0;  // a (1 - e^2)
  // Meridian-arc coefficients A, B/2, C/4, ... I/16.
  Double arc[9] = {};
  // Meridian arc at each zone's origin latitude (element 0 unused).
  Double origin_arc[20] = {};
  // Rectifying latitude to latitude: phi = mu + sum foot[k] sin(2 (k+1) mu).
  Double foot[5] = {};
};

// Nothing when a or 1/f is not a positive finite number (a damaged datum list).
std::optional<Plane_Rect_Ellipsoid> Make_Plane_Rect_Ellipsoid(Double a, Double inv_f);

// Origin latitude and central meridian (radians) of a zone; a zone outside
// 1..19 gives zone 6's origin.
struct Zone_Origin {
  Double lat0 = 0, lon0 = 0;
};
Zone_Origin Plane_Rect_Zone_Origin(Integer zone);

// Meridian arc from the equator to latitude phi (radians), metres.
Double Meridian_Arc(const Plane_Rect_Ellipsoid& ell, Double phi);

struct Plane_Rect_Point {
  Double x = 0, y = 0;        // metres, X north, Y east
  Double scale = 0;           // point scale factor
  Double convergence = 0;     // meridian convergence, radians, positive east of the meridian
};
struct Geodetic_Point {
  Double lat = 0, lon = 0;    // radians
  Double scale = 0;
  Double convergence = 0;
};

// Latitude/longitude (radians) to plane X/Y of the zone. Nothing when the
// arithmetic fails (a latitude of +-90 degrees, a result that is not finite).
// Without `with_scale` the scale factor and convergence are left 0.
std::optional<Plane_Rect_Point> Plane_Rect_Forward(const Plane_Rect_Ellipsoid& ell, Integer zone,
                                                    Double lat, Double lon, bool with_scale = true);
// Plane X/Y of the zone to latitude/longitude (radians). Nothing when the
// arithmetic fails.
std::optional<Geodetic_Point> Plane_Rect_Inverse(const Plane_Rect_Ellipsoid& ell, Integer zone,
                                                  Double x, Double y, bool with_scale = true);

// The program's conversion on the site datum (DatumA, DatumInvF).
// direction 0: latitude, longitude in; x, y, scale, convergence out.
// direction 1: x, y in; latitude, longitude, scale, convergence out.
// Any other direction, a damaged datum or a failed computation leaves every
// argument unchanged and gives false. The ellipsoid is derived once per datum.
bool Convert_BL_XY(Integer direction, Integer zone, Double& latitude, Double& longitude,
                   Double& x, Double& y, Double& scale, Double& convergence);

}  // namespace brolvex
