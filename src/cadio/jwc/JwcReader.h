// The Jw_cad drawing reader: a drawing file (cadio/jwc/JwcFormat.h) drawn
// as a preview on a picture, or read into the plot list in paper mm on the
// paper the file names. Either way the plot list is emptied first and the
// paper size, the scale and JwcUnitFactor are taken from the file.
//
// Outside bytes: the counts of the file are taken only as far as its
// records reach, records with coordinates that are no numbers are left out,
// and a file larger than a drawing's limit (Read_Kind::Jw_Drawing) is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/PlotList.h"

class QImage;

namespace brolvex {

struct JwcLineRec {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Byte line_type = 1, pen = 1;
};
struct JwcArcRec {
  float x = 0, y = 0, radius = 0;
  qint32 start = 0, end = 0, rotation = 0;
  Byte line_type = 1, pen = 1;
};
struct JwcTextRec {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Byte kind = 1;
  QString text;  // from the string block, in record order
};
struct JwcPointRec {
  float x = 0, y = 0;
  Byte pen = 1;
};

// What a drawing file holds, in drawing units.
struct Jwc_Drawing {
  bool has_list = false;  // the comma list holds a comma; without one the drawing is empty
  bool cut = false;       // the file ends before the records its list counts, or inside a string
  Double scale = 0;       // list field 9
  Double paper_code = 0;  // list field 11
  Double units = 0;       // list field 30
  std::array<qint16, 11> heights{};  // text kinds 0 to 10, tenths of a mm
  std::vector<JwcLineRec> lines;
  std::vector<JwcArcRec> arcs;
  std::vector<JwcTextRec> texts;
  std::vector<JwcPointRec> points;
};

// The drawing in a file's bytes; nothing for bytes that are no Jw_cad
// drawing (another signature, a header area cut short, or a comma list
// whose fields read are not all numbers).
std::optional<Jwc_Drawing> Parse_Jwc_Drawing(const QByteArray& bytes);

// Reads the file PartFilePath names. Mode 0 draws it on the picture (when
// one is given), fitted together with the origin; mode 1 fills the plot
// list (at most 31,999 records of a kind) and leaves the picture alone.
// False when the file is missing, unreadable or no drawing (the words why
// kept as the read's refusal). A file cut short is read as far as it holds
// and the user is told (Jwc_Cut_Message and the file's path).
bool Read_Jwc_File(QImage* picture, Integer mode);
inline const QString Jwc_Cut_Message =
    QStringLiteral("Jw_cadファイルが途中で切れています。読めたところまでを読み込みました。");
// After the path of a file that is no drawing the reader can read (kept as
// the read's refusal, Take_Read_Refusal).
inline const QString Jwc_Unreadable_Text = QStringLiteral(" は Jw_cad の図面として読めません。");
// The same for a file's bytes; `cut`, when given, tells whether they were
// cut short (Jwc_Drawing::cut).
bool Read_Jwc_Bytes(const QByteArray& bytes, QImage* picture, Integer mode, bool* cut = nullptr);

// One file record as a plot-list record (drawing units, file x as Y and y as X).
void Jwc_Line_To_Plot(const JwcLineRec& in, PlotLineRec& out, Integer group);
void Jwc_Arc_To_Plot(const JwcArcRec& in, PlotLineRec& out, Integer group);
void Jwc_Point_To_Plot(const JwcPointRec& in, PlotMarkRec& out, Integer group);
// `out.Height` holds the text's height already; the rest is filled here.
void Jwc_Text_To_Plot(const JwcTextRec& in, PlotTextRec& out, const QString& text, Integer group);

// The file's line type byte as a plot line type, and a pen byte as a colour.
Integer Jwc_Line_Type(Byte value);
Long Jwc_Color(Byte pen);
Long Jwc_Text_Color(Byte kind);

}  // namespace brolvex
