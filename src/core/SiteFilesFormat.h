// The written forms shared by the site files: the general number text of the
// comma files, the blank-framed numbers of the one-value-per-line files, the
// cleaning of texts so that they cannot break a record or a line, and the
// check of file names read from site files.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"
#include "platform/Cp932.h"  // Trim_Blanks

namespace brolvex {

// General number text: at most 15 significant digits (a Single: 7), no
// trailing zeros, "0" before the point below 1, "-" for negatives, exponent
// form ("1E-05", "1.5E+15") when the decimal exponent is below -4 or reaches
// the digit count. 0 and -0 give "0".
QString Format_Stored_Double(Double x);
QString Format_Stored_Single(Single x);
// The same into a buffer of at least 32 bytes; returns the length (no NUL).
int Write_Stored_Double(char* out, Double x);

// One-value-per-line form: one blank before a value that is not negative
// (a negative one has its "-" there) and one blank after every number.
QString Format_Value_Line(Double x);
QString Format_Value_Line_Single(Single x);
QString Format_Value_Line_Whole(Long x);

// A text field of a comma record: each character Is_Record_Text_Safe
// refuses (a comma, CR, LF or any other control character, DEL) becomes "_",
// so that the record keeps its fields and its line and holds nothing its
// entry would have refused.
QString Clean_Field_Text(const QString& text);
// A text on a line of its own: each CR and LF becomes "_".
QString Clean_Line_Text(const QString& text);
// False when the text holds a comma or a control character (CR, LF, tab,
// any code below 32, DEL): entry code refuses such point names, memos,
// station names and cells before they are stored, and the comma-record
// writers refuse to write them.
bool Is_Record_Text_Safe(const QString& text);
// The message of that refusal.
inline const QString Unsafe_Record_Text_Message =
    QStringLiteral("名前やメモにコンマ（,）や制御文字は使えません。");
// The characters of the text that the site files' code page (CP932) cannot
// hold, each once: a file would keep "?" in their place, and two names
// that differ only in them would become one.
QString Chars_Outside_Cp932(const QString& text);
inline const QString Outside_Cp932_Message = QStringLiteral("名前やメモに使えない文字があります： ");
// True when the text is safe and the code page holds all of it; otherwise
// shows the refusal and gives false.
bool Check_Record_Text(const QString& text);

// A file name read from a site file names a file inside a known folder: it
// must hold no "/" or "\" and no "..".
bool Is_Plain_File_Name(const QString& name);

// A text as CP932 bytes, and back; plain ASCII takes a fast path.
QByteArray Encode_Field(const QString& text);
QString Decode_Field(const char* bytes, qsizetype size);

}  // namespace brolvex
