#include "core/SiteRecords.h"

#include <algorithm>
#include <charconv>

#include "core/Numbers.h"
#include "core/SiteFilesFormat.h"
#include "platform/Cp932.h"

namespace brolvex {
namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace


bool Split_Fields(Span line, Span* fields, int max) {
  const char* p = line.p;
  const char* const end = line.p + line.n;
  bool more = true;
  for (int i = 0; i < max; ++i) {
    if (!more) {
      fields[i] = Span{};
      continue;
    }
    const char* e = std::find(p, end, ',');
    fields[i] = Span{p, e - p};
    more = e != end;
    if (more) p = e + 1;
    if (i == 0 && !more) return false;
  }
  return true;
}

Span Trim_Span(Span s) {
  while (s.n > 0 && s.p[0] == ' ') {
    ++s.p;
    --s.n;
  }
  while (s.n > 0 && s.p[s.n - 1] == ' ') --s.n;
  return s;
}


// Plain decimal numbers as the writers make them are read directly; anything
// else goes through Parse_Double, which gives the same value for these.
static bool Fast_Double(Span s, double& value) {
  s = Trim_Span(s);
  if (s.n == 0) {
    value = 0;
    return true;
  }
  qsizetype i = 0, digits = 0;
  if (s.p[i] == '-') ++i;
  while (i < s.n && Is_Digit(s.p[i])) ++i, ++digits;
  if (i < s.n && s.p[i] == '.') {
    ++i;
    while (i < s.n && Is_Digit(s.p[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.n && (s.p[i] == 'E' || s.p[i] == 'e')) {
    ++i;
    if (i < s.n && (s.p[i] == '+' || s.p[i] == '-')) ++i;
    qsizetype exp_digits = 0;
    while (i < s.n && Is_Digit(s.p[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != s.n) return false;
  const auto r = std::from_chars(s.p, s.p + s.n, value);
  return r.ec == std::errc() && r.ptr == s.p + s.n;
}

Double Field_Double(Span s) {
  double v;
  if (Fast_Double(s, v)) return v;
  return Parse_Double(Decode_Field(s.p, s.n));
}

Integer Field_Byte(Span s) {
  const Span t = Trim_Span(s);
  if (t.n <= 3 && std::all_of(t.p, t.p + t.n, Is_Digit)) {
    int v = 0;
    for (qsizetype i = 0; i < t.n; ++i) v = v * 10 + (t.p[i] - '0');
    if (v <= 255) return static_cast<Integer>(v);
  }
  return Parse_Byte(Decode_Field(s.p, s.n)).value_or(0);
}

// ---- Writing the point file.
void Append_Text(QByteArray& out, const QString& text) {
  // Plain ASCII without a comma or line break, as nearly every name is, is
  // copied as it stands; anything else is cleaned and encoded.
  const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  const bool plain = std::all_of(u, u + n, [](char16_t c) { return c < 0x80 && c != u',' && c != u'\r' && c != u'\n'; });
  if (plain) {
    const qsizetype at = out.size();
    out.resize(at + n + 1);
    char* d = out.data() + at;
    for (qsizetype k = 0; k < n; ++k) d[k] = static_cast<char>(u[k]);
    d[n] = ',';
    return;
  }
  const QString clean = Clean_Field_Text(text);
  if (std::all_of(clean.begin(), clean.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    for (const QChar c : clean) out.append(static_cast<char>(c.unicode()));
  } else {
    out.append(To_Cp932(clean));
  }
  out.append(',');
}

// The number and its comma are written in place at the end of `out`.
void Append_Number(QByteArray& out, Double x) {
  const qsizetype at = out.size();
  out.resize(at + 41);
  char* d = out.data() + at;
  const int n = Write_Stored_Double(d, x);
  d[n] = ',';
  out.resize(at + n + 1);
}

void Append_Whole(QByteArray& out, Long x) {
  const qsizetype at = out.size();
  out.resize(at + 17);
  char* d = out.data() + at;
  const auto r = std::to_chars(d, d + 16, x);
  *r.ptr = ',';
  out.resize(r.ptr - out.constData() + 1);
}

}  // namespace brolvex
