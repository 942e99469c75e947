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

// What the parts dialog tells of lines and arcs the plot list did not take.
inline QString Dxf_Part_Refused_Message(Long count) {
  return QStringLiteral("部品の要素が多すぎるため、%1 個を省きました。").arg(count);
}

// Empties the plot list and fills it from the drawing's bytes (LWPOLYLINEs
// only from blocks); false for a binary DXF. Lines and arcs beyond the plot
// list's capacity are counted in PlotRefusedCount. With a picture, the whole
// drawing is drawn on it, what the list refused included (texts as their
// boxes, points as rings of 0.5), fitted to the window of the LINE ends,
// POLYLINE vertices, TEXT insertion points, CIRCLE centres and POINTs widened
// by 0.2; `scale` receives the fit, or keeps the picture's scale when the fit
// gives up. `note` receives what the user is to be told: a cut file, inserts
// left out, lines the list refused (empty when none).
bool Read_Dxf_Part_Bytes(const QByteArray& bytes, QImage* picture, Preview_Scale& scale, QString* note = nullptr);

// The file's part into the plot list and on the picture (may be null);
// false, with CancelFlag -1 and the picture untouched, when the file does not
// exist or cannot be read (the list stays empty).
bool Read_Dxf_File(QImage* picture, const QString& path, Preview_Scale& scale, QString* note = nullptr);

}  // namespace brolvex
