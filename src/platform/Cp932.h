// Text in the Japanese ANSI code page (code page 932, "Windows-31J"), the
// encoding of every site file. Texts are Unicode (QString) in memory and CP932
// on disk; the conversion goes through glibc's iconv. CP932 rather than plain
// Shift_JIS: it has the NEC and IBM extensions ("㎡", "①", "髙") that site
// files written on Windows carry.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace brolvex {

// Unicode to CP932 bytes. A character the code page lacks becomes "?".
QByteArray To_Cp932(const QString& text);

// CP932 bytes to Unicode. A byte sequence that is no CP932 becomes U+FFFD
// (one per bad byte), so a damaged file still reads line by line.
QString From_Cp932(const QByteArray& bytes);

// Splits file contents into lines at CR LF, lone LF or lone CR; a final line
// end does not make an extra empty line.
QStringList Split_Lines(const QString& text);

// Reads a whole CP932 text file into lines; nothing when Read_File_Bytes
// gives nothing.
std::optional<QStringList> Read_Cp932_Lines(const QString& path);

// Reads a whole file's bytes; nothing when it cannot be opened or is no
// plain file of at most FileReadLimit bytes (a link, a FIFO, a device). A
// file there but refused is told (Read_Told_File); a missing one is not.
std::optional<QByteArray> Read_File_Bytes(const QString& path);

// Joins lines with CR LF after each line (the last one included) in CP932.
QByteArray Join_Cp932_Lines(const QStringList& lines);

// A CP932 lead byte: the first byte of a double-byte character.
inline bool Is_Cp932_Lead_Byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// How many characters of the text take two bytes in CP932.
int Count_Cp932_Double_Bytes(const QString& text);

// Blanks off both ends of a text read from or written to these files. Blanks
// are the space character only: tabs and other white space are part of a name.
QString Trim_Blanks(const QString& text);

}  // namespace brolvex

namespace brolvex {

// The longest start of the text whose CP932 form takes at most `width`
// bytes, cut between characters (never inside a double-byte character).
QString Cut_To_Cp932_Bytes(const QString& text, int width);
// A fixed-width text field: the CP932 bytes of Cut_To_Cp932_Bytes, padded
// with spaces to exactly `width` bytes.
QByteArray To_Cp932_Field(const QString& text, int width);

// Text in UTF-8 with at least one character beyond ASCII: a file written in
// another code page than CP932, whose texts would read as other characters.
bool Is_Utf8_Beyond_Ascii(const QByteArray& bytes);

}  // namespace brolvex
