#include "cadio/dxf/DxfEntities.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/Cp932.h"
#include "platform/Processor_Count.h"
#include "platform/Vector_Paths.h"

#if BROLVEX_SSE2
#include <emmintrin.h>
#endif

namespace brolvex {
namespace {

constexpr int MaxInsertDepth = 8;

using Bytes = std::string_view;

struct Group {
  int code = 0;
  Bytes value;
  // The value as a number, once read for a block that may be placed many times.
  bool parsed = false;
  Double number = 0;
};

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Blanks trimmed at both ends.
inline Bytes Trim_Blanks(Bytes l) {
  std::size_t a = 0, b = l.size();
  while (a < b && Is_Blank(l[a])) ++a;
  while (b > a && Is_Blank(l[b - 1])) --b;
  return l.substr(a, b - a);
}

// A line's text as the readers compare it: cut at a NUL, blanks trimmed.
Bytes Clean(Bytes l) {
  const std::size_t nul = l.find('\0');
  if (nul != Bytes::npos) l = l.substr(0, nul);
  return Trim_Blanks(l);
}

// The first LF or NUL of s[from, n), or n: the one scan of a line's bytes,
// which finds where its text ends and where the line does.
std::size_t Find_Line_Stop(const char* s, std::size_t from, std::size_t n) {
  std::size_t p = from;
#if BROLVEX_SSE2
  const __m128i lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  for (; p + 16 <= n; p += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, nul)));
    if (hits != 0) return p + std::size_t(__builtin_ctz(unsigned(hits)));
  }
#endif
  while (p < n && s[p] != '\n' && s[p] != '\0') ++p;
  return p;
}

// A whole number of the line, with an optional sign; false when the line is
// anything else.
bool Parse_Int(Bytes s, int& out) {
  // A group code is a few digits: read here, the rest by from_chars.
  if (!s.empty() && s.size() <= 4) {
    int v = 0;
    std::size_t k = 0;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) v = v * 10 + (s[k] - '0');
    if (k == s.size()) {
      out = v;
      return true;
    }
  }
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A plain decimal of at most 15 digits (an optional sign, digits, a point
// and digits) as the nearest double, into `v`: its digits as a whole number
// and the power of ten are both exact doubles, so one division rounds it
// as from_chars does. False for any other text.
bool Plain_Decimal(Bytes s, Double& v) {
  static constexpr Double Tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t k = 0;
  const bool minus = !s.empty() && s[0] == '-';
  if (minus || (!s.empty() && s[0] == '+')) k = 1;
  std::int64_t digits = 0;
  int count = 0, decimals = -1;
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (++count > 15) return false;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  v = Double(digits) / Tens[decimals > 0 ? decimals : 0];
  if (minus) v = -v;
  return true;
}

#if BROLVEX_SSE2
// The bits of the 16 bytes at `p` that are digits.
[[gnu::always_inline]] inline unsigned Digit_Mask(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return unsigned(_mm_movemask_epi8(
      _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)))));
}

// The number of the `count` digits (0 to 16) at `p`, at least eight bytes
// readable from `p` on: eight at a time, each eight as one word.
// The number of the first `take` (0 to 8) digits of the eight bytes `v`
// (the first in its lowest byte).
[[gnu::always_inline]] inline std::uint64_t Eight_Digits(std::uint64_t v, unsigned take) {
  if (take == 0) return 0;
  // The digits' values, moved up so that the bytes after them drop out
  // and the ones below are leading zeros.
  v = (v - 0x3030303030303030ull) << (8 * (8 - take));
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

[[gnu::always_inline]] inline std::uint64_t Digits_Value(const char* p, unsigned count) {
  auto eight = [](const char* at, unsigned take) -> std::uint64_t {
    std::uint64_t v;
    std::memcpy(&v, at, 8);
    return Eight_Digits(v, take);
  };
  if (count <= 8) return eight(p, count);
  return eight(p, count - 8) * 100000000ull + eight(p + count - 8, 8);
}

// Plain_Decimal for a value with at least 32 bytes readable from its start:
// its digits and point told apart in one compare. 1 read, 0 no plain
// decimal, -1 left to Plain_Decimal.
[[gnu::always_inline]] inline int Plain_Decimal_Quick(Bytes s, Double& v) {
  static constexpr std::uint64_t Tens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                           1000000000, 10000000000, 100000000000, 1000000000000,
                                           10000000000000, 100000000000000, 1000000000000000};
  static constexpr Double Scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = s.data();
  std::size_t n = s.size();
  const bool minus = n > 0 && p[0] == '-';
  if (minus || (n > 0 && p[0] == '+')) {
    ++p;
    --n;
  }
  if (n > 16) return -1;
  const unsigned within = (1u << n) - 1;
  const unsigned other = ~Digit_Mask(p) & within;
  const unsigned whole = unsigned(__builtin_ctz(other | ~within));   // digits before the point
  unsigned after = 0;
  if (other != 0) {
    // One point and digits after it, nothing else.
    if (other != (1u << whole) || p[whole] != '.') return 0;
    after = unsigned(n) - whole - 1;
  }
  const unsigned count = other != 0 ? unsigned(n) - 1 : unsigned(n);
  if (count == 0 || count > 15) return 0;
  std::uint64_t digits;
  if (other == 0) {
    digits = Digits_Value(p, whole);
  } else if (n <= 8) {
    // Up to seven digits and the point in one word: the point taken out,
    // the digits after it moved down one byte to meet those before it.
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t before = (std::uint64_t(1) << (8 * whole)) - 1;
    digits = Eight_Digits((w & before) | ((w >> 8) & ~before), count);
  } else {
    digits = Digits_Value(p, whole) * Tens[after] + Digits_Value(p + whole + 1, after);
  }
  // A whole number needs no division.
  v = after == 0 ? Double(std::int64_t(digits)) : Double(std::int64_t(digits)) / Scale[after];
  if (minus) v = -v;
  return 1;
}
#endif

// Number's reading of any form.
[[gnu::noinline]] Double Number_Of_Any_Form(Bytes s, const char* limit) {
  Double plain = 0;
#if BROLVEX_SSE2
  if (limit - s.data() >= 32) {
    const int quick = Plain_Decimal_Quick(s, plain);
    if (quick > 0) return plain;
    if (quick < 0 && Plain_Decimal(s, plain)) return plain;
  } else if (Plain_Decimal(s, plain)) {
    return plain;
  }
#else
  (void)limit;
  if (Plain_Decimal(s, plain)) return plain;
#endif
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 0;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) ? v : 0.0;
}

// A group value as a number: 0 for anything that is not wholly a finite one.
// `limit` is where the bytes the value lies in end. The plain decimals most
// files write are read where the value is used, with no call; any other
// form is left to Number_Of_Any_Form.
[[gnu::always_inline]] inline Double Number(Bytes s, const char* limit) {
#if BROLVEX_SSE2
  Double v;
  if (limit - s.data() >= 32 && Plain_Decimal_Quick(s, v) > 0) return v;
#endif
  return Number_Of_Any_Form(s, limit);
}

// A group value as a whole number when it is one of int's range; else the fallback.
int Whole(Double v, int fallback) {
  if (!(v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())))
    return fallback;
  return int(v);
}

int Line_Type_Of(Bytes name) {
  static const Bytes names[] = {"CONTINUOUS", "DASHED", "HIDDEN", "CENTER", "PHANTOM"};
  if (name.empty()) return -1;   // no group 6, as most entities have
  for (int i = 0; i < 5; ++i)
    if (name == names[i]) return i;
  return -1;
}

