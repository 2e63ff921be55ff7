#include "sim/page_escape.h"

#include <cstdint>
#include <cstdio>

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

// Decodes the UTF-8 sequence at text[at]. Returns its length and sets point,
// or returns 0 when the bytes there are no valid, shortest-form sequence of
// a scalar value.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& point) {
  const auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
  const uint8_t lead = byte(0);
  size_t length;
  uint32_t minimum;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, minimum = 0x80, point = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, minimum = 0x800, point = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, minimum = 0x10000, point = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3f);
  }
  if (point < minimum || point > 0x10ffff) return 0;
  if (point >= 0xd800 && point <= 0xdfff) return 0;
  return length;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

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
