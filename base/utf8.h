// Reading UTF-8, for the programs that show or check the bytes of a
// description's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Decodes the UTF-8 sequence at text[at]. Returns its length and sets point,
// or returns 0 when the bytes there are no valid, shortest-form sequence of
// a scalar value.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& point);