// An angle as the readers take it: to 3 decimals, into [0, 360).
Double Wrap_Degrees(Double a) {
  a = std::round(a * 1000) / 1000;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

Double Normalize(Double a) {
  a = std::fmod(a, 2 * Pi);
  if (a < 0) a += 2 * Pi;
  if (a >= 2 * Pi) a = 0;
  return a;
}

// The group pairs of the bytes from a position on.
class Group_Reader {
 public:
  Group_Reader(Bytes text, std::size_t pos) : text_(text), pos_(pos) {}
  // The next pair; false at the end of the bytes, or where a code line is no
  // whole number (out of step: nothing after it can be trusted) or has no
  // value line after it. `broken` tells the last two from the plain end;
  // `ended_at_zero` tells that the bytes end with a code line 0, which
  // closes the entity before it.
  [[gnu::always_inline]] bool Next(Group& g) { return Quick_Pair(g) || Next_Pair(g); }
  // A pair of the commonest form, matched from one 16-byte load: a code
  // line of three places (blanks, then digits) and CR LF or LF whose three
  // bytes `code_of` knows (the first in the lowest byte; a code, or -1),
  // then a value line as Quick_Value reads it, ending within the load. Next's
  // reading of the pair at `pos` of the `n` bytes at `s`, `pos` moved past
  // it; false, `pos` as it was, for any other pair. The caller keeps the
  // place in a register of its own across a run of pairs and gives it back
  // with Seek.
  template <class Code_Of>
  [[gnu::always_inline]] static bool Known_Pair(const char* s, std::size_t n, std::size_t& pos,
                                                const Code_Of& code_of, int& code, Bytes& value) {
#if BROLVEX_SSE2
    const std::size_t p = pos;
    if (p >= n || n - p < 32) return false;
    const char* const at = s + p;
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    const int known = code_of(std::uint32_t(w & 0xFFFFFF));
    if (known < 0) return false;
    unsigned start;
    if (((w >> 24) & 0xFFFF) == 0x0A0D) {
      start = 5;
    } else if (((w >> 24) & 0xFF) == 0x0A) {
      start = 4;
    } else {
      return false;
    }
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // The bytes up to a space, from the value's first on.
    const unsigned low =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(' ')), b))) >> start;
    if (low == 0 || (low & 1u) != 0) return false;
    const unsigned k = unsigned(__builtin_ctz(low));
    const char* const v = at + start;
    // The value's line end as one word: LF, or CR LF (the byte after the
    // load's last is still within the 32 bytes asked for above).
    std::uint16_t end;
    std::memcpy(&end, v + k, 2);
    if ((end & 0xFF) == 0x0A) {
      pos = p + start + k + 1;
    } else if (end == 0x0A0D) {
      pos = p + start + k + 2;
    } else {
      return false;
    }
    code = known;
    value = Bytes(v, k);
    return true;
#else
    (void)s;
    (void)n;
    (void)pos;
    (void)code_of;
    (void)code;
    (void)value;
    return false;
#endif
  }
  const char* Data() const { return text_.data(); }
  std::size_t Size() const { return text_.size(); }
  void Seek(std::size_t pos) { pos_ = pos; }
  std::size_t Position() const { return pos_; }
  // Where the bytes end.
  const char* Limit() const { return text_.data() + text_.size(); }
  bool Broken() const { return broken_; }
  bool Ended_At_Zero() const { return ended_at_zero_; }

 private:
  // A pair as most files write it, read where it stands (no call): a code
  // line of three places and CR LF, and a value line Quick_Value reads.
  // False, the reader where it was, for any other.
  [[gnu::always_inline]] bool Quick_Pair(Group& g) {
    const std::size_t p = pos_;
    int code;
    if (p >= text_.size() || text_.size() - p < 5 || !Three_Place_Code(text_.data() + p, code)) return false;
    pos_ = p + 5;
    if (Quick_Value(g.value)) {
      g.code = code;
      return true;
    }
    pos_ = p;
    return false;
  }

  // Next's reading of any other pair.
  [[gnu::noinline]] bool Next_Pair(Group& g) {
    const std::size_t at = pos_;
    Bytes value_line;
    if (Quick_Code(g.code)) {
      if (Quick_Value(g.value)) return true;
      value_line = Line();
      if (value_line.data()) {
        g.value = value_line;
        return true;
      }
      pos_ = at;
    }
    const Bytes code_line = Line();
    if (!code_line.data()) return false;
    const bool code = Parse_Int(code_line, g.code);
    if (code) value_line = Line();
    if (!code || !value_line.data()) {
      // Blank lines after the last group are the end, not a break.
      broken_ = !Clean(text_.substr(at)).empty();
      ended_at_zero_ = code && g.code == 0;
      pos_ = text_.size();
      return false;
    }
    g.value = value_line;
    return true;
  }

  // The common form of a code line, five bytes at `s`: three places, the
  // digits right-aligned, then CR LF.
  [[gnu::always_inline]] static bool Three_Place_Code(const char* s, int& code) {
    if (s[3] != '\r' || s[4] != '\n') return false;
    const unsigned a = unsigned(s[0]) - '0', b = unsigned(s[1]) - '0', c = unsigned(s[2]) - '0';
    if (c >= 10) return false;
    if (b < 10) {
      if (a < 10) {
        code = int(a * 100 + b * 10 + c);
        return true;
      }
      if (s[0] != ' ') return false;
      code = int(b * 10 + c);
      return true;
    }
    if (s[1] != ' ' || s[0] != ' ') return false;
    code = int(c);
    return true;
  }

  // A code line as files write it (blanks, up to four digits, blanks, then
  // CR LF or LF) read in one go, the reader moved past it; false, the reader
  // where it was, for any other line, which Line and Parse_Int then read.
  bool Quick_Code(int& code) {
    const char* const s = text_.data();
    const std::size_t n = text_.size();
    std::size_t p = pos_;
    // A last line without its LF leaves the reader past the end.
    if (p >= n) return false;
    // The common form first.
    if (n - p >= 5 && Three_Place_Code(s + p, code)) {
      pos_ = p + 5;
      return true;
    }
    while (p < n && s[p] == ' ') ++p;
    const std::size_t digits = p;
    int v = 0;
    while (p < n && p - digits < 4 && s[p] >= '0' && s[p] <= '9') v = v * 10 + (s[p++] - '0');
    if (p == digits) return false;
    while (p < n && (s[p] == ' ' || s[p] == '\t')) ++p;
    if (p < n && s[p] == '\r') ++p;
    if (p >= n || s[p] != '\n') return false;
    code = v;
    pos_ = p + 1;
    return true;
  }

  // A value line as files write it (no blank at its start, nothing but
  // printing bytes, then CR LF or LF within 16 bytes) read from the bits of
  // one load, the reader moved past it: Line's reading of it. False, the
  // reader where it was, for any other line, which Line then reads.
  [[gnu::always_inline]] bool Quick_Value(Bytes& value) {
#if BROLVEX_SSE2
    const std::size_t left = text_.size() - pos_;
    if (pos_ >= text_.size() || left < 16) return false;
    const char* const at = text_.data() + pos_;
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // The bytes up to a space: blanks, NUL, LF and the other controls.
    const __m128i space = _mm_set1_epi8(' ');
    const unsigned low = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(b, space), b)));
    if (low == 0 || (low & 1u) != 0) return false;
    const unsigned k = unsigned(__builtin_ctz(low));
    if (at[k] == '\n') {
      value = Bytes(at, k);
      pos_ += k + 1;
      return true;
    }
    if (at[k] == '\r' && k + 1 < left && at[k + 1] == '\n') {
      value = Bytes(at, k);
      pos_ += k + 2;
      return true;
    }
#else
    (void)value;
#endif
    return false;
  }

  // The next line as the readers compare it (cut at a NUL, blanks
  // trimmed), none (no data) at the end of the bytes. Its bytes are scanned
  // once: only a line with a NUL in it has the rest after the NUL searched
  // for its end. Returned as a value: a view written through a reference
  // and read back at once waits for the store to land.
  Bytes Line() {
    const std::size_t n = text_.size();
    if (pos_ >= n) return {};
    const char* const s = text_.data();
#if BROLVEX_SSE2
    // A line whose LF stands within 16 bytes, no NUL before it, is found
    // and trimmed from the bits of one load.
    if (n - pos_ >= 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos_));
      auto bits = [&](char c) { return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8(c)))); };
      const unsigned lf = bits('\n'), nul = bits('\0');
      if (lf != 0 && (nul & ((lf & -lf) - 1)) == 0) {
        const unsigned stop = unsigned(__builtin_ctz(lf));
        // Is_Blank's bytes: space, and \t to \r.
        const __m128i t = _mm_sub_epi8(b, _mm_set1_epi8('\t'));
        const unsigned blank =
            bits(' ') | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(4)), t)));
        const unsigned kept = ~blank & ((1u << stop) - 1);
        const char* const at = s + pos_;
        pos_ += stop + 1;
        if (kept == 0) return Bytes(at + stop, 0);
        const unsigned first = unsigned(__builtin_ctz(kept)), last = 31u - unsigned(__builtin_clz(kept));
        return Bytes(at + first, last + 1 - first);
      }
    }
