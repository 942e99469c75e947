// Gauss-Krüger series of the Japanese plane rectangular coordinate system.
#include "geodesy/PlaneRect.h"

#include <cmath>

#include "core/State.h"
#include "geodesy/GeodesyState.h"

namespace brolvex {

namespace {

// Degrees to radians with the program's pi.
constexpr Double Rho = Pi / 180;

// Origin of each zone: latitude in whole degrees, central meridian in
// degrees and minutes. Row 0 is unused.
struct Zone_Row {
  int lat_deg, lon_deg, lon_min;
};
// The zone number is the index, so the order of the rows must not change. Row 9, for example, is
// latitude 36° and meridian 139°50'.
constexpr Zone_Row ZoneRows[20] = {
    {0, 0, 0},
    {33, 129, 30}, {33, 131, 0},  {36, 132, 10}, {33, 133, 30}, {36, 134, 20},
    {36, 136, 0},  {36, 137, 10}, {36, 138, 30}, {36, 139, 50}, {40, 140, 50},
    {44, 140, 15}, {44, 142, 15}, {44, 144, 15}, {26, 142, 0},  {26, 127, 30},
    {26, 124, 0},  {26, 131, 0},  {20, 136, 0},  {26, 154, 0},
};

// Powers of e^2 by repeated multiplication: p[k] = e^(2k).
void E2_Powers(Double e2, Double p[9]) {
  p[0] = 1;
  p[1] = e2;
  for (int k = 2; k <= 8; ++k) p[k] = p[k - 1] * e2;
}

// One NaN or infinity among the results refuses the whole point. Scale and convergence are tested
// even when they were not computed, so their initial values must be finite.
bool All_Finite(std::initializer_list<Double> values) {
  for (Double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The quantities of a latitude the scale factor and convergence take: tan,
// cos, eta^2 = e'^2 cos^2 and sqrt(1 + eta^2).
struct Latitude_Terms {
  Double t, cs, eta2, root;
};

// Convergence and point scale factor at a latitude, longitude difference dl,
// grid Y; n is the prime-vertical radius the series used.
void Scale_And_Convergence(const Plane_Rect_Ellipsoid& ell, const Latitude_Terms& at, Double dl, Double grid_y,
                           Double n, Double& scale, Double& convergence) {
  const Double t = at.t;
  const Double cs = at.cs;
  const Double eta2 = at.eta2;
  // The sine is recovered from tangent and cosine, which spares another call.
  const Double sn = cs * t;
  const Double dl2 = dl * dl;
  // The first term, dl sin(phi), carries nearly all of the angle: 1° east of the meridian at
  // latitude 36° gives about 0.588°. Its odd powers make it negative to the west.
  convergence = dl * sn + dl2 * dl * sn * cs * cs * (1 + 3 * eta2 + 2 * eta2 * eta2) / 3 +
                dl2 * dl2 * dl * sn * cs * cs * cs * cs * (2 - t * t) / 15;
  // The radius of curvature along the meridian, c / (1 + eta^2)^1.5. The power is written as a
  // product because the root is already at hand.
  const Double rm = ell.c / ((1 + eta2) * at.root);
  const Double m0 = PlaneRectScale;
  const Double y2 = grid_y * grid_y;
  // The grid Y already contains the factor m0, so each square of it is divided by m0 squared to
  // get back to true length. On the meridian the result is m0 itself; 100 km away, with radii near
  // 6370 km, the bracket is about 1.000123.
  scale = m0 * (1 + y2 / (2 * rm * n * m0 * m0) + y2 * y2 / (24 * rm * rm * n * n * m0 * m0 * m0 * m0));
}

// The zone row a zone number uses: 1..19, zone 6 for any other.
Integer Zone_Row_Index(Integer zone) { return (zone >= 1 && zone <= 19) ? zone : 6; }

// Central meridian of a zone row, radians.
Double Zone_Meridian(Integer row) {
  const Zone_Row& r = ZoneRows[row];
  return (r.lon_min / 60.0) * Rho + r.lon_deg * Rho;
}

// The site datum's ellipsoid, derived again only when DatumA or DatumInvF
// changed; nothing for a damaged datum.
const Plane_Rect_Ellipsoid* Site_Datum_Ellipsoid() {
  Site_Ellipsoid_Cache& cache = SiteEllipsoidCache;
  // The comparison is exact, so any change of either constant rebuilds the series. An invalid
  // datum leaves the cache empty and is therefore tried again at each call. The returned pointer
  // refers to the cache and holds only until the next rebuild.
  if (!(cache.ell && cache.a == DatumA && cache.inv_f == DatumInvF)) {
    cache.a = DatumA;
    cache.inv_f = DatumInvF;
    cache.ell = Make_Plane_Rect_Ellipsoid(DatumA, DatumInvF);
  }
  return cache.ell ? &*cache.ell : nullptr;
}

}  // namespace

std::optional<Plane_Rect_Ellipsoid> Make_Plane_Rect_Ellipsoid(Double a, Double inv_f) {
  // An inverse flattening above 1 keeps the minor axis positive; at exactly 1 it would be 0 and
  // the division by b * b below would fail. A perfect sphere, with an infinite value, is refused
  // too.
  if (!(std::isfinite(a) && a > 0 && std::isfinite(inv_f) && inv_f > 1)) return std::nullopt;
  Plane_Rect_Ellipsoid ell;
  ell.a = a;
  ell.inv_f = inv_f;
  const Double b = a - a / inv_f;
  ell.b = b;
  const Double e = std::sqrt((a * a - b * b) / (a * a));
  ell.e2 = e * e;
  const Double ep = std::sqrt((a * a - b * b) / (b * b));
  ell.ep2 = ep * ep;
  // This is a * a / b, the radius of curvature at the pole. The prime-vertical radius at any
  // latitude is then just c / sqrt(1 + eta^2).
  ell.c = a * std::sqrt(1 + ell.ep2);
  ell.arc_factor = a * (1 - ell.e2);

  Double p[9];
  E2_Powers(ell.e2, p);
  const Double A = 1 + 3.0 / 4 * p[1] + 45.0 / 64 * p[2] + 175.0 / 256 * p[3] + 11025.0 / 16384 * p[4] +
                   43659.0 / 65536 * p[5] + 693693.0 / 1048576 * p[6] + 19324305.0 / 29360128 * p[7] +
                   4927697775.0 / 7516192768 * p[8];
  const Double B = 3.0 / 4 * p[1] + 15.0 / 16 * p[2] + 525.0 / 512 * p[3] + 2205.0 / 2048 * p[4] +
                   72765.0 / 65536 * p[5] + 297297.0 / 262144 * p[6] + 135270135.0 / 117440512 * p[7] +
                   547521975.0 / 469762048 * p[8];
  const Double C = 15.0 / 64 * p[2] + 105.0 / 256 * p[3] + 2205.0 / 4096 * p[4] + 10395.0 / 16384 * p[5] +
                   1486485.0 / 2097152 * p[6] + 45090045.0 / 58720256 * p[7] + 766530765.0 / 939524096 * p[8];
  const Double D = 35.0 / 512 * p[3] + 315.0 / 2048 * p[4] + 31185.0 / 131072 * p[5] +
                   165165.0 / 524288 * p[6] + 45090045.0 / 117440512 * p[7] + 209053845.0 / 469762048 * p[8];
  const Double E = 315.0 / 16384 * p[4] + 3465.0 / 65536 * p[5] + 99099.0 / 1048576 * p[6] +
                   4099095.0 / 29360128 * p[7] + 348423075.0 / 1879048192 * p[8];
  const Double F = 693.0 / 131072 * p[5] + 9009.0 / 524288 * p[6] + 4099095.0 / 117440512 * p[7] +
                   26801775.0 / 469762048 * p[8];
  const Double G = 3003.0 / 2097152 * p[6] + 315315.0 / 58720256 * p[7] + 11486475.0 / 939524096 * p[8];
  const Double H = 45045.0 / 117440512 * p[7] + 765765.0 / 469762048 * p[8];
  const Double I = 765765.0 / 7516192768 * p[8];
  ell.arc[0] = A;
  // The divisors 2, 4, ... 16 come from integrating cos(2k phi), which gives sin(2k phi) / 2k.
  // Stored this way, the arc needs no division at run time.
  ell.arc[1] = B / 2;
  ell.arc[2] = C / 4;
  ell.arc[3] = D / 6;
  ell.arc[4] = E / 8;
  ell.arc[5] = F / 10;
  ell.arc[6] = G / 12;
  ell.arc[7] = H / 14;
  ell.arc[8] = I / 16;
  // Must follow the filling of arc_factor and arc, because Meridian_Arc reads both. Each
  // conversion then looks up its origin's arc instead of summing the series again.
  for (Integer zone = 1; zone <= 19; ++zone) ell.origin_arc[zone] = Meridian_Arc(ell, Plane_Rect_Zone_Origin(zone).lat0);

  // The rectifying latitude's inverse series in n = (a - b) / (a + b).
  const Double n = (a - b) / (a + b);
  const Double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  // foot[k] belongs to sin(2 (k + 1) mu), so foot[0] goes with sin(2 mu). Terms beyond n^5 are
  // dropped.
  ell.foot[0] = 3.0 / 2 * n - 27.0 / 32 * n3 + 269.0 / 512 * n5;
  ell.foot[1] = 21.0 / 16 * n2 - 55.0 / 32 * n4;
  ell.foot[2] = 151.0 / 96 * n3 - 417.0 / 128 * n5;
  ell.foot[3] = 1097.0 / 512 * n4;
  ell.foot[4] = 8011.0 / 2560 * n5;
  return ell;
}

Zone_Origin Plane_Rect_Zone_Origin(Integer zone) {
  const Integer row = Zone_Row_Index(zone);
  return {ZoneRows[row].lat_deg * Rho, Zone_Meridian(row)};
}

namespace {

// The meridian arc from sin 2phi and cos 2phi: sin(2k phi) for k = 1..8 by
// the recurrence sin((k+1)w) = 2 cos w sin(kw) - sin((k-1)w); its rounding
// stays below 1e-14 m on the arc and saves seven sines per arc.
Double Meridian_Arc_Of(const Plane_Rect_Ellipsoid& ell, Double phi, Double s1, Double c1) {
  // s1 and c1 must belong to the doubled angle of the same phi, which is not checked. The first
  // step gives s[2] = 2 cos(2 phi) sin(2 phi), which is sin(4 phi).
  const Double twice_c = 2 * c1;
  Double s[9];
  s[0] = 0;
  s[1] = s1;
  for (int k = 2; k <= 8; ++k) s[k] = twice_c * s[k - 1] - s[k - 2];
  const Double* k = ell.arc;
  // The signs alternate, so the coefficients are stored positive and the subtraction is done here.
  return ell.arc_factor * (k[0] * phi - k[1] * s[1] + k[2] * s[2] - k[3] * s[3] + k[4] * s[4] -
                           k[5] * s[5] + k[6] * s[6] - k[7] * s[7] + k[8] * s[8]);
}

}  // namespace

Double Meridian_Arc(const Plane_Rect_Ellipsoid& ell, Double phi) {
  return Meridian_Arc_Of(ell, phi, std::sin(2 * phi), std::cos(2 * phi));
}

std::optional<Plane_Rect_Point> Plane_Rect_Forward(const Plane_Rect_Ellipsoid& ell, Integer zone,
                                                    Double lat, Double lon, bool with_scale) {
  const Integer z = Zone_Row_Index(zone);
  const Double phi = lat;
  const Double sn = std::sin(phi);
  const Double cs = std::cos(phi);
  const Double t = sn / cs;
  const Double t2 = t * t;
  const Double cs2 = cs * cs;
  const Double eta2 = ell.ep2 * cs2;
  const Double eta4 = eta2 * eta2;
  const Double root = std::sqrt(1 + eta2);
  const Double n = ell.c / root;
  // The difference is not brought back into one turn, so the longitude must be in radians and
  // counted the same way as the meridian. The series are powers of dl and lose accuracy as it
  // grows.
  const Double dl = lon - Zone_Meridian(z);
  const Double dl2 = dl * dl;
  const Double dl4 = dl2 * dl2;
  const Double dl6 = dl4 * dl2;
  const Double dl8 = dl4 * dl4;
  const Double cs4 = cs2 * cs2;
  const Double cs6 = cs4 * cs2;
  const Double cs8 = cs4 * cs4;

  // Double-angle identities supply sin(2 phi) and cos(2 phi) from the sine and cosine already
  // computed.
  const Double arc = Meridian_Arc_Of(ell, phi, 2 * sn * cs, (cs - sn) * (cs + sn));
  // X is the arc from the zone's origin latitude plus even powers of dl, so points equally far
  // east and west of the meridian share the same X. At the origin itself it is 0.
  const Double x = arc - ell.origin_arc[z] + n / 2 * cs2 * t * dl2 +
                   n / 24 * cs4 * t * (5 - t2 + 9 * eta2 + 4 * eta4) * dl4 +
                   n / 720 * cs6 * t * (61 - 58 * t2 + t2 * t2 + 270 * eta2 - 330 * t2 * eta2) * dl6 +
                   n / 40320 * cs8 * t * (1385 - 3111 * t2 + 543 * t2 * t2 - t2 * t2 * t2) * dl8;
  // Only odd powers of dl occur, so Y is 0 on the meridian, positive to the east and negative to
  // the west.
  const Double y = n * cs * dl + n / 6 * cs2 * cs * (1 - t2 + eta2) * dl2 * dl +
                   n / 120 * cs4 * cs * (5 - 18 * t2 + t2 * t2 + 14 * eta2 - 58 * t2 * eta2) * dl4 * dl +
                   n / 5040 * cs6 * cs * (61 - 479 * t2 + 179 * t2 * t2 - t2 * t2 * t2) * dl6 * dl;

  Plane_Rect_Point out;
  out.x = PlaneRectScale * x;
  out.y = PlaneRectScale * y;
  // Runs after out.y is set, because the helper expects the Y that already includes
  // PlaneRectScale.
  if (with_scale) Scale_And_Convergence(ell, {t, cs, eta2, root}, dl, out.y, n, out.scale, out.convergence);
  if (!All_Finite({out.x, out.y, out.scale, out.convergence})) return std::nullopt;
  return out;
}

std::optional<Geodetic_Point> Plane_Rect_Inverse(const Plane_Rect_Ellipsoid& ell, Integer zone,
                                                  Double x, Double y, bool with_scale) {
  const Integer z = Zone_Row_Index(zone);
  // Undoes the last steps of the forward conversion: first the scale, then the origin's arc is put
  // back, giving the arc from the equator.
  const Double arc = x / PlaneRectScale + ell.origin_arc[z];

  // Foot-point latitude from the rectifying latitude mu = arc / (a (1 - e^2) A):
  // phi1 = mu + sum foot[k] sin(2 (k+1) mu), the sines summed by Clenshaw's
  // recurrence from one sine and cosine.
  const Double mu = arc / (ell.arc_factor * ell.arc[0]);
  const Double twice_c = 2 * std::cos(2 * mu);
  Double b1 = 0, b2 = 0;
  // Runs from the highest coefficient down, since each step uses the two before it. The first pass
  // gives b0 = foot[4], and after the last one b1 is the factor of sin(2 mu).
  for (int k = 4; k >= 0; --k) {
    const Double b0 = twice_c * b1 - b2 + ell.foot[k];
    b2 = b1;
    b1 = b0;
  }
  const Double phi1 = mu + b1 * std::sin(2 * mu);

  const Double s1 = std::sin(phi1);
  const Double c1 = std::cos(phi1);
  const Double t1 = s1 / c1;
  const Double t12 = t1 * t1;
  const Double t14 = t12 * t12;
  const Double t16 = t14 * t12;
  const Double eta2 = ell.ep2 * c1 * c1;
  const Double eta4 = eta2 * eta2;
  const Double n1 = ell.c / std::sqrt(1 + eta2);
  // Y as an angle: scale removed, then divided by the prime-vertical radius at the foot point.
  // Both series below are powers of u.
  const Double u = y / (PlaneRectScale * n1);
  const Double u2 = u * u;
  const Double u4 = u2 * u2;
  const Double u6 = u4 * u2;
  const Double u8 = u4 * u4;

  // Starts at the foot-point latitude and corrects it by even powers of u, so the side of the
  // meridian does not matter. With y = 0 the result is phi1 exactly.
  const Double lat =
      phi1 - t1 / 2 * (1 + eta2) * u2 +
      t1 / 24 * (5 + 3 * t12 + 6 * eta2 - 6 * t12 * eta2 - 3 * eta4 - 9 * t12 * eta4) * u4 -
      t1 / 720 * (61 + 90 * t12 + 45 * t14 + 107 * eta2 - 162 * t12 * eta2 - 45 * t14 * eta2) * u6 +
      t1 / 40320 * (1385 + 3633 * t12 + 4095 * t14 + 1575 * t16) * u8;
  // Odd powers give dl the sign of y. The factor 1 / c1 turns the distance along the parallel into
  // a longitude difference, which grows towards the pole.
  const Double dl = (1 / c1) * (u - (1 + 2 * t12 + eta2) * u2 * u / 6 +
                                (5 + 28 * t12 + 24 * t14 + 6 * eta2 + 8 * t12 * eta2) * u4 * u / 120 -
                                (61 + 662 * t12 + 1320 * t14 + 720 * t16) * u6 * u / 5040);

  Geodetic_Point out;
  out.lat = lat;
  out.lon = Zone_Meridian(z) + dl;
  if (with_scale) {
    // Taken again at the point's own latitude, because s1, c1 and t1 above belong to the foot
    // point.
    const Double cs = std::cos(lat);
    const Double eta2_at = ell.ep2 * cs * cs;
    Scale_And_Convergence(ell, {std::tan(lat), cs, eta2_at, std::sqrt(1 + eta2_at)}, dl, y, n1, out.scale,
                          out.convergence);
  }
  if (!All_Finite({out.lat, out.lon, out.scale, out.convergence})) return std::nullopt;
  return out;
}

// Direction 0 reads latitude and longitude and writes x and y; direction 1 does the reverse. Both
// also write scale and convergence. On false, from another direction, a damaged datum or a result
// that is not finite, none of the caller's variables has changed.
bool Convert_BL_XY(Integer direction, Integer zone, Double& latitude, Double& longitude, Double& x,
                   Double& y, Double& scale, Double& convergence) {
  if (direction != 0 && direction != 1) return false;
  const Plane_Rect_Ellipsoid* ell = Site_Datum_Ellipsoid();
  if (!ell) return false;
  if (direction == 0) {
    const auto p = Plane_Rect_Forward(*ell, zone, latitude, longitude);
    if (!p) return false;
    x = p->x;
    y = p->y;
    scale = p->scale;
    convergence = p->convergence;
  } else {
    const auto g = Plane_Rect_Inverse(*ell, zone, x, y);
    if (!g) return false;
    latitude = g->lat;
    longitude = g->lon;
    scale = g->scale;
    convergence = g->convergence;
  }
  return true;
}

}  // namespace brolvex
