// The DXF benchmarks' baseline: the bytes split into lines, each line a view
// of them, appended to `lines` (reserved by the caller).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace brolvex::bench {

inline void Append_Line_Views(const char* at, const char* end, std::vector<std::string_view>& lines) {
  while (at < end) {
    const char* eol = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
    if (!eol) eol = end;
    lines.emplace_back(at, std::size_t(eol - at));
    at = eol + 1;
  }
}

}  // namespace brolvex::bench
