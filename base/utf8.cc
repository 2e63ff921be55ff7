/*
 * Decodes one sequence by its lead byte, folding in six bits from each continuation byte, then
 * refuses overlong forms, values past 0x10ffff and surrogates.
 */
#include "base/utf8.h"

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
  // Example: e2 82 ac gives 2, then 0x82, then 0x20ac, which is at least 0x800, so the length
  // returned is 3.
  if (point < minimum || point > 0x10ffff) return 0;
  if (point >= 0xd800 && point <= 0xdfff) return 0;
  return length;
}
