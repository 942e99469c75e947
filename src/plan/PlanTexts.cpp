/*
 * Keeps the plan's texts in PlanText, turns them into file bytes and back, and draws them. Loading
 * goes through Parse_Plan_Text_Bytes into the list; saving takes the bytes of
 * Build_Plan_Text_Bytes and writes or removes the site's file. Drawing passes a record to
 * Draw_Text_Record, which settles place, colour and size, and then to Draw_Rotated_Text, which
 * sets its pieces. PlanText must have a slot for an index before that record is written, and
 * drawing from the list leaves out the record that EditTextIndex names.
 */
#include "plan/PlanTexts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPolygonF>
#include <cmath>
#include <cstring>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"

namespace brolvex {
namespace {

QString Site_File() { return Resolve_Path_No_Case(GenbaFolder + QStringLiteral("Moji_kanri.qvn")); }

// The type of the value alone sets the field's width in the file, so another type in a call shifts
// the fields behind it.
template <typename T>
void Put(QByteArray& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));   // the machine is little-endian, as the file
  out.append(b, sizeof(T));
}
// Moves p past the value, so calls must follow the file's field order. The copy is needed because
// fields are packed: Color starts at byte 1 of a record, where a Long is not aligned.
template <typename T>
T Get(const char*& p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

QString Field_Text(const char*& p, int width) {
  const QString t = From_Cp932(QByteArray(p, width));
  p += width;
  return t;
}

// Leaves room for record 0, the texts and one slot more: 3 texts need 5 slots. Growing the vector
// may move its records, so take references into PlanText after this call.
void Ensure_Slots() {
  if (Integer(PlanText.size()) < PlanTextCount + 2) PlanText.resize(PlanTextCount + 2);
}

// A text of its kind at its escapement, each piece with the top-left
// corner of its first cell at its place: the pieces go along the escapement
// (counter-clockwise on the picture, whose rows run down) a pitch of
// `pitch` pixels apart, as the print sets them.
void Draw_Rotated_Text(Plan_Canvas& c, Double column, Double row, Integer kind, Integer escapement, Double pitch,
                       const QString& text) {
  QPainter& p = c.painter;
  const QFontMetricsF fm(p.font());
  const Double theta = escapement / 1800.0 * Pi;
  for (const Text_Piece& piece : Text_Pieces(kind, escapement, text)) {
    p.save();
    // At escapement 900 and a pitch of 12, a piece 2 along lands 24 rows higher in the same
    // column.
    p.translate(column + piece.along * pitch * std::cos(theta), row - piece.along * pitch * std::sin(theta));
    // Qt turns clockwise for positive angles, hence the minus: 900 tenths become -90 degrees.
    p.rotate(-piece.escapement / 10.0);
    // drawText places the baseline, so it is moved down by the ascent to bring the cell's top to
    // the origin.
    p.drawText(QPointF(0, fm.ascent()), piece.text);
    p.restore();
  }
}

}  // namespace

QString Plan_Text_Entry(const QString& text) {
  return Cut_To_Cp932_Bytes(Trim_Blanks(text), PlanTextTextBytes);
}

QString Plan_Font_Name() { return PicMain_Picture().font.family(); }

// The fields give 35 bytes up to BoxWidth, 60 of text, 10 for the styles, Layout and Spare2, and
// 16 for Angle and Spare3: 121 together. Plan_Text_From_Bytes reads the same order, so change both
// together.
QByteArray Plan_Text_Record_Bytes(const PlanTextRec& r) {
  QByteArray out;
  out.reserve(PlanTextRecordBytes);
  Put<Byte>(out, r.Used);
  Put<Long>(out, r.Color);
  Put<Integer>(out, r.Source);
  Put<Single>(out, r.Size);
  Put<Integer>(out, r.Spare1);
  Put<Integer>(out, r.Escapement);
  Put<Double>(out, r.X);
  Put<Double>(out, r.Y);
  Put<Single>(out, r.BoxWidth);
  out += To_Cp932_Field(r.FontName, PlanTextFontBytes);
  out += To_Cp932_Field(r.Text, PlanTextTextBytes);
  Put<Integer>(out, r.Bold);
  Put<Integer>(out, r.Italic);
  Put<Integer>(out, r.Underline);
  Put<Integer>(out, r.Layout);
  Put<Integer>(out, r.Spare2);
  Put<Double>(out, r.Angle);
  // Cut and padded to exactly 8 bytes, or the records after this one would be read from the wrong
  // place.
  out += r.Spare3.left(8).leftJustified(8, '\0');
  return out;
}

