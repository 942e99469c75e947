#include "platform/Cp932.h"

#include "platform/Read_Limits.h"
#include "platform/FileSave.h"

#include <QFile>
#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace brolvex {
namespace {

// One converter per direction, opened on first use and kept for the process.
struct Converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  std::mutex lock;
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
};

Converter& To_Cp932_Converter() {
  static Converter c("CP932", "UTF-8");
  return c;
}
Converter& From_Cp932_Converter() {
  static Converter c("UTF-8", "CP932");
  return c;
}

// iconv is fed the input in windows. glibc converts between two encodings
// other than its internal one in two steps through a buffer of some thousands
// of characters; when the second step meets a character it cannot write (a
// Unicode character CP932 lacks), the call throws away that buffer's work and
// converts the first step again up to the character. A text with many such
// characters would cost thousands of characters' work for each one. The window
// bounds that work: it starts small after a bad character and doubles with
// every window that converts whole, so each call's work is at most twice the
// clean text before it plus the smallest window.
constexpr size_t Smallest_Window = 16;
constexpr size_t Largest_Window = 4096;

// Grows `out` so that at least `need` bytes are free after `dst`.
void Make_Room(QByteArray& out, char*& dst, size_t& out_left, size_t need) {
  if (out_left >= need) return;
  const auto used = dst - out.data();
  out.resize(std::max<qsizetype>(out.size() * 2, used + static_cast<qsizetype>(need) + 16));
  dst = out.data() + used;
  out_left = static_cast<size_t>(out.size() - used);
}

// Runs iconv over input; on an unconvertible sequence writes replacement and
// skips one byte of input, or one whole UTF-8 character.
QByteArray Run(Converter& c, const QByteArray& input, const QByteArray& replacement, bool skip_utf8_char) {
  QByteArray out;
  if (input.isEmpty()) return out;
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(input.size() * 4 + 16);
  char* in = const_cast<char*>(input.constData());
  char* const in_end = in + input.size();
  char* dst = out.data();
  size_t out_left = static_cast<size_t>(out.size());
  size_t window = Largest_Window;
  while (in < in_end) {
    size_t in_left = std::min(window, static_cast<size_t>(in_end - in));
    const bool last_window = in + in_left == in_end;
    const size_t r = iconv(c.cd, &in, &in_left, &dst, &out_left);
    if (r != static_cast<size_t>(-1)) {
      window = std::min(window * 2, Largest_Window);
      continue;
    }
    if (errno == E2BIG) {
      Make_Room(out, dst, out_left, out_left + 1);
      continue;
    }
    // A character cut by the window's end is whole once the window grows.
    if (errno == EINVAL && !last_window) {
      window = std::min(window * 2, Largest_Window);
      continue;
    }
    // EILSEQ, or EINVAL at the input's end: replace and skip.
    size_t skip = 1;
    if (skip_utf8_char) {
      const unsigned char lead = static_cast<unsigned char>(*in);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      skip = std::min(skip, static_cast<size_t>(in_end - in));
    }
    in += skip;
    Make_Room(out, dst, out_left, static_cast<size_t>(replacement.size()) + 8);
    memcpy(dst, replacement.constData(), static_cast<size_t>(replacement.size()));
    dst += replacement.size();
    out_left -= static_cast<size_t>(replacement.size());
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    window = Smallest_Window;
  }
  out.resize(dst - out.data());
  return out;
}

}  // namespace

QByteArray To_Cp932(const QString& text) {
  return Run(To_Cp932_Converter(), text.toUtf8(), QByteArray("?"), true);
}

QString From_Cp932(const QByteArray& bytes) {
  return QString::fromUtf8(Run(From_Cp932_Converter(), bytes, QByteArray("\xEF\xBF\xBD"), false));
}

int Count_Cp932_Double_Bytes(const QString& text) {
  const QByteArray bytes = To_Cp932(text);
  int count = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (Is_Cp932_Lead_Byte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()) {
      ++count;
      ++i;  // the trail byte
    }
  }
  return count;
}

QString Trim_Blanks(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text.at(b) == u' ') ++b;
  while (e > b && text.at(e - 1) == u' ') --e;
  return b == 0 && e == text.size() ? text : text.mid(b, e - b);
}

QStringList Split_Lines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text.at(i);
    if (ch == u'\r' || ch == u'\n') {
      lines.append(text.mid(start, i - start));
      if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

std::optional<QByteArray> Read_File_Bytes(const QString& path) { return Read_Told_File(path, Read_Kind::Text); }

std::optional<QStringList> Read_Cp932_Lines(const QString& path) {
  auto bytes = Read_File_Bytes(path);
  if (!bytes) return std::nullopt;
  return Split_Lines(From_Cp932(*bytes));
}

QByteArray Join_Cp932_Lines(const QStringList& lines) {
  QString all;
  for (const QString& l : lines) {
    all += l;
    all += QStringLiteral("\r\n");
  }
  return To_Cp932(all);
}

}  // namespace brolvex

namespace brolvex {

QString Cut_To_Cp932_Bytes(const QString& text, int width) {
  if (width <= 0) return {};
  if (To_Cp932(text).size() <= width) return text;
  QString out;
  int used = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype n = 1;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) n = 2;
    const QString ch = text.mid(i, n);
    const int bytes = int(To_Cp932(ch).size());
    if (used + bytes > width) break;
    out += ch;
    used += bytes;
    i += n - 1;
  }
  return out;
}

QByteArray To_Cp932_Field(const QString& text, int width) {
  QByteArray bytes = To_Cp932(Cut_To_Cp932_Bytes(text, width));
  if (bytes.size() < width) bytes.append(width - bytes.size(), ' ');
  return bytes;
}

// Text in UTF-8 with at least one character beyond ASCII. CP932 text of
// double-byte or half-width characters is almost never valid UTF-8 (its
// lead bytes and half-width katakana are UTF-8's continuation bytes), so
// such a file was written in another code page.
bool Is_Utf8_Beyond_Ascii(const QByteArray& bytes) {
  bool beyond = false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p++;
    if (c < 0x80) continue;
    int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (more < 0 || end - p < more) return false;
    for (; more > 0; --more)
      if ((*p++ & 0xC0) != 0x80) return false;
    beyond = true;
  }
  return beyond;
}

}  // namespace brolvex
