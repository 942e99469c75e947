/*
 * Turns the plot list into a flat run of text lines, group code and value by turns, and saves them
 * in code page 932. Make_Dxf_Lines first fixes unit, scale and turn in a Dxf_Out, then appends
 * header, line types, the template and the entities to its one list. Coordinates of entities go
 * through Dxf_Out::Point and paper lengths through Dxf_Out::Length, so both stay in step with
 * those settings. The order matters: the TABLES section is opened before the template, the
 * template closes it and opens ENTITIES, and Write_Dxf_Entities closes that.
 */
#include "cadio/dxf/DxfWriter.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"
#include "plot/Drawing.h"
#include "plot/Marks.h"

namespace brolvex {
namespace {

// Multiplying by it turns radians into degrees, dividing turns degrees into radians; both uses
// occur below.
constexpr Double DegPerRad = 180.0 / 3.14159265358979;

// "#0.000000" and its kin: fixed decimals, a full stop, no "-" on a zero.
QString Fixed(Double v, int decimals) {
  QString s = QString::number(v, 'f', decimals);
  // A rounded zero holds nothing but zeros besides its sign and full stop: -0.0000001 gives
  // "-0.000000", nine characters with seven zeros, and loses the sign. "-0.500000" has only six
  // zeros and keeps it.
  if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) == s.size() - 2) s.remove(0, 1);
  return s;
}
QString F6(Double v) { return Fixed(v, 6); }

// The writer's conversions for one file.
struct Dxf_Out {
  Integer flag = 1;
  Double unit = 1;      // U: 1000 in millimetre output
  Double divisor = 1;   // L: paper mm per ground unit
  Double turn = 0;      // the sheet's turn against the site, radians
  QStringList lines;

  void Add(std::initializer_list<QString> l) { lines.append(QStringList(l)); }
  // Appends the DXF x and y of a paper point (groups cx and cx + 10).
  void Point(const char* cx, const char* cy, Double px, Double py) {
    // x is north and y is east, so y goes out under the first group code and x under the second.
    // Swapping them here once lets the callers work in the plot list's own axes.
    Double x = 0, y = 0;
    Convert_Paper_To_Ground(flag, px, py, x, y);
    Add({QString::fromLatin1(cx), F6(unit * y), QString::fromLatin1(cy), F6(unit * x)});
  }
  // With 2 mm on paper for a metre of ground, a 3 mm length gives 1.5 in metre output and 1500 in
  // millimetre output.
  QString Length(Double paper_mm) const { return F6(paper_mm / divisor * unit); }
};

// Kinds 1 to 12 run from A to L, so 3 gives C. Kinds 13 and 14 cross over to N and M, and any
// other number falls back to A.
QString Layer_Name(Integer kind) {
  if (kind == 13) return QStringLiteral("N");
  if (kind == 14) return QStringLiteral("M");
  if (kind >= 1 && kind <= 12) return QString(QChar(u'A' + (kind - 1)));
  return QStringLiteral("A");
}

// The names have to match those of the LTYPE table in Make_Dxf_Lines, since entities refer to them
// by name. A type outside 0 to 4 is drawn as CONTINUOUS.
QString Line_Type_Name(Integer type) {
  static const char* const names[] = {"CONTINUOUS", "DASHED", "HIDDEN", "CENTER", "PHANTOM"};
  return QString::fromLatin1(type >= 0 && type <= 4 ? names[type] : names[0]);
}

// A point's height for the file; no height (-9999) and no point give 0.
Double Mark_Height(Integer mark) {
  // Marks count from 1, so 0 means that a line end has no mark. The number is held against both
  // the count and the array's size before it is used as an index.
  if (mark <= 0 || mark > PlotMarkCount || mark >= static_cast<Integer>(PlotMark.size())) return 0;
  const Integer p = PlotMark[mark].PointIndex;
  if (p <= 0 || p >= static_cast<Integer>(PointH.size())) return 0;
  const Double h = PointH[p];
  return (h == NoHeight || !std::isfinite(h)) ? 0 : h;
}

