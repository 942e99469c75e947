// The two-point fit's picks: a tapped position moved onto the nearest vertex
// or point of the DXF background, or onto the nearest site point in view,
// and the fit's scale from the picked pairs (TwoPointFit[1]).
#pragma once

#include "core/Types.h"

namespace brolvex {

// The nearest vertex of any polyline record (hidden ones too) or DXF point,
// without a distance limit; a point wins only when strictly nearer. Nothing
// moves when the background is empty.
void Snap_To_Dxf_Vertex(Double& x, Double& y);
// The nearest live site point strictly inside the visible plan window,
// within 99999 m; nothing moves when there is none.
void Snap_To_Site_Point(Double& x, Double& y);
// Slot 5 of TwoPointFit[1]: the site pair's distance over the DXF pair's, 1
// when the DXF points coincide.
void Set_Dxf_Fit_Scale();

}  // namespace brolvex
