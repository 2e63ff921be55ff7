// Escaping of text for HTML: the simulator page's text and attributes, and
// the HTML-like labels of the drawings.
#pragma once

#include <string>
#include <string_view>

// text with &, <, >, " and ' replaced by character references, safe in HTML
// text and in quoted attribute values.
std::string EscapeHtml(std::string_view text);
