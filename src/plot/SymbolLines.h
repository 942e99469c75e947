// Line symbols (Pat/<name>.pat: small figures of lines, circles and arcs)
// and the site's symbol lines drawn with them (kigou_kanri.qvn), on the plan
// and into the plot list.
//
// Symbol frame: y ("along") runs in the direction of travel, x ("across")
// to its left. On a segment of drawing angle t a point (across b, along a)
// of a copy at S lands on X = SX + a sin t + b cos t, Y = SY + a cos t - b sin t.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct LineSymbolElementRec {
  Byte ElementType = 0;
  Double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Param = 0;
  Integer Count = 0;
};
struct LineSymbolRec {
  QString Name;
  Integer ElementCount = 0;
  Integer FirstElement = 0;
  Integer PlacementKind = 0;
};
inline std::vector<LineSymbolElementRec> LineSymbolElement(1);
inline Integer LineSymbolElementCount = 0;
inline std::vector<LineSymbolRec> LineSymbol(1);
inline Integer LineSymbolCount = 0;
inline Integer CurLineSymbol = 0;

inline constexpr int SymbolNameBytes = 16;
inline constexpr int SymbolLineRecordBytes = 241;
inline constexpr int MaxSymbolVertices = 10;
inline constexpr Integer MaxSymbolLines = 31999;

struct SymbolLineRec {
  QString SymbolName;  // at most 16 bytes in code page 932
  Byte Used = 0;
  Integer SymbolIndex = 0;
  Long Color = 0;
  Double Scale = 1;
  Byte VertexCount = 0;
  Double Offset = 0;
  Double VertexX[12] = {}, VertexY[12] = {};
  Byte SymbolKind = 0;
  Byte Category = 0;
};
// Records 1 to SymbolLineCount; element 0 and the one after the last stay empty.
inline std::vector<SymbolLineRec> SymbolLine(2);
inline Integer SymbolLineCount = 0;

// ---- Line-symbol files ------------------------------------------------------------
// The symbols live in Pat/ of the settings folder: the program folder, or
// where the program may not write there, the user's folder that holds a copy
// of the program folder's symbols beside the user's own.
// The file of the symbol `name` there (Pat/<name>.pat, matched ignoring case).
QString Symbol_File_Path(const QString& name);
// Reads every <settings folder><folder>/*.<ext> into the tables, in name order.
// Messages of refused files go through Show_Message.
void Load_Line_Symbols(const QString& folder = QStringLiteral("Pat"), const QString& ext = QStringLiteral("pat"));
// One file's lines appended to the tables; false (nothing registered) when
// the file is refused, with the message for it in `message`.
bool Parse_Line_Symbol(const QString& name, const QStringList& lines, QString& message);
void Read_Line_Symbol_File(const QString& name);
// CurLineSymbol = the symbol of that name, 0 none.
void Find_Line_Symbol(const QString& name);
// The names of point symbols (kind 4) or of all the others, in table order.
QStringList Line_Symbol_Names(bool symbols);
// A name made safe for Pat/<name>.pat and cut to 16 bytes.
QString Symbol_File_Name(const QString& name);

// ---- The site file ---------------------------------------------------------------
QByteArray Symbol_Line_Record_Bytes(const SymbolLineRec& r);
QByteArray Build_Symbol_Line_File(const std::vector<SymbolLineRec>& records, Integer count);
// Fills the list from the file's bytes when its size matches its count and
// every vertex count is 1 to 10; false (list empty) otherwise.
bool Parse_Symbol_Line_File(const QByteArray& bytes);
// Links every record to its symbol by name. A record whose symbol is
// missing stays in use (kept and written back) but is not drawn.
void Link_Symbol_Lines();
// False when the file is there but damaged (the list is then empty).
bool Load_Symbol_Lines();
// Writes the records in use atomically (none: the file is removed).
bool Save_Symbol_Lines();
void Clear_Symbol_Lines();

// ---- Drawing ------------------------------------------------------------------
// What a symbol line is drawn as, in world coordinates; arcs run
// counter-clockwise between drawing angles.
struct Symbol_Figure {
  enum Kind { Segment, Circle, Arc } kind = Segment;
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // segment ends, or the centre in x1, y1
  Double r = 0, a1 = 0, a2 = 0;
  bool test = true;                        // dropped from paper when it leaves it
  bool paper = true;                       // goes to the plot list at all
  Byte element = 0;                        // the symbol element's type that gave it (0 edge and corner lines)
};
using Symbol_Figure_Sink = std::function<void(const Symbol_Figure&)>;

// Draw_Symbol_Line: the figures of record i; `plot` is the plot-list mode (upright symbols
// are then placed for the turned paper).
void Draw_Symbol_Line(Integer i, bool plot, const Symbol_Figure_Sink& sink);
// One segment of the current symbol (the rubber band); scale and offset as used.
void Symbol_Segment_Figures(Double x1, Double y1, Double x2, Double y2, Double& scale, Double& offset,
                            const Symbol_Figure_Sink& sink);
// Record i into the plot list (paper-range tested), category 10 or 13.
void Plot_Symbol_Line(Integer i);
// A full circle of radius r metres about the world point into the plot list.
void Add_Plot_Circle(Double x, Double y, Double r, Long colour);
// A world segment, circle or arc (drawing angles) into the plot list; with
// `test` nothing when an end (the centre of a circle) is off the paper.
void Plot_Symbol_Segment(bool test, Double x1, Double y1, Double x2, Double y2, Long colour, Integer line_type);
void Plot_Symbol_Circle(bool test, Double x, Double y, Double r, Long colour, Integer line_type);
void Plot_Symbol_Arc(bool test, Double x, Double y, Double r, Double a1, Double a2, Long colour, Integer line_type);
void Paper_To_World(Double px, Double py, Double& x, Double& y);

// ---- Editing on the plan ------------------------------------------------------------
Long Add_Symbol_Line_Vertex(Integer flag, const QString& name, Double x, Double y, Long colour, Double size1,
                            Double size2);
Integer Symbol_Placement_Kind();
// The record in use within `tolerance` metres of (x, y) (0 none).
Long Find_Symbol_Line_At(Double x, Double y, Double tolerance);
bool Delete_Symbol_Line(Long index, Byte category);
void Recolor_Symbol_Lines(Long color, bool symbols);

}  // namespace brolvex
