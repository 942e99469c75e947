// The Jw_cad drawing writer: the drawing the plot list holds (paper mm) as a
// Jw_cad drawing file (cadio/jwc/JwcFormat.h). Marks become their outline
// records plus one point record, end decorations barbs or small circles,
// texts one record each with their strings in the string block, sized by
// text kinds 1 to 10 (the first ten distinct text heights).
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

// Writes the plot list to `path`, replacing a file of that name. The file is
// written whole or not at all: false, the old file kept, when it cannot be.
// Sets JwcUnitFactor from PaperWidth and PaperHeight (the whole sheet).
bool Write_Jwc_File(const QString& path);

// The bytes Write_Jwc_File writes.
QByteArray Make_Jwc_Bytes();

// Plot line type 0 to 4 to the file's line type byte; 1 (solid) for others.
Byte Get_Jwc_Line_Type(Integer line_type);
// A plot colour to the pen number 1 to 8: its palette entry k gives k for
// 1 to 7, k - 7 for 8 to 15, and black and colours off the palette pen 1.
Byte Get_Jwc_Pen(Long color);

// The baseline of a text whose reference point is (x, y), paper mm: mode 2
// (one line) and 4 (characters along the angle, unless the angle lies from
// 900 to 2700 tenths) start one height below the reference point across the
// text direction, mode 3 (vertical writing) at it; the end lies
// width_factor * height along the direction.
void Calc_Jwc_Text_Baseline(Integer mode, Double x, Double y, Integer angle, Double height, Double width_factor,
                            Double& x1, Double& y1, Double& x2, Double& y2);

}  // namespace brolvex
