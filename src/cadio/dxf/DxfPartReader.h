// The parts dialog's DXF reader: a drawing as a part in the plot list
// (core/PlotList.h), in the drawing's own units, X north and Y east. Lines,
// polyline sides, circles and arcs become its lines and arcs; texts and
// points are not kept. Colours: the numbers 0 to 16 (rounded, halves to
// even) pick from the sixteen-colour palette, where 7, 8 and 16 are black;
// every other number, and an entity without one, is black. Line types come
// from the entity's own line type name.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/PlotList.h"

#include "core/Types.h"

namespace brolvex {

// The plot colour of a part's colour number (the group 62 value).
Long Dxf_Part_Color(Double number);

// Empties the plot list and fills it from the drawing's bytes; false for a
// binary DXF. Elements beyond the plot list's capacity are counted in
// PlotRefusedCount. With a picture, the whole drawing is drawn on it (texts
// as their boxes, points as rings of 0.5), fitted to the window of the LINE
// ends, POLYLINE vertices, TEXT insertion points, CIRCLE centres and POINTs
// widened by 0.2; `scale` receives the fit, or keeps the picture's scale when
// the fit gives up.
bool Read_Dxf_Part_Bytes(const QByteArray& bytes, QImage* picture, Preview_Scale& scale);

// The file's part into the plot list and on the picture (may be null);
// false, with CancelFlag -1 and the picture untouched, when the file does not
// exist or cannot be read (the list stays empty).
bool Read_Dxf_File(QImage* picture, const QString& path, Preview_Scale& scale);

}  // namespace brolvex
