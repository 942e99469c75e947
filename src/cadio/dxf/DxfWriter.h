// The DXF writer: the drawing the plot list holds (core/PlotList.h, paper
// millimetres) as an ASCII DXF file of release 12 in code page 932 with CR LF
// line ends, in ground metres or millimetres (DrawingUnitMm). Ground north
// is the file's y, east its x; a drawing turned on the sheet is turned back
// to the site's orientation.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

// The scale denominator of the Jw_cad drawing read last (0 until one is read);
// the DXF header's $DIMSCALE when the drawing dialog has no scale of its own.
inline Double PlotScaleDenominator = 0;

// Writes the plot list to `path`: flag 1 converts paper to ground, 0 writes
// the stored values as they are. The header template dxf2head.txt of the
// program folder is copied after the line-type table; without it a built-in
// one serves. The file is written whole or not at all: false, the old file
// kept, when it cannot be written.
bool Write_Dxf_File(const QString& path, Integer flag);

// The lines of the file Write_Dxf_File writes, without the line ends.
QStringList Make_Dxf_Lines(Integer flag);

// Paper mm to ground X (north), Y (east); unchanged with flag 0.
void Convert_Paper_To_Ground(Integer flag, Double px, Double py, Double& x, Double& y);

// The DXF colour number of an RGB colour of the sixteen-colour palette; 8 for others.
Integer Get_Dxf_Color_Number(Long color);
// "①" to "⑳" alone become "1" to "20"; any other text is returned unchanged.
QString Convert_Circled_Digit(const QString& text);

}  // namespace brolvex
