// The settings file BrolvexCe.ini: one value per line in one fixed order, no
// keys, CP932 with CR LF. 269 lines are written and the first 264 read. The
// order, the written and read type of every line and the correction the
// loader makes are one table (Settings_Lines), which both the saver and the
// loader walk; the order is the contract with every file already written,
// spare lines included.
#pragma once

#include <QString>
#include <functional>
#include <span>
#include <variant>

#include "core/Types.h"

namespace brolvex {

// Writes every line into Settings_Folder() (over a file of that name in any
// case). The file is written to a temporary file and renamed over the old
// one, so a failed save keeps the old file whole; false then.
bool Save_Settings_Ini();
// Save_Settings_Ini for the program's own saves (closing the observation
// screen, ending the program): a failure plays sound 2 and shows
// "設定ファイルを保存できませんでした。" with the file's path; false then.
bool Save_Settings_Ini_Reported();

// Reads the file (found without regard to case) into the settings, applies
// the corrections, then reads the instrument model's parameter file, loads
// the datum of DatumIndex and sets ColorDisplay to 1. Without a file (or one
// that cannot be read) every setting keeps the value it had, the start-up
// values of a new installation, and only the corrections apply; a line that
// does not read as the saver writes it, or is missing from a file cut short,
// keeps its setting so as well. What was there and did not read is told.
void Load_Settings_Ini();
// Its words, once at the start: for a file that does not read at all (the
// refusal follows on its own line), and for one with lines that did not
// read or are missing (the path; then "BrolvexCE.ini の読めない行： 31, 32").
inline const QString Unreadable_Settings_Message = QStringLiteral("設定ファイルを読み込めません。");
inline const QString Damaged_Settings_Message =
    QStringLiteral("設定ファイル %1 に読めない行があります。その行の設定は初めの値のままにします。");

// The path the settings file is read from and written to.
QString Settings_Ini_Path();

// ---- The line table --------------------------------------------------------------

using Setting_Ref = std::variant<std::monostate, Byte*, Integer*, Long*, Single*, Double*, QString*>;

// How a line is written: the variable's own type, or the text "0" of a spare line.
enum class Write_As { Text, Byte, Integer, Long, Single, Double, Zero };

// How a line is read back.
enum class Read_As {
  Trim_Cut,          // text: blanks off both ends, cut at the first NUL, blanks off again
  Trim,              // text: blanks off both ends
  As_Read,           // text exactly as read, blanks included
  Byte,              // strict: bad text keeps the value it had
  Integer,           // tolerant: bad text gives 0
  Long,              // strict
  Single,            // strict
  Double,            // tolerant
  Byte_Via_Integer,  // tolerant Integer, kept only when it is 0-255
  Byte_Via_Long,     // strict Long, kept only when it is 0-255
  Integer_Via_Byte,  // strict Byte, widened
  Ignored,           // read and thrown away
  Not_Read,          // past the last line read
};

// What the loader does to a value after reading every line.
enum class Fix {
  None,
  Always,          // becomes `value`
  Zero_To,         // 0 becomes `value`
  Above_One_To,    // above 1 becomes `value`
  Outside_To,      // below `low` or above `high` becomes `value`
  Clamp,           // brought into `low` .. `high`
  Positive_Up_To,  // not above 0, or above `high`, becomes `value`
  Empty_To,        // an empty text becomes `text`
  Zero_Group_To,   // when 0, this line and the following ones up to `last_line` become `value`
};

struct Correction {
  Fix fix = Fix::None;
  Double value = 0;
  Double low = 0, high = 0;
  int last_line = 0;
  const char16_t* text = u"";
};

struct Settings_Line {
  int line;
  Setting_Ref setting;
  Write_As write;
  Read_As read;
  Correction correction;
};

// Lines 1 to 269 in order.
std::span<const Settings_Line> Settings_Lines();

}  // namespace brolvex
