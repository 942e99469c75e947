/*
 * Turns the bytes of a Jw_cad drawing into preview strokes or plot-list entries. Read_Jwc_File
 * fetches the bytes and hands them to Read_Jwc_Bytes, which parses them into a Jwc_Drawing before
 * it touches the paper or the scale, so a refused file changes neither. Each parsed record then
 * passes through its Jwc_..._To_Plot converter, which swaps the axes, and is scaled by one factor.
 * The paper has to be settled before the records, since that factor comes from its longer side.
 * Both modes share this path and part only where a record is drawn or appended.
 */
#include "cadio/jwc/JwcReader.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "cadio/Cad_Preview.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwcFormat.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/Twips.h"
#include "plot/Drawing.h"
#include "plot/Preview_Fit.h"

namespace brolvex {
namespace {

using jwc::Get;

// A Double as a Single; infinity where it lies beyond a Single's range.
float To_Single(Double v) {
  // Converting a Double outside the Single range is undefined in C++, so the range is tested
  // first; the infinity is then caught by the Finite check of the caller.
  if (std::fabs(v) > std::numeric_limits<float>::max()) return v < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(v);
}

// Run after scaling to millimetres, because a coordinate that was finite in drawing units can
// overflow when multiplied.
bool Finite_Line(const PlotLineRec& r) {
  return std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.X2) && std::isfinite(r.Y2) &&
         std::isfinite(r.Size);
}

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The fields of a drawing's list the reader takes.
constexpr int ListFieldsRead = 31;

// Records of one kind from `at` on: the count the list gives, rounded half
// to even, but never more than the bytes hold.
qint64 Clipped_Count(Double listed, qsizetype at, qsizetype size, int record_size) {
  // A count of 1,000 lines with 11,000 bytes left gives 11,000 / 22 = 500 records.
  const Double n = std::nearbyint(listed);
  // Written as a negated comparison so that NaN yields 0 as well as negative counts.
  if (!(n > 0)) return 0;
  const qint64 room = std::max<qsizetype>(size - at, 0) / record_size;
  // The comparison is made in Double, so a huge count is never converted to an integer it does not
  // fit.
  return n >= static_cast<Double>(room) ? room : static_cast<qint64>(n);
}

// The extent of the first reading: minimum and maximum of x and y.
struct Extent {
  // The start values are inverted so that the first point taken replaces both ends; with no points
  // the maximum stays below the minimum.
  Double min_x = 999999, min_y = 999999, max_x = -999999, max_y = -999999;
  void Take(Double x, Double y) {
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  }
};

// Arcs count by their centres alone, so a radius influences neither the preview's fit nor the
// choice of the paper's direction.
Extent Drawing_Extent(const Jwc_Drawing& d) {
  Extent e;
  for (const JwcLineRec& l : d.lines) e.Take(l.x1, l.y1), e.Take(l.x2, l.y2);
  for (const JwcArcRec& a : d.arcs) e.Take(a.x, a.y);
  for (const JwcTextRec& t : d.texts) e.Take(t.x1, t.y1), e.Take(t.x2, t.y2);
  for (const JwcPointRec& p : d.points) e.Take(p.x, p.y);
  return e;
}

}  // namespace

// Undoes Get_Jwc_Line_Type of the writer: its bytes 1, 2, 4, 6 and 7 come back as 0 to 4. Bytes
// outside 1 to 8 become type 2.
Integer Jwc_Line_Type(Byte value) {
  switch (value) {
    case 1: return 0;
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5:
    case 6: return 3;
    case 7:
    case 8: return 4;
    default: return 2;
  }
}

Long Jwc_Color(Byte pen) { return pen >= 1 && pen <= 16 ? Palette16[pen - 1] : 0; }

// Kinds 0 and 2 to 15 index the palette directly; kind 1 and those from 16 up share entry 9, which
// also keeps the index inside the 16 colours.
Long Jwc_Text_Color(Byte kind) { return kind == 1 || kind >= 16 ? Palette16[9] : Palette16[kind]; }