void Make_Dxf_Line(Dxf_Out& o, Double x1, Double y1, Double x2, Double y2, Long color, Integer type, Double z1,
                   Double z2, Integer kind) {
  o.Add({"  0", "LINE", "  6", Line_Type_Name(type), "  8", Layer_Name(kind), " 62",
         QString::number(Get_Dxf_Color_Number(color))});
  o.Point(" 10", " 20", x1, y1);
  // Heights are ground values and not paper lengths, so they take the unit factor alone and are
  // not divided by the scale as Length does.
  o.Add({" 30", F6(o.unit * z1)});
  o.Point(" 11", " 21", x2, y2);
  o.Add({" 31", F6(o.unit * z2)});
}

void Make_Dxf_Circle(Dxf_Out& o, Double x, Double y, Double z, Long color, Integer type, Double radius,
                     Integer kind) {
  o.Add({"  0", "CIRCLE", "  6", Line_Type_Name(type), "  8", Layer_Name(kind), " 62",
         QString::number(Get_Dxf_Color_Number(color))});
  o.Point(" 10", " 20", x, y);
  o.Add({" 30", F6(o.unit * z), " 40", o.Length(radius)});
}

// Angles are stored counterclockwise from the file's x axis in radians, and the file wants
// degrees. The centre is a paper point and the radius paper millimetres; an arc lies at height 0.
void Make_Dxf_Arc(Dxf_Out& o, Double x, Double y, Double radius, Long color, Double start, Double end, Integer type,
                  Integer kind) {
  const Double start_deg = start * DegPerRad;
  // An end of 0 stands for the full turn, so an arc from 270 degrees to 0 is written as 270 to
  // 360.
  const Double end_deg = (end == 0 ? 6.28318530717958 : end) * DegPerRad;
  // Equal angles or a whole turn become a CIRCLE. The whole turn is recognised by its six-decimal
  // text, so a rounding error in the last places of the radians does not matter.
  if (start == end || (F6(end_deg) == QLatin1String("360.000000") && F6(start_deg) == QLatin1String("0.000000"))) {
    Make_Dxf_Circle(o, x, y, 0, color, type, radius, kind);
    return;
  }
  // Takes the sheet's turn off an angle and brings it back into 0 up to, but not including, 360.
  // With a turn of 30 degrees an arc from 10 to 50 becomes one from 340 to 20.
  const auto site_deg = [&](Double d) {
    d -= o.turn * DegPerRad;
    while (d < 0) d += 360;
    while (d >= 360) d -= 360;
    return d;
  };
  // Without a turn the angles are written untouched; site_deg would make an end of 360 into 0.
  const bool turned = o.turn != 0;
  o.Add({"  0", "ARC", "  6", Line_Type_Name(type), "  8", Layer_Name(kind), " 62",
         QString::number(Get_Dxf_Color_Number(color))});
  o.Point(" 10", " 20", x, y);
  o.Add({" 30", "0.000000", " 40", o.Length(radius), " 50", F6(turned ? site_deg(start_deg) : start_deg), " 51",
         F6(turned ? site_deg(end_deg) : end_deg)});
}

void Make_Dxf_Point(Dxf_Out& o, Double x, Double y, Double z, Integer kind) {
  // No line type or colour is given, so the point takes those of its layer.
  o.Add({"  0", "POINT", "  8", Layer_Name(kind)});
  o.Point(" 10", " 20", x, y);
  o.Add({" 30", F6(o.unit * z)});
}

