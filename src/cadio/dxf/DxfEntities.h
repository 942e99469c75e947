// Reading DXF drawings: the one entity stream both DXF readers take (the
// parts dialog's reader and the import into the site). The file's lines are
// read as group pairs (a code line, then its value line; blanks around
// either ignored, LF or CR LF, text in code page 932); an entity keyword is
// only ever a group 0 value, so a text or layer named "LINE" is just a name.
//
// Axes: the drawing's x (groups 10, 11) is east and becomes Y, its y (20, 21)
// is north and becomes X. Z is not read.
//
// What the stream gives: LINEs, POLYLINE and LWPOLYLINE segments (bulges as
// chords), CIRCLEs and ARCs, TEXTs and POINTs of the ENTITIES section, and the
// contents of the blocks that INSERTs place (base point, scales and rotation
// applied, inserts inside blocks followed to a depth of 8, a block never
// inside itself). Blocks with flag 65 that no INSERT placed are given once at
// their own coordinates. Other entities (MTEXT, SPLINE, HATCH, ...) are
// skipped whole. Binary DXF is refused; the bytes read, the groups kept and
// the elements given are capped, and the result says when a cap cut it short.
#pragma once

#include "cadio/Cad_Palette.h"

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

enum class Dxf_Source : Byte { Line, Polyline, LwPolyline, Circle, Arc, Text, Point };

// One element of the drawing, in the reader's unit (coordinates, radii and
// text heights multiplied by the unit factor).
struct Dxf_Element {
  Dxf_Source source = Dxf_Source::Line;
  bool in_block = false;   // from a block, not from the ENTITIES section itself
  // Segment ends; for an arc, circle, text or point x1, y1 is its point.
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Double radius = 0;       // arc radius; text height
  // Arc angles in radians counter-clockwise from east, in [0, 2*pi); both 0
  // for a circle.
  Double start = 0, end = 0;
  Double angle = 0;        // text angle in degrees, [0, 360)
  QString text;
  Integer colour = 0;      // DXF colour number (see Dxf_Read_Options)
  Integer line_type = 0;   // 0 CONTINUOUS, 1 DASHED, 2 HIDDEN, 3 CENTER, 4 PHANTOM

  bool Is_Segment() const {
    return source == Dxf_Source::Line || source == Dxf_Source::Polyline || source == Dxf_Source::LwPolyline;
  }
  bool Is_Arc() const { return source == Dxf_Source::Circle || source == Dxf_Source::Arc; }
};

struct Dxf_Read_Options {
  Double unit = 1;
  // The colour of an entity without group 62: the previous entity's number
  // (true) or 0 (false). Inside a block the number always carries over from
  // block_colour, the number each placed block starts with.
  bool carry_colour = false;
  Integer block_colour = 0;
  bool lwpolylines = true;
  bool arcs = true;
  std::size_t max_elements = 1000000;
};

struct Dxf_Read_Result {
  std::vector<Dxf_Element> elements;
  bool binary = false;   // a binary DXF: nothing read
  bool capped = false;   // a cap ended the reading early
};

// Files larger than this are read up to it only.
inline constexpr qsizetype MaxDxfBytes = qsizetype(256) << 20;

Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options);

// The RGB colour (0x00BBGGRR) of a DXF colour number: the first nine and
// their repeats, the index rule of hue and value for 11 to 249, the greys
// 250 to 254; 256 and 257 red; anything else black.
Long Dxf_Color_To_Rgb(Long number);


}  // namespace brolvex
