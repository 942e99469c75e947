#include "core/SiteFilesFormat.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Vector_Paths.h"
#if BROLVEX_X86_EXTENSIONS
#include <immintrin.h>
#endif

#include "platform/Cp932.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// Writes x with `digits` significant digits in the general form; x is finite
// and not zero. The C++ general form is that form, independent of the C
// locale: scientific exactly when the rounded exponent is below -4 or not
// below `digits`, trailing zeros dropped, an exponent of at least two digits
// with its sign; only the letter is written in capitals here.
int Write_General(char* out, double x, int digits) {
  const auto r = std::to_chars(out, out + 40, x, std::chars_format::general, digits);
  const int n = int(r.ptr - out);
  for (int i = 0; i < n; ++i)
    if (out[i] == 'e') out[i] = 'E';
  return n;
}

constexpr std::uint64_t Ten_To[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull,
                                    10000000000000000000ull};

// 10^-6 ... 10^16 as doubles (the negative ones rounded), at [n + 6].
constexpr double Ten_As_Double[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                    1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

using U128 = unsigned __int128;

// 5^19 < 2^64: m * 5^k is one 64 x 64-bit product.
constexpr auto Five_To = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (int i = 1; i < 20; ++i) p[i] = p[i - 1] * 5;
  return p;
}();

// The eight decimal digits of v < 10^8 as eight characters in one word,
// the first in the lowest byte: split into halves of four digits, each
// into two pairs, each pair into two digits, all lanes at once.
inline std::uint64_t Eight_Digits(std::uint32_t v) {
  std::uint64_t x = (v / 10000) | (std::uint64_t(v % 10000) << 32);
  const std::uint64_t pairs = (x * 10486 >> 20) & 0x0000007F0000007Full;   // / 100 in each half
  x = pairs | ((x - pairs * 100) << 16);
  const std::uint64_t tens = (x * 103 >> 10) & 0x000F000F000F000Full;      // / 10 in each pair
  x = tens | ((x - tens * 10) << 8);
  return x + 0x3030303030303030ull;
}

#if BROLVEX_X86_EXTENSIONS
#define BROLVEX_FAST_DIGITS 1
const bool HaveFma = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

// The sixteen decimal digits of hi * 10^8 + lo (hi, lo < 10^8) as sixteen
// characters, the first in the lowest byte, in one pass over two lanes of
// SSE2 (part of every x86-64): each value splits into two halves of four
// digits (by a multiply with 2^45 / 10^4, rounded up); each half, four
// times over and times 4, is divided by 1000, 100, 10 and 1 with multiplies
// by reciprocals (8389 / 2^23, 5243 / 2^19, 13108 / 2^17: exact below
// 10^4), and each quotient less ten times its left neighbour is its digit.
[[gnu::target("fma")]] inline __m128i Sixteen_Digits(std::uint32_t hi, std::uint32_t lo) {
  const __m128i v = _mm_set_epi64x(lo, hi);
  const __m128i upper = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(int(0xd1b71759))), 45);
  const __m128i lower = _mm_sub_epi32(v, _mm_mul_epu32(upper, _mm_set1_epi32(10000)));
  // 16-bit lanes: hi's two halves in lanes 0 and 1, lo's in 4 and 5, times 4.
  const __m128i halves = _mm_slli_epi16(_mm_or_si128(upper, _mm_slli_epi64(lower, 16)), 2);
  const __m128i divisors = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
  const auto digits = [&](__m128i pairs) {
    const __m128i each = _mm_unpacklo_epi32(pairs, pairs);   // the first half in lanes 0-3, the second in 4-7
    const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(each, divisors), shifts);
    return _mm_sub_epi16(quotients, _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16));
  };
  const __m128i high = digits(_mm_unpacklo_epi16(halves, halves));
  const __m128i low = digits(_mm_unpackhi_epi16(halves, halves));
  return _mm_add_epi8(_mm_packus_epi16(high, low), _mm_set1_epi8('0'));
}

