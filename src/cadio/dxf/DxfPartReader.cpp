#include "cadio/dxf/DxfPartReader.h"

#include <cmath>

#include <QImage>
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

// The window the preview is fitted to: LINE ends, POLYLINE vertices, TEXT
// insertion points, CIRCLE centres and POINTs of the ENTITIES section; not
// ARCs, LWPOLYLINEs or what INSERTs place.
struct Part_Extent {
  Double min_x = 9999999, min_y = 9999999, max_x = -9999999, max_y = -9999999;
  void Take(Double x, Double y) {
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  }
};

Part_Extent Preview_Extent(const std::vector<Dxf_Element>& elements) {
  Part_Extent e;
  for (const Dxf_Element& d : elements) {
    if (d.in_block) continue;
    switch (d.source) {
      case Dxf_Source::Line:
      case Dxf_Source::Polyline: e.Take(d.x1, d.y1), e.Take(d.x2, d.y2); break;
      case Dxf_Source::Text:
      case Dxf_Source::Circle:
      case Dxf_Source::Point: e.Take(d.x1, d.y1); break;
      default: break;
    }
  }
  return e;
}

// One element on the preview, (Y, X) as (horizontal, vertical).
void Draw_Element(Preview_Picture& pic, const Dxf_Element& e) {
  const Long colour = Dxf_Part_Color(e.colour);
  pic.Set_Color(colour);
  pic.Set_Style(e.line_type);
  if (e.Is_Segment()) {
    pic.Line(e.y1, e.x1, e.y2, e.x2);
  } else if (e.Is_Arc()) {
    pic.Arc(e.y1, e.x1, e.radius, e.start, e.end);
  } else if (e.source == Dxf_Source::Text) {
    // The upper left corner lies one height (before rounding) across the
    // baseline from the insertion point.
    const Double a = (360 - e.angle) * Pi / 180;
    const Double x = e.x1 + e.radius * std::cos(a), y = e.y1 + e.radius * std::sin(a);
    Single height = Single(Round_Decimals(e.radius, 1));
    if (height < 1) height = 1;
    int length = 0;
    Trim_Right_Len(e.text, length);
    pic.Set_Style(0);
    Draw_Text_Outline(pic, 0, y, x, Integer(std::nearbyint(e.angle * 10)), height, length);
  } else if (e.source == Dxf_Source::Point) {
    pic.Set_Style(0);
    pic.Arc(e.y1, e.x1, 0.5, 0, 0);
  }
}

}  // namespace

bool Read_Dxf_Part_Bytes(const QByteArray& bytes, QImage* picture, Preview_Scale& scale) {
  PlotGroupNo = 0;
  Clear_Plot_List();
  Dxf_Read_Options o;
  o.unit = 1;
  o.carry_colour = false;
  o.block_colour = 0;
  o.lwpolylines = true;
  // Twice what the plot list holds: the rest would only be refused there.
  o.max_elements = std::size_t(PlotListCap) * 2;
  const Dxf_Read_Result r = Read_Dxf_Entities(bytes, o);
  if (r.binary) return false;
  std::optional<Preview_Picture> pic;
  if (picture && !picture->isNull()) {
    const Part_Extent e = Preview_Extent(r.elements);
    // A fit that gives up leaves the picture's scale as it was.
    const Preview_Scale fit =
        Fit_Preview_Window(Pixels_To_Twips(picture->width()), Pixels_To_Twips(picture->height()), e.min_x - 0.2,
                           e.min_y - 0.2, e.max_x + 0.2, e.max_y + 0.2);
    if (!fit.pixels) scale = fit;
    pic.emplace(*picture, scale);
  }
  for (const Dxf_Element& e : r.elements) {
    // Everything is drawn, also what the full list no longer takes.
    if (pic) Draw_Element(*pic, e);
    if (!e.Is_Segment() && !e.Is_Arc()) continue;
    PlotLineRec p;
    p.Color = Dxf_Part_Color(e.colour);
    p.LineType = e.line_type;
    p.Width = 1;
    p.X1 = e.x1;
    p.Y1 = e.y1;
    p.GroupNo = PlotGroupNo;
    if (e.Is_Segment()) {
      p.Shape = 1;
      p.X2 = e.x2;
      p.Y2 = e.y2;
    } else {
      p.Shape = 2;
      p.X2 = e.start;
      p.Y2 = e.end;
      p.Size = e.radius;
    }
    // A part keeps at most 31,999 lines and arcs.
    if (PlotLineCount >= PlotListCap - 1) {
      ++PlotRefusedCount;
      continue;
    }
    Append_Plot_Line(p);
  }
  PlotGroupNo = 0;
  return true;
}

bool Read_Dxf_File(QImage* picture, const QString& path, Preview_Scale& scale) {
  PlotGroupNo = 0;
  Clear_Plot_List();
  const QString real = Resolve_Path_No_Case(path);
  if (!File_Exists(real)) {
    CancelFlag = -1;
    return false;
  }
  const auto bytes = Read_File_Bytes(real);
  // Drawn on a copy, so that a file refused leaves the picture as it was.
  QImage drawn = picture ? picture->copy() : QImage();
  if (!bytes || !Read_Dxf_Part_Bytes(*bytes, picture ? &drawn : nullptr, scale)) {
    CancelFlag = -1;
    return false;
  }
  if (picture) *picture = drawn;
  return true;
}

}  // namespace brolvex