void Make_Dxf_Triangle_Mark(Dxf_Out& o, const PlotMarkRec& m) {
  // An equilateral triangle of side s has its corners s/√3 from the centre and its sides s/(2√3)
  // from it. For s = 2 the apex lies 1.155 one way and the base 0.577 the other. Type 2 has its
  // apex towards greater X, type 3 towards smaller X.
  const Double c = 1.7320508075, s = m.Size;
  const Double apex = m.MarkType == 2 ? m.X + s / c : m.X - s / c;
  const Double base = m.MarkType == 2 ? m.X - s / (2 * c) : m.X + s / (2 * c);
  Make_Dxf_Line(o, apex, m.Y, base, m.Y - s / 2, m.Color, 0, 0, 0, m.Kind);
  Make_Dxf_Line(o, apex, m.Y, base, m.Y + s / 2, m.Color, 0, 0, 0, m.Kind);
  Make_Dxf_Line(o, base, m.Y - s / 2, base, m.Y + s / 2, m.Color, 0, 0, 0, m.Kind);
}

// The caller has checked the index. Circles and the closing POINT carry the mark's height, while
// marks made of strokes are drawn at height 0.
void Make_Dxf_Mark(Dxf_Out& o, Integer index) {
  const PlotMarkRec& m = PlotMark[index];
  const Double r = m.Size / 2.0, z = Mark_Height(index);
  switch (m.MarkType) {
    case 1:
    case 11: Make_Dxf_Circle(o, m.X, m.Y, z, m.Color, 0, r, m.Kind); break;
    case 8:
      Make_Dxf_Circle(o, m.X, m.Y, z, m.Color, 0, r, m.Kind);
      // The inner ring has 0.6 of the outer radius: a mark of size 3 gets radii of 1.5 and 0.9.
      Make_Dxf_Circle(o, m.X, m.Y, z, m.Color, 0, r * 0.6, m.Kind);
      break;
    case 2:
    case 3: Make_Dxf_Triangle_Mark(o, m); break;
    case 4: {
      // The extents are full side lengths, halved here to reach the edges from the centre.
      const Double a = m.ExtentX / 2.0, b = m.ExtentY / 2.0;
      Make_Dxf_Line(o, m.X + a, m.Y - b, m.X + a, m.Y + b, m.Color, 0, 0, 0, m.Kind);
      Make_Dxf_Line(o, m.X + a, m.Y - b, m.X - a, m.Y - b, m.Color, 0, 0, 0, m.Kind);
      Make_Dxf_Line(o, m.X - a, m.Y + b, m.X - a, m.Y - b, m.Color, 0, 0, 0, m.Kind);
      Make_Dxf_Line(o, m.X - a, m.Y + b, m.X + a, m.Y + b, m.Color, 0, 0, 0, m.Kind);
      break;
    }
    case 5:
      Make_Dxf_Line(o, m.X + r, m.Y, m.X - r, m.Y, m.Color, 0, 0, 0, m.Kind);
      Make_Dxf_Line(o, m.X, m.Y - r, m.X, m.Y + r, m.Color, 0, 0, 0, m.Kind);
      break;
    case 6:
      for (const Double d : {45.0, 135.0}) {
        Double xa = 0, ya = 0, xb = 0, yb = 0;
        Get_Plot_Mark_Diameter(index, d, xa, ya, xb, yb);
        Make_Dxf_Line(o, xa, ya, xb, yb, m.Color, 0, 0, 0, m.Kind);
      }
      break;
    default: break;
  }
  // Reached for each mark type, so even a type without a symbol of its own leaves its position in
  // the file.
  Make_Dxf_Point(o, m.X, m.Y, z, m.Kind);
}

void Make_Dxf_Arrowhead(Dxf_Out& o, const PlotLineRec& l, Double ex, Double ey, Double d) {
  // The direction d leads from the tip back along the line. Both strokes are 1.5 paper mm long and
  // open 10 degrees to either side of it.
  for (const Double phi : {d - 10.0 / DegPerRad, d + 10.0 / DegPerRad})
    Make_Dxf_Line(o, ex, ey, ex + 1.5 * std::cos(phi), ey + 1.5 * std::sin(phi), l.Color, 0, 0, 0, l.Kind);
}

