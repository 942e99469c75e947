// The on-screen keypads' key files (KeyNum.txt, KeyStr.txt, KeyStr1.txt in
// the program folder) read into a plain layout, and the editing a key does to
// the text of the box the pad serves.
//
// A key file, in the system code page, fields separated by commas:
//   line 1: label, key rows, row height (twips), font size (points), font
//           style (bold unless it contains "レギュラー"; missing: regular)
//   line 2: label, key columns, column width (twips)
//   one line per key row: the key texts from left to right (empty: a blank
//           key; fields beyond the key columns ignored)
//   then sections: "文字色" / "背景色" (column, row, BGR colour in decimal),
//           "文字サイズ" (column, row, points), "縦幅" (row, twips),
//           "横幅" (column, twips); ";" starts a comment line.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Keypad_Key {
  QString text;
  double font_size = 0;
  Long back = -1;   // -1: the grid's own
  Long fore = -1;
};

struct Keypad_Layout {
  int key_rows = 0;
  int row_height = 0;   // twips
  double font_size = 0;
  bool bold = false;
  int key_cols = 0;
  int col_width = 0;    // twips
  // keys[r - 1][c - 1] for key row r and key column c.
  std::vector<std::vector<Keypad_Key>> keys;
  std::map<int, int> row_heights;   // key row -> twips, from "縦幅"
  std::map<int, int> col_widths;    // key column -> twips, from "横幅"
};

// A pad has at most this many key rows and key columns (a larger number in
// the file counts as this one), heights and widths are not below 0, a colour
// is a BGR value from 0 to &HFFFFFF and a font size at most 512 points: a
// section line with another value is ignored.
inline constexpr int MaxKeypadLines = 64;
inline constexpr double MaxKeyFontSize = 512;

// The default formats (".", "X", the grey keys, "↑") and then the sections.
Keypad_Layout Parse_Keypad_File(const QStringList& lines);

// The file of a page: 1 "KeyNum.txt", 2 "KeyStr.txt", 3 "KeyStr1.txt".
QString Keypad_File_Name(Byte page);

// A box's text with its caret (0 before the first character) and selection.
struct Keypad_Edit {
  QString text;
  int caret = 0;
  int selection = 0;   // length of the selection from the caret
  bool operator==(const Keypad_Edit&) const = default;
};

// The editing keys "BS", "DE"/"DEL", "CE", "→", "←" and every other key text,
// which is inserted. The result has no selection.
Keypad_Edit Apply_Edit_Key(const Keypad_Edit& box, const QString& key);

}  // namespace brolvex
