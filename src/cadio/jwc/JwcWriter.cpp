/*
 * Builds a Jw_cad drawing from the plot list and saves it. Make_Jwc_Bytes runs over the plot
 * lines, marks and texts, and Jwc_Out collects their records in one buffer per kind while counting
 * them. The header is composed only afterwards, because it states those counts and the position of
 * the strings, and the buffers are then joined behind it. Plot entries are numbered from 1 and
 * deleted ones are skipped in each pass. Coordinates stay in paper millimetres until Jwc_Out
 * divides them by the unit `f`, which therefore has to be set before the first record.
 */
#include "cadio/jwc/JwcWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cadio/jwc/JwcFormat.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "plot/Drawing.h"
#include "plot/Marks.h"

namespace brolvex {
namespace {

using jwc::Append;

constexpr Double RadPerDeg = Pi / 180.0;
constexpr int MaxStringBytes = 254;  // what a reader finds within its 255 bytes

// Only -1 marks an entry as deleted; any other value counts as in use.
bool Used(Integer deleted) { return deleted != -1; }

// The record area as it is written: the four record kinds apart, joined at the end.
struct Jwc_Out {
  // Used as a divisor, so it must stay above 0.
  Double f = 1;  // paper mm per drawing unit
  QByteArray lines, arcs, texts, strings, points;
  Long line_count = 0, arc_count = 0, text_count = 0, point_count = 0;

