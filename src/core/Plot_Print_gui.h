// Rendering the plot list on a printer page.
#pragma once

class QPainter;
class QPaintDevice;

namespace brolvex {

// Draws every line of form 1 and every text of the plot list on the page the
// painter is on (full-page coordinates, millimetres, X upward), shifted by
// PrintOffsetX and PrintOffsetY. Neither starts nor ends a page.
void Print_Plot_List(QPainter& painter, QPaintDevice& device);

// The width in mm of the digit "0" in 3 mm text on the device; 1.427 when the
// measure exceeds 1.6 mm.
double Measure_Digit_Width(QPaintDevice& device);

}  // namespace brolvex
