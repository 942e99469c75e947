// The parts dialog's DXF reader: a drawing as a part in the plot list
// (core/PlotList.h), in the drawing's own units, X north and Y east. Lines,
// polyline sides, circles and arcs become its lines and arcs; texts and
// points are not kept. Colours: the numbers 0 to 16 (rounded, halves to
// even) pick from the sixteen-colour palette, where 7, 8 and 16 are black;
// every other number, and an entity without one, is black. Line types come
// from the entity's own line type name.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

// The plot colour of a part's colour number (the group 62 value).
Long Dxf_Part_Color(Double number);

// Empties the plot list and fills it from the drawing's bytes; false for a
// binary DXF. Elements beyond the plot list's capacity are counted in
// PlotRefusedCount.
bool Read_Dxf_Part_Bytes(const QByteArray& bytes);

// The file's part into the plot list; false, with CancelFlag -1, when the
// file does not exist or cannot be read (the list stays empty).
bool Read_Dxf_File(const QString& path);

}  // namespace brolvex
