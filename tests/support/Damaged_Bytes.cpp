/*
 * Builds the damaged copies from one intact file held in memory, each with a label for the test's
 * message, and checks what a reader salvaged from them. Each copy starts again from the whole
 * bytes, so it carries a single damage. The options decide which kinds apply.
 */
#include "support/Damaged_Bytes.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/Cp932.h"

namespace brolvex {

QByteArray Junk_Bytes() {
  // The fixed seed gives the same junk on every run, so a failure can be repeated.
  std::mt19937 random(90);
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk += char(random() & 0xFF);
  return junk;
}

bool Contains_All(QStringList whole, const QStringList& read) {
  for (const QString& r : read) {
    const qsizetype at = whole.indexOf(r);
    if (at < 0) return false;
    // A match is used up: {A, B} against a read of {A, A} fails at the second A.
    whole.removeAt(at);
  }
  return true;
}

std::vector<Damage> Damages_Of(const QByteArray& whole, const Damage_Options& o) {
  std::vector<Damage> out;
  for (int k = 1; k <= 9; ++k) {
    // The file must not be empty. The length rounds down, so 25 bytes at 3/10 leave 7, and the
    // byte after the cut exists for `next`.
    const QByteArray cut = whole.left(whole.size() * k / 10);
    const char next = whole.at(cut.size());
    out.push_back({"cut at " + std::to_string(k) + "/10", cut,
                   cut.isEmpty() || cut.endsWith('\n') || cut.endsWith('\r') || next == '\r' || next == '\n'});
  }
  out.push_back({"4 kB of junk after it", whole + Junk_Bytes(), false, true});
  const qsizetype to = o.text_to < 0 ? whole.size() : std::min(o.text_to, whole.size());
  for (qsizetype i = o.text_from; i < to; ++i) {
    const bool field_start = i == o.text_from || whole[i - 1] == o.separator || whole[i - 1] == '\n';
    if (field_start && whole[i] != '\r' && whole[i] != '\0') {
      QByteArray b = whole;
      if (o.in_place) b[i] = '\0';
      else b.insert(i, '\0');
      out.push_back({"a NUL at byte " + std::to_string(i), b});
    }
    if (whole[i] == o.separator) {
      QByteArray b = whole;
      b[i] = o.changed_to;
      out.push_back({"the separator at byte " + std::to_string(i) + " changed", b});
    }
  }
  if (o.cp932) {
    const QString text = From_Cp932(whole);
    // Plain ASCII text has the same bytes in UTF-8 and gets no copy.
    if (text.toUtf8() != whole) out.push_back({"in UTF-8", text.toUtf8()});
  }
  if (o.number) {
    for (const char* huge : {"1E+300", "2E+07", "-1.5E+10"}) {
      QByteArray b = whole;
      const qsizetype at = b.indexOf(o.number);
      if (at < 0) continue;
      b.replace(at, qsizetype(std::strlen(o.number)), huge);
      out.push_back({std::string(o.number) + " made " + huge, b});
    }
  }
  if (o.digit_in) {
    QByteArray b = whole;
    const qsizetype at = b.indexOf(o.digit_in);
    if (at >= 0) {
      // "12.5" becomes "1x.5"; only the first occurrence is changed.
      b[at + 1] = 'x';
      out.push_back({std::string(o.digit_in) + " with a letter for its second character", b});
    }
  }
  return out;
}

}  // namespace brolvex