// Walks the file with one running offset, `at`, so the blocks must be read in the order lines,
// arcs, texts, strings, points. Nothing is returned for bytes that are no drawing, whereas a
// truncated record area still gives a drawing, with `cut` set.
std::optional<Jwc_Drawing> Parse_Jwc_Drawing(const QByteArray& bytes) {
  if (bytes.size() < jwc::SignatureSize || !bytes.startsWith("jw_cad(c)data")) return std::nullopt;
  // The older header is 32 bytes shorter, so a wrong choice here would shift each record that
  // follows.
  const int area = bytes.left(jwc::SignatureSize).contains("a.f.m") ? jwc::RecordArea : jwc::OldRecordArea;
  if (bytes.size() < area) return std::nullopt;  // a header area cut short: a damaged file
  Jwc_Drawing d;
  const QByteArray list = bytes.mid(jwc::ListOffset, jwc::ListSlot);
  // Without a comma there are no counts to go by: the result is an empty drawing with has_list
  // false, which the caller treats as a successful read.
  if (!list.contains(',')) return d;
  // The counts, the scale, the paper and the unit: fields 0 to 30.
  const auto numbers = jwc::Read_List_Numbers(list, ListFieldsRead);
  if (!numbers) return std::nullopt;
  d.has_list = true;
  const auto field = [&](int i) { return (*numbers)[std::size_t(i)]; };  // 31 at the least
  d.scale = field(9), d.paper_code = field(11), d.units = field(30);
  // The table ends at byte 1,753, inside both header sizes, so the length check above covers it.
  for (int k = 0; k < 11; ++k) d.heights[k] = Get<qint16>(bytes, jwc::HeightTableOffset + 2 * k);

  const qsizetype size = bytes.size();
  qsizetype at = area;
  // A count the bytes cannot hold: the file was cut.
  const auto count = [&](int i, int record_size) {
    // Uses the current `at`, so it must be called only when the preceding block has been passed.
    const qint64 n = Clipped_Count(field(i), at, size, record_size);
    if (Double(n) < std::nearbyint(field(i))) d.cut = true;
    return n;
  };
  const qint64 lines = count(0, jwc::LineRecSize);
  for (qint64 i = 0; i < lines; ++i, at += jwc::LineRecSize) {
    JwcLineRec r{Get<float>(bytes, at), Get<float>(bytes, at + 4), Get<float>(bytes, at + 8),
                 Get<float>(bytes, at + 12), Get<Byte>(bytes, at + 16), Get<Byte>(bytes, at + 17)};
    // A record with a coordinate that is not finite is dropped, but the loop still steps over its
    // bytes and the next one stays aligned.
    if (Finite({r.x1, r.y1, r.x2, r.y2})) d.lines.push_back(r);
  }
  const qint64 arcs = count(1, jwc::ArcRecSize);
  for (qint64 i = 0; i < arcs; ++i, at += jwc::ArcRecSize) {
    // The two bytes at offset 12 are skipped; the angles start at 14, unaligned, which Get copes
    // with by copying.
    JwcArcRec r{Get<float>(bytes, at), Get<float>(bytes, at + 4), Get<float>(bytes, at + 8),
                Get<qint32>(bytes, at + 14), Get<qint32>(bytes, at + 18), Get<qint32>(bytes, at + 22),
                Get<Byte>(bytes, at + 26), Get<Byte>(bytes, at + 27)};
    if (Finite({r.x, r.y, r.radius})) d.arcs.push_back(r);
  }
  const qint64 texts = count(2, jwc::TextRecSize);
  // Texts with bad coordinates are kept until the strings are assigned; dropping them earlier
  // would give the later texts the wrong strings.
  std::vector<JwcTextRec> all_texts;
  all_texts.reserve(static_cast<std::size_t>(texts));
  for (qint64 i = 0; i < texts; ++i, at += jwc::TextRecSize)
    all_texts.push_back({Get<float>(bytes, at), Get<float>(bytes, at + 4), Get<float>(bytes, at + 8),
                         Get<float>(bytes, at + 12), Get<Byte>(bytes, at + 20), QString()});
  // The strings follow in record order, each ended by a NUL. A string without
  // one within the usual 255 bytes is taken up to the next NUL (or the end).
  for (JwcTextRec& t : all_texts) {
    // The string offset stored in the text record is not used; strings are matched by order alone.
    // After the last one `at` stands at the point records.
    qsizetype nul = bytes.indexOf('\0', at);
    if (nul < 0) {
      // From here on `at` stays at the end of the file, so the remaining texts get empty strings
      // and no points are found.
      nul = size;
      d.cut = true;
    }
    t.text = From_Cp932(bytes.mid(at, nul - at));
    at = std::min(nul + 1, size);
  }
  for (JwcTextRec& t : all_texts)
    if (Finite({t.x1, t.y1, t.x2, t.y2})) d.texts.push_back(std::move(t));
  const qint64 points = count(3, jwc::PointRecSize);
  for (qint64 i = 0; i < points; ++i, at += jwc::PointRecSize) {
    JwcPointRec r{Get<float>(bytes, at), Get<float>(bytes, at + 4), Get<Byte>(bytes, at + 9)};
    if (Finite({r.x, r.y})) d.points.push_back(r);
  }
  return d;
}

