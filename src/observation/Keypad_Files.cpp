/*
 * Turns the lines of a key file into a keypad layout and works out what one key does to a box's
 * text. Parsing goes strictly downwards: two header lines fix the size of the key table, the key
 * rows fill it with default formats, and the sections then override single keys, rows or columns.
 * Numbers are limited or checked against that size, so a faulty line cannot reach outside the
 * table. The editing part takes a text with caret and selection and returns a new one, with no
 * widget and no shared state.
 */
#include "observation/Keypad_Files.h"

#include <algorithm>
#include <optional>

#include "core/Numbers.h"

namespace brolvex {

namespace {

// A section line's number field: nothing when missing or not a number.
bool Read_Field(const QStringList& f, int i, int& out) {
  // On failure out keeps its former value, so callers must test the result before using it.
  if (i >= f.size()) return false;
  bool ok = false;
  const int v = f[i].trimmed().toInt(&ok);
  if (!ok) return false;
  out = v;
  return true;
}

// A key colour, BGR: a whole number from 0 to &HFFFFFF; nothing otherwise.
std::optional<Long> Key_Colour(double v) {
  // The condition is written as a negation so that a value that is not a number is refused too.
  if (!(v >= 0 && v <= 0xFFFFFF)) return std::nullopt;
  return Long(v);
}

}  // namespace

QString Keypad_File_Name(Byte page) {
  switch (page) {
    case 1: return QStringLiteral("KeyNum.txt");
    case 2: return QStringLiteral("KeyStr.txt");
    default: return QStringLiteral("KeyStr1.txt");
  }
}

Keypad_Layout Parse_Keypad_File(const QStringList& lines) {
  Keypad_Layout k;
  int at = 0;
  if (at < lines.size()) {
    const QStringList f = lines[at++].split(QLatin1Char(','));
    k.key_rows = std::clamp(f.size() > 1 ? int(Parse_Integer(f[1])) : 0, 0, MaxKeypadLines);
    k.row_height = std::max(0, f.size() > 2 ? int(Parse_Integer(f[2])) : 0);
    k.font_size = f.size() > 3 ? Parse_Integer(f[3]) : 0;
    k.bold = f.size() > 4 && !f[4].contains(QStringLiteral("レギュラー"));
  }
  if (at < lines.size()) {
    const QStringList f = lines[at++].split(QLatin1Char(','));
    k.key_cols = std::clamp(f.size() > 1 ? int(Parse_Integer(f[1])) : 0, 0, MaxKeypadLines);
    k.col_width = std::max(0, f.size() > 2 ? int(Parse_Integer(f[2])) : 0);
  }
  // The table gets its full size before any row is read, so missing rows or fields simply stay
  // blank keys.
  k.keys.assign(k.key_rows, std::vector<Keypad_Key>(k.key_cols));
  // Key rows are taken by position: an empty line uses up a row, and a line starting with ";" is
  // read as keys here, not as a comment.
  for (int r = 0; r < k.key_rows && at < lines.size(); ++r) {
    const QStringList f = lines[at++].split(QLatin1Char(','));
    for (int c = 0; c < k.key_cols && c < f.size(); ++c) {
      Keypad_Key& key = k.keys[r][c];
      key.text = f[c];
      if (key.text.isEmpty()) continue;
      key.font_size = k.font_size;
      // A point is enlarged by 2: at font size 14 it gets 16. A size section further down can
      // still replace this.
      if (key.text == QStringLiteral(".")) key.font_size += 2;
      if (key.text == QStringLiteral("X")) key.back = 0x80FFFF;
      for (const char* grey : {"ENT", "EN", "BS", "CE", "DEL", "DE"})
        if (key.text == QLatin1String(grey)) key.back = 0xCCCCCC;
      if (key.text == QStringLiteral("↑")) key.back = 0xFF6F6F;
    }
  }
  enum class Section { None, Fore, Back, Height, Width, Size } section = Section::None;
  for (; at < lines.size(); ++at) {
    const QString& line = lines[at];
    if (line.startsWith(QLatin1Char(';'))) continue;
    if (line == QStringLiteral("文字色")) { section = Section::Fore; continue; }
    if (line == QStringLiteral("背景色")) { section = Section::Back; continue; }
    if (line == QStringLiteral("縦幅")) { section = Section::Height; continue; }
    if (line == QStringLiteral("横幅")) { section = Section::Width; continue; }
    if (line == QStringLiteral("文字サイズ")) { section = Section::Size; continue; }
    const QStringList f = line.split(QLatin1Char(','));
    int a = 0, b = 0;
    // Blank lines and lines without a leading number are skipped and do not end the current
    // section.
    if (!Read_Field(f, 0, a)) continue;
    switch (section) {
      case Section::None: break;
      case Section::Fore:
      case Section::Back:
      case Section::Size: {
        if (!Read_Field(f, 1, b)) break;
        if (a < 1 || a > k.key_cols || b < 1 || b > k.key_rows) break;
        // The file gives the column first and the table is indexed by row first: "3,2,..." changes
        // keys[1][2].
        Keypad_Key& key = k.keys[b - 1][a - 1];
        const QString value = f.size() > 2 ? f[2].trimmed() : QString();
        const double v = Parse_Double(value);
        if (section == Section::Size) {
          if (v >= 0 && v <= MaxKeyFontSize) key.font_size = v;
        } else if (const auto colour = Key_Colour(v)) {
          (section == Section::Fore ? key.fore : key.back) = *colour;
        }
        break;
      }
      case Section::Height:
        if (a >= 1 && a <= k.key_rows) k.row_heights[a] = std::max(0, f.size() > 1 ? int(Parse_Integer(f[1])) : 0);
        break;
      case Section::Width:
        if (a >= 1 && a <= k.key_cols) k.col_widths[a] = std::max(0, f.size() > 1 ? int(Parse_Integer(f[1])) : 0);
        break;
    }
  }
  return k;
}

// The checks run in a fixed order: "CE" and the arrows come before the step that clears a fully
// selected text, so an arrow only drops the selection and keeps the text.
Keypad_Edit Apply_Edit_Key(const Keypad_Edit& box, const QString& key) {
  Keypad_Edit e = box;
  const int n = int(e.text.size());
  // Caret and selection are forced into the text first: for "ABC", caret 5 becomes 3 and the
  // selection 0.
  e.caret = std::clamp(e.caret, 0, n);
  e.selection = std::clamp(e.selection, 0, n - e.caret);
  if (key == QStringLiteral("CE")) {
    // Without a selection "CE" empties the box; with one it removes only the selected part.
    if (e.selection == 0) return {};
    e.text.remove(e.caret, e.selection);
    e.selection = 0;
    return e;
  }
  if (key == QStringLiteral("→")) return {e.text, std::min(e.caret + 1, n), 0};
  if (key == QStringLiteral("←")) return {e.text, std::max(e.caret - 1, 0), 0};
  // a. A selection of the whole text clears it first.
  if (n > 0 && e.caret == 0 && e.selection == n) e = {};
  QString& t = e.text;
  const int s = e.caret;
  if (key == QStringLiteral("BS")) {
    if (t.size() <= 1) return {};
    // With the caret at the start the last character goes: "123" becomes "12". Elsewhere the one
    // before the caret goes: "1234" with caret 2 becomes "134" with caret 1. A partial selection
    // is not removed as a whole.
    if (s == 0) t.chop(1);
    else t.remove(s - 1, 1);
    return {t, std::max(s - 1, 0), 0};
  }
  if (key == QStringLiteral("DE") || key == QStringLiteral("DEL")) {
    if (t.size() <= 1) return {};
    if (s < t.size()) t.remove(s, 1);
    return {t, s, 0};
  }
  // The key replaces a partial selection: "1234" with caret 1 and selection 2 becomes "194" on key
  // "9", with the caret at 2.
  if (e.selection > 0) t.remove(s, e.selection);
  t.insert(s, key);
  return {t, s + int(key.size()), 0};
}

}  // namespace brolvex