void Make_Dxf_Line_Ends(Dxf_Out& o, const PlotLineRec& l) {
  Double x1 = l.X1, y1 = l.Y1, x2 = l.X2, y2 = l.Y2, d1 = 0, d2 = 0;
  if (l.Shape == 2) {
    // For an arc X1, Y1 is the centre, Size the radius, X2 the start angle and Y2 the end angle.
    // The first decorated end is therefore the arc's end and the second its start, the reverse of
    // what the field numbers suggest.
    x1 = l.X1 + l.Size * std::sin(l.Y2), y1 = l.Y1 + l.Size * std::cos(l.Y2);
    x2 = l.X1 + l.Size * std::sin(l.X2), y2 = l.Y1 + l.Size * std::cos(l.X2);
    // HalfPi minus the stored angle gives the same radius measured from the X axis, and a quarter
    // turn more gives the tangent back along the arc. The 5 degrees lean the head inwards to
    // follow the curve. An end angle of 90 degrees gives 0, then 90, then 95.
    d1 = Normalize_Angle(Normalize_Angle(HalfPi - l.Y2) + HalfPi + 5.0 / DegPerRad);
    d2 = Normalize_Angle(Normalize_Angle(HalfPi - l.X2) - HalfPi - 5.0 / DegPerRad);
  } else {
    // Each direction runs from its own end towards the other, as Make_Dxf_Arrowhead expects.
    d1 = Calc_Direction_Angle(x1, y1, x2, y2);
    d2 = Calc_Direction_Angle(x2, y2, x1, y1);
  }
  switch (l.EndDecoration) {
    case 1: Make_Dxf_Arrowhead(o, l, x1, y1, d1); break;
    case 2: Make_Dxf_Arrowhead(o, l, x2, y2, d2); break;
    case 3:
      Make_Dxf_Arrowhead(o, l, x1, y1, d1);
      Make_Dxf_Arrowhead(o, l, x2, y2, d2);
      break;
    case 4:
      // Decoration 4 puts two small rings, of 0.1 and 0.2 paper mm radius, on both ends instead of
      // arrowheads.
      for (const Double r : {0.1, 0.2}) {
        Make_Dxf_Circle(o, x1, y1, 0, l.Color, 0, r, l.Kind);
        Make_Dxf_Circle(o, x2, y2, 0, l.Color, 0, r, l.Kind);
      }
      break;
    default: break;
  }
}

// One TEXT; (x, y) is the stored corner one text height above the baseline.
void Make_Dxf_Text_Entity(Dxf_Out& o, Integer kind, const QString& text, Double y, Double x, Long color,
                          Double height, Integer angle) {
  int n = 0;
  QString t = Trim_Right_Len(text, n);
  const qsizetype sq = t.indexOf(QChar(0x33A1));  // "㎡"
  if (sq >= 0) t[sq] = QLatin1Char(' ');
  t = Convert_Circled_Digit(Trim_At_Nul(t));
  // A control character would end the value line or confuse readers.
  for (QChar& c : t)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  // Text without double-byte characters, or with a degree sign in it, gets the narrower width
  // factor.
  const bool narrow = Count_Cp932_Double_Bytes(t) == 0 || t.contains(QChar(0x00B0));
  // Angles are stored in tenths of a degree, so 900 is 90 degrees.
  const Double a = angle / 10.0;
  // Theta points from the stored corner down to the baseline. At angle 0 it is 180, so px is x
  // less one height; at 90 degrees px stays and py grows by one height.
  Double theta = 180.0 - a;
  if (theta < 0) theta += 360;
  const Double px = x + height * std::cos(theta / DegPerRad), py = y + height * std::sin(theta / DegPerRad);
  o.Add({"  0", "TEXT", "  8", Layer_Name(kind), " 62", QString::number(Get_Dxf_Color_Number(color))});
  o.Point(" 10", " 20", px, py);
  o.Add({" 30", "0.000000", " 40", o.Length(height), " 41", narrow ? QStringLiteral("0.750000")
                                                                     : QStringLiteral("0.833300"),
         "  1", t});
  Double rotation = a - o.turn * DegPerRad;
  while (rotation < 0) rotation += 360;
  while (rotation >= 360) rotation -= 360;
  // An absent group 50 means no rotation, so it is left out only when neither the text nor the
  // sheet is turned.
  if (angle != 0 || o.turn != 0) o.Add({" 50", F6(rotation)});
  // The style must be defined in the template's STYLE table, as the built-in one does.
  o.Add({"  7", "EXTFONT"});
}

