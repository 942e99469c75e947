// The plot list: the drawing elements a figure is made of, as the DXF reader
// leaves them and as a drawing part is inserted into the CAD layer and drawn
// in the parts dialog's preview. Records 1 to PlotLineCount.
//
// Form 1 is a segment from (X1, Y1) to (X2, Y2); form 2 an arc about
// (X1, Y1) with radius Size from the drawing angle X2 to Y2 (radians,
// counter-clockwise from east; both 0 a full circle). X runs along the
// drawing's vertical axis, Y along its horizontal axis.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

struct PlotLineRec {
  Byte Form = 0;
  Double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Double Size = 0;
  Long Color = 0;   // 0x00BBGGRR
};

inline std::vector<PlotLineRec> PlotLine(1);
inline Long PlotLineCount = 0;

inline void Clear_Plot_Lines() {
  PlotLine.assign(1, PlotLineRec{});
  PlotLineCount = 0;
}

inline void Append_Plot_Line(const PlotLineRec& r) {
  ++PlotLineCount;
  if (Long(PlotLine.size()) <= PlotLineCount) PlotLine.resize(PlotLineCount + 1);
  PlotLine[PlotLineCount] = r;
}

}  // namespace brolvex