#endif
    const std::size_t stop = Find_Line_Stop(s, pos_, n);
    std::size_t end = stop;
    if (stop < n && s[stop] == '\0') {
      end = text_.find('\n', stop);
      if (end == Bytes::npos) end = n;
    }
    const Bytes line = Trim_Blanks(Bytes(s + pos_, stop - pos_));
    pos_ = end + 1;
    return line;
  }
  Bytes text_;
  std::size_t pos_;
  bool broken_ = false;
  bool ended_at_zero_ = false;
};

// The entity types the readers know, told once per entity read.
enum class Kind : Byte { Other, Line, Arc, Circle, Text, Point, Polyline, Vertex, Seqend, LwPolyline, Insert, Block, Endblk };

Kind Kind_Of(Bytes type) {
  static constexpr std::pair<Bytes, Kind> kinds[] = {
      {"LINE", Kind::Line},         {"ARC", Kind::Arc},         {"CIRCLE", Kind::Circle},  {"TEXT", Kind::Text},
      {"POINT", Kind::Point},       {"POLYLINE", Kind::Polyline}, {"VERTEX", Kind::Vertex}, {"SEQEND", Kind::Seqend},
      {"LWPOLYLINE", Kind::LwPolyline}, {"INSERT", Kind::Insert}, {"BLOCK", Kind::Block},  {"ENDBLK", Kind::Endblk}};
  for (const auto& [name, kind] : kinds)
    if (type == name) return kind;
  return Kind::Other;
}

// One entity: its type and groups up to the next group 0.
struct Entity {
  Bytes type;
  Kind kind = Kind::Other;
  std::vector<Group> groups;
  const char* limit = nullptr;   // where the bytes its values lie in end
  // The first group of a code; null when there is none.
  const Group* First(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  }
  Double Value(const Group& g) const { return g.parsed ? g.number : Number(g.value, limit); }
  Double Get(int code, Double fallback = 0) const {
    const Group* g = First(code);
    return g ? Value(*g) : fallback;
  }
  Bytes Text(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return g.value;
    return {};
  }
  bool Has(int code) const { return First(code) != nullptr; }
  bool Is(Kind k) const { return kind == k; }
};

// What a LINE's groups give: the first of each code it uses, numbers read
// as they are met.
struct Line_Groups {
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0, colour = 0;
  Bytes line_type;   // group 6; none when absent
  unsigned seen = 0;   // the Line_Seen bits of the codes met
};
enum Line_Seen : unsigned { Seen_X1 = 1, Seen_Y1 = 2, Seen_X2 = 4, Seen_Y2 = 8, Seen_Ends = 15, Seen_Colour = 16, Seen_Type = 32 };
// LINEs read one after another into `own` (room for `room`), `count` of
// them at `lines`: `own`, or where the helpers keep the LINEs they read ahead.
struct Line_Run {
  Line_Groups* own = nullptr;
  std::size_t room = 0, count = 0;
  const Line_Groups* lines = nullptr;
};

// The codes LINEs are mostly written with, by the three bytes of their code
// line (right-aligned, the first byte lowest), in a table of 32 places
// hashed by one multiplication: -1 for any other three bytes.
class Line_Codes {
 public:
  static constexpr int Codes[] = {0, 5, 6, 8, 10, 20, 30, 11, 21, 31, 39, 48, 62, 100, 210, 220, 230, 330, 370};
  // The three bytes of a code's line.
  static constexpr std::uint32_t Key(int code) {
    std::uint32_t key = 0;
    for (int i = 0, c = code; i < 3; ++i, c /= 10)
      key |= std::uint32_t(c == 0 && i > 0 ? ' ' : '0' + c % 10) << (8 * (2 - i));
    return key;
  }
  constexpr Line_Codes() {
    for (std::uint32_t& k : keys_) k = 0;
    for (int& c : codes_) c = -1;
    for (const int code : Codes) {
      keys_[Slot(Key(code))] = Key(code);
      codes_[Slot(Key(code))] = code;
    }
  }
  [[gnu::always_inline]] constexpr int operator()(std::uint32_t key) const {
    const unsigned s = Slot(key);
    return keys_[s] == key ? codes_[s] : -1;
  }

 private:
  static constexpr unsigned Slot(std::uint32_t key) { return (key * 0x95E40DCDu) >> 27; }
  std::uint32_t keys_[32];
  int codes_[32];
};
constexpr Line_Codes Common_Line_Codes;
// Each code has a place of its own.
static_assert([] {
  for (const int code : Line_Codes::Codes)
    if (Common_Line_Codes(Line_Codes::Key(code)) != code) return false;
  return true;
}());

// A LINE's pairs after its code 0, from `pos` on, into `l` (the first of
// each code it uses, its numbers read as they are met) up to the code 0
// that ends it: true with that pair's value in `next`, where it began in
// `at` and `pos` past it; false where the pairs end or break first (`g`
// then tells which). The place, the ends and the codes met are kept in
// registers while the pairs are read: a store into memory on the way would
// have each pair load the reader's place again.
[[gnu::always_inline]] inline bool Line_Pairs(Group_Reader& g, std::size_t& pos, Line_Groups& l, std::size_t& at,
                                              Bytes& next) {
  const char* const s = g.Data();
  const std::size_t n = g.Size();
  const char* const limit = s + n;
  for (;;) {
    const std::size_t here = pos;
    // The pair in registers when it has the common form: a Group would
    // be written to memory for Next's other forms to fill.
    int code;
    Bytes value;
    if (!Group_Reader::Known_Pair(s, n, pos, Common_Line_Codes, code, value)) {
      g.Seek(pos);
      Group grp;
      const bool read = g.Next(grp);
      pos = g.Position();
      if (!read) return false;
      code = grp.code;
      value = grp.value;
    }
    unsigned bit;
    switch (code) {
      case 0:
        at = here;
        next = value;
        return true;
      case 10: bit = Seen_X1; break;
      case 20: bit = Seen_Y1; break;
      case 11: bit = Seen_X2; break;
      case 21: bit = Seen_Y2; break;
      case 62: bit = Seen_Colour; break;
      case 6: bit = Seen_Type; break;
      default: continue;
    }
    if (l.seen & bit) continue;   // the first of a code counts
    l.seen |= bit;
    if (bit == Seen_Type) {
      l.line_type = value;
      continue;
    }
    const Double v = Number(value, limit);
    switch (bit) {
      case Seen_X1: l.x1 = v; break;
      case Seen_Y1: l.y1 = v; break;
      case Seen_X2: l.x2 = v; break;
      case Seen_Y2: l.y2 = v; break;
      default: l.colour = v; break;
    }
  }
}

// The LINEs of a stretch of the ENTITIES section read ahead of the reader
// by helper threads, each a piece of the stretch at a time; the reader
// takes them where it meets them. Each piece begins at a line "  0" (CR LF
// or LF) after an end of line, and its helper reads the pairs from there
// as the reader would, up to the first entity that begins at or past the
// next piece's beginning: every LINE it reads whole is kept with the
// places its code 0 and the code 0 after it begin. A LINE read from where
// its code 0 begins is the same whichever way the reader came there, so a
// piece begun on a value line that reads "0" merely holds LINEs that the
// reader never meets at their places and reads itself. The reader never
// waits for a helper (one the system has put aside would hold it up): what
// is not read ahead when it comes there it reads itself. Only a few pieces
// are read ahead of the one the reader is in, and each one's room is kept
// for another once the reader has passed it.
class Lines_Ahead {
 public:
  // LINEs read ahead, one after another in the file (each begins where the
  // one before is closed), and where the code 0 after the last begins.
  struct Stretch {
    const Line_Groups* lines = nullptr;
    std::size_t count = 0, end = 0;
  };

