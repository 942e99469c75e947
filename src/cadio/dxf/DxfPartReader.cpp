#include "cadio/dxf/DxfPartReader.h"

#include <cmath>

#include "cadio/dxf/DxfEntities.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace brolvex {

Long Dxf_Part_Color(Double v) {
  int n = 0;
  if (v >= 0 && v <= 16) n = int(std::nearbyint(v));   // ties to even
  if (n == 7 || n == 8 || n == 16) n = 0;
  return Palette16[n];
}

bool Read_Dxf_Part_Bytes(const QByteArray& bytes) {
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
  for (const Dxf_Element& e : r.elements) {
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

bool Read_Dxf_File(const QString& path) {
  PlotGroupNo = 0;
  Clear_Plot_List();
  const QString real = Resolve_Path_No_Case(path);
  if (!File_Exists(real)) {
    CancelFlag = -1;
    return false;
  }
  const auto bytes = Read_File_Bytes(real);
  if (!bytes || !Read_Dxf_Part_Bytes(*bytes)) {
    CancelFlag = -1;
    return false;
  }
  return true;
}

}  // namespace brolvex
