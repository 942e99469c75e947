#include "platform/Cp932.h"
#include "platform/FileSave.h"

#include <QFile>
#include <iconv.h>
#include <cerrno>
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

// Runs iconv over input; on an unconvertible sequence writes replacement and
// skips `skip_in` bytes of input (one byte, or one whole UTF-8 character).
QByteArray Run(Converter& c, const QByteArray& input, const QByteArray& replacement, bool skip_utf8_char) {
  QByteArray out;
  if (input.isEmpty()) return out;
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(input.size() * 4 + 16);
  char* in = const_cast<char*>(input.constData());
  size_t in_left = static_cast<size_t>(input.size());
  char* dst = out.data();
  size_t out_left = static_cast<size_t>(out.size());
  while (in_left > 0) {
    size_t r = iconv(c.cd, &in, &in_left, &dst, &out_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      const auto used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      out_left = static_cast<size_t>(out.size() - used);
      continue;
    }
    // EILSEQ or EINVAL: replace and skip.
    size_t skip = 1;
    if (skip_utf8_char) {
      const unsigned char lead = static_cast<unsigned char>(*in);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > in_left) skip = in_left;
    }
    in += skip;
    in_left -= skip;
    if (out_left < static_cast<size_t>(replacement.size()) + 8) {
      const auto used = dst - out.data();
      out.resize(out.size() * 2 + 16);
      dst = out.data() + used;
      out_left = static_cast<size_t>(out.size() - used);
    }
    memcpy(dst, replacement.constData(), static_cast<size_t>(replacement.size()));
    dst += replacement.size();
    out_left -= static_cast<size_t>(replacement.size());
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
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

std::optional<QByteArray> Read_File_Bytes(const QString& path) { return Read_Plain_File(path, FileReadLimit); }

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

}  // namespace brolvex