  // The pieces from `from` (where a code line may begin) to the end of
  // `text`, each some `piece_bytes` long, read by `helpers` threads.
  Lines_Ahead(Bytes text, std::size_t from, int helpers, std::size_t piece_bytes) : text_(text) {
    std::size_t begin = from;
    while (begin < text.size()) {
      const std::size_t next = Code_Zero_After(text, begin + std::max<std::size_t>(piece_bytes, 1));
      pieces_.emplace_back().begin = begin;
      pieces_.back().end = next;
      begin = next;
    }
    ahead_ = std::size_t(2 * helpers + 2);
    // A thread the system will not start leaves its pieces to the others
    // and the reader, which reads any piece no helper has taken.
    try {
      for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
    }
  }
  Lines_Ahead(const Lines_Ahead&) = delete;
  Lines_Ahead& operator=(const Lines_Ahead&) = delete;
  ~Lines_Ahead() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // The LINEs read ahead from `at` on, where the reader stands at an
  // entity's code 0; none when no LINE was read from there. The reader
  // comes ever further into the text, never before the first piece.
  Stretch From(std::size_t at) {
    while (piece_ < pieces_.size() && at >= pieces_[piece_].end) Pass_Piece();
    if (piece_ == pieces_.size() || !Ready(piece_)) return {};
    const Found& f = *pieces_[piece_].found;
    while (item_ < f.starts.size() && f.starts[item_] < at) ++item_;
    if (item_ == f.starts.size() || f.starts[item_] != at) return {};
    std::size_t last = item_;
    while (last + 1 < f.starts.size() && f.ends[last] == f.starts[last + 1]) ++last;
    Stretch s{f.lines.data() + item_, last + 1 - item_, f.ends[last]};
    item_ = last + 1;
    return s;
  }

 private:
  // The LINEs read in a piece, with where each one's code 0 and the one
  // after it begin (the text is never past MaxDxfBytes). Kept for the next
  // piece once the reader has passed this one: their room is taken once.
  struct Found {
    std::vector<Line_Groups> lines;
    std::vector<std::uint32_t> starts, ends;
  };
  static_assert(MaxDxfBytes <= qsizetype(std::numeric_limits<std::uint32_t>::max()));
  struct Piece {
    std::size_t begin = 0, end = 0;
    Found* found = nullptr;   // given when the piece is taken
    bool taken = false, read = false;
    bool passed = false;   // by the reader
  };

  // Where the first line "  0" at or after `from` begins that follows an
  // end of line; the end of the text when there is none.
  static std::size_t Code_Zero_After(Bytes text, std::size_t from) {
    if (from >= text.size()) return text.size();
    for (std::size_t at = from - 1;;) {
      at = text.find("\n  0", at);
      if (at == Bytes::npos) return text.size();
      const Bytes rest = text.substr(at + 4, 2);
      if (rest == "\r\n" || (!rest.empty() && rest[0] == '\n')) return at + 1;
      at += 4;
    }
  }

  // The LINEs of a piece, read as the reader reads them.
  void Read(Piece& p) const {
    Found& f = *p.found;
    Group_Reader g(text_, p.begin);
    Group grp;
    std::size_t at = g.Position();
    if (!g.Next(grp)) return;
    for (;;) {
      if (grp.code == 0) {
        if (at >= p.end || grp.value == Bytes("ENDSEC") || grp.value == Bytes("EOF")) return;
        if (grp.value == Bytes("LINE")) {
          std::size_t pos = g.Position(), next_at = 0;
          Line_Groups l;
          if (!Line_Pairs(g, pos, l, next_at, grp.value)) return;
          f.lines.push_back(l);
          f.starts.push_back(std::uint32_t(at));
          f.ends.push_back(std::uint32_t(next_at));
          g.Seek(pos);
          at = next_at;
          continue;
        }
      }
      at = g.Position();
      if (!g.Next(grp)) return;
    }
  }

  // A helper: the next piece not yet taken while it is within reach of the reader.
  void Help() {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || taken_ == pieces_.size() || taken_ < piece_ + ahead_; });
        if (stop_ || taken_ == pieces_.size()) return;
        k = taken_++;
        Take(pieces_[k]);
      }
      Read(pieces_[k]);
      std::lock_guard lock(mutex_);
      pieces_[k].read = true;
      // The reader went past it while it was read.
      if (pieces_[k].passed) Give_Back(pieces_[k]);
    }
  }

  // Whether the LINEs read ahead in piece `k`, the reader's, are there to
  // take. The reader never waits for a helper: while one reads the piece
  // the reader reads the next piece no helper has taken, if one is within
  // reach, and then reads on by itself; a piece no helper has taken is left
  // to the reader's own reading.
  bool Ready(std::size_t k) {
    std::unique_lock lock(mutex_);
    Piece& p = pieces_[k];
    if (!p.taken) {
      // Pieces are taken in order: none after it is taken either.
      p.taken = p.read = true;
      taken_ = k + 1;
    }
    if (!p.read && taken_ < pieces_.size() && taken_ < piece_ + ahead_) {
      Piece& next = pieces_[taken_++];
      Take(next);
      lock.unlock();
      Read(next);
      lock.lock();
      next.read = true;
    }
    return p.read && p.found;
  }

  // A piece taken, with room for its LINEs (the mutex held).
  void Take(Piece& p) {
    p.taken = true;
    if (spare_.empty()) {
      p.found = &found_.emplace_back();
    } else {
      p.found = spare_.back();
      spare_.pop_back();
    }
  }

  // A piece's room kept for another (the mutex held).
  void Give_Back(Piece& p) {
    if (!p.found) return;
    p.found->lines.clear();
    p.found->starts.clear();
    p.found->ends.clear();
    spare_.push_back(std::exchange(p.found, nullptr));
  }

  // The piece the reader is in passed, its room kept for another (by its
  // helper, when one is still reading it), the reader in the next.
  void Pass_Piece() {
    {
      std::lock_guard lock(mutex_);
      Piece& p = pieces_[piece_];
      if (p.taken && !p.read) {
        p.passed = true;
      } else {
        Give_Back(p);
        p.taken = p.read = true;
      }
      ++piece_;
      taken_ = std::max(taken_, piece_);
    }
    wake_.notify_all();
    item_ = 0;
  }

  const Bytes text_;
  std::vector<Piece> pieces_;   // made before the helpers start, never grown
  std::size_t ahead_ = 0;       // the pieces read ahead of the reader's at most
  std::deque<Found> found_;     // the room of every piece taken so far
  std::vector<Found*> spare_;   // that of the pieces passed
  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t taken_ = 0;       // the pieces taken, each after the one before
  std::size_t piece_ = 0, item_ = 0;   // the reader's piece and its first LINE not yet passed
  bool stop_ = false;
  std::vector<std::thread> threads_;
};
// What one pass over the whole text finds before it is read: whether a NUL
// stands in it, and where the last of the names "ENTITIES" and "BLOCKS"
// begins (npos when neither does). Both names end in an S, which the
// numbers of a drawing's entities never hold, so the pass looks for NUL
// and S bytes together and reads each S found back as the end of a name:
// the bytes are brought in from memory once for both.
struct Text_Marks {
  bool nul = false;
  std::size_t last_name = Bytes::npos;
};

