// Reading DXF drawings: the one entity stream both DXF readers take (the
// parts dialog's reader and the import into the site). The file's lines are
// read as group pairs (a code line, then its value line; blanks around
// either ignored, LF or CR LF); an entity keyword is only ever a group 0
// value, so a text or layer named "LINE" is just a name. Codes, numbers and
// names are read from the bytes as they stand; only the texts kept are
// decoded from code page 932.
//
// Axes: the drawing's x (groups 10, 11) is east and becomes Y, its y (20, 21)
// is north and becomes X. Z is not read.
//
// What the stream gives: LINEs, POLYLINE and LWPOLYLINE segments (bulges as
// chords), CIRCLEs and ARCs, TEXTs and POINTs of the ENTITIES section, and the
// contents of the blocks that INSERTs place (base point, scales and rotation
// applied, inserts inside blocks followed to a depth of 8, a block never
// inside itself; a circle or arc that an uneven scale makes an ellipse comes
// as the ellipse's chords). Blocks with flag 65 that no INSERT placed are
// given once at their own coordinates. Other entities (MTEXT, SPLINE, HATCH,
// ...) are skipped whole. Binary DXF is refused. An entity that the end of
// the file cuts off is left out, and the result says the file is cut. The
// bytes read are capped, and so is the work of placing blocks: inserts of
// inserts multiply fast, and past the budget the rest of the inserts are left
// out and counted.
#pragma once

#include "cadio/Cad_Palette.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// Ellipse: one chord of a circle or arc that an insert scaled unevenly.
enum class Dxf_Source : Byte { Line, Polyline, LwPolyline, Circle, Arc, Text, Point, Ellipse };

// One element of the drawing, in the reader's unit (coordinates, radii and
// text heights multiplied by the unit factor).
struct Dxf_Element {
  // Segment ends; for an arc, circle, text or point x1, y1 is its point.
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Arc radius; text height. For an ellipse's chord the ellipse's larger
  // half-axis.
  Double radius = 0;
  // Arc angles in radians counter-clockwise from east, in [0, 2*pi); both 0
  // for a circle. For an ellipse's chord those of the circle or arc it was
  // in the block's own axes.
  Double start = 0, end = 0;
  Double angle = 0;        // text angle in degrees, [0, 360)
  QString text;            // a text's string; empty for everything else
  Integer colour = 0;      // DXF colour number (see Dxf_Read_Options)
  Integer line_type = 0;   // 0 CONTINUOUS, 1 DASHED, 2 HIDDEN, 3 CENTER, 4 PHANTOM
  Dxf_Source source = Dxf_Source::Line;
  bool in_block = false;   // from a block, not from the ENTITIES section itself

  bool Is_Segment() const {
    return source == Dxf_Source::Line || source == Dxf_Source::Polyline || source == Dxf_Source::LwPolyline ||
           source == Dxf_Source::Ellipse;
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
  // LWPOLYLINEs of the ENTITIES section; those inside blocks are always read.
  bool lwpolylines = true;
  bool arcs = true;
  // Blocks placed (INSERTs and blocks of flag 65); false gives the ENTITIES
  // section's own elements only.
  bool blocks = true;
  // LINEs of the ENTITIES section read into their element as their groups
  // are met, no list of the groups kept; false reads them as every other
  // entity is (the same elements).
  bool direct_lines = true;
  // Threads that read those LINEs ahead of the reader, a piece of some
  // `piece_bytes` of the section each at a time: -1 one for each processor
  // the calling thread may run on but its own (at most 7) where it may run
  // on three or more, else none; 0 none. A
  // section of no more than two pieces is read by the calling thread
  // alone. The same threads share the first pass over the whole text (for
  // a NUL and the sections' names): a fixed number by parts of
  // `piece_bytes`, by the processors only for a text of 16 MB or more. The
  // elements are the same either way.
  int helpers = -1;
  std::size_t piece_bytes = std::size_t(1) << 19;
};

struct Dxf_Read_Result {
  std::vector<Dxf_Element> elements;   // only when read without a receiver
  std::size_t given = 0;               // elements given
  bool binary = false;   // a binary DXF: nothing read
  bool capped = false;   // the file is larger than the reader takes: read up to the cap
  bool cut = false;      // the file ends, or breaks off, inside a section
  bool damaged = false;  // a NUL in the text: the lines with one read only up to it
  Long inserts_left_out = 0;   // INSERTs (and blocks of flag 65) the budget left out whole
  Long inserts_cut = 0;        // those it stopped part way
  std::size_t inserts_cut_elements = 0;   // the elements these placed before they stopped
};

// Files larger than this are read up to it only.
inline constexpr qsizetype MaxDxfBytes = qsizetype(256) << 20;
// The work of placing blocks one read may do: every entity visited inside a
// placed block and every element a block gives counts one. A drawing whose
// inserts place 200,000 lines and arcs (ten thousand symbols of 20) stays
// within it, while a few blocks inserting each other can ask for a hundred
// million.
inline constexpr std::size_t MaxDxfInsertWork = std::size_t(1) << 19;

// A LINE of the ENTITIES section as its element gives it (source Line, not
// in a block), only the numbers: coordinates in the reader's unit, the axes
// turned as the element's are.
struct Dxf_Line {
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Integer colour = 0;
  Integer line_type = 0;
};
// A run of such LINEs, the file's order within it.
using Dxf_Line_Run = std::function<void(const Dxf_Line* lines, std::size_t count)>;

// Every element in the file's order to `take`.
Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options,
                                  const std::function<void(const Dxf_Element&)>& take);
// The same, the LINEs of the ENTITIES section given to `take_lines` in runs
// instead of one by one to `take`: each run is given before any element read
// after its LINEs, so the two together keep the file's order.
Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options,
                                  const std::function<void(const Dxf_Element&)>& take,
                                  const Dxf_Line_Run& take_lines);
// The same, the elements collected in the result.
Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options);

// What the readers' callers tell the user of a cut file and of inserts left out.
inline const QString Dxf_Cut_Message = QStringLiteral("DXFファイルが途中で切れているため、途中までを読み込みました。");
inline const QString Dxf_Damaged_Message = QStringLiteral("DXFファイルに壊れた行があります。読めた図形だけを読み込みました。");
// Empty when no insert was left out.
inline QString Dxf_Inserts_Left_Out_Message(Long left_out, Long cut, std::size_t cut_elements) {
  if (left_out <= 0 && cut <= 0) return {};
  const QString why = QStringLiteral("ブロックの挿入が多すぎるため、");
  if (cut <= 0) return why + QStringLiteral("%1 個の挿入を省きました。").arg(left_out);
  QString text = why + QStringLiteral("%1 個の挿入は %2 個の要素までを配置し、残りを省きました。").arg(cut).arg(cut_elements);
  if (left_out > 0) text += QStringLiteral("以降の %1 個の挿入は省きました。").arg(left_out);
  return text;
}
inline QString Dxf_Inserts_Left_Out_Message(const Dxf_Read_Result& r) {
  return Dxf_Inserts_Left_Out_Message(r.inserts_left_out, r.inserts_cut, r.inserts_cut_elements);
}

// The RGB colour (0x00BBGGRR) of a DXF colour number: the first nine and
// their repeats, the index rule of hue and value for 11 to 249, the greys
// 250 to 254; 256 and 257 red; anything else black.
Long Dxf_Color_To_Rgb(Long number);


}  // namespace brolvex
