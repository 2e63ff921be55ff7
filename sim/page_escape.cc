#include "sim/page_escape.h"

#include <cstdint>
#include <cstdio>

#include "base/utf8.h"

PageJson JsonText(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t byte = uint8_t(text[at]);
    uint32_t point;
    const size_t length = byte < 0x80 ? 1 : DecodeUtf8(text, at, point);
    if (length != 0) {
      valid.append(text, at, length);
      at += length;
      continue;
    }
    valid += char(0xc0 | byte >> 6);  // U+0080 to U+00FF in two bytes
    valid += char(0x80 | (byte & 0x3f));
    ++at;
  }
  return valid;
}

std::string ScriptJson(const PageJson& value) {
  // JsonText makes every text valid UTF-8; the replacing handler only keeps
  // a text made otherwise from throwing.
  const std::string dumped =
      value.dump(-1, ' ', true, PageJson::error_handler_t::replace);
  std::string out;
  out.reserve(dumped.size());
  for (const char c : dumped) {
    if (c == '<' || c == '>' || c == '&' || c == '\'') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}
