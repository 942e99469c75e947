// The damaged copies every reader of outside bytes is fed: the whole file cut
// at every tenth, 4 kB of junk after it, a NUL at the start of each field,
// each separator changed, written in UTF-8 (for code page 932 text) and a
// number of it made too large for any site, a digit of a number made a
// letter.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <string>
#include <vector>

namespace brolvex {

struct Damage {
  std::string what;
  QByteArray bytes;
  bool cut_at_a_line_end = false;   // cut before or after a line end: nothing shows the cut
  bool junk = false;                // bytes of no file after the whole one
};

// What is damaged and how.
struct Damage_Options {
  char separator = ',';          // the byte between fields; changed to `changed_to`
  char changed_to = ';';
  const char* number = nullptr;  // a number of the file to make huge, or nullptr
  bool cp932 = true;             // the file is code page 932 text: a UTF-8 copy too
  const char* digit_in = nullptr;  // a number of the file whose second character becomes a letter
  // A binary file: only its text part [text_from, text_to) has fields, and
  // a NUL is written over a field's first byte, not put in (the records
  // after it keep their places).
  qsizetype text_from = 0, text_to = -1;
  bool in_place = false;
};

std::vector<Damage> Damages_Of(const QByteArray& whole, const Damage_Options& options);

// The 4 kB of junk the damages append: the same bytes every time.
QByteArray Junk_Bytes();

// Whether every record read is one of the whole file's, each taken once:
// nothing made up, nothing read twice.
bool Contains_All(QStringList whole, const QStringList& read);

}  // namespace brolvex