// No length is passed in, so the caller must have 121 bytes at p; Parse_Plan_Text_Bytes counts
// whole records first.
PlanTextRec Plan_Text_From_Bytes(const char* p) {
  PlanTextRec r;
  r.Used = Get<Byte>(p);
  r.Color = Get<Long>(p);
  r.Source = Get<Integer>(p);
  r.Size = Get<Single>(p);
  r.Spare1 = Get<Integer>(p);
  r.Escapement = Get<Integer>(p);
  r.X = Get<Double>(p);
  r.Y = Get<Double>(p);
  r.BoxWidth = Get<Single>(p);
  r.FontName = Field_Text(p, PlanTextFontBytes);
  r.Text = Field_Text(p, PlanTextTextBytes);
  r.Bold = Get<Integer>(p);
  r.Italic = Get<Integer>(p);
  r.Underline = Get<Integer>(p);
  r.Layout = Get<Integer>(p);
  r.Spare2 = Get<Integer>(p);
  r.Angle = Get<Double>(p);
  r.Spare3 = QByteArray(p, 8);
  return r;
}

// Packs the texts in use together, so a text behind a deleted one gets a lower index when the file
// is read again. Three texts give 2 + 5 * 121 = 607 bytes.
QByteArray Build_Plan_Text_Bytes() {
  std::vector<const PlanTextRec*> used;
  for (Integer i = 1; i <= PlanTextCount && i < Integer(PlanText.size()); ++i)
    if (PlanText[i].Used == 1) used.push_back(&PlanText[i]);
  if (used.empty()) return {};
  QByteArray out;
  Put<Integer>(out, Integer(used.size()));
  const QByteArray zero(PlanTextRecordBytes, '\0');
  out += zero;
  for (const PlanTextRec* r : used) out += Plan_Text_Record_Bytes(*r);
  out += zero;
  return out;
}

void Clear_Plan_Texts() {
  PlanTextCount = 0;
  PlanText.assign(2, PlanTextRec{});
  EditTextIndex = 0;
}

void Parse_Plan_Text_Bytes(const QByteArray& bytes) {
  Clear_Plan_Texts();
  if (bytes.size() < 2) return;
  const char* p = bytes.constData();
  const Integer n = Get<Integer>(p);
  if (n <= 0) return;
  // Whole records the file holds after the count; record 0 comes first. A
  // file cut short gives the texts it holds, and none when it ends before
  // its first text.
  const qsizetype held = (bytes.size() - 2) / PlanTextRecordBytes;
  // One record would be record 0 alone, with no text behind it.
  if (held < 2) return;
  // Record 0 is taken off what the file holds. A count of 3 in a file of 300 bytes gives held =
  // 298 / 121 = 2, so 1 text is read.
  const Integer texts = Integer(std::min<qsizetype>(n, held - 1));
  PlanText.assign(texts + 2, PlanTextRec{});
  for (Integer i = 0; i <= texts; ++i) PlanText[i] = Plan_Text_From_Bytes(p + qsizetype(i) * PlanTextRecordBytes);
  PlanTextCount = texts;
}

void Load_Plan_Texts() {
  // Cleared before the file is looked for, so a site without one does not keep the texts of the
  // site before.
  Clear_Plan_Texts();
  if (!File_Exists(Site_File())) return;
  if (const auto bytes = Read_File_Bytes(Site_File())) Parse_Plan_Text_Bytes(*bytes);
}

bool Save_Plan_Texts() {
  const QByteArray bytes = Build_Plan_Text_Bytes();
  const QString name = QStringLiteral("Moji_kanri.qvn");
  if (bytes.isEmpty()) return Site_Remove(GenbaFolder, name);
  return Site_Save(GenbaFolder, name, bytes);
}

namespace {

// One text in use and inside the view, in the painter's font with the
// record's styles (the caller sets the face).
void Draw_Text_Record(Plan_Canvas& c, const PlanTextRec& r, QFont& font) {
  const Plan_View& v = c.view;
  if (r.Used != 1 || !Is_Inside_View(v, r.X, r.Y)) return;
  font.setBold(r.Bold != 0);
  font.setItalic(r.Italic != 0);
  font.setUnderline(r.Underline != 0);
  Double row = 0, column = 0;
  // Angle points from the text's top to its bottom, so Angle - Pi leads from the anchor to the
  // top. A horizontal text has Angle Pi: at size 2 the drawing starts 2.4 m north of the anchor.
  World_To_Pixel(v, r.X + 1.2 * r.Size * std::cos(r.Angle - Pi), r.Y + 1.2 * r.Size * std::sin(r.Angle - Pi),
                 row, column);
  // Black text on a black plan is drawn white; the record keeps its colour.
  const Long colour = (PlanBackColor == 0 && r.Color == 0) ? 0xFFFFFF : r.Color;
  const Double points = Double(r.Size) * v.PixPerMeterY;
  // Texts too small to read are left out. The negated test also catches a size that is not a
  // number, which a plain points < 3 would let through.
  if (!(points >= 3) || !std::isfinite(points)) return;
  font.setPointSizeF(std::min(points, 4000.0));
  c.painter.setFont(font);
  c.painter.setPen(Plan_Color(colour));
  Draw_Rotated_Text(c, column, row, r.Layout, r.Escapement, points, Trim_At_Nul(r.Text));
}

}  // namespace