// Write_Fifteen_Digits below for the usual magnitudes, in floating point
// where that is exact: with the decimal exponent d, |x| * 10^(14 - d) is
// p + err exactly (10^k is a double for k <= 22, and the fused product
// gives the error of p), so the integer nearest to it follows from p's
// nearest integer and the small rest (p - r) + err. 0 near a tie (a rest
// within 10^-7 of a half), for a decimal exponent that is not settled by
// the estimate, and outside 1E-04 to 1E+15: the exact arithmetic decides
// those.
[[gnu::target("fma")]] int Write_Fifteen_Digits_Fma(char* out, double x) {
  static constexpr double Ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  constexpr double Two52 = 4503599627370496.0;
  const double ax = std::fabs(x);
  if (!(ax >= 1e-4 && ax < 1e15)) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // floor(log10(2) * binary exponent) is the decimal exponent or one below it.
  int decimal = ((int((bits >> 52) & 0x7ff) - 1023) * 78913) >> 18;
  decimal += ax >= Ten_As_Double[decimal + 7];
  const double p = ax * Ten[14 - decimal];
  if (!(p < 4e15)) return 0;   // the nearest integer below is found only below 2^52
  const double err = std::fma(ax, Ten[14 - decimal], -p);
  const double r = (p + Two52) - Two52;   // p's nearest integer
  const double rest = (p - r) + err;
  if (!(std::fabs(std::fabs(rest) - 0.5) > 1e-7)) return 0;
  std::uint64_t q = std::uint64_t(r) + (rest > 0.5) - (rest < -0.5);
  if (q < Ten_To[14]) return 0;
  if (q >= Ten_To[15]) {
    // Rounded up to the next power of ten: its first digit is one, one place up.
    if (q != Ten_To[15] || decimal == 14) return 0;
    q = Ten_To[14];
    ++decimal;
  }
  // The fifteen digits in bytes 0 to 14, byte 15 zero; those up to the last
  // that is not '0' are written (the first never is).
  const __m128i digits =
      _mm_srli_si128(Sixteen_Digits(std::uint32_t(q / 100000000), std::uint32_t(q % 100000000)), 1);
  const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_set1_epi8('0')));
  const int count = 32 - __builtin_clz(~zeros & 0x7fff);
  char* p_out = out;
  *p_out = '-';
  p_out += bits >> 63;
  if (decimal >= 0) {
    // The whole digits, the point, the rest one place on, in one store:
    // chosen byte by byte from the digits, the point and the digits moved.
    const int whole = decimal + 1;
    const __m128i at = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i w = _mm_set1_epi8(char(whole));
    const __m128i before = _mm_cmpgt_epi8(w, at), point = _mm_cmpeq_epi8(w, at);
    const __m128i text = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(before, digits), _mm_and_si128(point, _mm_set1_epi8('.'))),
        _mm_andnot_si128(_mm_or_si128(before, point), _mm_slli_si128(digits, 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p_out), text);
    p_out += count > whole ? count + 1 : whole;
  } else {
    constexpr std::uint64_t lead = 0x0000003030302E30ull;   // "0.000"
    std::memcpy(p_out, &lead, 8);
    p_out += 1 - decimal;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p_out), digits);
    p_out += count;
  }
  return int(p_out - out);
}
#endif

