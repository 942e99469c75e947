// The route's module state: the IP list and the main-point table built from
// it, the copies of the route conditions the calculations read, the working
// variables of the IP being computed, the clothoid being evaluated, and the
// results of the centre and width stakes and of the perpendicular foot.
//
// Conventions of every route table: X north, Y east, metres; direction
// angles in radians in [0, 2pi), clockwise from +X; a turn of 1 is a right
// turn, -1 a left one; a side of -1 is left and 1 right of the direction of
// rising chainage. Tables are used from slot 1; slot 0 is an all-zero record.
// The chainage breaks live with the site files (core/SiteFiles.h), the entry
// cursors of the two entry panels with the core state (core/State.h).
#pragma once

#include <QString>
#include <vector>

#include "core/PlotList.h"
#include "core/Types.h"

namespace brolvex {

// ---- The IP list: BP, the intersection points in route order, EP.
struct IpPointRec {
  QString Name;        // 16 characters, blank-filled on the right
  Double X = 0, Y = 0;
  Double R = 0;        // radius of the arc; 0 = none
  Double A1 = 0;       // parameter of the entering clothoid; 0 = none
  Double A2 = 0;       // parameter of the leaving clothoid; 0 = none
  Integer Kind = 0;    // Ip_Kind below
};

// IP kinds (Classify_Ip_Kind).
enum Ip_Kind : Integer {
  IpUnclassified = 0, IpBp = 1, IpSimpleCurve = 2, IpClothoidSymmetric = 3, IpClothoidAsymmetric = 4,
  IpConvexClothoid = 5, IpBend = 6, IpEp = 7
};

inline constexpr int IpNameLength = 16;
inline constexpr Integer MaxIpCount = 32767;
inline std::vector<IpPointRec> IpPoint(1);
inline Integer IpCount = 0;

// ---- The main-point table.
struct MainPointRec {
  QString Name;             // at most 16 characters
  Double X = 0, Y = 0;
  QString ChainageText;     // Format_Break_Chainage(Chainage)
  Double Chainage = 0;      // continuous distance; BP carries RosenStartChainage
  Double Direction = 0;     // meaning by kind (Main_Point_Kind)
  Double Radius = 0;        // the arc's radius, or the end radius of the clothoid beginning here
  Integer Turn = 0;
  Byte Kind = 0;
  Double Parameter = 0;     // A of the clothoid beginning here
  Double Length = 0;        // length of the arc or clothoid beginning here
  Double NextDirection = 0; // KA-n-2: the straight that follows
  Integer IpIndex = 0;      // the IP the point belongs to
  Double TangentDirection = 0;  // forward direction of the route here
};

// Main-point kinds and what Direction holds for each.
enum Main_Point_Kind : Byte {
  MpNone = 0,
  MpBp = 1,          // towards IP 2
  MpBc = 2,          // from BC towards the arc centre
  MpSp = 3,          // from BC towards the arc centre
  MpEc = 4,          // from the IP towards the next IP
  MpKa1 = 5,         // the entering clothoid's start tangent
  MpKe1 = 6,         // from the IP towards the next IP
  MpKe2 = 7,         // 0
  MpKa2 = 8,         // from the next IP towards the IP (the leaving clothoid described backwards)
  MpBend = 9,        // from the IP towards the next IP
  MpEp = 10          // from the second-last IP towards the last
};

inline std::vector<MainPointRec> MainPoint(1);
inline Integer MainPointCount = 0;   // 0: no route computed, or the table is stale

// ---- Copies of the route conditions taken by each build of the table.
// RosenName (core/PlotList.h): the station prefix, printed as the route name (32 characters).
inline Double RosenStartChainage = 0;
inline Single RosenStationPitch = 0; // 0 until a route has been computed
inline Single RosenPlusPitch = 0;
inline Integer RosenFirstIpNo = 0;

// ---- One clothoid of a curve.
struct ClothoidRec {
  Integer Turn = 0;
  Double I = 0;            // intersection angle of the IP
  Double A = 0;            // parameter
  Double R = 0;            // radius at the clothoid's end
  Double L = 0;            // length A^2 / R
  Double Tau = 0;          // tangent angle L / 2R
  Double X = 0, Y = 0;     // local end coordinates: along and across the start tangent
  Double DeltaR = 0;       // shift of the circle
  Double XM = 0;           // abscissa of the shifted circle's centre
  Double TK = 0;           // short tangent
  Double TL = 0;           // long tangent
  Double So = 0;           // chord from the origin to the end
  Double ArcAngle = 0;     // I - 2 tau; in CurClothoid pi/2 - tau + sigma at the evaluated point
  Double ArcLength = 0;
  Double CurveLength = 0;
  Double TangentLength = 0;   // from the IP to the clothoid's origin (KA)
  Double ExternalSecant = 0;
  Double Sigma = 0;        // polar angle of the end seen from the origin
  Double W = 0;            // (R + DeltaR) tan(I/2); in CurClothoid the signed offset of the offset point
  Double StartX = 0, StartY = 0;   // the origin (KA)
  Double KeX = 0, KeY = 0;         // the end (KE)
  Double StartDirection = 0;       // tangent at the origin, pointing into the curve
  Double EndX = 0, EndY = 0;       // the evaluated point
  Double OffsetX = 0, OffsetY = 0; // the point at offset W on the normal there
  Double OffsetAngle = 0;
  Double OffsetDistance = 0;
  Double TotalLength = 0;          // L1 + arc + L2 (entering record)
  Double Sigma2 = 0;
  Double CentralAngle = 0;         // I - tau1 - tau2 (entering record)
};

// ---- Working variables of the IP being computed (main points, drawing, sheets).
inline Integer CurIpNumber = 0;
inline Double CurveIpX = 0, CurveIpY = 0;
inline Double CurveAngle = 0;        // I; for clothoids then the arc's central angle
inline Integer CurveTurn = 0;
inline Double CurveRadius = 0, CurveTangentLength = 0;
inline Double ArcLength = 0;
inline Double CurveBcX = 0, CurveBcY = 0, CurveSpX = 0, CurveSpY = 0, CurveEcX = 0, CurveEcY = 0;
inline Double CurveCenterX = 0, CurveCenterY = 0;
inline Double ArcStartAngle = 0, ArcEndAngle = 0;   // drawing angles, exchanged for a left turn
inline ClothoidRec CurClothoid;
// Direction of the route normal towards the side last asked for.
inline Double RouteNormalDirection = 0;

// ---- Centre and width stakes: record 1 holds the last computation.
struct StakeResultRec {
  QString Name;
  QString ChainageText;
  Double X = 0, Y = 0;         // the centre point
  Double Chainage = 0;         // rounded to 4 decimals
  Double LeftX = 0, LeftY = 0, RightX = 0, RightY = 0;
};
inline std::vector<StakeResultRec> StakeResult(2);
inline Integer StakeResultCount = 0;

// ---- The perpendicular foot of a point on the route: record 1 is the working record.
struct InverseWidthRec {
  QString Name;
  Double X = 0, Y = 0;         // the examined point
  QString ChainageText;
  Double FootX = 0, FootY = 0;
  Double Chainage = 0;
  Double Offset = 0;           // negative left of the route, positive right (swapped for a river)
};
inline std::vector<InverseWidthRec> InverseWidth(2);

}  // namespace brolvex