  // Paper (X vertical, Y horizontal) to the file's x and y.
  void Put_Point(QByteArray& b, Double x, Double y) const {
    // With f = 2, paper X 100 and Y 50 are stored as x 25 and y 50.
    Append<float>(b, static_cast<float>(y / f));
    Append<float>(b, static_cast<float>(x / f));
  }
  void Line(Double x1, Double y1, Double x2, Double y2, Byte type, Byte pen) {
    Put_Point(lines, x1, y1);
    Put_Point(lines, x2, y2);
    // Type and pen land at bytes 16 and 17, where the reader looks for them; with the closing two
    // bytes the record has its 22.
    Append<Byte>(lines, type), Append<Byte>(lines, pen), Append<Byte>(lines, 1), Append<Byte>(lines, 0);
    Append<qint16>(lines, 0);
    ++line_count;
  }
  // Angles in radians counter-clockwise from the horizontal paper axis; 0
  // and 0 a full circle.
  void Arc(Double x, Double y, Double radius, Double start, Double end, Byte type, Byte pen) {
    Put_Point(arcs, x, y);
    Append<float>(arcs, static_cast<float>(radius / f));
    // These two bytes put the angles at offset 14; leaving them out would shift the rest of the
    // 32-byte record.
    Append<qint16>(arcs, 10000);
    Append<qint32>(arcs, Arc_Units(start));
    Append<qint32>(arcs, Arc_Units(end));
    // The rotation, which a reader adds to both angles; here the angles are already complete.
    Append<qint32>(arcs, 0);
    Append<Byte>(arcs, type), Append<Byte>(arcs, pen), Append<Byte>(arcs, 1), Append<Byte>(arcs, 0);
    Append<qint16>(arcs, 0);
    ++arc_count;
  }
  static qint32 Arc_Units(Double radians) {
    // A quarter turn is 90 * 65,536 = 5,898,240 units.
    const Double u = std::nearbyint(radians * 180.0 / Pi * 65536.0);
    // Tested before the conversion, which is undefined out of range; the negated form sends NaN to
    // 0 too. The limit lies just under 32,768 degrees.
    if (!(u > std::numeric_limits<qint32>::min() && u < std::numeric_limits<qint32>::max())) return 0;
    return static_cast<qint32>(u);
  }
};

// Three strokes of a triangle mark: type 2 points its apex to +X, type 3 to -X.
void Write_Jwc_Triangle_Mark(const PlotMarkRec& m, Jwc_Out& o) {
  // The mark's position is the centroid of an equilateral triangle of side s: the apex lies s / √3
  // away, the base half as far on the other side. For s = 3 that is 1.732 and 0.866.
  const Double r3 = 1.7320508075, s = m.Size;
  const Double apex = m.MarkType == 2 ? m.X + s / r3 : m.X - s / r3;
  const Double base = m.MarkType == 2 ? m.X - s / (2 * r3) : m.X + s / (2 * r3);
  const Byte pen = Get_Jwc_Pen(m.Color);
  o.Line(apex, m.Y, base, m.Y - s / 2, 1, pen);
  o.Line(apex, m.Y, base, m.Y + s / 2, 1, pen);
  o.Line(base, m.Y - s / 2, base, m.Y + s / 2, 1, pen);
}

// The end decorations of a plot line: two barbs at each arrowed end (codes
// 1 to 3), or circles of 0.2 mm at both ends (code 4). An arc's first end
// lies at its end angle.
void Write_Jwc_Line_Ends(const PlotLineRec& l, Jwc_Out& o) {
  Double x1 = l.X1, y1 = l.Y1, x2 = l.X2, y2 = l.Y2, d1 = 0, d2 = 0;
  if (l.Shape == 2) {
    // Plot arcs measure angles from the horizontal Y axis, while the cosine here belongs to the
    // vertical X, hence the complement to a quarter turn.
    const Double a1 = Normalize_Angle(HalfPi - l.Y2), a2 = Normalize_Angle(HalfPi - l.X2);
    x1 = l.X1 + l.Size * std::cos(a1), y1 = l.Y1 + l.Size * std::sin(a1);
    x2 = l.X1 + l.Size * std::cos(a2), y2 = l.Y1 + l.Size * std::sin(a2);
    // The tangent pointing back into the arc, turned 5 degrees further towards the centre so that
    // the barbs follow the curve. The other end mirrors this.
    d1 = Normalize_Angle(a1 + HalfPi + 5 * RadPerDeg);
    d2 = Normalize_Angle(a2 - HalfPi - 5 * RadPerDeg);
  } else {
    d1 = Calc_Direction_Angle(x1, y1, x2, y2);
    d2 = Calc_Direction_Angle(x2, y2, x1, y1);
  }
  const Byte pen = Get_Jwc_Pen(l.Color);
  const auto barbs = [&](Double x, Double y, Double d) {
    // Each barb is 1.5 mm long and 10 degrees off the direction `d`, which points from the tip
    // into the line.
    for (const Double phi : {d - 10 * RadPerDeg, d + 10 * RadPerDeg})
      o.Line(x, y, x + 1.5 * std::cos(phi), y + 1.5 * std::sin(phi), 1, pen);
  };
  const Byte code = l.EndDecoration;
  // Code 1 decorates the first end, 2 the second and 3 both; for an arc this makes code 1 the end
  // angle.
  if (code == 1 || code == 3) barbs(x1, y1, d1);
  if (code == 2 || code == 3) barbs(x2, y2, d2);
  if (code == 4) {
    o.Arc(x1, y1, 0.2, 0, 0, Get_Jwc_Line_Type(0), pen);
    o.Arc(x2, y2, 0.2, 0, 0, Get_Jwc_Line_Type(0), pen);
  }
}

// Takes the index rather than the record because Get_Plot_Mark_Diameter needs it. Types 1 and 8
// give no strokes here; Write_Mark_Circles handles them.
void Write_Mark_Lines(Integer index, Jwc_Out& o) {
  const PlotMarkRec& m = PlotMark[index];
  const Byte pen = Get_Jwc_Pen(m.Color);
  const Double s = m.Size;
  switch (m.MarkType) {
    case 2:
    case 3: Write_Jwc_Triangle_Mark(m, o); break;
    case 4: {
      // A closed rectangle of ExtentX by ExtentY, centred on the mark.
      const Double v = m.ExtentX / 2.0, w = m.ExtentY / 2.0;
      o.Line(m.X - v, m.Y - w, m.X + v, m.Y - w, 1, pen);
      o.Line(m.X + v, m.Y - w, m.X + v, m.Y + w, 1, pen);
      o.Line(m.X + v, m.Y + w, m.X - v, m.Y + w, 1, pen);
      o.Line(m.X - v, m.Y + w, m.X - v, m.Y - w, 1, pen);
      break;
    }
    case 5:
      o.Line(m.X, m.Y - s / 2, m.X, m.Y + s / 2, 1, pen);
      o.Line(m.X - s / 2, m.Y, m.X + s / 2, m.Y, 1, pen);
      break;
    case 6:
      // Two diameters at right angles form a diagonal cross.
      for (const Double angle : {45.0, 135.0}) {
        Double xa = 0, ya = 0, xb = 0, yb = 0;
        Get_Plot_Mark_Diameter(index, angle, xa, ya, xb, yb);
        o.Line(xa, ya, xb, yb, 1, pen);
      }
      break;
    default: break;
  }
}

void Write_Mark_Circles(const PlotMarkRec& m, Jwc_Out& o) {
  const Byte pen = Get_Jwc_Pen(m.Color);
  // Size is a diameter. For Size 5, type 8 gives circles of radius 2.5 and 1.5, type 1 only the
  // larger.
  if (m.MarkType == 1 || m.MarkType == 8) o.Arc(m.X, m.Y, m.Size / 2.0, 0, 0, 1, pen);
  if (m.MarkType == 8) o.Arc(m.X, m.Y, m.Size / 2.0 * 0.6, 0, 0, 1, pen);
}

// One comma list in its 200-byte slot: the text, a NUL, blanks, a line feed.
QByteArray List_Slot(const QByteArray& text) {
  // Text over 198 bytes is cut to leave room for the NUL and the line feed. A text of 60 bytes
  // takes 60 + 1 + 138 blanks + 1 = 200, so the next slot starts where a reader expects it.
  QByteArray slot = text.left(jwc::ListSlot - 2);
  slot.append('\0');
  slot.append(QByteArray(jwc::ListSlot - 1 - slot.size(), ' '));
  slot.append('\n');
  return slot;
}

// Four digits are a minimum: 2,421 gives 0975, while values above FFFF come out longer.
QByteArray Hex4(qint64 v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

Byte Paper_Code(Integer index) {
  // Two neighbouring indexes share a code: 8 and 9 give 0, 0 and 1 give 4. The reader picks
  // between the two by the drawing's proportions.
  if (index >= 0 && index <= 9) return static_cast<Byte>(4 - index / 2);
  if (index >= 10 && index <= 13) return 4;
  return 0;
}

// The text of a plot text as it goes into the file.
QString File_Text(const PlotTextRec& t) { return Cut_To_Cp932_Bytes(Trim_At_Nul(t.Text), MaxStringBytes); }

}  // namespace

Byte Get_Jwc_Line_Type(Integer line_type) {
  // Each byte chosen is one that Jwc_Line_Type maps back to the same plot type; types outside 0 to
  // 4 are written as 1.
  static constexpr Byte table[] = {1, 2, 4, 6, 7};
  return line_type >= 0 && line_type <= 4 ? table[line_type] : 1;
}

Byte Get_Jwc_Pen(Long color) {
  // The first matching palette entry decides. Entries 1 to 7 keep their number and 8 to 15 become
  // 1 to 8, so entry 9 is pen 2; entry 0 and colours outside the palette are pen 1.
  for (int k = 0; k < 16; ++k) {
    if (Palette16[k] != color) continue;
    if (k == 0) return 1;
    return static_cast<Byte>(k <= 7 ? k : k - 7);
  }
  return 1;
}

// Finds both ends of a text's baseline from its anchor point, with `angle` in tenths of a degree.
// At angle 0, mode 2, X 100, Y 50, height 4 and width factor 3, the baseline runs from (96, 50) to
// (96, 62).
void Calc_Jwc_Text_Baseline(Integer mode, Double x, Double y, Integer angle, Double height, Double width_factor,
                            Double& x1, Double& y1, Double& x2, Double& y2) {
  const Double theta = angle * Pi / 1800.0;
  x1 = x, y1 = y;
  const bool upright = angle >= 900 && angle <= 2700;
  // In mode 3, and in mode 4 from 90 to 270 degrees, the given point already is the baseline
  // start; otherwise it lies one height off it.
  if (mode != 3 && !(mode == 4 && upright)) {
    x1 = x - height * std::cos(theta);
    y1 = y + height * std::sin(theta);
  }
  x2 = x1 + width_factor * height * std::sin(theta);
  y2 = y1 + width_factor * height * std::cos(theta);
}

QByteArray Make_Jwc_Bytes() {
  Jwc_Out o;
  // The unit: the longer side of the whole sheet spans 518 units.
  o.f = (PaperWidth > PaperHeight ? PaperWidth : PaperHeight) / static_cast<Double>(jwc::UnitsAcrossSheet);
  if (!(o.f > 0)) o.f = 1;
  // Published for code that works with the drawing last written; the line above has already
  // replaced a zero or NaN unit by 1.
  JwcUnitFactor = o.f;

  // Entry 0 of each list is not used, so the last valid index is the size less one.
  const Integer lines = std::min<Integer>(PlotLineCount, Integer(PlotLine.size() - 1));
  const Integer marks = std::min<Integer>(PlotMarkCount, Integer(PlotMark.size() - 1));
  const Integer texts = std::min<Integer>(PlotTextCount, Integer(PlotText.size() - 1));

  // Text kinds: the first ten distinct heights, in order of appearance.
  std::vector<Single> heights;
  for (Integer i = 1; i <= texts; ++i) {
    const PlotTextRec& t = PlotText[i];
    if (Used(t.Deleted) && std::find(heights.begin(), heights.end(), t.Height) == heights.end())
      heights.push_back(t.Height);
  }
  // The format's table has ten usable kinds; texts of any further height are still written, as
  // kind 1.
  if (heights.size() > 10) heights.resize(10);
  const int n = static_cast<int>(heights.size());
  std::array<qint16, 11> sizes{};
  const auto tenths = [](Double v) {
    return static_cast<qint16>(std::clamp<Double>(std::nearbyint(v), -32768, 32767));
  };
  // Unused kinds continue in steps of 1 mm from the last height: with 3 and 5 mm in use the table
  // reads 30, 50, 60, 70 and so on to 130 tenths.
  for (int i = 1; i <= 10; ++i)
    sizes[i] = i <= n ? tenths(static_cast<Single>(heights[i - 1] * 10.0f))
                      : tenths((n > 0 ? static_cast<Single>(heights[n - 1] * 10.0f) : 0.0f) + (i - n) * 10.0);

  // Records: lines, then arcs, as the plot lines and marks give them.
  for (Integer i = 1; i <= lines; ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (!Used(l.Deleted)) continue;
    if (l.Shape == 1) o.Line(l.X1, l.Y1, l.X2, l.Y2, Get_Jwc_Line_Type(l.LineType), Get_Jwc_Pen(l.Color));
    // Codes 1 to 3 produce line records and code 4 circles, so the ends are written from this loop
    // or from the arc loop below, never from both.
    if (l.EndDecoration >= 1 && l.EndDecoration <= 3) Write_Jwc_Line_Ends(l, o);
  }
  for (Integer i = 1; i <= marks; ++i)
    if (Used(PlotMark[i].Deleted)) Write_Mark_Lines(i, o);
  for (Integer i = 1; i <= lines; ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (!Used(l.Deleted)) continue;
    if (l.Shape == 2)
      o.Arc(l.X1, l.Y1, l.Size, l.X2, l.Y2, Get_Jwc_Line_Type(l.LineType), Get_Jwc_Pen(l.Color));
    if (l.EndDecoration == 4) Write_Jwc_Line_Ends(l, o);
  }
  for (Integer i = 1; i <= marks; ++i)
    if (Used(PlotMark[i].Deleted)) Write_Mark_Circles(PlotMark[i], o);

  for (Integer i = 1; i <= texts; ++i) {
    const PlotTextRec& t = PlotText[i];
    if (!Used(t.Deleted)) continue;
    const QString text = File_Text(t);
    Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The width is half a height per byte, measured on the shortened text so that the baseline
    // fits what is stored: 6 bytes at height 4 span 12 mm.
    Calc_Jwc_Text_Baseline(Integer(t.Anchor + 2), t.X, t.Y, t.Angle, t.Height, Count_Text_Bytes(text) * 0.5, x1,
                           y1, x2, y2);
    const auto at = std::find(heights.begin(), heights.end(), t.Height);
    const Byte kind = at == heights.end() ? 1 : static_cast<Byte>(at - heights.begin() + 1);
    o.Put_Point(o.texts, x1, y1);
    o.Put_Point(o.texts, x2, y2);
    // The offset of this text's string in the string block, so it must be taken before the string
    // is appended below.
    Append<qint32>(o.texts, static_cast<qint32>(o.strings.size()));
    Append<Byte>(o.texts, kind), Append<Byte>(o.texts, 1);
    Append<qint16>(o.texts, 0);
    ++o.text_count;
    o.strings += To_Cp932(text);
    o.strings.append('\0');
  }
  // Marks of whatever type also leave a point at their position, besides the strokes or circles
  // written above.
  for (Integer i = 1; i <= marks; ++i) {
    const PlotMarkRec& m = PlotMark[i];
    if (!Used(m.Deleted)) continue;
    o.Put_Point(o.points, m.X, m.Y);
    Append<Byte>(o.points, 1), Append<Byte>(o.points, Get_Jwc_Pen(m.Color));
    Append<qint16>(o.points, 0);
    ++o.point_count;
  }

  // The header area.
  const Double scale = PaperMmPerMetre > 0 ? 1000.0 / PaperMmPerMetre : 0.0;
  // 40 bytes of signature, 64 of name and 96 of blanks with a line feed fill the 200 bytes before
  // the first list.
  QByteArray b(jwc::Signature, jwc::SignatureSize);
  b += QByteArray("BrolvexPC  Ver 2.64.8").leftJustified(64, ' ');
  b += QByteArray(95, ' ') + '\n';
  // The field positions matter: the counts are fields 0 to 3, the scale 9, the paper code 11 and
  // the unit count 30. Adding or removing a constant would make the reader take wrong values.
  QByteArray first = QByteArray::number(o.line_count) + ',' + QByteArray::number(o.arc_count) + ',' +
                     QByteArray::number(o.text_count) + ',' + QByteArray::number(o.point_count) + ",0,0,0,0,0," +
                     QByteArray::number(static_cast<qint64>(std::nearbyint(scale))) + ",0," +
                     QByteArray::number(Paper_Code(PaperIndex)) + ",1,1,0,0,5,10,2,1,1,2,2,3,3,5,5,0,0,0," +
                     QByteArray::number(jwc::UnitsAcrossSheet) + ",0";
  b += List_Slot(first);
  b += List_Slot("0.5,0,1.5,15,2,1,1,1,1,3,0,0,0,0,0,0,0,0,0,1000,1000,100,200,300,500,0,0,1");
  // The file position of the string block, which follows lines, arcs and texts.
  const qint64 string_at = jwc::RecordArea + o.lines.size() + o.arcs.size() + o.texts.size();
  const QByteArray at_hex = Hex4(string_at), size_hex = Hex4(o.strings.size());
  b += List_Slot(at_hex + ':' + QByteArray(std::min<qsizetype>(size_hex.size(), 6), '0') + ',' + at_hex + ':' +
                 size_hex + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,215,0");
  // With the 22 bytes of the next table this brings the header to 1,731, the offset from which
  // text heights are read.
  b += QByteArray(404 + 404 + 101, '\0');
  for (const qint16 v : {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}) Append<qint16>(b, v);
  for (int twice = 0; twice < 2; ++twice)
    for (const qint16 v : sizes) Append<qint16>(b, v);
  for (const qint16 v : {0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5}) Append<qint16>(b, v);
  for (int i = 0; i < 16; ++i) Append<float>(b, static_cast<float>(scale));
  b += QByteArray(16 + 256 + 16 + 256, '\1');
  // The last 16 bytes complete the header's 2,421; a change of length in any table above would
  // displace the records.
  for (int i = 0; i < 16; ++i) Append<Byte>(b, static_cast<Byte>(i * 16));

  // The reader relies on this order, with the strings between the text and point records.
  b += o.lines + o.arcs + o.texts + o.strings + o.points;
  b += QByteArray(jwc::NameBlocksSize, '\0');
  return b;
}

// The limit check comes first and stops the chain: when it fails, no bytes are built,
// JwcUnitFactor keeps its value and nothing is saved.
bool Write_Jwc_File(const QString& path) { return Plot_Within_Limit_Or_Told() && Save_File_Atomic(path, Make_Jwc_Bytes()); }

}  // namespace brolvex