// Scan_Text's finds in the bytes [from, to) of `text`, each S read back
// within the whole text (a name may begin before `from`), joined into `m`.
void Scan_Text_Part(Bytes text, std::size_t from, std::size_t to, Text_Marks& m) {
  const char* const s = text.data();
  auto mark = [&](std::size_t i) {
    if (s[i] == '\0') {
      m.nul = true;
      return;
    }
    for (const Bytes name : {Bytes("ENTITIES"), Bytes("BLOCKS")}) {
      if (i + 1 < name.size() || text.substr(i + 1 - name.size(), name.size()) != name) continue;
      const std::size_t begin = i + 1 - name.size();
      if (m.last_name == Bytes::npos || begin > m.last_name) m.last_name = begin;
    }
  };
  std::size_t p = from;
#if BROLVEX_SSE2
  // 64 bytes a step, told by one test when none is either byte.
  const __m128i nul = _mm_setzero_si128(), ess = _mm_set1_epi8('S');
  auto hits = [&](std::size_t at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    return _mm_or_si128(_mm_cmpeq_epi8(b, nul), _mm_cmpeq_epi8(b, ess));
  };
  for (; p + 64 <= to; p += 64) {
    const __m128i a = hits(p), b = hits(p + 16), c = hits(p + 32), d = hits(p + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
    const std::uint64_t all = std::uint64_t(unsigned(_mm_movemask_epi8(a))) |
                              std::uint64_t(unsigned(_mm_movemask_epi8(b))) << 16 |
                              std::uint64_t(unsigned(_mm_movemask_epi8(c))) << 32 |
                              std::uint64_t(unsigned(_mm_movemask_epi8(d))) << 48;
    for (std::uint64_t bits = all; bits != 0; bits &= bits - 1) mark(p + std::size_t(__builtin_ctzll(bits)));
  }
#endif
  for (; p < to; ++p)
    if (s[p] == '\0' || s[p] == 'S') mark(p);
}

// The pass over the text, shared by parts of `part` bytes with `helpers`
// threads (one pass brings in from memory only what one processor's share
// of the bandwidth allows). Each thread takes the next part no one has
// taken; a thread that will not start leaves its parts to the others. The
// finds are joined the same however the parts fell: a NUL in any, the
// latest beginning of a name.
Text_Marks Scan_Text(Bytes text, int helpers, std::size_t part) {
  part = std::max<std::size_t>(part, 1);
  const std::size_t parts = (text.size() + part - 1) / part;
  helpers = int(std::min<std::size_t>(std::size_t(std::max(helpers, 0)), parts > 0 ? parts - 1 : 0));
  if (helpers == 0) {
    Text_Marks m;
    Scan_Text_Part(text, 0, text.size(), m);
    return m;
  }
  std::atomic<std::size_t> next{0};
  std::vector<Text_Marks> found(std::size_t(helpers) + 1);
  auto scan = [&](Text_Marks& m) {
    for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
      Scan_Text_Part(text, k * part, std::min(text.size(), (k + 1) * part), m);
  };
  std::vector<std::thread> threads;
  try {
    for (int i = 1; i <= helpers; ++i) threads.emplace_back(scan, std::ref(found[std::size_t(i)]));
  } catch (const std::system_error&) {
  }
  scan(found[0]);
  for (std::thread& t : threads) t.join();
  Text_Marks m;
  for (const Text_Marks& f : found) {
    m.nul = m.nul || f.nul;
    if (f.last_name != Bytes::npos && (m.last_name == Bytes::npos || f.last_name > m.last_name))
      m.last_name = f.last_name;
  }
  return m;
}

// The threads that share the pass over the text: by the read's helpers
// when they are fixed, each a piece at a time; by the processors only for
// a text that far outgrows the caches.
Text_Marks Scan_Text(Bytes text, const Dxf_Read_Options& o) {
  if (o.helpers > 0) return Scan_Text(text, o.helpers, o.piece_bytes);
  constexpr std::size_t Part = std::size_t(1) << 20, Least_Shared = std::size_t(1) << 24;
  if (o.helpers == 0 || text.size() < Least_Shared) return Scan_Text(text, 0, text.size());
  const int allowed = Processors_Allowed();
  return Scan_Text(text, allowed >= 3 ? std::min(allowed - 1, 7) : 0, Part);
}

// The entities of one stretch of the file (a section or a block), each
// given whole once the code line 0 after its groups is read, even where the
// bytes end right after that line: one cut off inside its groups is not
// given.
class Entity_Reader {
 public:
  // With `ahead`, the LINEs it read ahead are taken where the reader meets them.
  Entity_Reader(Group_Reader& groups, Bytes terminator, Lines_Ahead* ahead = nullptr)
      : g_(groups), end_(terminator), ahead_(ahead) {}
  // The next entity into `e`; false at the terminator (or ENDSEC, or EOF) or
  // the end. With `run`, a LINE's groups go straight into it and none into
  // `e.groups` (`e.kind` says which was read), and so do those of the LINEs
  // right after it while the run has room: the pairs are read as for any
  // entity, only the list of them is not kept. A LINE the end of the bytes
  // cuts off is left out of its run; the next call then ends.
  bool Next(Entity& e, Line_Run* run = nullptr) {
    if (ahead_ && run) {
      const Lines_Ahead::Stretch s = ahead_->From(have_ ? pending_at_ : g_.Position());
      if (s.count > 0) {
        g_.Seek(s.end);
        have_ = false;
        e.type = Bytes("LINE");
        e.kind = Kind::Line;
        e.limit = g_.Limit();
        e.groups.clear();
        run->lines = s.lines;
        run->count = s.count;
        return true;
      }
    }
    if (!have_) {
      if (!g_.Next(pending_)) return Stop(false);
      have_ = true;
    }
    // Groups before the first entity belong to none.
    while (pending_.code != 0) {
      if (!g_.Next(pending_)) return Stop(false);
    }
    // EOF ends whatever is open: a file may leave out the last ENDSEC.
    if (pending_.value == end_ || pending_.value == Bytes("ENDSEC") || pending_.value == Bytes("EOF")) {
      have_ = false;
      closed_ = true;
      return false;
    }
    e.type = pending_.value;
    e.kind = Kind_Of(e.type);
    e.limit = g_.Limit();
    e.groups.clear();
    if (run && e.kind == Kind::Line) return Next_Lines(*run);
    // Each group read straight into its place; the code 0 that ends the
    // entity is kept for the next.
    for (;;) {
      Group& g = e.groups.emplace_back();
      const std::size_t at = g_.Position();
      if (!g_.Next(g)) {
        e.groups.pop_back();
        return Stop(g_.Ended_At_Zero());
      }
      if (g.code == 0) {
        pending_ = g;
        pending_at_ = at;
        e.groups.pop_back();
        return true;
      }
    }
  }
  // True once the terminator was read: the stretch ended whole.
  bool Closed() const { return closed_; }

 private:
  // The LINE whose code 0 was read last and those right after it while
  // the run has room.
  bool Next_Lines(Line_Run& run) {
    Group_Reader& g = g_;
    std::size_t pos = g.Position();
    Line_Groups* const out = run.own;
    run.lines = out;
    std::size_t count = 0;
    // Never stored to memory until the run takes it: its fields stay in registers.
    Line_Groups l;
    for (;;) {
      std::size_t at;
      Bytes value;
      if (!Line_Pairs(g, pos, l, at, value)) {
        // The last LINE is whole only when a code line 0 closed it.
        if (g.Ended_At_Zero()) out[count++] = l;
        run.count = count;
        have_ = false;
        return count > 0;
      }
      out[count++] = l;
      // The next LINE read on into the run while it has room.
      if (count < run.room && value.size() == 4 && std::memcmp(value.data(), "LINE", 4) == 0 && value != end_) {
        l = Line_Groups{};
        continue;
      }
      g.Seek(pos);
      run.count = count;
      pending_ = Group{};
      pending_.value = value;
      pending_at_ = at;
      return true;
    }
  }

  bool Stop(bool r) {
    have_ = false;
    return r;
  }
  Group_Reader& g_;
  Bytes end_;
  Lines_Ahead* const ahead_;
  Group pending_;
  std::size_t pending_at_ = 0;   // where pending_ begins
  bool have_ = false;
  bool closed_ = false;
};

// The placement of a block's drawing x, y: p' = m p + t, with the turn and
// the x-scale the inserts' texts take.
struct Frame {
  Double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;   // x' = a x + b y + e, y' = c x + d y + f
  Double turn = 0;    // radians, the inserts' rotations added up
  Double scale = 1;   // the inserts' x-scales multiplied, unsigned
  int depth = 0;
  bool identity = true;
  void Apply(Double& x, Double& y) const {
    if (identity) return;
    const Double px = x, py = y;
    x = a * px + b * py + e;
    y = c * px + d * py + f;
  }
  // This frame with an insert inside it: at + R(rot) * (scale * (p - base)).
  Frame Inner(Double bx, Double by, Double sx, Double sy, Double rot, Double ax, Double ay) const {
    const Double cr = std::cos(rot), sr = std::sin(rot);
    const Double pa = cr * sx, pb = -sr * sy, pc = sr * sx, pd = cr * sy;
    const Double pe = ax - (pa * bx + pb * by), pf = ay - (pc * bx + pd * by);
    Frame n;
    n.a = a * pa + b * pc;
    n.b = a * pb + b * pd;
    n.c = c * pa + d * pc;
    n.d = c * pb + d * pd;
    n.e = a * pe + b * pf + e;
    n.f = c * pe + d * pf + f;
    n.turn = turn + rot;
    n.scale = scale * std::fabs(sx);
    n.depth = depth + 1;
    n.identity = false;
    return n;
  }
  // True when circles stay circles: the columns at right angles and of one length.
  bool Keeps_Circles() const {
    if (identity) return true;
    const Double l1 = a * a + c * c, l2 = b * b + d * d, dot = a * b + c * d;
    const Double tol = 1e-9 * std::max(l1, l2);
    return std::fabs(l1 - l2) <= tol && std::fabs(dot) <= tol;
  }
};

struct Block {
  Bytes name;
  int flag = 0;
  bool used = false;
  Double bx = 0, by = 0;   // base point
  std::vector<Entity> entities;
};

// The colour and line type carried from one entity to the next, and the
// polyline being gathered from its VERTEXes.
struct Carry {
  Integer colour = 0;
  Integer line_type = 0;
  bool in_block = false;
  bool polyline = false;
  bool closed = false;
  std::vector<std::pair<Double, Double>> vertices;
};

class Reader {
 public:
  Reader(Bytes text, const Text_Marks& marks, const Dxf_Read_Options& o, Dxf_Read_Result& r,
         const std::function<void(const Dxf_Element&)>& take, const Dxf_Line_Run* take_lines)
      : text_(text), marks_(marks), o_(o), r_(r), take_(take), take_lines_(take_lines) {}

  void Run() {
    Read_All();
    Give_Lines();
  }

 private:
  void Read_All() {
    // The blocks first, wherever they stand, and where the last ENTITIES
    // section begins. When no section after it can be a BLOCKS or another
    // ENTITIES section (neither name stands anywhere in the bytes after
    // it), its entities are read as it is met, and its lines are read once.
    std::size_t entities = 0;
    bool have_entities = false, read_entities = false;
    Group_Reader g(text_, 0);
    Group grp;
    while (g.Next(grp)) {
      if (grp.code != 0) continue;
      if (grp.value == Bytes("EOF")) break;
      if (grp.value != Bytes("SECTION")) continue;
      if (!g.Next(grp)) {
        r_.cut = true;
        break;
      }
      if (grp.code != 2) continue;
      const Bytes name = grp.value;
      bool whole = true;
      if (name == Bytes("BLOCKS")) {
        whole = Copy_Dxf_Blocks(g);
      } else {
        if (name == Bytes("ENTITIES")) {
          entities = g.Position();
          have_entities = true;
          read_entities = !Section_Named_After(entities);
        }
        if (read_entities && entities == g.Position()) {
          whole = Read_Entities(g);
        } else {
          whole = Skip_Section(g);
        }
      }
      if (!whole) {
        r_.cut = true;
        break;
      }
    }
    if (g.Broken()) r_.cut = true;

    if (have_entities && !read_entities) {
      Group_Reader eg(text_, entities);
      Read_Entities(eg);
    }
    if (!o_.blocks) return;
    // Blocks kept for themselves: drawn where they stand.
    for (Block& b : blocks_) {
      if (b.flag != 65 || b.used) continue;
      if (Spent()) {
        ++r_.inserts_left_out;
        continue;
      }
      Carry c = Block_Carry();
      Frame f;
      f.depth = 1;
      Place_Counted(b, f, c);
    }
  }

  // Where the bytes end.
  const char* Limit() const { return text_.data() + text_.size(); }

  // Whether a BLOCKS or another ENTITIES section may stand after `from`:
  // either name begins somewhere in the bytes from `from` on.
  bool Section_Named_After(std::size_t from) const {
    return marks_.last_name != Bytes::npos && marks_.last_name >= from;
  }

  // The entities of the ENTITIES section from the reader's place on, given;
  // false when the end of the file cut it off.
  bool Read_Entities(Group_Reader& g) {
    std::array<Line_Groups, 128> lines;
    Line_Run run{lines.data(), lines.size()};
    Line_Run* const direct = o_.direct_lines ? &run : nullptr;
    // Helpers read the LINEs ahead where the section is long enough to
    // share out.
    std::optional<Lines_Ahead> ahead;
    const std::size_t piece = std::max<std::size_t>(o_.piece_bytes, 1);
    if (direct && o_.helpers != 0 && text_.size() - g.Position() > 2 * piece) {
      // On two processors the helper's LINEs, stored and read back, cost
      // about what it saves: none there.
      const int allowed = o_.helpers > 0 ? 0 : Processors_Allowed();
      const int helpers = o_.helpers > 0 ? o_.helpers : allowed >= 3 ? std::min(allowed - 1, 7) : 0;
      if (helpers > 0) ahead.emplace(text_, g.Position(), helpers, piece);
    }
    Entity_Reader section(g, "ENDSEC", ahead ? &*ahead : nullptr);
    Entity e;
    e.groups.reserve(32);
    const Frame drawing;
    Carry c;
    while (section.Next(e, direct)) {
      if (direct && e.Is(Kind::Line)) {
        Feed_Lines(run.lines, run.count, drawing, c);
      } else {
        Feed(e, drawing, c);
      }
    }
    // A polyline the end of the file cut off is left out.
    if (section.Closed()) End(drawing, c);
    return section.Closed();
  }

  // A section passed over up to its ENDSEC (or EOF); false when the end of
  // the file came first.
  static bool Skip_Section(Group_Reader& g) {
    Group grp;
    while (g.Next(grp))
      if (grp.code == 0 && (grp.value == Bytes("ENDSEC") || grp.value == Bytes("EOF"))) return true;
    return false;
  }

  // The BLOCKS section into the block list; false when the end of the file
  // cut it off (a cut entity is not kept).
  bool Copy_Dxf_Blocks(Group_Reader& g) {
    Entity_Reader section(g, "ENDSEC");
    Entity e;
    Block* block = nullptr;
    bool in_block = false;
    while (section.Next(e)) {
      if (e.Is(Kind::Block)) {
        Block b;
        b.name = e.Text(2);
        b.flag = Whole(e.Get(70), 0);
        b.bx = e.Get(10);
        b.by = e.Get(20);
        // Two blocks of one name: inserts place the first.
        index_.emplace(b.name, blocks_.size());
        blocks_.push_back(std::move(b));
        block = &blocks_.back();
        in_block = true;
        continue;
      }
      if (e.Is(Kind::Endblk)) {
        in_block = false;
        continue;
      }
      if (!in_block || !block) continue;
      for (Group& g : e.groups) {
        g.number = Number(g.value, Limit());
        g.parsed = true;
      }
      block->entities.push_back(e);
    }
    return section.Closed();
  }

  // True once the work of placing blocks is spent.
  bool Spent() const { return work_ >= MaxDxfInsertWork; }

  void Push(Dxf_Element e, const Carry& c) {
    // The LINEs read before it go first.
    Give_Lines();
    if (c.in_block) ++work_;
    e.in_block = c.in_block;
    e.colour = c.colour;
    e.line_type = c.in_block ? 0 : c.line_type;
    e.x1 *= o_.unit;
    e.y1 *= o_.unit;
    e.x2 *= o_.unit;
    e.y2 *= o_.unit;
    e.radius *= o_.unit;
    ++r_.given;
    take_(e);
  }

  // The colour and line type an entity takes (and leaves for the next).
  void Take_Attributes(const Entity& e, Carry& c, bool resets_line_type) const {
    const Group* colour = e.First(62);
    Take_Attributes(colour != nullptr, colour ? e.Value(*colour) : 0, e.Text(6), c, resets_line_type);
  }
  // The same from an entity's group 62 (`colour` when `has_colour`) and group 6.
  void Take_Attributes(bool has_colour, Double colour, Bytes line_type, Carry& c, bool resets_line_type) const {
    if (has_colour) {
      c.colour = Whole(colour, 0);
    } else if (!c.in_block && !o_.carry_colour) {
      c.colour = 0;
    }
    if (resets_line_type) c.line_type = 0;
    // Most entities have no group 6: no call for them.
    if (line_type.empty()) return;
    const int lt = Line_Type_Of(line_type);
    if (lt >= 0) c.line_type = lt;
  }

  // LINEs read straight into their groups, as Feed and Emit take each.
  void Feed_Lines(const Line_Groups* lines, std::size_t count, const Frame& f, Carry& c) {
    End(f, c);
    for (std::size_t i = 0; i < count; ++i) {
      const Line_Groups& l = lines[i];
      Take_Attributes((l.seen & Seen_Colour) != 0, l.colour, l.line_type, c, false);
      if ((l.seen & Seen_Ends) == Seen_Ends) Line_Segment(l.x1, l.y1, l.x2, l.y2, f, c);
    }
  }

  // A LINE's segment: into the run of LINEs for `take_lines_` when it is
  // the drawing's own, else given as its element.
  void Line_Segment(Double x1, Double y1, Double x2, Double y2, const Frame& f, const Carry& c) {
    if (!take_lines_ || c.in_block || !f.identity) {
      Segment(Dxf_Source::Line, x1, y1, x2, y2, f, c);
      return;
    }
    ++r_.given;
    Dxf_Line& l = lines_[lines_count_++];
    l.x1 = y1 * o_.unit;
    l.y1 = x1 * o_.unit;
    l.x2 = y2 * o_.unit;
    l.y2 = x2 * o_.unit;
    l.colour = c.colour;
    l.line_type = c.line_type;
    if (lines_count_ == lines_.size()) Give_Lines();
  }

  // The run of LINEs gathered so far, given.
  void Give_Lines() {
    if (lines_count_ == 0) return;
    const std::size_t count = lines_count_;
    lines_count_ = 0;
    (*take_lines_)(lines_.data(), count);
  }

  // A segment from drawing (x1, y1) to (x2, y2), as `e` with its ends.
  void Segment(Dxf_Element e, Double x1, Double y1, Double x2, Double y2, const Frame& f, const Carry& c) {
    f.Apply(x1, y1);
    f.Apply(x2, y2);
    e.x1 = y1;
    e.y1 = x1;
    e.x2 = y2;
    e.y2 = x2;
    Push(std::move(e), c);
  }
  void Segment(Dxf_Source source, Double x1, Double y1, Double x2, Double y2, const Frame& f, const Carry& c) {
    Dxf_Element e;
    e.source = source;
    Segment(std::move(e), x1, y1, x2, y2, f, c);
  }

  // An element at the entity's point (groups 10 and 20), placed.
  static Dxf_Element At_Point(const Entity& e, const Frame& f, Dxf_Source source) {
    Double x = e.Get(10), y = e.Get(20);
    f.Apply(x, y);
    Dxf_Element out;
    out.source = source;
    out.x1 = y;
    out.y1 = x;
    return out;
  }

  // One entity of a stretch; a POLYLINE gathers the VERTEXes after it and is
  // given at the first entity that is none (its SEQEND taken with it).
  void Feed(const Entity& e, const Frame& f, Carry& c) {
    if (c.polyline) {
      if (e.Is(Kind::Vertex)) {
        if (e.Has(20)) c.vertices.emplace_back(e.Get(10), e.Get(20));
        return;
      }
      End(f, c);
      if (e.Is(Kind::Seqend)) return;
    }
    if (e.Is(Kind::Polyline)) {
      Take_Attributes(e, c, true);
      c.polyline = true;
      c.closed = (Whole(e.Get(70), 0) & 1) != 0;
      c.vertices.clear();
      return;
    }
    Emit(e, f, c);
  }

  // The polyline gathered, if any, as its sides.
  void End(const Frame& f, Carry& c) {
    if (!c.polyline) return;
    c.polyline = false;
    const auto& v = c.vertices;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
      Segment(Dxf_Source::Polyline, v[i].first, v[i].second, v[i + 1].first, v[i + 1].second, f, c);
    // A closed polyline's last side runs from its first vertex to its last.
    if (c.closed && n > 2) Segment(Dxf_Source::Polyline, v[0].first, v[0].second, v[n - 1].first, v[n - 1].second, f, c);
  }

  // A circle or arc: as it is where the placement keeps circles, else as the
  // chords of the ellipse it becomes (as many as the import gives a circle
  // of the ellipse's larger half-axis).
  void Circle_Or_Arc(const Entity& e, bool arc, const Frame& f, const Carry& c) {
    Double cx = e.Get(10), cy = e.Get(20);
    const Double r = std::fabs(e.Get(40));
    Double start = 0, end = 0;
    if (arc) {
      start = Wrap_Degrees(e.Get(50)) * Pi / 180;
      end = Wrap_Degrees(e.Get(51)) * Pi / 180;
    }
    if (f.Keeps_Circles()) {
      const Double px = cx, py = cy;
      f.Apply(cx, cy);
      Dxf_Element out;
      out.source = arc ? Dxf_Source::Arc : Dxf_Source::Circle;
      out.x1 = cy;
      out.y1 = cx;
      if (f.identity) {
        out.radius = r;
        out.start = Normalize(start);
        out.end = Normalize(end);
      } else {
        const Double det = f.a * f.d - f.b * f.c;
        out.radius = r * std::sqrt(std::fabs(det));
        if (arc) {
          // The directions of the arc's ends as placed; a mirror turns its run about.
          auto placed = [&](Double t) {
            Double x = px + std::cos(t), y = py + std::sin(t);
            f.Apply(x, y);
            return std::atan2(y - cy, x - cx);
          };
          const Double s = placed(start), t = placed(end);
          out.start = Normalize(det < 0 ? t : s);
          out.end = Normalize(det < 0 ? s : t);
        }
      }
      Push(std::move(out), c);
      return;
    }
    Double sweep = arc ? Normalize(end - start) : 0;
    if (sweep == 0) sweep = 2 * Pi;
    const Double axis = r * std::sqrt(std::max(f.a * f.a + f.c * f.c, f.b * f.b + f.d * f.d));
    Double n = std::nearbyint(axis * sweep / 3);
    if (n < 4) n = 12;
    while (n > 50) n = std::nearbyint(n / 2);
    const int chords = int(n);
    // Each chord tells the figure it belongs to: the larger half-axis and
    // the angles of the circle or arc in the block's own axes.
    Dxf_Element chord;
    chord.source = Dxf_Source::Ellipse;
    chord.radius = axis;
    chord.start = Normalize(start);
    chord.end = Normalize(end);
    Double x0 = cx + r * std::cos(start), y0 = cy + r * std::sin(start);
    for (int i = 1; i <= chords; ++i) {
      const Double t = start + sweep * i / chords;
      const Double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
      Segment(chord, x0, y0, x, y, f, c);
      x0 = x;
      y0 = y;
    }
  }

  void Emit(const Entity& e, const Frame& f, Carry& c) {
    if (e.Is(Kind::Line)) {
      Take_Attributes(e, c, false);
      const Group *x1 = e.First(10), *y1 = e.First(20), *x2 = e.First(11), *y2 = e.First(21);
      if (x1 && y1 && x2 && y2) Line_Segment(e.Value(*x1), e.Value(*y1), e.Value(*x2), e.Value(*y2), f, c);
    } else if (e.Is(Kind::Arc) || e.Is(Kind::Circle)) {
      Take_Attributes(e, c, true);
      const bool arc = e.Is(Kind::Arc);
      if (!o_.arcs || !(e.Has(20) || (arc && e.Has(51)))) return;
      Circle_Or_Arc(e, arc, f, c);
    } else if (e.Is(Kind::Text)) {
      Take_Attributes(e, c, true);
      if (!e.Has(20)) return;
      Dxf_Element out = At_Point(e, f, Dxf_Source::Text);
      out.radius = e.Get(40, 3) * f.scale;
      out.angle = Wrap_Degrees(e.Get(50) + f.turn * 180 / Pi);
      const Bytes t = e.Text(1);
      out.text = From_Cp932(QByteArray(t.data(), qsizetype(t.size()))).trimmed();
      Push(std::move(out), c);
    } else if (e.Is(Kind::Point)) {
      Take_Attributes(e, c, false);
      if (e.Has(20)) Push(At_Point(e, f, Dxf_Source::Point), c);
    } else if (e.Is(Kind::LwPolyline)) {
      // Where they are not read they are skipped like any unknown entity.
      if (!o_.lwpolylines && !c.in_block) return;
      Take_Attributes(e, c, true);
      const int count = e.Has(90) ? Whole(e.Get(90), 0) : std::numeric_limits<int>::max();
      std::vector<std::pair<Double, Double>>& v = c.vertices;
      v.clear();
      Double x = 0;
      for (const Group& g : e.groups) {
        if (g.code == 10) x = Number(g.value, e.limit);
        if (g.code == 20 && int(v.size()) < count) v.emplace_back(x, Number(g.value, e.limit));
      }
      if ((Whole(e.Get(70), 0) & 1) != 0 && v.size() > 2) v.push_back(v.front());
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        Segment(Dxf_Source::LwPolyline, v[i].first, v[i].second, v[i + 1].first, v[i + 1].second, f, c);
    } else if (e.Is(Kind::Insert)) {
      Take_Attributes(e, c, false);
      if (!o_.blocks || f.depth >= MaxInsertDepth) return;
      const auto it = index_.find(e.Text(2));
      if (it == index_.end()) return;
      // A block that inserts itself, directly or through others, is not followed.
      if (std::find(inserting_.begin(), inserting_.end(), it->second) != inserting_.end()) return;
      const bool top = f.depth == 0;
      if (Spent()) {
        if (top) ++r_.inserts_left_out;
        stopped_ = true;
        return;
      }
      Block& b = blocks_[it->second];
      b.used = true;
      const Frame inner = f.Inner(b.bx, b.by, e.Has(41) ? e.Get(41) : 1, e.Has(42) ? e.Get(42) : 1,
                                  e.Get(50) * Pi / 180, e.Get(10), e.Get(20));
      inserting_.push_back(it->second);
      Carry inside = Block_Carry();
      if (top) {
        Place_Counted(b, inner, inside);
      } else {
        Replay_Dxf_Block(b, inner, inside);
      }
      inserting_.pop_back();
    }
  }

  // One block's entities placed by the frame, until the work is spent;
  // `stopped_` tells that the work ran out before the block was whole.
  void Replay_Dxf_Block(const Block& b, const Frame& f, Carry& c) {
    for (const Entity& e : b.entities) {
      if (Spent()) {
        stopped_ = true;
        return;
      }
      ++work_;
      Feed(e, f, c);
    }
    if (!Spent()) {
      End(f, c);
    } else if (c.polyline) {
      stopped_ = true;
    }
  }

  // A block placed by an INSERT of the drawing itself, or one of flag 65:
  // when the work runs out part way, what it placed is counted.
  void Place_Counted(const Block& b, const Frame& f, Carry& c) {
    stopped_ = false;
    const std::size_t before = r_.given;
    Replay_Dxf_Block(b, f, c);
    if (!stopped_) return;
    ++r_.inserts_cut;
    r_.inserts_cut_elements += r_.given - before;
  }

  Carry Block_Carry() const {
    Carry c;
    c.colour = o_.block_colour;
    c.in_block = true;
    return c;
  }

  Bytes text_;
  const Text_Marks marks_;
  const Dxf_Read_Options& o_;
  Dxf_Read_Result& r_;
  const std::function<void(const Dxf_Element&)>& take_;
  const Dxf_Line_Run* const take_lines_;
  std::array<Dxf_Line, 256> lines_;   // the LINEs not yet given to take_lines_
  std::size_t lines_count_ = 0;
  std::vector<Block> blocks_;
  std::unordered_map<Bytes, std::size_t> index_;
  std::vector<std::size_t> inserting_;   // the blocks whose inserts are being followed
  std::size_t work_ = 0;
  bool stopped_ = false;   // the block being placed was left part way
};

}  // namespace

