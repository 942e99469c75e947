// The plan's free texts: one list of fixed-size records stored with the site
// in Moji_kanri.qvn, drawn on the plan after the CAD lines. Record 0 is the
// working copy through which a text being placed, edited or previewed (and
// the length labels and angle texts) is drawn; records 1 to PlanTextCount
// are the texts, deleted ones keeping their slot (Used 0) until the next
// site save.
//
// Moji_kanri.qvn: a 16-bit count n, then n + 2 records of 121 bytes (record
// 0 and record n + 1 all zero), little-endian, the three text fields in
// code page 932 padded with spaces. No text in use: no file.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

inline constexpr int PlanTextRecordBytes = 121;
inline constexpr int PlanTextFontBytes = 40;
inline constexpr int PlanTextTextBytes = 20;
inline constexpr Integer MaxPlanTexts = 31999;

struct PlanTextRec {
  Byte Used = 0;
  Long Color = 0;
  Integer Source = 0;        // 1 the length of a CAD line, 0 typed
  Single Size = 0;           // text height, metres
  Integer Spare1 = 0;
  Integer Escapement = 0;    // tenths of a degree, counter-clockwise
  Double X = 0, Y = 0;       // anchor: the lower-left corner of a horizontal text
  Single BoxWidth = 0;
  QString FontName;
  QString Text;
  Integer Bold = 0, Italic = 0, Underline = 0;
  Integer Layout = 0;        // 0 one piece, 1 vertical, 2 along the escapement
  Integer Spare2 = 0;
  Double Angle = 0;          // direction from the top of the text to its bottom
  QByteArray Spare3 = QByteArray(8, '\0');
};

inline std::vector<PlanTextRec> PlanText(2);
inline Integer PlanTextCount = 0;
// EditTextIndex (plan/PlanState.h): the text being edited, skipped by the drawing.

// The record's 121 bytes, and back (a short span gives a zero record).
QByteArray Plan_Text_Record_Bytes(const PlanTextRec& r);
PlanTextRec Plan_Text_From_Bytes(const char* p);

// The file's bytes for the texts in use (empty when none is).
QByteArray Build_Plan_Text_Bytes();
// The list from the file's bytes: as many texts as the count says and the
// file holds.
void Parse_Plan_Text_Bytes(const QByteArray& bytes);

void Load_Plan_Texts();
// Writes the texts in use atomically, or removes the file when none is;
// false (old file kept) when that fails.
bool Save_Plan_Texts();
void Clear_Plan_Texts();

// Mode 0 or -1: the record `index` alone; any other mode: records 1 to PlanTextCount.
void Draw_Plan_Texts(Plan_Canvas& c, Integer mode, Integer index);
// One record as Draw_Plan_Texts draws it (a copy kept after the list changed).
void Draw_Plan_Text(Plan_Canvas& c, const PlanTextRec& r);
// Sets up the working copy for a new text (index 0) or a copy of text `index`.
void Begin_Text_Placement(Integer index, Integer escapement, Double x, Double y, const QString& text,
                          Integer layout, Single& size);
// The new text's index, 0 when refused (32,000th text).
Integer Append_Plan_Text(const QString& text, Long color, Byte source, Double angle, Integer escapement,
                         Double x, Double y, Single size, const QString& font_name);
// Appends the length text of a CAD line beside it; the index or 0.
Integer Label_Cad_Line_Length(Integer line, Long color, Byte source, Single& size, const QString& font_name);
// The outline of a text `length` long and `height` high at (x, y), its base
// along `angle` (tenths of a degree counter-clockwise from east).
void Draw_Text_Box(Plan_Canvas& c, Double x, Double y, Integer angle, Long colour, Single height, Single length);
// The outline of the record as a transient figure at (x, y) (keep_place 0) or where it stands.
void Draw_Text_Preview_Box(Integer keep_place, Plan_Picture& target, PlanTextRec& r, Double x, Double y);
// The text within 20 pixels of (x, y), 0 when none.
Integer Find_Nearest_Plan_Text(Double x, Double y);

// A typed text as a record holds it: trimmed, cut to its 20 bytes on a
// character boundary.
QString Plan_Text_Entry(const QString& text);
// The font name of the plan picture (new texts take it).
QString Plan_Font_Name();
// The length text's escapement for a line from A to B (never upside down).
Integer Upright_Escapement(Double ax, Double ay, Double bx, Double by);

}  // namespace brolvex
