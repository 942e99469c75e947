/*
 * Builds two fixed-width text sheets of the route, the centre points and the main points, writes
 * them to one work file and opens it in the text form. Each sheet has a function that returns its
 * lines, empty when there is no route, and a Write function that refuses or saves. The centre
 * sheet merges pitch stations and main points into one list sorted by chainage; the main-point
 * sheet walks the IP list and writes one block per IP according to its radius and clothoid
 * parameters. Both depend on the main-point table being computed first, and their number columns
 * follow ChainageDecimals.
 */
#include "route/Route_Sheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "route/Chainage_Text.h"
#include "route/Clothoid_Pair.h"
#include "route/Curve_Formulas.h"
#include "route/Ip_File.h"
#include "route/Main_Points.h"
#include "route/Route_Normal.h"
#include "route/Route_Stakes.h"

namespace brolvex {
namespace {

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
// The last w characters (the whole text when shorter).
QString Last(const QString& s, int w) { return s.right(w); }
// Right-aligned in w: blanks in front, only the last w characters kept.
QString Right_In(const QString& s, int w) { return Last(Blanks(w) + s, w); }
QString Left_In(const QString& s, int w) { return Fixed_Text(s, w); }

// Main points and IPs are both numbered from 1, so index 0 is not part of either list.
const MainPointRec& Mp(int k) { return MainPoint[std::size_t(k)]; }
const IpPointRec& Ip(int i) { return IpPoint[std::size_t(i)]; }

bool Save_And_Show(const QStringList& lines) {
  const QString path = Route_Sheet_Path();
  if (!Save_Cp932_Lines(path, lines)) {
    Show_Message(QStringLiteral("作業ファイルを書き込めません。") + path);
    return false;
  }
  // Set only after a successful write and before the form opens; a failed write keeps the earlier
  // path.
  WorkFilePath = path;
  Services().Show_frmText();
  return true;
}

// ---- The centre-point sheet ----------------------------------------------------------

const QString CenterTitle = QStringLiteral("中 心 点 座 標 計 算 書");
// The blanks here line up with the widths used in Center_Line, so a change to one needs the same
// change in the other.
const QString CenterHeader = QStringLiteral(
    u"点名\u3000\u3000\u3000 中心杭\u3000\u3000       単距離\u3000\u3000追加距離\u3000\u3000  Ｘ座標\u3000\u3000   "
    u"\u3000Ｙ座標\u3000 \u3000   接線方向角\u3000\u3000  弦  長 \u3000 \u3000弦方向角 ");

QString Center_Angle(Double radians) {
  return Format_Angle_Dms(Convert_To_Dms(1, radians), ChainageDecimals == 2 ? 2 : 0);
}

// Each line also describes the step to the next one: the distance, the chord and the chord's
// direction. The list must therefore be sorted already, and the last line leaves the distance and
// chord columns blank.
QString Center_Line(const std::vector<StakeResultRec>& list, std::size_t i) {
  const int n = ChainageDecimals + 2;
  const StakeResultRec& r = list[i];
  const bool last = i + 1 == list.size();
  QString line = Left_In(r.Name, 10);
  line += QLatin1Char(' ') + Left_In(r.ChainageText, 14);
  // The difference of two chainages: 20 followed by 40 prints 20. Eight characters hold up to
  // 999.9999 at 4 decimals.
  line += QLatin1Char(' ') + (last ? Blanks(8) : Right_In(Format_Decimals(list[i + 1].Chainage - r.Chainage, n), 8));
  line += Blanks(2) + Right_In(Format_Decimals(r.Chainage, n), 10);
  line += Blanks(2) + Right_In(Format_Decimals(r.X, n), 13);
  line += Blanks(2) + Right_In(Format_Decimals(r.Y, n), 13);
  // Evaluated for each line anew, which overwrites RouteNormalDirection, and CurClothoid on a
  // clothoid.
  line += Blanks(3) + Right_In(Center_Angle(Calc_Tangent_Direction(r.Chainage)), 12);
  if (last) return line + Blanks(1 + 8);
  const StakeResultRec& next = list[i + 1];
  line += QLatin1Char(' ') + Right_In(Format_Decimals(Calc_Distance(r.X, r.Y, next.X, next.Y), n), 8);
  line += Blanks(3) + Right_In(Center_Angle(Calc_Direction_Angle(r.X, r.Y, next.X, next.Y)), 12);
  return line;
}

// ---- The main-point sheet ------------------------------------------------------------

const QString PointHeading =
    QStringLiteral("点  名                     Ｘ 座 標       Ｙ 座 標     中心杭                    追加距離       接線方向角");
const QString ChainageHeading = QStringLiteral("中心杭            追加距離");

struct Sheet_Format {
  // Taken from the setting when the object is made, so one sheet keeps one number of decimals
  // throughout.
  int d = ChainageDecimals + 2;
  // A number has at least one character, so 12 blanks in front are enough to fill 13.
  QString C13(Double v) const { return Last(Blanks(12) + Format_Decimals(v, d), 13); }
  QString C12(Double v) const { return Last(Blanks(12) + Format_Decimals(v, d), 12); }
  QString Cell(Double v) const { return Format_Sheet_Cell(v, d); }
  static QString Ang(Double a) { return Format_Angle_Dms(Convert_To_Dms(1, a), 2); }
  QString Ch(const QString& t, Double v) const { return Left_In(t.trimmed() + Blanks(12), 13) + C13(v); }
  QString Position(const IpPointRec& ip) const {
    return QStringLiteral("IP: ") + Left_In(ip.Name.trimmed(), 20) + QStringLiteral("X= ") + C13(ip.X) +
           QStringLiteral("    Y= ") + C13(ip.Y);
  }
};

// The list starts with BP, so index 2 is the first real IP and gets RosenFirstIpNo itself; with a
// first number of 1, index 4 prints 3.
QString Ip_Number(int i) { return Format_Decimals(i - 2 + RosenFirstIpNo, 0); }

void End_Block(QStringList& out, const Sheet_Format& f, int i, const QString& label) {
  out << label + QStringLiteral(u"    \u3000\u3000\u3000") + Blanks(30) + QStringLiteral("    ") + f.Position(Ip(i));
  out << ChainageHeading;
}

void Write_Sheet_Bp_Block(QStringList& out, const Sheet_Format& f) {
  out << QStringLiteral("主 要 点 計 算 書");
  End_Block(out, f, 1, QStringLiteral(u"ＢＰ\u3000 "));
  out << f.Ch(Mp(1).ChainageText, Mp(1).Chainage) << QString() << QString();
}

void Write_Sheet_Ep_Block(QStringList& out, const Sheet_Format& f, int i) {
  End_Block(out, f, i, QStringLiteral(u"ＥＰ\u3000 "));
  QString text;
  // Blank text and 0 are what gets printed if no main point belongs to this IP.
  Double chainage = 0;
  Get_Ip_Sheet_Chainage(i, text, chainage);
  out << f.Ch(text, chainage) << QString();
}

// The main points of IP i in table order; a curve with both clothoids leaves
// out its BC and EC, which repeat KE-n-1 and KE-n-2.
std::vector<const MainPointRec*> Collect_Ip_Main_Points(int i) {
  // Absolute values, so a parameter counts whatever its sign.
  const bool both = std::fabs(Ip(i).A1) > 0 && std::fabs(Ip(i).A2) > 0;
  std::vector<const MainPointRec*> out;
  for (int k = 1; k <= MainPointCount; ++k) {
    const MainPointRec& m = Mp(k);
    if (m.IpIndex != i) continue;
    if (both && (m.Kind == MpBc || m.Kind == MpEc)) continue;
    // Pointers into the MainPoint table, good only until the main points are computed again; the
    // caller uses them at once.
    out.push_back(&m);
  }
  return out;
}

void Write_Sheet_Point_List(QStringList& out, const Sheet_Format& f, int i) {
  out << PointHeading;
  for (const MainPointRec* p : Collect_Ip_Main_Points(i)) {
    const MainPointRec& m = *p;
    out << Left_In(m.Name.trimmed(), 20) + QStringLiteral("    ") + f.Cell(m.X) + QStringLiteral("    ") +
               f.Cell(m.Y) + QStringLiteral("    ") + Left_In(m.ChainageText.trimmed(), 20) +
               QStringLiteral("    ") + f.Cell(m.Chainage) + QStringLiteral("    ") + f.Ang(m.TangentDirection);
  }
  out << QString() << QString();
}

QString Clothoid_Caption(const IpPointRec& ip) {
  switch (ip.Kind) {
    case IpClothoidSymmetric: return QStringLiteral("クロソイド基本型 対称");
    case IpClothoidAsymmetric: return QStringLiteral("クロソイド基本型 非対称");
    case IpConvexClothoid:
      // Symmetry is an exact comparison of the two parameters, signs included.
      return ip.A1 == ip.A2 ? QStringLiteral("クロソイド凸型 対称") : QStringLiteral("クロソイド凸型 非対称");
    default: return QString();
  }
}

// L, tau, the shift, X, Y and sigma of one clothoid.
QString Element_Columns(const Sheet_Format& f, const ClothoidRec& e) {
  const QString gap = QStringLiteral("    ");
  return f.Cell(e.L) + gap + Last(gap + f.Ang(e.Tau), 13) + gap + f.Cell(e.DeltaR) + gap + f.Cell(e.X) + gap +
         f.Cell(e.Y) + gap + Last(gap + f.Ang(e.Sigma2), 13);
}

// The clothoid records the sheet prints for IP i (with only a leaving
// clothoid, E1 shows it); the radius they were computed with.
Double Calc_Sheet_Clothoids(int i, ClothoidRec& e1, ClothoidRec& e2) {
  const IpPointRec& ip = Ip(i);
  const Double a1 = std::fabs(ip.A1), a2 = std::fabs(ip.A2);
  Double r = std::fabs(ip.R);
  if (r == 0) {
    // A convex clothoid: the radius where its two clothoids meet.
    Calc_Ip_Angle(i, e1, e2);
    // Each clothoid turns by A * A / (2 * R * R), and without an arc between them the two turns
    // add up to the angle I. With both parameters 100 and I = 0.5 the radius is 141.42, and each
    // clothoid turns 0.25.
    r = std::sqrt((a1 * a1 + a2 * a2) / (2 * e1.I));
  }
  // An angle of 0 makes the radius infinite; the finite test keeps it away from the pair
  // calculation.
  const bool computed = std::isfinite(r) && r > 0 && Calc_Clothoid_Pair(i, r, e1, e2);
  if (computed && a1 == 0) {
    // Only the leaving clothoid: the first element row shows it.
    const ClothoidRec own = e1;
    // e1 is overwritten as a whole, so the lengths of the entire curve, which stay with the first
    // record, are put back from the copy.
    e1 = e2;
    e1.ArcLength = own.ArcLength;
    e1.TotalLength = own.TotalLength;
    e1.TangentLength = own.TangentLength;
  }
  return r;
}

void Write_Sheet_Clothoid_Block(QStringList& out, const Sheet_Format& f, int i) {
  const IpPointRec& ip = Ip(i);
  ClothoidRec e1, e2;
  const Double r = Calc_Sheet_Clothoids(i, e1, e2);
  const QString gap = QStringLiteral("    ");
  out << QStringLiteral("ＩＰ") + Ip_Number(i) + gap + Left_In(Clothoid_Caption(ip), 20) + QStringLiteral("IA= ") +
             Left_In(f.Ang(e1.I), 16) + f.Position(ip);
  out << QStringLiteral(
      "       Ｒ                Ａ             Ｌ               τ                △Ｒ          Ｘ             Ｙ    "
      "           σ");
  // The radius as entered, with its sign; the computed one is shown only where none was entered.
  const Double shown_r = ip.R != 0 ? ip.R : r;
  out << f.C13(shown_r) + gap + (ip.A1 != 0 ? f.C13(ip.A1) : Blanks(13)) + gap + Element_Columns(f, e1);
  // One line is written in either branch, so the block keeps its height.
  if (ip.A2 == 0) {
    out << QString();
  } else {
    // 17 blanks are the 13 of the radius column and the gap of 4, which puts A2 right under A1.
    QString line = Blanks(17) + f.C13(ip.A2);
    // Second elements appear only for two differing clothoids: equal ones share the first row, and
    // a lone leaving clothoid has already been moved into it.
    if (ip.A1 != 0 && ip.A1 != ip.A2) line += gap + Element_Columns(f, e2);
    out << line;
  }
  out << QString();
  out << QStringLiteral(
      "      ＸＭ           ＴＫ           ＴＬ           Ｓｏ           ＬＣ           ＣＬ           Ｄ１           Ｄ２");
  const Double t1 = e1.TangentLength, t2 = e2.TangentLength;
  // A tangent length that is not positive leaves its column blank instead of printing 0.
  out << f.Cell(e1.XM) + gap + f.Cell(e1.TK) + gap + f.Cell(e1.TL) + gap + f.Cell(e1.So) + gap + f.Cell(e1.ArcLength) +
             gap + f.Cell(e1.TotalLength) + gap + (t1 > 0 ? f.Cell(t1) : Blanks(12)) + gap +
             (t2 > 0 ? f.Cell(t2) : Blanks(12));
  if (ip.A1 != 0 && ip.A2 != 0 && ip.A1 != ip.A2)
    out << f.Cell(e2.XM) + gap + f.Cell(e2.TK) + gap + f.Cell(e2.TL) + gap + f.Cell(e2.So);
  else
    out << QString();
  out << QString();
  Write_Sheet_Point_List(out, f, i);
}

// The simple-curve elements the sheet prints, from the intersection angle
// and the radius; TL and CL also into the working variables.
struct Curve_Sheet_Elements {
  // The order matters twice: the braces in Calc_Curve_Sheet_Elements and the names unpacked in
  // Write_Sheet_Curve_Block both follow it by position, and since the fields share one type a swap
  // would go unnoticed.
  Double tl, sl, cl, chord, m;
};
Curve_Sheet_Elements Calc_Curve_Sheet_Elements(Double angle, Double r) {
  const Curve_Sheet_Elements e{Calc_Curve_TL(angle, r), Calc_Curve_SL(angle, r), Calc_Curve_Length(angle, r),
                               Calc_Curve_Chord(angle, r), Calc_Curve_M(angle, r)};
  CurveTangentLength = e.tl;
  ArcLength = e.cl;
  return e;
}

void Write_Sheet_Curve_Block(QStringList& out, const Sheet_Format& f, int i) {
  const IpPointRec& ip = Ip(i);
  // Must precede the next line, which reads the angle from CurveAngle.
  Calc_Simple_Curve(i);
  const Double angle = CurveAngle;
  // The formulas get the radius without its sign; the printed R further down keeps it.
  const auto [tl, sl, cl, chord, m] = Calc_Curve_Sheet_Elements(angle, std::fabs(ip.R));
  const QString gap = QStringLiteral("    ");
  out << QStringLiteral("ＩＰ") + Ip_Number(i) + QStringLiteral("    単曲線") + Blanks(10) +
             Left_In(QStringLiteral("IA= ") + f.Ang(angle), 20) + gap + f.Position(ip);
  out << QStringLiteral(u"      Ｒ         \u3000    Ｔ            ＣＬ           ＳＬ           Ｌ              Ｍ");
  out << f.C12(ip.R) + gap + f.Cell(tl) + gap + f.Cell(cl) + gap + f.Cell(sl) + gap + f.Cell(chord) + gap + f.Cell(m);
  out << QString();
  Write_Sheet_Point_List(out, f, i);
}

void Write_Sheet_Bend_Block(QStringList& out, const Sheet_Format& f, int i) {
  // Reads both neighbours, so i must lie strictly between the first and the last IP.
  const IpPointRec &a = Ip(i - 1), &o = Ip(i), &b = Ip(i + 1);
  Double c = Calc_Included_Angle(a.X, a.Y, o.X, o.Y, b.X, b.Y);
  // Brings the angle to the inner side of the bend: 3.5 becomes 2.7832, and the deflection is then
  // 0.3584. An IP on a straight line gives Pi and a deflection of 0.
  if (c > Pi) c = TwoPi - c;
  const Double deflection = Pi - c;
  out << QStringLiteral("ＩＰ") + Ip_Number(i) + QStringLiteral("    折れ点") + Blanks(10) +
             Left_In(QStringLiteral("IA= ") + f.Ang(deflection), 20) + QStringLiteral("    ") + f.Position(o);
  out << ChainageHeading;
  QString text;
  Double chainage = 0;
  Get_Ip_Sheet_Chainage(i, text, chainage);
  out << f.Ch(text, chainage) << QString();
}

}  // namespace

// Both sheets use this one path, so a new sheet takes the place of the one before.
QString Route_Sheet_Path() { return Settings_File(QStringLiteral("Dummy.txt")); }

// k is the number of decimals, except that 1 asks for an angle in degrees, minutes and seconds.
// Values with 2 to 4 decimals get 11 characters and those with 6 get 14; any other k gives an
// empty cell, which matters when the decimals come from a setting.
QString Format_Sheet_Cell(Double value, int k) {
  switch (k) {
    case 2:
    case 3:
    case 4: return Right_In(Format_Decimals(value, k), 11);
    case 6: return Right_In(Format_Decimals(value, 6), 14);
    case 1: return Right_In(Format_Angle_Dms(Convert_To_Dms(0, Round_Angle_Unit(value, 1)), 0), 11);
    default: return QString();
  }
}

void Sort_Stake_List(int count, std::vector<StakeResultRec>& list) {
  // Keeps the end iterator inside the list; entries beyond count stay where they are.
  count = std::clamp(count, 0, int(list.size()));
  // Chainages compared to 6 decimals: a main point computed along the
  // route carries rounding noise and must not slip before the pitch line
  // of the same chainage.
  std::stable_sort(list.begin(), list.begin() + count, [](const StakeResultRec& a, const StakeResultRec& b) {
    // 99.9999999 and 100 both round to 100 and so count as equal; the stable sort then keeps the
    // order in which they were added.
    return Round_Decimals(a.Chainage, 6) < Round_Decimals(b.Chainage, 6);
  });
}

QStringList Center_Sheet_Lines() {
  if (RosenStationPitch == 0 || MainPointCount < 2) return {};
  const Double ep = Mp(MainPointCount).Chainage;
  // The plus pitch is used only when it is positive and finer than the station pitch.
  const Double p = RosenPlusPitch > 0 && RosenPlusPitch < RosenStationPitch ? RosenPlusPitch : RosenStationPitch;
  // With a negative pitch the loop below would move away from EP and never end.
  if (!(p > 0)) return {};
  std::vector<StakeResultRec> list;
  const Double q = RosenStartChainage / p;
  Double v = std::trunc(q) * p;
  // trunc goes towards 0, so a negative start needs one step more. With a pitch of 20, a start of
  // 105 gives 100 and the loop begins at 120; a start of -105 gives -120 and the loop begins at
  // -100.
  if (q < 0 && q != std::trunc(q)) v -= p;
  if (RosenStartChainage != 0) {
    if (Calc_Stake_Point(nullptr, RosenStartChainage, 0, 0, 0)) {
      // A copy of the centre result, which later calls of Calc_Stake_Point reuse; the start line
      // gets its own name.
      StakeResultRec rec = StakeResult[1];
      rec.Name = Format_Chainage_Text(RosenStartChainage);
      list.push_back(rec);
    }
  } else {
    // One step before 0, since the loop adds the pitch first and then begins at station 0.
    v = -p;
  }
  for (;;) {
    v += p;
    // Stops short of EP, which the main points add below.
    if (!(v < ep)) break;
    Format_Chainage_Text(v);   // rounds v to 6 decimals, so the steps do not drift
    // A station that the breaks put beyond the route has no line.
    if (Calc_Stake_Point(nullptr, Calc_Break_Distance(v), 0, 0, 0)) list.push_back(StakeResult[1]);
  }
  // Starts at 2 because the first record is already there as the start line or as station 0.
  for (int k = 2; k <= MainPointCount; ++k) {
    const MainPointRec& m = Mp(k);
    // The KE-1 or KE-2 at the same place has its own line, so the BC or EC would repeat it.
    if (m.Kind == MpBc && Mp(k - 1).Kind == MpKe1) continue;
    if (m.Kind == MpEc && k < MainPointCount && Mp(k + 1).Kind == MpKe2) continue;
    StakeResultRec rec;
    if (Calc_Stake_Point(nullptr, m.Chainage, 0, 0, 0)) rec = StakeResult[1];
    // Chainage and position are taken from the table, so a main point is listed even where the
    // stake calculation gave nothing.
    rec.Chainage = m.Chainage;
    rec.X = m.X;
    rec.Y = m.Y;
    rec.Name = m.Name.trimmed();
    list.push_back(rec);
  }
  Sort_Stake_List(int(list.size()), list);
  QStringList out{CenterTitle, CenterHeader};
  for (std::size_t i = 0; i < list.size(); ++i) out << Center_Line(list, i);
  return out;
}

void Write_Center_Sheet() {
  StakeResultCount = 0;
  Recalc_Main_Points();
  const QStringList lines = Center_Sheet_Lines();
  if (lines.isEmpty()) {
    Tell_Refusal(NoRouteMessage);
    return;
  }
  Save_And_Show(lines);
}

// Takes the last main point of IP i and the last one of the IPs before it and returns the distance
// between them: 180 after 120 gives 60. If IP i has no main point, it returns 0 and leaves text
// and chainage untouched, so callers set them beforehand.
Double Get_Ip_Sheet_Chainage(int i, QString& text, Double& chainage) {
  int own = 0, before = 0;
  for (int k = 1; k <= MainPointCount; ++k) {
    if (Mp(k).IpIndex == i) own = k;
    if (Mp(k).IpIndex < i) before = k;
  }
  if (own == 0) return 0;
  text = Mp(own).ChainageText.trimmed();
  chainage = Mp(own).Chainage;
  return chainage - (before > 0 ? Mp(before).Chainage : 0);
}

QStringList Main_Point_Sheet_Lines() {
  Calc_Main_Points();
  if (IpCount < 2 || MainPointCount < 2) return {};
  const Sheet_Format f;
  QStringList out;
  // BP and EP by their place in the list: a list's ends never get an
  // interior block, which would need a neighbour on both sides.
  for (int i = 1; i <= IpCount; ++i) {
    // The clothoid test has to come before the radius test, as a curve with clothoids can have a
    // radius too; what has neither is a bend.
    const IpPointRec& ip = Ip(i);
    if (i == 1) Write_Sheet_Bp_Block(out, f);
    else if (i == IpCount) Write_Sheet_Ep_Block(out, f, i);
    else if (std::fabs(ip.A1) > 0 || std::fabs(ip.A2) > 0) Write_Sheet_Clothoid_Block(out, f, i);
    else if (std::fabs(ip.R) > 0) Write_Sheet_Curve_Block(out, f, i);
    else Write_Sheet_Bend_Block(out, f, i);
  }
  return out;
}

void Write_Main_Point_Sheet() {
  // The line builder computes the main points itself, unlike the one for the centre sheet, whose
  // caller does it.
  const QStringList lines = Main_Point_Sheet_Lines();
  if (lines.isEmpty()) {
    Tell_Refusal(NoRouteMessage);
    return;
  }
  Save_And_Show(lines);
}

}  // namespace brolvex