namespace {

Dxf_Read_Result Read_Entities(const QByteArray& bytes, const Dxf_Read_Options& options,
                              const std::function<void(const Dxf_Element&)>& take, const Dxf_Line_Run* take_lines) {
  Dxf_Read_Result r;
  if (bytes.startsWith("AutoCAD Binary DXF")) {
    r.binary = true;
    return r;
  }
  qsizetype size = bytes.size();
  if (size > MaxDxfBytes) {
    size = MaxDxfBytes;
    r.capped = true;
  }
  const Bytes text(bytes.constData(), std::size_t(size));
  const Text_Marks marks = Scan_Text(text, options);
  // No line of a text DXF holds a NUL; a line with one reads only up to it.
  r.damaged = marks.nul;
  Reader(text, marks, options, r, take, take_lines).Run();
  return r;
}

}  // namespace

Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options,
                                  const std::function<void(const Dxf_Element&)>& take) {
  return Read_Entities(bytes, options, take, nullptr);
}

Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options,
                                  const std::function<void(const Dxf_Element&)>& take,
                                  const Dxf_Line_Run& take_lines) {
  return Read_Entities(bytes, options, take, &take_lines);
}

Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options) {
  std::vector<Dxf_Element> elements;
  Dxf_Read_Result r = Read_Dxf_Entities(bytes, options, [&](const Dxf_Element& e) { elements.push_back(e); });
  r.elements = std::move(elements);
  return r;
}