// The fifteen significant digits of a normal double between about 1E-04 and
// 1E+15, correctly rounded (ties to even, as the general form rounds) and
// computed exactly: x = m * 2^e, and x * 10^k = m * 5^k * 2^(e + k) fits in
// 128 bits for these magnitudes. Writes the general form (always the fixed
// notation here) and returns its length; 0 when x lies outside that range
// and the general routine must write it.
int Write_Fifteen_Digits(char* out, double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = int((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return 0;
  const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
  const int e = biased - 1075;
  // floor(log10(2) * binary exponent) is the decimal exponent or one below
  // it; the nearest powers of ten as doubles settle nearly every case, and
  // the exact check below the rest.
  int decimal = ((biased - 1023) * 78913) >> 18;
  if (decimal >= -6 && decimal <= 15 && std::fabs(x) >= Ten_As_Double[decimal + 7]) ++decimal;
  std::uint64_t q = 0;
  bool up = false;
  for (int tries = 0;; ++tries) {
    const int k = 14 - decimal;
    if (k < 0 || k > 19 || tries > 2) return 0;
    const U128 scaled = U128(m) * Five_To[k];
    const int shift = e + k;
    if (shift >= 0) {
      if (shift > 40) return 0;
      const U128 whole = scaled << shift;
      if (whole >= Ten_To[15]) {
        ++decimal;
        continue;
      }
      q = std::uint64_t(whole);
      up = false;
    } else {
      const int s = -shift;
      if (s >= 127) return 0;
      const U128 whole = scaled >> s;
      const U128 rest = scaled - (whole << s);
      const U128 half = U128(1) << (s - 1);
      if (whole >= Ten_To[15]) {
        ++decimal;
        continue;
      }
      q = std::uint64_t(whole);
      up = rest > half || (rest == half && (q & 1));
    }
    if (q < Ten_To[14]) {
      --decimal;
      continue;
    }
    break;
  }
  if (up && ++q == Ten_To[15]) {
    q = Ten_To[14];
    ++decimal;
  }
  if (decimal < -4 || decimal > 14) return 0;
  // The fifteen digits as characters in two words (digits 0 to 7 and 8 to
  // 14), written with stores of whole words straight into `out`, at most
  // 24 bytes of it: no byte is read back from memory.
  const auto high = std::uint32_t(q / 100000000), low = std::uint32_t(q % 100000000);
  const std::uint64_t h = Eight_Digits(high), l = Eight_Digits(low);   // h's first is a leading '0'
  const U128 digits = U128((h >> 8) | (l << 56)) | (U128(l >> 8) << 64);
  // The digits up to the last that is not 0 (the first never is).
  const U128 nonzero = digits ^ (U128(0x0030303030303030ull) << 64 | 0x3030303030303030ull);
  const std::uint64_t upper = std::uint64_t(nonzero >> 64);
  const int count = upper != 0 ? 8 + (63 - __builtin_clzll(upper)) / 8 + 1
                               : (63 - __builtin_clzll(std::uint64_t(nonzero))) / 8 + 1;
  const auto put = [](char* at, U128 v, int bytes) {
    const std::uint64_t lo = std::uint64_t(v), hi = std::uint64_t(v >> 64);
    std::memcpy(at, &lo, 8);
    if (bytes > 8) std::memcpy(at + 8, &hi, 8);
  };
  char* p = out;
  *p = '-';
  p += bits >> 63;
  if (decimal >= 0) {
    const int whole = decimal + 1;
    put(p, digits, 16);
    p += whole;
    if (count > whole) {
      *p++ = '.';
      put(p, digits >> (8 * whole), count - whole);
      p += count - whole;
    }
  } else {
    constexpr std::uint64_t lead = 0x0000003030302E30ull;   // "0.000"
    std::memcpy(p, &lead, 8);
    p += 1 - decimal;
    put(p, digits, 16);
    p += count;
  }
  return int(p - out);
}

int Write_Number(char* out, double x, int digits) {
  if (x == 0) {
    out[0] = '0';
    return 1;
  }
  if (!std::isfinite(x)) {
    // Not a value the program computes; written so that a reader gets 0.
    out[0] = '0';
    return 1;
  }
  if (digits == 15) {
    // Whole numbers below 10^15 (no height, chainages, counts) are their digits.
    if (std::fabs(x) < 1e15) {
      const auto whole = static_cast<long long>(x);
      if (static_cast<double>(whole) == x) return int(std::to_chars(out, out + 20, whole).ptr - out);
    }
#if defined(BROLVEX_FAST_DIGITS)
    if (HaveFma)
      if (const int n = Write_Fifteen_Digits_Fma(out, x)) return n;
#endif
    if (const int n = Write_Fifteen_Digits(out, x)) return n;
  }
  return Write_General(out, x, digits);
}

QString Line_Form(const QString& general, bool negative) {
  return negative ? general + QLatin1Char(' ') : QLatin1Char(' ') + general + QLatin1Char(' ');
}

bool Is_Line_Break(QChar c) { return c == u'\r' || c == u'\n'; }

// What a field of a comma record may not hold: its comma, a control
// character (CR, LF, tab, NUL, ESC, any code below 32) or DEL.
bool Is_Unsafe_In_Record(QChar c) { return c == u',' || c.unicode() < 32 || c.unicode() == 127; }

// The text with each character `unsafe` takes replaced by "_".
template <typename Unsafe>
QString Replace_Chars(const QString& text, Unsafe unsafe) {
  if (std::none_of(text.begin(), text.end(), unsafe)) return text;
  QString out = text;
  for (QChar& c : out)
    if (unsafe(c)) c = u'_';
  return out;
}

}  // namespace

int Write_Stored_Double(char* out, Double x) { return Write_Number(out, x, 15); }

QString Format_Stored_Double(Double x) {
  char buf[40];
  return QString::fromLatin1(buf, Write_Number(buf, x, 15));
}

QString Format_Stored_Single(Single x) {
  char buf[40];
  return QString::fromLatin1(buf, Write_Number(buf, static_cast<double>(x), 7));
}

QString Format_Value_Line(Double x) { return Line_Form(Format_Stored_Double(x), x < 0); }
QString Format_Value_Line_Single(Single x) { return Line_Form(Format_Stored_Single(x), x < 0); }
QString Format_Value_Line_Whole(Long x) { return Line_Form(QString::number(x), x < 0); }

QString Clean_Field_Text(const QString& text) { return Replace_Chars(text, Is_Unsafe_In_Record); }
QString Clean_Line_Text(const QString& text) { return Replace_Chars(text, Is_Line_Break); }

bool Is_Record_Text_Safe(const QString& text) { return std::none_of(text.begin(), text.end(), Is_Unsafe_In_Record); }

QString Chars_Outside_Cp932(const QString& text) {
  QString outside;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].unicode() < 0x80) continue;
    // A character beyond the basic plane takes two code units.
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString c = text.mid(i, n);
    i += n - 1;
    if (To_Cp932(c) == "?" && !outside.contains(c)) outside += c;
  }
  return outside;
}

bool Check_Record_Text(const QString& text) {
  if (!Is_Record_Text_Safe(text)) {
    Show_Message(Unsafe_Record_Text_Message);
    return false;
  }
  if (const QString outside = Chars_Outside_Cp932(text); !outside.isEmpty()) {
    Show_Message(Outside_Cp932_Message + outside);
    return false;
  }
  return true;
}

bool Is_Plain_File_Name(const QString& name) {
  // An empty name or "." would name the folder itself, not a file in it.
  if (name.trimmed().isEmpty() || name.trimmed() == QStringLiteral(".")) return false;
  if (name.contains(u'/') || name.contains(u'\\')) return false;
  return !name.contains(QStringLiteral(".."));
}

QByteArray Encode_Field(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return To_Cp932(text);
  return text.toLatin1();
}

QString Decode_Field(const char* bytes, qsizetype size) {
  // An empty field (most memos) shares one static text instead of allocating.
  if (size == 0) return QStringLiteral("");
  for (qsizetype i = 0; i < size; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return From_Cp932(QByteArray(bytes, size));
  return QString::fromLatin1(bytes, size);
}

}  // namespace brolvex