void Make_Dxf_Char_Texts(Dxf_Out& o, const QString& text, Double y, Double x, Long color, Double height,
                         Integer angle, Integer layout) {
  int n = 0;
  const QString t = Trim_Right_Len(text, n);
  // The run of characters follows the text's own angle, even where layout 1 turns the single
  // characters.
  const Double a = angle / 10.0 / DegPerRad;
  Integer char_angle = 0;
  if (layout == 1) {
    // Layout 1 turns each character a quarter turn further than the run. An angle of 2800 gives
    // 3700, which is brought back to 100.
    char_angle = angle + 900;
    if (char_angle > 3600) char_angle -= 3600;
  }
  Double s = 0;
  for (const QChar c : t) {
    // Characters go out with kind 0, so they land on layer A. Being one character long, a circled
    // digit is converted here wherever it stands in the text. The y argument comes before x.
    Make_Dxf_Text_Entity(o, 0, QString(c), y + s * height * std::cos(a), x + s * height * std::sin(a), color, height,
                         char_angle);
    // A double-byte character advances by one text height and any other by 0.8 of it: at height 3,
    // by 3 mm or 2.4 mm.
    s += Count_Cp932_Double_Bytes(QString(c)) > 0 ? 1.0 : 0.8;
  }
}

// A text by its layout kind: 1 and 2 character by character, any other as one TEXT.
void Make_Dxf_Text(Dxf_Out& o, Integer kind, const QString& text, Double y, Double x, Long color, Double height,
                   Integer angle, Integer layout) {
  if (layout == 1 || layout == 2)
    Make_Dxf_Char_Texts(o, text, y, x, color, height, angle, layout);
  else
    Make_Dxf_Text_Entity(o, kind, text, y, x, color, height, angle);
}

// The drawing itself after the header and tables: the point marks, the lines
// and arcs, the texts of the plot list, then the end of the section and file.
void Write_Dxf_Entities(Dxf_Out& o) {
  // The lists count from 1 and slot 0 is passed over. The size test keeps the loop inside the
  // array should the count run ahead of it.
  for (Integer i = 1; i <= PlotMarkCount && i < static_cast<Integer>(PlotMark.size()); ++i)
    if (PlotMark[i].Deleted != -1) Make_Dxf_Mark(o, i);
  for (Integer i = 1; i <= PlotLineCount && i < static_cast<Integer>(PlotLine.size()); ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (l.Deleted == -1) continue;
    // The same four fields mean two end points for shape 1, but a centre and two angles for shape
    // 2. Other shapes are skipped together with their end decoration.
    if (l.Shape == 1)
      Make_Dxf_Line(o, l.X1, l.Y1, l.X2, l.Y2, l.Color, l.LineType, Mark_Height(l.StartMark), Mark_Height(l.EndMark),
                    l.Kind);
    else if (l.Shape == 2)
      Make_Dxf_Arc(o, l.X1, l.Y1, l.Size, l.Color, l.X2, l.Y2, l.LineType, l.Kind);
    else
      continue;
    if (l.EndDecoration != 0) Make_Dxf_Line_Ends(o, l);
  }
  for (Integer i = 1; i <= PlotTextCount && i < static_cast<Integer>(PlotText.size()); ++i) {
    const PlotTextRec& t = PlotText[i];
    if (t.Deleted == -1) continue;
    Make_Dxf_Text(o, t.Kind, t.Text, t.Y, t.X, t.Color, t.Height, t.Angle, t.Anchor);
  }
  o.Add({"  0", "ENDSEC", "  0", "EOF"});
}

