// Byte-level records of the site files: lines cut at CR LF, LF or a lone
// CR, and fields cut at commas, on the bytes themselves (CP932 trail bytes
// never take the values of CR, LF or the comma), so that only text fields
// are decoded; numbers are read and written without going through text.
#pragma once

#include <QByteArray>
#include <QString>
#include <charconv>
#include <optional>
#include <utility>

#include "core/SiteFilesFormat.h"  // Write_Stored_Double
#include "core/Types.h"

namespace brolvex {

struct Span {
  const char* p = nullptr;
  qsizetype n = 0;
};

template <typename Each_Line>
void For_Each_Line(const QByteArray& bytes, Each_Line each) {
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* e = p;
    while (e < end && *e != '\r' && *e != '\n') ++e;
    each(Span{p, e - p});
    if (e < end) e += (*e == '\r' && e + 1 < end && e[1] == '\n') ? 2 : 1;
    p = e;
  }
}

// Cuts a line into its first `max` fields; fields the line lacks stay empty.
// False when the line holds no comma.
bool Split_Fields(Span line, Span* fields, int max);
// Blanks off both ends.
Span Trim_Span(Span s);
// A number field: empty or unreadable gives 0.
Double Field_Double(Span s);
// A byte field: empty or unreadable gives 0.
Integer Field_Byte(Span s);
// The same, strict: empty gives 0, unreadable gives nothing.
std::optional<Double> Read_Double_Field(Span s);
std::optional<Integer> Read_Byte_Field(Span s);

// Appends a text field (cleaned of commas and line ends, in CP932), a
// number in the general stored form or a whole number, each with its comma.
void Append_Text(QByteArray& out, const QString& text);
void Append_Number(QByteArray& out, Double x);
void Append_Whole(QByteArray& out, Long x);

// The same fields written one after another into one buffer that grows as
// needed, for files of many records. With a sink, the filled part is handed
// to it whenever it passes `chunk` bytes (and at Finish), and the buffer is
// used again; a sink that fails stops the hand-overs and Finish reports it.
class Record_Writer {
 public:
  using Sink = bool (*)(void* context, const char* bytes, qsizetype size);
  explicit Record_Writer(qsizetype expected, Sink sink = nullptr, void* context = nullptr, qsizetype chunk = 0);
  inline void Text(const QString& text);
  inline void Number(Double x);
  inline void Whole(Long x);
  inline void Line_End();
  // What is left goes to the sink; false when a hand-over failed.
  bool Finish();
  // Without a sink: every byte written, once Finish has run.
  QByteArray Take() { return std::move(out_); }

 private:
  // Room for n more bytes at p_.
  void Room(qsizetype n) {
    if (end_ - p_ < n) Grow(n);
  }
  void Grow(qsizetype n);
  // A text that is not plain ASCII, or that holds a comma or a line break.
  void Text_Encoded(const QString& text);
  // The filled part to the sink.
  void Hand_Over();
  QByteArray out_;
  char* p_ = nullptr;
  char* end_ = nullptr;
  Sink sink_ = nullptr;
  void* context_ = nullptr;
  qsizetype chunk_ = 0;
  bool ok_ = true;
};

// The writer's fields are written in place; only a text that is not plain
// ASCII leaves the header.

// Copies the text and its comma to d when it is plain ASCII without a comma
// or line break, as nearly every name and memo is (returning the end), else
// gives nullptr (d then holds the copied bytes, to be written over). One pass
// without an early exit: names and memos are short.
inline char* Put_Plain_Text(char* d, const QString& text) {
  const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  bool plain = true;
  for (qsizetype k = 0; k < n; ++k) {
    const char16_t c = u[k];
    plain &= c < 0x80 && c != u',' && c != u'\r' && c != u'\n';
    d[k] = static_cast<char>(c);
  }
  d[n] = ',';
  return plain ? d + n + 1 : nullptr;
}

// Room for a number and its comma: Write_Stored_Double writes into 32 bytes.
inline constexpr qsizetype RecordNumberRoom = 32;

inline void Record_Writer::Text(const QString& text) {
  Room(text.size() + 1);
  if (char* end = Put_Plain_Text(p_, text)) {
    p_ = end;
    return;
  }
  Text_Encoded(text);
}

inline void Record_Writer::Number(Double x) {
  Room(RecordNumberRoom);
  p_ += Write_Stored_Double(p_, x);
  *p_++ = ',';
}

inline void Record_Writer::Whole(Long x) {
  Room(RecordNumberRoom);
  p_ = std::to_chars(p_, p_ + 20, x).ptr;
  *p_++ = ',';
}

inline void Record_Writer::Line_End() {
  Room(2);
  *p_++ = '\r';
  *p_++ = '\n';
  if (sink_ && p_ - out_.constData() >= chunk_) Hand_Over();
}

}  // namespace brolvex