void Jwc_Line_To_Plot(const JwcLineRec& in, PlotLineRec& out, Integer group) {
  out = PlotLineRec{};
  out.Color = Jwc_Color(in.pen);
  out.LineType = Jwc_Line_Type(in.line_type);
  out.Shape = 1;
  out.Width = 1;
  // The file's y becomes the plot's vertical X and its x the horizontal Y; the other converters
  // swap in the same way.
  out.X1 = in.y1, out.Y1 = in.x1, out.X2 = in.y2, out.Y2 = in.x2;
  out.StartMark = out.EndMark = -1;
  out.GroupNo = group;
}

void Jwc_Arc_To_Plot(const JwcArcRec& in, PlotLineRec& out, Integer group) {
  out = PlotLineRec{};
  out.Color = Jwc_Color(in.pen);
  out.LineType = Jwc_Line_Type(in.line_type);
  out.Shape = 2;
  out.Width = 1;
  out.X1 = in.y, out.Y1 = in.x;
  // For an arc, X2 and Y2 hold the start and end angles in radians, so callers scale only the
  // centre and Size.
  out.Size = in.radius;
  // Equal stored angles are a full circle, 0 and 0.
  if (in.start != in.end) {
    // The sum is formed in 64 bits because two 32-bit angles can overflow. A stored 5,898,240,
    // written for 90 degrees, reads back as about 90.0014.
    out.X2 = jwc::Read_Arc_Angle(qint64{in.start} + in.rotation);
    out.Y2 = jwc::Read_Arc_Angle(qint64{in.end} + in.rotation);
  }
  out.StartMark = out.EndMark = -1;
  out.GroupNo = group;
}

void Jwc_Point_To_Plot(const JwcPointRec& in, PlotMarkRec& out, Integer group) {
  out = PlotMarkRec{};
  out.Color = Jwc_Color(in.pen);
  out.MarkType = 1;
  out.Size = 0.5f;
  out.X = in.y, out.Y = in.x;
  out.GroupNo = group;
}

