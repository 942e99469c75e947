// The DXF reader: the lines, arcs, circles and polylines of a drawing's
// ENTITIES section, with the blocks its INSERTs place, as plot-list records
// (core/PlotList.h) in the drawing's own units. Group codes and values are
// read in pairs; text is code page 932; lines may end in CR LF or LF.
//
// Axes: the drawing's x (east) becomes the record's Y, its y (north) the
// record's X. Arc angles stay counter-clockwise from east, in radians; a
// circle is an arc with both angles 0. Polyline bulges are drawn as chords.
// Colours are the AutoCAD colour numbers 1 to 7 as plan colours, any other
// number black.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/PlotList.h"

namespace brolvex {

// The elements of a DXF drawing's bytes; what is not understood is skipped.
// Nested inserts are followed to a depth of 8; a block that inserts itself
// (directly or through others) is not followed again, and a drawing gives at
// most 31,999 elements (the CAD layer's capacity).
std::vector<PlotLineRec> Parse_Dxf_Elements(const QByteArray& bytes);

// The parts dialog's read: empties the plot list and fills it from the file;
// false when the file does not exist or cannot be read (the list stays empty).
bool Read_Dxf_Part(const QString& path);

// Installs the CAD exchange's rows of the services table.
void Install_Cadio_Services();

}  // namespace brolvex
