// The simulator page's JSON documents, and the escaping of the model's texts
// for the page, where they land in HTML text, in attribute values and
// inside a script element.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/escape_html.h"

// A JSON document of the page; its objects keep their members in the order
// written.
using PageJson = nlohmann::ordered_json;

// text as a JSON string value that always dumps: valid UTF-8 as it is, and
// each byte that is not part of a valid, shortest-form sequence as the
// character of its value (U+0080 to U+00FF), as the page shows it. Names
// are ASCII, so the texts that the page tells apart (states, events) map
// one to one; only the version line and the checker's texts can hold such
// bytes, and the page only shows those.
PageJson JsonText(std::string_view text);

// The text of value, safe inside an HTML script element: pure ASCII, with
// every non-ASCII character (U+2028 and U+2029 among them), control
// characters, <, >, & and the apostrophe written as \u escapes, so that
// nothing in it can end the element, open a comment or end an attribute.
std::string ScriptJson(const PageJson& value);