namespace {

Long Colour_Of_Number(Long n) {
  auto rgb = [](int r, int g, int b) { return Long(r) | (Long(g) << 8) | (Long(b) << 16); };
  switch (n) {
    case 1: case 10: case 256: case 257: return rgb(255, 0, 0);
    case 2: case 50: return rgb(255, 255, 0);
    case 3: case 90: return rgb(0, 255, 0);
    case 4: case 130: return rgb(0, 255, 255);
    case 5: case 170: return rgb(0, 0, 255);
    case 6: case 210: return rgb(255, 0, 255);
    case 7: case 255: return rgb(255, 255, 255);
    case 8: return rgb(128, 128, 128);
    case 9: return rgb(192, 192, 192);
    default: break;
  }
  if (n >= 250 && n <= 254) {
    static const int grey[] = {51, 91, 132, 173, 214};
    const int v = grey[n - 250];
    return rgb(v, v, v);
  }
  if (n < 11 || n > 249) return 0;
  static const double value[] = {255, 255, 204, 204, 153, 153, 127, 127, 76, 76};
  const int d = int(n % 10);
  const double v = value[d], s = d % 2 == 0 ? 1.0 : 0.5;
  const double h = (double(n / 10) - 1) * 15 / 60;
  const int sector = int(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  return rgb(int(r), int(g), int(b));
}

}  // namespace

Long Dxf_Color_To_Rgb(Long n) {
  // The numbers a drawing gives, worked out once: an import asks for one a segment.
  static const auto table = [] {
    std::array<Long, 258> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = Colour_Of_Number(Long(k));
    return t;
  }();
  return n >= 0 && std::size_t(n) < table.size() ? table[std::size_t(n)] : Colour_Of_Number(n);
}

}  // namespace brolvex