void Jwc_Text_To_Plot(const JwcTextRec& in, PlotTextRec& out, const QString& text, Integer group) {
  // The height is an input held in `out`, so it has to be saved before the record is reset.
  const Single h = out.Height;
  out = PlotTextRec{};
  out.Height = h;
  out.Color = Jwc_Text_Color(in.kind);
  // The angle is in tenths of a degree, a quarter turn being 900. A value that rounds to 3600 is
  // set to 0, as is one that is not finite.
  Double a = Calc_Draw_Angle(in.y1, in.x1, in.y2, in.x2) * 1800.0 / Pi;
  if (Round_Decimals(a, 0) == 3600 || !std::isfinite(a)) a = 0;
  out.Angle = static_cast<Integer>(std::nearbyint(a));
  // The upper left corner: one height from the baseline start, on the left
  // of the writing direction.
  const Double alpha = a * Pi / 1800.0;
  // At angle 0 with height 4, a baseline start at file (50, 96) gives X = 100 and Y = 50.
  out.X = in.y1 + h * std::cos(alpha);
  out.Y = in.x1 - h * std::sin(alpha);
  int length = 0;
  out.Text = Trim_Right_Len(text, length).left(70);
  out.FontName = PlotFontName.left(40);
  out.GroupNo = group;
}

bool Read_Jwc_File(QImage* picture, Integer mode) {
  Set_Hourglass(1);
  const QString path = Resolve_Path_No_Case(PartFilePath);
  bool read = false;
  const std::optional<QByteArray> bytes =
      Path_Taken(path) ? Read_Outside_File(path, Read_Kind::Jw_Drawing) : std::nullopt;
  if (bytes) {
    bool cut = false;
    read = Read_Jwc_Bytes(*bytes, picture, mode, &cut);
    const QString name = QDir::toNativeSeparators(path);
    if (read && cut) Show_Message(Jwc_Cut_Message + QStringLiteral("\r\n") + name);
    // Told by the caller with the other refusals of the file.
    if (!read) Keep_Read_Refusal(name + Jwc_Unreadable_Text);
  } else {
    // Read_Jwc_Bytes, which otherwise empties the list, is not reached on this branch, so the same
    // reset is done here.
    LastPlotText = 0;
    Clear_Plot_List();
    PlotGroupNo = 0;
  }
  Set_Hourglass(0);
  return read;
}

