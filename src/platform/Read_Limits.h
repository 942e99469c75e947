// The files the program reads from outside its own memory, by kind, with the
// most bytes a file of each kind can hold: a file larger than its kind's
// limit is refused before anything of it is read, and the refusal is said
// in words that name the file and why.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace brolvex {

enum class Read_Kind {
  Points,           // a point file: Plot.qvn, CSV, SIMA, SD
  Settings,         // BrolvexCE.ini and the settings folder's small files
  Observation_Log,  // an observation file (KVT) and its work copies
  Gps_Log,          // a recorded NMEA log, read line by line
  Dxf,              // a DXF drawing
  Jw_Drawing,       // a Jw_cad drawing (JWC)
  Jw_Figure,        // a Jw_cad figure (JWK)
  Picture,          // a map image or a memo's picture
  World_File,       // a map image's reference file
  Geoid,            // the geoid grid
  Sound,            // a sound file whose length is looked up
  Text,             // any other text file: site files, books, lists
};

// The most bytes a file of the kind can hold.
qsizetype Read_Limit(Read_Kind kind);

// The words for a read refused or failed with `error` (as Read_Plain_File
// gives it): the file's path and why.
QString Read_Refusal_Text(const QString& path, int error, qsizetype limit);

// The bytes of the plain file at `path` within its kind's limit, as
// Read_Plain_File reads them; nothing, with the words in `why`, otherwise.
// The words are kept too, for a caller behind a routine that answers only
// yes or no (Take_Read_Refusal).
std::optional<QByteArray> Read_Outside_File(const QString& path, Read_Kind kind, QString* why = nullptr);

// The same read for a reader that stays quiet when the file is missing: a
// file there but refused (not a plain file, a link, too large, unreadable)
// is told in a message box with Read_Refusal_Text (and not kept for
// Take_Read_Refusal: it is told once). Read_File_Bytes and Read_Cp932_Lines
// read through it.
std::optional<QByteArray> Read_Told_File(const QString& path, Read_Kind kind);

// The words for a file a reader looked for and did not find as a plain
// file: `missing` when nothing stands at the path; when something does (a
// FIFO, a folder, a link, a file too large), what it is and why it is not
// read (Read_Refusal_Text), never that it is missing.
QString Missing_File_Text(const QString& path, Read_Kind kind, const QString& missing);

// The same read as CP932 text lines (Split_Lines). A file in UTF-8 with
// characters beyond ASCII is refused whole (Not_Cp932_Text after its path).
std::optional<QStringList> Read_Outside_Lines(const QString& path, Read_Kind kind, QString* why = nullptr);
inline const QString Not_Cp932_Text = QStringLiteral(" はシフトJIS（CP932）ではないため読み込みません。");

// The file opened into `file` for reading a little at a time (a log too large
// to hold whole), with the checks of Read_Outside_File at the opening; false,
// with the words in `why` (and kept), when it is refused.
bool Open_Outside_File(QFile& file, const QString& path, Read_Kind kind, QString* why = nullptr);

// The words of the last read when it was refused (nothing when it was not,
// or when they were taken); a message that tells a failed read adds them on
// a line of their own.
QString Take_Read_Refusal();
// Keeps the words of a read its reader refused for what the bytes hold (no
// file of its format), for the caller that tells the refusals.
void Keep_Read_Refusal(const QString& words);

}  // namespace brolvex