// Starts with the LAYER table and no SECTION line, because the TABLES section is already open when
// it is appended. The 14 has to agree with the layers listed in Built_In_Template, which are those
// Layer_Name can return.
const char* const BuiltInTemplate[] = {
    "  0", "TABLE", "  2", "LAYER", " 70", " 14",
};

QStringList Built_In_Template() {
  QStringList l(std::begin(BuiltInTemplate), std::end(BuiltInTemplate));
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"})
    l << "  0" << "LAYER" << "  2" << name << " 70" << "  0" << " 62" << "  7" << "  6" << "CONTINUOUS";
  l << "  0" << "ENDTAB" << "  0" << "TABLE" << "  2" << "STYLE" << " 70" << "  1";
  l << "  0" << "STYLE" << "  2" << "EXTFONT" << " 70" << "  0" << " 40" << "0.000000" << " 41" << "1.000000"
    << " 50" << "0.000000" << " 71" << "  0" << " 42" << "2.500000" << "  3" << "txt" << "  4" << "";
  // Closes the STYLE table and the TABLES section, then leaves ENTITIES open for
  // Write_Dxf_Entities.
  l << "  0" << "ENDTAB" << "  0" << "ENDSEC" << "  0" << "SECTION" << "  2" << "ENTITIES";
  return l;
}

}  // namespace

void Convert_Paper_To_Ground(Integer flag, Double px, Double py, Double& x, Double& y) {
  if (flag == 0) {
    x = px, y = py;
    return;
  }
  Double ux = px, uy = py;
  // A ZuRotation of a quarter turn is the upright sheet, so only the difference from it is undone.
  const Double turn = ZuRotation - HalfPi;
  if (turn != 0) Rotate_Point(px, py, ux, uy, PaperCenterX, PaperCenterY, -turn);
  // The paper centre maps to PaperWorldX, PaperWorldY. At 2 mm to the metre, a point 10 mm from
  // the centre along X lies 5 m from PaperWorldX. The turn has to be undone first, because the
  // offsets are then along the ground axes.
  x = (ux - PaperCenterX) / PaperMmPerMetre + PaperWorldX;
  y = (uy - PaperCenterY) / PaperMmPerMetre + PaperWorldY;
}

Integer Get_Dxf_Color_Number(Long color) {
  static const std::array<std::pair<Long, Integer>, 16> table{{
      {0x000000, 0}, {0x800000, 5}, {0x008000, 1}, {0x808000, 11}, {0x000080, 2}, {0x800080, 4},
      {0x008080, 6}, {0xC0C0C0, 7}, {0x808080, 8}, {0xFF0000, 13}, {0x00FF00, 11}, {0xFFFF00, 12},
      {0x0000FF, 9}, {0xFF00FF, 14}, {0x00FFFF, 10}, {0xFFFFFF, 15},
  }};
  // Only an exact match counts; a colour one step off a palette entry, such as 0x0000FE, already
  // gives 8.
  for (const auto& [rgb, number] : table)
    if (rgb == color) return number;
  return 8;
}

QString Convert_Circled_Digit(const QString& text) {
  // The twenty digits are consecutive code points, so U+2464 gives 4 + 1 = 5.
  if (text.size() == 1 && text[0].unicode() >= 0x2460 && text[0].unicode() <= 0x2473)
    return QString::number(text[0].unicode() - 0x2460 + 1);
  return text;
}

