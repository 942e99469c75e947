/*
 * Cuts site-file records into fields and numbers, and turns values back into comma-ended fields.
 * Split_Fields yields views into the caller's bytes, which must outlive them; the number and byte
 * readers try a direct parse first and decode to text when that fails. For writing, the Append
 * functions extend a caller's array, while Record_Writer fills one buffer through a raw pointer
 * and empties it into a sink if it has one.
 */
#include "core/SiteRecords.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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
    // Fields past the last one get a null, zero-length span: "a,b" with max 3 gives "a", "b" and
    // an empty third. "a," still has a second field, empty but pointing at the line's end.
    if (!more) {
      fields[i] = Span{};
      continue;
    }
    const char* e = std::find(p, end, ',');
    fields[i] = Span{p, e - p};
    more = e != end;
    if (more) p = e + 1;
    // On this return fields[1] onwards are left as they were, so the caller must not read them
    // after false.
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
  // Turns away a lone "-" or ".", which the scan above lets through.
  if (digits == 0) return false;
  if (i < s.n && (s.p[i] == 'E' || s.p[i] == 'e')) {
    ++i;
    if (i < s.n && (s.p[i] == '+' || s.p[i] == '-')) ++i;
    qsizetype exp_digits = 0;
    while (i < s.n && Is_Digit(s.p[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != s.n) return false;
  // The scan keeps out "inf" and "nan", which from_chars would accept. A value out of range fails
  // here and goes to the slower parser.
  const auto r = std::from_chars(s.p, s.p + s.n, value);
  return r.ec == std::errc() && r.ptr == s.p + s.n;
}

std::optional<Double> Read_Double_Field(Span s) {
  double v;
  if (Fast_Double(s, v)) return v;
  return Parse_Double_Strict(Decode_Field(s.p, s.n));
}

Double Field_Double(Span s) { return Read_Double_Field(s).value_or(0.0); }

std::optional<Integer> Read_Byte_Field(Span s) {
  const Span t = Trim_Span(s);
  // An empty field passes this test too, since all_of holds for no characters, and gives 0. Three
  // digits above 255, such as 300, fall through to Parse_Byte.
  if (t.n <= 3 && std::all_of(t.p, t.p + t.n, Is_Digit)) {
    int v = 0;
    for (qsizetype i = 0; i < t.n; ++i) v = v * 10 + (t.p[i] - '0');
    if (v <= 255) return static_cast<Integer>(v);
  }
  if (const auto b = Parse_Byte(Decode_Field(s.p, s.n))) return Integer(*b);
  return std::nullopt;
}

Integer Field_Byte(Span s) { return Read_Byte_Field(s).value_or(0); }

// ---- Writing the point file.
namespace {

QByteArray Encoded_Field(const QString& text) {
  const QString clean = Clean_Field_Text(text);
  if (std::all_of(clean.begin(), clean.end(), [](QChar c) { return c.unicode() < 0x80; })) return clean.toLatin1();
  return To_Cp932(clean);
}

// The number and its comma; at most 25 bytes.
char* Put_Number(char* d, Double x) {
  d += Write_Stored_Double(d, x);
  *d = ',';
  return d + 1;
}

// The whole number and its comma; at most 21 bytes.
char* Put_Whole(char* d, Long x) {
  char* e = std::to_chars(d, d + 20, x).ptr;
  *e = ',';
  return e + 1;
}

}  // namespace

void Append_Text(QByteArray& out, const QString& text) {
  const qsizetype at = out.size();
  out.resize(at + text.size() + 1);
  if (Put_Plain_Text(out.data() + at, text)) return;
  // Drops the bytes of the failed plain copy before the encoded form is appended.
  out.resize(at);
  out.append(Encoded_Field(text));
  out.append(',');
}

// The number and its comma are written in place at the end of `out`.
void Append_Number(QByteArray& out, Double x) {
  const qsizetype at = out.size();
  out.resize(at + RecordNumberRoom);
  // Put_Number returns the place after the comma, so the difference is the new length and the
  // unused room is cut off.
  out.resize(Put_Number(out.data() + at, x) - out.constData());
}

void Append_Whole(QByteArray& out, Long x) {
  const qsizetype at = out.size();
  out.resize(at + RecordNumberRoom);
  out.resize(Put_Whole(out.data() + at, x) - out.constData());
}

Record_Writer::Record_Writer(qsizetype expected, Sink sink, void* context, qsizetype chunk)
    : sink_(sink), context_(context), chunk_(chunk) {
  // With a sink, `expected` plays no part. The 4096 bytes above the chunk let a line that starts
  // just below the limit usually finish without Grow.
  out_.resize(std::max<qsizetype>(sink ? chunk + 4096 : expected, 256));
  p_ = out_.data();
  end_ = p_ + out_.size();
}

void Record_Writer::Hand_Over() {
  const qsizetype used = p_ - out_.constData();
  if (ok_ && used > 0) ok_ = sink_(context_, out_.constData(), used);
  // The position goes back even after a failure, so later bytes are dropped and the buffer does
  // not pile up.
  p_ = out_.data();
}

void Record_Writer::Grow(qsizetype n) {
  qsizetype used = p_ - out_.constData();
  if (sink_) {
    // This can happen in the middle of a line, so a sink must not expect whole lines.
    Hand_Over();
    if (end_ - p_ >= n) return;
    used = 0;
  }
  out_.resize(std::max(out_.size() * 2, used + n));
  // The resize may move the buffer, so both pointers are rebuilt from the offset. With 250 of 256
  // bytes used and 32 wanted, the size becomes 512.
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void Record_Writer::Text_Encoded(const QString& text) {
  const QByteArray bytes = Encoded_Field(text);
  // Asks for room again because CP932 can take two bytes for one character, more than Text
  // reserved.
  Room(bytes.size() + 1);
  std::memcpy(p_, bytes.constData(), size_t(bytes.size()));
  p_ += bytes.size();
  *p_++ = ',';
}

bool Record_Writer::Finish() {
  if (sink_) {
    Hand_Over();
  } else {
    // Cuts off the unwritten tail, which Take would otherwise return with the data.
    out_.resize(p_ - out_.constData());
    p_ = end_ = out_.data() + out_.size();
  }
  return ok_;
}

}  // namespace brolvex