void Draw_Plan_Texts(Plan_Canvas& c, Integer mode, Integer index) {
  Integer first = 1, last = PlanTextCount;
  if (mode == 0 || mode == -1) first = last = index;
  QFont font = c.painter.font();
  bool first_drawn = true;
  QString last_font;
  c.painter.save();
  for (Integer b = first; b <= last; ++b) {
    if (b < 0 || b >= Integer(PlanText.size())) continue;
    // Slots past the count can still hold old records, since Ensure_Slots does not shrink the
    // vector.
    if (b > PlanTextCount && !(b == 0)) continue;
    const PlanTextRec& r = PlanText[b];
    if (r.Used != 1 || b == EditTextIndex) continue;
    if (!Is_Inside_View(c.view, r.X, r.Y)) continue;
    const QString face = Trim_At_Nul(r.FontName);
    // The family is set only when the face changes from one drawn record to the next.
    if (first_drawn || face != last_font) {
      if (!face.isEmpty()) font.setFamily(face);
      last_font = face;
      first_drawn = false;
    }
    Draw_Text_Record(c, r, font);
  }
  c.painter.restore();
}

// Unlike Draw_Plan_Texts, this does not look at EditTextIndex, so the record is drawn even while
// its text is being edited. An empty font name keeps the painter's own family.
void Draw_Plan_Text(Plan_Canvas& c, const PlanTextRec& r) {
  QFont font = c.painter.font();
  const QString face = Trim_At_Nul(r.FontName);
  if (!face.isEmpty()) font.setFamily(face);
  c.painter.save();
  Draw_Text_Record(c, r, font);
  c.painter.restore();
}

void Begin_Text_Placement(Integer index, Integer escapement, Double x, Double y, const QString& text,
                          Integer layout, Single& size) {
  const Long colour = Cad_Line_Colour();
  // size is the caller's variable: a 0 becomes 1 m there too.
  if (size == 0) size = 1;
  if (PlanTextCount == 0) PlanText.assign(2, PlanTextRec{});
  Ensure_Slots();
  PlanTextRec& w = PlanText[0];
  if (index == 0) {
    // The working copy of a new text is not in use yet; Append_Plan_Text makes the stored record.
    w.Used = 0;
    w.Color = colour;
    w.Size = size;
    w.Spare1 = 1;
    w.Escapement = escapement;
    w.X = x;
    w.Y = y;
    w.FontName = Plan_Font_Name();
    w.Text = Plan_Text_Entry(text);
    w.Bold = w.Italic = w.Underline = 0;
    w.Layout = layout;
    w.Spare2 = 1;
  } else if (index > 0 && index <= PlanTextCount) {
    w = PlanText[index];
  }
  // From here the list's drawing skips the edited text, so that it does not show beside its
  // working copy.
  EditTextIndex = index;
}

Integer Append_Plan_Text(const QString& text, Long color, Byte source, Double angle, Integer escapement,
                         Double x, Double y, Single size, const QString& font_name) {
  // A count of 31998 still takes one more text, 31999 refuses. PlanTextCount + 2 thus stays within
  // the 16 bits of the file's count.
  if (PlanTextCount + 1 >= 32000) return 0;
  ++PlanTextCount;
  Ensure_Slots();
  PlanTextRec& r = PlanText[PlanTextCount];
  // The slot may hold an older record; clearing it brings back the defaults of the fields not set
  // below, such as Layout and the styles.
  r = PlanTextRec{};
  r.Used = 1;
  r.Color = color;
  r.Source = source;
  r.Size = size;
  r.Spare1 = 1;
  r.Escapement = escapement;
  r.X = x;
  r.Y = y;
  r.FontName = Cut_To_Cp932_Bytes(font_name, PlanTextFontBytes);
  r.Text = Plan_Text_Entry(text);
  r.Spare2 = 1;
  r.Angle = angle;
  return PlanTextCount;
}

// A line whose direction is beyond Pi runs westward and would put its text upside down, so the
// text is given a half turn: 1800 becomes 0, and 1350 becomes -450 and then 3150.
Integer Upright_Escapement(Double ax, Double ay, Double bx, Double by) {
  const Double theta = Calc_Direction_Angle(ax, ay, bx, by);
  Integer e = Integer(std::nearbyint(Calc_Draw_Angle(ax, ay, bx, by) / Pi * 1800));
  if (theta > Pi) {
    e -= 1800;
    if (e < 0) e += 3600;
  }
  return e;
}

