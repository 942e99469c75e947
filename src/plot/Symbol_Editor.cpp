/*
 * Keeps the symbol editor's figures as an element list and turns it into pattern lines and back.
 * New points are snapped and arcs worked out from three points before a figure is appended, and
 * picking searches the same list by distance. Index 0 is a filler and index 1 the header, so
 * figures start at 2 and a search result of 0 can mean nothing found.
 */
#include "plot/Symbol_Editor.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "plot/Marks.h"

namespace brolvex {

Double Snap_Editor_Point(Double v) { return std::nearbyint(v / 0.125) * 0.125; }

Double Editor_Size(Double typed) {
  if (typed == 0) typed = 6;
  // The added 0.4 makes nearly all sizes between two even numbers go up: 7 gives 3.9, then 4, so
  // 8, while 6.1 gives 3.45, then 3, so 6.
  return 2 * std::nearbyint(typed / 2 + 0.4);
}

void Add_Editor_Figure(Editor_Figures& f, const LineSymbolElementRec& e) {
  if (f.size() < 2) {
    f.assign(2, {});
    f[1].ElementType = 1;
    f[1].Param = 4;
  }
  f.push_back(e);
}

bool Calc_Arc_Through_Points(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3, Double& cx,
                               Double& cy, Double& r, Double& start, Double& end) {
  // Across as the world's X, along as its Y: drawing angles run
  // counter-clockwise from +y as the symbol frame has them.
  Double radius = 0;
  if (Calc_Arc_Centre(x1, y1, x2, y2, x3, y3, radius, cx, cy) < 0) return false;
  start = Calc_Draw_Angle(cx, cy, x1, y1);
  end = Calc_Draw_Angle(cx, cy, x3, y3);
  // The sweep from start to end must pass P2.
  if (Is_Angle_Outside_Sector(start, Calc_Draw_Angle(cx, cy, x2, y2), end)) std::swap(start, end);
  r = std::fabs(radius);
  return true;
}

int Find_Editor_Figure(const Editor_Figures& f, Double x, Double y) {
  Double best = 1e300;
  int found = 0;
  for (int i = 2; i < int(f.size()); ++i) {
    const LineSymbolElementRec& e = f[i];
    Double d = 1e300;
    if (e.ElementType == 5) {
      d = Calc_Foot_Point(x, y, e.X1, e.Y1, e.X2, e.Y2);
      if (d >= NoFootDistance) continue;
    } else if (e.ElementType == 3) {
      d = std::fabs(Calc_Distance(x, y, e.X1, e.Y1) - e.Param);
    } else if (e.ElementType == 4) {
      const Double a = Calc_Draw_Angle(e.X1, e.Y1, x, y);
      // The table holds degrees, the sector test wants radians. A position outside the sweep is no
      // hit, however near the full circle it lies.
      if (Is_Angle_Outside_Sector(e.X2 * Pi / 180, a, e.Y2 * Pi / 180)) continue;
      d = std::fabs(Calc_Distance(x, y, e.X1, e.Y1) - e.Param);
    } else {
      continue;
    }
    if (d < best) best = d, found = i;
  }
  return best < 1.0 ? found : 0;
}

// A radius of 0.5 gives 15.7, so 16 chords; a radius of 1 gives 31, cut to 30.
int Editor_Arc_Chords(Double r) { return std::min(30, int(std::nearbyint(10 * Pi * std::fabs(r)))); }

QStringList Editor_Symbol_File_Lines(const Editor_Figures& f, const QString& size_text) {
  QStringList lines{QStringLiteral("'")};
  const Double kind = f.size() > 1 ? f[1].Param : 4;
  // The size goes into Y2, the repeat length, and the kind into Param.
  lines << QStringLiteral("1,0,0,0,%1,%2,").arg(size_text, Format_Decimals(kind, 0));
  for (int i = 2; i < int(f.size()); ++i) {
    const LineSymbolElementRec& e = f[i];
    QString l = QString::number(e.ElementType) + QLatin1Char(',');
    for (Double v : {e.X1, e.Y1, e.X2, e.Y2, e.Param}) l += Format_Decimals(v, 3) + QLatin1Char(',');
    lines << l;
  }
  return lines;
}

bool Read_Editor_Lines(const QStringList& lines, Editor_Figures& f, QString& message) {
  f.clear();
  if (lines.isEmpty() || lines.first() != QStringLiteral("'")) {
    message = QStringLiteral("線記号のデータではありません。");
    return false;
  }
  bool first = true;
  for (int i = 1; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (line.startsWith(QLatin1Char('\'')) || line.trimmed().isEmpty()) continue;
    const QStringList v = line.split(QLatin1Char(','));
    if (v.size() < 6) {
      message = line + QStringLiteral(" はデータ不足です。");
      return false;
    }
    const Double type = std::nearbyint(Parse_Double(v.at(0)));
    // Type-0 lines end here, so deleted figures vanish when the file is read again. The first line
    // that gets past this is taken as the header.
    if (type < 1) continue;
    if (first) {
      first = false;
      const Double kind = Parse_Double(v.at(5));
      if (kind == 5 || kind == 2) {
        f.clear();
        return true;
      }
    }
    LineSymbolElementRec e;
    e.ElementType = type > 255 ? 0 : Byte(type);
    e.X1 = Parse_Double(v.at(1));
    e.Y1 = Parse_Double(v.at(2));
    e.X2 = Parse_Double(v.at(3));
    e.Y2 = Parse_Double(v.at(4));
    e.Param = Parse_Double(v.at(5));
    if (f.empty()) f.push_back({});
    f.push_back(e);
  }
  return true;
}

}  // namespace brolvex
