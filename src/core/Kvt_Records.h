// The record lines of the observation files (.kvt, .o1k of the same layout):
// one definition for every writer and reader, the instrument link's log
// included. A record is its letter and its fields, each followed by ",",
// then the check character and one more ",". The check character is that of
// the whole text before it, and only when that text is single-byte in code
// page 932; otherwise it is left empty and the line ends with two commas.
//
// Records: A file header, B set-up header (title, instrument, number,
// observer, date, program, zone), C observation conditions, D station set-up
// (station, instrument height, pattern, start and end time) opening a station
// group, E end of the station header, F one sighting, G one coordinate
// point, Z end of file.
//
// The record format lives in the core because the instrument link writes the
// log while it observes and the observation-file routines read and rewrite
// it; both reach it here.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// ---- Pieces of the records.
// Field `index` (from 0, the letter) of a split record; empty past its end.
QString Kvt_Field(const QStringList& parts, int index);
// The text of a record up to the comma after its last field, closed by its
// check character (single-byte text only) and ",".
QString Close_Kvt_Line(const QString& text);
// A D-record time from a time text: trimmed, a blank before a text of exactly
// 7 characters, cut to 5 characters: "9:05:12" gives " 9:05", "10:06:40" "10:06".
QString Kvt_D_Time(const QString& time_text);
// The current time as a D-record time.
QString Kvt_Time_Text();
// The zone as two digits: 6 gives "06", 12 "12".
QString Kvt_Zone_Text(Integer zone);
// A count in three digits with leading zeros.
QString Kvt_Count_Text(int count);
// The single-observation pattern: "991", the readings per sighting, the count.
QString Kvt_Pattern(int readings, int count);
// The single-observation sequence code "r9" + three digits.
QString Kvt_Sequence_Code(int number);

// ---- The records as plain data.
struct Kvt_Header {          // B
  QString title, instrument, number, observer, date;  // date "yy/mm/dd"
  QString program = QStringLiteral("BrolvexPC");
  QString zone;              // two digits, or empty
};
struct Kvt_Conditions {      // C: weather 1-4 and wind 1-5 as written
  int weather = 1, wind = 1;
  QString temperature, pressure, ppm;
};
struct Kvt_Station {         // D
  QString name, instrument_height, pattern, start, end;
  // A single observation ("9" first in the pattern); anything else is a set observation.
  bool Is_Single() const { return pattern.startsWith(QLatin1Char('9')); }
  // The count of the pattern's last three characters; 0 when unreadable.
  int Count() const;
};
struct Kvt_Sight {           // F
  QString target, memo, target_height, sequence, horizontal, vertical;
  std::array<QString, 4> distances;  // readings as written, empty beyond those taken
};
struct Kvt_Point {           // G
  QString name;
  Double x = 0, y = 0, h = -9999;
};

// The B fields from the settings (TsName, InstrumentNumber, ObsObserver,
// CoordZone); an empty TsName becomes "SET" there first.
Kvt_Header Kvt_Header_From_Settings(const QString& title, const QString& date);
// The C fields from the observation conditions (ObsWeather, ObsWind,
// ObsTemperature with 1 decimal, ObsPressure, ObsPpm).
Kvt_Conditions Kvt_Conditions_From_Settings();

// ---- Writing: whole lines, without CR LF.
QString Kvt_A_Line();        // "A,01,Z,"
QString Kvt_B_Line(const Kvt_Header& b);
QString Kvt_C_Line(const Kvt_Conditions& c);
QString Kvt_D_Line(const Kvt_Station& d);
QString Kvt_E_Line();        // "E,0,-,"
QString Kvt_F_Line(const Kvt_Sight& f);
// The F record's text up to its last field's comma, not yet closed: the
// measurement keeps a shot so until its sequence number is known.
QString Kvt_F_Text(const Kvt_Sight& f);
// The name trimmed; each number rounded to 3 decimals, shortest form.
QString Kvt_G_Line(const Kvt_Point& g);
QString Kvt_Z_Line();        // "Z,&,"
// A D line rewritten with a new count in its pattern and, when given, a new
// end time; its other fields kept and its check character computed afresh.
// An incomplete D line comes back unchanged.
QString Rewrite_Kvt_D_Count(const QString& line, int count, const std::optional<QString>& end = std::nullopt);

// ---- Reading. Readers tell a record by its first character, split it on
// "," and take fields by number; none verifies the check character, and a
// record that is not intact (cut, a separator or a digit changed) is one
// they leave out and name (Is_Kvt_Line_Intact).
// The letter of a line, or 0 for an empty line.
QChar Kvt_Record_Kind(const QString& line);
// The parts of a line split on ",": element 0 the letter, 1 to n the fields.
QStringList Split_Kvt_Line(const QString& line);
// True when the split line holds every field its kind is read by
// (B 1-5, C 1-5, D 1-7, F 1-10, G 1-4); other kinds always are.
bool Is_Kvt_Record_Complete(const QStringList& parts);
// True when a record line is as a writer closes it: ending in its comma
// after at most one check character, free of control characters, a D, F or
// G record with all its fields and the check character's place, and each
// field of a B, D, F or G record that a writer fills with a number, digits,
// a date or a time holding one (or nothing). The check character itself is
// not compared: files are kept and edited by hand with any.
bool Is_Kvt_Line_Intact(const QString& line);
// The records of complete split lines.
Kvt_Header Parse_Kvt_B(const QStringList& parts);
Kvt_Station Parse_Kvt_D(const QStringList& parts);
Kvt_Sight Parse_Kvt_F(const QStringList& parts);

// The path of the log's copy: the path with its extension ".kvt" (any case)
// replaced by `extension` (".kvb", ".kvc"); empty when the file's extension
// is not ".kvt". Folders named like a log are left alone.
QString Kvt_Copy_Path(const QString& path, const QString& extension);

}  // namespace brolvex
