#include "sim/page_escape.h"

#include <cstdint>
#include <cstdio>

#include "base/utf8.h"

namespace {

void AppendUnit(std::string& out, uint32_t unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
  out += buffer;
}

// Appends the code point as one \u escape, or a surrogate pair above the
// basic plane.
void AppendCodePoint(std::string& out, uint32_t point) {
  if (point < 0x10000) {
    AppendUnit(out, point);
    return;
  }
  point -= 0x10000;
  AppendUnit(out, 0xd800 + (point >> 10));
  AppendUnit(out, 0xdc00 + (point & 0x3ff));
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const uint8_t c = uint8_t(text[at]);
    if (c >= 0x80) {
      uint32_t point;
      const size_t length = DecodeUtf8(text, at, point);
      AppendCodePoint(out, length != 0 ? point : c);
      at += length != 0 ? length : 1;
      continue;
    }
    ++at;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == '&' ||
               c == '\'') {
      AppendUnit(out, c);
    } else {
      out += char(c);
    }
  }
  return out + '"';
}
