#include "cadio/dxf/DxfPartReader.h"

#include <cmath>

#include <QDir>
#include <QImage>
#include <QStringList>
#include <optional>

#include "cadio/Cad_Preview.h"
#include "cadio/dxf/DxfEntities.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/Twips.h"
#include "plot/Preview_Fit.h"

namespace brolvex {

Long Dxf_Part_Color(Double v) {
  int n = 0;
  if (v >= 0 && v <= 16) n = int(std::nearbyint(v));   // ties to even
  if (n == 7 || n == 8 || n == 16) n = 0;
  return Palette16[n];
}

namespace {

// Lowers a minimum or raises a maximum to the point where it lies outside.
void Extend_Extents(Double x, Double y, Double& min_x, Double& min_y, Double& max_x, Double& max_y) {
  min_x = std::min(min_x, x), max_x = std::max(max_x, x);
  min_y = std::min(min_y, y), max_y = std::max(max_y, y);
}

// The window the preview is fitted to: LINE ends, POLYLINE vertices, TEXT
// insertion points, CIRCLE centres and POINTs of the ENTITIES section; not
// ARCs, LWPOLYLINEs or what INSERTs place.
struct Part_Extent {
  Double min_x = 9999999, min_y = 9999999, max_x = -9999999, max_y = -9999999;
  void Take(const Dxf_Element& d) {
    if (d.in_block) return;
    switch (d.source) {
      case Dxf_Source::Line:
      case Dxf_Source::Polyline:
        Extend_Extents(d.x1, d.y1, min_x, min_y, max_x, max_y);
        Extend_Extents(d.x2, d.y2, min_x, min_y, max_x, max_y);
        break;
      case Dxf_Source::Text:
      case Dxf_Source::Circle:
      case Dxf_Source::Point: Extend_Extents(d.x1, d.y1, min_x, min_y, max_x, max_y); break;
      default: break;
    }
  }
};

// A text as a plot-list text record: everything but the colour, height,
// angle, font, group and text 0 (the caller sets the corner).
void Fill_Dxf_Text_Rec(Long colour, Integer angle, Single height, PlotTextRec& rec, const QString& text,
                       Integer group) {
  rec = PlotTextRec{};
  rec.Color = colour;
  rec.Height = height;
  rec.Angle = angle;
  rec.FontName = PlotFontName.leftJustified(40, QLatin1Char(' '), true);
  rec.GroupNo = group;
  rec.Text = text.leftJustified(70, QLatin1Char(' '), true);
}

// A part keeps at most 31,999 lines and arcs; what it cannot keep is counted.
void Store_Part_Line(const PlotLineRec& rec) {
  if (PlotLineCount >= PlotListCap - 1) {
    ++PlotRefusedCount;
    return;
  }
  Append_Plot_Line(rec);
}

// The plot-list record of a part's line, (Y, X) drawn as (horizontal, vertical).
void Add_Dxf_Plot_Line(Preview_Picture* pic, PlotLineRec& rec, Double x1, Double y1, Double x2, Double y2,
                       Long colour, Integer line_type) {
  rec = PlotLineRec{};
  rec.Color = colour;
  rec.LineType = line_type;
  rec.Shape = 1;
  rec.Width = 1;
  rec.X1 = x1;
  rec.Y1 = y1;
  rec.X2 = x2;
  rec.Y2 = y2;
  rec.GroupNo = PlotGroupNo;
  Store_Part_Line(rec);
  // Drawn also when the list no longer takes it.
  if (!pic) return;
  pic->Set_Color(colour);
  pic->Set_Style(line_type);
  pic->Line(y1, x1, y2, x2);
}

// One element into the plot list and on the preview.
void Take_Part_Element(Preview_Picture* pic, const Dxf_Element& e) {
  const Long colour = Dxf_Part_Color(e.colour);
  if (e.Is_Segment()) {
    PlotLineRec rec;
    Add_Dxf_Plot_Line(pic, rec, e.x1, e.y1, e.x2, e.y2, colour, e.line_type);
  } else if (e.Is_Arc()) {
    PlotLineRec rec;
    rec.Color = colour;
    rec.LineType = e.line_type;
    rec.Shape = 2;
    rec.Width = 1;
    rec.X1 = e.x1;
    rec.Y1 = e.y1;
    rec.X2 = e.start;
    rec.Y2 = e.end;
    rec.Size = e.radius;
    rec.GroupNo = PlotGroupNo;
    Store_Part_Line(rec);
    if (!pic) return;
    pic->Set_Color(colour);
    pic->Set_Style(e.line_type);
    pic->Arc(e.y1, e.x1, e.radius, e.start, e.end);
  } else if (e.source == Dxf_Source::Text && pic) {
    // The upper left corner lies one height (before rounding) across the
    // baseline from the insertion point.
    const Double a = (360 - e.angle) * Pi / 180;
    Single height = Single(Round_Decimals(e.radius, 1));
    if (height < 1) height = 1;
    PlotTextRec rec;
    Fill_Dxf_Text_Rec(colour, Integer(std::nearbyint(e.angle * 10)), height, rec, e.text, PlotGroupNo);
    rec.X = e.x1 + e.radius * std::cos(a);
    rec.Y = e.y1 + e.radius * std::sin(a);
    int length = 0;
    Trim_Right_Len(rec.Text, length);
    pic->Set_Color(colour);
    pic->Set_Style(0);
    Draw_Text_Outline(*pic, 0, rec.Y, rec.X, rec.Angle, rec.Height, length);
  } else if (e.source == Dxf_Source::Point && pic) {
    pic->Set_Color(colour);
    pic->Set_Style(0);
    pic->Arc(e.y1, e.x1, 0.5, 0, 0);
  }
}

}  // namespace

bool Read_Dxf_Part_Bytes(const QByteArray& bytes, QImage* picture, Preview_Scale& scale, QString* note) {
  PlotGroupNo = 0;
  Clear_Plot_List();
  if (note) note->clear();
  Dxf_Read_Options o;
  o.unit = 1;
  o.carry_colour = false;
  o.block_colour = 0;
  o.lwpolylines = false;   // only those inside blocks
  std::optional<Preview_Picture> pic;
  if (picture && !picture->isNull()) {
    // The window first, from the ENTITIES section's own elements.
    Dxf_Read_Options own = o;
    own.blocks = false;
    Part_Extent e;
    if (Read_Dxf_Entities(bytes, own, [&](const Dxf_Element& d) { e.Take(d); }).binary) return false;
    // A fit that gives up leaves the picture's scale as it was.
    const Preview_Scale fit =
        Fit_Preview_Window(Pixels_To_Twips(picture->width()), Pixels_To_Twips(picture->height()), e.min_x - 0.2,
                           e.min_y - 0.2, e.max_x + 0.2, e.max_y + 0.2);
    if (!fit.pixels) scale = fit;
    pic.emplace(*picture, scale);
  }
  Preview_Picture* shown = pic ? &*pic : nullptr;
  const Dxf_Read_Result r = Read_Dxf_Entities(bytes, o, [&](const Dxf_Element& e) { Take_Part_Element(shown, e); });
  PlotGroupNo = 0;
  if (r.binary) return false;
  if (note) {
    QStringList lines;
    if (r.cut) lines << Dxf_Cut_Message;
    if (r.damaged) lines << Dxf_Damaged_Message;
    if (const QString inserts = Dxf_Inserts_Left_Out_Message(r); !inserts.isEmpty()) lines << inserts;
    if (PlotRefusedCount > 0) lines << Dxf_Part_Refused_Message(PlotRefusedCount);
    *note = lines.join(QStringLiteral("\r\n"));
  }
  return true;
}

bool Read_Dxf_File(QImage* picture, const QString& path, Preview_Scale& scale, QString* note) {
  PlotGroupNo = 0;
  Clear_Plot_List();
  const QString real = Resolve_Path_No_Case(path);
  if (!Path_Taken(real)) {
    CancelFlag = -1;
    return false;
  }
  const auto bytes = Read_Outside_File(real, Read_Kind::Dxf);
  // Drawn on a copy, so that a file refused leaves the picture as it was.
  QImage drawn = picture ? picture->copy() : QImage();
  if (!bytes || !Read_Dxf_Part_Bytes(*bytes, picture ? &drawn : nullptr, scale, note)) {
    CancelFlag = -1;
    return false;
  }
  if (picture) *picture = drawn;
  // What the part could not take is said with the file it is of.
  if (note && !note->isEmpty()) *note += QStringLiteral("\r\n") + QDir::toNativeSeparators(real);
  return true;
}

}  // namespace brolvex