bool Read_Jwc_Bytes(const QByteArray& bytes, QImage* picture, Integer mode, bool* cut) {
  LastPlotText = 0;
  Clear_Plot_List();
  // Each exit after the list is emptied goes through here, so PlotGroupNo ends at 0 on success and
  // failure alike.
  const auto finish = [&](bool read) {
    PlotGroupNo = 0;
    return read;
  };
  if (cut) *cut = false;
  const std::optional<Jwc_Drawing> read = Parse_Jwc_Drawing(bytes);
  if (!read) return finish(false);
  const Jwc_Drawing& d = *read;
  if (cut) *cut = d.cut;
  const bool preview = mode == 0;
  Extent e = Drawing_Extent(d);

  std::optional<Preview_Picture> pic;
  // Without a usable picture `pic` stays empty: a preview then draws nothing but still sets the
  // paper, scale and unit.
  if (preview && picture && !picture->isNull()) {
    e.Take(0, 0);
    const Preview_Scale scale = Fit_Preview_Window(Pixels_To_Twips(picture->width()),
                                                   Pixels_To_Twips(picture->height()), e.min_y, e.min_x, e.max_y,
                                                   e.max_x);
    pic.emplace(*picture, scale);
  } else if (preview) {
    e.Take(0, 0);
  }
  if (!d.has_list) return finish(true);

  // The paper the file names, its scale and its unit.
  const Double code = std::nearbyint(d.paper_code);
  if (code >= 0 && code <= 4) {
    // Codes 0 to 4 become the even indexes 8 down to 0; a drawing at least as wide as it is tall
    // takes the odd index after it. Code 3 gives 2 or 3. Other codes keep the current paper.
    PaperIndex = static_cast<Integer>(8 - 2 * code);
    if (e.max_x - e.min_x >= e.max_y - e.min_y) ++PaperIndex;
  }
  Set_Paper_Size(PaperIndex);
  PaperCenterX = PaperHeight / 2.0, PaperCenterY = PaperWidth / 2.0;
  PaperWorldX = PaperCenterX, PaperWorldY = PaperCenterY;
  // A scale or a unit count of 0 or below gives no divisor: the scale is
  // left as it was, the unit is the usual 518th of the sheet.
  if (d.scale > 0) {
    PlotScaleDenominator = d.scale;
    PaperMmPerMetre = 1000.0 / d.scale;
  }
  // A longer side of 1,036 mm over 518 units makes one unit 2 mm.
  JwcUnitFactor = std::max<Double>(PaperWidth, PaperHeight) / (d.units > 0 ? d.units : jwc::UnitsAcrossSheet);
  // A preview stays in drawing units, which its fitted window was computed in.
  const Double f = preview ? 1.0 : JwcUnitFactor;

  for (const JwcLineRec& l : d.lines) {
    PlotLineRec r;
    Jwc_Line_To_Plot(l, r, 0);
    r.X1 *= f, r.Y1 *= f, r.X2 *= f, r.Y2 *= f;
    if (!preview) {
      // Entries beyond the cap are silently left out, without ending the loop.
      if (PlotLineCount + 1 < PlotListCap && Finite_Line(r)) Append_Plot_Line(r);
    } else if (pic) {
      pic->Set_Style(r.LineType);
      pic->Set_Color(r.Color);
      pic->Line(r.Y1, r.X1, r.Y2, r.X2);
    }
  }
  for (const JwcArcRec& a : d.arcs) {
    PlotLineRec r;
    Jwc_Arc_To_Plot(a, r, 0);
    r.X1 *= f, r.Y1 *= f, r.Size *= f;
    if (!preview) {
      if (PlotLineCount + 1 < PlotListCap && Finite_Line(r)) Append_Plot_Line(r);
    } else if (pic) {
      pic->Set_Style(r.LineType);
      pic->Set_Color(r.Color);
      pic->Arc(r.Y1, r.X1, r.Size, r.X2, r.Y2);
    }
  }
  Single height = 0;  // a text of an unknown kind keeps the height of the one before
  for (const JwcTextRec& raw : d.texts) {
    JwcTextRec t = raw;
    t.x1 = To_Single(t.x1 * f), t.y1 = To_Single(t.y1 * f);
    t.x2 = To_Single(t.x2 * f), t.y2 = To_Single(t.y2 * f);
    if (!Finite({t.x1, t.y1, t.x2, t.y2})) continue;  // beyond a Single once in mm
    // The table holds tenths of a millimetre: 30 is 3 mm, and in a preview at 2 mm per unit it
    // becomes 1.5 units. The test on the kind also guards the 11-entry table.
    if (t.kind <= 10) height = To_Single(d.heights[t.kind] * 0.1 / (preview ? JwcUnitFactor : 1.0));
    PlotTextRec r;
    r.Height = height;
    Jwc_Text_To_Plot(t, r, t.text, 0);
    if (!preview) {
      if (PlotTextCount + 1 < PlotListCap && std::isfinite(r.X) && std::isfinite(r.Y)) Append_Plot_Text(r);
    } else if (pic) {
      pic->Set_Color(r.Color);
      Draw_Text_Outline(*pic, r.Anchor, r.Y, r.X, r.Angle, r.Height, static_cast<int>(r.Text.size()));
    }
  }
  for (const JwcPointRec& p : d.points) {
    PlotMarkRec r;
    Jwc_Point_To_Plot(p, r, 0);
    r.X *= f, r.Y *= f;
    if (!preview) {
      if (PlotMarkCount + 1 < PlotListCap && std::isfinite(r.X) && std::isfinite(r.Y)) Append_Plot_Mark(r);
    } else if (pic) {
      pic->Set_Color(r.Color);
      // A point is previewed as a full circle of radius 0.5 drawing units, whatever the record's
      // Size.
      pic->Arc(r.Y, r.X, 0.5, 0, 0);
    }
  }
  return finish(true);
}

}  // namespace brolvex
