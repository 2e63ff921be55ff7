// Escaping of the model's texts for the simulator page, where they land in
// HTML text, in attribute values and inside a script element.
#pragma once

#include <string>
#include <string_view>

#include "base/escape_html.h"

// text as a quoted JSON string that is also safe inside an HTML script
// element: the result is pure ASCII, and <, >, &, quotes, control
// characters and every non-ASCII character (U+2028 and U+2029 among them)
// are written as \u escapes. Valid UTF-8 is decoded; a byte that is not part
// of a valid sequence stands for the code point of its value, so distinct
// texts stay distinct.
std::string JsonString(std::string_view text);