Integer Label_Cad_Line_Length(Integer line, Long color, Byte source, Single& size, const QString& font_name) {
  if (size == 0) size = 1;
  if (line < 1 || line > CadLineCount) return 0;
  Double ax, ay, bx, by;
  // A line with an end that has no position gets no label.
  if (!Cad_End_Position(CadLineFrom[line], ax, ay) || !Cad_End_Position(CadLineTo[line], bx, by)) return 0;
  const Double d = Round_Decimals(Calc_Distance(ax, ay, bx, by), 3);
  const QString text = Trim_At_Nul(Format_Decimals(d, 3));
  const Double theta = Calc_Direction_Angle(ax, ay, bx, by);
  const Integer e = Upright_Escapement(ax, ay, bx, by);
  const Double mx = (ax + bx) / 2, my = (ay + by) / 2;
  const Double n = text.size(), s = size;
  const Double ux = std::cos(theta), uy = std::sin(theta);
  const Double vx = std::cos(theta + HalfPi), vy = std::sin(theta + HalfPi);
  Double x, y, angle;
  // Both branches centre the text on the line's middle, counting each character one height wide,
  // and keep it 0.2 to 1.2 heights off the line on the same side. For A (0, 0), B (0, 10), 6
  // characters and size 1, the anchor is x = -1.2, y = 5 - 3 = 2.
  if (theta <= Pi) {
    x = mx - 0.5 * n * s * ux + 1.2 * s * vx;
    y = my - 0.5 * n * s * uy + 1.2 * s * vy;
    angle = Normalize_Angle(theta + HalfPi);
  } else {
    // The text reads from B towards A here, so it starts on B's side, and its base, not its top,
    // lies next to the line.
    x = mx + 0.5 * n * s * ux + 0.2 * s * vx;
    y = my + 0.5 * n * s * uy + 0.2 * s * vy;
    angle = Normalize_Angle(theta - HalfPi);
  }
  return Append_Plan_Text(text, color, source, angle, e, x, y, size, font_name);
}

// The box stands on the anchor (X north, Y east, metres).
void Draw_Text_Box(Plan_Canvas& c, Double x, Double y, Integer angle, Long colour, Single height, Single length) {
  const Double a = angle / 1800.0 * Pi;
  const Double ex = std::sin(a), ey = std::cos(a);   // along the base, in X/Y
  const Double ux = std::cos(a), uy = -std::sin(a);  // up the text
  const Double w = length, h = height;
  // The corners run from the anchor along the base, then up and back. At angle 900 the base goes
  // north and the text's top lies to the west.
  const Double px[4] = {x, x + w * ex, x + w * ex + h * ux, x + h * ux};
  const Double py[4] = {y, y + w * ey, y + w * ey + h * uy, y + h * uy};
  QPolygonF poly;
  for (int k = 0; k < 4; ++k) {
    Double row, column;
    World_To_Pixel(c.view, px[k], py[k], row, column);
    poly << QPointF(column, row);
  }
  c.painter.setPen(Plan_Pen(colour, 1, 1));
  c.painter.setBrush(Qt::NoBrush);
  c.painter.drawPolygon(poly);
}

void Draw_Text_Preview_Box(Integer keep_place, Plan_Picture& target, PlanTextRec& r, Double x, Double y) {
  if (keep_place == 0) {
    r.X = x;
    r.Y = y;
  }
  // The width is an estimate of 0.7 heights per byte, written back to the caller's record: 6 bytes
  // at size 2 give 8.4 m.
  r.BoxWidth = Single(Count_Text_Bytes(Trim_At_Nul(r.Text)) * r.Size * 0.7);
  // The overlay's function holds its own copy, so it does not depend on r after this call.
  const PlanTextRec box = r;
  target.Paint_Overlay(Overlay_Slot::ToolPreview, [box](Plan_Canvas& c) {
    Draw_Text_Box(c, box.X, box.Y, box.Escapement, box.Color, box.Size, box.BoxWidth);
  });
}

// Measures to each text's anchor, not to its lettering; of two equally near texts the lower index
// wins.
Integer Find_Nearest_Plan_Text(Double x, Double y) {
  Double best = 999999;
  Integer found = 0;
  for (Integer i = 1; i <= PlanTextCount && i < Integer(PlanText.size()); ++i) {
    if (PlanText[i].Used != 1) continue;
    const Double d = Calc_Distance(x, y, PlanText[i].X, PlanText[i].Y);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  if (found == 0 || PlanView.ViewScale <= 0) return 0;
  // The distance is in metres and ViewScale in metres per pixel: at 0.05 the text must be less
  // than 1 m away.
  return best / PlanView.ViewScale < 20 ? found : 0;
}

}  // namespace brolvex