QStringList Make_Dxf_Lines(Integer flag) {
  Dxf_Out o;
  o.flag = flag;
  o.unit = DrawingUnitMm == 1 ? 1000.0 : 1.0;
  o.divisor = flag == 1 && PaperMmPerMetre > 0 ? PaperMmPerMetre : 1.0;
  o.turn = flag != 0 ? ZuRotation - HalfPi : 0.0;

  // The sheet's extents in the file's axes: all four corners, turned back.
  Double xlow = 0, ylow = 0, xhigh = 0, yhigh = 0;
  {
    // PaperHeight runs along X and PaperWidth along Y. On a turned sheet any corner may be the
    // outermost, so two opposite ones would not do.
    const std::array<std::pair<Double, Double>, 4> corners{
        {{0, 0}, {PaperHeight, 0}, {0, PaperWidth}, {PaperHeight, PaperWidth}}};
    bool first = true;
    for (const auto& [px, py] : corners) {
      Double x = 0, y = 0;
      Convert_Paper_To_Ground(flag, px, py, x, y);
      // The first corner sets all four limits. Starting from the zeros instead would stretch the
      // extents to the origin when the site lies far from it.
      xlow = first ? x : std::min(xlow, x), xhigh = first ? x : std::max(xhigh, x);
      ylow = first ? y : std::min(ylow, y), yhigh = first ? y : std::max(yhigh, y);
      first = false;
    }
  }
  const Double u = o.unit, scale = ZuScale > 0 ? static_cast<Double>(ZuScale) : PlotScaleDenominator;
  o.Add({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$DWGCODEPAGE", "  3",
         "ANSI_932"});
  o.Add({"  9", "$EXTMIN", " 10", F6(u * ylow), " 20", F6(u * xlow), "  9", "$EXTMAX", " 10", F6(u * yhigh), " 20",
         F6(u * xhigh)});
  o.Add({"  9", "$LIMMIN", " 10", F6(u * ylow), " 20", F6(u * xlow), "  9", "$LIMMAX", " 10", F6(u * yhigh), " 20",
         F6(u * xhigh)});
  o.Add({"  9", "$DIMSCALE", " 40", QString::number(std::llround(scale)), "  0", "ENDSEC"});
  o.Add({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "  9"});
  struct Line_Type {
    const char* name;
    const char* description;
    std::vector<Double> pattern;
  };
  const Line_Type types[] = {{"CONTINUOUS", "実線", {}},
                             {"DASHED", "__ __ __ ", {2, -1}},
                             {"HIDDEN", "_ _ _ _ _ _ ", {1, -1}},
                             {"CENTER", "____ _ ____", {3.9, -0.7, 0.7, -0.7}},
                             {"PHANTOM", "_____ _ _ _____", {4, -0.7, 0.7, -0.7, 0.7, -0.7}}};
  for (const Line_Type& t : types) {
    // Pattern lengths are paper mm in the file's units.
    const auto len = [&](Double mm) { return Fixed(mm / o.divisor * u, 5); };
    // Dashes are positive and gaps negative, and the pattern's length is the sum of both: CENTER
    // gives 3.9 + 0.7 + 0.7 + 0.7 = 6 mm on paper.
    Double total = 0;
    for (const Double e : t.pattern) total += std::abs(e);
    o.Add({"  0", "LTYPE", "  2", QString::fromLatin1(t.name), t.pattern.size() == 2 && t.pattern[0] == 2 ? "70" : " 70", " 64", "  3", QString::fromUtf8(t.description),
           " 72", " 65", " 73", QStringLiteral("%1").arg(t.pattern.size(), 3), " 40",
           t.pattern.empty() ? QStringLiteral("0.000000") : len(total)});
    for (const Double e : t.pattern) o.Add({" 49", len(e)});
  }
  o.Add({"  0", "ENDTAB"});

  const QString template_path = Resolve_Path_No_Case(AppFolder + QStringLiteral("dxf2head.txt"));
  // A template that is absent or cannot be read gives no list, and the built-in one is used. A
  // file's lines are copied unchanged, so it must continue the open TABLES section and end with
  // ENTITIES opened.
  const std::optional<QStringList> head = File_Exists(template_path) ? Read_Cp932_Lines(template_path) : std::nullopt;
  o.lines.append(head ? *head : Built_In_Template());

  Write_Dxf_Entities(o);
  return o.lines;
}

bool Write_Dxf_File(const QString& path, Integer flag) {
  // Asked before anything is built or saved, so a refusal leaves an existing file untouched.
  if (!Plot_Within_Limit_Or_Told()) return false;
  return Save_File_Atomic(path, Join_Cp932_Lines(Make_Dxf_Lines(flag)));
}

}  // namespace brolvex
